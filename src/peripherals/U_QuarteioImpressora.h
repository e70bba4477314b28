#pragma once

#include "C_Form5.h"

class QComboBox;
class QGroupBox;

// The quartering station's printer port. Whoever prints for the station reads cmbPortaImpressora's
// text; the station keeps it between runs in ".\PORTIMPRESSORA.INI". A single-record screen: B_Sair on
// the toolbar strip, Esc closes.
class TF_QuarteioImpressora : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_QuarteioImpressora(QWidget *parent = nullptr);

    QGroupBox *GroupBox1 = nullptr;
    QComboBox *cmbPortaImpressora = nullptr;

    // Station show: the port stored under the station's name, the current text when there is none.
    void CarregaPortaImpressora(const QString &secao = QStringLiteral("F_QuarteioDetalhe"));
    // Station close: stores the current text; a folder that cannot be written is ignored.
    void GravaPortaImpressora(const QString &secao = QStringLiteral("F_QuarteioDetalhe"));
};
