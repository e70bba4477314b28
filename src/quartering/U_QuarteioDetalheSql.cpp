/*
 * Supplies the SQL text that the weighing station runs, from label reading and product choice
 * through address checks to saving, reversal and relabelling. Each statement is a list of lines
 * with named parameters for the values; the lines must be joined with a line break or space, since
 * several would otherwise run together. Two functions also splice a text argument into the SQL,
 * which has to come from the station's own fixed lists. A weighing is stored in three steps: the
 * quarteio row, the lot row, then the update that ties them. Reversal only stamps data_estorno, so
 * statements that want live records test that column for null.
 */
#include "U_QuarteioDetalheSql.h"

#include <QCoreApplication>

namespace {
// The names the statements below write in CASE expressions, marked for the catalogues.
[[maybe_unused]] const char *const kNomesDasConsultas[] = {
    QT_TRANSLATE_NOOP("U_QuarteioDetalheSql", "Traseiro"),        QT_TRANSLATE_NOOP("U_QuarteioDetalheSql", "Ponta de Agulha"),
    QT_TRANSLATE_NOOP("U_QuarteioDetalheSql", "Dianteiro"),       QT_TRANSLATE_NOOP("U_QuarteioDetalheSql", "Quarteio"),
    QT_TRANSLATE_NOOP("U_QuarteioDetalheSql", "Expedição"),       QT_TRANSLATE_NOOP("U_QuarteioDetalheSql", "Gancheira"),
    QT_TRANSLATE_NOOP("U_QuarteioDetalheSql", "Recepção Produtos"), QT_TRANSLATE_NOOP("U_QuarteioDetalheSql", "Cortes Menores"),
    QT_TRANSLATE_NOOP("U_QuarteioDetalheSql", "Produção Tendal"), QT_TRANSLATE_NOOP("U_QuarteioDetalheSql", "Reprocesso"),
};
} // namespace

// Translates a name that came back as data from one of the CASE expressions. The lookup is by the
// source text, so a new name in a statement must also go into kNomesDasConsultas to be collected
// for the catalogues; a name without a translation comes back unchanged. The UTF-8 conversion
// keeps accented names such as Expedição matching their entry.
QString NomeDaConsulta(const QString &nome)
{
    if (nome.isEmpty())
        return nome;
    return QCoreApplication::translate("U_QuarteioDetalheSql", nome.toUtf8().constData());
}

namespace SqlEstacao {

// Lists up to 50 of the newest live weighings of one line, order and date range. The joins to lot
// and address are inner joins, so a weighing appears only once ligaLoteAoQuarteio has given it a
// lot.
QStringList pesagemQuarteio()
{
    // The date range is half open: with the 10th at midnight as start and the 11th at midnight as
    // end, a piece weighed at 23:59:59 on the 10th is in and one at midnight is out. The outer
    // ORDER BY is repeated because the order of a subquery is not guaranteed to survive, and LIMIT
    // must cut the sorted rows.
    return {
        QStringLiteral("SELECT * FROM ("),
        QStringLiteral("SELECT Q.id_quarteio, Q.sequencial_produto, Q.peso, Q.tara, Q.data_movimentacao, Q.usuario_criacao,"),
        QStringLiteral("       Q.Peso - Q.Tara peso_liquido, Q.forma_pesagem, P.Codigo_Produto, P.Descricao descricao_produto,"),
        QStringLiteral("       L.numero_caixa, L.quantidade qtd_pecas, Q.id_lote_entrada, Q.origem,"),
        QStringLiteral("       CASE Q.origem WHEN 'Q' THEN 'Quarteio' WHEN 'E' THEN 'Expedição' WHEN 'G' THEN 'Gancheira'"),
        QStringLiteral("                     WHEN 'R' THEN 'Recepção Produtos' END desc_origem,"),
        QStringLiteral("       CASE Q.forma_pesagem WHEN 'Q' THEN 'Quarteio' WHEN 'C' THEN 'Cortes Menores' WHEN 'P' THEN 'Produção Tendal'"),
        QStringLiteral("                            WHEN 'G' THEN 'Gancheira' WHEN 'R' THEN 'Reprocesso' END desc_pesagem,"),
        QStringLiteral("       E.descricao desc_endereco, L.id_gancheira"),
        QStringLiteral("  FROM Kelda_Pcp.Quarteio Q"),
        QStringLiteral("  JOIN Kelda_Ven.Produto P ON P.Sequencial_Produto = Q.Sequencial_Produto"),
        QStringLiteral("  JOIN Kelda_Pcp.Lote_Entrada L ON Q.id_lote_entrada = L.id_lote_entrada"),
        QStringLiteral("  JOIN kelda_mat.endereco_almoxarifado E ON E.id_endereco_almoxarifado = Q.id_endereco_almoxarifado"),
        QStringLiteral(" WHERE Q.Data_Estorno IS NULL"),
        // A range on the day rather than the day of each record, so that the line and date index is used.
        QStringLiteral("   AND Q.data_movimentacao >= :data_movimentacao AND Q.data_movimentacao < :data_movimentacao_fim"),
        QStringLiteral("   AND Q.Id_Linha_Producao = :linha_producao"),
        QStringLiteral("   AND L.id_tabela_pcp = :id_tabela_pcp"),
        QStringLiteral("   AND Q.origem = 'Q'"),
        QStringLiteral(" ORDER BY Q.id_quarteio DESC"),
        QStringLiteral(") X ORDER BY X.id_quarteio DESC LIMIT 50"),
    };
}

// Returns the company's label numbering parameters together with its sif. Both tables must have a
// row for the company, otherwise the result is empty.
QStringList parametroNumeroEtiqueta()
{
    return {
        QStringLiteral("select /*PRG#7794*/ p.*, e.sif"),
        QStringLiteral("  from kelda_pcp.parametro_numero_etiqueta p, kelda_fis.empresa e"),
        QStringLiteral(" where p.codigo_empresa = e.codigo_empresa"),
        QStringLiteral("   and e.codigo_empresa = :codigo_empresa"),
    };
}

// Offers the active addresses of one warehouse, in the order of their busca. The join to the
// chamber is an inner one, so an address without a chamber, or in a chamber of another type than
// P, is not offered.
QStringList enderecamento()
{
    return {
        QStringLiteral("select ea.id_endereco_almoxarifado, ea.descricao, ea.codigo_almoxarifado, c.id_camara"),
        QStringLiteral("  from kelda_mat.endereco_almoxarifado ea, kelda_mat.camara c"),
        QStringLiteral(" where ea.codigo_almoxarifado = :codigo_almoxarifado"),
        QStringLiteral("   and ea.id_camara = c.id_camara"),
        QStringLiteral("   and c.tipo_camara = 'P'"),
        QStringLiteral("   and ea.ativo = 1"),
        QStringLiteral(" order by ea.busca"),
    };
}

// Finds a product only if it satisfies every link at once: it is on the order, it is allowed for
// the species, and its material belongs to a family whose reference is the piece type. An empty
// result does not tell which link failed. A null TIPO or ID_ESPECIE_GADO matches nothing, because
// SQL equality with null is never true.
QStringList produto()
{
    // DISTINCT folds the repeats that arise when a product is reached through several family or
    // species rows. PESO_BRUTO turns an unknown gross weight into 0, the value that edtProdutoExit
    // refuses.
    return {
        QStringLiteral("SELECT DISTINCT P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO, P.SEXO, P.TIPO_CLASSIFICACAO,"),
        QStringLiteral("       P.UTILIZA_GANCHEIRA, P.TARA_GANCHEIRA, P.TARA_CARRETILHA,"),
        QStringLiteral("       COALESCE(P.DIAS_VALIDADE, 0) DIAS_VALIDADE, COALESCE(P.QUANTIDADE_EMBALAGEM, 0) QUANTIDADE_EMBALAGEM,"),
        QStringLiteral("       COALESCE(peso_bruto_produto(P.SEQUENCIAL_PRODUTO, P.PESO_LIQUIDO), 0) PESO_BRUTO,"),
        QStringLiteral("       P.QUANTIDADE_CAIXA_PALLET, P.FORMA_MOVIMENTACAO, F.REFERENCIA_RASTREABILIDADE, P.imprime_etiqueta_quarteio"),
        QStringLiteral("  FROM KELDA_PCP.FAMILIA F, KELDA_PCP.FAMILIA_MATERIA_PRIMA FP, KELDA_VEN.PRODUTO P,"),
        QStringLiteral("       KELDA_PCP.ITEM_TABELA_PCP IP, KELDA_PCP.PARAMETRO_QUARTEIO_ESPECIE PQ"),
        QStringLiteral(" WHERE F.REFERENCIA_RASTREABILIDADE = :TIPO"),
        QStringLiteral("   AND F.ID_FAMILIA = FP.ID_FAMILIA"),
        QStringLiteral("   AND P.CODIGO_MATERIAL = FP.CODIGO_MATERIAL"),
        QStringLiteral("   AND IP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO"),
        QStringLiteral("   AND P.SEQUENCIAL_PRODUTO = PQ.SEQUENCIAL_PRODUTO"),
        QStringLiteral("   AND PQ.ID_ESPECIE_GADO = :ID_ESPECIE_GADO"),
        QStringLiteral("   AND IP.ID_TABELA_PCP = :ID_TABELA_PCP"),
        QStringLiteral("   AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO"),
    };
}

// Gets the tare by asking peso_bruto_produto for the gross weight of a net weight of 0, which
// leaves the packaging for the given pieces and boxes. The LEFT JOIN keeps products without an
// embalagem row, with peso_embalagem 0.
QStringList tara()
{
    return {
        QStringLiteral("Select /*PRG#7794*/ COALESCE(P.embalagem_individual, 0) embalagem_individual,"),
        QStringLiteral("       COALESCE(P.embalagem_coletiva, 0) embalagem_coletiva,"),
        QStringLiteral("       peso_bruto_produto(P.Sequencial_Produto, 0, :p_qtd_pc, :p_qtd_cx) tara_total,"),
        QStringLiteral("       COALESCE(E.Peso, 0) peso_embalagem"),
        QStringLiteral("  from kelda_ven.produto P"),
        QStringLiteral("  LEFT JOIN kelda_ven.embalagem E ON P.id_embalagem = E.id_embalagem"),
        QStringLiteral(" where P.codigo_produto = :p_codigo_produto"),
    };
}

// Reasons tied to the product in motivo_desclass_quarteio. Its parameter and the columns sigla and
// descricao match those of parametroQuarteioProdutoMotivo, so either can serve the same reader.
QStringList motivoDesclassificacaoProduto()
{
    return {
        QStringLiteral("select m.sigla, m.descricao"),
        QStringLiteral("  from kelda_pec.motivo_desclass_quarteio p, kelda_pec.motivo_desclassificacao m"),
        QStringLiteral(" where p.sigla_motivo_desclassificacao = m.sigla"),
        QStringLiteral("   and p.sequencial_produto = :sequencial_produto"),
    };
}

// The same list taken from the quartering parameters instead; keep its column names and parameter
// in step with motivoDesclassificacaoProduto.
QStringList parametroQuarteioProdutoMotivo()
{
    return {
        QStringLiteral("select p.sigla, m.descricao"),
        QStringLiteral("  from kelda_pcp.parametro_quarteio_motivo p, kelda_pec.motivo_desclassificacao m"),
        QStringLiteral(" where p.sigla = m.sigla"),
        QStringLiteral("   and p.sequencial_produto = :sequencial_produto"),
    };
}

// Reads the items of a bar code definition by its key, either one related column or all of them. A
// null coluna_relacionada switches the column filter off, because COALESCE then makes both sides
// of the second test equal.
QStringList parametroCodigoBarras()
{
    return {
        QStringLiteral("select i.*"),
        QStringLiteral("  from kelda_pcp.item_parametro_codigo_barras i"),
        QStringLiteral("  join kelda_pcp.parametro_codigo_barras p ON p.id_parametro_codigo_barras = i.id_parametro_codigo_barras"),
        QStringLiteral(" where p.campo_chave = :campo_chave"),
        QStringLiteral("   and (i.coluna_relacionada = :coluna_relacionada OR COALESCE(:coluna_relacionada, '') = '')"),
    };
}

// Describes the carcass behind a label, with BANDA and TIPO handed in and returned as columns. The
// first branch covers carcasses with no product on either half; the second and third cover half 1
// and half 2 with that half's product. Their conditions exclude each other, so only one branch can
// contribute for a given carcass and half.
QStringList dadosEtiqueta()
{
    // The column names of a UNION come from its first branch, so the branches must keep the same
    // columns in the same order. The casts give the bound values a definite type in the select
    // list. SEQUENCIAL_PRODUTO_CARCACA is 0 here, which btnProdutoClick reads as no carcass
    // product. For DESCRICAO_TIPO, 1 and 2 have their own names and everything else, such as 6, is
    // Dianteiro.
    return {
        QStringLiteral("SELECT R.DATA_ABATE, R.ID_ESPECIE, E.DESCRICAO DESCRICAO_ESPECIE, R.ID_LOTE_ABATE, R.SEQUENCIA_ABATE,"),
        QStringLiteral("       CAST(:BANDA AS INTEGER) BANDA, CASE CAST(:TIPO AS INTEGER) WHEN 1 THEN 'Traseiro' WHEN 2 THEN 'Ponta de Agulha' ELSE 'Dianteiro' END DESCRICAO_TIPO,"),
        QStringLiteral("       E.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO DESCRICAO_PRODUTO, CAST(:TIPO AS INTEGER) TIPO, E.SEXO, R.ID_REGISTRO_ABATE,"),
        QStringLiteral("       '' DESCRICAO_PRODUTO_ESTOQUE, 0 SEQUENCIAL_PRODUTO_CARCACA, '' DESCRICAO_GRUPO"),
        QStringLiteral("  FROM KELDA_PEC.REGISTRO_ABATE R"),
        QStringLiteral("  JOIN KELDA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = R.ID_ESPECIE"),
        QStringLiteral("  JOIN KELDA_PEC.CARCACA_PESAGEM CP ON CP.ID_CARCACA_PESAGEM = R.ID_CARCACA_PESAGEM"),
        QStringLiteral("  LEFT JOIN KELDA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = E.SEQUENCIAL_PRODUTO"),
        QStringLiteral(" WHERE R.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE"),
        QStringLiteral("   AND CP.SEQUENCIAL_PRODUTO_CARCACA_1 IS NULL AND CP.SEQUENCIAL_PRODUTO_CARCACA_2 IS NULL"),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT R.DATA_ABATE, R.ID_ESPECIE, E.DESCRICAO, R.ID_LOTE_ABATE, R.SEQUENCIA_ABATE,"),
        QStringLiteral("       CAST(:BANDA AS INTEGER), CASE CAST(:TIPO AS INTEGER) WHEN 1 THEN 'Traseiro' WHEN 2 THEN 'Ponta de Agulha' ELSE 'Dianteiro' END,"),
        QStringLiteral("       E.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO, CAST(:TIPO AS INTEGER), E.SEXO, R.ID_REGISTRO_ABATE,"),
        QStringLiteral("       substr(P.CODIGO_PRODUTO || ' - ' || P.DESCRICAO, 1, 80), CP.SEQUENCIAL_PRODUTO_CARCACA_1,"),
        QStringLiteral("       G.CODIGO_GRUPO || ' - ' || G.DESCRICAO"),
        QStringLiteral("  FROM KELDA_PEC.REGISTRO_ABATE R"),
        QStringLiteral("  JOIN KELDA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = R.ID_ESPECIE"),
        QStringLiteral("  JOIN KELDA_PEC.CARCACA_PESAGEM CP ON CP.ID_CARCACA_PESAGEM = R.ID_CARCACA_PESAGEM"),
        QStringLiteral("  JOIN KELDA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = CP.SEQUENCIAL_PRODUTO_CARCACA_1"),
        QStringLiteral("  LEFT JOIN KELDA_PCP.GRUPO G ON G.ID_GRUPO = P.ID_GRUPO"),
        QStringLiteral(" WHERE R.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE AND CAST(:BANDA AS INTEGER) = 1"),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT R.DATA_ABATE, R.ID_ESPECIE, E.DESCRICAO, R.ID_LOTE_ABATE, R.SEQUENCIA_ABATE,"),
        QStringLiteral("       CAST(:BANDA AS INTEGER), CASE CAST(:TIPO AS INTEGER) WHEN 1 THEN 'Traseiro' WHEN 2 THEN 'Ponta de Agulha' ELSE 'Dianteiro' END,"),
        QStringLiteral("       E.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO, CAST(:TIPO AS INTEGER), E.SEXO, R.ID_REGISTRO_ABATE,"),
        QStringLiteral("       substr(P.CODIGO_PRODUTO || ' - ' || P.DESCRICAO, 1, 80), CP.SEQUENCIAL_PRODUTO_CARCACA_2,"),
        QStringLiteral("       G.CODIGO_GRUPO || ' - ' || G.DESCRICAO"),
        QStringLiteral("  FROM KELDA_PEC.REGISTRO_ABATE R"),
        QStringLiteral("  JOIN KELDA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = R.ID_ESPECIE"),
        QStringLiteral("  JOIN KELDA_PEC.CARCACA_PESAGEM CP ON CP.ID_CARCACA_PESAGEM = R.ID_CARCACA_PESAGEM"),
        QStringLiteral("  JOIN KELDA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = CP.SEQUENCIAL_PRODUTO_CARCACA_2"),
        QStringLiteral("  LEFT JOIN KELDA_PCP.GRUPO G ON G.ID_GRUPO = P.ID_GRUPO"),
        QStringLiteral(" WHERE R.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE AND CAST(:BANDA AS INTEGER) = 2"),
    };
}

// A row means that this piece type of this half has already been quartered. Reversed records are
// left out, so a piece can be weighed again after its reversal.
QStringList verificaRastreabilidade()
{
    return {
        QStringLiteral("SELECT Q.* FROM KELDA_PCP.QUARTEIO Q"),
        QStringLiteral(" WHERE Q.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE AND Q.TIPO_PECA = :TIPO_PECA"),
        QStringLiteral("   AND Q.BANDA = :BANDA AND Q.DATA_ESTORNO IS NULL"),
    };
}

// Returns the familia_materia_prima row that links the product's material to the family of the
// piece type. The material is the link, so products of the same material share the row.
QStringList parametroRendimento()
{
    return {
        QStringLiteral("SELECT m.* FROM KELDA_PCP.FAMILIA f"),
        QStringLiteral("  JOIN KELDA_PCP.FAMILIA_MATERIA_PRIMA m ON f.id_familia = m.id_familia"),
        QStringLiteral("  JOIN KELDA_VEN.PRODUTO p ON p.codigo_material = m.codigo_material"),
        QStringLiteral(" WHERE f.referencia_rastreabilidade = :tipo_peca AND p.sequencial_produto = :sequencial_produto"),
    };
}

// Lists the component products of a product whose family reference differs from the one given. A
// component with a null reference is not listed, as a comparison with null is never true, and one
// whose material is in several families can appear more than once.
QStringList verificaComposicao()
{
    return {
        QStringLiteral("SELECT prf.sequencial_produto, f.referencia_rastreabilidade"),
        QStringLiteral("  FROM KELDA_VEN.PRODUTO prp"),
        QStringLiteral("  JOIN KELDA_VEN.COMPOSICAO_RASTREABILIDADE cr ON cr.sequencial_produto = prp.sequencial_produto"),
        QStringLiteral("  JOIN KELDA_VEN.PRODUTO prf ON prf.sequencial_produto = cr.sequencial_produto_filho"),
        QStringLiteral("  JOIN KELDA_MAT.MATERIAL m ON m.codigo_material = prf.codigo_material"),
        QStringLiteral("  JOIN KELDA_PCP.FAMILIA_MATERIA_PRIMA fmp ON fmp.codigo_material = m.codigo_material"),
        QStringLiteral("  JOIN KELDA_PCP.FAMILIA f ON fmp.id_familia = f.id_familia"),
        QStringLiteral(" WHERE prp.codigo_produto = :codigo_produto AND f.referencia_rastreabilidade <> :referencia"),
    };
}

// Looks a product up by its code alone. Unlike produto, it asks for no order, species or piece
// type, so finding a row here does not mean the product may be weighed at the station.
QStringList produtoPorCodigo()
{
    return {
        QStringLiteral("SELECT P.SEQUENCIAL_PRODUTO, P.DESCRICAO, P.SEXO, P.IGNORAR_SEXO FROM KELDA_VEN.PRODUTO P"),
        QStringLiteral(" WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO"),
    
    };
}

// Returns the latest check weighing of one half beside its hot weight, which is peso1 for half 1
// and peso2 otherwise.
QStringList conferenciaDaCarcaca()
{
    // Checks of the same date are ordered by the higher id. The released check is looked up
    // separately and may be another row: with check 10 released (L) and a later check 12 not
    // released, the row is 12 and existe_pesagem_liberada is 10. It is 0 when no check of the half
    // was released.
    return {
        QStringLiteral("SELECT * FROM ("),
        QStringLiteral("SELECT c.id_carcaca_pesagem_conferencia, c.peso_conferencia peso_frio,"),
        QStringLiteral("       CASE WHEN :banda = 1 THEN cp.peso1 ELSE cp.peso2 END peso_quente,"),
        QStringLiteral("       COALESCE((SELECT MAX(c2.id_carcaca_pesagem_conferencia) FROM kelda_pec.carcaca_pesagem_conferencia c2"),
        QStringLiteral("                  WHERE c2.id_registro_abate = c.id_registro_abate AND c2.banda = c.banda"),
        QStringLiteral("                    AND c2.situacao = 'L'), 0) existe_pesagem_liberada"),
        QStringLiteral("  FROM kelda_pec.carcaca_pesagem_conferencia c"),
        QStringLiteral("  JOIN kelda_pec.carcaca_pesagem cp ON cp.id_carcaca_pesagem = c.id_carcaca_pesagem"),
        QStringLiteral(" WHERE c.id_registro_abate = :id_registro_abate AND c.banda = :banda"),
        QStringLiteral(" ORDER BY c.data_conferencia DESC, c.id_carcaca_pesagem_conferencia DESC"),
        QStringLiteral(") X LIMIT 1"),
    
    };
}

// Takes the latest chamber opening that contains this half and collects the slaughter sequence
// numbers in it that must be checked but have no released check, for example 12,15.
QStringList camaraDaCarcaca()
{
    // An aggregate without GROUP BY returns one row even when nothing is pending, so the caller
    // must test the value for null and not the result for emptiness. A check recorded without a
    // half counts for the half passed in. The inner DISTINCT keeps a sequence from being listed
    // twice for the same state.
    return {
        QStringLiteral("SELECT CAST(string_agg(CAST(x.sequencia_abate AS VARCHAR(20)), ',') AS VARCHAR(100)) SEQUENCIAS_SEM_CONFERIR"),
        QStringLiteral("  FROM (SELECT DISTINCT CASE WHEN hi.conferir_pesagem = 1 THEN 1 ELSE 0 END conferir, r.sequencia_abate,"),
        QStringLiteral("               CASE WHEN EXISTS (SELECT 1 FROM kelda_pec.carcaca_pesagem_conferencia c"),
        QStringLiteral("                                  WHERE c.id_registro_abate = r.id_registro_abate AND c.situacao = 'L'"),
        QStringLiteral("                                    AND COALESCE(c.banda, :banda) = hi.banda) THEN 1 ELSE 0 END pesadas"),
        QStringLiteral("          FROM kelda_pec.registro_abate r"),
        QStringLiteral("          JOIN kelda_pcp.parametros p ON r.codigo_empresa = p.codigo_empresa"),
        QStringLiteral("          JOIN kelda_pec.historico_abertura_camara_item hi ON r.id_registro_abate = hi.id_registro_abate"),
        QStringLiteral("         WHERE hi.id_historico_abertura_camara = (SELECT MAX(hi2.id_historico_abertura_camara)"),
        QStringLiteral("                                                    FROM kelda_pec.historico_abertura_camara_item hi2"),
        QStringLiteral("                                                   WHERE hi2.id_registro_abate = :id_registro_abate AND hi2.banda = :banda)"),
        QStringLiteral("         ORDER BY r.sequencia_abate) x"),
        QStringLiteral(" WHERE x.pesadas = 0 AND x.conferir = 1"),
    
    };
}

// Reads the slaughter dates under which the product is in the order's ordem_producao rows. This is
// another table than the one produtoNaOrdem reads, so a product can be found by one and not by the
// other.
QStringList materiaPrimaNaOrdem()
{
    return {
        QStringLiteral("SELECT op.data_abate FROM kelda_pcp.ordem_producao op"),
        QStringLiteral(" WHERE op.sequencial_produto = :sequencial_produto AND op.id_tabela_pcp = :id_tabela_pcp"),
    
    };
}

// An existence test: the constant 1 carries no information, only whether a row came back. It tells
// whether the product is an item of the order.
QStringList produtoNaOrdem()
{
    return {
        QStringLiteral("SELECT 1 FROM kelda_pcp.item_tabela_pcp IP"),
        QStringLiteral(" WHERE IP.sequencial_produto = :sequencial_produto AND IP.id_tabela_pcp = :id_tabela_pcp"),
    
    };
}

// Proposes the products that are on the order, allowed for the species and of exactly this piece
// type. The type is compared as it is, without the wider lists of TiposPeca. No order is set, so
// with several rows the first one is not a defined choice.
QStringList produtosPropostos()
{
    return {
        QStringLiteral("SELECT pr.sequencial_produto, pr.codigo_produto, pr.descricao"),
        QStringLiteral("  FROM kelda_pcp.parametro_quarteio_especie p"),
        QStringLiteral("  JOIN kelda_pcp.item_tabela_pcp i ON i.sequencial_produto = p.sequencial_produto"),
        QStringLiteral("  JOIN kelda_ven.produto pr ON pr.sequencial_produto = p.sequencial_produto"),
        QStringLiteral(" WHERE pr.tipo_peca = :tipo_peca AND p.id_especie_gado = :id_especie_gado AND i.id_tabela_pcp = :id_tabela_pcp"),
    
    };
}

// Tells by the presence of a row whether the product is allowed for the species.
// especieDoProdutoPermitida makes the same test but takes the species in VALOR, so the two are not
// interchangeable without changing the binding.
QStringList especieDoProduto()
{
    return {
        QStringLiteral("SELECT 1 FROM kelda_pcp.parametro_quarteio_especie P"),
        QStringLiteral(" WHERE P.sequencial_produto = :sequencial_produto AND P.id_especie_gado = :id_especie_gado"),
    
    };
}

QStringList registroAbate()
{
    return {
        QStringLiteral("SELECT R.ID_ESPECIE, R.DATA_ABATE, R.ID_LINHA_ABATE, L.DESCRICAO DESCRICAO_LINHA,"),
        QStringLiteral("       COALESCE(LB.DESCRICAO, L.DESCRICAO) DESCRICAO_LINHA_B,"),
        QStringLiteral("       COALESCE(R.ID_LINHA_ABATE_B, R.ID_LINHA_ABATE) ID_LINHA_ABATE_B"),
        QStringLiteral("  FROM KELDA_PEC.REGISTRO_ABATE R"),
        QStringLiteral("  LEFT JOIN KELDA_PEC.LINHA_ABATE L ON L.ID_LINHA_ABATE = R.ID_LINHA_ABATE"),
        QStringLiteral("  LEFT JOIN KELDA_PEC.LINHA_ABATE LB ON LB.ID_LINHA_ABATE = R.ID_LINHA_ABATE_B"),
        QStringLiteral(" WHERE R.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE"),
    
    };
}

// Builds the species text for display in the database, so id 7 gives 7 - followed by its
// description. A null description makes the whole text null under standard SQL concatenation.
QStringList descricaoEspecie()
{
    return {
        QStringLiteral("SELECT E.ID_ESPECIE_GADO || ' - ' || E.DESCRICAO DESCRICAO FROM KELDA_PEC.ESPECIE_GADO E"),
        QStringLiteral(" WHERE E.ID_ESPECIE_GADO = :ID_ESPECIE_GADO"),
    
    };
}

// Tells whether the product has slaughter lines registered at all. Together with linhaDoProduto it
// separates a product with no lines from one whose lines do not include the given one.
QStringList linhasDoProduto()
{
    return {
        QStringLiteral("SELECT 1 FROM KELDA_PCP.PARAMETRO_QUARTEIO_LINHA P WHERE P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"),
    };
}

// Tells whether one slaughter line is registered for the product. The line goes into VALOR, the
// same parameter name that especieDoProdutoPermitida uses, so both can be bound by the same code.
QStringList linhaDoProduto()
{
    return {
        QStringLiteral("SELECT 1 FROM KELDA_PCP.PARAMETRO_QUARTEIO_LINHA P WHERE P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"
                       " AND P.ID_LINHA_ABATE = :VALOR"),
    };
}

// The counterpart of linhasDoProduto for species: a row means that at least one species is
// registered for the product. One row comes back per species, so only emptiness matters.
QStringList especiesDoProduto()
{
    return {
        QStringLiteral("SELECT 1 FROM KELDA_PCP.PARAMETRO_QUARTEIO_ESPECIE P WHERE P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"),
    };
}

// Tells whether the species in VALOR is among those registered for the product. Its two parameters
// are named as in linhaDoProduto; keep them alike.
QStringList especieDoProdutoPermitida()
{
    return {
        QStringLiteral("SELECT 1 FROM KELDA_PCP.PARAMETRO_QUARTEIO_ESPECIE P WHERE P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"
                       " AND P.ID_ESPECIE_GADO = :VALOR"),
    };
}

// Follows the carcass to its slaughter lot and the lot's destination to learn whether the sex must
// be validated. With inner joins, a carcass without lot or destination gives no row at all, which
// is different from a flag of 0.
QStringList destinoDoAbate()
{
    return {
        QStringLiteral("SELECT d.validar_sexo_carcaca_quarteio FROM KELDA_PEC.REGISTRO_ABATE r"),
        QStringLiteral("  JOIN KELDA_PEC.LOTE_ABATE la ON la.id_lote_abate = r.id_lote_abate"),
        QStringLiteral("  JOIN KELDA_PEC.DESTINO_ABATE d ON la.id_destino_abate = d.id_destino_abate"),
        QStringLiteral(" WHERE r.id_registro_abate = :id_registro_abate"),
    
    };
}

// Looks for a hindquarter among the records of this half by the product's quarto_traseiro flag,
// not by the piece type on the record as pontaDeAgulhaDaMeia does.
QStringList traseiroDaMeia()
{
    return {
        QStringLiteral("SELECT 1 FROM KELDA_PCP.QUARTEIO q JOIN KELDA_VEN.PRODUTO p ON q.sequencial_produto = p.sequencial_produto"),
        QStringLiteral(" WHERE p.quarto_traseiro = 1 AND q.banda = :banda AND q.id_registro_abate = :id_registro_abate"),
    
    };
}

// Goes by the piece type stored on the record, 2 or 9, whatever the product is. A new type that
// counts as this piece has to be added to the list here.
QStringList pontaDeAgulhaDaMeia()
{
    return {
        QStringLiteral("SELECT 1 FROM KELDA_PCP.QUARTEIO q"),
        QStringLiteral(" WHERE q.tipo_peca IN (2, 9) AND q.banda = :banda AND q.id_registro_abate = :id_registro_abate"),
    
    };
}

// Reads for a single product the same flag that traseiroDaMeia tests on the records already
// stored.
QStringList quartoTraseiroDoProduto()
{
    return {
        QStringLiteral("SELECT P.QUARTO_TRASEIRO FROM KELDA_VEN.PRODUTO P WHERE P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"),
    };
}

// Returns the weighing id that the quarteio row stores, with the sex, slaughter date and reason
// for declassification. The LEFT JOIN keeps carcasses without an anomaly, with a null reason; a
// carcass with several anomalies comes back once for each.
QStringList pesagemDaCarcaca()
{
    return {
        QStringLiteral("SELECT P.id_carcaca_pesagem, R.sexo, R.data_abate, h.motivo_desclassificacao"),
        QStringLiteral("  FROM KELDA_PEC.REGISTRO_ABATE R"),
        QStringLiteral("  JOIN KELDA_PEC.CARCACA_PESAGEM P ON R.id_carcaca_pesagem = P.id_carcaca_pesagem"),
        QStringLiteral("  LEFT JOIN KELDA_PEC.HISTORICO_ANOMALIA h ON h.id_registro_abate = R.id_registro_abate"),
        QStringLiteral(" WHERE R.id_registro_abate = :id_registro_abate"),
    
    };
}

// Lists the codes on the order whose group accepts the carcass product as raw material in the
// family, the same idea as the filter in btnProdutoClick but with bound values. A real code in
// codigo_produto checks that one product; the letter T stands for all of them.
QStringList produtosDaFamilia(const QString &tiposPeca)
{
    // The EXISTS is left open here on purpose: its closing bracket is added last, so that the
    // optional type condition falls inside it. The P there is the order item's product and is
    // matched back to pr by code.
    QStringList sql = {
        QStringLiteral("SELECT pr.codigo_produto"),
        QStringLiteral("  FROM kelda_pcp.grupo g, kelda_ven.produto pr"),
        QStringLiteral(" WHERE pr.id_grupo = g.id_grupo"),
        QStringLiteral("   AND g.id_grupo IN (SELECT gm.id_grupo"),
        QStringLiteral("                        FROM kelda_pcp.grupo_materia_prima gm"),
        QStringLiteral("                        JOIN kelda_ven.produto p ON p.sequencial_produto = gm.sequencial_produto"),
        QStringLiteral("                        JOIN kelda_pcp.familia_materia_prima fmp ON fmp.codigo_material = p.codigo_material"),
        QStringLiteral("                       WHERE p.sequencial_produto = :sequencial_produto_carcaca AND fmp.id_familia = :id_familia)"),
        QStringLiteral("   AND g.id_familia = :id_familia"),
        QStringLiteral("   AND (pr.codigo_produto = :codigo_produto OR :codigo_produto = 'T')"),
        QStringLiteral("   AND EXISTS (SELECT 1 FROM kelda_pcp.item_tabela_pcp IP"),
        QStringLiteral("                 LEFT JOIN kelda_ven.produto P ON P.sequencial_produto = IP.sequencial_produto"),
        QStringLiteral("                WHERE IP.id_tabela_pcp = :id_tabela_pcp AND P.codigo_produto = pr.codigo_produto"),
    };
    // The piece types are one of the station's fixed lists, never text from outside.
    if (!tiposPeca.isEmpty())
        sql << QStringLiteral("                  AND P.tipo_peca IN (") + tiposPeca + QStringLiteral(")");
    // Must stay after the type condition. With the list 3, 6 the text ends in AND P.tipo_peca IN
    // (3, 6) and then this bracket; without a list the bracket follows the code comparison
    // directly.
    sql << QStringLiteral("               )");
    return sql;
}

// Returns an address with its warehouse only while the address is active, so an empty result
// covers both an unknown and a deactivated address.
QStringList enderecoDoAlmoxarifado()
{
    return {
        QStringLiteral("select E.Codigo_Almoxarifado, E.id_endereco_almoxarifado"),
        QStringLiteral("  from kelda_mat.almoxarifado A, kelda_mat.endereco_almoxarifado E"),
        QStringLiteral(" where A.Codigo_Almoxarifado = E.Codigo_Almoxarifado"),
        QStringLiteral("   and E.ATIVO = 1"),
        QStringLiteral("   and E.id_endereco_almoxarifado = :id_endereco_almoxarifado"),
    };
}

// Gives the reason for the latest block of an address that is blocked now. Both tests are needed:
// the history keeps old blocks, so without e.situacao = 'B' an address released since would still
// be reported.
QStringList enderecoBloqueado()
{
    return {
            QStringLiteral("SELECT * FROM ("),
            QStringLiteral("SELECT mb.descricao, h.observacao motivo_bloqueio, h.data, h.tipo"),
            QStringLiteral("  FROM kelda_mat.endereco_almoxarifado e"),
            QStringLiteral("  JOIN kelda_mat.historico_bloqueio_endereco h ON h.id_endereco_almoxarifado = e.id_endereco_almoxarifado"),
            QStringLiteral("  JOIN kelda_mat.motivo_bloqueio_endereco mb ON h.id_motivo_bloqueio_endereco = mb.id_motivo_bloqueio_endereco"),
            QStringLiteral(" WHERE h.tipo = 'B' AND e.situacao = 'B' AND e.id_endereco_almoxarifado = :id_endereco_almoxarifado"),
            QStringLiteral(" ORDER BY h.data DESC"),
            QStringLiteral(") X LIMIT 1"),
    };
}

// Compares an address's positions with the pieces lying in it. The pieces are live quartering
// records of the last ten days that are not on a pallet.
QStringList capacidadeDoEndereco()
{
    // The wrapping query exists because QUANTIDADE_ENDERECADA cannot be used in the same select
    // that defines it. With 40 positions and 37 pieces 3 are available; an overfilled address
    // gives a negative number, and null positions give null. Unset columns fall back to mode C and
    // to mixing allowed.
    return {
            QStringLiteral("SELECT X.*, X.ENDERECO || ' - ' || X.DESCRICAO ENDERECO_DESCRICAO,"),
            QStringLiteral("       X.NUMERO_POSICOES - X.QUANTIDADE_ENDERECADA NUMERO_POSICOES_DISPONIVEL"),
            QStringLiteral("  FROM (SELECT E.ID_CAMARA, E.DESCRICAO, E.BUSCA ENDERECO, E.ALOCADO, E.TIPO_ENDERECO, E.CODIGO_ALMOXARIFADO,"),
            QStringLiteral("               E.NUMERO_POSICOES, COALESCE(E.MODO_ARMAZENAGEM, 'C') MODO_ARMAZENAGEM,"),
            QStringLiteral("               COALESCE(E.PERMITE_MISTURAR_PRODUTOS, 1) PERMITE_MISTURAR_PRODUTOS,"),
            QStringLiteral("               (SELECT COUNT(*) FROM KELDA_PCP.QUARTEIO Q"),
            QStringLiteral("                 WHERE Q.ID_ENDERECO_ALMOXARIFADO = E.ID_ENDERECO_ALMOXARIFADO"),
            QStringLiteral("                   AND Q.ORIGEM = 'Q' AND Q.FORMA_PESAGEM = 'Q' AND Q.DATA_ESTORNO IS NULL AND Q.ID_PALLET IS NULL"),
            QStringLiteral("                   AND Q.DATA_MOVIMENTACAO BETWEEN add_days(sysdate(), -10) AND sysdate()) QUANTIDADE_ENDERECADA"),
            QStringLiteral("          FROM KELDA_MAT.ENDERECO_ALMOXARIFADO E"),
            QStringLiteral("          JOIN KELDA_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO"),
            QStringLiteral("         WHERE E.ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO_ALMOXARIFADO AND E.ATIVO = 1) X"),
    };
}

// Lists the other products lying at an address that forbids mixing, with the number of pieces of
// each. It is empty when the address allows mixing, even if other products are there; an unset
// flag is not 0 and so counts as allowed, in line with the default in capacidadeDoEndereco.
QStringList outrosProdutosNoEndereco()
{
    // The pieces are grouped by product first, and the product being read is removed from the
    // groups outside, so a row means a conflict with that product. A null
    // SEQUENCIAL_PRODUTO_LEITURA would remove every row.
    return {
            QStringLiteral("SELECT * FROM ("),
            QStringLiteral("SELECT P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO DESCRICAO_PRODUTO, COUNT(*) QTDE_PECAS"),
            QStringLiteral("  FROM KELDA_PCP.QUARTEIO Q"),
            QStringLiteral("  JOIN KELDA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = Q.SEQUENCIAL_PRODUTO"),
            QStringLiteral("  JOIN KELDA_MAT.ENDERECO_ALMOXARIFADO E ON E.ID_ENDERECO_ALMOXARIFADO = Q.ID_ENDERECO_ALMOXARIFADO"),
            QStringLiteral("  LEFT JOIN KELDA_PCP.LOTE_ENTRADA L ON L.ID_LOTE_ENTRADA = Q.ID_LOTE_ENTRADA"),
            QStringLiteral(" WHERE Q.ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO_ALMOXARIFADO"),
            QStringLiteral("   AND Q.FORMA_PESAGEM = 'Q' AND Q.DATA_ESTORNO IS NULL AND Q.ORIGEM = 'Q'"),
            QStringLiteral("   AND E.PERMITE_MISTURAR_PRODUTOS = 0 AND E.ATIVO = 1"),
            QStringLiteral(" GROUP BY P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO"),
            QStringLiteral(") X WHERE X.SEQUENCIAL_PRODUTO <> :SEQUENCIAL_PRODUTO_LEITURA"),
    };
}

// Sets the planned quantity of an order item against what has been produced, measured in the
// item's own unit. Lots of 12.5 and 14 count as 2 for unit U and as 26.5 otherwise.
QStringList quantidadeDoPlano()
{
    // Only the planned side is protected against null. Before the first lot the count gives 0 but
    // the sum gives null, so the reader must cope with both. Only lots with QUARTEIO = 1 count,
    // the value that gravaLoteEntrada writes.
    return {
            QStringLiteral("SELECT COALESCE(I.QUANTIDADE_PRODUZIR, 0) QUANTIDADE_PRODUZIR,"),
            QStringLiteral("       CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U'"),
            QStringLiteral("            THEN (SELECT COUNT(*) FROM KELDA_PCP.LOTE_ENTRADA L"),
            QStringLiteral("                   WHERE L.ID_TABELA_PCP = I.ID_TABELA_PCP AND L.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO AND L.QUARTEIO = 1)"),
            QStringLiteral("            ELSE (SELECT SUM(L.PESO) FROM KELDA_PCP.LOTE_ENTRADA L"),
            QStringLiteral("                   WHERE L.ID_TABELA_PCP = I.ID_TABELA_PCP AND L.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO AND L.QUARTEIO = 1)"),
            QStringLiteral("       END QUANTIDADE_PRODUZIDA"),
            QStringLiteral("  FROM KELDA_PCP.ITEM_TABELA_PCP I"),
            QStringLiteral("  JOIN KELDA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"),
            QStringLiteral(" WHERE I.ID_TABELA_PCP = :ID_TABELA_PCP AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO"),
    };
}

// Tests one flag of a slaughter record. A column name cannot be a bound parameter, which is why it
// is joined into the text. An empty result means either that the flag is not 1 or that the record
// does not exist.
QStringList registroAbateLido(const QString &coluna)
{
    // The column is one of the slaughter record's six flag columns, chosen from a fixed list.
    return {
        QStringLiteral("select r.data_abate from kelda_pec.registro_abate r"),
        QStringLiteral(" where r.id_registro_abate = :id_registro_abate"),
        QStringLiteral("   and r.") + coluna + QStringLiteral(" = 1"),
    };
}

// Confirmation ---------------------------------------------------------------------------------------

QStringList ordemAtiva()
{
    // A row means that the order is running for this company: its hours history has a period with
    // situacao A that has not ended. DISTINCT keeps it to one row if several such periods are
    // open.
    return {
        QStringLiteral("SELECT distinct h.id_tabela_pcp"),
        QStringLiteral("  FROM kelda_pcp.historico_horas_tabela_pcp h"),
        QStringLiteral("  JOIN kelda_pcp.tabela_pcp t ON t.id_tabela_pcp = h.id_tabela_pcp"),
        QStringLiteral(" WHERE t.origem = 'T'"),
        QStringLiteral("   AND h.situacao = 'A'"),
        QStringLiteral("   AND t.codigo_empresa = :codigo_empresa"),
        QStringLiteral("   AND h.data_fim IS NULL"),
        QStringLiteral("   AND h.id_tabela_pcp = :id_tabela_pcp"),
    };
}

// Finds the warehouse of the cattle's owner by going from the carcass through its lot to the
// purchase order. It gives a row only for orders of tipo_abate T whose owner has a warehouse; for
// the rest the result is empty and the warehouse must come from elsewhere.
QStringList almoxarifadoDoProprietario()
{
    return {
        QStringLiteral("select a.codigo_almoxarifado"),
        QStringLiteral("  from kelda_pec.registro_abate r"),
        QStringLiteral("  join kelda_pec.lote_abate l on r.id_lote_abate = l.id_lote_abate"),
        QStringLiteral("  join kelda_pec.ordem_compra_gado o on o.id_ordem_compra_gado = l.id_ordem_compra_gado"),
        QStringLiteral("  join kelda_mat.almoxarifado a on a.id_entidade_relacionada = o.id_entidade_proprietario"),
        QStringLiteral(" where o.tipo_abate = 'T'"),
        QStringLiteral("   and r.id_registro_abate = :id_registro_abate"),
    };
}

// Fetches the two ids that gravaLoteEntrada stores to tie a lot to its order item. It returns the
// item even when id_parametro_lote is null, which limitesDePeso does not.
QStringList itemDaOrdem()
{
    return {
        QStringLiteral("SELECT i.id_parametro_lote, i.id_item_tabela_pcp"),
        QStringLiteral("  FROM kelda_pcp.item_tabela_pcp i"),
        QStringLiteral(" WHERE i.id_tabela_pcp = :id_tabela_pcp"),
        QStringLiteral("   AND i.sequencial_produto = :seq_produto"),
    };
}

// Puts the weight limits of the order item and those of the product side by side without choosing
// between them; that decision is left to the caller.
QStringList limitesDePeso()
{
    // The CROSS JOIN attaches the general configuration to the item and relies on that table
    // having one row: none would empty the result, more would repeat it. The inner join to the lot
    // parameter drops items without one.
    return {
        QStringLiteral("select I.id_parametro_lote, I.id_item_tabela_pcp,"),
        QStringLiteral("       I.Limite_Minimo_Peso as pcp_peso_min, I.Limite_Maximo_Peso as pcp_peso_max,"),
        QStringLiteral("       P.limite_peso_minimo as prd_peso_min, P.limite_peso_maximo as prd_peso_max,"),
        QStringLiteral("       L.valida_peso, C.versao_controle_estoque"),
        QStringLiteral("  from kelda_pcp.item_tabela_pcp I"),
        QStringLiteral("  join kelda_ven.produto P on P.Sequencial_Produto = I.Sequencial_Produto"),
        QStringLiteral("  join kelda_pcp.parametro_lote L on L.Id_Parametro_Lote = I.Id_Parametro_Lote"),
        QStringLiteral(" cross join kelda.config_kelda C"),
        QStringLiteral(" where I.id_tabela_pcp = :id_tabela_pcp"),
        QStringLiteral("   and I.sequencial_produto = :sequencial_produto"),
    };
}

// First of the three writes of a weighing. The caller supplies id_quarteio because the later
// update needs it to find this row.
QStringList gravaQuarteio()
{
    // The column list and the values match by position, so a change must be made in both. The
    // origin is fixed to Q, which pesagemQuarteio filters on, and the user is trimmed just as
    // ultimaPesagem and ultimoPesoDoUsuario compare it. No lot is stored yet; ligaLoteAoQuarteio
    // fills it in.
    return {
        QStringLiteral("insert into kelda_pcp.quarteio (id_quarteio, codigo_almoxarifado, id_endereco_almoxarifado, sequencial_produto,"),
        QStringLiteral("       id_carcaca_pesagem, data_movimentacao, peso, tara, usuario_criacao, id_linha_producao, forma_pesagem, tipo_peca,"),
        QStringLiteral("       id_lote_entrada_saida, id_registro_abate, banda, origem, historico_estoque, nome_terminal, id_tabela_pcp)"),
        QStringLiteral("values (:id_quarteio, :codigo_almoxarifado, :id_endereco_almoxarifado, :sequencial_produto,"),
        QStringLiteral("       :id_carcaca_pesagem, :data_movimentacao, :peso, :tara, trim(kelda_user()), :id_linha_producao, :forma_pesagem, :tipo_peca,"),
        QStringLiteral("       :id_lote_entrada_saida, :id_registro_abate, :banda, 'Q', :historico_estoque, :nome_terminal, :id_tabela_pcp)"),
    };
}

// Second write: the lot that carries the box number and the label data of the piece. Its id comes
// from the caller too, as the quarteio row is pointed at it afterwards.
QStringList gravaLoteEntrada()
{
    // Other statements depend on the constants: quantidade 1 makes a lot one piece, producao 1
    // lets ultimaEtiqueta find it, quarteio 1 makes quantidadeDoPlano count it, and a null
    // id_gancheira keeps it open to etiquetaEstorno. :data_abate is used twice, for data_impressa
    // and data_abate, so both columns get the same date.
    return {
        QStringLiteral("insert into kelda_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso,"),
        QStringLiteral("       tipo_movimento, especie_movimento, data_validade, quantidade, tipo_embalagem, tara_total, reimpressao, producao,"),
        QStringLiteral("       reprocessamento, tara_embalagem, tara_caixa, id_idioma, data_impressa, codigo_sif, codigo_almoxarifado,"),
        QStringLiteral("       id_endereco_almoxarifado, id_camara, quarteio, id_lote_anterior, data_abate, id_item_recepcao_produto,"),
        QStringLiteral("       id_tabela_pcp, corte_menor, quarteio_sem_corte_menor, id_gancheira, quantidade_gancheira, nome_terminal,"),
        QStringLiteral("       id_parametro_lote, id_linha_producao, id_item_tabela_pcp)"),
        QStringLiteral("values (:id_lote_entrada, :numero_caixa, :data_producao, :sequencial_produto, :peso,"),
        QStringLiteral("       :tipo_movimento, :especie_movimento, :data_validade, 1, 1, :tara_total, 0, 1,"),
        QStringLiteral("       0, :tara_embalagem, :tara_caixa, :id_idioma, :data_abate, :codigo_sif, :codigo_almoxarifado,"),
        QStringLiteral("       :id_endereco_almoxarifado, :id_camara, 1, NULL, :data_abate, NULL,"),
        QStringLiteral("       :id_tabela_pcp, 0, 1, NULL, NULL, :nome_terminal,"),
        QStringLiteral("       :id_parametro_lote, :id_linha_producao, :id_item_tabela_pcp)"),
    };
}

// Last write, after both rows exist. Without it the weighing stays out of pesagemQuarteio and the
// lot out of ultimaEtiqueta, because both join the record to the lot through id_lote_entrada.
QStringList ligaLoteAoQuarteio()
{
    return {
        QStringLiteral("update kelda_pcp.quarteio set id_lote_entrada = :id_lote_entrada, id_lote_anterior = NULL"),
        QStringLiteral(" where id_quarteio = :id_quarteio"),
    };
}

// Gives the language of a label layout, with 0 when the layout has none. A layout that does not
// exist gives no row, so the 0 does not cover that case.
QStringList idiomaLayout()
{
    return {
        QStringLiteral("Select /*PRG#0000*/ COALESCE(le.id_idioma, 0) id_idioma"),
        QStringLiteral("  from kelda_ven.layout_exp le"),
        QStringLiteral(" where le.id_layout_exp = :id_layout_exp"),
    };
}

// Reversal and the last label -------------------------------------------------------------------------

// The operator's newest live record of the last ten days that has a lot, with its box number.
QStringList ultimaPesagem()
{
    // Takes the highest id as the newest, leaving out origins D and G. The record is chosen before
    // the lot is joined, so if it has no lot the result is empty and no older record takes its
    // place.
    return {
        QStringLiteral("SELECT LE.NUMERO_CAIXA, Q.ID_QUARTEIO"),
        QStringLiteral("  FROM KELDA_PCP.QUARTEIO Q"),
        QStringLiteral("  JOIN KELDA_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = Q.ID_LOTE_ENTRADA"),
        QStringLiteral(" WHERE Q.ID_QUARTEIO = (SELECT MAX(Q2.ID_QUARTEIO) FROM KELDA_PCP.QUARTEIO Q2"),
        QStringLiteral("                         WHERE Q2.USUARIO_CRIACAO = TRIM(kelda_user())"),
        QStringLiteral("                           AND Q2.DATA_ESTORNO IS NULL"),
        QStringLiteral("                           AND Q2.ORIGEM NOT IN ('D', 'G')"),
        QStringLiteral("                           AND trunc_date(Q2.DATA_MOVIMENTACAO) BETWEEN add_days(sysdate(), -10) AND sysdate())"),
    };
}

// A lot by its box number (products with lots), or a live record of a product moved without lots.
QStringList etiquetaEstorno()
{
    // The two branches split on forma_movimentacao: S is searched by id_quarteio, the others by
    // box number, so one product cannot come from both. Shipped lots, lots on a gancheira and lots
    // assigned to an order item are kept out of reversal. MAX picks one live record per lot. Gross
    // weight is net plus tare, 25 + 1.2 = 26.2, with null taken as 0.
    return {
        QStringLiteral("SELECT p.codigo_produto, p.descricao, pl.numero_lote, l.data_producao, l.quantidade, l.numero_caixa,"),
        QStringLiteral("       COALESCE(l.peso, 0) + COALESCE(l.tara_total, 0) peso_bruto, l.tara_total, l.peso peso_liquido,"),
        QStringLiteral("       l.usuario_criacao, q.id_quarteio, p.forma_movimentacao"),
        QStringLiteral("  FROM kelda_pcp.lote_entrada l"),
        QStringLiteral("  JOIN kelda_ven.produto p ON p.sequencial_produto = l.sequencial_produto"),
        QStringLiteral("  JOIN kelda_mat.material m ON m.codigo_material = p.codigo_material"),
        QStringLiteral("  JOIN kelda_pcp.quarteio q ON q.id_quarteio = (SELECT MAX(q2.id_quarteio) FROM kelda_pcp.quarteio q2"),
        QStringLiteral("                                                 WHERE q2.id_lote_entrada = l.id_lote_entrada"),
        QStringLiteral("                                                   AND q2.data_estorno IS NULL)"),
        QStringLiteral("  LEFT JOIN kelda_pcp.parametro_lote pl ON pl.id_parametro_lote = l.id_parametro_lote"),
        QStringLiteral(" WHERE l.numero_caixa = :numero_caixa"),
        QStringLiteral("   AND p.forma_movimentacao <> 'S'"),
        QStringLiteral("   AND l.expedido = 0"),
        QStringLiteral("   AND l.id_gancheira IS NULL"),
        QStringLiteral("   AND l.id_item_pedido_lote IS NULL"),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT p.codigo_produto, p.descricao, NULL, q.data_movimentacao, 1, '',"),
        QStringLiteral("       COALESCE(q.peso, 0) + COALESCE(q.tara, 0), q.tara, q.peso,"),
        QStringLiteral("       q.usuario_criacao, q.id_quarteio, p.forma_movimentacao"),
        QStringLiteral("  FROM kelda_pcp.quarteio q"),
        QStringLiteral("  JOIN kelda_ven.produto p ON p.sequencial_produto = q.sequencial_produto"),
        QStringLiteral(" WHERE q.id_quarteio = :id_quarteio"),
        QStringLiteral("   AND q.data_estorno IS NULL"),
        QStringLiteral("   AND p.forma_movimentacao = 'S'"),
    };
}

// Reads one weighing by its id, whether reversed or not. The columns are those of
// ultimoPesoDoUsuario, so the same code can read either result.
QStringList ultimoPeso()
{
    return {
        QStringLiteral("SELECT ID_QUARTEIO, PESO, ORIGEM, FORMA_PESAGEM FROM KELDA_PCP.QUARTEIO WHERE ID_QUARTEIO = :ID_QUARTEIO"),
    };
}

// Finds the current user's newest live weighing. It differs from ultimaPesagem in that it has no
// ten-day limit, needs no lot and leaves out only origin D. A user without records gets an empty
// result, since MAX is then null.
QStringList ultimoPesoDoUsuario()
{
    return {
        QStringLiteral("SELECT ID_QUARTEIO, PESO, ORIGEM, FORMA_PESAGEM FROM KELDA_PCP.QUARTEIO"),
        QStringLiteral(" WHERE ID_QUARTEIO = (SELECT MAX(ID_QUARTEIO) FROM KELDA_PCP.QUARTEIO"),
        QStringLiteral("                       WHERE USUARIO_CRIACAO = TRIM(kelda_user()) AND DATA_ESTORNO IS NULL AND ORIGEM <> 'D')"),
    };
}

// The lot of a live record (Null columns when it has none) and the seconds since its label.
QStringList verificaEtiqueta()
{
    // The LEFT JOIN separates two cases: a live record without a lot gives a row with null lot
    // columns, while a reversed or unknown record gives no row. The seconds are measured with the
    // database's clock, so stations with different clocks agree on them.
    return {
        QStringLiteral("SELECT l.*, q.origem origem_quarteio,"),
        QStringLiteral("       seconds_between(l.data_etiqueta, sysdate()) limite_segundos_etiqueta"),
        QStringLiteral("  FROM kelda_pcp.quarteio q"),
        QStringLiteral("  LEFT JOIN kelda_pcp.lote_entrada l ON l.id_lote_entrada = q.id_lote_entrada"),
        QStringLiteral(" WHERE q.id_quarteio = :id_quarteio"),
        QStringLiteral("   AND q.data_estorno IS NULL"),
    };
}

// The user's newest lot of the day on the line, with a live record.
QStringList ultimaEtiqueta()
{
    // With :imprime_etiqueta at 0 the lots of all products qualify; with another value only those
    // of products that print a quartering label. The movement date is truncated before the
    // comparison, so :Data_Movimentacao must be a plain day without a time. The user is passed in
    // here, not taken from kelda_user().
    return {
        QStringLiteral("SELECT l.id_lote_entrada, COALESCE(l.numero_caixa, '0') numero_caixa, l.id_idioma, l.id_gancheira,"),
        QStringLiteral("       lp.codigo_fabrica, l.data_producao, l.data_etiqueta,"),
        QStringLiteral("       seconds_between(l.data_etiqueta, sysdate()) limite_segundos_etiqueta"),
        QStringLiteral("  FROM kelda_pcp.lote_entrada l"),
        QStringLiteral("  JOIN kelda_pcp.quarteio q ON q.id_lote_entrada = l.id_lote_entrada AND q.data_estorno IS NULL"),
        QStringLiteral("  JOIN kelda_ven.produto p ON p.sequencial_produto = l.sequencial_produto"),
        QStringLiteral("  LEFT JOIN kelda_pcp.linha_producao lp ON lp.id_linha_producao = q.id_linha_producao"),
        QStringLiteral(" WHERE l.producao = 1"),
        QStringLiteral("   AND q.origem <> 'G'"),
        QStringLiteral("   AND l.usuario_criacao = :username"),
        QStringLiteral("   AND trunc_date(q.data_movimentacao) = :Data_Movimentacao"),
        QStringLiteral("   AND q.id_linha_producao = :id_linha_producao"),
        QStringLiteral("   AND (:imprime_etiqueta = 0 OR p.imprime_etiqueta_quarteio = 1)"),
        QStringLiteral(" ORDER BY l.id_lote_entrada DESC LIMIT 1"),
    };
}

// Only a live record: a record reversed meanwhile keeps its first reversal.
QStringList estornaQuarteio()
{
    // The row is kept and only marked, after which statements such as pesagemQuarteio and
    // ultimaEtiqueta no longer see it. If two stations reverse the same record, the second update
    // changes 0 rows, so the number of affected rows tells whether this call made the reversal.
    return {
        QStringLiteral("UPDATE kelda_pcp.quarteio SET data_estorno = :data_estorno, usuario_estorno = :usuario_estorno"),
        QStringLiteral(" WHERE id_quarteio = :id_quarteio AND data_estorno IS NULL"),
    };
}

} // namespace SqlEstacao
