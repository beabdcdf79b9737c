#pragma once
// A level for the enemy tests: the combat test level (managers, a player standing at the first
// checkpoint, physics, an asset cache) plus solid ground and walkers built from inline templates,
// so that every field goes through the same path as content.
#include <memory>
#include <string>

#include "enemies/EnemyAI.h"
#include "enemies/MonsterSnail.h"
#include "engine/anim/AnimatorController.h"
#include "movement/Controller2D.h"
#include "support/CombatWorld.h"

namespace cloudhop::test {

class EnemyWorld {
public:
    EnemyWorld() {
        w.addTemplate("Shot", R"({"name": "Shot", "layer": "Projectile", "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [0.3, 0.3]},
            {"type": "Rigidbody", "bodyType": "Kinematic", "gravityScale": 0},
            {"type": "SimpleProjectile", "Speed": 0, "timeToLive": 30}]})");
        w.addTemplate("Puff", R"({"name": "Puff", "components": []})");
        auto shell = std::make_unique<AnimatorController>("snail");
        shell->parameters = {{"hit", AnimParamType::Bool, 0}, {"shake", AnimParamType::Trigger, 0}};
        shell->states.emplace_back().name = "walk";
        w.assets.addAnimator(std::move(shell));
    }

    /// A solid box of ground (layer 0) whose top is at `top`, from x0 to x1.
    void ground(float x0, float x1, float top, float depth = 1) {
        w.box("ground", {(x0 + x1) / 2, top - depth / 2}, 0, {x1 - x0, depth});
    }
    /// A wall (layer 0) centred at x, from y0 to y1.
    void wall(float x, float y0, float y1, float width = 0.5f) {
        w.box("wall", {x, (y0 + y1) / 2}, 0, {width, y1 - y0});
    }

    /// A snail: an enemy with its animator.
    MonsterSnail& snail(Vec2 at, const std::string& fields = "") {
        return enemy<MonsterSnail>(at, R"("anim": ".")" + std::string(fields.empty() ? "" : ", " + fields),
                                   "MonsterSnail", "Snail", R"({"type": "Animator", "controller": "snail"},)");
    }

    /// An enemy of `type` whose 0.8 box is centred at `at` (so standing on ground at at.y - 0.4),
    /// with `fields` (JSON members, without braces) on the enemy component. Started on the next frame.
    template <class T = EnemyAI>
    T& enemy(Vec2 at, const std::string& fields = "", const std::string& type = "MonsterSimpleAI",
             const std::string& name = "Walker", const std::string& moreComponents = "") {
        const std::string json = R"({"name": ")" + name + R"(", "layer": "Enemies", "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [0.8, 0.8]},
            {"type": "Rigidbody", "bodyType": "Kinematic", "gravityScale": 0},
            {"type": "Controller2D", "collisionMask": "Default"},)" +
                                 moreComponents + R"(
            {"type": ")" + type + R"(", "PointSpawn": "./PointSpawn")" +
                                 (fields.empty() ? "" : ", " + fields) +
                                 R"(}], "children": [{"name": "PointSpawn", "position": [-0.6, 0, 0]}]})";
        w.addTemplate(name + std::to_string(++made_), json);
        SceneObject& o = w.spawn(name + std::to_string(made_), {at.x, at.y, 0});
        return *o.get<T>();
    }

    void frames(int n) { w.t.loop.run(n); }
    float x(const Component& c) const { return c.transform().position().x; }
    float y(const Component& c) const { return c.transform().position().y; }

    CombatWorld w;

private:
    int made_ = 0;
};

}  // namespace cloudhop::test
