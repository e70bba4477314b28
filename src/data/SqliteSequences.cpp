#include "SqliteSequences.h"

#include <sqlite3.h>

#include <memory>
#include <string>

namespace {

const char *const kFile = "sequence.db";

struct Store
{
    std::string path;
    sqlite3 *db = nullptr;
    ~Store() { sqlite3_close_v2(db); }
};

using StoreRef = std::shared_ptr<Store>;

std::string textOf(sqlite3_value *v)
{
    const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return t ? std::string(t, size_t(sqlite3_value_bytes(v))) : std::string();
}

std::string lowerTrimmed(sqlite3_value *v)
{
    std::string s = textOf(v);
    const auto first = s.find_first_not_of(" \t\r\n");
    const auto last = s.find_last_not_of(" \t\r\n");
    s = first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
    for (char &c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool run(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The private connection to the sequence file, opened on first use; nullptr with the reason in *why.
sqlite3 *storeDb(Store &s, std::string *why)
{
    if (s.db)
        return s.db;
    // The plant tool creates the file with the plant; a missing one is not made here.
    if (sqlite3_open_v2(s.path.c_str(), &s.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        *why = "cannot open " + s.path + ": " + sqlite3_errmsg(s.db);
        sqlite3_close_v2(s.db);
        s.db = nullptr;
        return nullptr;
    }
    sqlite3_busy_timeout(s.db, 5000);
    if (!run(s.db, "PRAGMA journal_mode = DELETE")) {
        *why = "cannot prepare " + s.path + ": " + sqlite3_errmsg(s.db);
        sqlite3_close_v2(s.db);
        s.db = nullptr;
    }
    return s.db;
}

Store &storeOf(sqlite3_context *ctx)
{
    return **static_cast<StoreRef *>(sqlite3_user_data(ctx));
}

// One statement with a text and an optional number bound: SQLITE_ROW (first column in *value),
// SQLITE_DONE when it returned no row, or an error code.
int step(sqlite3 *db, const char *sql, const std::string &name, const sqlite3_int64 *number, sqlite3_int64 *value)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return SQLITE_ERROR;
    sqlite3_bind_text(st, 1, name.c_str(), int(name.size()), SQLITE_TRANSIENT);
    if (number)
        sqlite3_bind_int64(st, 2, *number);
    int rc = sqlite3_step(st);
    const bool gotRow = rc == SQLITE_ROW;
    if (gotRow && value)
        *value = sqlite3_column_int64(st, 0);
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        return rc;
    return gotRow ? SQLITE_ROW : SQLITE_DONE;
}

// The value an older plant kept for the sequence on the calling connection, 0 when it kept none.
bool legacyValue(sqlite3 *plant, const std::string &name, sqlite3_int64 *value)
{
    *value = 0;
    return step(plant, "SELECT value FROM kelda.kelda_sequence WHERE name = ?1", name, nullptr, value) == SQLITE_ROW;
}

// Makes sure the sequence exists in the store; false (with *why) when it could not be written.
bool ensure(sqlite3 *plant, sqlite3 *store, const std::string &name, bool createMissing, std::string *why)
{
    sqlite3_int64 have = 0;
    if (step(store, "SELECT value FROM kelda_sequence WHERE name = ?1", name, nullptr, &have) == SQLITE_ROW)
        return true;
    sqlite3_int64 start = 0;
    if (!legacyValue(plant, name, &start) && !createMissing) {
        *why = "sequence \"" + name + "\" does not exist";
        return false;
    }
    if (step(store, "INSERT OR IGNORE INTO kelda_sequence (name, value) VALUES (?1, ?2)", name, &start, nullptr) != SQLITE_DONE) {
        *why = sqlite3_errmsg(store);
        return false;
    }
    return true;
}

void fail(sqlite3_context *ctx, const std::string &why)
{
    sqlite3_result_error(ctx, why.c_str(), int(why.size()));
}

void fnNextval(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    std::string why;
    sqlite3 *store = storeDb(storeOf(ctx), &why);
    const std::string name = lowerTrimmed(argv[0]);
    if (!store || !ensure(sqlite3_context_db_handle(ctx), store, name, false, &why))
        return fail(ctx, why);
    sqlite3_int64 value = 0;
    if (step(store, "UPDATE kelda_sequence SET value = value + 1 WHERE name = ?1 RETURNING value", name, nullptr, &value) != SQLITE_ROW)
        return fail(ctx, sqlite3_errmsg(store));
    sqlite3_result_int64(ctx, value);
}

void fnSetval(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    std::string why;
    sqlite3 *store = storeDb(storeOf(ctx), &why);
    if (!store)
        return fail(ctx, why);
    const sqlite3_int64 value = sqlite3_value_int64(argv[1]);
    if (step(store, "INSERT INTO kelda_sequence (name, value) VALUES (?1, ?2) ON CONFLICT (name) DO UPDATE SET value = excluded.value",
             lowerTrimmed(argv[0]), &value, nullptr)
        != SQLITE_DONE)
        return fail(ctx, sqlite3_errmsg(store));
    sqlite3_result_int64(ctx, value);
}

void fnCreate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    std::string why;
    sqlite3 *store = storeDb(storeOf(ctx), &why);
    if (!store || !ensure(sqlite3_context_db_handle(ctx), store, lowerTrimmed(argv[0]), true, &why))
        return fail(ctx, why);
    sqlite3_result_int(ctx, 1);
}

void dropRef(void *p)
{
    delete static_cast<StoreRef *>(p);
}

struct Function
{
    const char *name;
    int args;
    void (*fn)(sqlite3_context *, int, sqlite3_value **);
};

const Function kFunctions[] = {{"nextval", 1, fnNextval}, {"setval", 2, fnSetval}, {"kelda_sequence_create", 1, fnCreate}};

} // namespace

namespace SqliteSequences {

QString fileName()
{
    return QString::fromLatin1(kFile);
}

void registerOn(sqlite3 *db)
{
    const char *main = sqlite3_db_filename(db, "main");
    std::string folder = main ? main : "";
    folder = folder.substr(0, folder.find_last_of('/') == std::string::npos ? 0 : folder.find_last_of('/') + 1);
    auto store = std::make_shared<Store>();
    store->path = folder + kFile;
    for (const Function &f : kFunctions)
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8, new StoreRef(store), f.fn, nullptr, nullptr, dropRef);
}

void unregisterFrom(sqlite3 *db)
{
    for (const Function &f : kFunctions)
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
}

} // namespace SqliteSequences
