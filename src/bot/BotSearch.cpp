/*
 * Searches for inputs that win a level by extending plans already known to reach some place in it.
 * BotSearch::run surveys the level with a probe game, then Search works in rounds: pickCell
 * chooses an archived cell, extension adds random steps to its plan, RolloutPlayer plays the
 * batch, and merge feeds what was seen back into the archive. Rounds end at the deadline, when the
 * extra rollouts after a win are used up, or when nothing new turns up for long. A win is kept
 * only if its script also wins in a fresh game.
 */
#include "bot/BotSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_set>

#include "bot/CellArchive.h"
#include "bot/RolloutPlayer.h"
#include "engine/assets/AssetCache.h"
#include "engine/core/Log.h"
#include "engine/input/InputScript.h"

namespace cloudhop::bot {

namespace {

/// The search's own random numbers (the game's generator is the game's): splitmix64.
class SearchRandom {
public:
    explicit SearchRandom(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // n must be above zero. The remainder favours low results slightly, which does not matter for
    // ranges this small against 64 random bits.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    // Keeps the top 53 bits, as many as a double holds exactly, so the result lies in [0, 1) and
    // cannot round up to 1.
    double unit() { return static_cast<double>(next() >> 11) / static_cast<double>(1ull << 53); }

private:
    uint64_t state_;
};

// Rollouts picked per round before any result is merged. It does not depend on the number of jobs,
// so neither do the picks in a round.
constexpr size_t kBatch = 16;
// Serves two rules: without a win a single cell needs this many tries to be listed, with a win a
// whole trap needs them in total.
constexpr uint32_t kSoftLockTries = 24;
/// A trap's cells were each tried at least this often, and its first at least kTrapStartTries, so
/// that it is a trap and not a place the search hardly looked into.
constexpr uint32_t kTrapCellTries = 2;
constexpr uint32_t kTrapStartTries = 8;

float distance(float ax, float ay, Vec2 b) { return std::sqrt((ax - b.x) * (ax - b.x) + (ay - b.y) * (ay - b.y)); }

// State of one search, writing its findings straight into the caller's SearchResult. The survey,
// everTaken and the starting boss health must be filled in before run. Cells are named by their
// archive index throughout, and next_, wonFrom_ and aliveEnds_ are parallel to that index, so grow
// has to follow whenever cells are added.
class Search {
public:
    Search(const SearchOptions& o, SearchResult& r)
        : r_(r), afterWin_(o.afterWin), rng_(o.seed), archive_(!r.survey.bosses.empty()) {}

    // Bosses are the goal only in a level without flags. BotSearch::run turns away levels with
    // neither, which nearestGoal relies on when it takes the first entry.
    const std::vector<Vec2>& goals() const { return r_.survey.flags.empty() ? r_.survey.bosses : r_.survey.flags; }

    float goalDistance(float x, float y) const {
        float best = std::numeric_limits<float>::max();
        for (Vec2 g : goals()) { best = std::min(best, distance(x, y, g)); }
        return best;
    }
    const Vec2& nearestGoal(float x, float y) const {
        const Vec2* best = &goals().front();
        for (const Vec2& g : goals()) {
            if (distance(x, y, g) < distance(x, y, *best)) { best = &g; }
        }
        return *best;
    }

    // Higher is better, and reaching a flag scores 0. In a boss level each point of health taken
    // off is worth 4 units of distance and each bullet 1.5, up to four bullets: 10 units away with
    // 2 health removed and 6 bullets held gives -10 + 8 + 6 = 4.
    float progressOf(const StepSample& s) const {
        float p = -goalDistance(s.x, s.y);
        if (!r_.survey.bosses.empty()) {
            p += 4.0f * (r_.survey.bossHealth - s.bossHealth) + 1.5f * static_cast<float>(std::min<int>(s.bullets, 4));
        }
        return p;
    }

    /// The placed pickup no rollout has taken yet nearest to (x, y); null when all were taken.
    const PlacedPickup* nearestUntaken(float x, float y) const {
        const PlacedPickup* best = nullptr;
        float bestDistance = 0;
        for (size_t i = 0; i < r_.survey.pickups.size(); ++i) {
            if (r_.everTaken[i]) { continue; }
            const float d = distance(x, y, r_.survey.pickups[i].position);
            if (!best || d < bestDistance) {
                best = &r_.survey.pickups[i];
                bestDistance = d;
            }
        }
        return best;
    }

    /// The tenth of the cells (at least five) that rank highest by `score`.
    template <class Score>
    void topCells(Score score) {
        const std::vector<Cell>& cells = archive_.cells();
        scores_.resize(cells.size());
        order_.resize(cells.size());
        for (size_t i = 0; i < cells.size(); ++i) {
            order_[i] = i;
            scores_[i] = score(cells[i]);
        }
        // 200 cells give a pool of 20, 30 cells give 5, and 3 cells give all 3.
        const size_t top = std::min(cells.size(), std::max<size_t>(5, cells.size() / 10));
        // Only the front of the order is needed, so the rest stays unsorted. Equal scores fall
        // back to the lower index, which makes the pool the same on every run with the same seed.
        std::partial_sort(
            order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(top), order_.end(),
            [&](size_t a, size_t b) { return scores_[a] != scores_[b] ? scores_[a] > scores_[b] : a < b; });
        pool_.assign(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(top));
    }

    /// Before a win, half the picks go to the cells nearest the goal and the rest to all; after
    /// one, a third go to the cells nearest a pickup no rollout has taken, so that what is listed
    /// as never reached was looked for. Within a pool, cells tried less often are likelier.
    /// `target` is where the rollout from the picked cell should head.
    size_t pickCell(float& target) {
        const std::vector<Cell>& cells = archive_.cells();
        pool_.clear();
        // One roll settles the pool. After a win 0 to 32 means cells near the goal, 33 to 65 all
        // cells and 66 to 99 cells near an untaken pickup; once every pickup has been taken, that
        // last share goes to all cells as well.
        const int roll = rng_.below(100);
        const bool won = r_.bestWin.has_value();
        const bool seekPickups =
            won && roll >= 66 && std::find(r_.everTaken.begin(), r_.everTaken.end(), false) != r_.everTaken.end();
        if (seekPickups) {
            topCells([&](const Cell& c) {
                // Cannot be null here, since seekPickups requires at least one pickup still
                // untaken.
                const PlacedPickup* p = nearestUntaken(c.sample.x, c.sample.y);
                return -distance(c.sample.x, c.sample.y, p->position);
            });
        } else if (roll < (won ? 33 : 50)) {
            topCells([](const Cell& c) { return c.progress; });
        } else {
            for (size_t i = 0; i < cells.size(); ++i) { pool_.push_back(i); }
        }
        double total = 0;
        // An untried cell weighs 1, one tried 3 times 0.5 and one tried 15 times 0.25, so
        // much-used cells become rarer without dropping out.
        for (size_t i : pool_) { total += 1.0 / std::sqrt(1.0 + cells[i].chosen); }
        double x = rng_.unit() * total;
        // Rounding can leave x just above zero after the last subtraction; the last entry is then
        // the pick. The pool is never empty because run archives the start cell first.
        size_t picked = pool_.back();
        for (size_t i : pool_) {
            x -= 1.0 / std::sqrt(1.0 + cells[i].chosen);
            if (x <= 0) {
                picked = i;
                break;
            }
        }
        const StepSample& at = cells[picked].sample;
        target = seekPickups ? nearestUntaken(at.x, at.y)->position.x : nearestGoal(at.x, at.y).x;
        return picked;
    }

    // Makes 4 to 16 random steps that lean towards targetX. Only the horizontal direction of the
    // target is used; the height is left to the random jumps and drops.
    BotPlan extension(const Cell& from, float targetX) {
        static constexpr uint8_t kHolds[] = {2, 5, 9, 14, 20, 28};
        static constexpr uint8_t kFrames[] = {4, 8, 12, 18, 26, 36};
        const bool boss = !r_.survey.bosses.empty();
        const int8_t toward = targetX >= from.sample.x ? 1 : -1;
        const auto away = static_cast<int8_t>(-toward);
        BotPlan steps;
        const int n = 4 + rng_.below(13);
        int8_t move = 0;
        for (int i = 0; i < n; ++i) {
            BotStep s;
            // Half of the later steps keep the previous direction, so longer runs and walks form.
            // A fresh choice heads for the target 55 times in 100, away 20 times and stands still
            // 25 times.
            if (i == 0 || !rng_.chance(50)) {
                const int roll = rng_.below(100);
                move = roll < 55 ? toward : roll < 75 ? away : int8_t{0};
            }
            s.move = move;
            s.frames = kFrames[rng_.below(6)];
            if (rng_.chance(50)) {
                s.jump = kHolds[rng_.below(6)];
                // The step must outlast its jump by two frames, so that the hold ends inside it: a
                // hold of 28 stretches a 4-frame step to 30.
                s.frames = std::max<uint8_t>(s.frames, static_cast<uint8_t>(s.jump + 2));
            }
            s.drop = rng_.chance(5) ? 1 : 0;
            s.punch = rng_.chance(boss ? 10 : 5) ? 1 : 0;
            s.shoot = rng_.chance(boss ? 15 : 5) ? 1 : 0;
            steps.push_back(s);
        }
        return steps;
    }

    // Folds one rollout into the archive and the totals. plan holds the steps leading to the
    // picked cell followed by the new ones; observeFrom is the length of the first part, so
    // samples[k] belongs to step observeFrom + k.
    void merge(size_t cellIndex, const BotPlan& plan, uint32_t observeFrom, const RolloutResult& res, double now) {
        ++r_.rollouts;
        // Copied by value, and the cell is looked up by index each time below, because offering
        // new cells can move the stored ones.
        const uint64_t fromKey = archive_.at(cellIndex).key;
        archive_.at(cellIndex).chosen++;
        // A win counts as getting out even if no sample landed in another cell.
        bool movedOn = res.outcome == Outcome::Won;
        bool fresh = false;
        for (size_t k = 0; k < res.samples.size(); ++k) {
            const StepSample& s = res.samples[k];
            r_.bestCheckpoint = std::max<int>(r_.bestCheckpoint, s.checkpoint);
            const float d = goalDistance(s.x, s.y);
            r_.lowestBossHealth = std::min(r_.lowestBossHealth, s.bossHealth);
            if (r_.closest < 0 || d < r_.closest) {
                r_.closest = d;
                r_.closestX = s.x;
                r_.closestY = s.y;
            }
            const uint64_t key = archive_.keyOf(s);
            if (key != fromKey) { movedOn = true; }
            // Copying the prefix costs time on long plans, so it is built only for an unknown cell
            // or a cheaper way to a known one.
            const Cell* known = archive_.find(key);
            if (!known || known->cost > CellArchive::costOf(s)) {
                // Covers the steps up to and including step k: with observeFrom 10 and k = 2 it
                // takes the first 13.
                BotPlan prefix(plan.begin(), plan.begin() + observeFrom + static_cast<std::ptrdiff_t>(k) + 1);
                fresh |= archive_.offer(s, progressOf(s), std::move(prefix));
            }
            // Links the picked cell to each cell the rollout visited, not each sample to the one
            // after it.
            addEdge(cellIndex, archive_.indexOf(key));
        }
        // Needed even if no edge was added: a first rollout without samples would otherwise find
        // the per-cell vectors still empty.
        grow();
        if (res.outcome == Outcome::Won) { wonFrom_[cellIndex] = true; }
        if (res.outcome != Outcome::Died) { ++aliveEnds_[cellIndex]; }
        // A rollout that died inside its starting cell counts as neither moved on nor stuck, since
        // death says nothing about being locked in.
        if (movedOn) {
            archive_.at(cellIndex).movedOn++;
        } else if (res.outcome == Outcome::Playing) {
            archive_.at(cellIndex).stuck++;
        }
        // Counts the rollouts in a row that added nothing to the archive; run reads it to decide
        // that the search is exhausted.
        sinceNew_ = fresh ? 0 : sinceNew_ + 1;
        for (uint16_t t : res.taken) {
            if (t < r_.everTaken.size()) { r_.everTaken[t] = true; }
        }
        if (res.outcome == Outcome::Died) {
            // Dying before the first sample leaves no checkpoint of its own, so the picked cell's
            // is recorded.
            r_.deaths.push_back(
                {res.deathX, res.deathY,
                 res.samples.empty() ? archive_.at(cellIndex).sample.checkpoint : res.samples.back().checkpoint,
                 res.deathCause});
        }
        if (res.outcome == Outcome::Won) {
            ++r_.wins;
            WinRecord w;
            // Steps after the winning one were never played and are cut off.
            w.plan.assign(plan.begin(), plan.begin() + res.stepsPlayed);
            w.frames = res.frames;
            w.seconds = now;
            w.rollouts = r_.rollouts;
            w.coins = res.coins;
            w.taken = res.taken;
            // Must copy before the next line moves w away. The best win is the one with the fewest
            // frames, and a tie keeps the earlier.
            if (!r_.firstWin) { r_.firstWin = w; }
            if (!r_.bestWin || w.frames < r_.bestWin->frames) { r_.bestWin = std::move(w); }
        }
    }

    void run(RolloutPlayer& player, const StepSample& startSample, Clock::time_point start,
             Clock::time_point deadline) {
        // The start has an empty plan, which gives the first round a cell to pick.
        archive_.offer(startSample, progressOf(startSample), {});
        uint64_t polishUntil = 0;
        std::vector<RolloutRequest> batch;
        std::vector<size_t> from;
        for (;;) {
            if (Clock::now() >= deadline) {
                r_.verdict = r_.bestWin ? Verdict::Won : Verdict::BudgetRanOut;
                break;
            }
            if (r_.bestWin && r_.rollouts >= polishUntil) {
                r_.verdict = Verdict::Won;
                break;
            }
            // Patience grows with the archive: up to 100 cells it is 400 rollouts without news, at
            // 300 cells it is 1200.
            if (!r_.bestWin && sinceNew_ >= std::max<uint64_t>(400, 4 * archive_.size())) {
                r_.verdict = Verdict::Exhausted;
                break;
            }
            batch.clear();
            from.clear();
            // The whole batch is picked from the same archive state. Try counts rise only in
            // merge, so one cell can be picked several times in a round.
            for (size_t b = 0; b < kBatch; ++b) {
                float target = 0;
                const size_t c = pickCell(target);
                const Cell& cell = archive_.at(c);
                RolloutRequest req;
                req.plan = cell.plan;
                req.observeFrom = static_cast<uint32_t>(cell.plan.size());
                BotPlan ext = extension(cell, target);
                req.plan.insert(req.plan.end(), ext.begin(), ext.end());
                batch.push_back(std::move(req));
                from.push_back(c);
            }
            std::vector<RolloutResult> results = player.play(batch, deadline);
            // One aborted rollout discards the whole batch, so no partly played result reaches the
            // archive.
            if (std::any_of(results.begin(), results.end(), [](const RolloutResult& x) { return x.aborted; })) {
                r_.verdict = r_.bestWin ? Verdict::Won : Verdict::BudgetRanOut;
                break;
            }
            const double now = std::chrono::duration<double>(Clock::now() - start).count();
            const bool hadWin = r_.bestWin.has_value();
            // Merged in the order picked, whichever rollout finished first.
            for (size_t b = 0; b < kBatch; ++b) {
                merge(from[b], batch[b].plan, batch[b].observeFrom, results[b], now);
            }
            // Once won, go on a while for a shorter win and for the pickups not yet taken: half as long
            // again, counted in rollouts, so the same seed stops at the same place.
            if (!hadWin && r_.bestWin) {
                // With a negative afterWin_, a first win at 1000 rollouts allows up to 1500 and
                // one at 100 allows up to 196. The limit is tested between batches, so the last
                // batch may run past it.
                polishUntil = r_.rollouts + (afterWin_ >= 0 ? static_cast<uint64_t>(afterWin_)
                                                            : std::max<uint64_t>(96, r_.rollouts / 2));
            }
        }
        r_.cells = archive_.size();
        // Trap detection needs cells known to lead to a win. Without one, the loop below judges
        // each cell by its own tries alone.
        if (r_.bestWin) {
            findTraps();
            return;
        }
        for (const Cell& c : archive_.cells()) {
            // Stuck, not doomed: a cell every rollout dies from (a fall already under way) is no lock.
            if (c.chosen >= kSoftLockTries && c.movedOn == 0 && c.stuck > 0) {
                r_.softLocks.push_back({c.sample.x, c.sample.y, c.sample.checkpoint, c.chosen, 1});
            }
        }
    }

    void grow() {
        const size_t n = archive_.size();
        next_.resize(n);
        wonFrom_.resize(n, false);
        aliveEnds_.resize(n, 0);
    }

    void addEdge(size_t from, size_t to) {
        // A link to itself says nothing about getting out, and an index past the end names no
        // archived cell.
        if (from == to || to >= archive_.size()) { return; }
        grow();
        // Packs both indices into one key, the source in the upper 32 bits, so each pair enters
        // next_ once. This holds while the indices fit in 32 bits.
        if (edges_.insert(static_cast<uint64_t>(from) << 32 | to).second) {
            next_[from].push_back(static_cast<uint32_t>(to));
        }
    }

    /// With a win found, the cells from which rollouts were seen to lead, cell by cell, to a win
    /// are good. A trap is a cell that is not, together with every cell seen reached from it
    /// (none good either), all of them tried, with play still alive in its first, and at least
    /// kSoftLockTries rollouts in all that never got out.
    void findTraps() {
        grow();
        const size_t n = archive_.size();
        // The same links reversed, so that good can spread from the winning cells back to whatever
        // leads to them: if A led to B and a rollout won from B, both are good.
        std::vector<std::vector<uint32_t>> back(n);
        for (size_t c = 0; c < n; ++c) {
            for (uint32_t d : next_[c]) { back[d].push_back(static_cast<uint32_t>(c)); }
        }
        std::vector<bool> good(n, false), taken(n, false), inRegion(n, false);
        std::vector<uint32_t> queue;
        for (size_t c = 0; c < n; ++c) {
            if (wonFrom_[c]) {
                good[c] = true;
                queue.push_back(static_cast<uint32_t>(c));
            }
        }
        while (!queue.empty()) {
            const uint32_t d = queue.back();
            queue.pop_back();
            for (uint32_t c : back[d]) {
                // Marking a cell before queueing it lets it enter once, so loops between cells
                // end.
                if (!good[c]) {
                    good[c] = true;
                    queue.push_back(c);
                }
            }
        }
        std::vector<uint32_t> region;
        for (size_t c = 0; c < n; ++c) {
            const Cell& cell = archive_.cells()[c];
            // A cell whose every rollout died is doomed rather than trapped. The region grown
            // below cannot hold a good cell, because its start would then have been marked good
            // too.
            if (good[c] || taken[c] || cell.chosen < kTrapStartTries || aliveEnds_[c] == 0) { continue; }
            region.assign(1, static_cast<uint32_t>(c));
            inRegion[c] = true;
            bool thorough = true;
            uint32_t tries = 0;
            // region doubles as the work list: it grows inside the loop, so the size is read anew
            // each time and entries are reached by index.
            for (size_t i = 0; i < region.size(); ++i) {
                const Cell& r = archive_.cells()[region[i]];
                thorough = thorough && r.chosen >= kTrapCellTries;
                tries += r.chosen;
                for (uint32_t d : next_[region[i]]) {
                    if (!inRegion[d]) {
                        inRegion[d] = true;
                        region.push_back(d);
                    }
                }
            }
            // Clears just the marks this region set, ready for the next start without refilling
            // the whole vector.
            for (uint32_t d : region) { inRegion[d] = false; }
            if (!thorough || tries < kSoftLockTries) { continue; }
            // A trap reached from one already listed is the same trap, entered another way.
            const bool listed = std::any_of(region.begin(), region.end(), [&](uint32_t d) { return taken[d]; });
            // Comes after the check above, which would otherwise find the region's own marks and
            // list nothing.
            for (uint32_t d : region) { taken[d] = true; }
            if (listed) { continue; }
            r_.softLocks.push_back(
                {cell.sample.x, cell.sample.y, cell.sample.checkpoint, tries, static_cast<uint32_t>(region.size())});
        }
    }

private:
    SearchResult& r_;
    int64_t afterWin_;
    SearchRandom rng_;
    CellArchive archive_;
    uint64_t sinceNew_ = 0;
    // Scratch space kept between picks to save allocations; the contents mean nothing once
    // pickCell has returned.
    std::vector<size_t> pool_, order_;
    std::vector<float> scores_;
    // What rollouts showed leads where: cell to cell, and the cells a rollout won from.
    std::vector<std::vector<uint32_t>> next_;
    std::unordered_set<uint64_t> edges_;
    std::vector<bool> wonFrom_;
    // Per cell, the rollouts picked from it that ended in a win or with play still going.
    std::vector<uint32_t> aliveEnds_;
};

/// Plays a win's input file in a fresh game that loads its own assets, as the plain game does.
bool replaysToWin(const SearchOptions& o, const SearchResult& r, const WinRecord& w) {
    LevelRun run(nullptr, o.assetsRoot, o.level);
    // Goes through the script text instead of the plan, so what gets checked is the same input a
    // user would replay.
    InputScript script = InputScript::parse(BotSearch::winScript(r, w, o.level), "bot win");
    const uint64_t frames = BotSearch::replayFrames(r, w);
    // Runs up to and including the frame on which the win is due; winning any later counts as a
    // failure.
    while (run.nextFrame() <= frames) {
        run.step(script);
        if (run.outcome() != Outcome::Playing) { return run.outcome() == Outcome::Won; }
    }
    return false;
}

std::string noWinCause(const SearchResult& r) {
    // Ample for the texts below, and snprintf cuts off anything longer instead of writing past the
    // end.
    char text[300];
    const char* why = r.verdict == Verdict::Exhausted
                          ? "no rollout reached the goal, and for a long while none found a place not seen before"
                          : "no rollout reached the goal within the budget";
    if (r.closest < 0) {
        std::snprintf(text, sizeof text, "%s; no rollout got anywhere", why);
    } else if (!r.survey.bosses.empty()) {
        std::snprintf(text, sizeof text, "%s; the boss kept at least %.0f of its %.0f health", why,
                      static_cast<double>(r.lowestBossHealth), static_cast<double>(r.survey.bossHealth));
    } else {
        std::snprintf(text, sizeof text, "%s; the nearest to the flag was %.1f units away, at (%.1f, %.1f)", why,
                      static_cast<double>(r.closest), static_cast<double>(r.closestX), static_cast<double>(r.closestY));
    }
    return text;
}

}  // namespace

// An index, not a count: with play beginning at frame 90, a win of 600 frames falls on frame 690.
uint64_t BotSearch::replayFrames(const SearchResult& result, const WinRecord& win) {
    return result.firstFrame + win.frames;
}

std::string BotSearch::winScript(const SearchResult& result, const WinRecord& win, const std::string& level) {
    return planScript(win.plan, result.firstFrame,
                      {"Wins " + level + ", found by cloudhop-bot from nothing.",
                       "Replay: cloudhop --headless --level " + level + " --frames " +
                           std::to_string(replayFrames(result, win) + 1) + " --input FILE"});
}

SearchResult BotSearch::run(const SearchOptions& o) {
    // Taken before the assets load, so loading counts against the budget and in the reported
    // seconds.
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.budgetSeconds));
    SearchResult r;
    auto assets = std::make_shared<AssetCache>(o.assetsRoot);
    // Everything is loaded up front, because the probe and the player's games share this cache.
    assets->loadAll();
    StepSample startSample;
    {
        LevelRun probe(assets, o.assetsRoot, o.level);
        r.survey = probe.survey();
        InputScript none;
        // Steps without input until the player may move, for at most 1200 frames, so a level that
        // never hands over control still gets an answer.
        for (int i = 0; i < 1200 && !probe.view().playing && probe.outcome() == Outcome::Playing; ++i) {
            probe.step(none);
        }
        const BotView v = probe.view();
        // Plans count their frames from here; the script and the replay need the same offset.
        r.firstFrame = probe.nextFrame();
        startSample = StepSample::of(v, 0);
        r.everTaken.assign(r.survey.pickups.size(), false);
        // Starts at full health so that the minimum taken in merge works from the first sample.
        r.lowestBossHealth = r.survey.bossHealth;
        if (r.survey.flags.empty() && r.survey.bosses.empty()) {
            r.verdict = Verdict::Unwinnable;
            r.cause = "the level has no finish flag and no boss: nothing in it can win it";
        } else if (!v.hasPlayer) {
            r.verdict = Verdict::Unwinnable;
            r.cause = "the level has no player";
        } else if (!v.playing) {
            r.verdict = Verdict::Unwinnable;
            r.cause = "the level never lets the player move";
        }
    }
    if (r.verdict != Verdict::Unwinnable) {
        // What is left of the budget after the search goes to checking the win from a fresh start.
        const Clock::time_point searchEnd = deadline - std::chrono::milliseconds(400);
        RolloutPlayer player(assets, o.assetsRoot, o.level, r.firstFrame, std::max(1, o.jobs),
                             r.survey.hasBounds ? std::optional<Bounds>(r.survey.bounds) : std::nullopt);
        Search search(o, r);
        search.run(player, startSample, start, searchEnd);
        // If the shortest win fails its replay, the first one found gets its chance and the
        // verdict stands. Only when both fail is the result turned into one without a win.
        if (r.bestWin && !replaysToWin(o, r, *r.bestWin)) {
            r.bestWin = r.firstWin;
            if (!replaysToWin(o, r, *r.bestWin)) {
                r.bestWin.reset();
                r.firstWin.reset();
                r.verdict = Verdict::BudgetRanOut;
                r.cause = "the wins found did not replay from a fresh start";
            }
        }
        // Leaves the replay cause set above in place.
        if (!r.bestWin && r.cause.empty()) { r.cause = noWinCause(r); }
    }
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return r;
}

}  // namespace cloudhop::bot
