#pragma once

#include <QDateTime>
#include <QWidget>

class JobStore;
class QLabel;
class QListWidget;

// The newest label and the list of jobs; picking a job shows its preview.
class PrinterWindow : public QWidget
{
    Q_OBJECT
public:
    PrinterWindow(JobStore &store, const QString &endpoints, QWidget *parent = nullptr);

private:
    void addJob(int job, const QDateTime &arrival, const QString &source, qint64 size, int labels);
    void showJob(int job);

    JobStore &m_store;
    QLabel *m_preview = nullptr;
    QListWidget *m_jobs = nullptr;
};
