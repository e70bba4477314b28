/*
 * Writes the database rows that belong to one label and takes them back when the label is
 * cancelled. Values come from the label object, while the context supplies the database name, the
 * validation flag and the record of what has been committed. GeraLoteEntrada puts the new lot's id
 * into the label, which the slaughter-lot step then uses, and creates the row that the shelf step
 * finds by box number. CancelaEtiqueta trusts only the context's record of committed lots, not the
 * ids in the label. Steps made of several statements run in one transaction, so they take effect
 * together or not at all.
 */
#include "U_GeraEtiquetaProducaoLote.h"

#include "DataError.h"
#include "Database.h"
#include "ExceptionHook.h"
#include "FormatFloat.h"
#include "NumberFormat.h"
#include "Query.h"
#include "RotinasBD.h"
#include "TEtiqueta.h"

#include <utility>
#include <QCoreApplication>

namespace {

// Only marked for translation here: FalhaGravacao translates it for the screen and stores the
// untranslated text with the cancelled label. The context name must match the one used in that
// translate call, or the lookup finds nothing.
const char *const kProblemasLote = QT_TRANSLATE_NOOP("U_GeraEtiquetaProducao", "Problemas ao gerar Etiqueta Testeira! ");

// Zero is a value for this test, not an empty one; the helpers ending in NaoZero add that rule
// where a column needs it.
bool Vazio(const QVariant &valor)
{
    return !valor.isValid() || valor.isNull();
}

// Binds the day alone, dropping any time part; an empty value becomes a null that still carries
// the date type.
void ParametroData(Param &parametro, const QVariant &valor)
{
    if (Vazio(valor))
        parametro.clear(FieldType::Date);
    else
        parametro.setAsDate(valor.toDate());
}

// An invalid QDateTime stands for "no date" and is written as null.
void ParametroDataHora(Param &parametro, const QDateTime &valor)
{
    if (valor.isValid())
        parametro.setAsDateTime(valor);
    else
        parametro.clear(FieldType::DateTime);
}

// Optional keys of the lot: 0 means none.
void ParametroFloatNaoZero(Param &parametro, double valor)
{
    if (valor != 0)
        parametro.setAsFloat(valor);
    else
        parametro.clear(FieldType::Float);
}

// Text that is not a number also converts to 0 and is therefore stored as null, like an empty
// value.
void ParametroVariantNaoZero(Param &parametro, const QVariant &valor)
{
    if (Vazio(valor) || valor.toDouble() == 0)
        parametro.clear(FieldType::Float);
    else
        parametro.setAsFloat(valor.toDouble());
}

// Shows a failure of a lot step, cancels the label with the step's reason and ends the request.
[[noreturn]] void FalhaGravacao(TContextoEtiqueta &contexto, const QString &codigo, const std::exception &erro)
{
    const QString detalhe = QLatin1Char('\r') + TextoErro(erro);
    contexto.exibe(QCoreApplication::translate("U_GeraEtiquetaProducao", kProblemasLote) + detalhe, 12, true);
    // The reason stored with the cancelled label stays in the database's own wording.
    contexto.cancela(codigo + QString::fromUtf8(kProblemasLote) + detalhe);
    // Thrown inside the caller's handler, so that handler's own try block cannot catch it and it
    // ends the request further up.
    throw ExceptionHook::Abort();
}

// ---------------------------------------------------------------------------
// The lot row
// ---------------------------------------------------------------------------

void MontaInsertLote(Query &q)
{
    q.addLine(QStringLiteral(" INSERT INTO /*PRG #8214*/ kelda_pcp.lote_entrada "));
    q.addLine(QStringLiteral(
        " (id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso, tipo_movimento, especie_movimento, "
        "id_parametro_lote, data_validade, quantidade, tipo_embalagem, tara_total, reimpressao, producao, reprocessamento, "
        "tara_embalagem, tara_caixa, id_tabela_pcp, id_idioma, id_item_tabela_pcp, data_impressa, data_abate, "
        "id_lote_anterior, data_congelamento, sexo, codigo_sif, id_local_producao, id_linha_producao, id_ordem_venda, "
        "id_pallet, nome_terminal, peso_padrao_real, ID_PROCESSO, AGRUPARPROCESSO, UTILIZA_PROCESSO_PRODUCAO, QTDE_VARA, "
        "ID_RECIPIENTE_INDUSTRIAL, TARA_TOTAL_VARA, PESO_RECIPIENTE, ID_RECEPCAO_ORIGEM, ID_RASTREIO_ORIGEM) "));
    q.addLine(QStringLiteral("VALUES "));
    q.addLine(QStringLiteral(
        " (:id_lote_entrada, :numero_caixa, trunc_date(:data_producao), :sequencial_produto, :peso, :tipo_movimento, "
        ":especie_movimento, :id_parametro_lote, trunc_date(:data_validade), :quantidade, :tipo_embalagem, :tara_total, "
        ":reimpressao, :producao, :reprocessamento, :tara_embalagem, :tara_caixa, :id_tabela_pcp, :id_idioma, "
        ":id_item_tabela_pcp, trunc_date(:data_impressa ), :data_abate, :id_lote_anterior, :data_congelamento, :sexo, "
        ":codigo_sif, :id_local_producao, :id_linha_producao, :id_ordem_venda, :id_pallet, :nome_terminal, "
        ":peso_padrao_real, :ID_PROCESSO, :AGRUPARPROCESSO, :UTILIZA_PROCESSO_PRODUCAO, :QTDE_VARA, "
        ":ID_RECIPIENTE_INDUSTRIAL, :TARA_TOTAL_VARA, :PESO_RECIPIENTE, :ID_RECEPCAO_ORIGEM, :ID_RASTREIO_ORIGEM) "));
}

// Expects idLoteEntradaGerado to be filled, which InsereLote does just before. Ids travel as
// doubles, which hold whole numbers exactly up to 2^53.
void AtribuiIdentificacaoLote(Query &q, const TEtiqueta &e)
{
    q.paramByName(QStringLiteral("id_lote_entrada")).setAsFloat(e.idLoteEntradaGerado.toDouble());
    q.paramByName(QStringLiteral("numero_caixa")).setAsString(e.numeroCaixa);
    ParametroDataHora(q.paramByName(QStringLiteral("data_producao")), e.dataProducao);
    q.paramByName(QStringLiteral("sequencial_produto")).setAsFloat(e.sequencialProduto);
    q.paramByName(QStringLiteral("peso")).setAsFloat(e.pesoLiquido);
    q.paramByName(QStringLiteral("tipo_movimento")).setAsFloat(e.tipoMovimento);
    q.paramByName(QStringLiteral("especie_movimento")).setAsString(e.especieMovimento);
    q.paramByName(QStringLiteral("id_parametro_lote")).setAsFloat(e.idParametroLote);
    ParametroDataHora(q.paramByName(QStringLiteral("data_validade")), e.dataValidade);
    q.paramByName(QStringLiteral("quantidade")).setAsInteger(e.qtdPC);
    // The packaging type may be missing and is then stored as null, while the plain numbers around
    // it are written even when they are 0.
    ParametroFloat(q.paramByName(QStringLiteral("tipo_embalagem")), e.tipoEmbalagem);
    q.paramByName(QStringLiteral("tara_total")).setAsFloat(e.tara);
    q.paramByName(QStringLiteral("reimpressao")).setAsInteger(e.reimpressao);
    q.paramByName(QStringLiteral("producao")).setAsInteger(e.producao);
    q.paramByName(QStringLiteral("reprocessamento")).setAsInteger(e.reprocessamento);
    q.paramByName(QStringLiteral("tara_embalagem")).setAsFloat(e.taraEmbalagem);
    q.paramByName(QStringLiteral("tara_caixa")).setAsFloat(e.taraCaixa);
}

// Most of these links are optional, and an empty one is stored as null through the Parametro
// helpers, so that the lot does not point to a row with id 0.
void AtribuiOrigemLote(Query &q, const TEtiqueta &e)
{
    // Declared as output parameters in the suite; only their values matter here.
    ParametroFloat(q.paramByName(QStringLiteral("id_tabela_pcp")), e.idTabelaPcp);
    ParametroFloat(q.paramByName(QStringLiteral("id_item_tabela_pcp")), e.idItemTabelaPcp);
    if (Vazio(e.idIdioma))
        q.paramByName(QStringLiteral("id_idioma")).clear(FieldType::Float);
    else
        q.paramByName(QStringLiteral("id_idioma")).setValue(FieldType::Unknown, e.idIdioma);
    ParametroDataHora(q.paramByName(QStringLiteral("data_impressa")), e.dataImpressa);
    ParametroData(q.paramByName(QStringLiteral("data_abate")), e.dataAbate);
    ParametroFloat(q.paramByName(QStringLiteral("id_lote_anterior")), e.idLoteAnteriorRep);
    ParametroData(q.paramByName(QStringLiteral("data_congelamento")), e.dataCongelamento);
    Param &sexo = q.paramByName(QStringLiteral("sexo"));
    if (Vazio(e.sexo))
        sexo.clear(FieldType::String);
    else
        sexo.setAsString(e.sexo.toString());
    q.paramByName(QStringLiteral("codigo_sif")).setAsString(e.codigoSif);
    ParametroFloat(q.paramByName(QStringLiteral("id_local_producao")), e.idLocalProducao);
    q.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(e.idLinhaProducao);
    ParametroFloat(q.paramByName(QStringLiteral("id_ordem_venda")), e.idOrdemVenda);
    ParametroFloat(q.paramByName(QStringLiteral("id_pallet")), e.idPallet);
    q.paramByName(QStringLiteral("nome_terminal")).setAsString(e.nomeTerminal);
}

// For the process, the container, the standard weight and the two origins, 0 in the label means
// "none" and is stored as null. The rod count, the rod tare and the container weight are real
// quantities, so their 0 is written as 0.
void AtribuiProcessoLote(Query &q, const TEtiqueta &e)
{
    ParametroFloatNaoZero(q.paramByName(QStringLiteral("peso_padrao_real")), e.pesoPadraoReal);
    ParametroFloatNaoZero(q.paramByName(QStringLiteral("ID_PROCESSO")), e.idProcesso);
    q.paramByName(QStringLiteral("AGRUPARPROCESSO")).setAsString(e.agruparProcesso);
    q.paramByName(QStringLiteral("UTILIZA_PROCESSO_PRODUCAO")).setAsFloat(e.utilizaProcessoProducao ? 1 : 0);
    q.paramByName(QStringLiteral("QTDE_VARA")).setAsFloat(e.qtdeVara);
    ParametroFloatNaoZero(q.paramByName(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL")), e.idRecipienteIndustrial);
    q.paramByName(QStringLiteral("TARA_TOTAL_VARA")).setAsFloat(e.taraTotalVara);
    q.paramByName(QStringLiteral("PESO_RECIPIENTE")).setAsFloat(e.pesoRecipiente);
    ParametroVariantNaoZero(q.paramByName(QStringLiteral("ID_RECEPCAO_ORIGEM")), e.idRecepcaoOrigem);
    ParametroVariantNaoZero(q.paramByName(QStringLiteral("ID_RASTREIO_ORIGEM")), e.idRastreioOrigem);
}

// The id is drawn before the insert and kept in the label, because the internal labels, the
// production log and the slaughter lots all refer to it. It stays there even when the insert
// fails, which is why cancelling looks at contexto.loteEntradaGravado instead.
void InsereLote(TEtiqueta &e, const QString &databaseName)
{
    e.idLoteEntradaGerado = ProximoSequencial(QStringLiteral("kelda_pcp.sq_lote_entrada"));
    Query q(databaseName);
    // The SQL text must be complete before the three Atribui functions look up its parameters by
    // name.
    MontaInsertLote(q);
    AtribuiIdentificacaoLote(q, e);
    AtribuiOrigemLote(q, e);
    AtribuiProcessoLote(q, e);
    q.execSql();
}

// ---------------------------------------------------------------------------
// Reprocessing: the earlier lot is cancelled and leaves the lot's current account
// ---------------------------------------------------------------------------

// True when the earlier lot exists and its exit was written.
bool GravaSaidaReprocessamento(const TEtiqueta &e, const QString &databaseName)
{
    Query c(databaseName);
    // The joins are inner ones: a lot whose product or material is not found gives no row, just
    // like an unknown id. The warehouse is the lot's own, or the material's when the lot has none.
    c.setSql(QStringLiteral(
        "SELECT /*PRG #8214*/ l.id_lote_entrada, l.sequencial_produto, "
        "COALESCE(l.codigo_almoxarifado,m.codigo_almoxarifado) codigo_almoxarifado, l.numero_caixa, l.data_producao, "
        "l.peso, l.tipo_movimento, l.especie_movimento FROM kelda_mat.material m, kelda_ven.produto p, "
        "kelda_pcp.lote_entrada l WHERE l.sequencial_produto = p.sequencial_produto AND "
        "p.codigo_material = m.codigo_material AND l.id_lote_entrada = :id_lote_entrada"));
    ParametroFloat(c.paramByName(QStringLiteral("id_lote_entrada")), e.idLoteAnteriorRep);
    c.open();
    // Nothing has been changed at this point. The false result keeps the earlier lot out of
    // loteReprocessadoGravado, so a cancellation will not try to restore it.
    if (c.isEmpty())
        return false;

    Query u(databaseName);
    u.setSql(QStringLiteral("UPDATE KELDA_PCP.LOTE_ENTRADA SET REPROCESSAMENTO = 1, CANCELADO = 1 "
                            "WHERE ID_LOTE_ENTRADA = :id_lote_entrada"));
    ParametroFloat(u.paramByName(QStringLiteral("id_lote_entrada")), e.idLoteAnteriorRep);
    u.execSql();

    Query s(databaseName);
    // The lot id stands at two places of this call, and one assignment by name is meant for both.
    // All values come from the row read above, so the exit repeats the weight, box and movement of
    // the earlier lot and not those of the new one.
    s.setSql(QStringLiteral(
        "SELECT pkg_conta_corrente_lote_incluir(:id_lote_entrada, NULL, NULL, NULL, NULL, NULL, :sequencial_produto, "
        ":codigo_almoxarifado, :numero_caixa, :data_producao, :peso, :id_lote_entrada, :tipo_movimento, "
        ":especie_movimento, NULL, 'S', 0) FROM dual"));
    for (const QString &nome : {QStringLiteral("id_lote_entrada"), QStringLiteral("sequencial_produto"),
                                QStringLiteral("codigo_almoxarifado"), QStringLiteral("peso"), QStringLiteral("tipo_movimento")})
        ParametroFloat(s.paramByName(nome), c.fieldByName(nome).value());
    // Copied as a variant with the string type, so a null in the row stays null and does not turn
    // into an empty text.
    s.paramByName(QStringLiteral("numero_caixa")).setValue(FieldType::String, c.fieldByName(QStringLiteral("numero_caixa")).value());
    ParametroDataHora(s.paramByName(QStringLiteral("data_producao")), c.fieldByName(QStringLiteral("data_producao")).asDateTime());
    s.paramByName(QStringLiteral("especie_movimento"))
        .setValue(FieldType::String, c.fieldByName(QStringLiteral("especie_movimento")).value());
    s.execSql();
    return true;
}

// ---------------------------------------------------------------------------
// Internal labels and the automatic production log
// ---------------------------------------------------------------------------

void VinculaEtiquetasInternas(const TEtiqueta &e, const QString &databaseName)
{
    for (const QVariant &interna : e.etiquetasInternas) {
        Query u(databaseName);
        u.setSql(QStringLiteral("UPDATE KELDA_PCP.ETIQUETA_INTERNA SET ID_LOTE_ENTRADA = :id_lote_entrada "
                                "WHERE ID_ETIQUETA_INTERNA = :ID_ETIQUETA_INTERNA"));
        ParametroFloat(u.paramByName(QStringLiteral("id_lote_entrada")), e.idLoteEntradaGerado);
        ParametroFloat(u.paramByName(QStringLiteral("ID_ETIQUETA_INTERNA")), interna);
        u.execSql();
    }
}

// Builds reading, piece count and weight separated by percent signs. The net weight is multiplied
// by 1000 before the g is added: reading ABC, 5 pieces and 12.5 give ABC%05%12500g.
QString TextoPlc(const TEtiqueta &e)
{
    return e.PreEtiquetasLeitura + QLatin1Char('%') + FormatFloat(QStringLiteral("00"), e.PreEtiquetaQtdePecas)
        + QLatin1Char('%') + TextoDecimal(e.pesoLiquido * 1000) + QLatin1Char('g');
}

// Shares the transaction of GeraLoteEntrada, so a log row never remains for a lot that was rolled
// back.
void GravaProducaoAutomatica(const TEtiqueta &e, const QString &databaseName)
{
    Query id(databaseName);
    id.setSql(QStringLiteral(" select nextval('kelda_pcp.sq_producao_automatica') id_producao_automatica from dual"));
    id.open();
    Query q(databaseName);
    q.setSql(QStringLiteral(
        "insert into kelda_pcp.producao_automatica (id_producao_automatica, id_linha_producao, id_pre_etiqueta, "
        "id_lote_entrada, data_producao, data_criacao, usuario_criacao, string_plc, mensagem_erro, id_tabela_pcp, "
        "origem_automatica) values (:id_producao_automatica, :id_linha_producao, :id_pre_etiqueta, :id_lote_entrada, "
        ":data_producao, sysdate(), kelda_user(), :string_plc, :mensagem_erro, :id_tabela_pcp, :origem_automatica)"));
    q.paramByName(QStringLiteral("id_producao_automatica")).setAsFloat(id.fieldByName(QStringLiteral("id_producao_automatica")).asFloat());
    q.paramByName(QStringLiteral("id_pre_etiqueta")).setAsFloat(e.PreEtiquetaID);
    ParametroFloat(q.paramByName(QStringLiteral("id_lote_entrada")), e.idLoteEntradaGerado);
    ParametroFloat(q.paramByName(QStringLiteral("id_tabela_pcp")), e.idTabelaPcp);
    // Keeps the time of day here, whereas the lot row stores the same date cut to the day.
    ParametroDataHora(q.paramByName(QStringLiteral("data_producao")), e.dataProducao);
    q.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(e.idLinhaProducao);
    q.paramByName(QStringLiteral("mensagem_erro")).setAsString(QStringLiteral("Gerado Lote Entrada (Saída de Produção)"));
    q.paramByName(QStringLiteral("origem_automatica")).setAsInteger(0);
    q.paramByName(QStringLiteral("string_plc")).setAsString(TextoPlc(e));
    q.execSql();
}

// ---------------------------------------------------------------------------
// Slaughter lots and shelves
// ---------------------------------------------------------------------------

void SomaLoteAbate(const TEtiqueta &e, const TLoteAbate &item, const QString &databaseName)
{
    // Drawn before the update is tried, so the number goes unused when a row already exists.
    const double id = ProximoSequencial(QStringLiteral("KELDA_PCP.SQ_LOTE_ENTRADA_LOTE_ABATE"));
    Query u(databaseName);
    u.setSql(QStringLiteral("update/*prg #8214*/ kelda_pcp.lote_entrada_lote_abate set quantidade_peca = "
                            "quantidade_peca + :quantidade_peca where id_lote_entrada = :id_lote_entrada and "
                            "id_lote_abate = :id_lote_abate"));
    ParametroFloat(u.paramByName(QStringLiteral("quantidade_peca")), item.quantidadePeca);
    ParametroFloat(u.paramByName(QStringLiteral("id_lote_entrada")), e.idLoteEntradaGerado);
    ParametroFloat(u.paramByName(QStringLiteral("id_lote_abate")), item.idLoteAbate);
    u.execSql();
    // The count of changed rows decides: at least one means the pieces were added and an insert
    // would double them.
    if (u.rowsAffected() > 0)
        return;
    Query i(databaseName);
    i.setSql(QStringLiteral("insert into kelda_pcp.lote_entrada_lote_abate (quantidade_peca, id_lote_entrada_lote_abate, "
                            "id_lote_entrada, id_lote_abate) values (:quantidade_peca, :id_lote_entrada_lote_abate, "
                            ":id_lote_entrada, :id_lote_abate)"));
    ParametroFloat(i.paramByName(QStringLiteral("quantidade_peca")), item.quantidadePeca);
    i.paramByName(QStringLiteral("id_lote_entrada_lote_abate")).setAsFloat(id);
    ParametroFloat(i.paramByName(QStringLiteral("id_lote_entrada")), e.idLoteEntradaGerado);
    ParametroFloat(i.paramByName(QStringLiteral("id_lote_abate")), item.idLoteAbate);
    i.execSql();
}

// Shelves of the scope: the product's own ("P") or the loose ones ("A").
QString Escopo(const QString &tipo, const QString &alias)
{
    if (tipo == QLatin1String("P"))
        return alias + QStringLiteral(".sequencial_produto = :sequencial_produto");
    return alias + QStringLiteral(".sequencial_produto IS NULL");
}

// %1 is the alias of the shelf item, %2 that of the shelf and %3 the scope condition. The trailing
// space matters, because callers append their own AND directly.
const QString kItensEscopo = QStringLiteral(" FROM kelda_pcp.item_prateleira %1 JOIN kelda_pcp.prateleira %2 "
                                            "ON %2.id_prateleira = %1.id_prateleira WHERE %3 ");

QString ItensEscopo(const QString &tipo, const QString &item, const QString &prateleira)
{
    // The three texts are filled in by one arg call, which does not search the inserted text for
    // further placeholders.
    return kItensEscopo.arg(item, prateleira, Escopo(tipo, prateleira));
}

void AtribuiEscopo(Query &q, const QString &tipo, double sequencialProduto)
{
    if (tipo == QLatin1String("P"))
        q.paramByName(QStringLiteral("sequencial_produto")).setAsFloat(sequencialProduto);
}

// The scope is full when the last item (highest id) of some shelf number already holds a lot.
bool EscopoCheio(const QString &tipo, double sequencialProduto, const QString &databaseName)
{
    Query q(databaseName);
    // The inner query repeats the scope with aliases of its own, so that the shelf number of the
    // outer row can be compared with it.
    q.setSql(QStringLiteral("SELECT /*PRG #8214*/ COUNT(*) cheias") + ItensEscopo(tipo, QStringLiteral("it"), QStringLiteral("p"))
             + QStringLiteral("AND it.id_lote_entrada IS NOT NULL AND it.id_item_prateleira = (SELECT MAX(it2.id_item_prateleira)")
             + ItensEscopo(tipo, QStringLiteral("it2"), QStringLiteral("p2"))
             + QStringLiteral("AND p2.numero_prateleira = p.numero_prateleira)"));
    AtribuiEscopo(q, tipo, sequencialProduto);
    q.open();
    return q.fieldByName(QStringLiteral("cheias")).asFloat() > 0;
}

// Full scope: on each shelf number its lowest free position; the first of those by aisle and shelf number.
// Otherwise: the free position right after the highest one holding a lot.
QVariant PosicaoLivre(const QString &tipo, double sequencialProduto, bool cheio, const QString &databaseName)
{
    Query q(databaseName);
    q.addLine(QStringLiteral("SELECT /*PRG #8214*/ it.id_item_prateleira") + ItensEscopo(tipo, QStringLiteral("it"), QStringLiteral("p")));
    q.addLine(QStringLiteral("AND it.id_lote_entrada IS NULL AND it.ordem = "));
    // Works per shelf number: with order 2 and 5 free on shelf 1, and 1 free on shelf 2 of the
    // same aisle, the candidates are 2 and 1, and the sort picks order 2 on shelf 1.
    if (cheio)
        q.addLine(QStringLiteral("(SELECT MIN(it2.ordem)") + ItensEscopo(tipo, QStringLiteral("it2"), QStringLiteral("p2"))
                  + QStringLiteral("AND p2.numero_prateleira = p.numero_prateleira AND it2.id_lote_entrada IS NULL)"));
    else
        q.addLine(QStringLiteral("(SELECT COALESCE(MAX(it2.ordem), 0) + 1") + ItensEscopo(tipo, QStringLiteral("it2"), QStringLiteral("p2"))
                  + QStringLiteral("AND it2.id_lote_entrada IS NOT NULL)"));
    // The order number may occur on several shelves, so the sort decides which one wins; loose
    // shelves that are not full go by item id alone.
    if (tipo == QLatin1String("P") || cheio)
        q.addLine(QStringLiteral("ORDER BY p.corredor, p.numero_prateleira, it.id_item_prateleira"));
    else
        q.addLine(QStringLiteral("ORDER BY it.id_item_prateleira"));
    q.addLine(QStringLiteral("LIMIT 1"));
    AtribuiEscopo(q, tipo, sequencialProduto);
    q.open();
    return q.isEmpty() ? QVariant() : q.fieldByName(QStringLiteral("id_item_prateleira")).value();
}

// Finds the lot through its box number, so the lot row must already exist. If none matches, the
// subquery yields null and the position stays free.
void OcupaPosicao(const QVariant &idItem, const QString &numeroCaixa, const QString &databaseName)
{
    Query q(databaseName);
    q.setSql(QStringLiteral("UPDATE /*PRG #8214*/ kelda_pcp.item_prateleira SET id_lote_entrada = (SELECT id_lote_entrada "
                            "FROM kelda_pcp.lote_entrada WHERE numero_caixa = :numero_caixa) "
                            "WHERE id_item_prateleira = :id_item_prateleira"));
    q.paramByName(QStringLiteral("numero_caixa")).setAsString(numeroCaixa);
    ParametroFloat(q.paramByName(QStringLiteral("id_item_prateleira")), idItem);
    q.execSql();
}

// ---------------------------------------------------------------------------
// Cancellation
// ---------------------------------------------------------------------------

void ExecutaPacote(const QString &chamada, const QString &parametro, const QVariant &valor, FieldType tipo,
                   const QString &databaseName)
{
    Query q(databaseName);
    q.setSql(QStringLiteral("SELECT ") + chamada + QStringLiteral(" FROM dual"));
    q.paramByName(parametro).setValue(tipo, valor);
    q.execSql();
}

// Matches on the lot and not on a position, so each place that holds the lot is released.
void LiberaPrateleira(const QVariant &lote, const QString &databaseName)
{
    Query q(databaseName);
    q.addLine(QStringLiteral(" UPDATE /*PRG #8214*/ kelda_pcp.item_prateleira "));
    q.addLine(QStringLiteral("    SET id_lote_entrada = null "));
    q.addLine(QStringLiteral("  WHERE id_lote_entrada = :id_lote_entrada "));
    ParametroFloat(q.paramByName(QStringLiteral("id_lote_entrada")), lote);
    q.execSql();
}

// The deletion runs with the plant's cancellation variables set, so its own logic sees a cancelled print
// and its reason; a failure rolls the variables back with the rest.
void ExcluiLoteCancelado(const QVariant &lote, const QString &motivo, const QString &databaseName)
{
    const QString cancelando = QStringLiteral("pkg_lote_entrada_set_v_cancelando_impressao(:valor)");
    // The flag and the reason have to be set before the delete, since whatever runs during the
    // deletion can only see what is already there.
    ExecutaPacote(cancelando, QStringLiteral("valor"), 1, FieldType::Float, databaseName);
    ExecutaPacote(QStringLiteral("pkg_lote_entrada_set_v_motivo_nao_impressao(:motivo)"), QStringLiteral("motivo"), motivo,
                  FieldType::String, databaseName);
    Query q(databaseName);
    q.setSql(QStringLiteral("delete from kelda_pcp.lote_entrada where id_lote_entrada = :id_lote_entrada"));
    ParametroFloat(q.paramByName(QStringLiteral("id_lote_entrada")), lote);
    q.execSql();
    // Switched off again before the commit, so that later deletions on this same session are not
    // taken for cancelled prints.
    ExecutaPacote(cancelando, QStringLiteral("valor"), 0, FieldType::Float, databaseName);
}

// Reverses the two writes of GravaSaidaReprocessamento: the earlier lot gets both flags back to 0
// and its exit leaves the current account. Call it only when that exit was committed, otherwise
// the newest entry of the day would be a different one.
void DesfazReprocessamento(const TEtiqueta &e, const QString &databaseName)
{
    Query u(databaseName);
    u.setSql(QStringLiteral("UPDATE KELDA_PCP.LOTE_ENTRADA SET REPROCESSAMENTO = 0, CANCELADO = 0 "
                            "WHERE ID_LOTE_ENTRADA = :id_lote_entrada"));
    ParametroFloat(u.paramByName(QStringLiteral("id_lote_entrada")), e.idLoteAnteriorRep);
    u.execSql();
    Query d(databaseName);
    // Removes one row at most: the highest id among the lot's entries created today. The upper
    // bound is 0.99999 of a day, or 86399.136 seconds, which is just after 23:59:59. If there is
    // no entry today, max gives null and nothing is deleted.
    d.setSql(QStringLiteral(
        "DELETE FROM kelda_pcp.conta_corrente_lote WHERE id_conta_corrente_lote IN (SELECT max(id_conta_corrente_lote) "
        "FROM kelda_pcp.conta_corrente_lote cc2 WHERE cc2.id_lote_entrada = :id_lote_entrada AND cc2.data_criacao "
        "BETWEEN trunc_date(sysdate()) AND add_days(trunc_date(sysdate()), 0.99999))"));
    ParametroFloat(d.paramByName(QStringLiteral("id_lote_entrada")), e.idLoteAnteriorRep);
    d.execSql();
}

// ---------------------------------------------------------------------------
// Second copies and slaughter records
// ---------------------------------------------------------------------------

void AtualizaSegundaVia(const TEtiqueta &e, const QString &databaseName, int valor)
{
    Query q(databaseName);
    q.addLine(QStringLiteral(" update /*PRG #8214*/ kelda_pcp.lote_entrada "));
    q.addLine(valor ? QStringLiteral("    set segunda_via = 1 ") : QStringLiteral("    set segunda_via = 0 "));
    q.addLine(QStringLiteral("  where numero_caixa = :numero_caixa "));
    q.paramByName(QStringLiteral("numero_caixa")).setAsString(e.numeroCaixa);
    q.execSql();
}

// Fills the three parameters of kFiltroRegistroAbate. An empty date or company is bound as null,
// and since a comparison with null is never true, the update then touches no record.
void AtribuiRegistroAbate(Query &q, const TEtiqueta &e)
{
    q.paramByName(QStringLiteral("CRACHA")).setAsString(e.cracha);
    ParametroData(q.paramByName(QStringLiteral("DATA_ABATE")), e.dataAbate);
    ParametroFloat(q.paramByName(QStringLiteral("CODIGO_EMPRESA")), e.codigoEmpresa);
}

// Only the first four characters of the badge count, so 12345 and 12349 select the same records
// for a given day and company.
const QString kFiltroRegistroAbate = QStringLiteral(" WHERE SUBSTR(CRACHA,1,4) = SUBSTR(:CRACHA,1,4) "
                                                    "   AND DATA_ABATE     = :DATA_ABATE  "
                                                    "   AND CODIGO_EMPRESA = :CODIGO_EMPRESA ");

// Changes the records of the badge; returns how many.
int AtualizaRegistroAbate(const TEtiqueta &e, const QString &databaseName, const QString &set, const QString &condicao)
{
    Query q(databaseName);
    q.addLine(QStringLiteral("UPDATE KELDA_PEC.REGISTRO_ABATE  "));
    q.addLine(set);
    q.addLine(kFiltroRegistroAbate + condicao);
    AtribuiRegistroAbate(q, e);
    q.execSql();
    return q.rowsAffected();
}

} // namespace

// An empty value becomes null and a 0 stays 0; use one of the NaoZero helpers where 0 means
// "none".
void ParametroFloat(Param &parametro, const QVariant &valor)
{
    if (Vazio(valor))
        parametro.clear(FieldType::Float);
    else
        parametro.setAsFloat(valor.toDouble());
}

// Fifteen significant digits hide the binary rounding of a double: 0.1 + 0.2 is written as 0.3.
// The point is then replaced by the configured separator, so 12.5 reads 12,5 where that is a
// comma. From 1e15 upwards the 'g' format switches to an exponent.
QString TextoDecimal(double valor)
{
    QString texto = QString::number(valor, 'g', 15);
    texto.replace(QLatin1Char('.'), NumberFormat::decimalSeparator());
    return texto;
}

// Prefers the message a DataError carries; for other exceptions what() is read as UTF-8.
QString TextoErro(const std::exception &erro)
{
    if (const auto *dados = dynamic_cast<const DataError *>(&erro))
        return dados->message();
    return QString::fromUtf8(erro.what());
}

// Stores the lot and everything that must exist together with it. A label that failed validation
// is skipped without a message, leaving the context untouched.
void GeraLoteEntrada(TEtiqueta &etiqueta, TContextoEtiqueta &contexto)
{
    if (!contexto.validouEtq)
        return;
    // Cleared first, so that a failure on this label cannot make a cancellation undo the lot of
    // the label before it.
    contexto.loteReprocessadoGravado = QVariant();
    contexto.loteEntradaGravado = QVariant();
    const QString base = contexto.dataBaseNameThread;
    try {
        Transaction bloco(*Session::find(base));
        InsereLote(etiqueta, base);
        // The earlier lot is looked up only for a reprocessing label; when it does not exist, the
        // new lot is still stored.
        const bool reprocessou = etiqueta.reprocessamento == 1 && GravaSaidaReprocessamento(etiqueta, base);
        VinculaEtiquetasInternas(etiqueta, base);
        if (etiqueta.geraProducaoAutomatica)
            GravaProducaoAutomatica(etiqueta, base);
        bloco.commit();
        // Recorded only after the commit: CancelaEtiqueta takes a filled field as proof that the
        // rows are in the database.
        contexto.loteEntradaGravado = etiqueta.idLoteEntradaGerado;
        if (reprocessou)
            contexto.loteReprocessadoGravado = etiqueta.idLoteAnteriorRep;
    } catch (const std::exception &erro) {
        // The transaction object has already been destroyed when this handler runs, so the message
        // on the screen does not hold it open while the operator reads.
        FalhaGravacao(contexto, QStringLiteral("05-"), erro);
    }
}

// Relies on idLoteEntradaGerado from GeraLoteEntrada, because the links are written against that
// lot.
void GravaLoteAbate(TEtiqueta &etiqueta, TContextoEtiqueta &contexto)
{
    if (!contexto.validouEtq)
        return;
    // Only the first label that gets here records the slaughter lots.
    const QList<TLoteAbate> lista = std::exchange(etiqueta.listaLoteAbate, {});
    if (lista.isEmpty())
        return;
    const QString base = contexto.dataBaseNameThread;
    try {
        Transaction bloco(*Session::find(base));
        for (const TLoteAbate &item : lista)
            SomaLoteAbate(etiqueta, item, base);
        bloco.commit();
    } catch (const std::exception &erro) {
        FalhaGravacao(contexto, QStringLiteral("06-"), erro);
    }
}

// Returns false for a label that is not valid or for a failed statement. An unknown shelf type or
// a scope with no suitable position returns true, and the box simply gets no place.
bool AlocaPrateleira(TEtiqueta &etiqueta, TContextoEtiqueta &contexto)
{
    if (!contexto.validouEtq)
        return false;
    const QString base = contexto.dataBaseNameThread;
    const QString tipo = etiqueta.tipoPrateleira;
    try {
        // Search and occupation share one transaction, so the position is chosen and filled as one
        // unit.
        Transaction bloco(*Session::find(base));
        if (tipo == QLatin1String("P") || tipo == QLatin1String("A")) {
            const bool cheio = EscopoCheio(tipo, etiqueta.sequencialProduto, base);
            const QVariant alvo = PosicaoLivre(tipo, etiqueta.sequencialProduto, cheio, base);
            if (!Vazio(alvo))
                OcupaPosicao(alvo, etiqueta.numeroCaixa, base);
        }
        bloco.commit();
        return true;
    } catch (const std::exception &erro) {
        // Unlike the lot steps, this one shows no message and does not abort. Clearing the flag
        // makes the steps that test it return at once, and the "01-" reason goes with the
        // cancellation.
        contexto.validouEtq = false;
        contexto.cancela(QStringLiteral("01-") + TextoErro(erro));
        return false;
    }
}

// Undoes what the context lists as committed, and does nothing when neither field is filled, so a
// second call after a success has no effect. An exception is not caught here and reaches the
// caller.
void CancelaEtiqueta(TEtiqueta &etiqueta, TContextoEtiqueta &contexto, const QString &motivo)
{
    const QString base = contexto.dataBaseNameThread;
    const QVariant lote = contexto.loteEntradaGravado;
    const bool desfazLote = (etiqueta.atualizaPrateleira || etiqueta.geraLoteEntrada) && !Vazio(lote);
    const bool desfazReprocessamento = etiqueta.reprocessamento == 1 && !Vazio(contexto.loteReprocessadoGravado);
    if (!desfazLote && !desfazReprocessamento)
        return;
    Transaction bloco(*Session::find(base));
    // The position is released while the lot row still exists, so no shelf item is left referring
    // to a deleted lot.
    if (etiqueta.atualizaPrateleira && desfazLote)
        LiberaPrateleira(lote, base);
    if (etiqueta.geraLoteEntrada && desfazLote)
        ExcluiLoteCancelado(lote, motivo, base);
    if (desfazReprocessamento)
        DesfazReprocessamento(etiqueta, base);
    bloco.commit();
    // The fields are emptied only after the commit; if the undo fails they keep their values and
    // the cancellation can be tried again.
    if (desfazLote)
        contexto.loteEntradaGravado = QVariant();
    if (desfazReprocessamento)
        contexto.loteReprocessadoGravado = QVariant();
}

// For a plain print the records of the badge are marked as printed with a single statement. When a
// second copy may be involved, the records themselves decide which mark applies.
void MarcaRegistroAbate(TEtiqueta etiqueta, const TContextoEtiqueta &contexto)
{
    const QString base = contexto.dataBaseNameThread;
    if (!etiqueta.seta2ViaImpressa) {
        AtualizaRegistroAbate(etiqueta, base, QStringLiteral("   SET IMPRIMIU = 1  "), QString());
        return;
    }
    Transaction bloco(*Session::find(base));
    // Has to come before the first-print mark: if IMPRIMIU were set first, this condition would
    // match at once and a first print would be counted as a second copy.
    const int segundasVias = AtualizaRegistroAbate(etiqueta, base,
                                                   QStringLiteral("      SET SEGUNDA_VIA = 1,  "
                                                                  "          USUARIO_SEGUNDA_VIA = TRIM(kelda_user())  "),
                                                   QStringLiteral("      AND COALESCE(IMPRIMIU,0) = 1 "));
    // No record had been printed yet, so this is the first copy after all and only the print mark
    // is set.
    if (segundasVias == 0)
        AtualizaRegistroAbate(etiqueta, base, QStringLiteral("          SET IMPRIMIU = 1 "), QString());
    bloco.commit();
}

// Sets the flag on the lot and adds a row with the reason and the station. The flag is found by
// numeroCaixa and the new row uses idLoteEntrada, so both must describe the same lot; the
// transaction keeps flag and row together.
void MarcaSegundaVia(const TEtiqueta &etiqueta, const TContextoEtiqueta &contexto)
{
    const QString base = contexto.dataBaseNameThread;
    Transaction bloco(*Session::find(base));
    AtualizaSegundaVia(etiqueta, base, 1);
    Query q(base);
    q.addLine(QStringLiteral(" INSERT INTO KELDA_PCP.SEGUNDA_VIA ( "));
    q.addLine(QStringLiteral("    ID_LOTE_ENTRADA, "));
    q.addLine(QStringLiteral("    ID_MOTIVO_SEGUNDA_VIA, "));
    q.addLine(QStringLiteral("    ESTACAO) "));
    q.addLine(QStringLiteral(" VALUES ( "));
    q.addLine(QStringLiteral("    :ID_LOTE_ENTRADA,  "));
    q.addLine(QStringLiteral("    :ID_MOTIVO_SEGUNDA_VIA, "));
    q.addLine(QStringLiteral("    :ESTACAO )"));
    ParametroFloat(q.paramByName(QStringLiteral("ID_LOTE_ENTRADA")), etiqueta.idLoteEntrada);
    ParametroFloat(q.paramByName(QStringLiteral("ID_MOTIVO_SEGUNDA_VIA")), etiqueta.idMotivoSegundaVia);
    q.paramByName(QStringLiteral("ESTACAO")).setAsString(etiqueta.nomeTerminal);
    q.execSql();
    bloco.commit();
}

// Clears only the flag on the lot; the reason row that MarcaSegundaVia inserted remains.
void DesmarcaSegundaVia(const TEtiqueta &etiqueta, const TContextoEtiqueta &contexto)
{
    AtualizaSegundaVia(etiqueta, contexto.dataBaseNameThread, 0);
}
