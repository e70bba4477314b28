#include "HostSession.h"

#include "DataError.h"
#include "DemoSupervisor.h"
#include "PlantConnection.h"
#include "PlantSchema.h"
#include "RotinasBD.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

namespace HostSession {

namespace {

// The demo's supervisor login, made with the plant: its password is shown here once and kept nowhere
// in clear. A plant without it still works; only the supervisor's screens refuse.
QString supervisorLogin(QSqlDatabase &db)
{
    try {
        const QString password = DemoSupervisor::create(db);
        if (password.isEmpty())
            return QStringLiteral("; supervisor login %1: the server already has it, its password is unchanged").arg(DemoSupervisor::name());
        return QStringLiteral("; supervisor login %1, password %2 (shown only now; the plant keeps no copy in clear)")
            .arg(DemoSupervisor::name(), password);
    } catch (const std::exception &e) {
        return QStringLiteral("; the supervisor login could not be made: %1").arg(QString::fromUtf8(e.what()));
    }
}

} // namespace

QString ensureDemoPlant(const QString &address, const QString &user)
{
    const PlantConnection::Address a = PlantConnection::parse(address);
    if (a.engine == QLatin1String("sqlite"))
        PlantSchema::createSqliteFolder(a.folder);
    const QString name = QStringLiteral("demo-setup");
    const QString seedUser = a.engine == QLatin1String("sqlite") ? user : (user.isEmpty() ? a.user : user);
    QString said;
    {
        QSqlDatabase db = PlantConnection::open(address, name, user);
        const bool fresh = PlantSchema::version(db) == 0;
        said = PlantSchema::createOrUpgrade(db);
        if (fresh) {
            PlantSchema::seedDemo(db, NomeEstacao(), seedUser);
            said += QStringLiteral("; demo plant seeded for work station ") + NomeEstacao() + supervisorLogin(db);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return QStringLiteral("quarteio-host: ") + said;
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
