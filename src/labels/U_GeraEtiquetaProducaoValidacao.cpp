#include "U_GeraEtiquetaProducaoValidacao.h"

#include "LabelLog.h"
#include "FormatFloat.h"
#include "Query.h"
#include "RotinasBD.h"
#include "TEtiqueta.h"
#include "U_GeraEtiquetaProducaoLote.h"
#include <QCoreApplication>

namespace {

const QChar CR(13);
const QChar ASPAS(34);

bool Vazio(const QVariant &valor)
{
    return !valor.isValid() || valor.isNull();
}

// Dates as the messages show them; an unset date is day zero, as the suite stores it.
QString TextoData(const QDateTime &data)
{
    if (!data.isValid())
        return QStringLiteral("30/12/1899");
    return data.date().toString(QStringLiteral("dd/MM/yyyy"));
}

void Falha(TContextoEtiqueta &contexto, const QString &mensagem, int tamanhoFonte)
{
    contexto.validouEtq = false;
    contexto.exibe(mensagem, tamanhoFonte, true);
}

bool Recusa(TContextoEtiqueta &contexto, const QString &mensagem, int tamanhoFonte)
{
    Falha(contexto, mensagem, tamanhoFonte);
    return false;
}

bool ApenasOperacao(const TEtiqueta &e)
{
    return e.operacaoProcessoTela == QLatin1String("RE") || e.operacaoProcessoTela == QLatin1String("RP");
}

// ---------------------------------------------------------------------------
// 1. Pieces against the raw material that entered production
// ---------------------------------------------------------------------------

QString MensagemRastreabilidade(int quantidade, double restante)
{
    return QCoreApplication::translate("U_GeraEtiquetaProducao", "Rastreabilidade Ativada para esta OP!") + CR + CR + QCoreApplication::translate("U_GeraEtiquetaProducao", "Quantidade de Peças informada (")
        + QString::number(quantidade) + QCoreApplication::translate("U_GeraEtiquetaProducao", ") ultrapassou a quantidade restante possível(") + TextoDecimal(restante)
        + QCoreApplication::translate("U_GeraEtiquetaProducao", ") em Relação a Matéria Prima que Entrou na Produção!");
}

void ValidaPecasRastreabilidade(const TEtiqueta &e, TContextoEtiqueta &c)
{
    if (!e.validaPcPrdRastreabilidade)
        return;
    double restante = 0;
    try {
        restante = QuantidadePcRestante(e.codigoProduto, e.idItemTabelaPcp, c.dataBaseNameThread);
    } catch (const std::exception &falha) {
        qCWarning(lcWorker).noquote() << "pieces left not read:" << falha.what();
        c.validouEtq = false;
        return;
    }
    if (e.etiquetaRetornoMateriaPrima && restante < e.qtdEtiquetas)
        return Falha(c, MensagemRastreabilidade(e.qtdEtiquetas, restante), 18);
    if (restante < e.qtdPC)
        Falha(c, MensagemRastreabilidade(e.qtdPC, restante), 18);
}

// ---------------------------------------------------------------------------
// 3. The order, its item and the label's own values
// ---------------------------------------------------------------------------

QVariant BuscaCampoOuNulo(const QString &tabela, const QString &campo, const QVariant &chave)
{
    try {
        return BuscaCampo(tabela, campo, campo, QString(), chave);
    } catch (const std::exception &falha) {
        qCWarning(lcWorker).noquote() << "field not read:" << falha.what();
        return QVariant();
    }
}

// The order, lot, product, quantity, tare and weight checks, the first failure ends them.
bool ValidaDadosEtiqueta(const TEtiqueta &e, TContextoEtiqueta &c)
{
    if (Vazio(BuscaCampoOuNulo(QStringLiteral("KELDA_PCP.TABELA_PCP"), QStringLiteral("ID_TABELA_PCP"), e.idTabelaPcp)))
        return Recusa(c, QCoreApplication::translate("U_GeraEtiquetaProducao", "Ordem de Produção não informada!") + CR + QCoreApplication::translate("U_GeraEtiquetaProducao", "É necessário Informar!"), 24);
    if (Vazio(BuscaCampoOuNulo(QStringLiteral("KELDA_PCP.PARAMETRO_LOTE"), QStringLiteral("Numero_Lote"), e.numeroLote)))
        return Recusa(c, QCoreApplication::translate("U_GeraEtiquetaProducao", "Informe o Lote!"), 35);
    if (e.codigoProduto.trimmed().isEmpty())
        return Recusa(c, QCoreApplication::translate("U_GeraEtiquetaProducao", "Informe o Produto!"), 35);
    if (e.qtdPC == 0)
        return Recusa(c, QCoreApplication::translate("U_GeraEtiquetaProducao", "Informe a Quantidade de Peças!"), 35);
    if (e.validaTara && e.tara < 0)
        return Recusa(c, QCoreApplication::translate("U_GeraEtiquetaProducao", "Tara inválida, não pode ser negativa!"), 30);
    if (e.validaPeso && e.pesoLiquido == 0)
        return Recusa(c, QCoreApplication::translate("U_GeraEtiquetaProducao", "Peso inválido!") + CR + QCoreApplication::translate("U_GeraEtiquetaProducao", "Peso 0(zerado)!"), 30);
    if (e.validaQtdMinima && e.qtdPC < e.qtdPcMinima)
        return Recusa(c,
                     QCoreApplication::translate("U_GeraEtiquetaProducao", "Quantidade inferior à quantidade mínima exigida para cada caixa!") + CR
                         + QCoreApplication::translate("U_GeraEtiquetaProducao", "( Mínimo: ") + QString::number(e.qtdPcMinima) + QStringLiteral(" )"),
                     20);
    if (e.validaQtdMaxima && e.qtdPC > e.qtdPcMaxima)
        return Recusa(c,
                     QCoreApplication::translate("U_GeraEtiquetaProducao", "Quantidade superior à quantidade máxima permitida para cada caixa! ( Máximo: ")
                         + QString::number(e.qtdPcMaxima) + QStringLiteral(" )"),
                     20);
    return true;
}

void ValidaSituacaoItem(const TEtiqueta &e, TContextoEtiqueta &c)
{
    Query q(c.dataBaseNameThread);
    q.setSql(QStringLiteral("SELECT /*PRG #8214*/ i.situacao , i.quantidade_produzida FROM kelda_pcp.item_tabela_pcp i, "
                            "kelda_ven.produto p WHERE i.sequencial_produto = p.sequencial_produto AND "
                            "i.id_item_tabela_pcp = :id_item_tabela_pcp AND p.codigo_produto = :codigo_produto"));
    ParametroFloat(q.paramByName(QStringLiteral("id_item_tabela_pcp")), e.idItemTabelaPcp);
    q.paramByName(QStringLiteral("codigo_produto")).setAsString(e.codigoProduto);
    try {
        q.open();
    } catch (const std::exception &erro) {
        return Falha(c, TextoErro(erro), 12);
    }
    if (q.isEmpty())
        return;
    const QString situacao = q.fieldByName(QStringLiteral("situacao")).asString();
    if (situacao == QLatin1String("P"))
        return Falha(c, QCoreApplication::translate("U_GeraEtiquetaProducao", "Item em Pausa!"), 35);
    if (situacao == QLatin1String("C"))
        return Falha(c, QCoreApplication::translate("U_GeraEtiquetaProducao", "Item já concluído!"), 35);
    if (q.fieldByName(QStringLiteral("quantidade_produzida")).asFloat() > 0)
        Falha(c,
              QCoreApplication::translate("U_GeraEtiquetaProducao", "Operação não permitida! Já existe lançamento de produção manual para este produto ") + e.codigoProduto
                  + QCoreApplication::translate("U_GeraEtiquetaProducao", " e OP ") + TextoDecimal(e.idTabelaPcp.toDouble()) + QStringLiteral(" !"),
              18);
}

void FechaItemGenerico(const TEtiqueta &e, const QString &databaseName)
{
    Query q(databaseName);
    q.addLine(QStringLiteral(" update /*PRG #8214*/ kelda_pcp.item_tabela_pcp "));
    q.addLine(QStringLiteral("    set situacao = 'C' "));
    q.addLine(QStringLiteral("  where id_item_tabela_pcp = :id_item_tabela_pcp "));
    q.addLine(QStringLiteral("    and sequencial_produto = :sequencial_produto "));
    ParametroFloat(q.paramByName(QStringLiteral("id_item_tabela_pcp")), e.idItemTabelaPcp);
    q.paramByName(QStringLiteral("sequencial_produto")).setAsFloat(e.sequencialProduto);
    q.execSql();
}

void AbreOrdemGenerica(Query &q, const TEtiqueta &e)
{
    const char *const linhas[] = {" SELECT /*PRG #8214*/ COUNT(1) quantidade, ",
                                  "        SUM(l.peso) peso, ",
                                  "        i.situacao, ",
                                  "        i.quantidade_produzir + ((i.quantidade_produzir * COALESCE(i.tolerancia,0))/100) "
                                  "quantidade_produzir ",
                                  "   FROM kelda_ven.produto p, ",
                                  "        kelda_pcp.lote_entrada l, ",
                                  "        kelda_pcp.item_tabela_pcp i ",
                                  "  WHERE l.id_tabela_pcp      = i.id_tabela_pcp ",
                                  "    AND p.sequencial_produto = l.sequencial_produto ",
                                  "    AND p.sequencial_produto = i.sequencial_produto ",
                                  "    AND l.id_tabela_pcp      = :id_tabela_pcp ",
                                  "    AND p.codigo_produto     = :codigo_produto ",
                                  "    AND l.id_item_tabela_pcp = :id_item_tabela_pcp ",
                                  "    AND i.id_item_tabela_pcp = :id_item_tabela_pcp ",
                                  " GROUP BY i.situacao, ",
                                  "          i.quantidade_produzir, ",
                                  "          i.tolerancia "};
    for (const char *linha : linhas)
        q.addLine(QString::fromUtf8(linha));
    ParametroFloat(q.paramByName(QStringLiteral("id_tabela_pcp")), e.idTabelaPcp);
    q.paramByName(QStringLiteral("codigo_produto")).setAsString(e.codigoProduto);
    ParametroFloat(q.paramByName(QStringLiteral("id_item_tabela_pcp")), e.idItemTabelaPcp);
    q.open();
}

// A generic order's item is closed by the label that takes it past its plan and tolerance; only a
// raw-material return is refused for it.
void ValidaOrdemGenerica(const TEtiqueta &e, TContextoEtiqueta &c)
{
    try {
        Query q(c.dataBaseNameThread);
        AbreOrdemGenerica(q, e);
        if (q.isEmpty() || q.fieldByName(QStringLiteral("situacao")).asString() != QLatin1String("A"))
            return;
        double produzido = 0;
        if (e.unidadeMedidaProduto != QLatin1String("U"))
            produzido = q.fieldByName(QStringLiteral("peso")).asFloat()
                + (e.etiquetaRetornoMateriaPrima ? e.pesoRetornoMateriaPrima : e.pesoLiquido);
        else
            produzido = q.fieldByName(QStringLiteral("quantidade")).asFloat() + (e.etiquetaRetornoMateriaPrima ? e.qtdEtiquetas : 1);
        if (q.fieldByName(QStringLiteral("quantidade_produzir")).asFloat() >= produzido)
            return;
        FechaItemGenerico(e, c.dataBaseNameThread);
        if (e.etiquetaRetornoMateriaPrima)
            Falha(c, QCoreApplication::translate("U_GeraEtiquetaProducao", "Peso do retorno Matéria-Prima, ultrapassou o item programado na OP!"), 35);
    } catch (const std::exception &falha) {
        qCWarning(lcWorker).noquote() << "label check skipped:" << falha.what();
    }
}

bool IdiomaCadastrado(const TEtiqueta &e)
{
    try {
        Query q;
        q.addLine(QStringLiteral("SELECT DESCRICAO FROM KELDA_VEN.PRODUTO_PCP WHERE SEQUENCIAL_PRODUTO = :1"));
        q.addLine(QStringLiteral("AND (ID_IDIOMA = :id_idioma)"));
        q.paramByName(QStringLiteral("1")).setAsFloat(e.sequencialProduto);
        ParametroFloat(q.paramByName(QStringLiteral("id_idioma")), e.idIdioma);
        q.open();
        return !q.isEmpty() && !q.field(0).isNull();
    } catch (const std::exception &falha) {
        qCWarning(lcWorker).noquote() << "label text not read:" << falha.what();
        return false;
    }
}

void ValidaOrdem(TEtiqueta &e, TContextoEtiqueta &c)
{
    if (!ValidaDadosEtiqueta(e, c))
        return;
    ValidaSituacaoItem(e, c);
    if (c.validouEtq && e.OrdemProducaoGenerica)
        ValidaOrdemGenerica(e, c);
    if (c.validouEtq && e.validaIdiomaProduto && !IdiomaCadastrado(e))
        Falha(c, QCoreApplication::translate("U_GeraEtiquetaProducao", "Idioma não cadastrado para o produto selecionado!"), 20);
    if (c.validouEtq && e.validaPesoMinimoMaximo && (e.pesoLiquido > e.pesoMaximo || e.pesoLiquido < e.pesoMinimo))
        Falha(c,
              QCoreApplication::translate("U_GeraEtiquetaProducao", "Peso inválido!\rDeve estar entre %1 e %2")
                  .arg(FormatFloat(QStringLiteral("0.000 Kg"), e.pesoMinimo), FormatFloat(QStringLiteral("0.000 Kg"), e.pesoMaximo)),
              23);
}

// ---------------------------------------------------------------------------
// 4-9. Dates, order started, yield, traced raw material
// ---------------------------------------------------------------------------

void ValidaDataProducao(const TEtiqueta &e, TContextoEtiqueta &c, const QDateTime &agora)
{
    if (!e.validarDataValidade || !c.validouEtq)
        return;
    try {
        Query q(c.dataBaseNameThread);
        q.setSql(QStringLiteral("SELECT /*PRG #8214*/ COALESCE(dias_futuros_estoque,0) dias_futuros_estoque FROM kelda_ven.produto pr, "
                                "kelda_mat.almoxarifado a, kelda_mat.parametro_materiais p WHERE p.codigo_empresa = a.codigo_empresa "
                                "AND a.codigo_almoxarifado = pr.codigo_almoxarifado AND pr.codigo_produto = :codigo_produto"));
        q.paramByName(QStringLiteral("codigo_produto")).setAsString(e.codigoProduto);
        q.open();
        if (q.isEmpty())
            return;
        const QDate limite = agora.date().addDays(q.fieldByName(QStringLiteral("dias_futuros_estoque")).asInteger());
        const QDate producao = e.dataProducao.isValid() ? e.dataProducao.date() : QDate(1899, 12, 30);
        if (limite >= producao)
            return;
        Falha(c,
              QCoreApplication::translate("U_GeraEtiquetaProducao", "Data de Produção(") + TextoData(e.dataProducao) + QCoreApplication::translate("U_GeraEtiquetaProducao", ") inválida!!") + CR
                  + QCoreApplication::translate("U_GeraEtiquetaProducao", "A maior data possível setada nos parâmetros de Materiais (parâmetro ") + ASPAS
                  + QCoreApplication::translate("U_GeraEtiquetaProducao", "Dias Futuro Estoque") + ASPAS + QCoreApplication::translate("U_GeraEtiquetaProducao", ") é ") + TextoData(limite.startOfDay())
                  + QStringLiteral(".") + CR
                  + QCoreApplication::translate("U_GeraEtiquetaProducao", "Altere o parâmetro ou modifique a data de produção na Ordem de Produção."),
              20);
    } catch (const std::exception &falha) {
        qCWarning(lcWorker).noquote() << "label check skipped:" << falha.what();
    }
}

void ValidaDataValidade(const TEtiqueta &e, TContextoEtiqueta &c, const QDateTime &agora)
{
    if (!c.validouEtq)
        return;
    if (e.dataValidade.isValid() && e.dataValidade >= agora)
        return;
    Falha(c, QCoreApplication::translate("U_GeraEtiquetaProducao", "Data de Validade(") + TextoData(e.dataValidade) + QCoreApplication::translate("U_GeraEtiquetaProducao", ") inválida!!"), 20);
}

void ValidaOrdemIniciada(const TEtiqueta &e, TContextoEtiqueta &c)
{
    try {
        Query q(c.dataBaseNameThread);
        q.setSql(QStringLiteral("SELECT /*PRG #8214*/ substr(pkg_historico_horas_tabela_pcp_situacao_tabela_pcp(:id_tabela_pcp),1,30) "
                                "situacao FROM dual"));
        ParametroFloat(q.paramByName(QStringLiteral("id_tabela_pcp")), e.idTabelaPcp);
        q.open();
        if (q.fieldByName(QStringLiteral("situacao")).asString() != QLatin1String("Iniciada"))
            Falha(c, QCoreApplication::translate("U_GeraEtiquetaProducao", "Ordem de Produção não Iniciada pelo Controle de Produção!"), 25);
    } catch (const std::exception &falha) {
        qCWarning(lcWorker).noquote() << "label check skipped:" << falha.what();
    }
}

void ValidaRendimento(const TEtiqueta &e, TContextoEtiqueta &c)
{
    try {
        Query q(c.dataBaseNameThread);
        q.setSql(QStringLiteral(
            "SELECT /*PRG #8214*/ 1 FROM kelda_ven.produto p, kelda_pcp.grupo g, kelda_pcp.familia f, "
            "kelda_pcp.familia_materia_prima mp, kelda_mat.material m, kelda_ven.produto pmp WHERE p.sequencial_produto = "
            ":sequencial_produto AND p.id_grupo = g.id_grupo AND g.id_familia = f.id_familia AND f.id_familia = mp.id_familia "
            "AND mp.codigo_material = m.codigo_material AND m.codigo_material = pmp.codigo_material"));
        q.paramByName(QStringLiteral("sequencial_produto")).setAsFloat(e.sequencialProduto);
        q.open();
        if (!q.isEmpty())
            return;
        Falha(c,
              QCoreApplication::translate("U_GeraEtiquetaProducao", "Rendimento ativado!!!") + CR + QCoreApplication::translate("U_GeraEtiquetaProducao", "Produto ") + e.codigoProduto.trimmed()
                  + QCoreApplication::translate("U_GeraEtiquetaProducao", " não possui ") + ASPAS + QCoreApplication::translate("U_GeraEtiquetaProducao", "parâmetro de rendimento") + ASPAS
                  + QCoreApplication::translate("U_GeraEtiquetaProducao", " cadastrado.") + CR + QCoreApplication::translate("U_GeraEtiquetaProducao", "Processo abortado!"),
              25);
    } catch (const std::exception &falha) {
        qCWarning(lcWorker).noquote() << "label check skipped:" << falha.what();
    }
}

void ValidaRastreioOrigem(const TEtiqueta &e, TContextoEtiqueta &c)
{
    const TRastreioOrigem r = BuscaRastreioOrigem(e.idRastreioOrigem.toDouble());
    const double produzir = e.etiquetaRetornoMateriaPrima ? e.pesoRetornoMateriaPrima : e.pesoLiquido;
    if (r.saldoProduzir >= produzir || r.unidadeMedida.toUpper() != QLatin1String("KG"))
        return;
    const QString mascara = QStringLiteral("#####0.00");
    Falha(c,
          QCoreApplication::translate("U_GeraEtiquetaProducao", "Atenção! Saldo a produzir insuficiente! Quantidade recepcionada: ") + FormatFloat(mascara, r.pesoRecepcionado)
              + QCoreApplication::translate("U_GeraEtiquetaProducao", " Kg, Quantidade Produzida ") + FormatFloat(mascara, r.pesoProduzido)
              + QCoreApplication::translate("U_GeraEtiquetaProducao", " Kg. Ordem de Recebimento ") + TextoDecimal(r.idOrdemRecebimento) + QCoreApplication::translate("U_GeraEtiquetaProducao", " de ")
              + TextoData(r.dataRecebimento) + QCoreApplication::translate("U_GeraEtiquetaProducao", " ID. Rastreio: ") + TextoDecimal(r.idRastreioOrigem),
          18);
}

// ---------------------------------------------------------------------------
// 10. Raw material left to return
// ---------------------------------------------------------------------------

void AbreSaldoRetorno(Query &q, const TEtiqueta &e)
{
    q.setSql(QStringLiteral(
        "SELECT /*PRG #8214*/ e.id_ordem_producao, e.peso_entrada, e.peso_entrada - COALESCE(r.peso_retorno, 0) saldo_retorno "
        "FROM (SELECT op.id_ordem_producao, SUM(pd.peso) peso_entrada "
        "        FROM kelda_pcp.tabela_pcp t "
        "        JOIN kelda_pcp.ordem_producao op ON op.id_tabela_pcp = t.id_tabela_pcp "
        "        JOIN kelda_pec.pesagem_desossa pd ON pd.id_ordem_producao = op.id_ordem_producao "
        "        JOIN kelda_pcp.parametros pa ON pa.codigo_empresa = t.codigo_empresa "
        "       WHERE t.id_tabela_pcp = :id_tabela_pcp "
        "         AND EXISTS (SELECT 1 FROM kelda_pcp.parametros_produto_retorno pr "
        "                      WHERE pr.codigo_empresa = pa.codigo_empresa "
        "                        AND pr.sequencial_produto = :sequencial_produto "
        "                        AND pr.tipo_peca_retorno = pd.tipo_peca) "
        "       GROUP BY op.id_ordem_producao) e "
        "LEFT JOIN (SELECT id_ordem_producao, SUM(peso_retorno) peso_retorno FROM kelda_pec.entrada_desossa_retorno "
        "            GROUP BY id_ordem_producao) r ON r.id_ordem_producao = e.id_ordem_producao "
        "ORDER BY saldo_retorno DESC"));
    ParametroFloat(q.paramByName(QStringLiteral("id_tabela_pcp")), e.idTabelaPcp);
    q.paramByName(QStringLiteral("sequencial_produto")).setAsFloat(e.sequencialProduto);
    q.open();
}

void ValidaSaldoRetorno(const TEtiqueta &e, TContextoEtiqueta &c)
{
    try {
        Query q(c.dataBaseNameThread);
        AbreSaldoRetorno(q, e);
        if (q.isEmpty())
            return;
        const double saldo = q.fieldByName(QStringLiteral("saldo_retorno")).asFloat();
        if (saldo - e.pesoRetornoMateriaPrima >= 0)
            return;
        Falha(c,
              QCoreApplication::translate("U_GeraEtiquetaProducao", "Atenção! Não há saldo para realizar o Retorno de Estoque. Para esta operação é necessário que "
                             "exista ao menos ")
                  + FormatFloat(QStringLiteral("#,##0.000"), e.pesoRetornoMateriaPrima - saldo)
                  + QCoreApplication::translate("U_GeraEtiquetaProducao", "Kg lançados na Entrada da Produção !"),
              25);
    } catch (const std::exception &falha) {
        qCWarning(lcWorker).noquote() << "label check skipped:" << falha.what();
    }
}

// ---------------------------------------------------------------------------
// Remaining piece balance of an order item
// ---------------------------------------------------------------------------

// P: the product by code; I: the order item; T: I's order. Every count or sum that finds nothing is 0.
const char *const kPecasRestantes = R"SQL(
SELECT /*PRG #8214*/ ROUND(CAST(
       ((SELECT COUNT(*) FROM kelda_pec.pesagem_desossa pd
           JOIN kelda_pcp.ordem_producao op ON op.id_ordem_producao = pd.id_ordem_producao
           JOIN kelda_pcp.linha_producao lp ON lp.id_linha_producao = op.id_linha_producao
          WHERE op.id_tabela_pcp = i.id_tabela_pcp AND lp.tipo_processo = 'D'
            AND EXISTS (SELECT 1 FROM kelda_pcp.grupo_materia_prima g
                         WHERE g.id_grupo = p.id_grupo AND g.sequencial_produto = pd.sequencial_produto))
      + (SELECT COUNT(*) FROM kelda_pec.pesagem_desossa pd
           JOIN kelda_pcp.ordem_producao op ON op.id_ordem_producao = pd.id_ordem_producao
           JOIN kelda_pcp.linha_producao lp ON lp.id_linha_producao = op.id_linha_producao
          WHERE op.id_tabela_pcp = i.id_tabela_pcp AND lp.tipo_processo = 'D'
            AND NOT EXISTS (SELECT 1 FROM kelda_pcp.grupo_materia_prima g
                             WHERE g.id_grupo = p.id_grupo AND g.sequencial_produto = pd.sequencial_produto))
      + (SELECT COUNT(*) FROM kelda_pec.carcaca_pesagem cp
           JOIN kelda_pec.lote_abate la ON la.id_lote_abate = cp.id_lote_abate
           JOIN kelda_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = la.id_ordem_compra_gado
           JOIN kelda_pec.registro_abate ra ON ra.id_registro_abate = cp.id_registro_abate
           JOIN kelda_pcp.linha_producao lp ON lp.id_linha_producao = t.id_linha_producao
           JOIN kelda_ven.ordem_venda ov ON ov.id_ordem_venda = i.id_ordem_venda
           JOIN kelda_pec.destino_abate d ON d.id_destino_abate = ov.id_destino_abate
          WHERE oc.data_abate = t.data_programacao AND oc.codigo_empresa = t.codigo_empresa
            AND lp.tipo_processo = 'M'
            AND ((d.modelo_rastreabilidade = 'N' AND d.resultado_classificacao IN ('EX', 'NR'))
                 OR (d.modelo_rastreabilidade IN ('S', 'B') AND d.resultado_classificacao = 'EX')))
      + (SELECT COUNT(*) FROM kelda_pec.carcaca_pesagem cp
           JOIN kelda_pec.lote_abate la ON la.id_lote_abate = cp.id_lote_abate
           JOIN kelda_pec.ordem_compra_gado oc ON oc.id_ordem_compra_gado = la.id_ordem_compra_gado
           JOIN kelda_pec.registro_abate ra ON ra.id_registro_abate = cp.id_registro_abate
           JOIN kelda_pcp.linha_producao lp ON lp.id_linha_producao = t.id_linha_producao
           CROSS JOIN kelda_pec.destino_abate d
          WHERE oc.data_abate = t.data_programacao AND oc.codigo_empresa = t.codigo_empresa
            AND lp.tipo_processo = 'M' AND i.id_ordem_venda IS NULL
            AND d.mercado_interno = 1 AND d.tipo_destino = 'D')) * i.fator_rastreabilidade_desossa
     - (COALESCE((SELECT SUM(l.quantidade) FROM kelda_pcp.lote_entrada l
                   WHERE l.id_tabela_pcp = i.id_tabela_pcp AND l.sequencial_produto = p.sequencial_produto), 0)
        + ROUND(CAST(COALESCE((SELECT SUM(CASE WHEN COALESCE(io.fator_rastreabilidade_desossa, 0) = 0 THEN l.quantidade
                                               ELSE l.quantidade / io.fator_rastreabilidade_desossa END)
                                 FROM kelda_pcp.lote_entrada l
                                 JOIN kelda_ven.produto po ON po.sequencial_produto = l.sequencial_produto
                                 LEFT JOIN kelda_pcp.item_tabela_pcp io ON io.id_item_tabela_pcp = l.id_item_tabela_pcp
                                WHERE l.id_tabela_pcp = i.id_tabela_pcp AND po.id_grupo = p.id_grupo
                                  AND po.codigo_produto <> p.codigo_produto), 0) * i.fator_rastreabilidade_desossa AS NUMERIC), 2)
        + COALESCE((SELECT MAX(s.quantidade) FROM (
                      SELECT SUM(l.quantidade) quantidade FROM kelda_pcp.lote_entrada l
                        JOIN kelda_pcp.familia_composicao_produto fc ON fc.sequencial_produto_composicao = l.sequencial_produto
                       WHERE fc.sequencial_produto = p.sequencial_produto AND fc.id_grupo = p.id_grupo
                         AND l.id_tabela_pcp = i.id_tabela_pcp
                       GROUP BY l.sequencial_produto) s), 0)
        + COALESCE((SELECT SUM(l.quantidade) FROM kelda_pcp.lote_entrada l
                     WHERE l.id_tabela_pcp = i.id_tabela_pcp
                       AND l.sequencial_produto IN (SELECT fc.sequencial_produto_composicao
                                                      FROM kelda_pcp.familia_composicao_produto fc
                                                     WHERE fc.id_grupo = p.id_grupo)), 0))
     AS NUMERIC), 2) QUANTIDADE_PC_RESTANTE
  FROM kelda_pcp.item_tabela_pcp i
  JOIN kelda_pcp.tabela_pcp t ON t.id_tabela_pcp = i.id_tabela_pcp
  JOIN kelda_ven.produto p ON p.codigo_produto = :CODIGO_PRODUTO
 WHERE i.id_item_tabela_pcp = :ID_ITEM_TABELA_PCP
)SQL";

} // namespace

double QuantidadePcRestante(const QString &codigoProduto, const QVariant &idItemTabelaPcp, const QString &databaseName)
{
    Query q(databaseName);
    q.setSql(QString::fromUtf8(kPecasRestantes).trimmed());
    q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setAsString(codigoProduto);
    ParametroFloat(q.paramByName(QStringLiteral("ID_ITEM_TABELA_PCP")), idItemTabelaPcp);
    q.open();
    return q.fieldByName(QStringLiteral("QUANTIDADE_PC_RESTANTE")).asFloat();
}

TRastreioOrigem BuscaRastreioOrigem(double idRastreioOrigem)
{
    Query q(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral(
        "SELECT /*PRG #8214*/ r.id_ordemrecebimento, r.data_recepcao, pr.codigo_unidade_medida, pr.codigo_produto, "
        "substr(pr.descricao,1,40) descricao, i.sif, COALESCE(i.tipo_documento, r.tipo_certificado) tipo_documento, "
        "COALESCE(i.numero_documento, r.certificado_sanitario) numero_documento, i.data_producao, i.data_validade, i.lote, "
        "i.id_recepcao_item_rastreado, "
        "SUM(CASE WHEN l.id_item_recepcao_produto IS NOT NULL THEN l.peso ELSE 0 END) recepcionado, "
        "SUM(CASE WHEN l.id_item_recepcao_produto IS NULL AND l.id_tabela_pcp IS NOT NULL "
        "          AND l.id_item_lote_devolucao IS NULL THEN l.peso ELSE 0 END) produzido "
        "FROM kelda_pcp.recepcao_item_rastreado i, kelda_ven.recepcao_produto r, kelda_ven.produto pr, kelda_pcp.lote_entrada l "
        "WHERE r.id_recepcao_produto = i.id_recepcao_produto AND pr.sequencial_produto = i.sequencial_produto "
        "AND l.id_rastreio_origem = i.id_recepcao_item_rastreado AND COALESCE(i.ignorar_recepcao,0) = 0 "
        "AND i.id_recepcao_item_rastreado = :id_rastreio_origem "
        "GROUP BY r.id_ordemrecebimento, r.data_recepcao, pr.codigo_unidade_medida, pr.codigo_produto, pr.descricao, i.sif, "
        "i.tipo_documento, r.tipo_certificado, i.numero_documento, r.certificado_sanitario, i.data_producao, i.data_validade, "
        "i.lote, i.id_recepcao_item_rastreado"));
    q.paramByName(QStringLiteral("id_rastreio_origem")).setAsFloat(idRastreioOrigem);
    q.open();
    TRastreioOrigem r;
    if (q.isEmpty())
        return r;
    r.idOrdemRecebimento = q.fieldByName(QStringLiteral("id_ordemrecebimento")).asFloat();
    r.dataRecebimento = q.fieldByName(QStringLiteral("data_recepcao")).asDateTime();
    r.idRastreioOrigem = q.fieldByName(QStringLiteral("id_recepcao_item_rastreado")).asFloat();
    r.pesoRecepcionado = q.fieldByName(QStringLiteral("recepcionado")).asFloat();
    r.pesoProduzido = q.fieldByName(QStringLiteral("produzido")).asFloat();
    r.saldoProduzir = r.pesoRecepcionado - r.pesoProduzido;
    r.unidadeMedida = q.fieldByName(QStringLiteral("codigo_unidade_medida")).asString();
    return r;
}

void ValidaEtiqueta(TEtiqueta &etiqueta, TContextoEtiqueta &contexto)
{
    const QDateTime agora = DataServidor();
    const bool desossa = etiqueta.origemProcessoLinha == QLatin1String("D");
    ValidaPecasRastreabilidade(etiqueta, contexto);
    if (etiqueta.origemProcessoLinha == QLatin1String("T")) {
        if (contexto.validouEtq && etiqueta.imprimeCodigoFabricaCodBar && etiqueta.codigoFabricaCodBar.isEmpty())
            Falha(contexto,
                  QCoreApplication::translate("U_GeraEtiquetaProducao", "É necessário parametrizar o Código de Fábrica no Cadastro de Linhas de Produção! Linha código => ")
                      + TextoDecimal(etiqueta.idLinhaProducao),
                  20);
    } else if (!ApenasOperacao(etiqueta) && contexto.validouEtq) {
        ValidaOrdem(etiqueta, contexto);
    }
    ValidaDataProducao(etiqueta, contexto, agora);
    ValidaDataValidade(etiqueta, contexto, agora);
    if (contexto.validouEtq && etiqueta.utilizaRendimento && desossa && etiqueta.operacaoProcessoTela != QLatin1String("RE"))
        ValidaOrdemIniciada(etiqueta, contexto);
    if (contexto.validouEtq && etiqueta.utilizaRendimento && desossa && etiqueta.producao == 1)
        ValidaRendimento(etiqueta, contexto);
    if (contexto.validouEtq && !Vazio(etiqueta.idRastreioOrigem))
        ValidaRastreioOrigem(etiqueta, contexto);
    if (contexto.validouEtq && etiqueta.etiquetaRetornoMateriaPrima)
        ValidaOrdemIniciada(etiqueta, contexto);
    if (etiqueta.etiquetaRetornoMateriaPrima)
        ValidaSaldoRetorno(etiqueta, contexto);
}
