#include "JobStore.h"

#include "ZplRenderer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Jobs may hold what the plant prints: read and written by this account only.
constexpr QFileDevice::Permissions kPrivate = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

JobStore::JobStore(const QString &folder, int dpi, QObject *parent) : QObject(parent), m_folder(QDir(folder).absolutePath()), m_dpi(dpi)
{
    if (!QDir().mkpath(m_folder)) {
        m_error = QStringLiteral("cannot create the jobs folder %1").arg(m_folder);
        return;
    }
    m_last = highestKept();
    m_ready = true;
}

QString JobStore::bytesPath(int job) const
{
    return QDir(m_folder).filePath(QStringLiteral("job-%1.zpl").arg(job, 4, 10, QLatin1Char('0')));
}

QString JobStore::previewPath(int job, int label) const
{
    const QString number = QStringLiteral("%1").arg(job, 4, 10, QLatin1Char('0'));
    if (label <= 1)
        return QDir(m_folder).filePath(QStringLiteral("job-%1.png").arg(number));
    return QDir(m_folder).filePath(QStringLiteral("job-%1-%2.png").arg(number).arg(label));
}

// A folder reused from an earlier run goes on numbering after its last job.
int JobStore::highestKept() const
{
    static const QRegularExpression name(QStringLiteral("^job-(\\d+)\\.zpl$"));
    int highest = 0;
    const QStringList files = QDir(m_folder).entryList({QStringLiteral("job-*.zpl")}, QDir::Files);
    for (const QString &f : files) {
        const QRegularExpressionMatch m = name.match(f);
        if (m.hasMatch())
            highest = qMax(highest, m.captured(1).toInt());
    }
    return highest;
}

int JobStore::keep(const QByteArray &bytes, const QDateTime &arrival, const QString &source)
{
    if (!m_ready)
        return 0;
    const int job = ++m_last;
    // Written under a temporary name and renamed, so a reader never sees half a job.
    QSaveFile file(bytesPath(job));
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kPrivate) || file.write(bytes) != bytes.size() || !file.commit())
        return 0;
    QFile stamped(bytesPath(job));
    if (stamped.open(QIODevice::ReadWrite))
        stamped.setFileTime(arrival, QFileDevice::FileModificationTime);
    // A link planted in the folder's place of the log must not lead the printer's writes elsewhere.
    const QByteArray logPath = QFile::encodeName(QDir(m_folder).filePath(QStringLiteral("jobs.log")));
    const int fd = ::open(logPath.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    QFile log;
    if (fd >= 0 && !log.open(fd, QIODevice::Append | QIODevice::Text, QFileDevice::AutoCloseHandle))
        ::close(fd);
    if (log.isOpen()) {
        log.write(QStringLiteral("%1\t%2\t%3\t%4\n")
                      .arg(job, 4, 10, QLatin1Char('0'))
                      .arg(arrival.toString(Qt::ISODateWithMs), source)
                      .arg(bytes.size())
                      .toUtf8());
    }
    const int labels = render(job, bytes);
    emit jobKept(job, arrival, source, bytes.size(), labels);
    return job;
}

int JobStore::render(int job, const QByteArray &bytes)
{
    // Each label is written as it is drawn: a job of many labels holds one at a time.
    int label = 0;
    return ZplRenderer::render(bytes, m_dpi, m_memory, [this, job, &label](const QImage &image) {
        QSaveFile png(previewPath(job, ++label));
        if (png.open(QIODevice::WriteOnly) && png.setPermissions(kPrivate) && image.save(&png, "PNG"))
            png.commit();
    });
}
