// The SQLite store against what players' machines do to it: processes killed mid-write, files damaged
// or replaced, disks that refuse writes, another copy of the game holding the file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <regex>

#include "engine/core/Log.h"
#include "engine/platform/SqliteDatabase.h"
#include "engine/platform/SqlitePrefStore.h"
#include "engine/platform/TempFolder.h"

using namespace cloudhop;

namespace {

class SqlitePrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::instance().setEcho(false);
        Log::instance().clear();
    }

    std::filesystem::path db() const { return folder / "progress.db"; }

    /// Runs `body` in a child process and returns its exit code (or -signal).
    static int inChild(const std::function<int()>& body) {
        const pid_t pid = fork();
        if (pid == 0) { _exit(body()); }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

    std::vector<std::string> linesContaining(std::string_view text) const {
        std::vector<std::string> out;
        for (const auto& l : Log::instance().tail()) {
            if (l.find(text) != std::string::npos) { out.push_back(l); }
        }
        return out;
    }

    std::vector<std::filesystem::path> filesAside() const {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
            const std::string name = e.path().filename().string();
            const bool journal = name.size() > 8 && name.compare(name.size() - 8, 8, "-journal") == 0;
            if (name.rfind("progress.db.corrupt-", 0) == 0 && !journal) { out.push_back(e.path()); }
        }
        return out;
    }

    static std::string bytesOf(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    test::TempFolder folder;
};

TEST_F(SqlitePrefStoreTest, ProgressWrittenByOneProcessIsReadByTheNext) {
    ASSERT_EQ(inChild([&] {
                  SqlitePrefStore s(db());
                  s.setInt("Coins", 125);
                  s.setInt("2", 4);
                  return s.persistent() && s.unsavedChanges() == 0 ? 0 : 1;
              }),
              0);
    SqlitePrefStore s(db());
    EXPECT_TRUE(s.persistent());
    EXPECT_EQ(s.getInt("Coins", 0), 125);
    EXPECT_EQ(s.getInt("2", 1), 4);
    EXPECT_TRUE(Log::instance().tail().empty());
}

// Nothing of a batch reaches the file before it ends, so a process that dies inside one keeps none of
// it; once it ends, all of it is on disk before the game goes on.
TEST_F(SqlitePrefStoreTest, ABatchReachesTheFileWholeOrNotAtAll) {
    { SqlitePrefStore(db()).setInt("Coins", 100); }
    ASSERT_EQ(inChild([&] {
                  SqlitePrefStore s(db());
                  PrefStore::Batch purchase(s);
                  s.setInt("Coins", 40);
                  s.setInt("Lives", 11);
                  if (SqlitePrefStore(db()).getInt("Coins", 0) != 100) { return 1; }
                  _exit(0);  // dies inside the batch
              }),
              0);
    {
        SqlitePrefStore s(db());
        EXPECT_EQ(s.getInt("Coins", 0), 100);
        EXPECT_FALSE(s.hasKey("Lives"));
        {
            PrefStore::Batch purchase(s);
            s.setInt("Coins", 40);
            s.setInt("Lives", 11);
            EXPECT_EQ(s.unsavedChanges(), 2u);
        }
        EXPECT_EQ(s.unsavedChanges(), 0u);
        SqlitePrefStore other(db());
        EXPECT_EQ(other.getInt("Coins", 0), 40);
        EXPECT_EQ(other.getInt("Lives", 0), 11);
    }
    EXPECT_TRUE(Log::instance().tail().empty());
}

// A child counts up under one key and acknowledges each value once setInt has returned; it is killed at
// random moments, mid-transaction included. No acknowledged value may ever be lost, and at most the one
// write in flight may have landed beyond it. A killed process leaves the kernel's page cache intact, so
// the file lives in memory when it can: the syncs cost nothing and 2,000 kills take seconds (power loss,
// where the syncs matter, is PowerCutTest's). CLOUDHOP_KILL_CYCLES sets the count for a longer campaign.
TEST_F(SqlitePrefStoreTest, KillingTheProcessNeverLosesAnAcknowledgedWrite) {
    std::mt19937 rng(20240611);
    test::TempFolder memory(test::TempFolder::inMemory());
    const std::filesystem::path file = memory / "progress.db";
    const char* cyclesText = std::getenv("CLOUDHOP_KILL_CYCLES");
    const int cycles = cyclesText ? std::max(1, std::atoi(cyclesText)) : 2000;
    int32_t acknowledged = 0;
    int32_t previous = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            SqlitePrefStore s(file);
            if (!s.persistent()) { _exit(3); }
            // Counts until killed: a long campaign's counter climbs past any small limit.
            for (int32_t v = s.getInt("counter", 0) + 1; v < std::numeric_limits<int32_t>::max(); ++v) {
                s.setInt("counter", v);
                // Other keys make the file span several pages, so a kill can land in a page split.
                if (v % 3 == 0) { s.setInt("filler-" + std::to_string(v % 64) + std::string(120, 'f'), v); }
                if (s.unsavedChanges() != 0) { _exit(4); }
                if (write(fds[1], &v, sizeof v) != sizeof v) { _exit(5); }
            }
            _exit(0);
        }
        close(fds[1]);
        auto readAck = [&](int32_t& v) { return read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v); };
        const int waitFor = static_cast<int>(rng() % 5);
        int32_t v = 0;
        for (int i = 0; i < waitFor && readAck(v); ++i) { acknowledged = std::max(acknowledged, v); }
        usleep(static_cast<useconds_t>(rng() % 4000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped by itself with code " << WEXITSTATUS(status);
        while (readAck(v)) { acknowledged = std::max(acknowledged, v); }
        close(fds[0]);

        SqlitePrefStore check(file);
        const int32_t stored = check.getInt("counter", 0);
        ASSERT_GE(stored, acknowledged) << "cycle " << cycle;
        ASSERT_LE(stored, std::max(acknowledged, previous) + 1) << "cycle " << cycle;
        previous = stored;
    }
    EXPECT_GT(acknowledged, cycles);
    std::printf("kill -9: %d cycles, the counter reached %d\n", cycles, acknowledged);
    for (const auto& e : std::filesystem::directory_iterator(memory.path())) {
        EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
    }
    EXPECT_TRUE(linesContaining("unreadable").empty());
}

struct Damage {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }
};

class DamagedStore : public SqlitePrefStoreTest, public ::testing::WithParamInterface<Damage> {};

void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

void validStoreWithManyKeys(const std::filesystem::path& p) {
    SqlitePrefStore s(p);
    for (int i = 0; i < 300; ++i) { s.setInt("level-progress-of-world-" + std::to_string(i), i); }
}

void foreignDatabase(const std::filesystem::path& p, const char* sql) {
    std::string error;
    auto d = SqliteDatabase::open(p, error);
    ASSERT_TRUE(d) << error;
    ASSERT_TRUE(d->exec(sql)) << d->lastError();
}

const Damage kDamage[] = {
    {"garbage",
     [](const auto& p) {
         std::string junk;
         std::mt19937 rng(7);
         for (int i = 0; i < 8192; ++i) { junk += static_cast<char>(rng()); }
         writeBytes(p, junk);
     }},
    {"text_file", [](const auto& p) { writeBytes(p, "Coins=25\nLives=10\n"); }},
    {"truncated_mid_file",
     [](const auto& p) {
         validStoreWithManyKeys(p);
         std::filesystem::resize_file(p, 4096 + 2048);
     }},
    {"scrambled_pages",
     [](const auto& p) {
         validStoreWithManyKeys(p);
         const auto size = std::filesystem::file_size(p);
         std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
         f.seekp(static_cast<std::streamoff>(size - 8192));
         std::mt19937 rng(11);
         for (int i = 0; i < 8192; ++i) { f.put(static_cast<char>(rng())); }
     }},
    {"truncated_header",
     [](const auto& p) {
         validStoreWithManyKeys(p);
         std::filesystem::resize_file(p, 50);
     }},
    {"foreign_schema", [](const auto& p) { foreignDatabase(p, "CREATE TABLE scores (name TEXT, points INTEGER)"); }},
    {"our_table_in_another_apps_file",
     [](const auto& p) {
         foreignDatabase(p, "PRAGMA application_id = 42;"
                            "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
     }},
    {"our_id_wrong_columns",
     [](const auto& p) {
         foreignDatabase(
             p, "PRAGMA application_id = 1128820592; CREATE TABLE progress (key TEXT PRIMARY KEY, value BLOB)");
     }},
    {"our_id_extra_table",
     [](const auto& p) {
         foreignDatabase(p, "PRAGMA application_id = 1128820592;"
                            "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                            "CREATE TABLE other (x)");
     }},
    // Only the integrity check sees this one: every page reads fine, but a row breaks the table's rules.
    {"row_breaking_the_schema",
     [](const auto& p) {
         foreignDatabase(p, "PRAGMA application_id = 1128820592;"
                            "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value INTEGER);"
                            "INSERT INTO progress VALUES ('Coins', NULL);"
                            "PRAGMA writable_schema = ON;"
                            "UPDATE sqlite_master SET sql = 'CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL,"
                            " value INTEGER NOT NULL)' WHERE name = 'progress';");
     }},
    {"folder_in_its_place", [](const auto& p) { std::filesystem::create_directory(p); }},
};

TEST_P(DamagedStore, IsKeptAsideReportedAndPlayStartsAfresh) {
    GetParam().make(db());
    const bool wasFile = std::filesystem::is_regular_file(db());
    const std::string original = wasFile ? bytesOf(db()) : std::string();
    Log::instance().clear();
    {
        SqlitePrefStore s(db());
        EXPECT_TRUE(s.persistent());
        EXPECT_TRUE(s.all().empty());
        EXPECT_EQ(s.getInt("Coins", 0), 0);
        s.setInt("Coins", 25);
    }
    const auto aside = filesAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(
        std::regex_match(aside[0].filename().string(), std::regex(R"(progress\.db\.corrupt-\d{8}-\d{6}(-\d+)?)")));
    if (wasFile) { EXPECT_EQ(bytesOf(aside[0]), original) << "the damaged file must be kept as it was"; }

    const auto lines = linesContaining("unreadable");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(db().string() + " "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(aside[0].string()), std::string::npos) << lines[0];
    EXPECT_EQ(Log::instance().tail().size(), 1u);

    SqlitePrefStore again(db());
    EXPECT_EQ(again.getInt("Coins", 0), 25);
    EXPECT_EQ(filesAside().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStore, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that reads perfectly but refuses every write (its header claims a newer write format, as a
// fuzzer found): it is set aside at once with its values carried into a fresh file, so what play
// writes afterwards is really kept.
TEST_F(SqlitePrefStoreTest, AFileThatReadsButCannotBeWrittenIsReplacedKeepingItsValues) {
    {
        SqlitePrefStore s(db());
        s.setInt("Coins", 125);
        s.setInt("Lives", 7);
    }
    {
        std::fstream f(db(), std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(18);  // the file format's write version
        f.put(static_cast<char>(0x8c));
    }
    const std::string original = bytesOf(db());
    Log::instance().clear();
    {
        SqlitePrefStore s(db());
        EXPECT_TRUE(s.persistent());
        EXPECT_EQ(s.getInt("Coins", 0), 125);
        s.setInt("Coins", 77);
        EXPECT_EQ(s.unsavedChanges(), 0u);
    }
    const auto aside = filesAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(bytesOf(aside[0]), original);
    EXPECT_EQ(linesContaining("cannot be written").size(), 1u);

    SqlitePrefStore again(db());
    EXPECT_EQ(again.getInt("Coins", 0), 77);
    EXPECT_EQ(again.getInt("Lives", 0), 7);
    EXPECT_EQ(filesAside().size(), 1u);
}

// A store on a read-only medium (here a file and folder the process may only read): its values are
// played with, and the one line says so rather than calling the file unreadable.
TEST_F(SqlitePrefStoreTest, AReadOnlyStoreIsPlayedWithItsValuesAndOnlyChangesAreLost) {
    {
        SqlitePrefStore s(db());
        s.setInt("Coins", 125);
    }
    namespace fs = std::filesystem;
    fs::permissions(db(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const int code = inChild([&] {
        if (geteuid() == 0 && setuid(65534) != 0) { return 20; }  // root would write anyway
        SqlitePrefStore s(db());
        if (s.persistent() || s.getInt("Coins", 0) != 125) { return 10; }
        s.setInt("Coins", 5);
        if (s.getInt("Coins", 0) != 5) { return 11; }
        const auto& lines = Log::instance().tail();
        if (lines.size() != 1) { return 12; }
        const std::string& line = lines.front();
        const bool says = line.find(" is read-only (") != std::string::npos &&
                          line.find("its values are used, but changes will not be saved this run") != std::string::npos;
        return says ? 0 : 13;
    });
    fs::permissions(folder.path(), fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(db(), fs::perms::owner_write, fs::perm_options::add);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(SqlitePrefStore(db()).getInt("Coins", 0), 125);
    EXPECT_TRUE(filesAside().empty());
}

// The disk refuses every write (a file size limit behaves like a full disk, and works for root too): the
// value stays for this run, one line says so, and the next write that the disk accepts saves it as well.
TEST_F(SqlitePrefStoreTest, RefusedWriteKeepsPlayGoingAndIsSavedLater) {
    { SqlitePrefStore(db()).setInt("Coins", 10); }
    const int code = inChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        SqlitePrefStore s(db());
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit tiny = old;
        tiny.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &tiny);
        s.setInt("Coins", 50);
        if (s.getInt("Coins", 0) != 50) { return 10; }
        if (s.unsavedChanges() != 1) { return 11; }
        size_t complaints = 0;
        for (const auto& l : Log::instance().tail()) { complaints += l.rfind("Could not save progress to ", 0) == 0; }
        if (complaints != 1 || Log::instance().tail().size() != 1) { return 12; }
        setrlimit(RLIMIT_FSIZE, &old);
        s.setInt("Lives", 9);
        return s.unsavedChanges() == 0 ? 0 : 13;
    });
    ASSERT_EQ(code, 0);
    SqlitePrefStore s(db());
    EXPECT_EQ(s.getInt("Coins", 0), 50);
    EXPECT_EQ(s.getInt("Lives", 0), 9);
    EXPECT_TRUE(filesAside().empty());
}

TEST_F(SqlitePrefStoreTest, FileHeldByAnotherCopyOfTheGameIsLeftAlone) {
    { SqlitePrefStore(db()).setInt("Coins", 10); }
    std::string error;
    auto other = SqliteDatabase::open(db(), error);
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->exec("BEGIN EXCLUSIVE"));
    {
        SqlitePrefStore s(db());
        EXPECT_FALSE(s.persistent());
        s.setInt("Coins", 99);
        EXPECT_EQ(s.getInt("Coins", 0), 99);
    }
    EXPECT_EQ(linesContaining("in use by another program").size(), 1u);
    other.reset();
    EXPECT_TRUE(filesAside().empty());
    EXPECT_EQ(SqlitePrefStore(db()).getInt("Coins", 0), 10);
}

TEST_F(SqlitePrefStoreTest, NoUsableFolderMeansThisRunOnly) {
    SqlitePrefStore s(folder / "missing" / "progress.db");
    EXPECT_FALSE(s.persistent());
    s.setInt("Coins", 3);
    EXPECT_EQ(s.getInt("Coins", 0), 3);
    EXPECT_EQ(linesContaining("progress will not be saved this run").size(), 1u);
}

}  // namespace
