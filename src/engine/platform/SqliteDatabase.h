#pragma once
// One SQLite connection. SQL text passed here is always fixed text written in our own sources; anything
// that comes from data travels as a bound parameter of a prepared statement (SqliteStatement).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/SqliteStatement.h"

struct sqlite3;

namespace cloudhop {

class SqliteDatabase {
public:
    /// How the last failing call failed, in the terms the callers act on.
    enum class Failure { None, Busy, NotADatabase, Corrupt, CannotOpen, Full, ReadOnly, Other };

    /// Opens `file` for reading and writing, creating it when absent. On failure returns nullptr and
    /// sets `error` (and `failure`, when given).
    /// `vfs` names an SQLite file system other than the platform's (crash tests); empty: the platform's.
    static std::unique_ptr<SqliteDatabase> open(const std::filesystem::path& file, std::string& error,
                                                Failure* failure = nullptr, const std::string& vfs = {});
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    /// Runs fixed SQL text, discarding any rows. False on failure (see failure() and lastError()).
    bool exec(const char* sql);
    /// Compiles fixed SQL text; the statement reads as invalid on failure.
    SqliteStatement prepare(const char* sql);

    Failure failure() const { return failure_; }
    const std::string& lastError() const { return lastError_; }

private:
    friend class SqliteStatement;
    explicit SqliteDatabase(sqlite3* db) : db_(db) {}
    /// Records the connection's current error after a call returned `code`.
    void noteError(int code);
    static Failure failureOf(int code);

    sqlite3* db_;
    Failure failure_ = Failure::None;
    std::string lastError_;
};

}  // namespace cloudhop
