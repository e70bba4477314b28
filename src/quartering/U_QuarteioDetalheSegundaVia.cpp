// Second copies at the station: the stock label dialog, opened on the box number of the grid's current
// row; and what the station's dialogs ask of it through the weighing session.
#include "U_QuarteioDetalhe.h"

#include "ExceptionHook.h"
#include "Query.h"
#include "SessaoPesagem.h"
#include "U_QuarteioDetalheEtiqueta.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

void TF_QuarteioDetalhe::btnSegundaViaClick()
{
    if (!btnSegundaVia->isEnabled())
        return;
    // The dialog reads labels on its own port: the station's reader gives it up meanwhile and takes it
    // back afterwards, however the dialog ended, unless the station is taking typed codes.
    FechaLeitor();
    const auto reabre = qScopeGuard([this] {
        if (!chkManual->isChecked())
            ExceptionHook::guard([this] { AbreLeitor(); });
    });
    TF_QuarteioDetalheEtiqueta dialogo(*m_sessao, this);
    if (Q_PesagemQuarteio->isActive() && !Q_PesagemQuarteio->isEmpty())
        dialogo.Edit1->setText(Q_PesagemQuarteio->fieldByName(QStringLiteral("NUMERO_CAIXA")).asString());
    dialogo.showModal();
}

void TF_QuarteioDetalhe::ligaDialogosASessao()
{
    connect(m_sessao, &SessaoPesagem::mensagemPainel, this, [this](const QString &texto, int tamanho) { MensagemPainel(texto, tamanho); });
    connect(m_sessao, &SessaoPesagem::mensagemLinha, this, [this](const QString &texto, int tamanho) { MensagemLinha(texto, tamanho); });
    connect(m_sessao, &SessaoPesagem::pecasAlteradas, this, [this] { Atualiza_Grids(); });
    m_sessao->setAtendeEtiqueta([this](const PedidoEtiqueta &pedido) { return atendeEtiqueta(pedido); });
}

bool TF_QuarteioDetalhe::atendeEtiqueta(const PedidoEtiqueta &pedido)
{
    // A second copy only of a lot of the day's pieces shown here; the label reads its box number from
    // the piece's row.
    if (pedido.segundaVia
        && (!Q_PesagemQuarteio->isActive() || !Q_PesagemQuarteio->locate(QStringLiteral("ID_LOTE_ENTRADA"), pedido.idLoteEntrada)))
        return false;
    Imprime_Etiquetas(pedido.idLoteEntrada, pedido.idIdioma, pedido.segundaVia ? 1 : 0, pedido.idMotivoSegundaVia);
    return true;
}
