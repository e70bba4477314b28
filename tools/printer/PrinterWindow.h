#pragma once

#include <QDateTime>
#include <QPixmap>
#include <QWidget>

class JobStore;
class QLabel;
class QListWidget;
class QScrollArea;

// The newest label and the list of jobs; picking a job shows its preview.
class PrinterWindow : public QWidget
{
    Q_OBJECT
public:
    PrinterWindow(JobStore &store, const QString &endpoints, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void addJob(int job, const QDateTime &arrival, const QString &source, qint64 size, int labels);
    void showJob(int job);
    void fitLabel();

    JobStore &m_store;
    QLabel *m_preview = nullptr;
    QListWidget *m_jobs = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPixmap m_label; // the shown job's preview at the printer's dots
};
