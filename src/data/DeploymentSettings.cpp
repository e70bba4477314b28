#include "DeploymentSettings.h"

#include "DataError.h"

#include <QFile>
#include <QMutex>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file holds passwords, and its device map and printing settings decide where labels are written:
// like PostgreSQL's .pgpass it is used only when it is its owner's alone.
QString refusalOf(const QString &path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {}; // no file: the defaults
    if (st.st_uid != ::geteuid())
        return QStringLiteral("The settings file %1 belongs to another account; it holds passwords and is not used.").arg(path);
    if (st.st_mode & (S_IRWXG | S_IRWXO))
        return QStringLiteral("The settings file %1 can be read or changed by other accounts (mode %2); it holds passwords "
                              "and is not used. Make it its owner's alone: chmod 600 %1")
            .arg(path)
            .arg(st.st_mode & 0777, 3, 8, QLatin1Char('0'));
    return {};
}

void requirePrivate(const QString &path)
{
    const QString why = refusalOf(path);
    if (!why.isEmpty())
        throw DataError(why);
}

// Each section is read again for every label and port: one refusal is logged once, not every time.
void logOnce(const QString &why)
{
    static QMutex mutex;
    static QSet<QString> logged;
    const QMutexLocker lock(&mutex);
    if (!logged.contains(why)) {
        logged.insert(why);
        qWarning("%s", qPrintable(why));
    }
}

} // namespace

QString DeploymentSettings::filePath()
{
    const QString env = qEnvironmentVariable("QUARTEIO_SETTINGS");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/quarteio/quarteio.ini");
}

QString DeploymentSettings::usablePath()
{
    const QString path = filePath();
    const QString why = refusalOf(path);
    if (why.isEmpty())
        return path;
    logOnce(why);
    return {};
}

DeploymentSettings DeploymentSettings::load()
{
    DeploymentSettings s;
    const QString path = filePath();
    requirePrivate(path);
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("database"));
    s.serverName = ini.value(QStringLiteral("server_name")).toString();
    s.userName = ini.value(QStringLiteral("user_name"), s.userName).toString();
    s.password = ini.value(QStringLiteral("password")).toString();
    s.rolePassword = ini.value(QStringLiteral("role_password")).toString();
    return s;
}
