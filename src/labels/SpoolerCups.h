#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The station's print spooler, CUPS reached through libcups (CUPS_SERVER names a scheduler other than
// the machine's own). Printers are CUPS queues; the current printer is process-wide, as the module
// expects: it starts as the scheduler's default queue and changes when a raw job picks a queue by name.
namespace SpoolerCups {

// The scheduler's queues in its own order (by name); empty when it cannot be reached.
QStringList Impressoras();

// The current printer (empty when there is none) and its change.
QString ImpressoraAtual();
void DefineImpressoraAtual(const QString &nome);

// True when the scheduler knows the queue.
bool ImpressoraExiste(const QString &nome);

struct Resultado
{
    enum Etapa { Ok, Abrir, Adicionar, Transferir, Escalonar };
    Etapa etapa = Ok;
    int codigo = 0; // the scheduler's status code of the failing step
    bool ok() const { return etapa == Ok; }
};

// One job of one document on a queue: format "application/vnd.cups-raw" passes the bytes untouched,
// "text/plain" prints them as lines of text through the queue's driver.
Resultado EnviaTrabalho(const QString &impressora, const QString &titulo, const QByteArray &dados, const char *formato);

} // namespace SpoolerCups
