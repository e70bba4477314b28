#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// quarteio-printer run headless as the tests' and the benchmarks' printer, in its own jobs folder: what a
// route sent is read back from the job files, byte for byte.
class VirtualPrinter
{
public:
    ~VirtualPrinter()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(3000))
                m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    bool start(const QStringList &extra = {})
    {
        m_process.setProgram(QStringLiteral(QUARTEIO_PRINTER));
        m_process.setArguments(QStringList{QStringLiteral("--no-window"), QStringLiteral("--tcp"), QStringLiteral("0"),
                                           QStringLiteral("--jobs"), m_jobs.path()} + extra);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(10000))
            return false;
        QByteArray out;
        const QDeadlineTimer deadline(20000);
        while (!out.contains("ready\n") && !deadline.hasExpired() && m_process.waitForReadyRead(int(deadline.remainingTime())))
            out += m_process.readAllStandardOutput();
        for (const QByteArray &line : out.split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.value(0) == "tcp")
                m_tcpPort = words.value(2).toUShort();
            else if (words.value(0) == "pty")
                m_ptyPath = QString::fromLocal8Bit(words.value(1));
        }
        return out.contains("ready\n") && m_tcpPort != 0;
    }

    quint16 tcpPort() const { return m_tcpPort; }
    QString ptyPath() const { return m_ptyPath; }
    QString jobsFolder() const { return m_jobs.path(); }

    QString jobPath(int job, const QString &extension = QStringLiteral("zpl")) const
    {
        return QDir(m_jobs.path()).filePath(QStringLiteral("job-%1.%2").arg(job, 4, 10, QLatin1Char('0')).arg(extension));
    }

    // How a caller waits for a job: a test turns the event loop meanwhile (the module's work goes on); a
    // benchmark that times the job looks every 0.2 ms without it, so that a figure is not rounded up to
    // the loop's turns.
    enum class Waiting { TurningEvents, Polling };

    // Whether the printer has kept job N within the time.
    bool waitKept(int job, const QString &extension = QStringLiteral("zpl"), int timeoutMs = 20000,
                  Waiting waiting = Waiting::TurningEvents) const
    {
        const QString path = jobPath(job, extension);
        QDeadlineTimer deadline(timeoutMs);
        while (!QFile::exists(path) && !deadline.hasExpired()) {
            if (waiting == Waiting::Polling)
                QThread::usleep(200);
            else
                QTest::qWait(20);
        }
        return QFile::exists(path);
    }

    // The bytes of job N once the printer has kept it; a null array when it never came.
    QByteArray waitJob(int job, const QString &extension = QStringLiteral("zpl"), int timeoutMs = 20000) const
    {
        waitKept(job, extension, timeoutMs);
        QFile f(jobPath(job, extension));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }

    // The printer's drawing of the first label of job N; a null image when none came.
    QImage waitPreview(int job, int timeoutMs = 20000) const
    {
        waitKept(job, QStringLiteral("png"), timeoutMs);
        return QImage(jobPath(job, QStringLiteral("png")));
    }

    // The smallest rectangle holding every dark pixel of a drawing; null when it is blank.
    static QRect inked(const QImage &image)
    {
        QRect r;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 128)
                    r = r.united(QRect(x, y, 1, 1));
            }
        }
        return r;
    }

    int jobCount() const
    {
        return int(QDir(m_jobs.path()).entryList({QStringLiteral("job-*.zpl")}, QDir::Files).size());
    }

private:
    QTemporaryDir m_jobs;
    QProcess m_process;
    quint16 m_tcpPort = 0;
    QString m_ptyPath;
};
