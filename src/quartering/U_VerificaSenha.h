#pragma once

#include "C_Filter5.h"

class QLabel;
class QLineEdit;
class Query;

// The supervisor login: a database user name and password, proved by connecting to the plant as that
// user. The caller reads Conectou and the text of Usuario, and checks that user's rights (not the
// station's). The password lives only in the edit and the proving connection, and is cleared when the
// dialog ends.
class TF_VerificaSenha : public TFilter5
{
    Q_OBJECT
public:
    explicit TF_VerificaSenha(QWidget *parent = nullptr);
    ~TF_VerificaSenha() override;

    QLabel *Label1 = nullptr; // prompt
    QLabel *Label2 = nullptr; // "Usuário"
    QLabel *Label3 = nullptr; // "Senha"
    QLineEdit *Usuario = nullptr;
    QLineEdit *Senha = nullptr;
    Query *Query1 = nullptr;
    bool Conectou = false;

    void FormShow() override;
    void SpeedButton2Click() override;
    void UsuarioExit();

    void done(int result) override;

protected:
    bool previewKeyPress(QKeyEvent *event) override;

private:
    bool credenciaisAceitas();
};
