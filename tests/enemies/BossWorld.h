/*
 * Builds a playable level and puts bosses into it as JSON templates. The constructor registers the
 * three animator graphs and the stone's template first, since the bosses' JSON refers to them by
 * name. Each boss builder then joins its own components, the caller's extra fields and its child
 * objects, and hands them to one shared function that adds the box and the health bar, registers
 * the template under a fresh id and spawns it. The references returned point into the level, so
 * they are good only while this object lives.
 */
#pragma once
// A boss arena for the boss tests: the combat test level with a sturdy player (100 health, at the
// first checkpoint (0, 1)), the bosses' animator graphs and bosses built from inline templates, so
// that every field goes through the same path as content.
#include <array>
#include <memory>
#include <string>

#include "enemies/BOSS_1.h"
#include "enemies/BOSS_2.h"
#include "enemies/BOSS_3.h"
#include "enemies/HealthBarEnemy.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/Sprite.h"
#include "support/CombatWorld.h"

namespace cloudhop::test {

class BossWorld {
public:
    BossWorld() : w(sturdy()) {
        auto boss1 = std::make_unique<AnimatorController>("boss1");
        boss1->parameters = {{"hit", AnimParamType::Trigger, 0},
                             {"die", AnimParamType::Trigger, 0},
                             {"isDead", AnimParamType::Bool, 0},
                             {"walk", AnimParamType::Bool, 0},
                             {"attack", AnimParamType::Trigger, 0}};
        boss1->states.emplace_back().name = "idle";
        w.assets.addAnimator(std::move(boss1));

        // The thrower: an attack of three 0.1 s frames whose second frame throws.
        auto boss2 = std::make_unique<AnimatorController>("boss2");
        // Parameter names differ between the graphs: the walker's is "attack", while this one and
        // the flyer's use "Attack".
        boss2->parameters = {{"Attack", AnimParamType::Trigger, 0}, {"Dead", AnimParamType::Trigger, 0}};
        AnimState& idle = boss2->states.emplace_back();
        idle.name = "idle";
        idle.frames = {&frames_[0]};
        // Idle is filled in before this second emplace_back, which may move the elements and leave
        // the earlier reference dangling. The two transitions below keep to the same order.
        AnimState& attack = boss2->states.emplace_back();
        attack.name = "attack";
        attack.frames = {&frames_[1], &frames_[2], &frames_[3]};
        attack.loop = false;
        // Frame indices count from 0, so 1 is the second frame, the one showing frames_[2],
        // reached 0.1 s into the attack.
        attack.events = {{1, "ThrowStone"}};
        AnimTransition& start = boss2->transitions.emplace_back();
        // These are positions in the states list, 0 for idle and 1 for attack, so reordering the
        // states above would redirect both transitions.
        start.from = 0;
        start.to = 1;
        start.conditions = {{"Attack", AnimCondition::If, 0, 0}};
        AnimTransition& back = boss2->transitions.emplace_back();
        back.from = 1;
        back.to = 0;
        // With no condition of its own, the way back waits for the attack to play out; as the
        // attack does not loop, one trigger gives one throw.
        back.hasExitTime = true;
        w.assets.addAnimator(std::move(boss2));

        auto boss3 = std::make_unique<AnimatorController>("boss3");
        boss3->parameters = {{"Attack", AnimParamType::Trigger, 0}, {"Dead", AnimParamType::Trigger, 0}};
        // A single state without transitions: the triggers can be set, but they lead nowhere.
        boss3->states.emplace_back().name = "fly";
        w.assets.addAnimator(std::move(boss3));

        w.addTemplate("Pebble", R"({"name": "Pebble", "components": []})");
    }

    /// A walking boss whose 1 × 2 trigger box is centred at `at`, its attack zone centred 1.1 ahead.
    BOSS_1& boss1(Vec2 at, const std::string& fields = "") {
        // Ahead is to the left while the scale's x is positive, hence the negative offset of the
        // centre. Extra fields are appended behind the fixed ones, so pass only names not already
        // written here.
        return make<BOSS_1>("Boss1", at,
                            R"({"type": "Rigidbody", "bodyType": "Kinematic", "gravityScale": 0},
            {"type": "Animator", "controller": "boss1"},
            {"type": "BOSS_1", "centerPoint": "./Centre", "playerLayer": "Player", "deadSound": "boom",
             "HealthBar": "./Bar")" +
                                more(fields) + "}",
                            R"({"name": "Centre", "position": [-1.1, 0, 0]})");
    }
    /// A thrower whose stones (Pebble) appear 1 left of and 2 above `at`.
    BOSS_2& boss2(Vec2 at, const std::string& fields = "") {
        return make<BOSS_2>("Boss2", at,
                            R"({"type": "Rigidbody", "bodyType": "Kinematic", "gravityScale": 0},
            {"type": "Animator", "controller": "boss2"},
            {"type": "BOSS_2", "attackPoint": "./Hand", "Stone": "@Pebble", "deadSound": "boom",
             "HealthBar": "./Bar")" +
                                more(fields) + "}",
                            R"({"name": "Hand", "position": [-1, 2, 0]})");
    }
    /// A flyer with back-up points drawn as its own children, 3 to either side of `at`.
    BOSS_3& boss3(Vec2 at, const std::string& fields = "") {
        // Unlike the other two, this body does not set gravityScale to 0: the flyer's death makes
        // it dynamic, and it then has to fall.
        return make<BOSS_3>("Boss3", at,
                            R"({"type": "Rigidbody", "bodyType": "Kinematic"},
            {"type": "Animator", "controller": "boss3"},
            {"type": "BOSS_3", "PointBackUps": ["./Left", "./Right"], "attackSound": "spawn", "deadSound": "boom",
             "HealthBar": "./Bar")" +
                                more(fields) + "}",
                            R"({"name": "Left", "position": [-3, 0, 0]}, {"name": "Right", "position": [3, 0, 0]})");
    }

    // Relies on the bar being the first child that make() writes; a child put before it would be
    // taken for the bar.
    static HealthBarEnemy& bar(const Component& boss) {
        return *boss.gameObject().transform().children()[0]->gameObject().get<HealthBarEnemy>();
    }

    void frames(int n) { w.t.loop.run(n); }
    Vec2 at(const Component& c) const { return c.transform().position().xy(); }
    Collider& playerBox() const { return *w.player().get<Collider>(); }

    CombatWorld w;

private:
    // Static because it runs in the initialiser list, before the level exists.
    static FlowTestWorld::Options sturdy() {
        FlowTestWorld::Options o;
        o.configure = [](FlowTestWorld::Level& l) { l.player->maxHealth = 100; };
        return o;
    }
    // Supplies the joining comma only when there is something to join, so an empty string leaves
    // the JSON valid.
    static std::string more(const std::string& fields) { return fields.empty() ? "" : ", " + fields; }

    template <class T>
    T& make(const std::string& name, Vec2 at, const std::string& components, const std::string& children) {
        // Both lists go on after a comma, so components and children must not be empty. Paths
        // start at the template's root: the bar's own component says ./Bar/Fill, not ./Fill.
        const std::string json = R"({"name": ")" + name + R"(", "layer": "Enemies", "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [1, 2]},)" +
                                 components + R"(],
            "children": [{"name": "Bar", "components": [{"type": "HealthBarEnemy", "forceGroundSprite": "./Bar/Fill"}],
                          "children": [{"name": "Fill"}]}, )" +
                                 children + "]}";
        // The counter is shared by all kinds, so a walker followed by a flyer become Boss11 and
        // Boss32, and two walkers in one world do not replace each other's template. The object
        // keeps its plain name.
        const std::string id = name + std::to_string(++made_);
        w.addTemplate(id, json);
        return *w.spawn(id, {at.x, at.y, 0}).get<T>();
    }

    // The thrower's graph holds pointers into this array, so it has to stay in place while the
    // animator plays.
    std::array<Sprite, 4> frames_{Sprite{"f0"}, Sprite{"f1"}, Sprite{"f2"}, Sprite{"f3"}};
    int made_ = 0;
};

}  // namespace cloudhop::test
