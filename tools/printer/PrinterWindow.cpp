#include "PrinterWindow.h"

#include "JobStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

PrinterWindow::PrinterWindow(JobStore &store, const QString &endpoints, QWidget *parent) : QWidget(parent), m_store(store)
{
    setWindowTitle(QStringLiteral("quarteio-printer"));
    auto *layout = new QHBoxLayout(this);
    auto *side = new QVBoxLayout;
    auto *where = new QLabel(endpoints + QStringLiteral("\n") + store.folder(), this);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    side->addWidget(where);
    m_jobs = new QListWidget(this);
    m_jobs->setObjectName(QStringLiteral("jobs"));
    side->addWidget(m_jobs, 1);
    layout->addLayout(side);
    m_preview = new QLabel(tr("No label yet"), this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setAlignment(Qt::AlignCenter);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(m_preview);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll, 1);
    resize(900, 700);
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
    const QPixmap label(m_store.previewPath(job));
    if (label.isNull()) {
        m_preview->setPixmap({});
        m_preview->setText(tr("Job %1 has no ZPL label to preview").arg(job));
        return;
    }
    // Shown at most at screen size; the PNG keeps the printer's dots.
    m_preview->setPixmap(label.scaled(label.size().boundedTo(QSize(800, 1000)), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
