#include "U_NumeroCaixa.h"

#include "LabelLog.h"
#include "FormatFloat.h"
#include "NumberFormat.h"
#include "Query.h"
#include "RotinasBD.h"
#include "TEtiqueta.h"

#include <stdexcept>

namespace {

// The line's factory code; a failure here leaves the request's code as it was.
void LeCodigoFabrica(TEtiqueta &etiqueta, const QString &databaseName)
{
    try {
        Query q(databaseName);
        q.setSql(QStringLiteral(" select /*PRG #8214*/         lp.codigo_fabrica    from kelda_pcp.linha_producao lp   "
                                "where lp.id_linha_producao = :id_linha_producao "));
        q.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(etiqueta.idLinhaProducao);
        q.open();
        etiqueta.codigoFabricaCodBar = q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("codigo_fabrica")).asString();
    } catch (...) {
        qCWarning(lcWorker).noquote() << "factory code not read:" << caughtReason();
    }
}

struct NumeracaoEmpresa
{
    QString formato;
    double imprimeEmpresa = 0;
};

NumeracaoEmpresa LeNumeracao(const QString &databaseName, const QVariant &empresa)
{
    Query q(databaseName);
    q.setSql(QStringLiteral(" select /*PRG #8214*/ p.*,         e.sif,         p.imprime_empresa    "
                            "from kelda_pcp.parametro_numero_etiqueta p,         kelda_fis.empresa e   "
                            "where p.codigo_empresa = e.codigo_empresa      and e.codigo_empresa = :codigo_empresa "));
    Param &p = q.paramByName(QStringLiteral("codigo_empresa"));
    if (empresa.isNull())
        p.clear(FieldType::Float);
    else
        p.setAsFloat(empresa.toDouble());
    q.open();
    NumeracaoEmpresa n;
    if (q.isEmpty())
        return n;
    n.formato = q.fieldByName(QStringLiteral("formato_numero_caixa")).asString();
    n.imprimeEmpresa = q.fieldByName(QStringLiteral("imprime_empresa")).asFloat();
    return n;
}

} // namespace

QString GeraNumeroCaixa(TEtiqueta &etiqueta, const QString &databaseName)
{
    LeCodigoFabrica(etiqueta, databaseName);
    try {
        const QVariant empresa = BuscaCampo(QStringLiteral("KELDA_PCP.LINHA_PRODUCAO"), QStringLiteral("CODIGO_EMPRESA"),
                                            QStringLiteral("ID_LINHA_PRODUCAO"), QString(), etiqueta.idLinhaProducao);
        const NumeracaoEmpresa numeracao = LeNumeracao(databaseName, empresa);
        const double sequencial = ProximoSequencial(QStringLiteral("KELDA_PCP.SQ_NUMERO_CAIXA"));
        return CompoeNumeroCaixa(sequencial, numeracao.formato, numeracao.imprimeEmpresa, etiqueta.codigoFabricaCodBar);
    } catch (...) {
        qCWarning(lcWorker).noquote() << "box number not made:" << caughtReason();
        return QString();
    }
}

QString CompoeNumeroCaixa(double sequencial, const QString &formato, double imprimeEmpresa, const QString &codigoFabrica)
{
    QString numero = FormatFloat(formato.isEmpty() ? QStringLiteral("00000000") : formato, sequencial);
    if (imprimeEmpresa != 1)
        return numero;
    double fabrica = 0;
    if (!NumberFormat::textToFloat(codigoFabrica, fabrica))
        throw std::invalid_argument("factory code is not a number");
    return numero + FormatFloat(QStringLiteral("000"), fabrica);
}

bool PrecisaNumeroCaixa(const QString &numeroCaixa, int etiquetaAtual)
{
    if (numeroCaixa.toUpper() == QLatin1String("ISENTO"))
        return false;
    return numeroCaixa.isEmpty() || etiquetaAtual > 1;
}
