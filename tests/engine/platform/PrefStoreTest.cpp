// The contract both stores keep; the SQLite one must also keep it across a reopen.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <new>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/MemoryPrefStore.h"
#include "engine/platform/SqlitePrefStore.h"
#include "engine/platform/TempFolder.h"

using namespace cloudhop;

namespace {

// Reopening does nothing here, so the same object keeps its values and the shared tests can call
// reopen() on both stores.
struct MemoryStoreMaker {
    std::unique_ptr<PrefStore> store = std::make_unique<MemoryPrefStore>();
    void reopen() {}
};

// The folder is declared before the store because the store's path needs it, and members are
// destroyed in reverse, so the database is closed before its folder goes.
struct SqliteStoreMaker {
    test::TempFolder folder;
    std::unique_ptr<PrefStore> store = std::make_unique<SqlitePrefStore>(folder / "progress.db");
    void reopen() {
        // The old store is closed first; with the assignment alone, the new one would open the
        // file while the old one still held it.
        store.reset();
        store = std::make_unique<SqlitePrefStore>(folder / "progress.db");
    }
};

// Runs each test once per maker. The maker is built with the fixture, before SetUp, so the log is
// cleared after the first opening and the checks for an empty log cover what follows it.
template <class Maker>
class PrefStoreContract : public ::testing::Test {
protected:
    void SetUp() override {
        Log::instance().setEcho(false);
        Log::instance().clear();
    }
    PrefStore& store() { return *maker.store; }
    Maker maker;
};

using Stores = ::testing::Types<MemoryStoreMaker, SqliteStoreMaker>;
TYPED_TEST_SUITE(PrefStoreContract, Stores);

}  // namespace

TYPED_TEST(PrefStoreContract, ReadsWritesAndDeletes) {
    PrefStore& s = this->store();
    EXPECT_FALSE(s.hasKey("Coins"));
    EXPECT_EQ(s.getInt("Coins", 25), 25);
    s.setInt("Coins", 7);
    s.setInt("Coins", 9);
    s.setInt("Lives", std::numeric_limits<int32_t>::min());
    s.setInt("WorldReached", std::numeric_limits<int32_t>::max());
    s.setInt("1", -3);
    s.deleteKey("Lives");
    s.deleteKey("never-there");
    this->maker.reopen();
    // The reference is fetched anew because reopen() destroys the SQLite store that s refers to.
    PrefStore& r = this->store();
    EXPECT_TRUE(r.hasKey("Coins"));
    EXPECT_FALSE(r.hasKey("Lives"));
    EXPECT_EQ(r.getInt("Coins", 0), 9);
    EXPECT_EQ(r.getInt("Lives", 10), 10);
    using P = std::pair<std::string, int32_t>;
    // Vectors compare in order, so all() must list the keys sorted: "1" before "Coins" before
    // "WorldReached". Coins holds 9, the later of its two writes.
    EXPECT_EQ(r.all(),
              (std::vector<P>{{"1", -3}, {"Coins", 9}, {"WorldReached", std::numeric_limits<int32_t>::max()}}));

    r.deleteAll();
    r.setInt("Points", 4);
    this->maker.reopen();
    EXPECT_EQ(this->store().all(), (std::vector<P>{{"Points", 4}}));
    EXPECT_TRUE(Log::instance().tail().empty());
}

TYPED_TEST(PrefStoreContract, KeysAreDataNeverSql) {
    // The key with the embedded NUL is given its length of 10, since a string built from the bare
    // literal would end after "nul".
    const std::vector<std::string> keys = {
        "x'); DROP TABLE progress; --",
        "Robert\"); DELETE FROM progress; --",
        "a;b;c",
        "' OR '1'='1",
        "",
        "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87",  // a key in Cyrillic
        std::string("nul\0inside", 10),
        std::string(1000, 'k'),
    };
    PrefStore& s = this->store();
    s.setInt("Coins", 100);
    // The values run from 1 upwards, so each key has its own, and none equals the fallback of -1
    // that a lost key would return.
    for (size_t i = 0; i < keys.size(); ++i) { s.setInt(keys[i], static_cast<int32_t>(i) + 1); }
    this->maker.reopen();
    PrefStore& r = this->store();
    EXPECT_EQ(r.getInt("Coins", 0), 100);
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(r.getInt(keys[i], -1), static_cast<int32_t>(i) + 1) << "key #" << i;
    }
    // One more than the list, for Coins: no two keys were merged and none was dropped.
    EXPECT_EQ(r.all().size(), keys.size() + 1);
    EXPECT_FALSE(r.hasKey("nul"));  // the embedded NUL is part of the key, not its end
    r.deleteKey(keys[0]);
    this->maker.reopen();
    EXPECT_FALSE(this->store().hasKey(keys[0]));
    EXPECT_TRUE(this->store().hasKey(keys[1]));
}

// A batch is read at once and kept whole when the outermost one ends.
TYPED_TEST(PrefStoreContract, ABatchIsReadAtOnceAndKeptWhole) {
    PrefStore& s = this->store();
    s.setInt("Coins", 100);
    s.setInt("Lives", 3);
    {
        PrefStore::Batch purchase(s);
        s.setInt("Coins", 40);
        {
            // The inner batch ends first, but its changes still belong to the outer one. Lives is
            // read as 3 inside it and written as 4.
            PrefStore::Batch inner(s);
            s.setInt("Lives", s.getInt("Lives", 0) + 1);
            s.deleteKey("Points");
        }
        EXPECT_EQ(s.getInt("Coins", 0), 40);
        EXPECT_EQ(s.getInt("Lives", 0), 4);
    }
    this->maker.reopen();
    PrefStore& r = this->store();
    EXPECT_EQ(r.getInt("Coins", 0), 40);
    EXPECT_EQ(r.getInt("Lives", 0), 4);
    {
        // Order inside a batch counts: the delete clears Coins and Lives, and WorldReached, set
        // after it, stays. The write of "1" that follows is kept without a batch.
        PrefStore::Batch reset(r);
        r.deleteAll();
        r.setInt("WorldReached", 2);
    }
    r.setInt("1", 5);
    this->maker.reopen();
    using P = std::pair<std::string, int32_t>;
    EXPECT_EQ(this->store().all(), (std::vector<P>{{"1", 5}, {"WorldReached", 2}}));
    EXPECT_TRUE(Log::instance().tail().empty());
}

// Out of memory halfway through a purchase: nothing of it is kept, not even in memory, and a batch
// that caught its inner batch's failure keeps none of that either.
TYPED_TEST(PrefStoreContract, ABatchLeftByAnExceptionKeepsNothingOfIt) {
    PrefStore& s = this->store();
    s.setInt("Coins", 100);
    s.setInt("Lives", 3);
    // The try surrounds the batch, so the batch is destroyed while the exception is on its way
    // out, which is what must undo both the 80 and the delete-all.
    try {
        PrefStore::Batch purchase(s);
        s.setInt("Coins", 80);
        s.deleteAll();
        throw std::bad_alloc();
    } catch (const std::bad_alloc&) {}
    {
        // The outer batch ends normally, yet the failure caught inside it also costs it Bullets,
        // written before the inner one began.
        PrefStore::Batch outer(s);
        s.setInt("Bullets", 9);
        try {
            PrefStore::Batch inner(s);
            s.setInt("Lives", 4);
            throw std::bad_alloc();
        } catch (const std::bad_alloc&) {}
    }
    using P = std::pair<std::string, int32_t>;
    EXPECT_EQ(s.all(), (std::vector<P>{{"Coins", 100}, {"Lives", 3}}));
    {
        // A failed batch must leave no mark on the store: the next one is kept as usual.
        PrefStore::Batch next(s);
        s.setInt("Coins", 60);
    }
    this->maker.reopen();
    EXPECT_EQ(this->store().all(), (std::vector<P>{{"Coins", 60}, {"Lives", 3}}));
}
