// PLACEHOLDER written by the lead so the build compiles; helper-1 replaces this file entirely.
#include "PlantFunctions.h"
namespace PlantFunctions { void registerSqlite(sqlite3 *) {} }
