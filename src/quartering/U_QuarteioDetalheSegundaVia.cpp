// Second copies at the station: the stock label dialog, opened on the box number of the grid's current
// row.
#include "U_QuarteioDetalhe.h"

#include "ExceptionHook.h"
#include "Query.h"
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
    TF_QuarteioDetalheEtiqueta dialogo(this);
    if (Q_PesagemQuarteio->isActive() && !Q_PesagemQuarteio->isEmpty())
        dialogo.Edit1->setText(Q_PesagemQuarteio->fieldByName(QStringLiteral("NUMERO_CAIXA")).asString());
    dialogo.showModal();
}
