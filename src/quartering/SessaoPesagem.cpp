/*
 * Takes a weighed piece from the operator's confirmation to the database: an ordered list of
 * checks, the reading of the carcass label, the address capacity and weight tests, and the write
 * through RepositorioPesagem. The steps talk to each other through members: erro tells whether
 * something was refused, and accepted values such as address, warehouse, layout, movement types
 * and carcass ids stay there until pecaPesada gathers them. The order of the steps therefore
 * matters, since later ones use what earlier ones stored. The screen is reached through
 * VistaPesagem, and refusals are both shown there and kept in m_recusas.
 */
#include "SessaoPesagem.h"

#include "EtiquetaCarcaca.h"
#include "FormatFloat.h"
#include "RotinasBD.h"
#include "StationLog.h"
#include "U_NumeroCaixa.h"
#include "U_QuarteioDetalheConsultas.h"
#include "U_QuarteioDetalheSql.h"

#include <QCoreApplication>

namespace {

const QChar CR = QChar(13);

Recusa noPainel(const QString &texto, int tamanho, const QStringList &limpa = {}, const QString &foco = {})
{
    return Recusa{texto, Recusa::Forma::Painel, tamanho, false, limpa, foco};
}

// Has no fields to empty and no focus; for a refused label recusaLeitura adds the fields
// afterwards.
Recusa padrao(const QString &texto, int tamanho, bool som = true)
{
    return Recusa{texto, Recusa::Forma::Padrao, tamanho, som, {}, {}};
}

Recusa jaLida()
{
    return noPainel(QCoreApplication::translate("U_QuarteioDetalhe", "Esta Etiqueta já foi lida!"), 28);
}

} // namespace

SessaoPesagem::SessaoPesagem(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("SessaoPesagem"));
    // These statements are run again for each label. m_registroAbate gets no text here because its
    // SQL depends on the flag column, which registroAbateLido sets before each run.
    for (Query *q : {&m_registroAbate, &m_verificaComposicao, &m_verificaRastreabilidade})
        q->setKeepPrepared(true);
    m_verificaComposicao.sql() = SqlEstacao::verificaComposicao();
    m_verificaRastreabilidade.sql() = SqlEstacao::verificaRastreabilidade();
}

SessaoPesagem::~SessaoPesagem() = default;

// Keeps one confirmation from starting inside another, for instance from a second press while a
// dialog of the checks is open: the first caller gets true, the next one false. confirmaPeca
// itself neither tests nor clears the flag.
bool SessaoPesagem::iniciaConfirmacao()
{
    if (m_confirmando)
        return false;
    m_confirmando = true;
    return true;
}

// Zero is meaningful further on: gravaPeca skips the hindquarter and P.A. test when
// id_registro_abate is 0, and the repository stores the zero ids and side as Null. Without this
// reset the next piece could be recorded under the previous carcass.
void SessaoPesagem::esqueceCarcaca()
{
    id_carcaca_pesagem = 0;
    id_registro_abate = 0;
    banda = 0;
    tipo_peca = 0;
    data_abate = QVariant();
}

// Without a handler the answer is false, so a caller cannot tell that case from a handler that
// declined.
bool SessaoPesagem::pedeEtiqueta(const PedidoEtiqueta &pedido)
{
    return m_atendeEtiqueta && m_atendeEtiqueta(pedido);
}

ConsultasEstacao &SessaoPesagem::consultas()
{
    if (!m_consultas)
        m_consultas = std::make_unique<ConsultasEstacao>();
    return *m_consultas;
}

// Records the refusal before showing it, so it is in m_recusas even if the display throws. It
// leaves erro alone: callers that report through a return value rely on that, while falha below
// sets the flag as well.
void SessaoPesagem::recusa(VistaPesagem &vista, const Recusa &r)
{
    m_recusas.append(r);
    vista.mostra(r);
}

void SessaoPesagem::falha(VistaPesagem &vista, const Recusa &r)
{
    recusa(vista, r);
    erro = true;
}

// The confirmation ------------------------------------------------------------------------------------

QList<SessaoPesagem::Passo> SessaoPesagem::passosDaConfirmacao(VistaPesagem &vista)
{
    // What the operator may correct at once is all said in one press: the tare and the address, the
    // order, the factory code and the product. Past them the first refusal ends the checks.
    return {
        {true, [&] { verificaTaraEEndereco(vista); }},
        {true, [&] { verificaOrdemAtiva(vista); }},
        {false, [&] { verificaQuantidadePlano(vista); }},
        {true, [&] { verificaCodigoFabrica(vista); }},
        {true, [&] { verificaProdutoInformado(vista); }},
        {false, [&] { verificaCodigoDeBarras(vista); }},
        {false, [&] { verificaMovimentosDoQuarteio(vista); }},
        {false, [&] {
             // A layout is demanded just when one of the two label processes is on. Otherwise the
             // step passes and id_layout keeps the value it had.
             if (ProcessoEtiqueta || ProcessoEtiquetaProduto)
                 verificaLayoutDoQuarteio(vista);
         }},
        {false, [&] { verificaEnderecoEscolhido(vista); }},
        {false, [&] {
             // The address test shows its refusal and returns false without touching erro, so the
             // flag has to be set here to stop the later steps.
             if (!verificaEnderecoBloqueado(vista, QVariant(id_endereco_almox)))
                 erro = true;
         }},
        {false, [&] { verificaPesoZerado(vista); }},
        {false, [&] {
             // leEtiqueta starts by clearing erro. This step must therefore stay among those
             // skipped after a refusal; run after one, it would erase it and let the piece
             // through.
             leEtiqueta(vista);
             if (!erro)
                 vista.validaProdutoCarcaca();
         }},
    };
}

// Runs the steps in order, then the tests that need the product's sequence number, and writes when
// nothing was refused. The steps leave their results in members, so a new step has to come after
// those whose values it uses and before those that use its own.
SessaoPesagem::Desfecho SessaoPesagem::confirmaPeca(VistaPesagem &vista)
{
    // The state of the previous press is dropped first, so that m_recusas and the confirmation
    // line describe this one alone.
    m_recusas.clear();
    m_linhaConfirmacao.clear();
    erro = false;
    erro_codigo_barras = false;
    for (const Passo &passo : passosDaConfirmacao(vista)) {
        // With a negative tare and no product typed, the first step sets erro, the plan quantity
        // is skipped, and the product step still speaks: the operator sees both refusals. From the
        // bar code step onwards nothing runs.
        if (erro && !passo.aposRecusa)
            continue;
        passo.verifica();
    }
    // Read as the product now stands: the label's reading may have settled it.
    const double sequencial = consultas().produto(vista.produto()).sequencial;
    const ItemOrdem item = itemDaOrdem(sequencial);
    // Needs the address stored by verificaEnderecoEscolhido, hence not tried after a refusal. Like
    // the blocked-address test it answers by return value, and erro is set here.
    if (!erro && !verificaCapacidadeEndereco(vista, id_endereco_almox, sequencial))
        erro = true;
    if (!erro)
        verificaLimitesDePeso(vista, sequencial);

    // A dialog of the checks leaves the scale running: the piece may have moved or left meanwhile.
    if (erro || !m_podeConfirmar || Estorno)
        return Desfecho::Recusada;
    return gravaPeca(vista, sequencial, item);
}

void SessaoPesagem::verificaTaraEEndereco(VistaPesagem &vista)
{
    const double tara = vista.tara();
    if (tara < 0)
        falha(vista, noPainel(QCoreApplication::translate("U_QuarteioDetalhe", "Valor Tara (%1) não pode ser menor que zero!").arg(FormatFloat(QStringLiteral("###,###,##0.00"), tara)), 12));
    if (vista.enderecoMostrado().trimmed().isEmpty())
        falha(vista, noPainel(QCoreApplication::translate("U_QuarteioDetalhe", "Atenção! Informe o Endereçamento"), 16));
    // Stored even when it was refused; that does no harm, because erro keeps the piece from being
    // written.
    valor_tara = tara;
}

void SessaoPesagem::verificaOrdemAtiva(VistaPesagem &vista)
{
    const int ordem = vista.ordemAtiva();
    if (ordem == 0) {
        falha(vista, noPainel(QCoreApplication::translate("U_QuarteioDetalhe", "Não existe Ordem de Produção de Tendal ativa!"), 12, {QStringLiteral("edtManualID")}, QStringLiteral("edtManualID")));
        return;
    }
    // The order shown on the screen is looked up again under the line's company, because being
    // shown there does not prove that it is still active in the plant.
    Query q;
    q.sql() = SqlEstacao::ordemAtiva();
    q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(vista.campoDaLinha(QStringLiteral("codigo_empresa")).asFloat());
    q.paramByName(QStringLiteral("id_tabela_pcp")).setAsFloat(ordem);
    q.open();
    if (!q.isEmpty())
        return;
    falha(vista, noPainel(QCoreApplication::translate("U_QuarteioDetalhe", "Não é possível Realizar a Pesagem, pois a Ordem de Produção %1, não esta Ativa!").arg(QString::number(ordem)), 12,
                           {QStringLiteral("txtProduto")}, QStringLiteral("edtProduto")));
}

// A product without a row in the plan passes. Otherwise something must still be left to produce:
// with 100 planned, 99 produced passes and 100 is refused. A Null produced quantity counts as 0.
void SessaoPesagem::verificaQuantidadePlano(VistaPesagem &vista)
{
    if (erro)
        return;
    Query q;
    q.sql() = SqlEstacao::quantidadeDoPlano();
    q.paramByName(QStringLiteral("ID_TABELA_PCP")).setAsFloat(vista.ordemAtiva());
    q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setAsString(vista.produto().trimmed());
    q.open();
    if (q.isEmpty())
        return;
    const double produzir = q.fieldByName(QStringLiteral("QUANTIDADE_PRODUZIR")).asFloat();
    const Field produzidaCampo = q.fieldByName(QStringLiteral("QUANTIDADE_PRODUZIDA"));
    const double produzida = produzidaCampo.isNull() ? 0 : produzidaCampo.asFloat();
    if (produzir > produzida)
        return;
    const Recusa r{CR + QCoreApplication::translate("U_QuarteioDetalhe", "Operação não permitida! A quantidade a produzir do produto \"%1\"\r na OP %2 foi esgotada!")
                            .arg(vista.produto(), QString::number(vista.ordemAtiva())),
                   Recusa::Forma::LinhaPlano, 14, false, {}, {}};
    // The piece is refused whether or not the operator could be told.
    erro = true;
    try {
        recusa(vista, r);
    } catch (...) {
        qCWarning(lcStation).noquote() << "exhausted order not shown:" << caughtReason();
    }
}

// The factory code is one of the parts from which numeroDaCaixa composes the box number.
void SessaoPesagem::verificaCodigoFabrica(VistaPesagem &vista)
{
    if (vista.campoDaLinha(QStringLiteral("CODIGO_FABRICA")).isNull())
        falha(vista, noPainel(QCoreApplication::translate("U_QuarteioDetalhe", "É Necessário Configurar o Código de Fábrica no Cadastro de Linha de Produção!"), 14));
}

void SessaoPesagem::verificaProdutoInformado(VistaPesagem &vista)
{
    if (!vista.produto().isEmpty())
        return;
    falha(vista, noPainel(QCoreApplication::translate("U_QuarteioDetalhe", "É necessário informar o Produto!"), 24, {QStringLiteral("txtProduto")}, QStringLiteral("edtProduto")));
}

void SessaoPesagem::verificaCodigoDeBarras(VistaPesagem &vista)
{
    if (!vista.etiqueta().isEmpty())
        return;
    falha(vista, noPainel(QCoreApplication::translate("U_QuarteioDetalhe", "É necessário informar o Código de Barras!"), 24));
    // Tells the screen that the label was the reason and not some other check; recusaLeitura sets
    // the same flag for a label that was read and then refused.
    erro_codigo_barras = true;
}

// Both movement types must be configured, although the lot written by this class takes just the
// entry type and its species. The entry values are already stored when a missing exit type is
// refused.
void SessaoPesagem::verificaMovimentosDoQuarteio(VistaPesagem &vista)
{
    const Field entrada = vista.parametro(QStringLiteral("tipo_mov_quarteio_entrada"));
    if (entrada.isNull()) {
        falha(vista, noPainel(QCoreApplication::translate("U_QuarteioDetalhe", "Informe o Tipo de Movimento de Entrada do Quarteio no Cadastro de Parâmetros de Produção!!"), 12));
        return;
    }
    tipo_movimento_entrada = entrada.asFloat();
    // The column is tested for before it is read; when it is absent the species is left empty.
    especie_movimento = vista.temParametro(QStringLiteral("especie_mov_entrada")) ? vista.parametro(QStringLiteral("especie_mov_entrada")).asString()
                                                                                   : QString();
    const Field saida = vista.parametro(QStringLiteral("tipo_mov_quarteio_saida"));
    if (saida.isNull()) {
        falha(vista, noPainel(QCoreApplication::translate("U_QuarteioDetalhe", "Informe o Tipo de Movimento de Saída do Quarteio no Cadastro de Parâmetros de Produção!!"), 12));
        return;
    }
    tipo_movimento_saida = saida.asFloat();
}

void SessaoPesagem::verificaLayoutDoQuarteio(VistaPesagem &vista)
{
    const Field layout = vista.parametro(QStringLiteral("layout_quarteio"));
    if (layout.isNull()) {
        falha(vista, noPainel(QCoreApplication::translate("U_QuarteioDetalhe", "É necessário configurar o Layout de Etiqueta do Quarteio no Cadastro de Parâmetros de Produção!!"), 12));
        return;
    }
    // id_layout changes just for an active layout. The repository later looks up the label's
    // language by this id.
    if (LayoutAtivo(layout.asFloat()) != 0) {
        id_layout = layout.asFloat();
        return;
    }
    falha(vista, noPainel(QCoreApplication::translate("U_QuarteioDetalhe", "O Layout (%1) encontra-se inativo! Por favor, verifique!").arg(layout.asString()), 12));
}

void SessaoPesagem::verificaEnderecoEscolhido(VistaPesagem &vista)
{
    if (!vista.haEnderecos()) {
        falha(vista, noPainel(QCoreApplication::translate("U_QuarteioDetalhe", "É necessário informar o Endereço do Almoxarifado!!"), 12));
        return;
    }
    // The blocked-address step, the capacity test, the cold room lookup and the record all use
    // this member, so this step has to run before them.
    id_endereco_almox = vista.enderecoEscolhido().toDouble();
    verificaAlmoxarifadoDoEndereco(vista);
}

// Finds the warehouse the piece will be booked in. The address's own warehouse is taken first and
// then replaced by the owner's if the second query finds one; the address id stays the same in
// both cases.
void SessaoPesagem::verificaAlmoxarifadoDoEndereco(VistaPesagem &vista)
{
    Query q;
    q.sql() = SqlEstacao::enderecoDoAlmoxarifado();
    q.paramByName(QStringLiteral("id_endereco_almoxarifado")).setAsFloat(id_endereco_almox);
    q.open();
    if (q.isEmpty()) {
        falha(vista, noPainel(QCoreApplication::translate("U_QuarteioDetalhe", "Endereço do Almoxarifado Inválido!!"), 12));
        return;
    }
    codigo_almox = q.fieldByName(QStringLiteral("Codigo_Almoxarifado")).asFloat();
    // Cattle bought for a third party's slaughter goes to that owner's warehouse.
    q.close();
    q.sql() = SqlEstacao::almoxarifadoDoProprietario();
    // The registration comes from the screen because leEtiqueta runs in a later step: at this
    // point id_registro_abate may still be that of the previous piece.
    q.paramByName(QStringLiteral("id_registro_abate")).setAsFloat(vista.registroDaCarcaca());
    q.open();
    if (!q.isEmpty())
        codigo_almox = q.fieldByName(QStringLiteral("codigo_almoxarifado")).asFloat();
}

void SessaoPesagem::verificaPesoZerado(VistaPesagem &vista)
{
    // Negative net weights, as when the tare exceeds what is on the scale, are refused with the
    // same message as zero.
    if (peso_liquido <= 0)
        falha(vista, padrao(QCoreApplication::translate("U_QuarteioDetalhe", "Peso Zerado(0)!\rPeso Inválido!!"), 24));
}

// True means the address may be used. An address without a row here passes too, and so does one
// whose TIPO is not "B". The caller decides what a refusal leads to, since erro is not set here.
bool SessaoPesagem::verificaEnderecoBloqueado(VistaPesagem &vista, const QVariant &idEndereco)
{
    if (idEndereco.isNull())
        return true; // no address chosen: the confirmation's own address test refuses the piece
    Query q;
    q.sql() = SqlEstacao::enderecoBloqueado();
    q.paramByName(QStringLiteral("id_endereco_almoxarifado")).setAsFloat(idEndereco.toDouble());
    q.open();
    if (q.isEmpty() || q.fieldByName(QStringLiteral("TIPO")).asString() != QLatin1String("B"))
        return true;
    recusa(vista, padrao(QCoreApplication::translate("U_QuarteioDetalhe", "Endereço não pode ser utilizado porque ele está bloqueado pelo Motivo: \"%1\" !")
                             .arg(q.fieldByName(QStringLiteral("DESCRICAO")).asString()),
                         20));
    return false;
}

// Goes from the address itself to its contents: it must exist, store single pieces, have room, and
// hold no other product. The first failed test is told and ends the checks with false.
bool SessaoPesagem::verificaCapacidadeEndereco(VistaPesagem &vista, double idEndereco, double sequencialProduto)
{
    Query q;
    q.sql() = SqlEstacao::capacidadeDoEndereco();
    q.paramByName(QStringLiteral("ID_ENDERECO_ALMOXARIFADO")).setAsFloat(idEndereco);
    q.open();

    // Shows the text and returns false, so that each test below can refuse in a single return
    // statement.
    auto recusaEndereco = [&](const QString &texto) {
        recusa(vista, padrao(texto, 15));
        return false;
    };
    if (q.isEmpty())
        return recusaEndereco(QCoreApplication::translate("U_QuarteioDetalhe", "Operação não permitida! Endereço não localizado ou não disponível!"));
    if (q.fieldByName(QStringLiteral("MODO_ARMAZENAGEM")).asString() != QLatin1String("C"))
        return recusaEndereco(QCoreApplication::translate("U_QuarteioDetalhe", "Não é permitido endereçar Caixas/Peças em Endereços configurados para Armazenar Pallets! Por favor, verifique!"));
    const QString tipoEndereco = q.fieldByName(QStringLiteral("TIPO_ENDERECO")).asString();
    const QString mostrado = q.fieldByName(QStringLiteral("ENDERECO_DESCRICAO")).asString();
    const qint64 enderecada = q.fieldByName(QStringLiteral("QUANTIDADE_ENDERECADA")).asInteger();
    // Type "U" holds one piece. It is refused when a piece is already there and, in the next test,
    // when it is empty but marked as allocated.
    if (tipoEndereco == QLatin1String("U") && enderecada >= 1)
        return recusaEndereco(QCoreApplication::translate("U_QuarteioDetalhe", "Operação não permitida! O Endereço \"%1\" é do tipo Único e já existe um Peças endereçado!").arg(mostrado));
    if (q.fieldByName(QStringLiteral("ALOCADO")).asInteger() == 1 && tipoEndereco == QLatin1String("U"))
        return recusaEndereco(QCoreApplication::translate("U_QuarteioDetalhe", "Operação não permitida! Endereço já alocado!"));
    // Type "C" needs at least one free position: 1 is accepted, 0 is refused. Other address types
    // go straight on to the test for mixed products.
    if (tipoEndereco == QLatin1String("C") && q.fieldByName(QStringLiteral("NUMERO_POSICOES_DISPONIVEL")).asFloat() < 1)
        return recusaEndereco(QCoreApplication::translate("U_QuarteioDetalhe", "Operação não permitida! O Endereço \"%1\" é do tipo Coletivo com Capacidade para %2 Peças, e já existem %3 Peças endereçadas!")
                                  .arg(mostrado, q.fieldByName(QStringLiteral("NUMERO_POSICOES")).asString(),
                                       q.fieldByName(QStringLiteral("QUANTIDADE_ENDERECADA")).asString()));

    // The same query object is reused, so the address row is gone from here on; what the messages
    // needed from it has already been read.
    q.close();
    q.sql() = SqlEstacao::outrosProdutosNoEndereco();
    q.paramByName(QStringLiteral("ID_ENDERECO_ALMOXARIFADO")).setAsFloat(idEndereco);
    q.paramByName(QStringLiteral("SEQUENCIAL_PRODUTO_LEITURA")).setAsFloat(sequencialProduto);
    q.open();
    if (!q.isEmpty())
        return recusaEndereco(QCoreApplication::translate("U_QuarteioDetalhe", "Já existem %1 Peças do Produto %2 - %3 endereçadas neste endereço, e não é permitido misturar Produtos! Por favor, verifique!")
                                  .arg(q.fieldByName(QStringLiteral("QTDE_PECAS")).asString(), q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString(),
                                       q.fieldByName(QStringLiteral("DESCRICAO_PRODUTO")).asString()));
    return true;
}

// A product that is not in the order yields zeros, which the repository stores as Null, so the
// piece can still be recorded without an order item.
SessaoPesagem::ItemOrdem SessaoPesagem::itemDaOrdem(double sequencialProduto) const
{
    Query q;
    q.sql() = SqlEstacao::itemDaOrdem();
    q.paramByName(QStringLiteral("id_tabela_pcp")).setAsFloat(m_ordemProducao);
    q.paramByName(QStringLiteral("seq_produto")).setAsFloat(sequencialProduto);
    q.open();
    ItemOrdem item;
    if (q.isEmpty())
        return item;
    item.idParametroLote = q.fieldByName(QStringLiteral("id_parametro_lote")).asFloat();
    item.idItemTabelaPcp = q.fieldByName(QStringLiteral("id_item_tabela_pcp")).asFloat();
    return item;
}

// Applies just where stock control is at version 2 and weight validation is on; otherwise the
// weight is not limited here. Both limits are inclusive.
void SessaoPesagem::verificaLimitesDePeso(VistaPesagem &vista, double sequencialProduto)
{
    Query q;
    q.sql() = SqlEstacao::limitesDePeso();
    q.paramByName(QStringLiteral("id_tabela_pcp")).setAsFloat(vista.ordemAtiva());
    q.paramByName(QStringLiteral("sequencial_produto")).setAsFloat(sequencialProduto);
    q.open();
    if (q.isEmpty() || q.fieldByName(QStringLiteral("versao_controle_estoque")).asFloat() != 2
        || q.fieldByName(QStringLiteral("valida_peso")).asFloat() != 1)
        return;
    // The order item's limit first, the product's when the item has none.
    auto limite = [&q](const char *ordem, const char *produto) {
        const double doItem = q.fieldByName(QLatin1String(ordem)).asFloat();
        if (doItem > 0)
            return doItem;
        const double doProduto = q.fieldByName(QLatin1String(produto)).asFloat();
        return doProduto > 0 ? doProduto : 0.0;
    };
    // Each limit falls back on its own. With an item minimum of 0, a product minimum of 40 and an
    // item maximum of 80, the range is 40 to 80: a weight of 80 passes and 80.5 is refused.
    const double minimo = limite("pcp_peso_min", "prd_peso_min");
    const double maximo = limite("pcp_peso_max", "prd_peso_max");
    if (peso_liquido >= minimo && peso_liquido <= maximo)
        return;
    falha(vista, padrao(QCoreApplication::translate("U_QuarteioDetalhe", "Peso Inválido!!\rO peso deve estar entre %1 Kg e %2 Kg.")
                             .arg(FormatFloat(QStringLiteral(",0.000"), minimo), FormatFloat(QStringLiteral(",0.000"), maximo)),
                         24));
}

// The P.A. and the hindquarter of one side of a carcass exclude each other, whichever is produced
// first. A piece of type 2 or 9 is refused once the hindquarter has been produced; a hindquarter
// product is refused once the P.A. has. True means the piece may be written.
bool SessaoPesagem::verificaQuartoTraseiroPA(VistaPesagem &vista, int tipoPeca, int bandaNumero, double produto, double registro)
{
    const qint64 idRegistro = ConsultasEstacao::idInteiro(registro);
    if (tipoPeca == 2 || tipoPeca == 9) {
        if (!consultas().traseiroProduzido(idRegistro, bandaNumero))
            return true;
        recusa(vista, padrao(QCoreApplication::translate("U_QuarteioDetalhe", "Operação não permitida! Etiqueta de P.A. já baixada, foi produzido o quarto traseiro dessa carcaça."), 15));
        return false;
    }
    // The product decides here, not the piece type. For a product that is not a hindquarter the
    // second question is not asked at all.
    if (!consultas().quartoTraseiro(produto) || !consultas().pontaDeAgulhaProduzida(idRegistro, bandaNumero))
        return true;
    recusa(vista, padrao(QCoreApplication::translate("U_QuarteioDetalhe", "Operação não permitida! Não é possivel produzir quarto traseiro dessa carcaça pois a etiqueta de P.A já foi baixada"), 15));
    return false;
}

// The write ------------------------------------------------------------------------------------------

QString SessaoPesagem::numeroDaCaixa(VistaPesagem &vista, const QString &codigoFabrica)
{
    if (!ProcessoEtiqueta)
        return CodBarra; // no stock label: the carcass label is the box
    const double sequencial = ProximoSequencial(QStringLiteral("KELDA_PCP.SQ_NUMERO_CAIXA"));
    return CompoeNumeroCaixa(sequencial, vista.numeroEtiqueta(QStringLiteral("formato_numero_caixa")).asString(),
                             vista.numeroEtiqueta(QStringLiteral("imprime_empresa")).asFloat(), codigoFabrica);
}

// Answers whether the piece being written is due a label, unlike the overload with a
// PedidoEtiqueta, which passes a request to the handler. ProcessoEtiqueta alone is enough;
// ProcessoEtiquetaProduto also needs a product that prints labels.
bool SessaoPesagem::pedeEtiqueta() const
{
    return ProcessoEtiqueta || (ProcessoEtiquetaProduto && produtoImprimeEtiqueta);
}

// Gathers what the checks and the label reading left in the members, so it is valid just after
// confirmaPeca has run them without a refusal. The order, the movement form, the label's SIF code
// and the cold room are asked of the screen at this moment.
PecaPesada SessaoPesagem::pecaPesada(VistaPesagem &vista, double sequencialProduto, const ItemOrdem &item, const QString &numeroCaixa) const
{
    PecaPesada p;
    p.codigoAlmoxarifado = codigo_almox;
    p.idEnderecoAlmoxarifado = id_endereco_almox;
    p.sequencialProduto = sequencialProduto;
    p.idCarcacaPesagem = id_carcaca_pesagem;
    p.peso = peso_liquido;
    p.tara = valor_tara;
    p.idLinhaProducao = id_linha_producao;
    p.tipoPeca = tipo_peca;
    p.idRegistroAbate = id_registro_abate;
    p.banda = banda;
    p.nomeTerminal = nomeTerminal;
    p.idTabelaPcp = vista.ordemAtiva();
    // Products moved without lots ("S", or no movement form) get the record alone.
    const Field forma = vista.campoDoProduto(QStringLiteral("FORMA_MOVIMENTACAO"));
    p.comLote = !forma.isNull() && forma.asString() != QLatin1String("S");
    p.numeroCaixa = numeroCaixa;
    p.tipoMovimento = tipo_movimento_entrada;
    p.especieMovimento = especie_movimento;
    p.dataProducao = data_producao;
    p.diasValidade = dias_validade;
    p.dataAbate = data_abate;
    p.taraTotal = tara_produto;
    p.taraEmbalagem = tara_embalagem;
    p.taraCaixa = tara_caixa;
    p.codigoSif = vista.haNumeroEtiqueta() ? vista.numeroEtiqueta(QStringLiteral("sif")).asString() : QString();
    // The cold room is stored in the lot row alone, so it is not looked up for a piece without a
    // lot.
    if (p.comLote)
        p.idCamara = vista.camaraDoEndereco(id_endereco_almox);
    p.idParametroLote = item.idParametroLote;
    p.idItemTabelaPcp = item.idItemTabelaPcp;
    p.idLayout = id_layout;
    return p;
}

// Does the last test, draws the box number and writes. Each way out has its own Desfecho, so the
// caller can tell a refused hindquarter or P.A. from a failed write.
SessaoPesagem::Desfecho SessaoPesagem::gravaPeca(VistaPesagem &vista, double sequencialProduto, const ItemOrdem &item)
{
    const QString codigoFabrica = vista.campoDaLinha(QStringLiteral("codigo_fabrica")).asString();
    // Without a carcass registration there is no other quarter to compare with, so the test is
    // skipped.
    if (id_registro_abate != 0 && !verificaQuartoTraseiroPA(vista, tipo_peca, banda, sequencialProduto, id_registro_abate))
        return Desfecho::TraseiroRecusado;
    // Drawn once the piece is accepted: a refused piece uses up no box number.
    const QString numeroCaixa = numeroDaCaixa(vista, codigoFabrica);
    QString etiquetaRecusada;
    // Building the record is inside the try as well, because it reads from the screen's data: a
    // failure there is reported in the same way as one of the database.
    try {
        const PecaPesada peca = pecaPesada(vista, sequencialProduto, item, numeroCaixa);
        // The label is requested inside the transaction. An exception from it undoes the piece,
        // whereas a returned text means just that the label was refused: it is kept, the commit
        // goes ahead, and the operator is told afterwards.
        RepositorioPesagem().grava(peca, [&](const RepositorioPesagem::Gravacao &g) {
            if (pedeEtiqueta())
                etiquetaRecusada = vista.requisitaEtiqueta(g.idLote, g.idioma);
        });
        m_linhaConfirmacao = linhaDeConfirmacao(vista, numeroCaixa);
    } catch (const std::exception &e) {
        mostraFalhaDaGravacao(vista, e);
        return Desfecho::FalhaNaGravacao;
    }
    // Said once the piece is committed: while the operator reads, no other station waits on this one's
    // locks. The recorded lot stays; its label can be printed again once the layout is set right.
    if (!etiquetaRecusada.isEmpty())
        vista.mostra(noPainel(etiquetaRecusada, 15));
    return Desfecho::Gravada;
}

// Shown directly and not through recusa: a database failure is not a refusal of what the operator
// did, so it does not enter m_recusas.
void SessaoPesagem::mostraFalhaDaGravacao(VistaPesagem &vista, const std::exception &e)
{
    // The write was rolled back as it failed: an aborted PostgreSQL transaction answers nothing else, and
    // the wording is asked for now.
    const QString original = QString::fromUtf8(e.what());
    // Starts as the original text, so there is something to show if looking up the wording throws
    // too.
    QString texto = original;
    try {
        texto = MensagemErroPkg(original);
    } catch (const std::exception &falha) {
        // the wording is not reachable: the message as the database gave it
        qCWarning(lcStation).noquote() << "failure wording not read:" << falha.what();
    }
    vista.mostra(padrao(texto, 12));
}

// Names the piece by its box number, except when the label on the screen is a different one
// beginning with "R": then the carcass label is named, since that is what the operator read.
QString SessaoPesagem::linhaDeConfirmacao(VistaPesagem &vista, const QString &numeroCaixa) const
{
    QString etiqueta = numeroCaixa;
    const QString digitada = vista.etiqueta();
    if (digitada != numeroCaixa && digitada.startsWith(QLatin1Char('R')))
        etiqueta = digitada;
    QString peca;
    switch (tipo_peca) {
    case 1: peca = QCoreApplication::translate("U_QuarteioDetalhe", " - Traseiro"); break;
    case 2: peca = QStringLiteral(" - PA"); break;
    case 3: peca = QCoreApplication::translate("U_QuarteioDetalhe", " - Dianteiro"); break;
    case 9: peca = QCoreApplication::translate("U_QuarteioDetalhe", " - Traseiro Capote"); break;
    default: break;
    }
    // All four values go into one arg() call, so a percent sign inside a label cannot be taken for
    // a later place marker.
    return QCoreApplication::translate("U_QuarteioDetalhe", "Etiqueta : %1. Banda: %2%3. Peso Liquido: %4, Gravada com Sucesso")
        .arg(etiqueta, banda == 1 ? QStringLiteral("A") : QStringLiteral("B"), peca, FormatFloat(QStringLiteral("0.00"), peso_liquido));
}

// The reading at confirmation -------------------------------------------------------------------------

QString SessaoPesagem::colunaFlagRegistroAbate(const QString &meiaETipo)
{
    static const QStringList colunas = {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"),
                                        QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("B3")};
    // Case and surrounding blanks do not matter: "a2 " gives "A2". "C1" is not in the list and
    // gives an empty string.
    const QString c = meiaETipo.trimmed().toUpper();
    for (const QString &col : colunas) {
        if (c == col)
            return col;
    }
    return QString();
}

bool SessaoPesagem::registroAbateLido(double idRegistro, const QString &meiaETipo)
{
    // The flag column is one of the six the slaughter record has; any other text names none.
    const QString coluna = colunaFlagRegistroAbate(meiaETipo);
    // The column becomes part of the SQL text, because a column name cannot be a bound parameter.
    // It therefore comes from the fixed list and not from the label, and without one nothing is
    // asked.
    if (coluna.isEmpty())
        return false;
    m_registroAbate.close();
    // The text changes with the column, so the statement is closed and set again for each
    // question, even when the registration is the same.
    m_registroAbate.sql() = SqlEstacao::registroAbateLido(coluna);
    m_registroAbate.paramByName(QStringLiteral("id_registro_abate")).setAsFloat(idRegistro);
    m_registroAbate.open();
    return !m_registroAbate.isEmpty();
}

// Takes the label apart by position: a prefix, 13 digits of registration, the side and the piece
// type. "R0000000001234A2" gives registration 1234, side 1, type 2 and flag column A2. The checks
// run in this order because the carcass tests need the registration and what leRegistroAbate loads
// for it. Each refusal is already shown when this returns.
void SessaoPesagem::leEtiqueta(VistaPesagem &vista)
{
    erro = false;
    if (vista.etiqueta().trimmed().isEmpty())
        return;
    CodBarra = vista.etiqueta().trimmed();
    preencheCodigoManual(vista);
    // Comes before the parsing below, which relies on fixed positions and so on a label of full
    // length.
    if (!formaDeLeituraValida(vista))
        return;
    id_registro_abate = ConsultasEstacao::idInteiro(double(registroDaEtiqueta(CodBarra)));
    // Side A becomes 1 and B becomes 2, while a digit stays as it is. Another letter throws in
    // digitoDaEtiqueta; another digit, such as 3, is refused further down.
    banda = digitoDaEtiqueta(CodBarra.mid(14, 1).replace(QLatin1Char('A'), QLatin1Char('1')).replace(QLatin1Char('B'), QLatin1Char('2')));
    // Must precede the next tests: they use the slaughter line, the species and the slaughter date
    // that it loads.
    leRegistroAbate();
    if (!carcacaPermitidaParaOProduto(vista))
        return;
    if (registroAbateLido(id_registro_abate, CodBarra.mid(14, 2))) {
        recusaLeitura(vista, jaLida(), true);
        return;
    }
    // Both functions return true after showing their own refusal, and the second is not run when
    // the first has refused.
    if (carcacaAbatidaHaMuitosDias(vista) || composicaoJaLida(vista))
        return;
    if (banda != 1 && banda != 2) {
        recusaLeitura(vista, noPainel(QCoreApplication::translate("U_QuarteioDetalhe", "Código de Barras Inválido!"), 28), false);
        return;
    }
    tipo_peca = digitoDaEtiqueta(CodBarra.mid(15, 1));
    const QList<ConsultasEstacao::PesagemCarcaca> pesagem = consultas().pesagemDaCarcaca(id_registro_abate);
    if (pesagem.isEmpty()) {
        recusaLeitura(vista, noPainel(QCoreApplication::translate("U_QuarteioDetalhe", "Não foi encontrada a pesagem da carcaça para esta etiqueta lida!"), 18),
                      false);
        return;
    }
    verificaMotivosDeDesclassificacao(vista, pesagem);
    // The first weighing row supplies the carcass data; the list is known not to be empty by now.
    registraLeitura(vista, pesagem.first());
}

// Common end of a refused reading: the fields to empty are added to the refusal and both error
// flags are set. The label field is emptied in all cases, the product field before it when
// limpaProduto is true.
void SessaoPesagem::recusaLeitura(VistaPesagem &vista, const Recusa &r, bool limpaProduto)
{
    Recusa leitura = r;
    if (limpaProduto)
        leitura.limpa << QStringLiteral("edtProduto");
    leitura.limpa << QStringLiteral("edtManualID");
    recusa(vista, leitura);
    erro_codigo_barras = true;
    erro = true;
}

qint64 SessaoPesagem::registroDaEtiqueta(const QString &etiqueta)
{
    // Not 13 digits is a conversion error: it ends the operation through the exception dialog instead of
    // looking up a registration the label does not hold.
    const std::optional<qint64> registro = EtiquetaCarcaca::registro(etiqueta);
    if (!registro)
        throw std::runtime_error(("'" + etiqueta.mid(1, EtiquetaCarcaca::kDigitosRegistro) + "' is not a valid integer value").toStdString());
    return *registro;
}

int SessaoPesagem::digitoDaEtiqueta(const QString &caractere)
{
    // A letter where the label holds a digit is a conversion error that ends the confirmation.
    const std::optional<int> d = EtiquetaCarcaca::digito(caractere);
    if (!d)
        throw std::runtime_error(("'" + caractere + "' is not a valid integer value").toStdString());
    return *d;
}

// Completes a short code typed by hand up to the label's length and shows the result. A scanned
// code is left as it was read, so a short one is refused by formaDeLeituraValida.
void SessaoPesagem::preencheCodigoManual(VistaPesagem &vista)
{
    if (!vista.entradaManual() || CodBarra.size() >= EtiquetaCarcaca::kTamanho)
        return;
    // Counted before the padding: an entry of 6 characters gives kTamanho - 6, while after the
    // next line the difference would no longer be known.
    qtd_dig = EtiquetaCarcaca::kTamanho - int(CodBarra.size());
    CodBarra = EtiquetaCarcaca::preencheZeros(CodBarra);
    vista.mostraEtiqueta(CodBarra);
}

// The length must match exactly. After that an "R" prefix is enough; without it the 16th character
// must be 1, 2 or 3, or the screen must report the bar code as complete, which is how a label with
// another digit there can pass.
bool SessaoPesagem::formaDeLeituraValida(VistaPesagem &vista)
{
    bool valida = false;
    if (CodBarra.size() == EtiquetaCarcaca::kTamanho) {
        // Without the prefix the 16th character must be a digit: a letter there is a conversion error.
        valida = CodBarra.left(1).trimmed() == QLatin1String("R");
        if (!valida) {
            const int tipo16 = digitoDaEtiqueta(CodBarra.mid(15, 1));
            valida = (tipo16 >= 1 && tipo16 <= 3) || vista.codigoDeBarrasCompleto();
        }
    }
    if (valida)
        return true;
    falha(vista, noPainel(QCoreApplication::translate("U_QuarteioDetalhe", "Código de Barras Inválido!"), 24, {QStringLiteral("edtManualID")},
                          QStringLiteral("edtManualID")));
    return false;
}

void SessaoPesagem::leRegistroAbate()
{
    const ConsultasEstacao::RegistroAbate r = consultas().registroAbate(id_registro_abate, banda);
    id_especie = r.idEspecie;
    data_abate = r.dataAbate;
    id_linha_abate = r.idLinhaAbate;
    descricao_linha = r.descricaoLinha;
    // Uses the species stored a few lines above, so it cannot be moved before that assignment.
    descricao_especie = consultas().descricaoEspecie(id_especie);
}

bool SessaoPesagem::carcacaPermitidaParaOProduto(VistaPesagem &vista)
{
    const qint32 produto = consultas().produto(vista.produto().trimmed()).sequencial;
    // A carcass without a slaughter line (0) skips the line test. The species test below has no
    // such exception.
    if (id_linha_abate != 0 && !consultas().linhaPermitida(produto, id_linha_abate)) {
        falha(vista, Recusa{CR + QCoreApplication::translate("U_QuarteioDetalhe", "Operação não permitida! \rA carcaça lida pertence a linha  \"%1\",  que não é permitida para esse produto.")
                                     .arg(descricao_linha),
                            Recusa::Forma::Linha, 0, false, {}, QStringLiteral("edtManualID")});
        return false;
    }
    if (!consultas().especieDaCarcacaPermitida(produto, id_especie)) {
        falha(vista, Recusa{CR + QCoreApplication::translate("U_QuarteioDetalhe", "Operação não permitida! \rA carcaça lida é da espécie \"%1\" que não é permitida para esse produto.")
                                     .arg(descricao_especie),
                            Recusa::Forma::Linha, 0, false, {}, QStringLiteral("edtManualID")});
        return false;
    }
    return true;
}

// True means the carcass was refused. Days are calendar days up to the server's date, without
// regard to the hour: slaughtered on the 1st and quartered on the 4th makes 3, which passes with a
// limit of 3 and is refused with a limit of 2. A missing slaughter date throws instead of passing
// as recent.
bool SessaoPesagem::carcacaAbatidaHaMuitosDias(VistaPesagem &vista)
{
    if (!data_abate.isValid() || data_abate.isNull())
        throw std::runtime_error("the slaughter date of the carcass is missing");
    const qint64 dias = data_abate.toDateTime().date().daysTo(DataServidor().date());
    const Field limite = vista.campoDaLinha(QStringLiteral("DIAS_LIMITE_DATA_ABATE"));
    // A limit left Null counts as 0, so just carcasses slaughtered on the same day pass; the
    // message then shows the limit blank.
    const qint64 diasLimite = limite.isNull() ? 0 : limite.asInteger();
    if (dias <= diasLimite)
        return false;
    recusaLeitura(vista,
                  padrao(QCoreApplication::translate("U_QuarteioDetalhe", "Essa carcaça foi abatida a (%1) dias! Não é permitido quartear carcaças com mais de (%2 ) dias de abate!")
                             .arg(QString::number(dias), limite.isNull() ? QString() : limite.asString()),
                         18, false),
                  true);
    Pesando = false;
    return true;
}

bool SessaoPesagem::composicaoJaLida(VistaPesagem &vista)
{
    // The other pieces that make up the product must not have been read either.
    m_verificaComposicao.close();
    m_verificaComposicao.paramByName(QStringLiteral("codigo_produto")).setAsString(vista.produto());
    m_verificaComposicao.paramByName(QStringLiteral("referencia")).setAsInteger(digitoDaEtiqueta(CodBarra.mid(15, 1)));
    m_verificaComposicao.open();
    for (m_verificaComposicao.first(); !m_verificaComposicao.eof(); m_verificaComposicao.next()) {
        // The side comes from the label and the piece from the composition: side "A" with
        // reference "3" asks for flag A3 of the same carcass. The lookup runs on m_registroAbate,
        // so it does not disturb this loop's own query.
        const QString outra = CodBarra.mid(14, 1) + m_verificaComposicao.fieldByName(QStringLiteral("referencia_rastreabilidade")).asString();
        if (registroAbateLido(id_registro_abate, outra)) {
            recusaLeitura(vista, jaLida(), true);
            return true;
        }
    }
    return false;
}

// The two modes are strict in opposite ways. Mode 0 refuses at the first reason not allowed for
// the product; mode 1 accepts at the first allowed reason and refuses when none is. For a carcass
// with reasons X and Y where just Y is allowed, mode 0 refuses and mode 1 accepts. Other modes
// check nothing.
void SessaoPesagem::verificaMotivosDeDesclassificacao(VistaPesagem &vista, const QList<ConsultasEstacao::PesagemCarcaca> &pesagem)
{
    const qint64 modo = vista.parametro(QStringLiteral("utiliza_bloq_mot_desclas_quart")).asInteger();
    if (modo == 0 && vista.haMotivosDoProduto()) {
        for (const ConsultasEstacao::PesagemCarcaca &linha : pesagem) {
            // Rows without a reason are weighings that were not declassified, and they do not
            // count against the piece.
            if (linha.motivo.isEmpty() || vista.motivoDoProdutoPermitido(linha.motivo))
                continue;
            recusaLeitura(vista,
                          padrao(QCoreApplication::translate("U_QuarteioDetalhe", "Operação não Permitida! Etiqueta lida Desclassificada com o Motivo %1, Motivo Desclassificação não permitido para este Produto, verifique os Parâmetros do Quarteio.")
                                     .arg(linha.motivo),
                                 24),
                          false);
            return;
        }
    } else if (modo == 1 && !pesagem.first().motivo.isEmpty()) {
        QStringList motivos;
        for (const ConsultasEstacao::PesagemCarcaca &linha : pesagem) {
            motivos << linha.motivo;
            if (vista.motivoDesclassificacaoPermitido(linha.motivo))
                return;
        }
        recusaLeitura(vista,
                      padrao(QCoreApplication::translate("U_QuarteioDetalhe", "Operação não Permitida! Etiqueta lida Desclassificada com o Motivo: %1. Verifique o Cadastro de Motivo Desclassificação")
                                 .arg(motivos.join(QStringLiteral(", "))),
                             16),
                      false);
    }
}

// Last step of the reading: asks whether this side and piece type of the carcass are already
// recorded and, if not, stores the carcass for the write. It does not clear erro, so a piece
// refused for its reason stays refused although its data is stored here.
void SessaoPesagem::registraLeitura(VistaPesagem &vista, const ConsultasEstacao::PesagemCarcaca &pesagem)
{
    // Runs after a refused reason too: a piece already recorded is told as well.
    m_verificaRastreabilidade.close();
    m_verificaRastreabilidade.paramByName(QStringLiteral("ID_REGISTRO_ABATE")).setAsFloat(id_registro_abate);
    m_verificaRastreabilidade.paramByName(QStringLiteral("TIPO_PECA")).setAsInteger(tipo_peca);
    m_verificaRastreabilidade.paramByName(QStringLiteral("BANDA")).setAsInteger(banda);
    m_verificaRastreabilidade.open();
    if (!m_verificaRastreabilidade.isEmpty()) {
        recusaLeitura(vista, jaLida(), true);
        return;
    }
    id_carcaca_pesagem = ConsultasEstacao::idInteiro(pesagem.idCarcacaPesagem);
    sexo_carcaca = pesagem.sexo;
    // Replaces the date loaded from the slaughter record: the weighing's date is the one that
    // reaches the lot and its expiry date.
    data_abate = pesagem.dataAbate;
    etiqueta_lida = true;
    // Weighing is marked as running just while it is open; a reading made outside it stores the
    // carcass and leaves Pesando as it was.
    if (m_pesagemAberta)
        Pesando = true;
}
