// Creates the plant database on SQLite or PostgreSQL, upgrades an older one in place, seeds the demo
// plant, and can add a year of production for measuring the station against a realistic database.
#include "DataError.h"
#include "DemoSupervisor.h"
#include "PasswordHash.h"
#include "PlantConnection.h"
#include "PlantRoles.h"
#include "PlantSchema.h"
#include "ProductionYear.h"
#include "QuarteioVersion.h"
#include "RotinasBD.h"
#include "Sql.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

namespace {

int fail(const QString &message)
{
    QTextStream(stderr) << "quarteio-plantdb: " << message << Qt::endl;
    return 1;
}

void setRolePassword(QSqlDatabase &db, const QString &role, const QString &password)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM kelda.kelda_role WHERE upper(role_name) = upper(?)"));
    q.addBindValue(role);
    if (!q.exec())
        throw DataError(q.lastError().text());
    q.prepare(QStringLiteral("INSERT INTO kelda.kelda_role (role_name, salt, password_hash) VALUES (?, ?, ?)"));
    q.addBindValue(role.toUpper());
    q.addBindValue(QStringLiteral("")); // the salt is part of the hash
    q.addBindValue(PasswordHash::make(password));
    if (!q.exec())
        throw DataError(q.lastError().text());
}

// One line of standard input, without its line end (a file written on Windows ends it with CR LF).
QString readPassword()
{
    QString line = QTextStream(stdin).readLine();
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

// The only place the supervisor's password is ever shown.
void reportSupervisor(QTextStream &out, const QString &password)
{
    if (password.isEmpty()) {
        out << "supervisor login " << DemoSupervisor::name() << ": the server already has it; its password is unchanged" << Qt::endl;
        return;
    }
    out << "supervisor login " << DemoSupervisor::name() << ", password " << password
        << " (shown only now; the plant keeps no copy in clear)" << Qt::endl;
}

void addOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral("Creates and upgrades the plant database"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("address"), QStringLiteral("sqlite:FOLDER or postgresql://user@host:port/db"));
    parser.addOption({QStringLiteral("demo"), QStringLiteral("Seed the demo plant (only into a new database)")});
    parser.addOption({QStringLiteral("station"), QStringLiteral("Work station name of the demo's devices"), QStringLiteral("name")});
    parser.addOption({QStringLiteral("user"),
                      QStringLiteral("PostgreSQL: the login, instead of the address's user; SQLite: the demo's user (default demo)"),
                      QStringLiteral("name")});
    parser.addOption({QStringLiteral("year"), QStringLiteral("Add a year of production: about N quartering records"), QStringLiteral("records")});
    parser.addOption({QStringLiteral("role-password-stdin"), QStringLiteral("Store the suite role's password, read from standard input")});
    parser.addOption({QStringLiteral("add-station"),
                      QStringLiteral("PostgreSQL: make the station login NAME (or give it a new password), its password read from "
                                     "standard input"),
                      QStringLiteral("name")});
}

// The demo plant, only into a new database (false for one that already holds a plant), and its supervisor.
bool seedDemo(QSqlDatabase &db, const QCommandLineParser &parser, const QString &user, bool fresh, QTextStream &out)
{
    if (!fresh)
        return false;
    const QString station = parser.isSet(QStringLiteral("station")) ? parser.value(QStringLiteral("station")).toUpper() : NomeEstacao();
    PlantSchema::seedDemo(db, station, user);
    out << "demo plant seeded for work station " << station << Qt::endl;
    try {
        reportSupervisor(out, DemoSupervisor::create(db));
    } catch (const DataError &e) {
        // The plant is usable without it; an account without the right to make roles says so here.
        QTextStream(stderr) << "quarteio-plantdb: the supervisor login was not made: " << e.message() << Qt::endl;
    }
    return true;
}

// A year of production of about that many records; false when the number is not a positive one.
bool addYear(QSqlDatabase &db, const QString &value, QTextStream &out)
{
    bool ok = false;
    const int records = value.toInt(&ok);
    if (!ok || records <= 0)
        return false;
    QElapsedTimer timer;
    timer.start();
    const ProductionYear::Result r = ProductionYear::generate(db, records);
    out << QStringLiteral("added %1 quartering records and %2 lots over %3 days in %4 s")
               .arg(r.records)
               .arg(r.lots)
               .arg(r.days)
               .arg(timer.elapsed() / 1000.0, 0, 'f', 1)
        << Qt::endl;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(QUARTEIO_VERSION));
    QCommandLineParser parser;
    addOptions(parser);
    parser.process(app);

    if (parser.positionalArguments().size() != 1)
        return fail(QStringLiteral("give one plant database address (see --help)"));
    const QString address = parser.positionalArguments().first();
    if (parser.isSet(QStringLiteral("add-station")) && parser.isSet(QStringLiteral("role-password-stdin")))
        return fail(QStringLiteral("--add-station and --role-password-stdin both read standard input: give one at a time"));
    QTextStream out(stdout);
    try {
        const PlantConnection::Address a = PlantConnection::parse(address);
        const bool sqlite = a.engine == QLatin1String("sqlite");
        if (sqlite)
            PlantSchema::createSqliteFolder(a.folder);
        // PostgreSQL logs in as the address says unless --user names another login.
        const QString login = parser.isSet(QStringLiteral("user")) ? parser.value(QStringLiteral("user"))
                                                                   : (sqlite ? QStringLiteral("demo") : QString());
        QSqlDatabase db = PlantConnection::open(address, QStringLiteral("plantdb"), login);
        const QString user = sqlite ? login : Sql::scalar(db, QStringLiteral("SELECT session_user")).toString();
        const bool fresh = PlantSchema::version(db) == 0;
        out << PlantSchema::createOrUpgrade(db) << Qt::endl;
        if (parser.isSet(QStringLiteral("demo")) && !seedDemo(db, parser, user, fresh, out))
            return fail(QStringLiteral("the demo plant is seeded only into a new database; this one already holds a plant"));
        if (parser.isSet(QStringLiteral("role-password-stdin"))) {
            const QString password = readPassword();
            setRolePassword(db, QStringLiteral("KELDA_USER"), password);
            out << "role password stored (salted hash)" << Qt::endl;
        }
        if (parser.isSet(QStringLiteral("add-station"))) {
            const QString name = parser.value(QStringLiteral("add-station"));
            const bool made = PlantRoles::addStation(db, name, readPassword());
            out << (made ? "station login " : "station login (new password) ") << PlantRoles::stationLoginName(name) << ", member of "
                << PlantRoles::stationRole() << Qt::endl;
        }
        if (parser.isSet(QStringLiteral("year")) && !addYear(db, parser.value(QStringLiteral("year")), out))
            return fail(QStringLiteral("--year takes a positive number of records"));
    } catch (const DataError &e) {
        return fail(e.message());
    }
    return 0;
}
