#include "Dialect.h"

#include "DataLog.h"
#include "DataError.h"
#include "NullOrdering.h"
#include "PasswordHash.h"
#include "PlantFiles.h"
#include "PlantFunctions.h"
#include "OracleDialect.h"
#include "Sql.h"
#include "SqliteSequences.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

#include <cerrno>
#include <csignal>

namespace {

const QString kIsoFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.data());
}

QString textArg(sqlite3_value *v)
{
    const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return t ? QString::fromUtf8(t) : QString();
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// Server clock, to the second, as the stored timestamps are written.
void fnSysdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultText(ctx, QDateTime::currentDateTime().toString(kIsoFormat));
}

// A setting kept with the connection's other session settings, as the calling function's result; when
// missing, empty text or the error given.
void resultSetting(sqlite3_context *ctx, const char *name, const char *missingError)
{
    sqlite3 *db = sqlite3_context_db_handle(ctx);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM temp.kelda_session_setting WHERE name = ?1", -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        return;
    }
    sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
    if (sqlite3_step(st) == SQLITE_ROW)
        sqlite3_result_value(ctx, sqlite3_column_value(st, 0));
    else if (missingError)
        sqlite3_result_error(ctx, missingError, -1);
    else
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
    sqlite3_finalize(st);
}

// The session's user.
void fnKeldaUser(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultSetting(ctx, "kelda.session_user", nullptr);
}

// The connection's key in the session tables.
void fnSessionId(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultSetting(ctx, "kelda.session_id", "the connection has no session key");
}

// Whether the connection that owned a session key has ended: its process on this computer is gone.
void fnSessionEnded(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const QStringList parts = textArg(argv[0]).split(QLatin1Char(':'));
    if (parts.size() != 3 || parts.at(0) != QSysInfo::machineHostName())
        return sqlite3_result_int(ctx, 0);
    const pid_t pid = pid_t(parts.at(1).toLongLong());
    sqlite3_result_int(ctx, pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH ? 1 : 0);
}

// Keeps a session setting on the connection; an existing one is replaced or kept.
void storeSetting(sqlite3 *h, const char *name, const QString &value, bool replace)
{
    sqlite3_stmt *st = nullptr;
    const char *sql = replace ? "INSERT OR REPLACE INTO temp.kelda_session_setting (name, value) VALUES (?1, ?2)"
                              : "INSERT OR IGNORE INTO temp.kelda_session_setting (name, value) VALUES (?1, ?2)";
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK)
        throw DataError(QStringLiteral("Cannot record the session's %1: %2").arg(QLatin1String(name), QString::fromUtf8(sqlite3_errmsg(h))));
    const QByteArray v = value.toUtf8();
    sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throw DataError(QStringLiteral("Cannot record the session's %1: %2").arg(QLatin1String(name), QString::fromUtf8(sqlite3_errmsg(h))));
}

void storeSessionUser(sqlite3 *h, const QString &user)
{
    storeSetting(h, "kelda.session_user", user, true);
}

// A key no other connection has had: computer, process and a random number. A connection prepared again
// (the host's, handed over) keeps its key.
void storeSessionId(sqlite3 *h)
{
    storeSetting(h,
                 "kelda.session_id",
                 QStringLiteral("%1:%2:%3")
                     .arg(QSysInfo::machineHostName())
                     .arg(QCoreApplication::applicationPid())
                     .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0')),
                 false);
}

QDateTime parseIso(const QString &s)
{
    QDateTime d = QDateTime::fromString(s, kIsoFormat);
    if (!d.isValid())
        d = QDateTime::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    return d;
}

void fnTruncDate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QDateTime d = parseIso(textArg(argv[0]));
    if (!d.isValid())
        return sqlite3_result_null(ctx);
    resultText(ctx, d.date().startOfDay().toString(kIsoFormat));
}

void fnAddDays(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QDateTime d = parseIso(textArg(argv[0]));
    if (!d.isValid())
        return sqlite3_result_null(ctx);
    const qint64 seconds = qRound64(sqlite3_value_double(argv[1]) * 86400.0);
    resultText(ctx, d.addSecs(seconds).toString(kIsoFormat));
}

struct AggState
{
    QString *text;
};

void aggStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    auto *state = static_cast<AggState *>(sqlite3_aggregate_context(ctx, sizeof(AggState)));
    if (!state)
        return sqlite3_result_error_nomem(ctx);
    if (!state->text) {
        state->text = new QString(textArg(argv[0]));
        return;
    }
    state->text->append(textArg(argv[1]));
    state->text->append(textArg(argv[0]));
}

void aggFinal(sqlite3_context *ctx)
{
    auto *state = static_cast<AggState *>(sqlite3_aggregate_context(ctx, 0));
    if (!state || !state->text)
        return sqlite3_result_null(ctx);
    resultText(ctx, *state->text);
    delete state->text;
    state->text = nullptr;
}

// Replaces an older hash of a role's password by a new one, now that the password is known.
void renewRoleHash(sqlite3 *db, const QByteArray &role, const QString &password)
{
    sqlite3_stmt *st = nullptr;
    const char *sql = "UPDATE kelda.kelda_role SET salt = '', password_hash = ?1 WHERE upper(role_name) = ?2";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return;
    const QByteArray hashed = PasswordHash::make(password).toLatin1();
    sqlite3_bind_text(st, 1, hashed.constData(), int(hashed.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, role.constData(), int(role.size()), SQLITE_TRANSIENT);
    sqlite3_step(st); // a plant that cannot be written now keeps the older hash until the next time
    sqlite3_finalize(st);
}

// Checks a role's password against its salted hash; SQLite has no roles of its own to switch to.
void fnSetRole(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3 *db = sqlite3_context_db_handle(ctx);
    const QString role = textArg(argv[0]).trimmed().toUpper();
    const QString password = textArg(argv[1]);
    sqlite3_stmt *st = nullptr;
    const char *sql = "SELECT salt, password_hash FROM kelda.kelda_role WHERE upper(role_name) = ?1";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        return;
    }
    const QByteArray roleUtf8 = role.toUtf8();
    sqlite3_bind_text(st, 1, roleUtf8.constData(), int(roleUtf8.size()), SQLITE_TRANSIENT);
    bool granted = false;
    bool legacy = false;
    if (sqlite3_step(st) == SQLITE_ROW) {
        const QString salt = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        const QString hash = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        granted = PasswordHash::verify(password, hash, salt);
        legacy = PasswordHash::isLegacy(hash);
    } else {
        PasswordHash::refuse(password); // an unknown role costs what a wrong password does
    }
    sqlite3_finalize(st);
    if (!granted) {
        const QByteArray msg = "invalid password for role " + roleUtf8;
        sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
        return;
    }
    if (legacy)
        renewRoleHash(db, roleUtf8, password);
    sqlite3_result_int(ctx, 1);
}

void registerHelpers(sqlite3 *h)
{
    const int flags = SQLITE_UTF8;
    sqlite3_create_function_v2(h, "sysdate", 0, flags, nullptr, fnSysdate, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "kelda_user", 0, flags, nullptr, fnKeldaUser, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "kelda_session_id", 0, flags, nullptr, fnSessionId, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "kelda_session_ended", 1, flags, nullptr, fnSessionEnded, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "trunc_date", 1, flags | SQLITE_DETERMINISTIC, nullptr, fnTruncDate, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "add_days", 2, flags | SQLITE_DETERMINISTIC, nullptr, fnAddDays, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "kelda_set_role", 2, flags, nullptr, fnSetRole, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "string_agg", 2, flags, nullptr, nullptr, aggStep, aggFinal, nullptr);
    SqliteSequences::registerOn(h);
}

struct HelperFunction
{
    const char *name;
    int args;
};

const HelperFunction kHelpers[] = {{"sysdate", 0},  {"kelda_user", 0}, {"kelda_session_id", 0}, {"kelda_session_ended", 1}, {"trunc_date", 1},     {"add_days", 2},
                                   {"kelda_set_role", 2}, {"string_agg", 2}};

void unregisterHelpers(sqlite3 *h)
{
    for (const HelperFunction &f : kHelpers)
        sqlite3_create_function_v2(h, f.name, f.args, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
    SqliteSequences::unregisterFrom(h);
}

// The session tables as the module's own connection sees them: TEMP views of the same names over the
// rows of the connection's key. The plant's persistent views (plain SQL, for any other program) keep to
// the rows with the empty key. TEMP triggers resolve unqualified names in every schema; the base tables'
// names are the plant's only.
const char *const kSessionViews =
    "CREATE TEMP VIEW IF NOT EXISTS kelda_session AS"
    "  SELECT name, c_value, n_value FROM kelda.kelda_session_base WHERE sessao = kelda_session_id();"
    "CREATE TEMP TRIGGER IF NOT EXISTS kelda_session_insert INSTEAD OF INSERT ON kelda_session BEGIN"
    "  INSERT INTO kelda_session_base (sessao, name, c_value, n_value)"
    "  VALUES (kelda_session_id(), NEW.name, NEW.c_value, NEW.n_value);"
    "END;"
    "CREATE TEMP TRIGGER IF NOT EXISTS kelda_session_delete INSTEAD OF DELETE ON kelda_session BEGIN"
    "  DELETE FROM kelda_session_base WHERE sessao = kelda_session_id() AND name IS OLD.name AND c_value IS OLD.c_value"
    "     AND n_value IS OLD.n_value;"
    "END;"
    "CREATE TEMP VIEW IF NOT EXISTS clausula_in AS"
    "  SELECT chave, numero, data, caracter FROM kelda.clausula_in_base WHERE sessao = kelda_session_id();"
    "CREATE TEMP TRIGGER IF NOT EXISTS clausula_in_insert INSTEAD OF INSERT ON clausula_in BEGIN"
    "  INSERT INTO clausula_in_base (sessao, chave, numero, data, caracter)"
    "  VALUES (kelda_session_id(), NEW.chave, NEW.numero, NEW.data, NEW.caracter);"
    "END;"
    "CREATE TEMP TRIGGER IF NOT EXISTS clausula_in_delete INSTEAD OF DELETE ON clausula_in BEGIN"
    "  DELETE FROM clausula_in_base WHERE sessao = kelda_session_id() AND chave IS OLD.chave AND numero IS OLD.numero"
    "     AND data IS OLD.data AND caracter IS OLD.caracter;"
    "END;"
    "CREATE TEMP VIEW IF NOT EXISTS inconsistencia_contabilizacao AS"
    "  SELECT codigo_empresa, data, chave, especie, documento, descricao_erro"
    "    FROM kelda_fis.inconsistencia_contabilizacao_base WHERE sessao = kelda_session_id();"
    "CREATE TEMP TRIGGER IF NOT EXISTS inconsistencia_contabilizacao_insert INSTEAD OF INSERT ON inconsistencia_contabilizacao BEGIN"
    "  INSERT INTO inconsistencia_contabilizacao_base (sessao, codigo_empresa, data, chave, especie, documento, descricao_erro)"
    "  VALUES (kelda_session_id(), NEW.codigo_empresa, NEW.data, NEW.chave, NEW.especie, NEW.documento, NEW.descricao_erro);"
    "END;"
    "CREATE TEMP TRIGGER IF NOT EXISTS inconsistencia_contabilizacao_delete INSTEAD OF DELETE ON inconsistencia_contabilizacao BEGIN"
    "  DELETE FROM inconsistencia_contabilizacao_base WHERE sessao = kelda_session_id() AND codigo_empresa IS OLD.codigo_empresa"
    "     AND data IS OLD.data AND chave IS OLD.chave AND especie IS OLD.especie AND documento IS OLD.documento"
    "     AND descricao_erro IS OLD.descricao_erro;"
    "END;";

// The user who created a lot, which only the module knows; the plant's own trigger fills in the rest.
const char *const kLotCreator =
    "CREATE TEMP TRIGGER IF NOT EXISTS lote_entrada_usuario_criacao AFTER INSERT ON kelda_pcp.lote_entrada"
    " WHEN NEW.usuario_criacao IS NULL BEGIN"
    "  UPDATE lote_entrada SET usuario_criacao = trim(kelda_user()) WHERE id_lote_entrada = NEW.id_lote_entrada;"
    "END;";

// Dropping a view drops its triggers.
const char *const kDropSessionObjects = "DROP TRIGGER IF EXISTS temp.lote_entrada_usuario_criacao;"
                                        "DROP VIEW IF EXISTS temp.kelda_session;"
                                        "DROP VIEW IF EXISTS temp.clausula_in;"
                                        "DROP VIEW IF EXISTS temp.inconsistencia_contabilizacao;";

void execScript(sqlite3 *h, const char *script)
{
    char *error = nullptr;
    if (sqlite3_exec(h, script, nullptr, nullptr, &error) == SQLITE_OK)
        return;
    const QString text = QString::fromUtf8(error ? error : sqlite3_errmsg(h));
    sqlite3_free(error);
    throw DataError(QStringLiteral("Cannot make the connection's session views: %1").arg(text));
}

bool hasSessionKey(QSqlDatabase &db)
{
    try {
        return Sql::hasRow(db, QStringLiteral("SELECT 1 FROM temp.kelda_session_setting WHERE name = 'kelda.session_id'"));
    } catch (const DataError &e) {
        qCDebug(lcData).noquote() << "session setting table not read:" << e.message();
        return false;
    }
}

const QRegularExpression &isoTimestamp()
{
    static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    return re;
}

} // namespace

Dialect::Engine Dialect::engineOf(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QSQLITE") ? Engine::SQLite : Engine::PostgreSQL;
}

std::unique_ptr<Dialect> Dialect::forConnection(const QSqlDatabase &db)
{
    if (db.driverName() == QLatin1String("QSQLITE"))
        return std::make_unique<SqliteDialect>();
    if (db.driverName() == QLatin1String("QPSQL"))
        return std::make_unique<PostgresDialect>();
    throw DataError(QStringLiteral("Database driver %1 is not supported; use SQLite or PostgreSQL.").arg(db.driverName()));
}

QVariant Dialect::fromDatabase(const QVariant &value) const
{
    if (value.isNull())
        return value;
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QDate:
        return value.toDate().startOfDay();
    default:
        return value;
    }
}

QString Dialect::valueAsText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDateTime: return value.toDateTime().toString(kIsoFormat);
    case QMetaType::QDate: return value.toDate().startOfDay().toString(kIsoFormat);
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return QString::number(value.toLongLong()); // a byte is a number here, not a character
    default: return value.toString();
    }
}

const QStringList &SqliteDialect::schemaNames()
{
    static const QStringList names{QStringLiteral("kelda"),     QStringLiteral("kelda_pcp"), QStringLiteral("kelda_ven"),
                                   QStringLiteral("kelda_pec"), QStringLiteral("kelda_mat"), QStringLiteral("kelda_fis"),
                                   QStringLiteral("kelda_rh")};
    return names;
}

namespace {

QStringList attachedSchemas(QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA database_list")))
        throw DataError(q.lastError().text(), QStringLiteral("PRAGMA database_list"));
    QStringList attached;
    while (q.next())
        attached << q.value(1).toString();
    return attached;
}

// A rollback journal on every file (a file once switched to WAL keeps it in its header), so that a
// transaction over several schema files commits atomically.
void requireRollbackJournal(QSqlDatabase &db, const QString &schema, const QString &file)
{
    QString mode;
    try {
        mode = Sql::scalar(db, QStringLiteral("PRAGMA %1.journal_mode = DELETE").arg(schema)).toString();
    } catch (const DataError &e) {
        mode = e.message();
    }
    if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        throw DataError(QStringLiteral("The plant database file %1 cannot be switched back to a rollback journal (%2; another "
                                       "program may hold it open): a transaction over several "
                                       "schema files would not commit atomically, so the plant is not opened.")
                            .arg(file, mode));
}

// Session rows of connections whose process has ended; a plant that is busy or older is left as it is.
void removeRowsOfEndedSessions(QSqlDatabase &db)
{
    static const char *const tables[] = {"kelda.kelda_session_base", "kelda.clausula_in_base", "kelda_fis.inconsistencia_contabilizacao_base"};
    for (const char *table : tables) {
        QSqlQuery q(db);
        const QString where = QStringLiteral(" FROM %1 WHERE kelda_session_ended(sessao) = 1").arg(QLatin1String(table));
        if (q.exec(QStringLiteral("SELECT 1") + where + QStringLiteral(" LIMIT 1")) && q.next())
            q.exec(QStringLiteral("DELETE") + where);
    }
}

void attachSchemas(QSqlDatabase &db, const QString &folder)
{
    const QStringList attached = attachedSchemas(db);
    requireRollbackJournal(db, QStringLiteral("main"), db.databaseName());
    for (const QString &schema : SqliteDialect::schemaNames()) {
        const QString file = QDir(folder).filePath(schema + QStringLiteral(".db"));
        if (!attached.contains(schema)) {
            PlantFiles::createPrivateFile(file); // SQLite would create it readable by everyone
            QSqlQuery q(db);
            q.prepare(QStringLiteral("ATTACH DATABASE ? AS ") + schema);
            q.addBindValue(file);
            if (!q.exec())
                throw DataError(QStringLiteral("Cannot attach schema %1 (%2): %3").arg(schema, file, q.lastError().text()));
        }
        requireRollbackJournal(db, schema, file);
    }
}

} // namespace

void SqliteDialect::prepareConnection(QSqlDatabase &db, const QString &sessionUser) const
{
    sqlite3 *h = handleOf(db);
    if (!h)
        throw DataError(QStringLiteral("The SQLite connection has no native handle."));
    attachSchemas(db, QFileInfo(db.databaseName()).absolutePath());
    // LIKE compares as on PostgreSQL: a lookup's exact mode is exact.
    Sql::exec(db, QStringLiteral("PRAGMA case_sensitive_like = ON"));
    // The plant's routines first: they make the session tables the helpers keep the user in.
    PlantFunctions::registerSqlite(h);
    registerHelpers(h);
    OracleDialect::registerSqlite(h);
    storeSessionUser(h, sessionUser);
    storeSessionId(h);
    createSessionObjects(db);
    removeRowsOfEndedSessions(db);
}

void SqliteDialect::createSessionObjects(QSqlDatabase &db)
{
    sqlite3 *h = handleOf(db);
    if (!h || !hasSessionKey(db))
        return;
    execScript(h, kSessionViews);
    // A plant not yet created has no lots to watch; the schema tool calls again once it has made them.
    if (Sql::hasRow(db, QStringLiteral("SELECT 1 FROM kelda_pcp.sqlite_master WHERE type = 'table' AND name = 'lote_entrada'")))
        execScript(h, kLotCreator);
}

// Rows of a connection that had no key of its own: the host's, written before it handed the connection over.
void SqliteDialect::adoptSessionRows(QSqlDatabase &db) const
{
    if (!tableExists(db, QStringLiteral("kelda"), QStringLiteral("kelda_session_base")))
        return;
    Sql::exec(db, QStringLiteral("UPDATE kelda.kelda_session_base SET sessao = kelda_session_id() WHERE sessao = ''"));
}

QString SqliteDialect::ownSessionTables(const QString &sql)
{
    // Quoted text and comments are matched (and kept) whole, so a name inside them is never taken.
    static const QRegularExpression re(
        QStringLiteral("'[^']*'|\"[^\"]*\"|--[^\n]*|/\\*.*?\\*/"
                       "|(?<![\\w$.])(?:kelda\\.(kelda_session|clausula_in)|kelda_fis\\.(inconsistencia_contabilizacao))(?![\\w$.])"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    if (!sql.contains(QLatin1String("kelda"), Qt::CaseInsensitive))
        return sql;
    QString out;
    qsizetype done = 0;
    for (auto it = re.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString table = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        if (table.isEmpty())
            continue;
        out += QStringView(sql).mid(done, m.capturedStart() - done);
        out += QStringLiteral("temp.") + table;
        done = m.capturedEnd();
    }
    out += QStringView(sql).mid(done);
    return out;
}

void SqliteDialect::releaseConnection(QSqlDatabase &db) const
{
    sqlite3 *h = handleOf(db);
    if (!h)
        return;
    // Nothing left on the host's connection calls the functions that go with the library.
    sqlite3_exec(h, kDropSessionObjects, nullptr, nullptr, nullptr);
    unregisterHelpers(h);
    OracleDialect::unregisterSqlite(h);
    PlantFunctions::unregisterSqlite(h);
}

void SqliteDialect::setSessionUser(const QSqlDatabase &db, const QString &user)
{
    if (sqlite3 *h = handleOf(db))
        storeSessionUser(h, user);
}

QVariant SqliteDialect::fromDatabase(const QVariant &value) const
{
    if (value.metaType().id() == QMetaType::QString && !value.isNull()) {
        const QString s = value.toString();
        if (s.size() == 19 && isoTimestamp().match(s).hasMatch())
            return QDateTime::fromString(s, kIsoFormat);
        return value;
    }
    return Dialect::fromDatabase(value);
}

QVariant SqliteDialect::dateTimeForBinding(const QDateTime &value) const
{
    if (!value.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    return value.toString(kIsoFormat);
}

QString SqliteDialect::statementFor(const QString &sql) const
{
    return NullOrdering::asPostgres(ownSessionTables(sql));
}

// Takes the write locks at once, so that a second process sharing the plant folder waits (the connection's
// busy timeout) instead of failing when it first writes after having read.
void SqliteDialect::begin(QSqlDatabase &db) const
{
    Sql::exec(db, QStringLiteral("BEGIN IMMEDIATE"));
}

qint64 SqliteDialect::changeMark(QSqlDatabase &db) const
{
    sqlite3 *h = handleOf(db);
    return h ? sqlite3_total_changes64(h) : 0;
}

int SqliteDialect::rowsAffected(const QSqlQuery &q, QSqlDatabase &db, qint64 mark) const
{
    const int direct = q.numRowsAffected();
    if (direct > 0)
        return direct;
    return int(changeMark(db) - mark);
}

bool SqliteDialect::tableExists(QSqlDatabase &db, const QString &schema, const QString &table) const
{
    return Sql::hasRow(db, QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = ?").arg(schema), {table});
}

QStringList SqliteDialect::columnNames(QSqlDatabase &db, const QString &schema, const QString &table) const
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, table));
    QStringList names;
    while (q.next())
        names << q.value(1).toString().toLower();
    return names;
}

bool SqliteDialect::holdsTablesBesidesDual(QSqlDatabase &db) const
{
    for (const QString &schema : QStringList{QStringLiteral("main")} + schemaNames()) {
        if (Sql::hasRow(db, QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name <> 'dual'").arg(schema)))
            return true;
    }
    return false;
}

void SqliteDialect::createSequence(QSqlDatabase &db, const QString &name) const
{
    Sql::exec(db, QStringLiteral("SELECT kelda_sequence_create(?)"), {name});
}

void SqliteDialect::setSequence(QSqlDatabase &db, const QString &name, qint64 value) const
{
    Sql::exec(db, QStringLiteral("SELECT setval(?, ?)"), {name, value});
}

// Many rows in one transaction: keep the pages in memory instead of spilling them to disk.
void SqliteDialect::prepareBulkLoad(QSqlDatabase &db) const
{
    for (const QString &schema : schemaNames())
        Sql::exec(db, QStringLiteral("PRAGMA %1.cache_size = -262144").arg(schema));
}

// The connection's own key and user are set by preparing it, never carried over from another connection.
QVariantList SqliteDialect::sessionSettings(QSqlDatabase &db) const
{
    const QString sql = QStringLiteral("SELECT name, value FROM temp.kelda_session_setting "
                                       "WHERE name NOT IN ('kelda.session_id', 'kelda.session_user') ORDER BY name");
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DataError(q.lastError().text(), sql, q.lastError().databaseText());
    QVariantList settings;
    while (q.next())
        settings << q.value(0) << q.value(1);
    return settings;
}

void SqliteDialect::restoreSessionSettings(QSqlDatabase &db, const QVariantList &settings) const
{
    for (int i = 0; i + 1 < settings.size(); i += 2)
        Sql::exec(db, QStringLiteral("INSERT OR REPLACE INTO temp.kelda_session_setting (name, value) VALUES (?, ?)"),
                  {settings.at(i), settings.at(i + 1)});
}

void SqliteDialect::setReadOnly(QSqlDatabase &db, bool readOnly) const
{
    Sql::exec(db, readOnly ? QStringLiteral("PRAGMA query_only = ON") : QStringLiteral("PRAGMA query_only = OFF"));
}

void PostgresDialect::prepareConnection(QSqlDatabase &db, const QString &) const
{
    // Schemas, helper functions and the session's user are the server's own; only the session rows of
    // connections that have ended are removed, on a plant that has the session tables.
    if (Sql::scalar(db, QStringLiteral("SELECT to_regprocedure('public.kelda_session_cleanup()') IS NOT NULL")).toBool())
        Sql::exec(db, QStringLiteral("SELECT public.kelda_session_cleanup()"));
}

QVariant PostgresDialect::dateTimeForBinding(const QDateTime &value) const
{
    if (!value.isValid())
        return QVariant(QMetaType(QMetaType::QDateTime));
    return value;
}

bool PostgresDialect::tableExists(QSqlDatabase &db, const QString &schema, const QString &table) const
{
    return Sql::hasRow(db, QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = ? AND table_name = ? "
                                          "AND table_type = 'BASE TABLE'"),
                       {schema, table});
}

QStringList PostgresDialect::columnNames(QSqlDatabase &db, const QString &schema, const QString &table) const
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = ? AND table_name = ?"));
    q.addBindValue(schema);
    q.addBindValue(table);
    q.exec();
    QStringList names;
    while (q.next())
        names << q.value(0).toString().toLower();
    return names;
}

// A half-made plant (our schemas and dual, nothing else) still counts as empty.
bool PostgresDialect::holdsTablesBesidesDual(QSqlDatabase &db) const
{
    return Sql::hasRow(db, QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema NOT IN "
                                          "('pg_catalog', 'information_schema') AND table_name <> 'dual'"));
}

void PostgresDialect::createSequence(QSqlDatabase &db, const QString &name) const
{
    Sql::exec(db, QStringLiteral("CREATE SEQUENCE IF NOT EXISTS ") + name);
}

void PostgresDialect::setSequence(QSqlDatabase &db, const QString &name, qint64 value) const
{
    Sql::exec(db, QStringLiteral("SELECT setval(CAST(? AS regclass), ?)"), {name, value});
}

// The session's company, date style, search path and the role it took (null when it took none).
QVariantList PostgresDialect::sessionSettings(QSqlDatabase &db) const
{
    return Sql::row(db, QStringLiteral("SELECT current_setting('kelda.empresa', true), current_setting('DateStyle'), "
                                       "current_setting('search_path'), "
                                       "CASE WHEN current_user <> session_user THEN CAST(current_user AS text) END"));
}

void PostgresDialect::restoreSessionSettings(QSqlDatabase &db, const QVariantList &settings) const
{
    if (settings.size() != 4)
        return;
    // The role last: what comes before is the login's to set.
    Sql::exec(db,
              QStringLiteral("SELECT set_config('kelda.empresa', coalesce(CAST(? AS text), ''), false), "
                             "set_config('DateStyle', CAST(? AS text), false), set_config('search_path', CAST(? AS text), false), "
                             "set_config('role', coalesce(CAST(? AS text), 'none'), false)"),
              settings);
}

void PostgresDialect::setReadOnly(QSqlDatabase &db, bool readOnly) const
{
    Sql::exec(db, readOnly ? QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY")
                           : QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE"));
}

int Dialect::rowsAffected(const QSqlQuery &q, QSqlDatabase &, qint64) const
{
    return q.numRowsAffected();
}

void Dialect::begin(QSqlDatabase &db) const
{
    if (!db.transaction())
        throw DataError(QStringLiteral("Cannot start a transaction: %1").arg(db.lastError().text()));
}
