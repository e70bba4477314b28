#pragma once

#include <QDialog>

class QComboBox;
class QFrame;
class QGroupBox;
class QToolButton;

// The printer port of the graphics upload screen, remembered in the one-line file "PORT.INI" of the
// working folder: "[PORTA] " followed by the port name.
class TF_PortaImpressao : public QDialog
{
    Q_OBJECT
public:
    explicit TF_PortaImpressao(QWidget *parent = nullptr);

    QFrame *pnlBotoes = nullptr;
    QToolButton *b_OK = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QComboBox *ComboBox1 = nullptr;

    void FormShow();
    void b_OKClick();

protected:
    void showEvent(QShowEvent *event) override;
};

// The port written in a printer port file, or an empty text when the file is missing or has no line.
QString LePortaImpressaoArquivo(const QString &arquivo);
// Rewrites the whole printer port file with the one line "[PORTA] " + port. Throws on failure.
void GravaPortaImpressaoArquivo(const QString &arquivo, const QString &porta);
