#include "PlantSchema.h"

#include "DataError.h"
#include "PlantFiles.h"
#include "Sql.h"
#include "SqliteSequences.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <cerrno>
#include <cstring>

namespace PlantSchema {

namespace {

std::unique_ptr<Dialect> dialectOf(QSqlDatabase &db)
{
    return Dialect::forConnection(db);
}

Dialect::Engine engineOf(QSqlDatabase &db)
{
    return Dialect::engineOf(db);
}

void exec(QSqlDatabase &db, const QString &sql)
{
    Sql::exec(db, sql);
}

// Items of a parenthesised list, split on commas outside nested parentheses.
QStringList topLevelItems(const QString &body)
{
    QStringList items;
    int depth = 0;
    QString current;
    for (const QChar c : body) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        if (c == QLatin1Char(',') && depth == 0) {
            items << current.trimmed();
            current.clear();
            continue;
        }
        current.append(c);
    }
    if (!current.trimmed().isEmpty())
        items << current.trimmed();
    return items;
}

// A column added to an existing table can carry neither a key nor NOT NULL without a default.
QString addableDefinition(QString definition)
{
    definition.remove(QRegularExpression(QStringLiteral("\\bPRIMARY\\s+KEY\\b"), QRegularExpression::CaseInsensitiveOption));
    if (!definition.contains(QLatin1String("DEFAULT"), Qt::CaseInsensitive))
        definition.remove(QRegularExpression(QStringLiteral("\\bNOT\\s+NULL\\b"), QRegularExpression::CaseInsensitiveOption));
    return definition.trimmed();
}

void runScript(QSqlDatabase &db, const QString &script, QStringList *log)
{
    const auto dialect = dialectOf(db);
    const Dialect::Engine engine = dialect->engine();
    for (const QString &statement : splitStatements(script)) {
        const QList<Table> declared = tables(statement);
        if (!declared.isEmpty()) {
            const Table &t = declared.first();
            if (!dialect->tableExists(db, t.schema, t.name)) {
                for (const QString &s : rewriteFor(statement, engine))
                    exec(db, s);
                continue;
            }
            const QStringList have = dialect->columnNames(db, t.schema, t.name);
            for (const Column &c : t.columns) {
                if (have.contains(c.name))
                    continue;
                for (const QString &s :
                     rewriteFor(QStringLiteral("ALTER TABLE %1.%2 ADD COLUMN %3 %4").arg(t.schema, t.name, c.name, addableDefinition(c.definition)),
                                engine))
                    exec(db, s);
                if (log)
                    *log << QStringLiteral("added column %1.%2.%3").arg(t.schema, t.name, c.name);
            }
            continue;
        }
        for (const QString &s : rewriteFor(statement, engine))
            exec(db, s);
    }
}

void ensureSequences(QSqlDatabase &db, const QString &script)
{
    static const QRegularExpression re(QStringLiteral("^\\s*CREATE\\s+SEQUENCE\\s+([\\w.]+)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto dialect = dialectOf(db);
    for (const QString &statement : splitStatements(script)) {
        const auto m = re.match(statement);
        if (m.hasMatch())
            dialect->createSequence(db, m.captured(1).toLower());
    }
}

QString withoutSequences(const QString &script)
{
    static const QRegularExpression re(QStringLiteral("^\\s*CREATE\\s+SEQUENCE\\b"), QRegularExpression::CaseInsensitiveOption);
    QStringList kept;
    for (const QString &s : splitStatements(script)) {
        if (!re.match(s).hasMatch())
            kept << s;
    }
    return kept.join(QStringLiteral(";\n"));
}

void createBase(QSqlDatabase &db)
{
    if (engineOf(db) == Dialect::Engine::PostgreSQL) {
        for (const QString &schema : SqliteDialect::schemaNames())
            exec(db, QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + schema);
        exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS public.dual (dummy VARCHAR(1))"));
    } else {
        exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS main.dual (dummy VARCHAR(1))"));
    }
    if (!Sql::hasRow(db, QStringLiteral("SELECT 1 FROM dual")))
        exec(db, QStringLiteral("INSERT INTO dual (dummy) VALUES ('X')"));
}

// SQLite keeps its sequences in a file of their own, which the plant's connections never attach
// (see SqliteSequences); it is made here, outside any transaction, as ATTACH requires.
void createSequenceFile(QSqlDatabase &db)
{
    if (engineOf(db) != Dialect::Engine::SQLite)
        return;
    const QString file = QFileInfo(db.databaseName()).absoluteDir().filePath(SqliteSequences::fileName());
    PlantFiles::createPrivateFile(file);
    Sql::exec(db, QStringLiteral("ATTACH DATABASE ? AS kelda_sequence_file"), {file});
    try {
        exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS kelda_sequence_file.kelda_sequence (name TEXT PRIMARY KEY, value INTEGER NOT NULL)"));
    } catch (...) {
        exec(db, QStringLiteral("DETACH DATABASE kelda_sequence_file"));
        throw;
    }
    exec(db, QStringLiteral("DETACH DATABASE kelda_sequence_file"));
}

// Older plants kept the session tables as tables shared by every connection; they become views of the
// connection's own rows. What they held belonged to sessions long gone.
void replaceSharedSessionTables(QSqlDatabase &db)
{
    const auto dialect = dialectOf(db);
    const QList<QPair<QString, QString>> shared{{QStringLiteral("kelda"), QStringLiteral("kelda_session")},
                                                {QStringLiteral("kelda"), QStringLiteral("clausula_in")},
                                                {QStringLiteral("kelda_fis"), QStringLiteral("inconsistencia_contabilizacao")}};
    for (const auto &[schema, table] : shared) {
        if (dialect->tableExists(db, schema, table))
            exec(db, QStringLiteral("DROP TABLE %1.%2").arg(schema, table));
    }
}

// Plants of version 1 kept views and a trigger that call functions only the module's connections have,
// so that no other program could read the session views or insert a lot; they are made again in plain SQL.
bool replaceModuleOnlyObjects(QSqlDatabase &db, int before)
{
    if (before < 1 || before >= 2 || engineOf(db) != Dialect::Engine::SQLite)
        return false;
    // Dropping a view drops its triggers.
    exec(db, QStringLiteral("DROP VIEW IF EXISTS kelda.kelda_session"));
    exec(db, QStringLiteral("DROP VIEW IF EXISTS kelda.clausula_in"));
    exec(db, QStringLiteral("DROP VIEW IF EXISTS kelda_fis.inconsistencia_contabilizacao"));
    exec(db, QStringLiteral("DROP TRIGGER IF EXISTS kelda_pcp.lote_entrada_criacao"));
    return true;
}

void runEngineScripts(QSqlDatabase &db, int before, QStringList *log)
{
    replaceSharedSessionTables(db);
    if (replaceModuleOnlyObjects(db, before) && log)
        *log << QStringLiteral("session views and lot trigger in plain SQL");
    if (engineOf(db) == Dialect::Engine::PostgreSQL) {
        exec(db, resourceText(QStringLiteral("dialect_pg.sql")));
        exec(db, resourceText(QStringLiteral("functions_pg.sql")));
        exec(db, resourceText(QStringLiteral("oracle_pg.sql")));
        exec(db, resourceText(QStringLiteral("roles_pg.sql")));
        return;
    }
    for (const QString &statement : splitStatements(resourceText(QStringLiteral("dialect_sqlite.sql"))))
        exec(db, statement);
}

void setVersion(QSqlDatabase &db)
{
    exec(db, QStringLiteral("DELETE FROM kelda.schema_version"));
    exec(db, QStringLiteral("INSERT INTO kelda.schema_version (version) VALUES (%1)").arg(currentVersion));
}

} // namespace

QString resourceText(const QString &name)
{
    QFile f(QStringLiteral(":/plant/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw DataError(QStringLiteral("The plant database script %1 is missing from the build.").arg(name));
    return QString::fromUtf8(f.readAll());
}

namespace {

// A trigger's body holds statements of its own: the trigger ends with its END.
bool insideTriggerBody(const QString &current)
{
    static const QRegularExpression trigger(QStringLiteral("^\\s*CREATE\\s+(TEMP\\s+)?TRIGGER\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression end(QStringLiteral("\\bEND\\s*$"), QRegularExpression::CaseInsensitiveOption);
    return trigger.match(current).hasMatch() && !end.match(current).hasMatch();
}

} // namespace

QStringList splitStatements(const QString &script)
{
    QStringList out;
    QString current;
    bool inQuote = false;
    bool inDollar = false;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString &rawLine : lines) {
        if (!inQuote && !inDollar && rawLine.trimmed().startsWith(QLatin1String("--")))
            continue;
        for (int i = 0; i < rawLine.size(); ++i) {
            const QChar c = rawLine.at(i);
            if (!inQuote && c == QLatin1Char('$') && i + 1 < rawLine.size() && rawLine.at(i + 1) == QLatin1Char('$')) {
                inDollar = !inDollar;
                current.append(QStringLiteral("$$"));
                ++i;
                continue;
            }
            if (!inDollar && c == QLatin1Char('\''))
                inQuote = !inQuote;
            if (c == QLatin1Char(';') && !inQuote && !inDollar && !insideTriggerBody(current)) {
                if (!current.trimmed().isEmpty())
                    out << current.trimmed();
                current.clear();
                continue;
            }
            current.append(c);
        }
        current.append(QLatin1Char('\n'));
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

QList<Table> tables(const QString &script)
{
    static const QRegularExpression re(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\\w+)\\.(\\w+)\\s*\\((.*)\\)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression constraint(QStringLiteral("^(PRIMARY|UNIQUE|CONSTRAINT|CHECK|FOREIGN)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    QList<Table> out;
    for (const QString &statement : splitStatements(script)) {
        const auto m = re.match(statement);
        if (!m.hasMatch())
            continue;
        Table t{m.captured(1).toLower(), m.captured(2).toLower(), {}, statement};
        for (const QString &item : topLevelItems(m.captured(3))) {
            if (constraint.match(item).hasMatch())
                continue;
            const int space = int(item.indexOf(QRegularExpression(QStringLiteral("\\s"))));
            t.columns.append({item.left(space).toLower(), space < 0 ? QString() : item.mid(space + 1).trimmed()});
        }
        out << t;
    }
    return out;
}

QStringList rewriteFor(const QString &statement, Dialect::Engine engine)
{
    // An index, partial ones (a WHERE after the columns) too.
    static const QRegularExpression index(
        QStringLiteral("^\\s*CREATE\\s+(UNIQUE\\s+)?INDEX\\s+(\\w+)\\s+ON\\s+(\\w+)\\.(\\w+)\\s*(\\(.*?\\)(?:\\s+WHERE\\s+.+?)?)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression blob(QStringLiteral("\\bBLOB\\b"), QRegularExpression::CaseInsensitiveOption);
    const auto m = index.match(statement);
    if (engine == Dialect::Engine::SQLite) {
        if (m.hasMatch())
            return {QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2.%3 ON %4 %5")
                        .arg(m.captured(1).toUpper(), m.captured(3), m.captured(2), m.captured(4), m.captured(5))};
        return {statement};
    }
    if (m.hasMatch())
        return {QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3.%4 %5")
                    .arg(m.captured(1).toUpper(), m.captured(2), m.captured(3), m.captured(4), m.captured(5))};
    QString s = statement;
    s.replace(blob, QStringLiteral("BYTEA"));
    return {s};
}

void createSqliteFolder(const QString &folder)
{
    // The plant files hold the users' password hashes: the folder and its files are the station account's alone.
    if (!PlantFiles::createPrivateFolder(folder))
        throw DataError(QStringLiteral("Cannot create the plant database folder \"%1\".").arg(folder));
    const QFileInfo info(folder);
    if (!info.isWritable())
        throw DataError(QStringLiteral("The plant database folder \"%1\" is not writable.").arg(folder));
    const QString main = QDir(folder).filePath(SqliteDialect::mainFileName());
    if (!PlantFiles::createPrivateFile(main))
        throw DataError(QStringLiteral("Cannot create %1: %2").arg(main, QString::fromLocal8Bit(strerror(errno))));
}

int version(QSqlDatabase &db)
{
    const auto dialect = dialectOf(db);
    const bool marked = dialect->tableExists(db, QStringLiteral("kelda"), QStringLiteral("schema_version"));
    if (!marked) {
        if (dialect->holdsTablesBesidesDual(db))
            throw DataError(QStringLiteral("This database is not a plant database: it holds tables but no plant schema version. "
                                           "Nothing was changed."));
        return 0;
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT MAX(version) FROM kelda.schema_version")) || !q.next())
        throw DataError(QStringLiteral("Cannot read the plant schema version: %1").arg(q.lastError().text()));
    return q.value(0).toInt();
}

QString createOrUpgrade(QSqlDatabase &db)
{
    const int before = version(db);
    if (before > currentVersion)
        throw DataError(QStringLiteral("The plant database has schema version %1, newer than this program's %2.")
                            .arg(before)
                            .arg(currentVersion));
    QStringList log;
    createSequenceFile(db);
    dialectOf(db)->begin(db);
    try {
        createBase(db);
        const QString schema = resourceText(QStringLiteral("schema.sql")) + QStringLiteral(";\n")
            + resourceText(QStringLiteral("dialect.sql"));
        runScript(db, withoutSequences(schema), &log);
        ensureSequences(db, schema);
        runEngineScripts(db, before, &log);
        setVersion(db);
        if (!db.commit())
            throw DataError(QStringLiteral("Commit failed: %1").arg(db.lastError().text()));
    } catch (...) {
        db.rollback();
        throw;
    }
    // The connection that made the plant goes on as the module's: its session views need the tables.
    if (engineOf(db) == Dialect::Engine::SQLite)
        SqliteDialect::createSessionObjects(db);
    if (before == 0)
        return QStringLiteral("created plant database (schema version %1)").arg(currentVersion);
    if (log.isEmpty())
        return QStringLiteral("plant database is up to date (schema version %1)").arg(currentVersion);
    return QStringLiteral("upgraded plant database from version %1 to %2: %3").arg(before).arg(currentVersion).arg(log.join(QStringLiteral(", ")));
}

void advanceSequence(QSqlDatabase &db, const QString &name, qint64 value)
{
    dialectOf(db)->setSequence(db, name, value);
}

namespace {

// {{TODAY-N}} and {{TODAY+N}}: the date N days before or after today.
QString replaceRelativeDates(QString script, const QDate &today)
{
    static const QRegularExpression re(QStringLiteral("\\{\\{TODAY([+-])(\\d+)\\}\\}"));
    QRegularExpressionMatch m;
    while ((m = re.match(script)).hasMatch()) {
        const qint64 days = m.captured(2).toLongLong() * (m.captured(1) == QLatin1String("-") ? -1 : 1);
        script.replace(m.capturedStart(), m.capturedLength(), today.addDays(days).toString(QStringLiteral("yyyy-MM-dd")));
    }
    return script;
}

// The demo rows carry explicit ids; the ids the station draws later must start after them.
void advanceSequencesPastSeededRows(QSqlDatabase &db)
{
    struct Owner
    {
        const char *sequence;
        const char *table;
        const char *column;
    };
    // Box numbers of the demo lots are their lot ids, so the box-number sequence follows the lots.
    static const Owner owners[] = {
        {"kelda_pcp.sq_quarteio", "kelda_pcp.quarteio", "id_quarteio"},
        {"kelda_pcp.sq_lote_entrada", "kelda_pcp.lote_entrada", "id_lote_entrada"},
        {"kelda_pcp.sq_numero_caixa", "kelda_pcp.lote_entrada", "id_lote_entrada"},
        {"kelda_pcp.sq_historico_horas_tabela_pcp", "kelda_pcp.historico_horas_tabela_pcp", "id_historico_horas_tabela_pcp"},
        {"kelda_pcp.sq_conta_corrente_lote", "kelda_pcp.conta_corrente_lote", "id_conta_corrente_lote"},
    };
    for (const Owner &o : owners) {
        const qint64 highest =
            Sql::scalar(db, QStringLiteral("SELECT MAX(%1) FROM %2").arg(QLatin1String(o.column), QLatin1String(o.table))).toLongLong();
        if (highest > 0)
            advanceSequence(db, QLatin1String(o.sequence), highest);
    }
}

} // namespace

void seedDemo(QSqlDatabase &db, const QString &station, const QString &user)
{
    const QDateTime now = QDateTime::currentDateTime();
    QString script = replaceRelativeDates(resourceText(QStringLiteral("demo.sql")), now.date());
    script.replace(QStringLiteral("{{TODAY}}"), now.date().toString(QStringLiteral("yyyy-MM-dd")));
    script.replace(QStringLiteral("{{NOW}}"), now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    script.replace(QStringLiteral("{{STATION}}"), QString(station).replace(QLatin1Char('\''), QStringLiteral("''")));
    script.replace(QStringLiteral("{{USER}}"), QString(user).replace(QLatin1Char('\''), QStringLiteral("''")));
    dialectOf(db)->begin(db);
    try {
        for (const QString &statement : splitStatements(script))
            exec(db, statement);
        advanceSequencesPastSeededRows(db);
        if (!db.commit())
            throw DataError(QStringLiteral("Commit failed: %1").arg(db.lastError().text()));
    } catch (...) {
        db.rollback();
        throw;
    }
}

} // namespace PlantSchema
