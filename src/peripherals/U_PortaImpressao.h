#pragma once

#include "C_Form5.h"

class QComboBox;
class QGroupBox;
class QToolButton;

// The printer port of the graphics upload screen, remembered in the one-line file "PORT.INI" of the
// working folder: "[PORTA] " followed by the port name. A single-record screen: b_OK beside B_Sair on
// the toolbar strip, Esc closes.
class TF_PortaImpressao : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_PortaImpressao(QWidget *parent = nullptr);

    QToolButton *b_OK = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QComboBox *ComboBox1 = nullptr;

    void FormShow() override;
    void b_OKClick();
};

// The port written in a printer port file, or an empty text when the file is missing or has no line.
QString LePortaImpressaoArquivo(const QString &arquivo);
// Rewrites the whole printer port file with the one line "[PORTA] " + port. Throws on failure.
void GravaPortaImpressaoArquivo(const QString &arquivo, const QString &porta);
