#include "U_VerificaSenha.h"

#include "StationLog.h"
#include "Database.h"
#include "ModalRunner.h"
#include "PlantConnection.h"
#include "Query.h"
#include "RotinasBD.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QCoreApplication>

namespace {

QString kNaoCombinam() { return QCoreApplication::translate("U_VerificaSenha", "Senha e usuário não combinam !"); }

// The edit keeps its letters in one case as they are typed, the caret where it was.
void mantemCaixa(QLineEdit *edit, bool maiusculas)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, maiusculas](const QString &texto) {
        const QString convertido = maiusculas ? texto.toUpper() : texto.toLower();
        if (convertido == texto)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(convertido);
        edit->setCursorPosition(cursor);
    });
}

} // namespace

TF_VerificaSenha::TF_VerificaSenha(QWidget *parent) : TFilter5(parent)
{
    setObjectName(QStringLiteral("F_VerificaSenha"));
    setWindowTitle(QCoreApplication::translate("U_VerificaSenha", "Login"));

    Label1 = new QLabel(QCoreApplication::translate("U_VerificaSenha", "Digite o nome do usuário e a senha"), clientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QCoreApplication::translate("U_VerificaSenha", "Usuário"), clientArea());
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(QCoreApplication::translate("U_VerificaSenha", "Senha"), clientArea());
    Label3->setObjectName(QStringLiteral("Label3"));
    Usuario = new QLineEdit(clientArea());
    Usuario->setObjectName(QStringLiteral("Usuario"));
    Senha = new QLineEdit(clientArea());
    Senha->setObjectName(QStringLiteral("Senha"));
    Senha->setEchoMode(QLineEdit::Password);
    mantemCaixa(Usuario, true);
    mantemCaixa(Senha, false);

    auto *grade = new QGridLayout();
    grade->addWidget(Label1, 0, 0, 1, 2);
    grade->addWidget(Label2, 1, 0);
    grade->addWidget(Usuario, 1, 1);
    grade->addWidget(Label3, 2, 0);
    grade->addWidget(Senha, 2, 1);
    clientLayout()->addLayout(grade);

    Query1 = new Query(QStringLiteral("Data_Base"));
    Query1->setSql(QStringLiteral("SELECT /*PRG #4760*/ * FROM DUAL"));
    setExitHandler(Usuario, [this] { UsuarioExit(); });
}

TF_VerificaSenha::~TF_VerificaSenha()
{
    delete Query1;
}

void TF_VerificaSenha::FormShow()
{
    Usuario->setText(UsuarioAtual().toUpper()); // the edit holds capitals only
    Conectou = false;
    if (Senha->isEnabled() && Senha->isVisible())
        Senha->setFocus();
}

void TF_VerificaSenha::UsuarioExit()
{
    Usuario->setText(Usuario->text().toUpper());
}

// Any failure (wrong password, unknown or locked user, unreachable server) is the same refusal.
bool TF_VerificaSenha::credenciaisAceitas()
{
    try {
        Query1->close();
        Query1->open(); // connects the station's own connection when it is not yet
        const QString servidor = Query1->database().paramValue(QStringLiteral("SERVER NAME"));
        PlantConnection::proveLogin(servidor, Usuario->text(), Senha->text());
        return true;
    } catch (...) {
        qCInfo(lcStation).noquote() << "password check refused:" << caughtReason();
        return false;
    }
}

void TF_VerificaSenha::SpeedButton2Click()
{
    UsuarioExit();
    Conectou = credenciaisAceitas();
    if (Conectou) {
        done(QDialog::Accepted);
        return;
    }
    ModalRunner::error(this, QCoreApplication::translate("U_VerificaSenha", "Erro"), kNaoCombinam());
    Senha->setFocus();
}

void TF_VerificaSenha::done(int result)
{
    Senha->clear(); // the password is not kept once the dialog has ended
    TFilter5::done(result);
}

// Enter goes from the user to the password and from the password to OK; Esc in either field tries the
// credentials too (only Cancela or the close box cancel).
bool TF_VerificaSenha::previewKeyPress(QKeyEvent *event)
{
    QWidget *campo = activeControl();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool esc = event->key() == Qt::Key_Escape;
    if (campo == Usuario && enter) {
        Senha->setFocus();
        return true;
    }
    if ((campo == Senha && enter) || ((campo == Usuario || campo == Senha) && esc)) {
        SpeedButton2->click();
        return true;
    }
    return TFilter5::previewKeyPress(event);
}
