#include "PrinterWindow.h"

#include "DemoPlacement.h"
#include "JobStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

PrinterWindow::PrinterWindow(JobStore &store, const QString &endpoints, QWidget *parent) : QWidget(parent), m_store(store)
{
    setWindowTitle(QStringLiteral("quarteio-printer"));
    auto *layout = new QHBoxLayout(this);
    auto *side = new QVBoxLayout;
    auto *where = new QLabel(endpoints + QStringLiteral("\n") + store.folder(), this);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long jobs folder is cut rather than widen the window beyond its place beside the station.
    where->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    where->setToolTip(where->text());
    side->addWidget(where);
    m_jobs = new QListWidget(this);
    m_jobs->setObjectName(QStringLiteral("jobs"));
    side->addWidget(m_jobs, 1);
    layout->addLayout(side, 1);
    m_preview = new QLabel(tr("No label yet"), this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_preview);
    m_scroll->setWidgetResizable(true);
    layout->addWidget(m_scroll, 2);
    DemoPlacement::keepBesideStation(this, DemoPlacement::Window::Printer);
    connect(&store, &JobStore::jobKept, this, &PrinterWindow::addJob);
    connect(m_jobs, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            showJob(m_jobs->item(row)->data(Qt::UserRole).toInt());
    });
}

void PrinterWindow::addJob(int job, const QDateTime &arrival, const QString &source, qint64 size, int labels)
{
    auto *item = new QListWidgetItem(QStringLiteral("%1  %2  %3  %4 bytes, %5 label(s)")
                                         .arg(job, 4, 10, QLatin1Char('0'))
                                         .arg(arrival.toString(QStringLiteral("HH:mm:ss")), source)
                                         .arg(size)
                                         .arg(labels));
    item->setData(Qt::UserRole, job);
    m_jobs->insertItem(0, item);
    m_jobs->setCurrentRow(0);
}

void PrinterWindow::showJob(int job)
{
    m_label = QPixmap(m_store.previewPath(job));
    if (m_label.isNull()) {
        m_preview->setPixmap({});
        m_preview->setText(tr("Job %1 has no ZPL label to preview").arg(job));
        return;
    }
    fitLabel();
}

void PrinterWindow::fitLabel()
{
    if (m_label.isNull())
        return;
    // The whole label fits the window, never above the printer's dots; the PNG keeps them all.
    const QSize room = (m_scroll->viewport()->size() - QSize(2, 2)).boundedTo(m_label.size()).expandedTo(QSize(16, 16));
    m_preview->setPixmap(m_label.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void PrinterWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitLabel();
}
