// The station's devices (scale, reader, sound) and the product choice with its tare.
#include "U_QuarteioDetalhe.h"

#include "C_PesquisaGlobal5.h"
#include "DBLookupComboBox.h"
#include "ExceptionHook.h"
#include "FormatFloat.h"
#include "MediaPlayer.h"
#include "ModalRunner.h"
#include "NumEdit.h"
#include "NumberFormat.h"
#include "PacketFramer.h"
#include "Panel.h"
#include "Query.h"
#include "ApresentadorRecusas.h"
#include "Rotinas.h"
#include "U_MensagemPadrao.h"
#include "U_QuarteioImpressora.h"
#include "U_RotinaBalanca.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSerialPort>
#include <QTcpSocket>
#include <QThread>
#include <QToolButton>
#include <QCoreApplication>

// Reads the field itself, not valor_tara in the session, so a tare being typed counts before
// edtTaraExit has copied it.
double TF_QuarteioDetalhe::taraAtual() const
{
    return double(edtTara->Value());
}

// Product and tare ------------------------------------------------------------------------------------

void TF_QuarteioDetalhe::edtProdutoEnter()
{
    // Remembers the code on entry; edtProdutoExit compares against it, so walking through the
    // field without a change triggers no new lookup.
    m_sessao->codigo_produto_anterior = edtProduto->text().trimmed();
}

bool TF_QuarteioDetalhe::edtProdutoKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F3) {
        btnProduto->click();
        return true;
    }
    return false;
}

// Gives the piece types to accept for one type digit, as the inside of an SQL IN list: 3 gives 3,
// 6. An unlisted digit gives an empty string, which produtosDaFamilia takes as no type filter.
QString TF_QuarteioDetalhe::TiposPeca(int tipo)
{
    switch (tipo) {
    case 1:
        return QStringLiteral("1, 4, 6");
    case 2:
        return QStringLiteral("2, 4, 6");
    case 3:
        return QStringLiteral("3, 6");
    default:
        return QString();
    }
}

int TF_QuarteioDetalhe::SequencialProduto(const QString &codigo)
{
    return ConsultasEstacao().produto(codigo).sequencial;
}

// Searches the products of the current order, narrowed by what the label tells about the piece,
// and sends the chosen code through edtProdutoExit as if it had been typed.
void TF_QuarteioDetalhe::btnProdutoClick()
{
    if (!btnProduto->isEnabled())
        return;
    // Taken before the search changes the field, so choosing the product already there makes
    // edtProdutoExit return without reloading it.
    m_sessao->codigo_produto_anterior = edtProduto->text().trimmed();
    edtProduto->setFocus();

    // The order number, the piece types and the family are numbers the station holds, never typed text.
    QStringList sql = {
        QStringLiteral("SELECT P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\""),
        QStringLiteral("  FROM KELDA_PCP.ITEM_TABELA_PCP IP"),
        QStringLiteral("  LEFT JOIN KELDA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = IP.SEQUENCIAL_PRODUTO"),
        QStringLiteral(" WHERE IP.ID_TABELA_PCP = ") + QString::number(m_contexto.idTabelaPcp),
    };
    const QString etiqueta = edtManualID->text().trimmed();
    // Index 15 is the sixteenth character, the piece type; a label of 15 characters or fewer adds
    // no type filter. A 1 there gives IN ( 1, 4, 6 ), and a non-digit throws before the search
    // opens.
    if (edtManualID->text().size() > 15) {
        bool ok = false;
        const int tipo = etiqueta.mid(15, 1).toInt(&ok);
        if (!ok)
            throw std::runtime_error(("'" + etiqueta.mid(15, 1) + "' is not a valid integer value").toStdString());
        sql << QStringLiteral(" AND P.TIPO_PECA IN ( ") + TiposPeca(tipo) + QStringLiteral(" )");
    }
    // A carcass product of 0 means that the carcass has no product of its own, as in the first
    // branch of dadosEtiqueta, so there is no group to filter by.
    if (Q_DadosEtiqueta->isActive() && !Q_DadosEtiqueta->isEmpty()
        && Q_DadosEtiqueta->fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO_CARCACA")).asFloat() != 0) {
        const QString familia = QString::number(m_contexto.idFamilia);
        // Goes through qint64 because QString::number on a double keeps six significant digits:
        // 1234567 would reach the SQL as 1.23457e+06.
        const QString carcaca = QString::number(qint64(Q_DadosEtiqueta->fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO_CARCACA")).asFloat()));
        // Keeps products whose group accepts the carcass product as raw material within the
        // family. The p inside grupo_material is the carcass product; P.CODIGO_PRODUTO in the last
        // condition is the product of the outer query.
        sql << QStringLiteral("AND EXISTS (SELECT 1 FROM kelda_pcp.grupo g, kelda_ven.produto pr,")
            << QStringLiteral("      (SELECT gm.id_grupo FROM kelda_pcp.grupo_materia_prima gm, kelda_pcp.familia_materia_prima fmp, kelda_ven.produto p")
            << QStringLiteral("        WHERE p.sequencial_produto = gm.sequencial_produto AND fmp.codigo_material = p.codigo_material")
            << QStringLiteral("          AND fmp.id_familia = ") + familia + QStringLiteral(" AND p.sequencial_produto = ") + carcaca
            << QStringLiteral("      ) grupo_material")
            << QStringLiteral("  WHERE grupo_material.id_grupo = g.id_grupo AND pr.id_grupo = g.id_grupo")
            << QStringLiteral("    AND pr.codigo_produto = P.CODIGO_PRODUTO AND g.id_familia = ") + familia + QStringLiteral(")");
    }
    if (!F_PesquisaGlobal5)
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5();
    const QVariant valor = F_PesquisaGlobal5->Open(sql.join(QLatin1Char('\n')), 1, 1, 3, pgWordSearch);
    if (!valor.isNull()) {
        edtProduto->setText(valor.toString());
        edtProdutoExit();
    }
}

// Validates the code against the label, loads the product, then works out its minimum weight, tare
// and declassification reasons. Apart from the refusals shown here, it can also end in an Abort
// thrown by CalculaTara, which callers must expect.
void TF_QuarteioDetalhe::edtProdutoExit()
{
    const QString codigo = edtProduto->text().trimmed();
    if (codigo == m_sessao->codigo_produto_anterior)
        return;

    bool falha = false;
    ValidaEtiquetaCarcaca(edtProduto, edtManualID->text(), falha);
    if (falha) {
        edtProduto->clear();
        edtProduto->setFocus();
        m_sessao->Pesando = false;
        return;
    }

    // Dropped before the lookup so that a refused or empty code does not inherit the label setting
    // of the previous product; only an accepted product sets it again.
    m_sessao->produtoImprimeEtiqueta = false;
    if (codigo.isEmpty()) {
        txtProduto->clear();
        lblMensagem->setCaption(QString());
        return;
    }

    Q_Produto->close();
    Q_Produto->paramByName(QStringLiteral("CODIGO_PRODUTO")).setAsString(codigo);
    Q_Produto->paramByName(QStringLiteral("ID_TABELA_PCP")).setAsFloat(m_contexto.idTabelaPcp);
    if (Q_DadosEtiqueta->isActive() && !Q_DadosEtiqueta->isEmpty()) {
        Q_Produto->paramByName(QStringLiteral("TIPO")).setAsFloat(Q_DadosEtiqueta->fieldByName(QStringLiteral("TIPO")).asFloat());
        Q_Produto->paramByName(QStringLiteral("ID_ESPECIE_GADO")).setAsFloat(Q_DadosEtiqueta->fieldByName(QStringLiteral("ID_ESPECIE")).asFloat());
    } else {
        Q_Produto->paramByName(QStringLiteral("TIPO")).clear(FieldType::Float);
        Q_Produto->paramByName(QStringLiteral("ID_ESPECIE_GADO")).clear(FieldType::Float);
    }
    Q_Produto->open();

    // Here the typed code stays in the field for correction, while a product without gross weight
    // is wiped by recusaProduto.
    if (Q_Produto->isEmpty()) {
        m_apresentador->mostra(Recusa{QCoreApplication::translate("U_QuarteioDetalhe", "Produto não encontrado nesta ordem de produção!"), Recusa::Forma::Padrao, 24, true, {}, {}});
        edtProduto->setFocus();
        txtProduto->clear();
        m_sessao->erro = true;
    } else if (Q_Produto->fieldByName(QStringLiteral("PESO_BRUTO")).asFloat() == 0) {
        m_apresentador->mostra(Recusa{QCoreApplication::translate("U_QuarteioDetalhe", "Produto sem Peso Bruto Informado no cadastro!\rAcesse o cadastro de Produtos e informe o Peso Bruto"), Recusa::Forma::Padrao, 22, true, {}, {}});
        recusaProduto();
        m_sessao->erro = true;
    } else {
        const RegistroPlanta *par = &m_contexto.servico->parametros();
        txtProduto->setText(Q_Produto->fieldByName(QStringLiteral("DESCRICAO")).asString());
        m_sessao->dias_validade = ConsultasEstacao::idInteiro(Q_Produto->fieldByName(QStringLiteral("DIAS_VALIDADE")).asFloat());
        // The parameter is a percentage of the gross weight: a limit of 30 and a gross weight of
        // 50 give 30 / 100 * 50 = 15.
        m_sessao->PesoMinimoNovaPesagem = (long double)par->fieldByName(QStringLiteral("limite_peso_minimo_quarteio")).asFloat() / 100
                                * Q_Produto->fieldByName(QStringLiteral("PESO_BRUTO")).asFloat();
        m_sessao->produtoImprimeEtiqueta = Q_Produto->fieldByName(QStringLiteral("imprime_etiqueta_quarteio")).asInteger() == 1;
        // Must run while Q_Produto is open on this product. A negative tare throws from here, so
        // the weighing is not armed and the reasons below are not loaded.
        CalculaTara();
        if (pesagemAberta())
            m_sessao->Pesando = true;
        const double seq = Q_Produto->fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat();
        // Both queries take the same sequencial_produto parameter, so the plant's setting only
        // decides which one is opened; the other is left untouched.
        Query *motivos = par->fieldByName(QStringLiteral("utiliza_bloq_mot_desclas_quart")).asInteger() != 0
                             ? Q_MotivoDesclassificacaoProduto
                             : Q_ParametroQuarteioProdutoMotivo;
        motivos->close();
        motivos->paramByName(QStringLiteral("sequencial_produto")).setAsFloat(seq);
        motivos->open();
    }
    // The waiting text needs both an armed weighing and no error. This method raises erro but does
    // not clear it.
    lblMensagem->setCaption(!m_sessao->erro && m_sessao->Pesando ? QCoreApplication::translate("U_QuarteioDetalhe", "Aguardando Pesagem Produto...") : QString());
}

void TF_QuarteioDetalhe::CalculaTara()
{
    Q_Tara->close();
    Q_Tara->paramByName(QStringLiteral("p_codigo_produto")).setAsString(edtProduto->text().trimmed());
    Q_Tara->paramByName(QStringLiteral("p_qtd_pc")).setAsInteger(1);
    Q_Tara->paramByName(QStringLiteral("p_qtd_cx")).setAsInteger(1);
    Q_Tara->open();

    const double tara = Q_Tara->fieldByName(QStringLiteral("tara_total")).asFloat();
    if (tara < 0) {
        // The product cannot be weighed: the station stops weighing rather than confirm the new product
        // with the tare of the one before.
        recusaProduto();
        ModalRunner::warning(this, QCoreApplication::translate("U_QuarteioDetalhe", ".:: Advertência ::."),
                             QCoreApplication::translate("U_QuarteioDetalhe", "ATENÇÃO! Valor da tara do produto não pode ser menor que zero! Verifique no cadastro do produto "
                                            "as embalagens cadastradas, embalagem individual e coletiva"));
        // Unwinds through edtProdutoExit so that nothing after the tare runs for the refused
        // product; carregaProdutoProposto is one place that catches it.
        throw ExceptionHook::Abort();
    }
    m_sessao->valor_tara = tara;
    m_sessao->tara_produto = m_sessao->valor_tara;
    m_sessao->tara_caixa = Q_Tara->fieldByName(QStringLiteral("peso_embalagem")).asFloat();
    m_sessao->tara_embalagem = Q_Tara->fieldByName(QStringLiteral("embalagem_individual")).asFloat()
                     + Q_Tara->fieldByName(QStringLiteral("embalagem_coletiva")).asFloat();

    // Zeroed first because the block below only fills them for CCO products; otherwise the weights
    // of the previous product would be added to this one.
    m_sessao->p_pesoCarretilha = 0;
    m_sessao->p_pesoGancheira = 0;
    if (Q_Produto->fieldByName(QStringLiteral("TIPO_CLASSIFICACAO")).asString() == QLatin1String("CCO")) {
        const RegistroPlanta *par = &m_contexto.servico->parametros();
        // Rereads the plant's parameters if they have not been read, since the default weights
        // below come from them.
        if (!par->lido())
            par = &m_contexto.servico->releParametros();
        m_sessao->p_pesoCarretilha = par->fieldByName(QStringLiteral("tara_carretilha")).asFloat();
        // The product's own weight replaces the plant's only when above zero: with 3.5 for the
        // plant, a product value of 0 keeps 3.5 and a value of 4 gives 4.
        if (Q_Produto->fieldByName(QStringLiteral("TARA_CARRETILHA")).asFloat() > 0)
            m_sessao->p_pesoCarretilha = Q_Produto->fieldByName(QStringLiteral("TARA_CARRETILHA")).asFloat();
        if (Q_Produto->fieldByName(QStringLiteral("UTILIZA_GANCHEIRA")).asInteger() == 1) {
            m_sessao->p_pesoGancheira = par->fieldByName(QStringLiteral("tara_gancheira")).asFloat();
            if (Q_Produto->fieldByName(QStringLiteral("TARA_GANCHEIRA")).asFloat() > 0)
                m_sessao->p_pesoGancheira = Q_Produto->fieldByName(QStringLiteral("TARA_GANCHEIRA")).asFloat();
        }
    }
    edtTara->setValue(m_sessao->valor_tara + m_sessao->p_pesoCarretilha + m_sessao->p_pesoGancheira);
}

// Serves both the missing gross weight and the negative tare. It leaves erro to the caller:
// edtProdutoExit raises it after the call, CalculaTara does not.
void TF_QuarteioDetalhe::recusaProduto()
{
    // Nothing of the refused product, nor of the one before it, stays armed: the carcass stays read and
    // another product can be chosen for it.
    m_sessao->Pesando = false;
    confirmacao(false);
    m_sessao->produtoImprimeEtiqueta = false;
    m_sessao->PesoMinimoNovaPesagem = 0;
    m_sessao->valor_tara = m_sessao->tara_produto = m_sessao->tara_caixa = m_sessao->tara_embalagem = 0;
    m_sessao->p_pesoCarretilha = m_sessao->p_pesoGancheira = 0;
    edtTara->setValue(0);
    edtProduto->clear();
    txtProduto->clear();
    lblMensagem->setCaption(QString());
    liberaEscolhaDoProduto();
    if (edtProduto->isVisible() && edtProduto->isEnabled())
        edtProduto->setFocus();
}

void TF_QuarteioDetalhe::liberaEscolhaDoProduto()
{
    btnProduto->setEnabled(true);
    edtProduto->setReadOnly(false);
    edtProduto->setStyleSheet(QStringLiteral("background-color: white;"));
}

// Setting the text from code does not leave the field, so the exit handler is called directly. A
// code equal to codigo_produto_anterior is therefore skipped, and exceptions other than Abort
// still reach the caller.
void TF_QuarteioDetalhe::carregaProdutoProposto(const QString &codigo)
{
    edtProduto->setText(codigo);
    try {
        edtProdutoExit();
    } catch (const ExceptionHook::Abort &) {
        // Refused after its own warning; the label stays read and the product field is free.
    }
}

// From here valor_tara holds the whole figure in the field, including any carretilha and gancheira
// weight, while tara_produto keeps the packaging tare that CalculaTara found.
void TF_QuarteioDetalhe::edtTaraExit()
{
    m_sessao->valor_tara = double(edtTara->Value());
}
