#pragma once

#include "ZplRenderer.h"

#include <QDateTime>
#include <QObject>
#include <QString>

// The printer's jobs folder: job N is kept byte for byte as job-NNNN.zpl, its labels previewed as
// job-NNNN.png (further labels of the same job as job-NNNN-2.png, ...), and one line per job is
// appended to jobs.log (number, time of arrival, source, size). Graphics a job downloads stay in the
// printer's memory for the labels of later jobs.
class JobStore : public QObject
{
    Q_OBJECT
public:
    explicit JobStore(const QString &folder, int dpi, QObject *parent = nullptr);

    bool isReady() const { return m_ready; }
    QString errorString() const { return m_error; }
    // Graphics the jobs downloaded, recalled by later labels.
    const ZplRenderer::GraphicsMemory &memory() const { return m_memory; }
    QString folder() const { return m_folder; }
    int dpi() const { return m_dpi; }

    // Stores one job and its previews; returns its number, 0 when it could not be written.
    int keep(const QByteArray &bytes, const QDateTime &arrival, const QString &source);

    QString bytesPath(int job) const;
    QString previewPath(int job, int label = 1) const;

signals:
    void jobKept(int job, const QDateTime &arrival, const QString &source, qint64 size, int labels);

private:
    int render(int job, const QByteArray &bytes);
    int highestKept() const;

    QString m_folder;
    int m_dpi = 203;
    ZplRenderer::GraphicsMemory m_memory;
    int m_last = 0;
    bool m_ready = false;
    QString m_error;
};
