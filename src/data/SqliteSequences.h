#pragma once

#include <QString>

struct sqlite3;

// Sequences of a SQLite plant, kept in their own file beside the schema files and advanced on a private
// connection that commits at once: as with a database sequence, a number once handed out is never handed
// out again, even when the transaction that drew it rolls back. The plant's connections never attach
// that file, so drawing a number never waits for their transactions.
//   nextval(name)       next value; an error when the sequence does not exist
//   setval(name, value) the next value becomes value + 1; creates the sequence when missing
//   kelda_sequence_create(name)  creates the sequence (next value 1) unless it exists
// The plant tool creates the file (table kelda_sequence: name, value) with the plant.
// A sequence of an older plant, still kept as a row of kelda.kelda_sequence, moves over on first use.
namespace SqliteSequences {

QString fileName(); // inside the plant folder, beside the main file
void registerOn(sqlite3 *db);
void unregisterFrom(sqlite3 *db);

} // namespace SqliteSequences
