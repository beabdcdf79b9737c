/*
 * Starts an engine on one level, feeds it scripted input frame by frame and reads its state back
 * as plain values. The constructor loads the level and records its pickups before a step is
 * played; that list then fixes the numbering shared by survey and takenPickups. Part of the state
 * comes from the static GameManager and LevelManager instances, not from the engine owned here, so
 * the methods that use them check for null first.
 */
#include "bot/LevelRun.h"

#include <cmath>
#include <limits>

#include "combat/GiveDamageToPlayer.h"
#include "combat/KillPlayerOnTouch.h"
#include "combat/Projectile.h"
#include "enemies/BOSS_1.h"
#include "enemies/BOSS_2.h"
#include "enemies/BOSS_3.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderSystem.h"
#include "engine/runner/Engine.h"
#include "flow/CheckPoint.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "movement/CameraFollow.h"
#include "movement/ICanTakeDamage.h"
#include "movement/Player.h"
#include "objects/Coin.h"
#include "objects/GameFinishFlag.h"
#include "objects/GiveBullet.h"
#include "objects/GiveHealth.h"
#include "objects/ItemAddPoint.h"

namespace cloudhop::bot {

namespace {

Vec2 at(const SceneObject& o) {
    const Vec3 p = o.transform().position();
    return {p.x, p.y};
}

// Adds up the health of one boss type. Negative health counts as zero, so an overkilled boss can't
// lower the sum for the others. `where` may be null when just the total is wanted.
template <class Boss>
void addBosses(const World& world, std::vector<Vec2>* where, float& health) {
    for (Boss* b : world.findObjectsOfType<Boss>()) {
        if (where) { where->push_back(at(b->gameObject())); }
        health += std::max(0.0f, b->health);
    }
}

// Doubles as the test for being a pickup: null means the object is none. If an object has several
// of these components, the first match names it.
const char* pickupKind(const SceneObject& o) {
    if (o.get<Coin>()) { return "Coin"; }
    if (o.get<ItemAddPoint>()) { return "ItemAddPoint"; }
    if (o.get<GiveHealth>()) { return "GiveHealth"; }
    if (o.get<GiveBullet>()) { return "GiveBullet"; }
    return nullptr;
}

// The player is ruled out first: at no distance from itself, it would otherwise be the nearest
// match if it carried one of these components.
bool hurts(const SceneObject& o) {
    if (o.get<Player>()) { return false; }
    return o.get<GiveDamageToPlayer>() || o.get<KillPlayerOnTouch>() || o.get<Projectile>() || o.get<ICanTakeDamage>();
}

/// Distance from `p` to the nearest of the object's colliders (its position when it has none).
float distanceTo(const SceneObject& o, Vec2 p) {
    float best = std::numeric_limits<float>::max();
    for (const auto& c : o.components()) {
        const auto* collider = dynamic_cast<const Collider*>(c.get());
        if (!collider || !collider->enabled()) { continue; }
        const Bounds b = collider->bounds();
        const Vec2 lo = b.min(), hi = b.max();
        // Each axis gives 0 within the box's span, else the gap to the nearer edge: for a box from
        // 2 to 4, p.x = 1 gives 1, p.x = 3 gives 0 and p.x = 6 gives 2.
        const float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
        const float dy = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
        best = std::min(best, std::sqrt(dx * dx + dy * dy));
    }
    if (best == std::numeric_limits<float>::max()) {
        const Vec2 q = at(o);
        best = std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y));
    }
    return best;
}

}  // namespace

LevelRun::LevelRun(std::shared_ptr<AssetCache> assets, const std::string& assetsRoot, const std::string& level) {
    // The log is the process's: a rollout's lines are of no use to the next.
    Log::instance().clear();
    EngineOptions eo;
    eo.assetsRoot = assetsRoot;
    eo.sharedAssets = std::move(assets);
    engine_ = std::make_unique<Engine>(std::move(eo));
    engine_->loop().setRendering(true);
    engine_->render().setDrawing(false);
    engine_->start(level);
    findPickups();
}

LevelRun::~LevelRun() = default;

void LevelRun::step(InputScript& script) {
    // Events go in before the engine steps, under the number of the frame about to run.
    script.feed(engine_->input(), nextFrame());
    engine_->step();
}

uint64_t LevelRun::nextFrame() const { return engine_->world().time().frameCount + 1; }

Outcome LevelRun::outcome() const {
    const GameManager* gm = GameManager::Instance;
    if (!gm) { return Outcome::Playing; }
    return gm->State == GameState::Dead     ? Outcome::Died
           : gm->State == GameState::Finish ? Outcome::Won
                                            : Outcome::Playing;
}

// Without both managers the view keeps its defaults, which read as a level that isn't playing and
// has no player.
BotView LevelRun::view() const {
    BotView v;
    const GameManager* gm = GameManager::Instance;
    const LevelManager* lm = LevelManager::Instance;
    if (!gm || !lm) { return v; }
    if (const Player* p = lm->GetPlayer()) {
        const Vec2 pos = at(p->gameObject());
        v.x = pos.x;
        v.y = pos.y;
        v.health = p->Health();
        v.hasPlayer = true;
    }
    v.playing = gm->State == GameState::Playing;
    v.outcome = outcome();
    v.checkpoint = lm->currentCheckpointIndex;
    v.coins = gm->Coin;
    v.bullets = gm->Bullet;
    const World& world = engine_->world();
    addBosses<BOSS_1>(world, nullptr, v.bossHealth);
    addBosses<BOSS_2>(world, nullptr, v.bossHealth);
    addBosses<BOSS_3>(world, nullptr, v.bossHealth);
    return v;
}

LevelSurvey LevelRun::survey() const {
    LevelSurvey s;
    const World& world = engine_->world();
    for (const GameFinishFlag* f : world.findObjectsOfType<GameFinishFlag>()) {
        s.flags.push_back(at(f->gameObject()));
    }
    addBosses<BOSS_1>(world, &s.bosses, s.bossHealth);
    addBosses<BOSS_2>(world, &s.bosses, s.bossHealth);
    addBosses<BOSS_3>(world, &s.bosses, s.bossHealth);
    for (const SceneObject* o : pickups_) { s.pickups.push_back({o->path(), pickupKind(*o), at(*o)}); }
    s.checkpoints = static_cast<int>(world.findObjectsOfType<CheckPoint>().size());
    if (const CameraFollow* camera = world.findObjectOfType<CameraFollow>(); camera && camera->Bounds) {
        s.bounds = camera->Bounds->bounds();
        s.hasBounds = true;
    }
    return s;
}

// Takes what is active and not about to be destroyed at the start, in the world's object order. A
// position in this list is the pickup's number in results, so filter and order must give the same
// list in each run of a level.
void LevelRun::findPickups() {
    for (SceneObject* o : engine_->world().objects()) {
        if (o->activeInHierarchy() && !o->isPendingDestroy() && pickupKind(*o)) { pickups_.push_back(o); }
    }
}

// A pickup counts as taken once it is inactive. Entries are set but never cleared, so a caller can
// pass the same vector again to gather over time.
void LevelRun::takenPickups(std::vector<bool>& taken) const {
    taken.resize(pickups_.size());
    for (size_t i = 0; i < pickups_.size(); ++i) {
        if (!pickups_[i]->activeInHierarchy()) { taken[i] = true; }
    }
}

// The clock is checked before nearby hazards. The rest goes by where things stand now, so ask
// right after the death, before further steps move them.
std::string LevelRun::deathCause() const {
    const LevelManager* lm = LevelManager::Instance;
    if (lm && lm->timeUp) { return "time ran out"; }
    const Player* p = lm ? lm->GetPlayer() : nullptr;
    if (!p) { return "unknown"; }
    const Vec2 pos = at(p->gameObject());
    const SceneObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const SceneObject* o : engine_->world().objects()) {
        if (!o->activeInHierarchy() || o->isPendingDestroy() || !hurts(*o)) { continue; }
        const float d = distanceTo(*o, pos);
        if (d < best) {
            best = d;
            nearest = o;
        }
    }
    // Beyond 4 units nothing is blamed.
    if (!nearest || best > 4.0f) { return "unknown"; }
    const std::string& kind = nearest->templateName();
    // The template is added when it differs from the name: an object "Saw 3" made from "Saw" reads
    // "Saw 3 (Saw)".
    if (kind.empty() || kind == nearest->name()) { return nearest->name(); }
    return nearest->name() + " (" + kind + ")";
}

}  // namespace cloudhop::bot
