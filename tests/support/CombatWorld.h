#pragma once
// A level being played, for the combat, enemy and boss tests: the flow test world (managers, player,
// checkpoints, recording audio) plus physics, input and an asset cache of templates written inline,
// with the game already being played. The player sits at the first checkpoint (0, 1) with a body-sized box and a
// kinematic body.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TemplateLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiText.h"
#include "movement/ICanTakeDamage.h"
#include "support/DamageReceiver.h"
#include "support/FlowTestWorld.h"

namespace cloudhop::test {

constexpr int kPlayerLayer = 9;
constexpr int kEnemyLayer = 10;
constexpr int kProjectileLayer = 12;

class CombatWorld {
public:
    explicit CombatWorld(FlowTestWorld::Options options = {}) {
        Layers::instance().reset();
        Layers::instance().setName(kPlayerLayer, "Player");
        Layers::instance().setName(kEnemyLayer, "Enemies");
        Layers::instance().setName(kProjectileLayer, "Projectile");
        for (const char* clip : {"hit", "miss", "boom", "spawn"}) {
            assets.addSound(std::make_unique<AudioClip>(clip));
        }
        addTemplate("FloatingText", R"({"name": "FloatingText", "components": [{"type": "UiText"},
            {"type": "FloatingText", "floatingText": "."}]})");
        level = t.build(options);
        level.gm->FloatingText = assets.findTemplate("FloatingText");
        SceneObject& p = level.player->gameObject();
        p.setLayer(kPlayerLayer);
        p.add<BoxCollider>().setSize({0.7f, 1.1f});
        p.add<Rigidbody>().bodyType = BodyType::Kinematic;
        t.runSeconds(2.1);  // past the start panel: playing, player at the first checkpoint
    }
    ~CombatWorld() {
        t.world.clearScene();
        Layers::instance().reset();
    }
    CombatWorld(const CombatWorld&) = delete;
    CombatWorld& operator=(const CombatWorld&) = delete;

    /// Loads a template from JSON text under `name`.
    const Template& addTemplate(const std::string& name, const std::string& json) {
        assets.addTemplate(TemplateLoader::fromText(name, json, "templates/" + name + ".json"));
        return *assets.findTemplate(name);
    }

    /// A copy of a template at a point (its fields set, as a level would do it).
    SceneObject& spawn(const std::string& name, Vec3 at = {}) {
        const float rotation = 0;
        return assets.instantiate(t.world, *assets.findTemplate(name), &at, &rotation);
    }

    /// A damage receiver with a box collider (optionally a trigger) at a point on a layer.
    DamageReceiver& receiver(const std::string& name, Vec2 at, int layer = kEnemyLayer, Vec2 size = {1, 1}) {
        SceneObject& o = t.world.create(name);
        o.setLayer(layer);
        o.transform().setPosition(at);
        o.add<BoxCollider>().setSize(size);
        return attachReceiver(o);
    }

    /// A plain box that cannot be hurt.
    BoxCollider& box(const std::string& name, Vec2 at, int layer = 0, Vec2 size = {1, 1}) {
        SceneObject& o = t.world.create(name);
        o.setLayer(layer);
        o.transform().setPosition(at);
        BoxCollider& b = o.add<BoxCollider>();
        b.setSize(size);
        return b;
    }

    static DamageReceiver& attachReceiver(SceneObject& o) { return o.add<DamageReceiver>(); }

    struct Shown {
        std::string text;
        Color color;
    };
    /// Floating texts shown so far (they sit on the menu canvas).
    std::vector<Shown> floatingTexts() const {
        std::vector<Shown> out;
        for (Transform* child : level.menu->transform().children()) {
            const UiText* label = child->gameObject().get<UiText>();
            if (label && child->gameObject().name() == "FloatingText") { out.push_back({label->text, label->color}); }
        }
        return out;
    }

    /// Game time as the combat components read it.
    float now() const { return static_cast<float>(t.world.time().time); }

    std::vector<SceneObject*> named(const std::string& name) const {
        std::vector<SceneObject*> out;
        for (SceneObject* o : t.world.objects()) {
            if (o->name() == name && !o->isPendingDestroy()) { out.push_back(o); }
        }
        return out;
    }

    FlowTestWorld t{Uses{.physics = true, .input = true, .assets = true}};
    AssetCache& assets = t.assets;
    Input& input = t.input;
    FlowTestWorld::Level level;
    Player& player() const { return *level.player; }
};

}  // namespace cloudhop::test
