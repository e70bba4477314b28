#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QHostAddress;
class QTcpSocket;
struct stat;

// Where a printer port name leads on this machine, and the writing to it. A name of the station's
// device map (COMn, LPTn or any entry of its [devices] section) is that device, or a raw TCP printer
// when the entry reads tcp://HOST:PORT; any other name must be a printer or serial line device node or
// a file in one of the folders the station settings allow. Only a map entry may lead through a link,
// and only to a device; no file outside the allowed folders is ever created or rewritten.
struct DestinoPorta
{
    enum Tipo { Recusado, Mapeado, Dispositivo, Arquivo, Tcp };
    Tipo tipo = Recusado;
    QString caminho;
    QString host;
    quint16 porta = 0;
    bool pastaPermitida = false; // the entry's folder is one of the allowed folders: a file there may be rewritten
};

// The station's printing settings, from the [printing] section of its settings file:
//   ansi_codepage = windows-1252       code page of print files and port output
//   file_folders = /srv/labels:/tmp/x  folders where a typed port may name a file
//   wait_ms = 5000                     longest a route may take, from opening the printer to closing it
//                                      (at most kEsperaMaximaRotaMs)
struct ConfiguracaoImpressao
{
    QString paginaCodigoAnsi = QStringLiteral("windows-1252");
    QStringList pastasArquivo;
    int esperaMs = 5000;

    static ConfiguracaoImpressao carrega();
};

// The longest wait a station may set: a label's two layouts fit well inside the time the module gives
// its label workers when it closes.
constexpr int kEsperaMaximaRotaMs = 20000;

// The module's end: every printer route gives up at its next look at the clock, whatever is left of its
// wait, so no label worker is kept on a printer that does not take the bytes. False opens them again.
void EncerraRotasImpressao(bool encerradas);
bool RotasImpressaoEncerradas();

// The time one route may take, open to close. Every wait of the route takes its share of it in short
// slices, so the module's end is seen at once. While one lives on a thread, the routes and spooler
// calls made on that thread keep within it too.
class PrazoRota
{
public:
    explicit PrazoRota(int esperaMs);
    ~PrazoRota();
    PrazoRota(const PrazoRota &) = delete;
    PrazoRota &operator=(const PrazoRota &) = delete;

    // How long the next wait may be: a slice of what is left, 0 when the time is up or the module closed.
    int fatiaMs() const;
    bool esgotado() const { return fatiaMs() <= 0; }
    // All that is left, 0 when the time is up or the module closed.
    int restaMs() const;

private:
    QDeadlineTimer m_prazo;
    const PrazoRota *m_anterior;
};

DestinoPorta ResolvePorta(const QString &porta, const ConfiguracaoImpressao &configuracao);

// The name of the printer a port leads to, for its output object (FilaPorta.h): two names of one
// device (a map entry and its path, a link and its target) or of one TCP printer give the same key.
QString ChavePorta(const QString &porta, const DestinoPorta &destino);

// One opened port: open, write, close, each reporting whether it worked (the route turns that into
// its message); closing is attempted by the destructor when the caller did not. The three share one
// wait of esperaMs.
class SaidaPorta
{
public:
    explicit SaidaPorta(int esperaMs);
    ~SaidaPorta();
    SaidaPorta(const SaidaPorta &) = delete;
    SaidaPorta &operator=(const SaidaPorta &) = delete;

    bool abre(const DestinoPorta &destino);
    bool escreve(const QByteArray &dados);
    bool fecha();
    QString erro() const { return m_erro; }

private:
    bool abreArquivo(const DestinoPorta &destino);
    bool aceitaAberto(const DestinoPorta &destino, const struct stat &st, bool porLink);
    bool abreTcp(const DestinoPorta &destino);
    QList<QHostAddress> resolveNoPrazo(const QString &host);
    int conectaNoPrazo(const QHostAddress &endereco, quint16 porta);
    bool escreveDescritor(const QByteArray &dados);

    PrazoRota m_prazo;
    int m_fd = -1;
    std::unique_ptr<QTcpSocket> m_tcp;
    QString m_erro;
};
