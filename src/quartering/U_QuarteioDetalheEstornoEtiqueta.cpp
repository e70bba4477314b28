// The station's reversal (through its dialog) and the reprint of the operator's last label, both under the
// operator's reversal right and the time limit after the label.
#include "U_QuarteioDetalhe.h"

#include "StationLog.h"
#include "ExceptionHook.h"
#include "ModalRunner.h"
#include "Query.h"
#include "RotinasBD.h"
#include "U_QuarteioDetalheEstorno.h"
#include "U_QuarteioDetalheEtiqueta.h"
#include "U_QuarteioDetalheSql.h"

#include <QCoreApplication>
#include <QToolButton>

namespace {
QString atencao()
{
    return QCoreApplication::translate("U_QuarteioDetalhe", "Atenção");
}
} // namespace

// Refusals come first: a disabled button or an empty reversal right returns before the reader or
// the session is touched, so nothing has to be undone on those paths.
void TF_QuarteioDetalhe::btnEstornoClick()
{
    if (!btnEstorno->isEnabled())
        return;
    if (servicoParametros().PermissaoEstorno().isEmpty()) {
        ModalRunner::warning(this, atencao(), TF_QuarteioDetalheEstorno::semPermissaoEtiqueta());
        return;
    }
    // One reader port at a time: the dialog takes the reader over while it is open. Nothing is recorded
    // meanwhile, whatever the scale sends.
    FechaLeitor();
    m_sessao->Estorno = true;
    m_sessao->Pesando = false;
    // Undoes the takeover and runs on both the normal and the failing path. The reversal flag
    // falls before the reader reopens and the weighing starts over.
    auto depois = [this] {
        m_sessao->Estorno = false;
        AbreLeitor();
        ReiniciaPesagem(true);
    };
    // The dialog lives inside the try block, so it is destroyed before depois() runs on either
    // path. Moving it out would let the station reopen the reader while the dialog still exists.
    try {
        TF_QuarteioDetalheEstorno dialogo(*m_sessao, servicoParametros(), parametroPeriferico, this);
        dialogo.showModal();
    } catch (...) {
        depois();
        throw;
    }
    depois();
}

void TF_QuarteioDetalhe::btnUltimaEtiquetaClick()
{
    if (!btnUltimaEtiqueta->isEnabled())
        return;
    if (servicoParametros().PermissaoEstorno().isEmpty()) {
        ModalRunner::warning(this, atencao(), TF_QuarteioDetalheEstorno::semPermissaoUltima());
        return;
    }
    // The query is built at the first use and kept. Later clicks close it, set the parameters
    // again and reopen it, so the operator, date and line are the current ones.
    if (!Q_UltimaEtiqueta) {
        Q_UltimaEtiqueta = std::make_unique<Query>(QStringLiteral("Data_Base"));
        Q_UltimaEtiqueta->sql() = SqlEstacao::ultimaEtiqueta();
    }
    Query &q = *Q_UltimaEtiqueta;
    q.close();
    q.paramByName(QStringLiteral("username")).setAsString(UsuarioAtual().trimmed());
    q.paramByName(QStringLiteral("imprime_etiqueta")).setAsInteger(m_sessao->ProcessoEtiquetaProduto ? 1 : 0);
    q.paramByName(QStringLiteral("Data_Movimentacao")).setAsDate(m_contexto.dataMovimento);
    q.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(m_contexto.servico->idLinhaProducao());
    q.open();
    const double limite = servicoParametros().LimiteTempoEstorno();
    if (q.isEmpty()) {
        MensagemPainel(QCoreApplication::translate("U_QuarteioDetalhe", "Etiqueta Inexistente !"), 24);
        return;
    }
    // The comparison is strict: with a limit of 600, a label aged 600 seconds is still printed and
    // one aged 601 is refused.
    if (q.fieldByName(QStringLiteral("LIMITE_SEGUNDOS_ETIQUETA")).asFloat() > limite) {
        ModalRunner::warning(this, atencao(), TF_QuarteioDetalheEstorno::MensagemLimiteTempo(limite, q.fieldByName(QStringLiteral("DATA_ETIQUETA")).value()));
        return;
    }
    try {
        // An Abort passes through untouched. Other standard exceptions end here: the cause goes to
        // the log, the panel names the box number, and the weighing starts over. After a
        // successful print this method restarts nothing.
        Imprime_Etiquetas(q.fieldByName(QStringLiteral("id_lote_entrada")).asFloat(), q.fieldByName(QStringLiteral("id_idioma")).asFloat(), 0, 0);
    } catch (const ExceptionHook::Abort &) {
        throw;
    } catch (const std::exception &falha) {
        qCWarning(lcStation).noquote() << "last label not printed again:" << falha.what();
        MensagemPainel(QCoreApplication::translate("U_QuarteioDetalhe", "Erro ao Imprimir a Última Etiqueta : %1. Tente Novamente!")
                           .arg(q.fieldByName(QStringLiteral("numero_caixa")).asString()),
                       20);
        ReiniciaPesagem(true);
    }
}
