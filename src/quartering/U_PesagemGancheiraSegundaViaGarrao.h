#pragma once

#include "C_Form5.h"

#include <QString>
#include <QVariant>

class DateEdit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QToolButton;
class Query;
class TNumEdit;
struct TColunasDados;

// The carcass whose classification labels are printed again, as the slaughter record gives it.
struct TCarcacaGarrao
{
    QString cracha;
    QVariant dataAbate;
    QVariant codigoEmpresa;
    QVariant idCarcacaPesagem;
};

// Second copies of the classification labels printed at slaughter: the carcass is found by slaughter
// date and sequence, and the labels of the chosen pieces and halves are printed on the chosen port with
// the layout of the company's cattle purchase parameters. The port is remembered in ".\PORT.INI".
class TF_PesagemGancheiraSegundaViaGarrao : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_PesagemGancheiraSegundaViaGarrao(QWidget *parent = nullptr);
    ~TF_PesagemGancheiraSegundaViaGarrao() override;

    QToolButton *B_Confirmar = nullptr;
    QLabel *lblDataAbate = nullptr;
    DateEdit *edtDataAbate = nullptr;
    QLabel *lblSequencia = nullptr;
    TNumEdit *edtSequencia = nullptr;
    QLabel *lblPorta = nullptr;
    QComboBox *cmbPortaImpressora = nullptr;
    QGroupBox *grpPeca = nullptr;
    QCheckBox *chkTraserio = nullptr;
    QCheckBox *chkPontaAgulha = nullptr;
    QCheckBox *chkDianteiro = nullptr;
    QGroupBox *grpBanda = nullptr;
    QCheckBox *chkBandaA = nullptr;
    QCheckBox *chkBandaB = nullptr;
    Query *Q_RegistroAbate = nullptr;
    Query *Q_ParametroGado = nullptr;
    Query *Q_Campos = nullptr;
    Query *Q_Sql = nullptr;

    QString porta;

    void FormShow() override;
    void FormClose();
    void B_ConfirmarClick();
    void ImprimeSegundaViaGarrao();
    // The column expression of the current field row of Q_Campos; empty when the field gives none.
    QString MontaColunaGarrao(const TColunasDados &colunas, bool primeira) const;

    void done(int result) override;

    // The INI file of the port, in the working folder.
    static QString arquivoPorta() { return QStringLiteral("PORT.INI"); }

private:
    void criaControles();
    void criaConsultas();
    void registraPecasEBandas();
    TCarcacaGarrao localizaCarcaca();
    void imprimeLayoutAntigo(double idLayout, int copias, const QString &sql, const TCarcacaGarrao &carcaca);
    void imprimeLayoutNovo(double idLayout, int copias, const QString &sql, const TCarcacaGarrao &carcaca);
};

// The station's "second copy of classification labels": a supervisor login, the right of the user who
// logged in, then the screen, created for this one use.
void SegundaViaGarrao(QWidget *estacao);
