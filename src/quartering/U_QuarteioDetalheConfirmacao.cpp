// The station's confirmation: the checks of the piece on the scale, its quartering record and production
// lot written in one transaction, the request of its label and the re-arming for the next piece.
#include "U_QuarteioDetalhe.h"

#include "StationLog.h"
#include "DBLookupComboBox.h"
#include "DataError.h"
#include "Database.h"
#include "FormatFloat.h"
#include "NumEdit.h"
#include "Panel.h"
#include "Query.h"
#include "RotinasBD.h"
#include "U_MensagemPadrao.h"
#include "U_NumeroCaixa.h"
#include "U_QuarteioDetalheConsultas.h"
#include "U_QuarteioDetalheSql.h"
#include "U_GeraEtiquetaProducao.h"
#include "U_QuarteioImpressora.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QScopeGuard>
#include <QSerialPort>

#include <stdexcept>
#include <QCoreApplication>

using namespace U_QuarteioDetalhe;

namespace {

const QChar CR = QChar(13);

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
    return QVariant();
}

} // namespace

void TF_QuarteioDetalhe::btnConfirmaClick()
{
    // A stable weight arriving while one of this handler's dialogs is open clicks the button again: the
    // piece being confirmed is the same piece.
    if (m_confirmando)
        return;
    m_confirmando = true;
    const auto fim = qScopeGuard([this] { m_confirmando = false; });
    try {
        confirmaPeca();
    } catch (...) {
        // The piece is still on the scale: without this every stable frame that follows would click again
        // and meet the same failure. The platform is emptied first, as after a recorded piece.
        desarma();
        throw;
    }
}

void TF_QuarteioDetalhe::confirmaPeca()
{
    m_linhaConfirmacao.clear();
    erro = false;
    erro_codigo_barras = false;

    LocalizaParametros(CodBarra.length(), QStringLiteral("NUMERO_CAIXA"));
    verificaTaraEEndereco();
    verificaOrdemAtiva();
    VerificaQuantidadePlano();
    verificaCodigoFabrica();
    verificaProdutoInformado();
    if (!erro && edtManualID->text().isEmpty()) {
        MensagemPainel(QCoreApplication::translate("U_QuarteioDetalhe", "É necessário informar o Código de Barras!"), 24);
        erro = true;
        erro_codigo_barras = true;
    }
    if (!erro)
        verificaMovimentosDoQuarteio();
    if (!erro && (ProcessoEtiqueta || ProcessoEtiquetaProduto))
        verificaLayoutDoQuarteio();
    if (!erro)
        verificaEnderecoEscolhido();
    if (!erro && !VerificaEnderecoBloqueado(QVariant(id_endereco_almox)))
        erro = true;
    if (!erro && peso_liquido <= 0) {
        ExibeMensagemPadrao(QCoreApplication::translate("U_QuarteioDetalhe", "Peso Zerado(0)!\rPeso Inválido!!"), 24, true);
        erro = true;
    }
    if (!erro) {
        LerEtiqueta();
        if (!erro)
            ValidaProdutoCarcaca();
    }
    const double sequencial = SequencialProduto(edtProduto->text());
    const ItemOrdem item = itemDaOrdem(sequencial);
    if (!erro && !VerificaCapacidadeEndereco(id_endereco_almox, sequencial))
        erro = true;
    if (!erro)
        verificaLimitesDePeso(sequencial);

    // The scale disables the button when the piece moved or left while a dialog was open.
    if (btnConfirma->isEnabled() && !Estorno && !erro) {
        if (!gravaPeca(sequencial, item)) {
            // The hindquarter/plate rule refused the piece and said why: the screen stays as it is, and the
            // same piece is not offered again until it has been lifted.
            desarma();
            return;
        }
    }
    if (btnConfirma->isEnabled() && !Estorno)
        rearma();
    ReiniciaPesagem(false);
    // Cleared with the reset above; shown again so that the operator can read what was recorded, until
    // the next piece's reset.
    if (!m_linhaConfirmacao.isEmpty())
        lblMensagem->setCaption(m_linhaConfirmacao);
}

void TF_QuarteioDetalhe::falhaConfirmacao(const QString &texto, int tamanho)
{
    MensagemPainel(texto, tamanho);
    erro = true;
}

void TF_QuarteioDetalhe::verificaTaraEEndereco()
{
    const double tara = double(edtTara->Value());
    if (tara < 0)
        falhaConfirmacao(QCoreApplication::translate("U_QuarteioDetalhe", "Valor Tara (%1) não pode ser menor que zero!").arg(FormatFloat(QStringLiteral("###,###,##0.00"), tara)),
                         12);
    if (cbxEnderecamento->currentText().trimmed().isEmpty())
        falhaConfirmacao(QCoreApplication::translate("U_QuarteioDetalhe", "Atenção! Informe o Endereçamento"), 16);
    valor_tara = tara;
}

void TF_QuarteioDetalhe::verificaOrdemAtiva()
{
    const int ordem = m_contexto.idTabelaPcp;
    if (ordem == 0) {
        falhaConfirmacao(QCoreApplication::translate("U_QuarteioDetalhe", "Não existe Ordem de Produção de Tendal ativa!"), 12);
        edtManualID->clear();
        edtManualID->setFocus();
        return;
    }
    Query q;
    q.sql() = SqlEstacao::ordemAtiva();
    q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(m_contexto.linha->fieldByName(QStringLiteral("codigo_empresa")).asFloat());
    q.paramByName(QStringLiteral("id_tabela_pcp")).setAsFloat(ordem);
    q.open();
    if (!q.isEmpty())
        return;
    falhaConfirmacao(QCoreApplication::translate("U_QuarteioDetalhe", "Não é possível Realizar a Pesagem, pois a Ordem de Produção %1, não esta Ativa!").arg(QString::number(ordem)),
                     12);
    edtProduto->setFocus();
    txtProduto->clear();
}

void TF_QuarteioDetalhe::verificaCodigoFabrica()
{
    if (m_contexto.linha->fieldByName(QStringLiteral("CODIGO_FABRICA")).isNull())
        falhaConfirmacao(QCoreApplication::translate("U_QuarteioDetalhe", "É Necessário Configurar o Código de Fábrica no Cadastro de Linha de Produção!"), 14);
}

void TF_QuarteioDetalhe::verificaProdutoInformado()
{
    if (!edtProduto->text().isEmpty())
        return;
    falhaConfirmacao(QCoreApplication::translate("U_QuarteioDetalhe", "É necessário informar o Produto!"), 24);
    edtProduto->setFocus();
    txtProduto->clear();
}

void TF_QuarteioDetalhe::verificaMovimentosDoQuarteio()
{
    Query *par = m_contexto.parametros;
    const Field entrada = par->fieldByName(QStringLiteral("tipo_mov_quarteio_entrada"));
    if (entrada.isNull()) {
        falhaConfirmacao(QCoreApplication::translate("U_QuarteioDetalhe", "Informe o Tipo de Movimento de Entrada do Quarteio no Cadastro de Parâmetros de Produção!!"), 12);
        return;
    }
    tipo_movimento_entrada = entrada.asFloat();
    especie_movimento = par->hasField(QStringLiteral("especie_mov_entrada")) ? par->fieldByName(QStringLiteral("especie_mov_entrada")).asString()
                                                                              : QString();
    const Field saida = par->fieldByName(QStringLiteral("tipo_mov_quarteio_saida"));
    if (saida.isNull()) {
        falhaConfirmacao(QCoreApplication::translate("U_QuarteioDetalhe", "Informe o Tipo de Movimento de Saída do Quarteio no Cadastro de Parâmetros de Produção!!"), 12);
        return;
    }
    tipo_movimento_saida = saida.asFloat();
}

void TF_QuarteioDetalhe::verificaLayoutDoQuarteio()
{
    const Field layout = m_contexto.parametros->fieldByName(QStringLiteral("layout_quarteio"));
    if (layout.isNull()) {
        falhaConfirmacao(QCoreApplication::translate("U_QuarteioDetalhe", "É necessário configurar o Layout de Etiqueta do Quarteio no Cadastro de Parâmetros de Produção!!"), 12);
        return;
    }
    if (LayoutAtivo(layout.asFloat()) != 0) {
        id_layout = layout.asFloat();
        return;
    }
    falhaConfirmacao(QCoreApplication::translate("U_QuarteioDetalhe", "O Layout (%1) encontra-se inativo! Por favor, verifique!").arg(layout.asString()), 12);
}

void TF_QuarteioDetalhe::verificaEnderecoEscolhido()
{
    if (!Q_Enderecamento->isActive() || Q_Enderecamento->isEmpty()) {
        falhaConfirmacao(QCoreApplication::translate("U_QuarteioDetalhe", "É necessário informar o Endereço do Almoxarifado!!"), 12);
        return;
    }
    id_endereco_almox = cbxEnderecamento->keyValue().toDouble();
    verificaAlmoxarifadoDoEndereco();
}

void TF_QuarteioDetalhe::verificaAlmoxarifadoDoEndereco()
{
    Query q;
    q.sql() = SqlEstacao::enderecoDoAlmoxarifado();
    q.paramByName(QStringLiteral("id_endereco_almoxarifado")).setAsFloat(id_endereco_almox);
    q.open();
    if (q.isEmpty()) {
        falhaConfirmacao(QCoreApplication::translate("U_QuarteioDetalhe", "Endereço do Almoxarifado Inválido!!"), 12);
        return;
    }
    codigo_almox = q.fieldByName(QStringLiteral("Codigo_Almoxarifado")).asFloat();
    // Cattle bought for a third party's slaughter goes to that owner's warehouse.
    q.close();
    q.sql() = SqlEstacao::almoxarifadoDoProprietario();
    q.paramByName(QStringLiteral("id_registro_abate")).setAsFloat(campoDaCarcaca("ID_REGISTRO_ABATE").toDouble());
    q.open();
    if (!q.isEmpty())
        codigo_almox = q.fieldByName(QStringLiteral("codigo_almoxarifado")).asFloat();
}

TF_QuarteioDetalhe::ItemOrdem TF_QuarteioDetalhe::itemDaOrdem(double sequencialProduto)
{
    Query q;
    q.sql() = SqlEstacao::itemDaOrdem();
    q.paramByName(QStringLiteral("id_tabela_pcp")).setAsFloat(txtOrdemProducao->text().toDouble());
    q.paramByName(QStringLiteral("seq_produto")).setAsFloat(sequencialProduto);
    q.open();
    ItemOrdem item;
    if (q.isEmpty())
        return item;
    item.idParametroLote = q.fieldByName(QStringLiteral("id_parametro_lote")).asFloat();
    item.idItemTabelaPcp = q.fieldByName(QStringLiteral("id_item_tabela_pcp")).asFloat();
    return item;
}

void TF_QuarteioDetalhe::verificaLimitesDePeso(double sequencialProduto)
{
    Query q;
    q.sql() = SqlEstacao::limitesDePeso();
    q.paramByName(QStringLiteral("id_tabela_pcp")).setAsFloat(m_contexto.idTabelaPcp);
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
    const double minimo = limite("pcp_peso_min", "prd_peso_min");
    const double maximo = limite("pcp_peso_max", "prd_peso_max");
    if (peso_liquido >= minimo && peso_liquido <= maximo)
        return;
    ExibeMensagemPadrao(QCoreApplication::translate("U_QuarteioDetalhe", "Peso Inválido!!\rO peso deve estar entre %1 Kg e %2 Kg.")
                            .arg(FormatFloat(QStringLiteral(",0.000"), minimo), FormatFloat(QStringLiteral(",0.000"), maximo)),
                        24, true);
    erro = true;
}

// The write ------------------------------------------------------------------------------------------

QString TF_QuarteioDetalhe::numeroDaCaixa(const QString &codigoFabrica)
{
    if (!ProcessoEtiqueta)
        return CodBarra; // no stock label: the carcass label is the box
    const double sequencial = ProximoSequencial(QStringLiteral("KELDA_PCP.SQ_NUMERO_CAIXA"));
    return CompoeNumeroCaixa(sequencial, Q_ParametroNumeroEtiqueta->fieldByName(QStringLiteral("formato_numero_caixa")).asString(),
                             Q_ParametroNumeroEtiqueta->fieldByName(QStringLiteral("imprime_empresa")).asFloat(), codigoFabrica);
}

bool TF_QuarteioDetalhe::pedeEtiqueta() const
{
    return ProcessoEtiqueta || (ProcessoEtiquetaProduto && produtoImprimeEtiqueta);
}

// False when the hindquarter/plate rule refused the piece: nothing was written and nothing else runs.
bool TF_QuarteioDetalhe::gravaPeca(double sequencialProduto, const ItemOrdem &item)
{
    const QString codigoFabrica = m_contexto.linha->fieldByName(QStringLiteral("codigo_fabrica")).asString();
    if (id_registro_abate != 0 && !ValidaQuartoTraseiroPA(tipo_peca, banda, sequencialProduto, id_registro_abate))
        return false;
    // Drawn once the piece is accepted: a refused piece uses up no box number.
    const QString numeroCaixa = numeroDaCaixa(codigoFabrica);

    Database *db = Session::find(QStringLiteral("Data_Base"));
    if (!db->inTransaction())
        db->startTransaction();
    QString etiquetaRecusada;
    try {
        const double idQuarteio = ProximoSequencial(QStringLiteral("KELDA_PCP.SQ_QUARTEIO"));
        const double idLote = ProximoSequencial(QStringLiteral("KELDA_PCP.SQ_LOTE_ENTRADA"));
        const double idioma = IdiomaLayout(id_layout);
        gravaDados(idQuarteio, idLote, sequencialProduto, item, numeroCaixa, idioma);
        if (pedeEtiqueta())
            etiquetaRecusada = requisitaEtiqueta(idLote, idioma, 0, 0);
        // Committed with the write: a commit that fails is a write that failed.
        if (db->inTransaction())
            db->commit();
        m_linhaConfirmacao = linhaDeConfirmacao(numeroCaixa);
    } catch (const std::exception &e) {
        mostraFalhaDaGravacao(e);
        return true;
    }
    // Said once the piece is committed: while the operator reads, no other station waits on this one's
    // locks. The recorded lot stays; its label can be printed again once the layout is set right.
    if (!etiquetaRecusada.isEmpty())
        MensagemPainel(etiquetaRecusada, 15);
    return true;
}

void TF_QuarteioDetalhe::gravaDados(double idQuarteio, double idLote, double sequencialProduto, const ItemOrdem &item,
                                    const QString &numeroCaixa, double idioma)
{
    const QDateTime agora = DataServidor();
    Query q;
    q.sql() = SqlEstacao::gravaQuarteio();
    q.paramByName(QStringLiteral("id_quarteio")).setAsFloat(idQuarteio);
    q.paramByName(QStringLiteral("codigo_almoxarifado")).setAsFloat(codigo_almox);
    q.paramByName(QStringLiteral("id_endereco_almoxarifado")).setAsFloat(id_endereco_almox);
    q.paramByName(QStringLiteral("sequencial_produto")).setAsFloat(sequencialProduto);
    numeroOuNulo(q.paramByName(QStringLiteral("id_carcaca_pesagem")), id_carcaca_pesagem);
    q.paramByName(QStringLiteral("data_movimentacao")).setAsDateTime(agora);
    q.paramByName(QStringLiteral("peso")).setAsFloat(peso_liquido);
    q.paramByName(QStringLiteral("tara")).setAsFloat(valor_tara);
    q.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(id_linha_producao);
    q.paramByName(QStringLiteral("forma_pesagem")).setAsString(QStringLiteral("Q"));
    q.paramByName(QStringLiteral("tipo_peca")).setValue(FieldType::Integer, tipoPecaGravado(tipo_peca));
    q.paramByName(QStringLiteral("id_lote_entrada_saida")).clear(FieldType::Float);
    numeroOuNulo(q.paramByName(QStringLiteral("id_registro_abate")), id_registro_abate);
    numeroOuNulo(q.paramByName(QStringLiteral("banda")), banda);
    q.paramByName(QStringLiteral("historico_estoque")).clear(FieldType::String);
    q.paramByName(QStringLiteral("nome_terminal")).setAsString(nomeTerminal);
    numeroOuNulo(q.paramByName(QStringLiteral("id_tabela_pcp")), m_contexto.idTabelaPcp);
    q.execSql();

    // Products moved without lots ("S", or no movement form) get the record alone.
    const Field forma = Q_Produto->isActive() && !Q_Produto->isEmpty() ? Q_Produto->fieldByName(QStringLiteral("FORMA_MOVIMENTACAO"))
                                                                        : Field(QString(), QVariant());
    if (forma.isNull() || forma.asString() == QLatin1String("S"))
        return;
    gravaLote(idLote, sequencialProduto, item, numeroCaixa, idioma, agora);

    Query u;
    u.sql() = SqlEstacao::ligaLoteAoQuarteio();
    u.paramByName(QStringLiteral("id_lote_entrada")).setAsFloat(idLote);
    u.paramByName(QStringLiteral("id_quarteio")).setAsFloat(idQuarteio);
    u.execSql();
}

void TF_QuarteioDetalhe::gravaLote(double idLote, double sequencialProduto, const ItemOrdem &item, const QString &numeroCaixa, double idioma,
                                   const QDateTime &agora)
{
    const QDateTime base = data_abate.isNull() || !data_abate.isValid() ? data_producao : data_abate.toDateTime();
    const QDate validade = dias_validade >= 1 ? base.date().addDays(dias_validade) : base.date();
    Query l;
    l.sql() = SqlEstacao::gravaLoteEntrada();
    l.paramByName(QStringLiteral("id_lote_entrada")).setAsFloat(idLote);
    l.paramByName(QStringLiteral("numero_caixa")).setAsString(numeroCaixa);
    l.paramByName(QStringLiteral("data_producao")).setAsDate(agora.date());
    l.paramByName(QStringLiteral("sequencial_produto")).setAsFloat(sequencialProduto);
    l.paramByName(QStringLiteral("peso")).setAsFloat(peso_liquido);
    l.paramByName(QStringLiteral("tipo_movimento")).setAsFloat(tipo_movimento_entrada);
    l.paramByName(QStringLiteral("especie_movimento")).setAsString(especie_movimento);
    l.paramByName(QStringLiteral("data_validade")).setAsDate(validade);
    l.paramByName(QStringLiteral("tara_total")).setAsFloat(tara_produto);
    l.paramByName(QStringLiteral("tara_embalagem")).setAsFloat(tara_embalagem);
    l.paramByName(QStringLiteral("tara_caixa")).setAsFloat(tara_caixa);
    numeroOuNulo(l.paramByName(QStringLiteral("id_idioma")), idioma);
    dataOuNula(l.paramByName(QStringLiteral("data_abate")), data_abate);
    l.paramByName(QStringLiteral("codigo_sif")).setAsString(Q_ParametroNumeroEtiqueta->isActive() && !Q_ParametroNumeroEtiqueta->isEmpty()
                                                                ? Q_ParametroNumeroEtiqueta->fieldByName(QStringLiteral("sif")).asString()
                                                                : QString());
    l.paramByName(QStringLiteral("codigo_almoxarifado")).setAsFloat(codigo_almox);
    l.paramByName(QStringLiteral("id_endereco_almoxarifado")).setAsFloat(id_endereco_almox);
    const bool achou = Q_Enderecamento->locate(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), QVariant(id_endereco_almox));
    numeroOuNulo(l.paramByName(QStringLiteral("id_camara")), achou ? Q_Enderecamento->fieldByName(QStringLiteral("ID_CAMARA")).asFloat() : 0);
    numeroOuNulo(l.paramByName(QStringLiteral("id_tabela_pcp")), m_contexto.idTabelaPcp);
    l.paramByName(QStringLiteral("nome_terminal")).setAsString(nomeTerminal);
    numeroOuNulo(l.paramByName(QStringLiteral("id_parametro_lote")), item.idParametroLote);
    l.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(id_linha_producao);
    numeroOuNulo(l.paramByName(QStringLiteral("id_item_tabela_pcp")), item.idItemTabelaPcp);
    l.execSql();
}

void TF_QuarteioDetalhe::mostraFalhaDaGravacao(const std::exception &e)
{
    // Rolled back before the wording is asked for: an aborted PostgreSQL transaction answers nothing else.
    Database *db = Session::find(QStringLiteral("Data_Base"));
    try {
        db->rollback();
    } catch (const std::exception &falha) {
        // a connection that is gone has nothing left to undo
        qCDebug(lcStation).noquote() << "rollback after a failed write:" << falha.what();
    }
    const QString original = QString::fromUtf8(e.what());
    QString texto = original;
    try {
        texto = MensagemErroPkg(original);
    } catch (const std::exception &falha) {
        // the wording is not reachable: the message as the database gave it
        qCWarning(lcStation).noquote() << "failure wording not read:" << falha.what();
    }
    ExibeMensagemPadrao(texto, 12, true);
    ReiniciaPesagem(true);
}

void TF_QuarteioDetalhe::desarma()
{
    LedConfirma->setLigado(false);
    btnConfirma->setEnabled(false);
    Nova_Pesagem = false;
}

void TF_QuarteioDetalhe::rearma()
{
    desarma();
    SomOK();
    edtManualID->clear();
    const bool leitorDeTeclado = edtManualID->isVisible() && edtManualID->isEnabled() && !edtManualID->isReadOnly()
                                 && parametroPeriferico.TipoLeitor == QLatin1String("L");
    if (erro_codigo_barras || leitorDeTeclado)
        edtManualID->setFocus();
    else
        edtProduto->setFocus();
}

QString TF_QuarteioDetalhe::linhaDeConfirmacao(const QString &numeroCaixa) const
{
    QString etiqueta = numeroCaixa;
    const QString digitada = edtManualID->text();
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
    return QCoreApplication::translate("U_QuarteioDetalhe", "Etiqueta : %1. Banda: %2%3. Peso Liquido: %4, Gravada com Sucesso")
        .arg(etiqueta, banda == 1 ? QStringLiteral("A") : QStringLiteral("B"), peca, FormatFloat(QStringLiteral("0.00"), peso_liquido));
}

// Labels -------------------------------------------------------------------------------------------

double TF_QuarteioDetalhe::IdiomaLayout(double idLayout)
{
    Query q;
    q.sql() = SqlEstacao::idiomaLayout();
    q.paramByName(QStringLiteral("id_layout_exp")).setAsFloat(idLayout);
    q.open();
    return q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("id_idioma")).asFloat();
}

void TF_QuarteioDetalhe::Imprime_Etiquetas(double p_id_lote_entrada, double p_id_idioma, double p_setar2Via, double p_idMotivo2Via)
{
    const QString recusa = requisitaEtiqueta(p_id_lote_entrada, p_id_idioma, p_setar2Via, p_idMotivo2Via);
    if (!recusa.isEmpty())
        MensagemPainel(recusa, 15);
}

// The refusal to show when the layout is missing or inactive, or empty once the worker has the request.
// It only says why: a caller inside a transaction shows it after its commit.
QString TF_QuarteioDetalhe::requisitaEtiqueta(double p_id_lote_entrada, double p_id_idioma, double p_setar2Via, double p_idMotivo2Via)
{
    Query *par = m_contexto.parametros;
    const Field empresa = m_contexto.linha->fieldByName(QStringLiteral("codigo_empresa"));
    par->close();
    par->paramByName(QStringLiteral("codigo_empresa")).setAsFloat(empresa.asFloat());
    par->open();
    const Field layout = par->fieldByName(QStringLiteral("layout_quarteio"));
    if (layout.isNull())
        return QCoreApplication::translate("U_QuarteioDetalhe", "É necessário configurar o Layout de Etiqueta do Quarteio no Cadastro de Parâmetros de Produção!!!");
    // The weight read after the label starts afresh.
    if (parametroPeriferico.TerminalSemPortaSerial == 0 && ComPortBalanca && ComPortBalanca->isOpen())
        ComPortBalanca->clear();
    if (LayoutAtivo(layout.asFloat()) == 0)
        return QCoreApplication::translate("U_QuarteioDetalhe", "O Layout (%1) encontra-se inativo! Por favor, verifique!").arg(layout.asString());

    // Started by the worker once the station's write transaction has ended: its own connection sees the lot then.
    TEtiqueta etq = TEtiqueta::SomenteImpressao(double(layout.asInteger()),
                                                F_QuarteioImpressora ? F_QuarteioImpressora->cmbPortaImpressora->currentText() : QString(), 1);
    etq.idLoteEntrada = p_id_lote_entrada;
    etq.nomeTerminal = nomeTerminal;
    etq.idIdioma = p_id_idioma;
    etq.idLinhaProducao = 0;
    etq.codigoEmpresa = empresa.value();
    etq.numeroCaixa = QStringLiteral("ISENTO");
    if (p_setar2Via == 1) {
        etq.numeroCaixa = Q_PesagemQuarteio->fieldByName(QStringLiteral("NUMERO_CAIXA")).asString();
        etq.seta2ViaImpressa = true;
        etq.idMotivoSegundaVia = p_idMotivo2Via;
    }
    TGeraEtiquetaTesteira::CriarEtq(etq, false);
    return QString();
}
