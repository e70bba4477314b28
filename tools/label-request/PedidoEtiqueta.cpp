#include "PedidoEtiqueta.h"

#include <QDateTime>
#include <QHash>
#include <functional>

namespace {

using Leitor = std::function<bool(TEtiqueta &, const QString &)>;

bool le(const QString &v, bool &campo)
{
    const QString t = v.trimmed().toUpper();
    if (t == QLatin1String("TRUE") || t == QLatin1String("1") || t == QLatin1String("S"))
        campo = true;
    else if (t == QLatin1String("FALSE") || t == QLatin1String("0") || t == QLatin1String("N") || t.isEmpty())
        campo = false;
    else
        return false;
    return true;
}

template<typename Inteiro>
bool leInteiro(const QString &v, Inteiro &campo)
{
    bool ok = true;
    const qlonglong n = v.trimmed().isEmpty() ? 0 : v.trimmed().toLongLong(&ok);
    campo = Inteiro(n);
    return ok && qlonglong(campo) == n;
}

bool le(const QString &v, int &campo) { return leInteiro(v, campo); }
bool le(const QString &v, qint16 &campo) { return leInteiro(v, campo); }

bool le(const QString &v, double &campo)
{
    bool ok = true;
    campo = v.trimmed().isEmpty() ? 0 : v.trimmed().toDouble(&ok);
    return ok;
}

bool le(const QString &v, QString &campo)
{
    campo = v;
    return true;
}

QDateTime data(const QString &v)
{
    const QString t = v.trimmed();
    if (t.compare(QLatin1String("now"), Qt::CaseInsensitive) == 0)
        return QDateTime::currentDateTime();
    if (t.compare(QLatin1String("today"), Qt::CaseInsensitive) == 0)
        return QDateTime(QDate::currentDate(), QTime(0, 0));
    for (const char *formato : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"}) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(formato));
        if (d.isValid())
            return d;
    }
    return QDateTime::fromString(t, Qt::ISODate);
}

bool le(const QString &v, QDateTime &campo)
{
    campo = v.trimmed().isEmpty() ? QDateTime() : data(v);
    return v.trimmed().isEmpty() || campo.isValid();
}

// A nullable value: a number, a date, or else the text.
bool le(const QString &v, QVariant &campo)
{
    const QString t = v.trimmed();
    bool numero = false;
    const double n = t.toDouble(&numero);
    if (t.isEmpty())
        campo = QVariant();
    else if (numero)
        campo = n;
    else if (const QDateTime d = data(t); d.isValid())
        campo = d;
    else
        campo = v;
    return true;
}

template<typename T>
Leitor campo(T TEtiqueta::*membro)
{
    return [membro](TEtiqueta &e, const QString &v) { return le(v, e.*membro); };
}

bool loteAbate(TEtiqueta &e, const QString &v)
{
    const QStringList partes = v.split(QLatin1Char(':'));
    bool okLote = false;
    bool okQtd = false;
    const double lote = partes.value(0).trimmed().toDouble(&okLote);
    const double qtd = partes.value(1).trimmed().toDouble(&okQtd);
    if (partes.size() != 2 || !okLote || !okQtd)
        return false;
    e.listaLoteAbate.append(TLoteAbate{lote, qtd});
    return true;
}

#define CAMPO(nome) {QStringLiteral(#nome).toUpper(), campo(&TEtiqueta::nome)}

const QHash<QString, Leitor> &leitores()
{
    static const QHash<QString, Leitor> tabela{
        CAMPO(iteracaoEtiquetas), CAMPO(geraLoteEntrada), CAMPO(geraProducaoAutomatica), CAMPO(validaTesteira),
        CAMPO(seta2ViaImpressa), CAMPO(idMotivoSegundaVia), CAMPO(validaPcPrdRastreabilidade), CAMPO(atualizaPrateleira),
        CAMPO(usaSpoolImpressora), CAMPO(imprimeTesteira), CAMPO(utilizaRendimento), CAMPO(OrdemProducaoGenerica),
        CAMPO(retornoValidacaoTesteira), CAMPO(qtdEtiquetas), CAMPO(validaQtdMinima), CAMPO(qtdPcMinima), CAMPO(validaQtdMaxima),
        CAMPO(qtdPcMaxima), CAMPO(validaPesoMinimoMaximo), CAMPO(pesoMinimo), CAMPO(pesoMaximo), CAMPO(ImprimePallet),
        CAMPO(PreEtiquetaID), CAMPO(PreEtiquetaQtdePecas), CAMPO(PreEtiquetasLeitura), CAMPO(idLoteEntradaGerado),
        CAMPO(origemProcessoLinha), CAMPO(operacaoProcessoTela), CAMPO(sequencialProduto), CAMPO(codigoProduto),
        CAMPO(unidadeMedidaProduto), CAMPO(tipoPrateleira), CAMPO(portaImpressora), CAMPO(qtdPC), CAMPO(validaTara), CAMPO(tara),
        CAMPO(taraEmbalagem), CAMPO(taraCaixa), CAMPO(validaPeso), CAMPO(pesoLiquido), CAMPO(pesoBruto), CAMPO(dataProducao),
        CAMPO(dataImpressa), CAMPO(validarDataValidade), CAMPO(dataValidade), CAMPO(dataAbate), CAMPO(dataCongelamento),
        CAMPO(sexo), CAMPO(producao), CAMPO(reimpressao), CAMPO(reprocessamento), CAMPO(reclassificacao), CAMPO(tipoMovimento),
        CAMPO(especieMovimento), CAMPO(numeroCaixa), CAMPO(codigoSif), CAMPO(numeroLote), CAMPO(idParametroLote),
        CAMPO(idLocalProducao), CAMPO(tipoEmbalagem), CAMPO(idOrdemVenda), CAMPO(idTabelaPcp), CAMPO(idItemTabelaPcp),
        CAMPO(idLoteAnteriorRep), CAMPO(cracha), CAMPO(idCarcacaPesagem), CAMPO(idLoteEntrada), CAMPO(banda),
        CAMPO(idLinhaProducao), CAMPO(codigoEmpresa), CAMPO(validaIdiomaProduto), CAMPO(idIdioma), CAMPO(idLayoutImpressao),
        CAMPO(idLayoutImpressaoSecundaria), CAMPO(imprimeCodigoFabricaCodBar), CAMPO(codigoFabricaCodBar), CAMPO(sqlFixaImpressao),
        CAMPO(codigoCliente), CAMPO(codigoProdutoSimilar), CAMPO(sequencialProdutoSimilar), CAMPO(idPallet), CAMPO(idGancheira),
        CAMPO(atualizaLoteAbate), CAMPO(nomeTerminal), CAMPO(pesoPadraoReal), CAMPO(utilizaProcessoProducao), CAMPO(idProcesso),
        CAMPO(agruparProcesso), CAMPO(qtdeVara), CAMPO(idRecipienteIndustrial), CAMPO(taraTotalVara), CAMPO(pesoRecipiente),
        CAMPO(rastreabilidade), CAMPO(etiquetaInterna), CAMPO(atualizarQuantidadeEtiquetasInternasImpressas), CAMPO(dataBaseName),
        CAMPO(setaImpressaoClassificacaoFinalRastreabilidade), CAMPO(codigoBarrasEtiquetaInterna), CAMPO(idRecepcaoOrigem),
        CAMPO(idRastreioOrigem), CAMPO(etiquetaRetornoMateriaPrima), CAMPO(pesoRetornoMateriaPrima), CAMPO(qtdeEtiquetaRetorno),
        {QStringLiteral("LISTALOTEABATE"), loteAbate},
    };
    return tabela;
}

const QStringList kReferencias{"BARRAPROGRESSAO", "BARRASTATUS", "Q_RASTREABILIDADE", "Q_RESUMO", "Q_BUSCAPALLET", "Q_SALDOPRODUCAO",
                               "PNLCONFIRMAPESAGEM", "TIMERCONFIRMAPESAGEM", "Q_ETIQUETAINTERNA", "Q_PARAMETROSADICIONAIS"};

} // namespace

LeituraPedido LePedidoEtiqueta(const QString &texto)
{
    LeituraPedido r;
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (int i = 0; i < linhas.size(); ++i) {
        QString linha = linhas.at(i);
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        if (linha.trimmed().isEmpty() || linha.trimmed().startsWith(QLatin1Char('#')))
            continue;
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        const QString nome = linha.left(igual).trimmed().toUpper();
        const QString onde = QStringLiteral("line %1: ").arg(i + 1);
        if (igual < 0) {
            r.erros << onde + QStringLiteral("no '=' in \"%1\"").arg(linha);
        } else if (kReferencias.contains(nome)) {
            r.erros << onde + QStringLiteral("%1 is a screen component or dataset and cannot be given").arg(linha.left(igual).trimmed());
        } else if (!leitores().contains(nome)) {
            r.erros << onde + QStringLiteral("unknown field %1").arg(linha.left(igual).trimmed());
        } else if (!leitores().value(nome)(r.etiqueta, linha.mid(igual + 1))) {
            r.erros << onde + QStringLiteral("bad value for %1: \"%2\"").arg(linha.left(igual).trimmed(), linha.mid(igual + 1));
        }
    }
    return r;
}
