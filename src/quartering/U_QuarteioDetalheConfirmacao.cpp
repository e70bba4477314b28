// The station's confirmation: the session checks and records the piece on the scale, the station asks for
// its label and re-arms for the next piece.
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
#include "ScaleDevice.h"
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

void TF_QuarteioDetalhe::btnConfirmaClick()
{
    // A stable weight arriving while one of this handler's dialogs is open clicks the button again: the
    // piece being confirmed is the same piece.
    if (!m_sessao->iniciaConfirmacao())
        return;
    const auto fim = qScopeGuard([this] { m_sessao->terminaConfirmacao(); });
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
    LocalizaParametros(m_sessao->CodBarra.length(), QStringLiteral("NUMERO_CAIXA"));
    switch (m_sessao->confirmaPeca(*m_vista)) {
    case SessaoPesagem::Desfecho::TraseiroRecusado:
        // The hindquarter/plate rule refused the piece and said why: the screen stays as it is, and the
        // same piece is not offered again until it has been lifted.
        desarma();
        return;
    case SessaoPesagem::Desfecho::FalhaNaGravacao:
        ReiniciaPesagem(true);
        break;
    case SessaoPesagem::Desfecho::Recusada:
    case SessaoPesagem::Desfecho::Gravada:
        break;
    }
    if (m_sessao->podeConfirmar() && !m_sessao->Estorno)
        rearma();
    ReiniciaPesagem(false);
    // Cleared with the reset above; shown again so that the operator can read what was recorded, until
    // the next piece's reset.
    if (!m_sessao->linhaConfirmacao().isEmpty())
        lblMensagem->setCaption(m_sessao->linhaConfirmacao());
}

void TF_QuarteioDetalhe::desarma()
{
    confirmacao(false);
    m_sessao->Nova_Pesagem = false;
}

void TF_QuarteioDetalhe::rearma()
{
    desarma();
    SomOK();
    edtManualID->clear();
    const bool leitorDeTeclado = edtManualID->isVisible() && edtManualID->isEnabled() && !edtManualID->isReadOnly()
                                 && parametroPeriferico.TipoLeitor == QLatin1String("L");
    if (m_sessao->erro_codigo_barras || leitorDeTeclado)
        edtManualID->setFocus();
    else
        edtProduto->setFocus();
}

// Labels -------------------------------------------------------------------------------------------

double TF_QuarteioDetalhe::IdiomaLayout(double idLayout)
{
    return RepositorioPesagem::idiomaDoLayout(idLayout);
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
    const Field empresa = m_contexto.servico->linha().fieldByName(QStringLiteral("codigo_empresa"));
    const Field layout = m_contexto.servico->releParametros().fieldByName(QStringLiteral("layout_quarteio"));
    if (layout.isNull())
        return QCoreApplication::translate("U_QuarteioDetalhe", "É necessário configurar o Layout de Etiqueta do Quarteio no Cadastro de Parâmetros de Produção!!!");
    // The weight read after the label starts afresh.
    if (parametroPeriferico.TerminalSemPortaSerial == 0)
        dispositivoBalanca->limpaEntrada();
    if (LayoutAtivo(layout.asFloat()) == 0)
        return QCoreApplication::translate("U_QuarteioDetalhe", "O Layout (%1) encontra-se inativo! Por favor, verifique!").arg(layout.asString());

    // Started by the worker once the station's write transaction has ended: its own connection sees the lot then.
    TEtiqueta etq = TEtiqueta::SomenteImpressao(double(layout.asInteger()),
                                                F_QuarteioImpressora ? F_QuarteioImpressora->cmbPortaImpressora->currentText() : QString(), 1);
    etq.idLoteEntrada = p_id_lote_entrada;
    etq.nomeTerminal = m_sessao->nomeTerminal;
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
