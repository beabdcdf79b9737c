#pragma once
// A level for the pickup, block and spring tests: the flow test level (managers, checkpoints, a
// player placed by hand) plus physics, the "Player" and "Enemies" layers, a player body on the
// player's layer, and an asset cache holding a floating-text template and any templates a test adds.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UiText.h"
#include "flow/FloatingText.h"
#include "support/FlowTestWorld.h"

namespace cloudhop::test {

constexpr int kPlayerLayer = 9;
constexpr int kEnemiesLayer = 10;

class ObjectsTestWorld : public FlowTestWorld {
public:
    struct Text {
        std::string text;
        Color color;
        bool operator==(const Text&) const = default;
    };

    ObjectsTestWorld() : FlowTestWorld(Uses{.physics = true, .assets = true}) {
        for (int i = 0; i < Layers::kCount; ++i) { savedLayers_[static_cast<size_t>(i)] = Layers::instance().name(i); }
        Layers::instance().setName(kPlayerLayer, "Player");
        Layers::instance().setName(kEnemiesLayer, "Enemies");
        auto text = std::make_unique<Template>("FloatingText");
        text->root.name = "FloatingText";
        TemplateComponent label;
        label.type = "UiText";
        TemplateComponent floating;
        floating.type = "FloatingText";
        floating.fields["floatingText"] = Value(".");
        text->root.components = {label, floating};
        assets.addTemplate(std::move(text));
    }
    ~ObjectsTestWorld() {
        world.clearScene();
        for (int i = 0; i < Layers::kCount; ++i) {
            Layers::instance().setName(i, savedLayers_[static_cast<size_t>(i)]);
        }
    }
    ObjectsTestWorld(const ObjectsTestWorld&) = delete;
    ObjectsTestWorld& operator=(const ObjectsTestWorld&) = delete;

    /// Builds the level with a 0.8 × 1 player body and runs it into play: the player stands at the
    /// first checkpoint (its x, y 1).
    Level play(Options opt) {
        auto configure = opt.configure;
        opt.configure = [this, configure](Level& l) {
            l.gm->FloatingText = assets.findTemplate("FloatingText");
            l.player->gameObject().setLayer(kPlayerLayer);
            playerBox = &l.player->gameObject().add<BoxCollider>();
            playerBox->setSize({0.8f, 1});
            if (configure) { configure(l); }
        };
        Level l = build(opt);
        runSeconds(2.1);
        return l;
    }

    /// A template of one empty object carrying the named components with their defaults.
    const Template* addTemplate(const std::string& name, std::vector<std::string> componentTypes = {}) {
        auto t = std::make_unique<Template>(name);
        t->root.name = name;
        for (auto& type : componentTypes) {
            TemplateComponent c;
            c.type = std::move(type);
            t->root.components.push_back(std::move(c));
        }
        assets.addTemplate(std::move(t));
        return assets.findTemplate(name);
    }

    /// Every floating text shown so far, oldest first.
    std::vector<Text> texts() const {
        std::vector<Text> out;
        for (const FloatingText* f : world.findObjectsOfType<FloatingText>()) {
            if (const UiText* label = f->floatingText.get()) { out.push_back({label->text, label->color}); }
        }
        return out;
    }

    /// Live copies of a template (by object name), in creation order.
    std::vector<SceneObject*> copiesOf(const std::string& name) const {
        std::vector<SceneObject*> out;
        for (SceneObject* o : world.objects()) {
            if (o->name() == name && !o->isPendingDestroy()) { out.push_back(o); }
        }
        return out;
    }

    BoxCollider* playerBox = nullptr;

private:
    std::array<std::string, Layers::kCount> savedLayers_;
};

}  // namespace cloudhop::test
