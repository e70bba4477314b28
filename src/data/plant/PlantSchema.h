#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "Dialect.h"

// Creates, recognises and upgrades the plant database, and seeds the demo plant. The schema is written
// once in portable SQL; the few rewrites each engine needs are made here.
namespace PlantSchema {

constexpr int currentVersion = 2;

struct Column
{
    QString name;
    QString definition;
};

struct Table
{
    QString schema;
    QString name;
    QList<Column> columns;
    QString statement;
};

// A new, empty SQLite plant folder (the main file with dual); throws when the folder cannot be written.
void createSqliteFolder(const QString &folder);

// 0 for an empty database, the schema version for a plant database; throws for anything else.
int version(QSqlDatabase &db);

// Creates a plant database on an empty one, upgrades an older one in place; returns what it did.
QString createOrUpgrade(QSqlDatabase &db);

void seedDemo(QSqlDatabase &db, const QString &station, const QString &user);

// Sets a sequence so that its next value is value + 1 (PostgreSQL's setval on both engines).
void advanceSequence(QSqlDatabase &db, const QString &name, qint64 value);

// Script handling, shared by the creator and its tests.
QStringList splitStatements(const QString &script);
QList<Table> tables(const QString &script);
QStringList rewriteFor(const QString &statement, Dialect::Engine engine);
QString resourceText(const QString &name);

} // namespace PlantSchema
