#pragma once

#include "C_Form5.h"

#include <QString>

class DBGrid;
class QPlainTextEdit;
class QToolButton;
class Query;
class QueryModel;

// "Selecionar Arquivos": the GRF files of the chosen packages (the package screen's Q_GrfItem), each
// ticked one written as it is to the printer port sPorta, logged in Memo1 and in the plant's send log.
// A file sent is unticked, so a second "&Enviar" sends only what failed.
class TF_ImpressaoEtiquetaInternaGRF_Enviar : public TF_Single_Form5
{
    Q_OBJECT
public:
    TF_ImpressaoEtiquetaInternaGRF_Enviar(Query *Q_GrfItem, QWidget *parent = nullptr);
    ~TF_ImpressaoEtiquetaInternaGRF_Enviar() override;

    QToolButton *btnConfirmar = nullptr;
    DBGrid *grdGRFItem = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    Query *Q_ArqGRF = nullptr;
    QString sPorta;

    void btnConfirmarClick();

    // The status a file whose sending failed shows, in the operator's language.
    static QString StatusFalhou();

private:
    // One ticked file to the port; false when the port could not be opened (already logged).
    bool enviaArquivo(int linha);
    QByteArray conteudoArquivo(double idArquivo);
    void registraEnvio(int linha, const QString &estacao);
    void falhou(int linha, const QString &textoLog);
    bool algumMarcado() const;
    QueryModel *itens() const;
};
