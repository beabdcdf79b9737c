#pragma once
// A prepared statement with bound parameters, reset after every use so it can be stepped again.
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace cloudhop {

class SqliteDatabase;

class SqliteStatement {
public:
    enum class Step { Row, Done, Error };
    enum class Type { Integer, Float, Text, Blob, Null };

    SqliteStatement() = default;
    SqliteStatement(SqliteStatement&& o) noexcept;
    SqliteStatement& operator=(SqliteStatement&& o) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    bool valid() const { return stmt_ != nullptr; }
    /// Parameters count from 1, as in the SQL text (?1, ?2...).
    bool bind(int index, std::string_view text);
    bool bind(int index, int64_t value);
    /// Errors are recorded on the owning database.
    Step step();
    /// Steps until done; true when no row step failed.
    bool run();
    /// Ready for the next use: the statement rewound and its parameters cleared.
    void reset();

    Type columnType(int column) const;
    int64_t columnInt(int column) const;
    std::string columnText(int column) const;

private:
    friend class SqliteDatabase;
    SqliteStatement(SqliteDatabase* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}

    SqliteDatabase* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace cloudhop
