#include "HostSession.h"

#include "DataError.h"
#include "DemoSupervisor.h"
#include "PlantConnection.h"
#include "PlantRoles.h"
#include "PlantSchema.h"
#include "RotinasBD.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QSqlError>
#include <QSqlQuery>

#include <fcntl.h>
#include <unistd.h>

namespace HostSession {

namespace {

// Where the demo's supervisor password is kept for the person who started the demo: next to the SQLite
// plant, or in the host's own data folder for a server plant.
QString supervisorPasswordFolder(const PlantConnection::Address &a)
{
    if (a.engine == QLatin1String("sqlite"))
        return a.folder;
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

// Writes the password to a file only this account may read (created so, never widened after); its path,
// or an empty text when it could not be written.
QString writeSupervisorPassword(const QString &folder, const QString &password)
{
    if (!QDir().mkpath(folder))
        return {};
    const QString path = QDir(folder).filePath(QStringLiteral("supervisor-password.txt"));
    QFile::remove(path);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return {};
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    const QByteArray line = DemoSupervisor::name().toUtf8() + ' ' + password.toUtf8() + '\n';
    if (file.write(line) != line.size()) {
        file.close();
        QFile::remove(path);
        return {};
    }
    return path;
}

// The demo's supervisor login, made with the plant: its password goes to a private file and to the host's
// window once (a desktop start has no terminal), never to standard output. A plant without it still works;
// only the supervisor's screens refuse.
QString supervisorLogin(QSqlDatabase &db, const PlantConnection::Address &a, DemoPassword *shown)
{
    try {
        const QString password = DemoSupervisor::create(db);
        if (password.isEmpty())
            return QStringLiteral("; supervisor login %1: the server already has it, its password is unchanged").arg(DemoSupervisor::name());
        const QString file = writeSupervisorPassword(supervisorPasswordFolder(a), password);
        if (shown)
            *shown = {DemoSupervisor::name(), password, file};
        if (file.isEmpty())
            return QStringLiteral("; supervisor login %1, its password shown once in the window (no file could be written)").arg(DemoSupervisor::name());
        return QStringLiteral("; supervisor login %1, its password in %2 (readable only by this account)").arg(DemoSupervisor::name(), file);
    } catch (const std::exception &e) {
        return QStringLiteral("; the supervisor login could not be made: %1").arg(QString::fromUtf8(e.what()));
    }
}

} // namespace

QString ensureDemoPlant(const QString &address, const QString &user, DemoPassword *supervisor, StationLogin *station)
{
    const PlantConnection::Address a = PlantConnection::parse(address);
    const bool sqlite = a.engine == QLatin1String("sqlite");
    if (sqlite)
        PlantSchema::createSqliteFolder(a.folder);
    const QString name = QStringLiteral("demo-setup");
    const QString stationLogin = !sqlite && user.isEmpty() && station ? QStringLiteral("quarteio_demo_station") : QString();
    const QString seedUser = sqlite ? user : (!user.isEmpty() ? user : (stationLogin.isEmpty() ? a.user : stationLogin));
    QString said;
    {
        QSqlDatabase db = PlantConnection::open(address, name, user);
        const bool fresh = PlantSchema::version(db) == 0;
        said = PlantSchema::createOrUpgrade(db);
        if (fresh) {
            PlantSchema::seedDemo(db, NomeEstacao(), seedUser);
            said += QStringLiteral("; demo plant seeded for work station ") + NomeEstacao() + supervisorLogin(db, a, supervisor);
        }
        if (!stationLogin.isEmpty()) {
            *station = {stationLogin, DemoSupervisor::newPassword()};
            PlantRoles::addStation(db, station->user, station->password);
            said += QStringLiteral("; the station runs as the station login ") + station->user;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return QStringLiteral("quarteio-host: ") + said;
}

void showSupervisorPassword(const DemoPassword &supervisor)
{
    if (supervisor.password.isEmpty())
        return;
    QString text = QStringLiteral("The demo plant was created with a supervisor login for the classification label "
                                  "copies (F10).\n\nUser: %1\nPassword: %2\n\nThis is the only time it is shown; the plant keeps "
                                  "only its hash.")
                       .arg(supervisor.user, supervisor.password);
    if (!supervisor.file.isEmpty())
        text += QStringLiteral(" A copy readable only by your account is in %1; delete it once you have noted the password.")
                    .arg(supervisor.file);
    // Answered before the list screen opens: that screen is modal, so a box left open beside it could never be
    // closed and would stay over the station's weights.
    QMessageBox box(QMessageBox::Information, QStringLiteral("Quarteio demo"), text);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

void setCompany(QSqlDatabase &db, int company)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT pkg_kelda_set_empresa(?) FROM dual"));
    q.addBindValue(company);
    if (!q.exec())
        throw DataError(QStringLiteral("Cannot set the session's company: %1").arg(q.lastError().text()));
}

void writeSessionRows(QSqlDatabase &db, const QString &address, const QString &user, const QString &language)
{
    const QList<QPair<QString, QString>> params{
        {QStringLiteral("SERVER NAME"), PlantConnection::describe(address)},
        {QStringLiteral("USER NAME"), user},
        {QStringLiteral("NET PROTOCOL"), QStringLiteral("TNS")},
        {QStringLiteral("OPEN MODE"), QStringLiteral("READ/WRITE")},
        {QStringLiteral("SQLPASSTHRU MODE"), QStringLiteral("SHARED AUTOCOMMIT")},
        {QStringLiteral("LANGUAGE"), language},
        {QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1")},
    };
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO kelda.kelda_session (name, c_value, n_value) VALUES (?, ?, ?)"));
    int order = 0;
    for (const auto &p : params) {
        q.addBindValue(QStringLiteral("*BDE*") + p.first);
        q.addBindValue(p.second);
        q.addBindValue(++order);
        if (!q.exec())
            throw DataError(QStringLiteral("Cannot write the session parameters: %1").arg(q.lastError().text()));
    }
}

} // namespace HostSession
