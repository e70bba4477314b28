#pragma once

#include "C_PesquisaComum.h"

#include <QStringList>
#include <memory>

class QCheckBox;
class QPushButton;

struct TParametrosPesquisa
{
    QString Sql;
    QVariant ResultField;
    QVariant DefaultField;
    QVariant DefaultOperator;
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
};

// The report member of the lookup family: the caller fills parametrosPesquisa and gets back a list of
// texts: the chosen value, or with multiple selection the values of every ticked row. When the query
// has an active column, a panel narrows the rows to active or inactive ones.
class TF_PesquisaGlobal5Report : public TF_PesquisaComum
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget *parent = nullptr);

    TParametrosPesquisa parametrosPesquisa;

    // Null when cancelled; otherwise a new list the caller owns.
    std::unique_ptr<QStringList> Open();

    QFrame *pnlMultiplasSelecao = nullptr;
    QPushButton *btnSelecionarTodos = nullptr;
    QPushButton *btnDesmarcarTodos = nullptr;
    QPushButton *btnInverterSelecao = nullptr;
    QFrame *pnlAtivo = nullptr;
    QCheckBox *chkAtivos = nullptr;
    QCheckBox *chkInativos = nullptr;

    static constexpr int kMaximoColunas = 10;

protected:
    bool condicoesExtras(QString &condicao) override;
    void FormShow() override;
    void traduz() override;

private:
    void reiniciaParametros();
    void marca(int modo); // 1 tick all, 0 clear all, -1 flip
    void montaColunas();
    QString campoAtivo() const;
    QStringList resultados() const;

    QString m_campoAtivo;
};

extern TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report;
