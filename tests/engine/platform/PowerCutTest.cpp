// Power cuts under the stored progress, the way SQLite tests itself: the store runs on a file system
// that, at a random write or sync, forgets everything not yet synced (or, torn, keeps a random part of
// it in any order). After each cut the power comes back, the store opens again and must hold every
// value it acknowledged; only the one change in flight (a single write or a batch) may have gone
// either way, and a batch goes whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PowerCutVfs.h"
#include "engine/platform/SqlitePrefStore.h"

using namespace cloudhop;

namespace {

using Values = std::map<std::string, int32_t>;

Values contents(const SqlitePrefStore& s) {
    Values v;
    for (const auto& [k, x] : s.all()) { v[k] = x; }
    return v;
}

/// Cycles of writing until the power goes, then checking. CLOUDHOP_POWER_CUTS sets the count for a
/// longer campaign (scripts/crash-campaign).
int cycles() {
    const char* n = std::getenv("CLOUDHOP_POWER_CUTS");
    return n ? std::max(1, std::atoi(n)) : 2000;
}

}  // namespace

TEST(PowerCut, EveryAcknowledgedChangeSurvivesACutAtAnyWriteAndNoneSurvivesInPart) {
    Log::instance().setEcho(false);
    PowerCutVfs vfs;
    std::mt19937_64 rng(20261230);
    // Keys long enough that the table spans several pages, so cuts land in page splits too.
    std::vector<std::string> keys;
    for (int i = 0; i < 48; ++i) {
        keys.push_back(i < 8 ? "k" + std::to_string(i) : "level-" + std::to_string(i) + std::string(90 + i, 'x'));
    }
    Values acknowledged;
    int cuts = 0, cutsWhileOpening = 0, tornCuts = 0, batches = 0;
    const int total = cycles();
    for (int cycle = 0; cycle < total; ++cycle) {
        const bool torn = cycle % 2 == 1;
        // Now and then a first run: the cut comes while the file is being made.
        const bool fresh = cycle % 50 == 0;
        if (fresh) {
            vfs.files().clear();
            acknowledged.clear();
        }
        vfs.armCut(fresh ? 1 + rng() % 12 : 1 + rng() % 160, torn, rng());
        // The change in flight when the power went, as the store would hold it had it landed: a
        // single write, delete or delete-all, or a batch of them (a purchase, a won level).
        std::optional<Values> inFlight;
        {
            SqlitePrefStore s("progress.db", vfs.name());
            if (!s.persistent()) {
                ASSERT_TRUE(vfs.cutHappened()) << "cycle " << cycle << ": the store would not open";
                ++cutsWhileOpening;
            }
            while (s.persistent() && !vfs.cutHappened()) {
                Values after = acknowledged;
                const bool batch = rng() % 4 == 0;
                const int changes = batch ? 2 + static_cast<int>(rng() % 4) : 1;
                std::optional<PrefStore::Batch> together;
                if (batch) { together.emplace(s); }
                for (int i = 0; i < changes; ++i) {
                    const std::string& key = keys[rng() % keys.size()];
                    const uint64_t what = rng() % 100;
                    if (what < 80) {
                        const auto v = static_cast<int32_t>(rng());
                        s.setInt(key, v);
                        after[key] = v;
                    } else if (what < 98) {
                        s.deleteKey(key);
                        after.erase(key);
                    } else {
                        s.deleteAll();
                        after.clear();
                    }
                }
                inFlight = after;
                together.reset();
                batches += batch ? 1 : 0;
                if (s.unsavedChanges() != 0) { break; }  // refused: the power went during this change
                acknowledged = after;
                inFlight.reset();
            }
        }
        ASSERT_TRUE(vfs.cutHappened());
        ++cuts;
        tornCuts += torn ? 1 : 0;
        vfs.restart();
        vfs.disarm();
        Log::instance().clear();
        SqlitePrefStore after("progress.db", vfs.name());
        ASSERT_TRUE(after.persistent()) << "cycle " << cycle << ": "
                                        << (Log::instance().tail().empty() ? "" : Log::instance().tail().back());
        const Values found = contents(after);
        // Everything acknowledged is there, and the change in flight landed whole or not at all.
        if (!(inFlight && found == *inFlight)) {
            ASSERT_EQ(found, acknowledged) << "cycle " << cycle << (torn ? " (torn)" : "");
        }
        acknowledged = found;
    }
    EXPECT_EQ(cuts, total);
    EXPECT_GT(cutsWhileOpening, 0) << "some cuts should land while the file is being created or opened";
    EXPECT_GT(tornCuts, 0);
    EXPECT_GT(batches, 0);
    RecordProperty("power_cuts", cuts);
}
