#pragma once

#include "TEtiqueta.h"

#include <QString>

// The lot, shelf, cancellation, slaughter-record, second-copy and validation steps of a label, as the
// label worker calls them (on its own thread and connection).
namespace PassosEtiqueta {

void GeraLoteEntrada(TEtiqueta &etiqueta, TContextoEtiqueta &contexto);
void GravaLoteAbate(TEtiqueta &etiqueta, TContextoEtiqueta &contexto);
bool AlocaPrateleira(TEtiqueta &etiqueta, TContextoEtiqueta &contexto);
void CancelaEtiqueta(TEtiqueta &etiqueta, TContextoEtiqueta &contexto, const QString &motivo);
void MarcaRegistroAbate(TEtiqueta &etiqueta, TContextoEtiqueta &contexto);
void MarcaSegundaVia(TEtiqueta &etiqueta, TContextoEtiqueta &contexto);
void DesmarcaSegundaVia(TEtiqueta &etiqueta, TContextoEtiqueta &contexto);
void ValidaEtiqueta(TEtiqueta &etiqueta, TContextoEtiqueta &contexto);

} // namespace PassosEtiqueta
