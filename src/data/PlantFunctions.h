#pragma once
// PLACEHOLDER written by the lead so the build compiles; helper-1 replaces this file entirely.
struct sqlite3;
namespace PlantFunctions { void registerSqlite(sqlite3 *db); }
