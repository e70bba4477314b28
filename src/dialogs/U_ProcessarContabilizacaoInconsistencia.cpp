/*
 * Lists the recorded accounting inconsistencies in a grid and prints them. One query feeds both:
 * the grid shows it, and TRelatorioInconsistencias walks the same open query from first to last
 * row. The constructor builds query, grid, footer and report, and only then calls FormCreate,
 * which fills the company and period texts and opens the list. Print first calls BeforePrint,
 * which copies those texts into the report, then paints page by page and returns what it painted.
 */
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "DBGrid.h"
#include "ExceptionHook.h"
#include "ModalRunner.h"
#include "Query.h"
#include "RotinasBD.h"
#include "ToolbarStrip.h"

#include <QDate>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>
#include <QCoreApplication>

TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia = nullptr;

// The texts come in the order they were painted: header, column titles, rows, footer.
QStringList PaginaRelatorio::textos() const
{
    QStringList t;
    for (const Item &i : itens)
        t.append(i.texto);
    return t;
}

namespace {

// Columns of the detail line: share of the width where each starts, and its alignment.
struct ColunaRelatorio
{
    QString titulo;
    QString campo;
    // Both limits are fractions of the printable width: on a width of 1000, 0.10 to 0.27 gives a
    // cell that starts at 100 and is 170 wide.
    double inicio;
    double fim;
    int alinhamento;
};

// Built at each use: the titles are in the language of the moment.
QList<ColunaRelatorio> colunasRelatorio()
{
    // The description must stay last, because Print treats the last column as the one that wraps
    // and sets the row's height. It uses DESCRICAO_ERRO, the whole text, while the grid shows the
    // shortened DESCRICAO.
    return {
        {QCoreApplication::translate("U_ProcessarContabilizacaoInconsistencia", "Empresa"), QStringLiteral("CODIGO_EMPRESA"), 0.00, 0.08, Qt::AlignRight},
        {QCoreApplication::translate("U_ProcessarContabilizacaoInconsistencia", "Data"), QStringLiteral("DATA"), 0.10, 0.27, Qt::AlignLeft},
        {QCoreApplication::translate("U_ProcessarContabilizacaoInconsistencia", "Chave"), QStringLiteral("CHAVE"), 0.28, 0.40, Qt::AlignRight},
        {QCoreApplication::translate("U_ProcessarContabilizacaoInconsistencia", "Espécie"), QStringLiteral("ESPECIE"), 0.42, 0.50, Qt::AlignLeft},
        {QCoreApplication::translate("U_ProcessarContabilizacaoInconsistencia", "Documento"), QStringLiteral("DOCUMENTO"), 0.51, 0.62, Qt::AlignLeft},
        {QCoreApplication::translate("U_ProcessarContabilizacaoInconsistencia", "Descrição"), QStringLiteral("DESCRICAO_ERRO"), 0.63, 1.00, Qt::AlignLeft},
    };
}

QString textoCampo(const Field &f)
{
    const QVariant v = f.value();
    // A time of exactly midnight is taken as a plain date and left out; a value at 14:30 prints
    // with 14:30:00 after the date. Other types print as the field's own text.
    if (v.metaType().id() == QMetaType::QDateTime) {
        const QDateTime d = v.toDateTime();
        return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy")) : d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    return f.asString();
}

// Paints the texts of one page and remembers them.
class Pintor
{
public:
    // Holds a reference to the page, so a Pintor must not be used after another page is appended
    // to the list: the append may move the pages in memory.
    Pintor(QPainter &p, PaginaRelatorio &pagina) : m_p(p), m_pagina(pagina) {}
    void texto(const QRectF &area, int flags, const QString &t)
    {
        m_p.drawText(area, flags, t);
        m_pagina.itens.append({area, t});
    }
    // Rules are painted but not recorded; a page's items hold texts only.
    void linha(double x1, double y, double x2) { m_p.drawLine(QPointF(x1, y), QPointF(x2, y)); }

private:
    QPainter &m_p;
    PaginaRelatorio &m_pagina;
};

} // namespace

QList<PaginaRelatorio> TRelatorioInconsistencias::Print(QPagedPaintDevice *device)
{
    if (BeforePrint)
        BeforePrint();
    // Set before the painter begins, since the layout should not change while a page is being
    // painted, and before width and height are read below, which depend on the margins.
    device->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(6.35, 6.35, 6.35, 19.05),
                                      QPageLayout::Millimeter));
    QPainter p;
    // Fails, for instance, when the output cannot be opened; the exception leaves before any page
    // is recorded.
    if (!p.begin(device))
        throw std::runtime_error("Não foi possível iniciar a impressão do relatório.");

    const QRectF area(QPointF(0, 0), QSizeF(device->width(), device->height()));
    QFont normal(QStringLiteral("Helvetica"), 8);
    QFont negrito = normal;
    negrito.setBold(true);
    QFont titulo = negrito;
    titulo.setPointSize(12);
    p.setFont(normal);
    // Measured through the painter, so the height follows the device's resolution. The normal font
    // has to be set first, as the metrics are those of the current font.
    const double linhaAltura = p.fontMetrics().height() * 1.3;
    const double rodape = linhaAltura * 2;
    const QString emissao = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    auto x = [&](double share) { return area.left() + share * area.width(); };
    const QList<ColunaRelatorio> colunas = colunasRelatorio();

    QList<PaginaRelatorio> paginas;
    double y = 0;
    // Starts a page and leaves y just below the column titles. The device already has its first
    // page once the painter has begun, so newPage is called only from the second one on.
    auto abrePagina = [&] {
        if (!paginas.isEmpty())
            device->newPage();
        paginas.append(PaginaRelatorio());
        Pintor pintor(p, paginas.last());
        y = area.top();
        p.setFont(titulo);
        const double alturaTitulo = p.fontMetrics().height() * 1.4;
        pintor.texto(QRectF(area.left(), y, area.width(), alturaTitulo), Qt::AlignRight | Qt::AlignVCenter,
                     QCoreApplication::translate("U_ProcessarContabilizacaoInconsistencia", "Relação Inconsistências Contabilização"));
        y += alturaTitulo;
        p.setFont(negrito);
        pintor.texto(QRectF(area.left(), y, x(0.10) - area.left(), linhaAltura), Qt::AlignLeft | Qt::AlignVCenter,
                     QCoreApplication::translate("U_ProcessarContabilizacaoInconsistencia", "Empresa:"));
        p.setFont(normal);
        pintor.texto(QRectF(x(0.10), y, x(1.0) - x(0.10), linhaAltura), Qt::AlignLeft | Qt::AlignVCenter, pplbEmpresa);
        y += linhaAltura;
        p.setFont(negrito);
        pintor.texto(QRectF(area.left(), y, x(0.10) - area.left(), linhaAltura), Qt::AlignLeft | Qt::AlignVCenter,
                     QCoreApplication::translate("U_ProcessarContabilizacaoInconsistencia", "Período:"));
        p.setFont(normal);
        pintor.texto(QRectF(x(0.10), y, x(1.0) - x(0.10), linhaAltura), Qt::AlignLeft | Qt::AlignVCenter, pplbPeriodo);
        y += linhaAltura * 1.2;
        pintor.linha(area.left(), y, area.right());
        p.setFont(negrito);
        for (const ColunaRelatorio &c : colunas)
            pintor.texto(QRectF(x(c.inicio), y, x(c.fim) - x(c.inicio), linhaAltura), c.alinhamento | Qt::AlignVCenter, c.titulo);
        y += linhaAltura;
        pintor.linha(area.left(), y, area.right());
        y += linhaAltura * 0.3;
        // The row loop measures and paints with whatever font is current, so the header must hand
        // back the normal one.
        p.setFont(normal);
    };
    // Numbers the page by the size of the list, so it must run while the page is still the last
    // one, before abrePagina appends the next.
    auto fechaPagina = [&] {
        Pintor pintor(p, paginas.last());
        const double topo = area.bottom() - rodape;
        pintor.linha(area.left(), topo, area.right());
        // The three footer texts share this strip and differ only in alignment.
        const QRectF faixa(area.left(), topo + linhaAltura * 0.3, area.width(), linhaAltura);
        p.setFont(normal);
        pintor.texto(faixa, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kelda - Sistemas Corporativos - RB"));
        pintor.texto(faixa, Qt::AlignHCenter | Qt::AlignVCenter,
                     QCoreApplication::translate("U_ProcessarContabilizacaoInconsistencia", "Emissão: %1").arg(emissao));
        pintor.texto(faixa, Qt::AlignRight | Qt::AlignVCenter,
                     QCoreApplication::translate("U_ProcessarContabilizacaoInconsistencia", "Pag.: %1").arg(paginas.size()));
    };

    // Opened before the loop, so an empty query still prints one page with header and footer.
    abrePagina();
    for (m_dados->first(); !m_dados->eof(); m_dados->next()) {
        const ColunaRelatorio &desc = colunas.last();
        const QString descricao = m_dados->fieldByName(desc.campo).asString();
        // Only for measuring: the column's width with the page's full height, to leave room for
        // wrapping.
        const QRectF caixa(x(desc.inicio), 0, x(desc.fim) - x(desc.inicio), area.height());
        // With a line height of 100 the font is about 77 high, so three wrapped lines take about
        // 231 + 30 = 261. A row is never lower than one line.
        const double altura = qMax(linhaAltura, p.boundingRect(caixa, Qt::TextWordWrap | Qt::AlignLeft, descricao).height() + linhaAltura * 0.3);
        // Breaks when the row would reach into the footer. The header ends about 5.1 lines down
        // and one row brings y to about 6.2, so the limit of 6 means that at least one row is
        // already on the page. Without it, a description too tall for any page would leave behind
        // a page with nothing but its header.
        if (y + altura > area.bottom() - rodape && !paginas.last().itens.isEmpty() && y > area.top() + linhaAltura * 6) {
            fechaPagina();
            abrePagina();
        }
        // Made after the possible page break, so that it refers to the page now last.
        Pintor pintor(p, paginas.last());
        for (const ColunaRelatorio &c : colunas) {
            // Comparing addresses works because desc refers to an element of the very list being
            // looped over; a copy of the column would never match.
            const bool cresce = &c == &desc;
            const QString t = cresce ? descricao : textoCampo(m_dados->fieldByName(c.campo));
            const int flags = c.alinhamento | Qt::AlignTop | (cresce ? Qt::TextWordWrap : 0);
            pintor.texto(QRectF(x(c.inicio), y, x(c.fim) - x(c.inicio), cresce ? altura : linhaAltura), flags, t);
        }
        y += altura;
    }
    // The loop moved the cursor of the query the grid also uses. It goes back to the first row,
    // not to the one selected before printing.
    m_dados->first();
    fechaPagina();
    p.end();
    return paginas;
}

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QCoreApplication::translate("U_ProcessarContabilizacaoInconsistencia", "Inconsistências Contábeis"));
    resize(900, 480);

    B_Imprime = addSpeedButton(ToolBar1, QStringLiteral("B_Imprime"), QCoreApplication::translate("U_ProcessarContabilizacaoInconsistencia", "&Imprime"),
                               QCoreApplication::translate("U_ProcessarContabilizacaoInconsistencia", "Imprimir o relatório"), QStyle::SP_DialogSaveButton);
    connect(B_Imprime, &QToolButton::clicked, this, ExceptionHook::guarded([this] { B_ImprimeClick(); }));

    Q_Inconsistencia = new Query(QStringLiteral("Data_Base"));
    // i.* brings the whole descricao_erro for the report, while the 250-character cut serves the
    // grid.
    Q_Inconsistencia->sql() = {QStringLiteral("select i.*,"), QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
                               QStringLiteral("  from kelda_fis.inconsistencia_contabilizacao i"), QStringLiteral("order by i.data,"),
                               QStringLiteral("         i.especie")};
    cxGrid1 = new DBGrid(Q_Inconsistencia, clientArea());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setColumns({
        {QStringLiteral("CODIGO_EMPRESA"), QCoreApplication::translate("U_ProcessarContabilizacaoInconsistencia", "Empresa"), 70, QStringLiteral("0"), Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("DATA"), QCoreApplication::translate("U_ProcessarContabilizacaoInconsistencia", "Data"), 130, {}, Qt::AlignLeft | Qt::AlignVCenter},
        {QStringLiteral("CHAVE"), QCoreApplication::translate("U_ProcessarContabilizacaoInconsistencia", "Chave"), 100, {}, Qt::AlignLeft | Qt::AlignVCenter},
        {QStringLiteral("ESPECIE"), QCoreApplication::translate("U_ProcessarContabilizacaoInconsistencia", "Espécie"), 80, {}, Qt::AlignLeft | Qt::AlignVCenter},
        {QStringLiteral("DOCUMENTO"), QCoreApplication::translate("U_ProcessarContabilizacaoInconsistencia", "Documento"), 100, {}, Qt::AlignLeft | Qt::AlignVCenter},
        {QStringLiteral("DESCRICAO"), QCoreApplication::translate("U_ProcessarContabilizacaoInconsistencia", "Descrição"), 380, {}, Qt::AlignLeft | Qt::AlignVCenter},
    });
    clientLayout()->addWidget(cxGrid1, 1);
    footerEmpresa = new GridFooter(cxGrid1, QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Total:,0"), clientArea());
    clientLayout()->addWidget(footerEmpresa);

    Relatorio = new TRelatorioInconsistencias(Q_Inconsistencia);
    Relatorio->BeforePrint = [this] { RelatorioBeforePrint(); };
    // Comes last because it opens the list and needs query and grid in place. Called from a
    // constructor, it runs this class's version even if a derived class overrides it.
    FormCreate();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    // The report holds a plain pointer to the query and does not own it, so it goes first.
    delete Relatorio;
    delete Q_Inconsistencia;
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    TF_Single_Form5::FormCreate();
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    const QString hoje = DataServidor().toString(QStringLiteral("dd/MM/yyyy"));
    // Both ends are the server's current date, so the header names a single day.
    sPeriodoContabil = QCoreApplication::translate("U_ProcessarContabilizacaoInconsistencia", "%1 a %2").arg(hoje, hoje);
    reabreInconsistencias();
}

void TF_ProcessarContabilizacaoInconsistencia::reabreInconsistencias()
{
    // Closed first, so that opening through the grid runs the query anew.
    Q_Inconsistencia->close();
    cxGrid1->open();
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    Relatorio->pplbEmpresa = sEmpresaContabil;
    Relatorio->pplbPeriodo = sPeriodoContabil;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    QPrinter printer(QPrinter::HighResolution);
    // The dialog keeps a pointer to the printer; declared after it, the dialog is destroyed first.
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QCoreApplication::translate("U_ProcessarContabilizacaoInconsistencia", "Imprimir"));
    if (ModalRunner::exec(&dialog) != QDialog::Accepted)
        return;
    Relatorio->Print(&printer);
}
