#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class Database;
class QSqlQuery;

enum class FieldType { Unknown, String, Integer, Float, Currency, DateTime, Date, Boolean };

// One named parameter of a statement, with the data type the caller gave it.
class Param
{
public:
    explicit Param(const QString &name = {}) : m_name(name) {}

    QString name() const { return m_name; }
    FieldType dataType() const { return m_type; }
    QVariant value() const { return m_value; }
    bool isNull() const { return m_value.isNull(); }

    void setAsString(const QString &v) { set(FieldType::String, v); }
    void setAsInteger(qint64 v) { set(FieldType::Integer, v); }
    void setAsFloat(double v) { set(FieldType::Float, v); }
    void setAsDateTime(const QDateTime &v) { set(FieldType::DateTime, v); }
    void setAsDate(const QDate &v) { set(FieldType::Date, v.startOfDay()); }
    void setAsBoolean(bool v) { set(FieldType::Boolean, v); }
    void clear(FieldType type = FieldType::Unknown) { set(type, QVariant()); }
    void setValue(FieldType type, const QVariant &v) { set(type, v); }

private:
    void set(FieldType type, const QVariant &v)
    {
        m_type = type;
        m_value = v;
    }

    QString m_name;
    FieldType m_type = FieldType::Unknown;
    QVariant m_value;
};

// One column of the current row, with the conversions screens use.
class Field
{
public:
    Field(const QString &name, const QVariant &value) : m_name(name), m_value(value) {}

    QString name() const { return m_name; }
    QVariant value() const { return m_value; }
    bool isNull() const { return m_value.isNull(); }
    QString asString() const;
    double asFloat() const;
    qint64 asInteger() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;

private:
    QString m_name;
    QVariant m_value;
};

// A statement kept as editable lines, run under a database name that the session resolves.
// Opened results are cached, so navigation and record counts need no further round trips.
class Query
{
public:
    explicit Query(const QString &databaseName = QStringLiteral("Data_Base"));
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &name) { m_databaseName = name; }
    Database &database() const;

    QStringList &sql() { return m_sql; }
    const QStringList &sql() const { return m_sql; }
    void setSql(const QString &text);
    void addLine(const QString &line) { m_sql.append(line); }
    void clearSql();
    QString text() const { return m_sql.join(QLatin1Char('\n')); }

    Param &paramByName(const QString &name);
    QStringList paramNames() const;
    // The parameters as the statement last ran with them.
    const QList<Param> &params() const { return m_params; }

    void open();
    void execSql();
    // Keeps the statement prepared between runs while its text and connection stay the same: for a
    // statement a screen runs over and over, where preparing it anew costs more than running it.
    void setKeepPrepared(bool keep);
    // Lets go of the kept statement; the next run prepares it again (its connection was closed or reopened).
    void releasePreparedStatement();
    void close();
    bool isActive() const { return m_active; }
    int rowsAffected() const { return m_rowsAffected; }

    bool isEmpty() const { return m_rows.empty(); }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void next();
    void prior();
    void last();
    int recordCount() const { return int(m_rows.size()); }
    int recNo() const { return m_recNo; }
    void moveTo(int index);
    // Moves to the first row whose field equals value (text comparison, case-insensitive if asked).
    bool locate(const QString &fieldName, const QVariant &value, bool caseInsensitive = false);

    int fieldCount() const { return int(m_fieldNames.size()); }
    QStringList fieldNames() const { return m_fieldNames; }
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    Field fieldByName(const QString &name) const;
    Field field(int index) const;
    // The column's type as the engine declared it: a plain date stays a date here, while its values
    // come as date-times at midnight.
    bool fieldIsPlainDate(int index) const { return m_plainDates.value(index, false); }

private:
    void run(bool wantRows);
    std::unique_ptr<QSqlQuery> prepared(Database &db, const QString &statement) const;
    int fieldIndex(const QString &name) const;
    void syncParams();

    QString m_databaseName;
    QStringList m_sql;
    QList<Param> m_params;
    bool m_paramsDirty = true;
    QString m_parsedText;

    bool m_active = false;
    int m_rowsAffected = 0;
    QStringList m_fieldNames;
    QHash<QString, int> m_fieldIndex;
    QList<bool> m_plainDates;
    std::vector<QVariantList> m_rows;
    int m_recNo = 0;
    bool m_eof = true;
    bool m_bof = true;
    Database *m_openOn = nullptr;
    bool m_keepPrepared = false;
    std::unique_ptr<QSqlQuery> m_kept;
    QString m_keptText;
    const void *m_keptDriver = nullptr;
    Database *m_keptOn = nullptr;
};
