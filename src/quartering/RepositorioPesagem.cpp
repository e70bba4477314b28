/*
 * Stores one weighed piece in a single transaction: the quartering record, then, for a product
 * moved in lots, the production lot and the link between the two. The keys, the label language and
 * the server time are obtained once in grava and handed to both inserts, so the rows agree with
 * each other. The caller's function runs after the rows and before the commit; if it throws, the
 * commit is not reached. Zeros and missing dates in the optional fields are turned into typed
 * Nulls on the way to the parameters.
 */
#include "RepositorioPesagem.h"

#include "Database.h"
#include "Query.h"
#include "RotinasBD.h"
#include "U_QuarteioDetalheSql.h"

namespace {

// Used for the optional numbers, where 0 in PecaPesada means "none". Weights and tares are set
// directly instead, so a tare of 0 is stored as 0 and not as Null.
void numeroOuNulo(Param &p, double valor)
{
    if (valor == 0)
        p.clear(FieldType::Float);
    else
        p.setAsFloat(valor);
}

void dataOuNula(Param &p, const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        p.clear(FieldType::DateTime);
    else
        p.setAsDateTime(valor.toDateTime());
}

// Hindquarter, plate and forequarter are stored as read; the plate's own code 9 as a plate; anything else
// as unknown.
QVariant tipoPecaGravado(int tipo)
{
    if (tipo == 1 || tipo == 2 || tipo == 3)
        return tipo;
    if (tipo == 9)
        return 2;
    // An invalid QVariant carries no type of its own, which is why gravaQuarteio names
    // FieldType::Integer when it sets tipo_peca.
    return QVariant();
}

} // namespace

// The 0 returned for a layout without a row ends as a Null id_idioma in the lot, through
// numeroOuNulo.
double RepositorioPesagem::idiomaDoLayout(double idLayout)
{
    Query q;
    q.sql() = SqlEstacao::idiomaLayout();
    q.paramByName(QStringLiteral("id_layout_exp")).setAsFloat(idLayout);
    q.open();
    return q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("id_idioma")).asFloat();
}

RepositorioPesagem::Gravacao RepositorioPesagem::grava(const PecaPesada &peca, const std::function<void(const Gravacao &)> &junto)
{
    Transaction transacao(*Session::find(QStringLiteral("Data_Base")));
    Gravacao g;
    g.idQuarteio = ProximoSequencial(QStringLiteral("KELDA_PCP.SQ_QUARTEIO"));
    // Drawn for a piece without a lot as well. In that case no lot row carries the number, so a
    // non-zero idLote does not prove that a lot was recorded.
    g.idLote = ProximoSequencial(QStringLiteral("KELDA_PCP.SQ_LOTE_ENTRADA"));
    g.idioma = idiomaDoLayout(peca.idLayout);
    // One reading of the server clock serves both rows: the movement's date and time and the lot's
    // production date cannot fall on different days.
    const QDateTime agora = DataServidor();
    gravaQuarteio(peca, g, agora);
    if (peca.comLote) {
        gravaLote(peca, g, agora);
        // The quartering row is inserted before its lot exists, so the link needs a statement of
        // its own once both rows are there.
        Query u;
        u.sql() = SqlEstacao::ligaLoteAoQuarteio();
        u.paramByName(QStringLiteral("id_lote_entrada")).setAsFloat(g.idLote);
        u.paramByName(QStringLiteral("id_quarteio")).setAsFloat(g.idQuarteio);
        u.execSql();
    }
    // Calling an empty std::function would throw and undo the write, and empty is the default
    // argument.
    if (junto)
        junto(g);
    // Committed with the write: a commit that fails is a write that failed.
    transacao.commit();
    return g;
}

void RepositorioPesagem::gravaQuarteio(const PecaPesada &peca, const Gravacao &g, const QDateTime &agora)
{
    Query q;
    q.sql() = SqlEstacao::gravaQuarteio();
    q.paramByName(QStringLiteral("id_quarteio")).setAsFloat(g.idQuarteio);
    q.paramByName(QStringLiteral("codigo_almoxarifado")).setAsFloat(peca.codigoAlmoxarifado);
    q.paramByName(QStringLiteral("id_endereco_almoxarifado")).setAsFloat(peca.idEnderecoAlmoxarifado);
    q.paramByName(QStringLiteral("sequencial_produto")).setAsFloat(peca.sequencialProduto);
    numeroOuNulo(q.paramByName(QStringLiteral("id_carcaca_pesagem")), peca.idCarcacaPesagem);
    q.paramByName(QStringLiteral("data_movimentacao")).setAsDateTime(agora);
    q.paramByName(QStringLiteral("peso")).setAsFloat(peca.peso);
    q.paramByName(QStringLiteral("tara")).setAsFloat(peca.tara);
    q.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(peca.idLinhaProducao);
    q.paramByName(QStringLiteral("forma_pesagem")).setAsString(QStringLiteral("Q"));
    q.paramByName(QStringLiteral("tipo_peca")).setValue(FieldType::Integer, tipoPecaGravado(peca.tipoPeca));
    q.paramByName(QStringLiteral("id_lote_entrada_saida")).clear(FieldType::Float);
    numeroOuNulo(q.paramByName(QStringLiteral("id_registro_abate")), peca.idRegistroAbate);
    numeroOuNulo(q.paramByName(QStringLiteral("banda")), peca.banda);
    q.paramByName(QStringLiteral("historico_estoque")).clear(FieldType::String);
    q.paramByName(QStringLiteral("nome_terminal")).setAsString(peca.nomeTerminal);
    numeroOuNulo(q.paramByName(QStringLiteral("id_tabela_pcp")), peca.idTabelaPcp);
    q.execSql();
}

void RepositorioPesagem::gravaLote(const PecaPesada &peca, const Gravacao &g, const QDateTime &agora)
{
    const QDateTime base = peca.dataAbate.isNull() || !peca.dataAbate.isValid() ? peca.dataProducao : peca.dataAbate.toDateTime();
    // Shelf life counts from slaughter, or from production when the slaughter date is unknown.
    // Slaughter on 1 March with 30 days gives 31 March; 0 or a negative number of days gives the
    // base date itself.
    const QDate validade = peca.diasValidade >= 1 ? base.date().addDays(peca.diasValidade) : base.date();
    Query l;
    l.sql() = SqlEstacao::gravaLoteEntrada();
    l.paramByName(QStringLiteral("id_lote_entrada")).setAsFloat(g.idLote);
    l.paramByName(QStringLiteral("numero_caixa")).setAsString(peca.numeroCaixa);
    // The lot's production date is the server's day. The piece's own dataProducao serves just as
    // the fallback base of the expiry date above.
    l.paramByName(QStringLiteral("data_producao")).setAsDate(agora.date());
    l.paramByName(QStringLiteral("sequencial_produto")).setAsFloat(peca.sequencialProduto);
    l.paramByName(QStringLiteral("peso")).setAsFloat(peca.peso);
    l.paramByName(QStringLiteral("tipo_movimento")).setAsFloat(peca.tipoMovimento);
    l.paramByName(QStringLiteral("especie_movimento")).setAsString(peca.especieMovimento);
    l.paramByName(QStringLiteral("data_validade")).setAsDate(validade);
    l.paramByName(QStringLiteral("tara_total")).setAsFloat(peca.taraTotal);
    l.paramByName(QStringLiteral("tara_embalagem")).setAsFloat(peca.taraEmbalagem);
    l.paramByName(QStringLiteral("tara_caixa")).setAsFloat(peca.taraCaixa);
    numeroOuNulo(l.paramByName(QStringLiteral("id_idioma")), g.idioma);
    dataOuNula(l.paramByName(QStringLiteral("data_abate")), peca.dataAbate);
    l.paramByName(QStringLiteral("codigo_sif")).setAsString(peca.codigoSif);
    l.paramByName(QStringLiteral("codigo_almoxarifado")).setAsFloat(peca.codigoAlmoxarifado);
    l.paramByName(QStringLiteral("id_endereco_almoxarifado")).setAsFloat(peca.idEnderecoAlmoxarifado);
    numeroOuNulo(l.paramByName(QStringLiteral("id_camara")), peca.idCamara);
    numeroOuNulo(l.paramByName(QStringLiteral("id_tabela_pcp")), peca.idTabelaPcp);
    l.paramByName(QStringLiteral("nome_terminal")).setAsString(peca.nomeTerminal);
    numeroOuNulo(l.paramByName(QStringLiteral("id_parametro_lote")), peca.idParametroLote);
    l.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(peca.idLinhaProducao);
    numeroOuNulo(l.paramByName(QStringLiteral("id_item_tabela_pcp")), peca.idItemTabelaPcp);
    l.execSql();
}
