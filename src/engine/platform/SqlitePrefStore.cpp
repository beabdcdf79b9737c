/*
 * Keeps all progress values and text records in memory and mirrors them to an SQLite file. Reads
 * are answered from memory; a change updates memory, is noted as pending and goes to save(), which
 * writes everything pending in one transaction and forgets it only after the commit. Opening
 * checks the file's health, layout and writability, and a file that fails is moved aside for a
 * fresh one. When no database can be opened, the store goes on working from memory for the run.
 */
#include "engine/platform/SqlitePrefStore.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/MoveAside.h"
#include "engine/platform/StorageSync.h"

namespace cloudhop {

namespace {

using Step = SqliteStatement::Step;
using Type = SqliteStatement::Type;

// SQLite's own companion files, which belong with the database they sit beside.
const std::initializer_list<std::string_view> kCompanions = {"-journal", "-wal", "-shm"};

// Folds only the ASCII letters, independent of the locale, which is enough for the SQL type names
// compared here.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) { return false; }
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) { return false; }
    }
    return true;
}

}  // namespace

SqlitePrefStore::SqlitePrefStore(std::filesystem::path file, std::string vfs)
    : file_(std::move(file)), vfs_(std::move(vfs)) {
    openFile();
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::openIn(const DataFolder& folder) {
    return std::make_unique<SqlitePrefStore>(folder.root() / kFileName);
}

SqlitePrefStore::~SqlitePrefStore() { closeDatabase(); }

void SqlitePrefStore::closeDatabase() {
    begin_ = {};
    commit_ = {};
    rollback_ = {};
    upsert_ = {};
    remove_ = {};
    removeAll_ = {};
    db_.reset();
}

// Tries the file once, and a second time only after the first file has been moved aside. Each
// early return leaves the store without a database, which save() accepts by doing nothing.
void SqlitePrefStore::openFile() {
    std::string reason;
    OpenResult result = tryOpen(reason);
    if (result == OpenResult::Ok) { return; }
    closeDatabase();
    const std::string name = file_.string();
    // A busy file may be perfectly good, so it is left where it is and not treated as damaged.
    if (result == OpenResult::InUse) {
        logLine("Stored progress " + name + " is in use by another program (" + reason +
                "); progress will not be saved this run");
        return;
    }
    std::error_code ec;
    // symlink_status looks at the link itself, so a link with a missing target still counts as
    // something that is there. With nothing there, creation itself failed and there is nothing to
    // move.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) {
        logLine("Cannot create stored progress " + name + " (" + reason + "); progress will not be saved this run");
        return;
    }
    const auto readable = values_;  // whatever could still be read goes on in the fresh file
    std::string moveError;
    auto aside = moveAside(file_, "corrupt", kCompanions, std::chrono::system_clock::now(), moveError);
    const bool unwritable = result == OpenResult::Unwritable;
    if (!aside && unwritable) {
        // A read-only medium, say: what was read is played with, and only the changes are lost.
        logLine("Stored progress " + name + " is read-only (" + reason + ") and could not be moved aside (" +
                moveError + "); its values are used, but changes will not be saved this run");
        return;
    }
    if (!aside) {
        logLine("Stored progress " + name + " is unreadable (" + reason + ") and could not be moved aside (" +
                moveError + "); progress will not be saved this run");
        return;
    }
    if (unwritable) {
        logLine("Stored progress " + name + " could not be written (" + reason + "); moved it to " + aside->string() +
                " and carried its values into a fresh file");
    } else {
        logLine("Stored progress " + name + " was unreadable (" + reason + "); moved it to " + aside->string() +
                " and started afresh");
    }
    if (tryOpen(reason) != OpenResult::Ok) {
        closeDatabase();
        values_.clear();
        logLine("Cannot create stored progress " + name + " (" + reason + "); progress will not be saved this run");
    } else if (!readable.empty()) {
        // The second tryOpen() cleared values_ when it loaded the empty table, so the copy goes
        // both into memory and into the pending changes; without the latter, save() would have
        // nothing to write to the fresh file.
        for (const auto& [key, value] : readable) { pending_[key] = value; }
        values_ = readable;
        save();
    }
}

SqlitePrefStore::OpenResult SqlitePrefStore::tryOpen(std::string& reason) {
    SqliteDatabase::Failure failure = SqliteDatabase::Failure::None;
    db_ = SqliteDatabase::open(file_, reason, &failure, vfs_);
    // Without a connection there is no db_ to ask, so the kind of failure comes from the out
    // parameter.
    if (!db_) { return failure == SqliteDatabase::Failure::Busy ? OpenResult::InUse : OpenResult::Unusable; }
    auto failed = [&] {
        reason = db_->lastError();
        return db_->failure() == SqliteDatabase::Failure::Busy ? OpenResult::InUse : OpenResult::Unusable;
    };

    // Reading the first page also rolls back a write that a crash interrupted, before anything is checked.
    {
        // The braces finalise the check before the schema is touched. A healthy database answers
        // with exactly one row, "ok"; a damaged one gives a row per problem, of which the first is
        // kept for the log.
        SqliteStatement check = db_->prepare("PRAGMA integrity_check");
        if (!check.valid()) { return failed(); }
        std::string verdict;
        int rows = 0;
        Step s;
        while ((s = check.step()) == Step::Row) {
            if (rows++ == 0) { verdict = check.columnText(0); }
        }
        if (s == Step::Error) { return failed(); }
        if (rows != 1 || verdict != "ok") {
            reason = "integrity check failed: " + verdict;
            return OpenResult::Unusable;
        }
    }
    if (!checkOrCreateSchema(reason)) {
        // A file refused for its layout and not by an SQLite error leaves failure() at None, and
        // so counts as unusable.
        return db_->failure() == SqliteDatabase::Failure::Busy ? OpenResult::InUse : OpenResult::Unusable;
    }
    // The statements name both tables, so they can be compiled only once the schema is in place.
    if (!prepareStatements() || !loadValues()) { return failed(); }
    // Tested last, after the values are loaded, so that openFile() can carry them into a fresh
    // file when this one refuses writes.
    if (!canWrite(reason)) {
        return db_->failure() == SqliteDatabase::Failure::Busy ? OpenResult::InUse : OpenResult::Unwritable;
    }
    return OpenResult::Ok;
}

// A file can read perfectly and still refuse every write (a header claiming a newer write format, say).
// Rewriting one header value with itself inside a transaction that is rolled back finds that out now,
// so the file is set aside with its values carried over instead of every later save failing.
bool SqlitePrefStore::canWrite(std::string& reason) {
    int64_t version = 0;
    {
        SqliteStatement q = db_->prepare("PRAGMA user_version");
        if (!q.valid() || q.step() != Step::Row) {
            reason = db_->lastError();
            return false;
        }
        version = q.columnInt(0);
    }
    // IMMEDIATE takes the write lock now, so a lock held by another program shows up here as busy.
    if (!db_->exec("BEGIN IMMEDIATE")) {
        reason = db_->lastError();
        return false;
    }
    const std::string probe = "PRAGMA user_version=" + std::to_string(version);
    const bool ok = db_->exec(probe.c_str());
    // Copied before the ROLLBACK, which may fail too and replace the message.
    if (!ok) { reason = "it cannot be written: " + db_->lastError(); }
    db_->exec("ROLLBACK");
    return ok;
}

// Accepts an empty file, which gets the tables, or one with the right application id and exactly
// the expected tables. An id of 0 with no tables is a new file; an id of 0 with tables is someone
// else's and is refused further down, as is a foreign id at once, even without tables.
bool SqlitePrefStore::checkOrCreateSchema(std::string& reason) {
    int64_t applicationId = 0;
    {
        SqliteStatement q = db_->prepare("PRAGMA application_id");
        if (!q.valid() || q.step() != Step::Row) {
            reason = db_->lastError();
            return false;
        }
        applicationId = q.columnInt(0);
    }
    std::vector<std::string> objects;
    {
        // Leaves out SQLite's own objects, such as the automatic index behind a TEXT primary key;
        // "sqlite_" is 7 characters long. The sorting matters because the names are later compared
        // with lists in alphabetical order.
        SqliteStatement q =
            db_->prepare("SELECT name FROM sqlite_master WHERE substr(name, 1, 7) <> 'sqlite_' ORDER BY name");
        if (!q.valid()) {
            reason = db_->lastError();
            return false;
        }
        Step s;
        while ((s = q.step()) == Step::Row) { objects.push_back(q.columnText(0)); }
        if (s == Step::Error) {
            reason = db_->lastError();
            return false;
        }
    }
    if (applicationId != 0 && applicationId != kApplicationId) {
        reason = "not a Cloudhop progress database: application id " + std::to_string(applicationId);
        return false;
    }
    if (objects.empty()) {
        // Rollback journal rather than WAL: at rest the progress is one self-contained file (easy to back up
        // or set aside) and no shared-memory index is needed, which some storage cannot offer. TRUNCATE
        // rather than DELETE because with synchronous=FULL the journal's truncation is flushed to disk,
        // so a power cut cannot resurrect it and roll back a committed write. WAL's cheaper commits buy
        // nothing at a few writes per level.
        const std::string create = "PRAGMA journal_mode=TRUNCATE; PRAGMA synchronous=FULL; BEGIN IMMEDIATE;"
                                   " CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                                   " CREATE TABLE records (key TEXT PRIMARY KEY NOT NULL, data BLOB NOT NULL);"
                                   " PRAGMA application_id=" +
                                   std::to_string(kApplicationId) + "; COMMIT;";
        if (!db_->exec(create.c_str())) {
            reason = db_->lastError();
            // sqlite3_exec stops at the first statement that fails, which can leave the
            // transaction open.
            db_->exec("ROLLBACK");
            return false;
        }
        return true;
    }
    // A file from before the records table gains it; nothing else may be there.
    const bool withRecords = objects == std::vector<std::string>{"progress", "records"};
    if (applicationId != kApplicationId || (!withRecords && objects != std::vector<std::string>{"progress"})) {
        reason = "not a Cloudhop progress database: unexpected tables";
        return false;
    }
    SqliteStatement info = db_->prepare("PRAGMA table_info(progress)");
    if (!info.valid()) {
        reason = db_->lastError();
        return false;
    }
    // Columns: cid, name, type, notnull, dflt_value, pk.
    bool keyOk = false, valueOk = false;
    int columns = 0;
    while (info.step() == Step::Row) {
        ++columns;
        const std::string column = info.columnText(1);
        const std::string type = info.columnText(2);
        // The pk column holds the position within the primary key, so 1 means first. Type names
        // are compared without case because SQLite keeps them as they were written.
        if (column == "key") { keyOk = equalsIgnoringCase(type, "TEXT") && info.columnInt(5) == 1; }
        if (column == "value") {
            valueOk = equalsIgnoringCase(type, "INTEGER") && info.columnInt(3) == 1 && info.columnInt(5) == 0;
        }
    }
    // With two columns in total and both names matched, there is no room for an additional one
    // that the inserts would not fill.
    if (columns != 2 || !keyOk || !valueOk) {
        reason = "not a Cloudhop progress database: unexpected columns";
        return false;
    }
    // Repeated on every open because the synchronous level belongs to the connection and is not
    // stored in the file.
    if (!db_->exec("PRAGMA journal_mode=TRUNCATE; PRAGMA synchronous=FULL;")) {
        reason = db_->lastError();
        return false;
    }
    return withRecords || createRecordsTable(reason);
}

bool SqlitePrefStore::createRecordsTable(std::string& reason) {
    // This has to stay the same as the records table in checkOrCreateSchema(), or upgraded files
    // and new files would differ.
    if (!db_->exec("BEGIN IMMEDIATE; CREATE TABLE records (key TEXT PRIMARY KEY NOT NULL, data BLOB NOT NULL);"
                   " COMMIT;")) {
        reason = db_->lastError();
        db_->exec("ROLLBACK");
        return false;
    }
    return true;
}

bool SqlitePrefStore::prepareStatements() {
    begin_ = db_->prepare("BEGIN IMMEDIATE");
    commit_ = db_->prepare("COMMIT");
    rollback_ = db_->prepare("ROLLBACK");
    // Replacing relies on key being the primary key: writing an existing key swaps its row and
    // does not add a second one.
    upsert_ = db_->prepare("INSERT OR REPLACE INTO progress (key, value) VALUES (?1, ?2)");
    remove_ = db_->prepare("DELETE FROM progress WHERE key = ?1");
    removeAll_ = db_->prepare("DELETE FROM progress");
    recordUpsert_ = db_->prepare("INSERT OR REPLACE INTO records (key, data) VALUES (?1, ?2)");
    recordRemove_ = db_->prepare("DELETE FROM records WHERE key = ?1");
    recordRemoveAll_ = db_->prepare("DELETE FROM records");
    return begin_.valid() && commit_.valid() && rollback_.valid() && upsert_.valid() && remove_.valid() &&
           removeAll_.valid() && recordUpsert_.valid() && recordRemove_.valid() && recordRemoveAll_.valid();
}

// Fills the memory copy from both tables. False leaves the values empty, so progress read only
// halfway is not taken for the whole.
bool SqlitePrefStore::loadValues() {
    values_.clear();
    SqliteStatement q = db_->prepare("SELECT key, value FROM progress");
    if (!q.valid()) { return false; }
    int ignored = 0;
    Step s;
    while ((s = q.step()) == Step::Row) {
        const int64_t v = q.columnInt(1);
        // SQLite lets an INTEGER column hold text or a fraction, so each row's actual type is
        // checked. A value of 2147483647 is taken and 2147483648 is ignored, where the cast would
        // have changed it. Ignored rows stay in the file until their key is written or deleted.
        if (q.columnType(0) != Type::Text || q.columnType(1) != Type::Integer ||
            v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
            ++ignored;
            continue;
        }
        values_.emplace(q.columnText(0), static_cast<int32_t>(v));
    }
    if (s == Step::Error) {
        values_.clear();
        return false;
    }
    records_.clear();
    SqliteStatement r = db_->prepare("SELECT key, data FROM records");
    if (!r.valid()) { return false; }
    while ((s = r.step()) == Step::Row) {
        if (r.columnType(0) == Type::Text) { records_.emplace(r.columnText(0), r.columnText(1)); }
    }
    if (s == Step::Error) {
        values_.clear();
        records_.clear();
        return false;
    }
    if (ignored > 0) {
        logLine("Stored progress " + file_.string() + ": ignored " + std::to_string(ignored) +
                " entries that are not 32-bit integers");
    }
    return true;
}

bool SqlitePrefStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int32_t SqlitePrefStore::getInt(std::string_view key, int32_t defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void SqlitePrefStore::setInt(std::string_view key, int32_t value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
    // One entry per key, so the last value wins: 3 and then 5, set while saving fails, lead to a
    // single write of 5.
    auto p = pending_.find(key);
    if (p == pending_.end()) {
        pending_.emplace(std::string(key), value);
    } else {
        p->second = value;
    }
    save();
}

void SqlitePrefStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) { values_.erase(it); }
    auto p = pending_.find(key);
    if (p == pending_.end()) {
        // An empty optional stands for "delete this row". It is queued even when the key is not in
        // memory, because the file may hold a row that loading ignored.
        pending_.emplace(std::string(key), std::nullopt);
    } else {
        p->second = std::nullopt;
    }
    save();
}

void SqlitePrefStore::deleteAll() {
    values_.clear();
    // Changes still waiting are older than the wipe and must not come back after it. Changes made
    // later are queued afresh, and save() applies them after emptying the tables.
    pending_.clear();
    records_.clear();
    pendingRecords_.clear();
    pendingDeleteAll_ = true;
    save();
}

std::vector<std::pair<std::string, int32_t>> SqlitePrefStore::all() const { return {values_.begin(), values_.end()}; }

// A missing record and an empty one both read as an empty string.
std::string SqlitePrefStore::record(std::string_view key) const {
    auto it = records_.find(key);
    return it == records_.end() ? std::string() : it->second;
}

// Queues only the key. save() looks up the text when it writes, so several appends to one record
// cost a single row, and a key no longer in records_ means that the row is deleted.
void SqlitePrefStore::recordChanged(std::string_view key) {
    if (pendingRecords_.find(key) == pendingRecords_.end()) { pendingRecords_.emplace(key); }
    save();
}

void SqlitePrefStore::setRecord(std::string_view key, std::string_view text) {
    records_.insert_or_assign(std::string(key), std::string(text));
    recordChanged(key);
}

void SqlitePrefStore::appendRecord(std::string_view key, std::string_view text) {
    auto it = records_.find(key);
    if (it == records_.end()) {
        records_.emplace(std::string(key), std::string(text));
    } else {
        // Only the copy in memory grows in place; the next save rewrites the whole row with the
        // full text.
        it->second += text;
    }
    recordChanged(key);
}

void SqlitePrefStore::deleteRecord(std::string_view key) {
    auto it = records_.find(key);
    if (it != records_.end()) { records_.erase(it); }
    recordChanged(key);
}

// Copies the pending changes as well as the contents, because both have to go back together if the
// batch is abandoned.
void SqlitePrefStore::beginBatch() { beforeBatch_ = {values_, pending_, pendingDeleteAll_, records_, pendingRecords_}; }

void SqlitePrefStore::commitBatch() {
    beforeBatch_ = {};
    save();
}

void SqlitePrefStore::abandonBatch() {
    // Nothing of the batch reached the file: holding the old values again is all it takes.
    values_ = std::move(beforeBatch_.values);
    // Restored and not cleared: changes from before the batch may still be waiting after a failed
    // save.
    pending_ = std::move(beforeBatch_.pending);
    pendingDeleteAll_ = beforeBatch_.pendingDeleteAll;
    records_ = std::move(beforeBatch_.records);
    pendingRecords_ = std::move(beforeBatch_.pendingRecords);
    beforeBatch_ = {};
}

void SqlitePrefStore::save() {
    // Inside a batch the write waits for commitBatch(). The last test stops the hook below from
    // starting a second save through the changes it makes itself.
    if (!db_ || inBatch() || inBeforeValuesWrite()) { return; }
    // Records the hook adds ride in this same transaction.
    if (!pending_.empty() || pendingDeleteAll_) { beforeValuesWrite(); }
    auto run = [](SqliteStatement& s) {
        const bool ok = s.run();
        // Reset after every run, whether it worked or not, so that the statement can be bound and
        // run again for the next entry.
        s.reset();
        return ok;
    };
    bool ok = run(begin_);
    // The wipe has to precede the entries: after deleteAll() and then setInt("a", 1), the table
    // must end up holding only "a".
    if (ok && pendingDeleteAll_) { ok = run(removeAll_); }
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        if (it->second) {
            ok = upsert_.bind(1, it->first) && upsert_.bind(2, static_cast<int64_t>(*it->second)) && run(upsert_);
            // run() resets too, but it is not reached when a bind fails.
            upsert_.reset();
        } else {
            ok = remove_.bind(1, it->first) && run(remove_);
            remove_.reset();
        }
    }
    if (ok && pendingDeleteAll_) { ok = run(recordRemoveAll_); }
    for (auto it = pendingRecords_.begin(); ok && it != pendingRecords_.end(); ++it) {
        // Looked up now, so the row gets the text as it stands at this moment, including what the
        // hook has added.
        auto held = records_.find(*it);
        if (held != records_.end()) {
            ok = recordUpsert_.bind(1, *it) && recordUpsert_.bind(2, held->second) && run(recordUpsert_);
            recordUpsert_.reset();
        } else {
            ok = recordRemove_.bind(1, *it) && run(recordRemove_);
            recordRemove_.reset();
        }
    }
    // A commit can fail like any other step, for instance on a full disk, and then takes the same
    // path as a failed write.
    ok = ok && run(commit_);
    if (ok) {
        // Only a successful commit empties the queues. After a failure everything stays pending,
        // and the next save repeats the whole transaction.
        pending_.clear();
        pendingRecords_.clear();
        pendingDeleteAll_ = false;
        StorageSync::written(file_);
        return;
    }
    // Copied first, because a failing rollback would put its own error in its place.
    const std::string error = db_->lastError();
    run(rollback_);  // fails harmlessly when SQLite has already rolled back or nothing began
    logLine("Could not save progress to " + file_.string() + " (" + error + "); keeping " +
            std::to_string(unsavedChanges()) + " change(s) in memory and retrying with the next save");
}

}  // namespace cloudhop
