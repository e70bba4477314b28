#include "Query.h"

#include "DataError.h"
#include "Database.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Placeholder names in statement order, first occurrence only. Quoted text and "::" casts are not
// placeholders; the rules match the driver layer's own, so both see the same parameters.
QStringList placeholderNames(const QString &sql)
{
    QStringList names;
    QChar quote;
    const int n = int(sql.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            continue;
        }
        if (c != QLatin1Char(':') || (i > 0 && sql.at(i - 1) == QLatin1Char(':')))
            continue;
        int j = i + 1;
        while (j < n && isNameChar(sql.at(j)))
            ++j;
        if (j == i + 1)
            continue;
        const QString name = sql.mid(i + 1, j - i - 1);
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
        i = j - 1;
    }
    return names;
}

QVariant nullOf(FieldType type)
{
    switch (type) {
    case FieldType::Integer: return QVariant(QMetaType(QMetaType::LongLong));
    case FieldType::Float:
    case FieldType::Currency: return QVariant(QMetaType(QMetaType::Double));
    case FieldType::DateTime:
    case FieldType::Date: return QVariant(QMetaType(QMetaType::QDateTime));
    case FieldType::Boolean: return QVariant(QMetaType(QMetaType::Bool));
    default: return QVariant(QMetaType(QMetaType::QString));
    }
}

QVariant bindable(const Param &p, const Dialect &dialect)
{
    if (p.isNull())
        return nullOf(p.dataType());
    switch (p.dataType()) {
    case FieldType::String: return Dialect::valueAsText(p.value());
    case FieldType::Integer: return p.value().toLongLong();
    case FieldType::Float:
    case FieldType::Currency: return p.value().toDouble();
    case FieldType::DateTime:
    case FieldType::Date: return dialect.dateTimeForBinding(p.value().toDateTime());
    case FieldType::Boolean: return p.value().toBool() ? 1 : 0;
    case FieldType::Unknown: break;
    }
    if (p.value().metaType().id() == QMetaType::QDateTime)
        return dialect.dateTimeForBinding(p.value().toDateTime());
    return p.value();
}

} // namespace

QString Field::asString() const
{
    if (m_value.isNull())
        return {};
    if (m_value.metaType().id() == QMetaType::QDateTime)
        return m_value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (m_value.metaType().id() == QMetaType::Double) {
        const double d = m_value.toDouble();
        return QString::number(d, 'g', 15);
    }
    return m_value.toString();
}

double Field::asFloat() const
{
    if (m_value.isNull())
        return 0.0;
    bool ok = false;
    const double d = m_value.toDouble(&ok);
    if (!ok)
        throw DataError(QStringLiteral("'%1' is not a valid floating point value").arg(m_value.toString()));
    return d;
}

qint64 Field::asInteger() const
{
    if (m_value.isNull())
        return 0;
    bool ok = false;
    const double d = m_value.toDouble(&ok);
    if (!ok)
        throw DataError(QStringLiteral("'%1' is not a valid integer value").arg(m_value.toString()));
    return qint64(d);
}

QDateTime Field::asDateTime() const
{
    if (m_value.isNull())
        return {};
    return m_value.toDateTime();
}

bool Field::asBoolean() const
{
    if (m_value.isNull())
        return false;
    if (m_value.metaType().id() == QMetaType::QString) {
        const QString s = m_value.toString().trimmed().toUpper();
        return s == QLatin1String("T") || s == QLatin1String("TRUE") || s == QLatin1String("S") || s == QLatin1String("1");
    }
    return m_value.toDouble() != 0.0;
}

Query::Query(const QString &databaseName) : m_databaseName(databaseName) {}

Query::~Query()
{
    close();
    releasePreparedStatement();
}

Database &Query::database() const
{
    return *Session::find(m_databaseName);
}

void Query::setSql(const QString &text)
{
    m_sql = text.split(QLatin1Char('\n'));
    m_paramsDirty = true;
}

void Query::clearSql()
{
    m_sql.clear();
    m_paramsDirty = true;
}

// Keeps the parameters of names still in the statement, with their values, and adds new ones.
void Query::syncParams()
{
    const QString current = text();
    if (!m_paramsDirty && current == m_parsedText)
        return;
    QList<Param> kept;
    for (const QString &name : placeholderNames(current)) {
        Param p(name);
        for (const Param &old : std::as_const(m_params)) {
            if (old.name().compare(name, Qt::CaseInsensitive) == 0) {
                p = old;
                break;
            }
        }
        kept.append(p);
    }
    m_params = kept;
    m_parsedText = current;
    m_paramsDirty = false;
}

Param &Query::paramByName(const QString &name)
{
    syncParams();
    for (Param &p : m_params) {
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return p;
    }
    throw DataError(QStringLiteral("Parameter '%1' not found").arg(name), text());
}

QStringList Query::paramNames() const
{
    return placeholderNames(text());
}

void Query::open()
{
    run(true);
}

void Query::execSql()
{
    run(false);
}

void Query::close()
{
    m_active = false;
    m_rows.clear();
    m_fieldNames.clear();
    m_fieldIndex.clear();
    m_plainDates.clear();
    m_recNo = 0;
    m_eof = m_bof = true;
    if (m_openOn) {
        m_openOn->unregisterDataset(this);
        m_openOn = nullptr;
    }
}

void Query::setKeepPrepared(bool keep)
{
    m_keepPrepared = keep;
    if (!keep)
        releasePreparedStatement();
}

void Query::releasePreparedStatement()
{
    m_kept.reset();
    if (m_keptOn)
        m_keptOn->unregisterPrepared(this);
    m_keptOn = nullptr;
}

// Preparing runs nothing: a statement whose connection is found lost while it is prepared is prepared
// again on the reopened connection, unless a transaction went with the old one. A kept statement was
// released when its connection was reopened, so every first run there passes through here.
std::unique_ptr<QSqlQuery> Query::prepared(Database &db, const QString &statement) const
{
    for (int attempt = 0;; ++attempt) {
        auto q = std::make_unique<QSqlQuery>(db.connection());
        // Before preparing: the engine would refuse a lost temporary table with its own words.
        db.checkSessionStateUse(statement);
        q->setForwardOnly(true);
        q->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        if (q->prepare(db.dialect().statementFor(statement)))
            return q;
        const QSqlError e = q->lastError();
        if (!db.connectionLost(e))
            throw DataError(e.text(), statement, e.databaseText());
        if (attempt > 0 || db.inTransaction())
            throw db.lostConnectionError(statement, e);
    }
}

void Query::run(bool wantRows)
{
    Database &db = database();
    // Refused before anything changes: not even this query's earlier rows are let go on the wrong thread.
    db.checkThread();
    close();
    syncParams();
    QSqlDatabase &conn = db.connection();
    const QString statement = text();

    std::unique_ptr<QSqlQuery> fresh;
    const bool reuse = m_keepPrepared && m_kept && m_keptText == statement && m_keptOn == &db && m_keptDriver == conn.driver();
    if (!reuse) {
        releasePreparedStatement();
        fresh = prepared(db, statement);
    }
    const Dialect &dialect = db.dialect();
    QSqlQuery &q = reuse ? *m_kept : *fresh;
    for (const Param &p : std::as_const(m_params))
        q.bindValue(QLatin1Char(':') + p.name(), bindable(p, dialect));
    const qint64 mark = dialect.changeMark(conn);
    if (db.beforeStatement)
        db.beforeStatement(statement);
    if (!q.exec()) {
        const QSqlError failure = q.lastError();
        // A statement that reached the server may have been done: it is not run again, even on a lost
        // connection (the next run reopens it).
        const DataError e = db.connectionLost(failure)
            ? db.lostConnectionError(statement, failure)
            : DataError(failure.databaseText().isEmpty() ? failure.text() : failure.databaseText(), statement, failure.text());
        releasePreparedStatement();
        throw e;
    }
    db.noteSessionStateWritten(statement, *this);
    if (m_keepPrepared && !reuse) {
        m_kept = std::move(fresh);
        m_keptText = statement;
        m_keptDriver = conn.driver();
        m_keptOn = &db;
        db.registerPrepared(this);
    }
    // A kept statement lets go of its result (and the engine's read lock) once it has been read.
    const auto solta = qScopeGuard([&q] { q.finish(); });

    m_rowsAffected = dialect.rowsAffected(q, conn, mark);
    if (!q.isSelect()) {
        if (wantRows)
            throw DataError(QStringLiteral("Statement returned no result set"), statement);
        return;
    }
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        m_fieldNames.append(rec.fieldName(i));
        m_fieldIndex.insert(rec.fieldName(i).toUpper(), i);
        m_plainDates.append(rec.field(i).metaType().id() == QMetaType::QDate);
    }
    while (q.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row.append(dialect.fromDatabase(q.value(i)));
        m_rows.push_back(std::move(row));
    }
    m_active = true;
    m_openOn = &db;
    db.registerDataset(this);
    first();
}

void Query::first()
{
    m_recNo = 0;
    m_bof = true;
    m_eof = m_rows.empty();
}

void Query::next()
{
    if (m_eof)
        return;
    m_bof = false;
    if (m_recNo + 1 >= int(m_rows.size())) {
        m_eof = true;
        return;
    }
    ++m_recNo;
}

void Query::prior()
{
    m_eof = m_rows.empty();
    if (m_recNo == 0) {
        m_bof = true;
        return;
    }
    --m_recNo;
}

void Query::last()
{
    m_bof = m_rows.empty();
    m_eof = m_rows.empty();
    m_recNo = m_rows.empty() ? 0 : int(m_rows.size()) - 1;
}

void Query::moveTo(int index)
{
    if (index < 0 || index >= int(m_rows.size()))
        return;
    m_recNo = index;
    m_bof = m_eof = false;
}

bool Query::locate(const QString &fieldName, const QVariant &value, bool caseInsensitive)
{
    const int col = fieldIndex(fieldName);
    if (col < 0)
        throw DataError(QStringLiteral("Field '%1' not found").arg(fieldName), text());
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString wanted = Field(fieldName, value).asString();
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (Field(fieldName, m_rows[size_t(i)][col]).asString().compare(wanted, cs) == 0) {
            moveTo(i);
            return true;
        }
    }
    return false;
}

int Query::fieldIndex(const QString &name) const
{
    return m_fieldIndex.value(name.toUpper(), -1);
}

Field Query::fieldByName(const QString &name) const
{
    const int col = fieldIndex(name);
    if (col < 0)
        throw DataError(QStringLiteral("Field '%1' not found").arg(name), text());
    return field(col);
}

Field Query::field(int index) const
{
    if (index < 0 || index >= m_fieldNames.size())
        throw DataError(QStringLiteral("Field index %1 out of range").arg(index), text());
    if (m_rows.empty())
        return Field(m_fieldNames.at(index), QVariant());
    return Field(m_fieldNames.at(index), m_rows[size_t(m_recNo)][index]);
}
