#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

struct TEtiqueta;
struct TContextoEtiqueta;

// A traced received item: what was received and what production has used of it.
struct TRastreioOrigem
{
    double idOrdemRecebimento = 0;
    QDateTime dataRecebimento;
    double idRastreioOrigem = 0;
    double pesoRecepcionado = 0;
    double pesoProduzido = 0;
    double saldoProduzir = 0;
    QString unidadeMedida;
};

// Checks the current label against the order, the plant's parameters and the traced raw material. A
// failed check sets contexto.validouEtq to false and shows its message (with its font size and the error
// sound); the checks that need a valid label then pass by. For a generic order whose item the label
// completes, the item is closed. Database errors of the traced item (BuscaRastreioOrigem) reach the caller.
void ValidaEtiqueta(TEtiqueta &etiqueta, TContextoEtiqueta &contexto);

// The received item idRastreioOrigem traces back to, with its received, produced and remaining weight;
// zeros and an empty unit when it has no row. Errors reach the caller.
TRastreioOrigem BuscaRastreioOrigem(double idRastreioOrigem);

// Pieces of the order item still allowed by the raw material that entered production.
double QuantidadePcRestante(const QString &codigoProduto, const QVariant &idItemTabelaPcp, const QString &databaseName);
