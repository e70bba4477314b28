#pragma once

#include "C_Consult_Form5.h"

class DBGrid;
class DBLookupComboBox;
class DateEdit;
struct ContextoEstacao;
class QAction;
class QFrame;
class QLabel;
class Query;

// The quartering list screen: the operator picks a production line and a movement date and sees, per
// product, the quarters weighed on that line that day. From here the weighing station is opened. While
// the station opens it is handed its context as values (the selected line's record, the movement date,
// the active production order) with a service that reads the production parameters and the user's
// reversal rights on its own.
class TF_Quarteio : public TF_Consult_Form5
{
    Q_OBJECT
public:
    explicit TF_Quarteio(QWidget *parent = nullptr);
    ~TF_Quarteio() override;

    QWidget *ToolButton2 = nullptr;
    QToolButton *btnPesagem = nullptr;
    QToolButton *B_CarregarGRF = nullptr;
    QFrame *pnlTopo = nullptr;
    QLabel *Label5 = nullptr;
    DBLookupComboBox *cmbLinha = nullptr;
    QLabel *Label1 = nullptr;
    DateEdit *edtDataMovimento = nullptr;
    DBGrid *grdQuarteio = nullptr;
    QAction *Localizar1 = nullptr;
    QAction *Pesagem1 = nullptr;

    Query *Q_Linha = nullptr;
    Query *Q_LinhaPadrao = nullptr;
    Query *Q_Quarteio = nullptr;
    Query *Q_Parametro_Balanca = nullptr;
    Query *Q_Parametros = nullptr;
    Query *Q_DireitosUsuarioEstorno = nullptr;

    QByteArray nomeTerminal;
    int id_tabela_pcp = 0;
    int id_familia = 0;
    QString descricao_familia;
    QString codigo_familia;
    QString descricao_grupos;
    bool ativa = false;

    void FormCreate() override;
    void B_LocalizaClick() override;
    void btnPesagemClick();
    void B_CarregarGRFClick();
    void cmbLinhaCloseUp();
    void Localizar1Click();
    void Pesagem1Click();

    // What a station opened from this screen works with.
    ContextoEstacao contextoEstacao() const;

    // Texts the operator reads from this screen.
    static QString mensagemVersaoEstoque();
    static QString mensagemBalanca(const QString &terminal);
    static QString mensagemSemData();
    static QString mensagemSemOrdem(const QString &idLinha, const QString &descricaoLinha);

protected:
    void FormShow() override;
    void showEvent(QShowEvent *event) override;

private:
    void montaConsultas();
    void montaFiltros();
    void montaGrade();
    void montaMenu();
    void ligaEventos();
    void reabreParametros(double codigoEmpresa);
    // A screen that must not be used closes as soon as it has been shown.
    bool m_fecharAoExibir = false;
};

extern TF_Quarteio *F_Quarteio;
