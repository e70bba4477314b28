#pragma once

#include "C_Form5.h"

#include <QList>
#include <QRectF>
#include <functional>

class DBGrid;
class GridFooter;
class QPagedPaintDevice;
class Query;

// What one page of the printed report holds, as it was painted.
struct PaginaRelatorio
{
    struct Item
    {
        QRectF area;
        QString texto;
    };
    QList<Item> itens;
    QStringList textos() const;
};

// The printed list of accounting inconsistencies: header with title, company and period; one line per
// inconsistency with its whole description growing downwards; footer with the issue date and page.
class TRelatorioInconsistencias
{
public:
    explicit TRelatorioInconsistencias(Query *dados) : m_dados(dados) {}

    QString pplbEmpresa;
    QString pplbPeriodo;
    std::function<void()> BeforePrint;

    // Paints every page on the device (A4 portrait with the report's margins) and returns them.
    QList<PaginaRelatorio> Print(QPagedPaintDevice *device);

private:
    Query *m_dados;
};

// The accounting inconsistencies recorded for the session, with their printed report.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    Query *Q_Inconsistencia = nullptr;
    DBGrid *cxGrid1 = nullptr;
    GridFooter *footerEmpresa = nullptr;
    QToolButton *B_Imprime = nullptr;
    TRelatorioInconsistencias *Relatorio = nullptr;

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    void FormCreate() override;
    // Closes and reopens the list.
    void reabreInconsistencias();
    // Asks where to print (a printer, or a PDF file) and prints the report there.
    void B_ImprimeClick();
    void RelatorioBeforePrint();
};

extern TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia;
