/*
 * Turns the options and result of a search into one nested JSON value. build fills it section by
 * section, from run totals and wins through goal, deaths and pickups to soft locks. Raw deaths and
 * pickups are first counted in ordered maps, so equal results list their groups in the same order.
 * A win figure that does not exist is written as an empty Value under its usual key, while details
 * of the goal that do not apply are left out, so a reader has to handle both.
 */
#include "bot/BotReport.h"

#include <cmath>
#include <map>
#include <tuple>

namespace cloudhop::bot {

namespace {

// Keeps two decimals: 3.14159 becomes 314.159, rounds to 314 and returns as 3.14.
double round2(double v) { return std::round(v * 100.0) / 100.0; }

Value point(float x, float y) {
    Value p = Value::object();
    p["x"] = round2(x);
    p["y"] = round2(y);
    return p;
}

Value winValue(const SearchResult& r, const WinRecord& w) {
    Value v = Value::object();
    v["seconds"] = round2(w.seconds);
    v["rollouts"] = static_cast<int64_t>(w.rollouts);
    v["frames"] = static_cast<int64_t>(w.frames);
    // replayFrames is the index of the last frame, so one is added to get the number of frames to
    // run.
    v["replayFrames"] = static_cast<int64_t>(BotSearch::replayFrames(r, w) + 1);
    v["steps"] = static_cast<int64_t>(w.plan.size());
    v["coins"] = w.coins;
    v["pickupsTaken"] = static_cast<int64_t>(w.taken.size());
    return v;
}

}  // namespace

const char* BotReport::verdictName(Verdict v) {
    // There is no default case, so a compiler that checks enum switches can point out a verdict
    // added later; the final return covers values outside the enum.
    switch (v) {
    case Verdict::Won:
        return "won";
    case Verdict::BudgetRanOut:
        return "budget ran out";
    case Verdict::Exhausted:
        return "exhausted";
    case Verdict::Unwinnable:
        return "unwinnable";
    }
    return "unknown";
}

Value BotReport::build(const SearchOptions& o, const SearchResult& r) {
    Value rep = Value::object();
    rep["level"] = o.level;
    rep["seed"] = static_cast<int64_t>(o.seed);
    rep["budgetSeconds"] = o.budgetSeconds;
    rep["jobs"] = o.jobs;
    rep["verdict"] = verdictName(r.verdict);
    if (!r.cause.empty()) { rep["cause"] = r.cause; }
    rep["seconds"] = round2(r.seconds);
    rep["rollouts"] = static_cast<int64_t>(r.rollouts);
    rep["cells"] = static_cast<int64_t>(r.cells);
    rep["wins"] = static_cast<int64_t>(r.wins);
    rep["firstWin"] = r.firstWin ? winValue(r, *r.firstWin) : Value();
    rep["bestWin"] = r.bestWin ? winValue(r, *r.bestWin) : Value();

    Value goal = Value::object();
    Value flags = Value::array(), bosses = Value::array();
    for (Vec2 f : r.survey.flags) { flags.push(point(f.x, f.y)); }
    for (Vec2 b : r.survey.bosses) { bosses.push(point(b.x, b.y)); }
    goal["flags"] = std::move(flags);
    goal["bosses"] = std::move(bosses);
    // A negative distance means no rollout gave a sample; 0 is a real distance and is reported.
    if (r.closest >= 0) {
        goal["closestDistance"] = round2(r.closest);
        goal["closestAt"] = point(r.closestX, r.closestY);
    }
    if (!r.survey.bosses.empty()) {
        goal["bossHealth"] = round2(r.survey.bossHealth);
        goal["lowestBossHealth"] = round2(r.lowestBossHealth);
    }
    rep["goal"] = std::move(goal);

    Value cps = Value::object();
    cps["placed"] = r.survey.checkpoints;
    // The best checkpoint is an index counted from 0: reaching index 2 reports 3, and -1 reports
    // 0.
    cps["reached"] = r.bestCheckpoint + 1;
    rep["checkpoints"] = std::move(cps);

    // Deaths by tile and cause: the heat map's points.
    std::map<std::tuple<int, int, std::string>, int> byPlace;
    std::map<std::string, int> byCause;
    for (const DeathRecord& d : r.deaths) {
        // Floor rather than a plain cast keeps tiles apart below zero: x = -0.3 belongs to tile
        // -1, where truncation would put it in tile 0.
        ++byPlace[{static_cast<int>(std::floor(d.x)), static_cast<int>(std::floor(d.y)), d.cause}];
        ++byCause[d.cause];
    }
    Value deaths = Value::object();
    deaths["total"] = static_cast<int64_t>(r.deaths.size());
    // 30 deaths over 4 wins give 7.5; without a win there is nothing to divide by and the value
    // stays empty.
    deaths["perWin"] =
        r.wins ? Value(round2(static_cast<double>(r.deaths.size()) / static_cast<double>(r.wins))) : Value();
    Value causes = Value::object();
    for (const auto& [cause, n] : byCause) { causes[cause] = n; }
    deaths["byCause"] = std::move(causes);
    Value places = Value::array();
    for (const auto& [key, n] : byPlace) {
        // Half a unit moves the point from the tile's corner to its centre: tile 12 is reported at
        // 12.5.
        Value p = point(static_cast<float>(std::get<0>(key)) + 0.5f, static_cast<float>(std::get<1>(key)) + 0.5f);
        p["cause"] = std::get<2>(key);
        p["count"] = n;
        places.push(std::move(p));
    }
    deaths["byPlace"] = std::move(places);
    rep["deaths"] = std::move(deaths);

    Value pickups = Value::object();
    std::map<std::string, std::pair<int, int>> kinds;  // placed, ever taken
    Value never = Value::array();
    for (size_t i = 0; i < r.survey.pickups.size(); ++i) {
        const PlacedPickup& p = r.survey.pickups[i];
        auto& k = kinds[p.kind];
        ++k.first;
        // everTaken runs parallel to the survey's pickups by index; a pickup past its end counts
        // as never taken.
        if (i < r.everTaken.size() && r.everTaken[i]) {
            ++k.second;
        } else {
            Value n = point(p.position.x, p.position.y);
            n["name"] = p.name;
            n["kind"] = p.kind;
            never.push(std::move(n));
        }
    }
    Value perKind = Value::object();
    for (const auto& [kind, counts] : kinds) {
        Value k = Value::object();
        k["placed"] = counts.first;
        k["reached"] = counts.second;
        perKind[kind] = std::move(k);
    }
    pickups["placed"] = static_cast<int64_t>(r.survey.pickups.size());
    // Counts what the best win alone collected, while the per-kind figures below cover all
    // rollouts together.
    pickups["takenInBestWin"] = r.bestWin ? Value(static_cast<int64_t>(r.bestWin->taken.size())) : Value();
    pickups["coinsInBestWin"] = r.bestWin ? Value(r.bestWin->coins) : Value();
    pickups["byKind"] = std::move(perKind);
    pickups["neverReached"] = std::move(never);
    rep["pickups"] = std::move(pickups);

    Value locks = Value::array();
    for (const SoftLock& s : r.softLocks) {
        Value l = point(s.x, s.y);
        l["checkpoint"] = s.checkpoint;
        l["tries"] = static_cast<int64_t>(s.tries);
        l["cells"] = static_cast<int64_t>(s.cells);
        locks.push(std::move(l));
    }
    rep["softLocks"] = std::move(locks);
    return rep;
}

}  // namespace cloudhop::bot
