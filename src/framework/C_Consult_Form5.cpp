/*
 * Adds the consultation buttons to the base screen's toolbar and offers derived screens two
 * services: a print dialog created on first use and sorting by a clicked column title. Sorting
 * edits the SQL text of the grid's own query and reopens it. Comment markers in that text show
 * where the replaceable ending starts, so repeated clicks replace the ordering instead of piling
 * up.
 */
#include "C_Consult_Form5.h"

#include "DBGrid.h"
#include "ExceptionHook.h"
#include "Query.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QToolButton>
#include <QCoreApplication>

TF_Consult_Form5::TF_Consult_Form5(QWidget *parent) : TF_Single_Form5(parent)
{
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    B_Sair->setToolTip(QCoreApplication::translate("C_Consult_Form5", "Fechar a janela"));
    B_Sair->setStatusTip(QCoreApplication::translate("C_Consult_Form5", "Fechar a janela"));
    ToolButton1 = addToolbarDivider(ToolBar1, QStringLiteral("ToolButton1"));
    B_Localiza = addSpeedButton(ToolBar1, QStringLiteral("B_Localiza"), QCoreApplication::translate("C_Consult_Form5", "&Localizar"),
                                QCoreApplication::translate("C_Consult_Form5", "Localiza um registro"), QStyle::SP_FileDialogContentsView);
    b_detalhe = addSpeedButton(ToolBar1, QStringLiteral("b_detalhe"), QCoreApplication::translate("C_Consult_Form5", "&Detalhes"),
                               QCoreApplication::translate("C_Consult_Form5", "Exibir detalhes do item selecionado"), QStyle::SP_FileDialogDetailedView);
    b_imprime = addSpeedButton(ToolBar1, QStringLiteral("b_imprime"), QCoreApplication::translate("C_Consult_Form5", "&Imprime"),
                               QCoreApplication::translate("C_Consult_Form5", "Imprimir os dados da consulta"), QStyle::SP_DialogSaveButton);
    b_grafico = addSpeedButton(ToolBar1, QStringLiteral("b_grafico"), QCoreApplication::translate("C_Consult_Form5", "&Gráfico"),
                               QCoreApplication::translate("C_Consult_Form5", "Exibir o gráfico da consulta"), QStyle::SP_FileDialogInfoView);
    // Hidden by default; a screen that has a chart must show it. Of the buttons added here, only
    // B_Localiza gets its handler in this class.
    b_grafico->hide();
    connect(B_Localiza, &QToolButton::clicked, this, ExceptionHook::guarded([this] { B_LocalizaClick(); }));
}

QPrintDialog *TF_Consult_Form5::PrintDialog1()
{
    if (!m_printDialog) {
        auto *printer = new QPrinter();
        m_printDialog = new QPrintDialog(printer, this);
        m_printDialog->setObjectName(QStringLiteral("PrintDialog1"));
        // QPrinter is not a QObject and cannot be a child of the dialog, so it is deleted once the
        // dialog has been destroyed.
        connect(m_printDialog, &QObject::destroyed, [printer] { delete printer; });
    }
    return m_printDialog;
}

void TF_Consult_Form5::B_LocalizaClick()
{
    clearActiveControl();
}

void TF_Consult_Form5::CliqueTitulo(DBGrid *grid, const QString &field)
{
    static const QString orderMarker = QStringLiteral("/* Clausula ORDER BY */");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor even if reopening the query throws.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });

    Query *query = grid->queryModel()->query();
    // A reference to the query's own lines, so the edits below change the query itself.
    QStringList &lines = query->sql();
    int marker = -1;
    // Runs to the end on purpose of the result: with several markers, the last one counts.
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(orderMarker))
            marker = i;
    }
    if (marker > 0)
        lines.erase(lines.begin() + marker, lines.end());
    else
        lines.append(QStringLiteral("/* Clausula WHERE */"));
    lines.append(orderMarker);
    // The quotes make the database match the name exactly, including its case, so field must be
    // spelled as the column is.
    lines.append(QStringLiteral("ORDER BY \"") + field + QLatin1Char('"'));
    query->close();
    grid->open();
}
