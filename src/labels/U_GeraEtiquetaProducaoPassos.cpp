// The one place the label worker reaches the lot recording and request validation units.
#include "U_GeraEtiquetaProducaoPassos.h"

#include "DataError.h"

#if __has_include("U_GeraEtiquetaProducaoLote.h") && __has_include("U_GeraEtiquetaProducaoValidacao.h")
#include "U_GeraEtiquetaProducaoLote.h"
#include "U_GeraEtiquetaProducaoValidacao.h"
#include <QCoreApplication>
#define QUARTEIO_PASSOS_LOTE 1
#endif

namespace PassosEtiqueta {

#ifdef QUARTEIO_PASSOS_LOTE

void GeraLoteEntrada(TEtiqueta &etiqueta, TContextoEtiqueta &contexto)
{
    ::GeraLoteEntrada(etiqueta, contexto);
}

void GravaLoteAbate(TEtiqueta &etiqueta, TContextoEtiqueta &contexto)
{
    ::GravaLoteAbate(etiqueta, contexto);
}

bool AlocaPrateleira(TEtiqueta &etiqueta, TContextoEtiqueta &contexto)
{
    return ::AlocaPrateleira(etiqueta, contexto);
}

void CancelaEtiqueta(TEtiqueta &etiqueta, TContextoEtiqueta &contexto, const QString &motivo)
{
    ::CancelaEtiqueta(etiqueta, contexto, motivo);
}

void MarcaRegistroAbate(TEtiqueta &etiqueta, TContextoEtiqueta &contexto)
{
    ::MarcaRegistroAbate(etiqueta, contexto);
}

void MarcaSegundaVia(TEtiqueta &etiqueta, TContextoEtiqueta &contexto)
{
    ::MarcaSegundaVia(etiqueta, contexto);
}

void DesmarcaSegundaVia(TEtiqueta &etiqueta, TContextoEtiqueta &contexto)
{
    ::DesmarcaSegundaVia(etiqueta, contexto);
}

void ValidaEtiqueta(TEtiqueta &etiqueta, TContextoEtiqueta &contexto)
{
    ::ValidaEtiqueta(etiqueta, contexto);
}

#else

// Built without the lot and validation units: a request that needs them ends with this error.
[[noreturn]] void semUnidade(const char *passo)
{
    throw DataError(QCoreApplication::translate("U_GeraEtiquetaProducao", "Passo de etiqueta indisponível nesta compilação: %1").arg(QLatin1String(passo)));
}

void GeraLoteEntrada(TEtiqueta &, TContextoEtiqueta &) { semUnidade("GeraLoteEntrada"); }
void GravaLoteAbate(TEtiqueta &, TContextoEtiqueta &) { semUnidade("GravaLoteAbate"); }
bool AlocaPrateleira(TEtiqueta &, TContextoEtiqueta &) { semUnidade("AlocaPrateleira"); }
void MarcaRegistroAbate(TEtiqueta &, TContextoEtiqueta &) { semUnidade("MarcaRegistroAbate"); }
void MarcaSegundaVia(TEtiqueta &, TContextoEtiqueta &) { semUnidade("MarcaSegundaVia"); }
void DesmarcaSegundaVia(TEtiqueta &, TContextoEtiqueta &) { semUnidade("DesmarcaSegundaVia"); }
void ValidaEtiqueta(TEtiqueta &, TContextoEtiqueta &) { semUnidade("ValidaEtiqueta"); }

// Station requests record nothing, so cancelling their label has nothing to undo.
void CancelaEtiqueta(TEtiqueta &etiqueta, TContextoEtiqueta &, const QString &)
{
    if (etiqueta.atualizaPrateleira || etiqueta.geraLoteEntrada || etiqueta.reprocessamento == 1)
        semUnidade("CancelaEtiqueta");
}

#endif

} // namespace PassosEtiqueta
