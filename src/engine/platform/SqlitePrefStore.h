#pragma once
// Stored progress in an SQLite file in the player's data folder. Every value is read from memory; every
// change (or every batch of changes) is one durable transaction before the call (or the batch) returns. The store never
// takes the game down: an unreadable file is kept aside and a fresh one begun, and a write the disk refuses stays in
// memory (and is tried again with the next write) so play goes on.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "engine/platform/PrefStore.h"
#include "engine/platform/SqliteDatabase.h"
#include "engine/platform/SqliteStatement.h"

namespace cloudhop {

class DataFolder;

class SqlitePrefStore final : public PrefStore {
public:
    static constexpr const char* kFileName = "progress.db";
    /// Marks the file as ours in its header ("CHop"), so another program's database is never taken for it.
    static constexpr int32_t kApplicationId = 0x43486f70;

    /// Opens or creates the store in `file`. Never fails; see persistent(). `vfs` names another SQLite
    /// file system (the crash tests' PowerCutVfs); empty: the platform's.
    explicit SqlitePrefStore(std::filesystem::path file, std::string vfs = {});
    /// The store in the data folder's "progress.db".
    static std::unique_ptr<SqlitePrefStore> openIn(const DataFolder& folder);
    ~SqlitePrefStore() override;

    bool hasKey(std::string_view key) const override;
    int32_t getInt(std::string_view key, int32_t defaultValue) const override;
    void setInt(std::string_view key, int32_t value) override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    std::vector<std::pair<std::string, int32_t>> all() const override;
    std::string record(std::string_view key) const override;
    void setRecord(std::string_view key, std::string_view text) override;
    void appendRecord(std::string_view key, std::string_view text) override;
    void deleteRecord(std::string_view key) override;

    const std::filesystem::path& file() const { return file_; }
    /// False when no file could be used at all: values then last for this run only.
    bool persistent() const { return db_ != nullptr; }
    /// Changes the disk refused so far (or held by an open batch), waiting for the next write.
    size_t unsavedChanges() const { return pending_.size() + pendingRecords_.size() + (pendingDeleteAll_ ? 1 : 0); }

protected:
    void beginBatch() override;
    void commitBatch() override;
    void abandonBatch() override;

private:
    /// Unwritable: every value was read, but the file refuses writes.
    enum class OpenResult { Ok, InUse, Unusable, Unwritable };

    void openFile();
    OpenResult tryOpen(std::string& reason);
    bool checkOrCreateSchema(std::string& reason);
    bool canWrite(std::string& reason);
    bool prepareStatements();
    bool loadValues();
    bool createRecordsTable(std::string& reason);
    void recordChanged(std::string_view key);
    void closeDatabase();
    /// Writes every unsaved change in one transaction, unless a batch is open.
    void save();

    std::filesystem::path file_;
    std::string vfs_;
    std::map<std::string, int32_t, std::less<>> values_;
    // Unsaved changes: a value to write, or nullopt for a key to delete.
    std::map<std::string, std::optional<int32_t>, std::less<>> pending_;
    bool pendingDeleteAll_ = false;
    std::map<std::string, std::string, std::less<>> records_;
    // Records changed since the last write: written from records_, or deleted when gone from it.
    std::set<std::string, std::less<>> pendingRecords_;
    // What was held when the outermost batch began, for a batch an exception leaves.
    struct Held {
        std::map<std::string, int32_t, std::less<>> values;
        std::map<std::string, std::optional<int32_t>, std::less<>> pending;
        bool pendingDeleteAll = false;
        std::map<std::string, std::string, std::less<>> records;
        std::set<std::string, std::less<>> pendingRecords;
    };
    Held beforeBatch_;

    // Declared before the statements so they are finalised before the connection closes.
    std::unique_ptr<SqliteDatabase> db_;
    SqliteStatement begin_, commit_, rollback_, upsert_, remove_, removeAll_;
    SqliteStatement recordUpsert_, recordRemove_, recordRemoveAll_;
};

}  // namespace cloudhop
