#pragma once

#include "TEtiqueta.h"

#include <QString>
#include <QStringList>

// A label request written as text: one "field=value" line per field of the request record, named as
// the record names it (any case); blank lines and lines starting with # are skipped. Flags take
// true/false, 1/0 or S/N; dates dd/MM/yyyy [HH:mm[:ss]] or ISO 8601, or "now"/"today"; an empty value
// leaves a field empty. listaLoteAbate=LOT:PIECES adds one slaughter lot per line. Screen components
// and datasets cannot be given.
struct LeituraPedido
{
    TEtiqueta etiqueta;
    QStringList erros; // "line N: ..." for each line that could not be read
};

LeituraPedido LePedidoEtiqueta(const QString &texto);
