#pragma once

#include "Form.h"

#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

// The module's error box, and through Translate the handler of every exception that escapes a screen:
// the plant database words the message for the operator, the raw text is kept for "Copiar informações
// técnicas", and errors of the online accounting open the accounting inconsistencies instead.
class TF_Erro : public Form
{
    Q_OBJECT
public:
    explicit TF_Erro(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr; // icon at the top
    QPlainTextEdit *Memo1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Copiarinformaestcnicas1 = nullptr;
    QAction *Fechar1 = nullptr;

    QString sMensagemTecnica;

    void Translate(QObject *sender, std::exception_ptr e);
    void Copiarinformaestcnicas1Click();
    void SpeedButton1Click();

    // The text of an exception as the module reports it.
    static QString mensagemDe(std::exception_ptr e);
    static QString textoInformacoesTecnicas(const QString &exibida, const QString &tecnica);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void traduz();
    void contabilizacaoOnline();
};

extern TF_Erro *F_Erro;
