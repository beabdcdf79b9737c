#pragma once
// Resolves the names in content (templates, sprites, sounds, animators, object references) while
// fields are being set: "./Child" against the template copy being built, "/Path" or a name against
// the scene, an integer against the Tiled object ids of the map being loaded.
#include <unordered_map>

#include "engine/core/Reflection.h"

namespace cloudhop {

class AssetCache;
class World;

class ContentContext : public FieldContext {
public:
    ContentContext(World& world, const AssetCache& assets) : world_(world), assets_(assets) {}

    const Template* findTemplate(std::string_view name) override;
    SceneObject* findObject(const Value& ref) override;
    const Sprite* findSprite(std::string_view name) override;
    const AudioClip* findSound(std::string_view name) override;
    const AnimatorController* findAnimator(std::string_view name) override;

    void setRoot(SceneObject* root) { root_ = root; }
    void mapTiledId(int id, SceneObject* obj) { tiledIds_[id] = obj; }

private:
    World& world_;
    const AssetCache& assets_;
    SceneObject* root_ = nullptr;
    std::unordered_map<int, SceneObject*> tiledIds_;
};

}  // namespace cloudhop
