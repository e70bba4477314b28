#pragma once

struct sqlite3;

// The plant database's stored routines for SQLite, registered on one connection with the same names and
// arguments as the PostgreSQL functions of plant/functions_pg.sql, so that a statement calling them runs
// unchanged on both engines. Package variables are kept per connection; they live until the connection
// closes or the routines are dropped from it.
//
// The routines use the data layer's helpers sysdate(), kelda_user() and nextval(), which must be registered
// on the same connection before they are called.
namespace PlantFunctions {

void registerSqlite(sqlite3 *db);
// Drops the routines again, e.g. from a connection that outlives this library.
void unregisterSqlite(sqlite3 *db);

}
