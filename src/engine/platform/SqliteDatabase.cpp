/*
 * Opens an SQLite connection and runs or compiles SQL on it, turning SQLite's result codes into
 * the few kinds of failure that callers act on. A failed open reports through its arguments
 * because no object exists yet; later failures are kept in the object until the next one replaces
 * them, and a success does not clear them.
 */
#include "engine/platform/SqliteDatabase.h"

#include <sqlite3.h>

namespace cloudhop {

namespace {
// A few writes per level may wait this long for another copy of the game to finish its own write.
constexpr int kBusyTimeoutMs = 1000;
}  // namespace

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const std::filesystem::path& file, std::string& error,
                                                     Failure* failure, const std::string& vfs) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   vfs.empty() ? nullptr : vfs.c_str());
    if (rc != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails, and it must still be closed;
        // without one, only the code can supply the message.
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        if (failure) { *failure = failureOf(rc); }
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(db));
}

SqliteDatabase::~SqliteDatabase() {
    // Statements are owned by their users and finalised first; close_v2 copes if one is still around.
    sqlite3_close_v2(db_);
}

bool SqliteDatabase::exec(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        noteError(rc);
        return false;
    }
    return true;
}

SqliteStatement SqliteDatabase::prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        // Comes before any other call on the connection, which could replace the message.
        noteError(rc);
        sqlite3_finalize(stmt);
        return {};
    }
    return SqliteStatement(this, stmt);
}

void SqliteDatabase::noteError(int code) {
    failure_ = failureOf(code);
    lastError_ = sqlite3_errmsg(db_);
}

SqliteDatabase::Failure SqliteDatabase::failureOf(int code) {
    // Extended codes keep the primary code in the low byte: 517 (SQLITE_BUSY_SNAPSHOT) & 0xff is
    // 5, SQLITE_BUSY.
    switch (code & 0xff) {
    case SQLITE_OK:
        return Failure::None;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Failure::Busy;
    case SQLITE_NOTADB:
        return Failure::NotADatabase;
    case SQLITE_CORRUPT:
        return Failure::Corrupt;
    case SQLITE_CANTOPEN:
        return Failure::CannotOpen;
    case SQLITE_FULL:
        return Failure::Full;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return Failure::ReadOnly;
    default:
        return Failure::Other;
    }
}

}  // namespace cloudhop
