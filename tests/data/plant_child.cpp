// A second process on a test plant, for the tests of what happens between processes:
//   plant_child pairs ADDRESS      writes the same id into three schema files, one transaction per id, until killed;
//                                  says "go" once the first is committed
//   plant_child hold ADDRESS MS    takes the write lock, says "holding", keeps it MS milliseconds, commits
//   plant_child session ADDRESS    leaves rows in the session tables and ends
#include "DataError.h"
#include "Dialect.h"
#include "PlantConnection.h"
#include "Sql.h"

#include <QCoreApplication>
#include <QThread>
#include <QTextStream>

namespace {

void writePairs(QSqlDatabase &db, const Dialect &dialect, QTextStream &out)
{
    qint64 id = Sql::scalar(db, QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM kelda.par_um")).toLongLong();
    for (qint64 first = id + 1;; ) {
        ++id;
        dialect.begin(db);
        for (const char *table : {"kelda.par_um", "kelda_pcp.par_dois", "kelda_ven.par_tres"})
            Sql::exec(db, QStringLiteral("INSERT INTO %1 (id, texto) VALUES (?, ?)").arg(QLatin1String(table)),
                      {id, QString(200, QLatin1Char('x'))});
        if (!db.commit())
            throw DataError(QStringLiteral("commit failed"));
        if (id == first)
            out << "go" << Qt::endl; // one transaction is in: the next are the ones to interrupt
    }
}

void holdWriteLock(QSqlDatabase &db, const Dialect &dialect, int ms, QTextStream &out)
{
    dialect.begin(db);
    Sql::exec(db, QStringLiteral("INSERT INTO kelda.par_um (id, texto) VALUES (-1, 'hold')"));
    out << "holding" << Qt::endl;
    QThread::msleep(ms);
    if (!db.commit())
        throw DataError(QStringLiteral("commit failed"));
    out << "done" << Qt::endl;
}

void leaveSessionRows(QSqlDatabase &db)
{
    const auto dialect = Dialect::forConnection(db);
    Sql::exec(db, dialect->statementFor(QStringLiteral("INSERT INTO kelda.kelda_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '1', 1)")));
    Sql::exec(db, dialect->statementFor(QStringLiteral("INSERT INTO kelda.clausula_in (chave, numero) VALUES (99, 1)")));
    Sql::exec(db, dialect->statementFor(QStringLiteral("INSERT INTO kelda_fis.inconsistencia_contabilizacao (codigo_empresa, chave) VALUES (1, 'x')")));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.size() < 3)
        return 2;
    try {
        QSqlDatabase db = PlantConnection::open(args.at(2), QStringLiteral("child"));
        const auto dialect = Dialect::forConnection(db);
        if (args.at(1) == QLatin1String("pairs"))
            writePairs(db, *dialect, out);
        else if (args.at(1) == QLatin1String("session"))
            leaveSessionRows(db);
        else if (args.at(1) == QLatin1String("hold") && args.size() > 3)
            holdWriteLock(db, *dialect, args.at(3).toInt(), out);
        else
            return 2;
    } catch (const DataError &e) {
        QTextStream(stderr) << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
