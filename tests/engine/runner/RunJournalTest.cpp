// The run journal: a level played with its run kept comes back, in a new engine on the same store,
// to exactly the state the same input reached at the last kept frame; anything that cannot be
// replayed is let go with one line and the stored progress is never touched.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/assets/AssetCache.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/MemoryPrefStore.h"
#include "engine/platform/PowerCutVfs.h"
#include "engine/platform/SqlitePrefStore.h"
#include "engine/runner/Engine.h"
#include "engine/runner/RunJournal.h"
#include "engine/runner/StateDump.h"

using namespace cloudhop;

namespace {

const std::string kAssets = std::string(CLOUDHOP_SOURCE_DIR) + "/assets";
const std::string kReplay = std::string(CLOUDHOP_SOURCE_DIR) + "/tests/scenarios/inputs/world1-1.in";

// The static's initialiser runs once, so the first caller pays for loadAll() and every later
// engine shares the same loaded cache.
std::shared_ptr<AssetCache> assets() {
    static std::shared_ptr<AssetCache> cache = [] {
        auto a = std::make_shared<AssetCache>(kAssets);
        a->loadAll();
        return a;
    }();
    return cache;
}

// Builds an engine on the given store, with the journal on or off. The engine takes the store
// over, so the caller's pointer is null afterwards and the tests read progress back through
// prefs().
std::unique_ptr<Engine> engineOn(std::unique_ptr<PrefStore> prefs, bool journal) {
    EngineOptions o;
    o.sharedAssets = assets();
    o.assetsRoot = kAssets;
    o.prefs = std::move(prefs);
    o.journal = journal;
    auto e = std::make_unique<Engine>(std::move(o));
    e->loop().setRendering(true);  // what the headless runner does: the game sees what is drawn
    return e;
}

// The hash takes in the stored progress as well as the world and the scene name, so two runs
// compare equal only when they also began from matching stored values.
uint64_t hashOf(Engine& e) { return StateDump::hash(e.world(), e.scenes().activeSceneName(), &e.prefs()); }

/// Plays world1-1 by its replay for `frames` frames (stopping early when `stop` says so).
void play(Engine& e, uint64_t frames, const std::function<bool()>& stop = {}) {
    InputScript script = InputScript::load(kReplay);
    e.start("world1-1");
    // Frames count from 1, as the script numbers them. The stop test comes before each frame, the
    // first included, and an empty `stop` converts to false, so by default all frames are played.
    for (uint64_t f = 1; f <= frames && !(stop && stop()); ++f) {
        script.feed(e.input(), f);
        e.step();
    }
}

/// The state hash world1-1's replay has at `frame`, played from nothing stored but `coins` (if any).
uint64_t referenceHash(uint64_t frame, std::optional<int32_t> coins = std::nullopt) {
    // Each reference means playing the level from frame 1, so results are kept for the life of the
    // process. The key holds -1 when nothing is stored, so -1 must not be passed as a real count.
    static std::map<std::pair<uint64_t, int32_t>, uint64_t> known;
    const std::pair<uint64_t, int32_t> key{frame, coins.value_or(-1)};
    if (auto it = known.find(key); it != known.end()) { return it->second; }
    auto store = std::make_unique<MemoryPrefStore>();
    if (coins) { store->setInt("Coins", *coins); }
    // The journal is off, so the reference depends on the input alone and not on the code under
    // test.
    auto e = engineOn(std::move(store), false);
    play(*e, frame);
    return known[key] = hashOf(*e);
}

// Returns the first matching line, or an empty string when nothing was discarded. Searching that
// empty string for an expected phrase fails, so a refusal that stays silent fails its test too.
std::string discardLine() {
    for (const std::string& line : Log::instance().tail()) {
        if (line.find("Saved run discarded") != std::string::npos) { return line; }
    }
    return {};
}

class RunJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log outlives a single test, so it is emptied here; otherwise discardLine() could
        // return a line left by an earlier test.
        Log::instance().setEcho(false);
        Log::instance().clear();
    }
};

}  // namespace

TEST_F(RunJournalTest, AResumedRunStandsWhereTheSameInputStoodAndLeavesTheProgressAlone) {
    auto memory = std::make_unique<MemoryPrefStore>();
    memory->setInt("Coins", 7);
    uint64_t kept = 0;
    std::map<std::string, std::string> records;
    {
        auto e = engineOn(std::move(memory), true);
        play(*e, 700);
        e->journal().save();
        // Taken from the engine and then used as a script frame number below, so the test relies
        // on the frame count matching the frames played.
        kept = e->world().time().frameCount;
        records[RunJournal::kRecord] = e->prefs().record(RunJournal::kRecord);
        // What a restarted game finds: the store as it was kept.
        auto restarted = std::make_unique<MemoryPrefStore>();
        // The store belongs to the engine and goes with it at the end of this block, so it is
        // copied out now. all() yields the integer values only, which is why the record is copied
        // separately.
        for (const auto& [k, v] : e->prefs().all()) { restarted->setInt(k, v); }
        restarted->setRecord(RunJournal::kRecord, records[RunJournal::kRecord]);
        memory = std::move(restarted);
    }
    // Taken before the store moves into the engine, as `memory` is null after the next line.
    const std::vector<std::pair<std::string, int32_t>> before = memory->all();
    auto again = engineOn(std::move(memory), true);
    ASSERT_TRUE(again->resumeSavedRun()) << discardLine();
    EXPECT_EQ(again->world().time().frameCount, kept);
    // The reference must also start from 7 coins, because the stored progress is part of the hash.
    EXPECT_EQ(hashOf(*again), referenceHash(kept, 7));
    EXPECT_EQ(again->prefs().all(), before) << "the replay's own writes of progress do not count";
    // The same run goes on being kept: a second resume after more play lands further on.
    InputScript script = InputScript::load(kReplay);
    // A freshly loaded script still holds the events up to `kept`. A throwaway Input takes them,
    // so the loop's first feed does not give the resumed engine presses it has already replayed.
    Input replayed;
    script.feed(replayed, kept);  // past what the resume replayed
    // If 700 frames were kept, this plays 701 to 800, and the third engine must then stand at 800.
    for (uint64_t f = kept + 1; f <= kept + 100; ++f) {
        script.feed(again->input(), f);
        again->step();
    }
    again->journal().save();
    auto copy = std::make_unique<MemoryPrefStore>();
    for (const auto& [k, v] : again->prefs().all()) { copy->setInt(k, v); }
    copy->setRecord(RunJournal::kRecord, again->prefs().record(RunJournal::kRecord));
    auto third = engineOn(std::move(copy), true);
    ASSERT_TRUE(third->resumeSavedRun()) << discardLine();
    EXPECT_EQ(third->world().time().frameCount, kept + 100);
    // The reference plays straight through from frame 1, so a match shows that a run kept across
    // one resume can be resumed again without drifting.
    EXPECT_EQ(hashOf(*third), referenceHash(kept + 100, 7));
}

TEST_F(RunJournalTest, AWinOrTheWayHomeEndsTheRun) {
    auto e = engineOn(std::make_unique<MemoryPrefStore>(), true);
    // 3000 is only an upper bound: play ends at the first frame boundary where recording has
    // stopped. `stop` is first asked right after start(), so recording must already be on by then
    // or no frame is played.
    play(*e, 3000, [&] { return e->journal().state() != RunJournal::State::Recording; });
    EXPECT_EQ(e->journal().state(), RunJournal::State::Idle) << "the replay wins world1-1";
    EXPECT_EQ(e->prefs().record(RunJournal::kRecord), "");
    EXPECT_FALSE(e->resumeSavedRun());
}

TEST_F(RunJournalTest, AProgressChangeSinceTheRunIsNeverUndoneByItsReplay) {
    auto seeded = std::make_unique<MemoryPrefStore>();
    seeded->setInt("Coins", 25);
    auto e = engineOn(std::move(seeded), true);
    play(*e, 700);
    e->journal().save();
    auto later = std::make_unique<MemoryPrefStore>();
    for (const auto& [k, v] : e->prefs().all()) { later->setInt(k, v); }
    // The record was made over 25 coins and the store now holds 5. Replaying from there would
    // start from other progress than the run did, so the resume must refuse, name both values and
    // leave the 5 in place.
    later->setInt("Coins", 5);  // spent in the shop before coming back to the run
    later->setRecord(RunJournal::kRecord, e->prefs().record(RunJournal::kRecord));
    const auto before = later->all();
    auto again = engineOn(std::move(later), true);
    EXPECT_FALSE(again->resumeSavedRun());
    EXPECT_NE(discardLine().find("Coins = 25 but the stored progress holds 5"), std::string::npos) << discardLine();
    EXPECT_EQ(again->prefs().all(), before);
    EXPECT_EQ(again->prefs().record(RunJournal::kRecord), "");
}

// Saved runs the game must let go of, each with its one line, never replayed and never a crash.
TEST_F(RunJournalTest, ARunThatCannotBeReplayedIsLetGoWithOneLine) {
    auto source = engineOn(std::make_unique<MemoryPrefStore>(), true);
    play(*source, 200);
    source->journal().save();
    const std::string good = source->prefs().record(RunJournal::kRecord);
    // The edits below look for "through 180", so these checks stop the test early if the record no
    // longer holds the marks it is built on.
    ASSERT_NE(good.find("through 180"), std::string::npos) << good;
    ASSERT_NE(good.find("through 200"), std::string::npos) << good;
    // Changes the first match only. If `from` is absent, the expectation fails and the unchanged
    // text comes back.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        const size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    // Alters just the character after the label: '0' becomes '1' and anything else becomes '0', so
    // the value always differs while the record keeps its length and layout.
    auto flipDigit = [&](const std::string& after) {
        std::string t = good;
        const size_t at = t.find(after) + after.size();
        t[at] = t[at] == '0' ? '1' : '0';
        return t;
    };
    // 6 is the length of "build ". The value is read from the record up to the end of its line, so
    // the test need not know which build it runs in.
    const size_t buildAt = good.find("build ") + 6;
    const std::string build = good.substr(buildAt, good.find('\n', buildAt) - buildAt);
    struct Case {
        const char* what;
        std::string text;
        const char* said;
    };
    // Each text breaks one thing, and `said` is a phrase its discard line must contain, so a
    // refusal for the wrong reason fails. In the bad event case the mark moves to 190 as well,
    // which keeps the frames in order and leaves the word "jump" as the only fault.
    const Case cases[] = {
        {"cut in a line", good.substr(0, good.size() - 3), "truncated"},
        {"cut after an event", good + "250 down Space\n", "truncated"},
        {"cut in its start", good.substr(0, good.find("events")), "truncated"},
        {"not a run", "hello\n", "not a saved run"},
        {"another build", replace("build " + build, "build 0123abcd"), "another build"},
        {"a level that is gone", replace("level world1-1", "level world9-9"), "no level 'world9-9'"},
        {"a changed level", flipDigit("file "), "has changed"},
        {"other keys", flipDigit("keys "), "key settings"},
        {"a frame past the end", replace("through 180", "100000001 down Space\nthrough 180"), "impossible frame"},
        {"frames going back", replace("through 180", "5 down Space\nthrough 180"), "out of order"},
        {"a kept frame going back", replace("through 180", "through 7"), "impossible frame"},
        {"a bad event", replace("through 180", "190 jump\nthrough 190"), "line"},
        {"a bad clock", replace("clock 0 ", "clock x "), "bad clock"},
    };
    for (const Case& c : cases) {
        Log::instance().clear();
        auto store = std::make_unique<MemoryPrefStore>();
        // Only this store has coins, not the source run, so the last check shows that a refusal
        // neither changes nor drops stored progress.
        store->setInt("Coins", 3);
        store->setRecord(RunJournal::kRecord, c.text);
        auto e = engineOn(std::move(store), true);
        EXPECT_FALSE(e->resumeSavedRun()) << c.what;
        EXPECT_NE(discardLine().find(c.said), std::string::npos) << c.what << ": " << discardLine();
        EXPECT_EQ(e->prefs().record(RunJournal::kRecord), "") << c.what;
        EXPECT_EQ(e->prefs().all(), (std::vector<std::pair<std::string, int32_t>>{{"Coins", 3}})) << c.what;
    }
}

// Power cuts under the journal's writes: whatever the cut leaves, a run the restarted game would offer
// resumes, and to the state the same input had at its last kept frame. CLOUDHOP_JOURNAL_CUTS sets the
// count.
TEST_F(RunJournalTest, APowerCutNeverLeavesARunThatDoesNotReplay) {
    const char* n = std::getenv("CLOUDHOP_JOURNAL_CUTS");
    // Unset gives 12 cycles. Text that is no number, zero or a negative count gives 1, so the loop
    // runs at least once.
    const int total = n ? std::max(1, std::atoi(n)) : 12;
    PowerCutVfs vfs;
    // The seed is fixed, so the same binary draws the same cuts on each run and a failing cycle
    // can be found again by its number.
    std::mt19937_64 rng(20270105);
    int resumed = 0, none = 0;
    for (int cycle = 0; cycle < total; ++cycle) {
        // Each cycle starts with no database, which is what lets the reference below be played
        // from nothing stored. The cut is armed before the store opens, so it may fall during the
        // opening too.
        vfs.files().clear();
        vfs.armCut(1 + rng() % 140, cycle % 2 == 1, rng());
        {
            auto e = engineOn(std::make_unique<SqlitePrefStore>("progress.db", vfs.name()), true);
            // Play ends before the next frame once the cut has happened. The block then destroys
            // the engine and its store before the files are restarted and opened again.
            play(*e, 1300, [&] { return vfs.cutHappened(); });
        }
        vfs.restart();
        vfs.disarm();
        Log::instance().clear();
        auto e = engineOn(std::make_unique<SqlitePrefStore>("progress.db", vfs.name()), true);
        // An empty record is an allowed outcome, since the cut may come before any run was kept.
        // It is counted, not failed.
        if (e->prefs().record(RunJournal::kRecord).empty()) {
            ++none;
            continue;
        }
        ASSERT_TRUE(e->resumeSavedRun()) << "cycle " << cycle << ": " << discardLine();
        // Where the last kept frame lies depends on the cut, so the resumed engine's own frame
        // count picks the reference.
        EXPECT_EQ(hashOf(*e), referenceHash(e->world().time().frameCount)) << "cycle " << cycle;
        ++resumed;
    }
    RecordProperty("journal_power_cuts", total);
    // Without this, a journal that never kept anything would pass. With 12 cycles the bound is 4,
    // so at least 5 must resume.
    EXPECT_GT(resumed, total / 3) << none << " cycles kept no run";
}
