#pragma once
// Every piece of content, loaded from the assets folder and kept for the whole run: the project
// file (layers, tags, scene list), templates, sprites (PNG + Aseprite JSON), sounds, animators.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace cloudhop {

class AnimatorController;
class AudioClip;
class SceneObject;
class Sprite;
class Template;
class SpriteSheetInfo;
class Texture;
class World;

struct SceneEntry {
    std::string name;
    std::string file;  ///< relative to the assets folder: "levels/movement-lab.tmx", "ui/MainMenu.json"
};

class AssetCache {
public:
    explicit AssetCache(std::string assetsRoot);
    ~AssetCache();

    const std::string& root() const { return root_; }
    /// Loads assets/project.json and every template, sprite, sound and animator; throws ContentError.
    void loadAll();

    const Template* findTemplate(std::string_view name) const;
    const Sprite* findSprite(std::string_view name) const;
    const AudioClip* findSound(std::string_view name) const;
    const AnimatorController* findAnimator(std::string_view name) const;
    const Texture* findTexture(std::string_view path) const;
    const SpriteSheetInfo* findSheet(std::string_view name) const;
    const std::vector<SceneEntry>& scenes() const { return scenes_; }
    int sceneIndex(std::string_view name) const;
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    Vec2 referenceResolution() const { return referenceResolution_; }
    const std::vector<std::string>& tags() const { return tags_; }
    std::vector<const Template*> templates() const;
    /// Name of the template added to every level ("" when the project names none).
    const std::string& levelTemplate() const { return levelTemplate_; }
    /// Reads assets/project.json only (layers, tags, scenes); loadAll calls it first.
    void loadProject();
    /// Full path of a file under the assets folder.
    std::string pathOf(std::string_view relative) const;

    /// Makes a copy of a template at a world position and rotation (the template's own when not
    /// given). `overrides` maps "Component.field" or "field" to values (a level object's properties).
    SceneObject& instantiate(World& world, const Template& t, const Vec3* position = nullptr,
                             const float* rotation = nullptr, SceneObject* parent = nullptr,
                             const Value& overrides = Value()) const;

    /// The texture of an image file (made on first use and kept for the run).
    const Texture& textureFor(const std::string& imagePath, int width, int height) const;
    /// A sprite for a rectangle of an image (tiles of a tileset), kept for the run.
    const Sprite& spriteFor(const std::string& imagePath, int imageWidth, int imageHeight, Rect pixels) const;

    /// Reads every template again from disk (a designer's edit while the game runs). The replaced
    /// set stays alive, since objects of the running scene may still point into it: restoreTemplates
    /// puts it back when the fresh set is not wanted after all. Throws ContentError, leaving the
    /// templates as they were.
    void reloadTemplates();
    /// Undoes the last reloadTemplates (nothing when there was none).
    void restoreTemplates();

    /// Registration, for loaders and tests.
    void addTemplate(std::unique_ptr<Template> t);
    void addSprite(std::unique_ptr<Sprite> s);
    void addSound(std::unique_ptr<AudioClip> c);
    void addAnimator(std::unique_ptr<AnimatorController> a);
    const Texture& addTexture(std::unique_ptr<Texture> t);

private:
    using TemplateMap = std::map<std::string, std::unique_ptr<Template>, std::less<>>;
    TemplateMap readTemplates() const;
    void checkLevelTemplate(const TemplateMap& set) const;

    std::string root_;
    float pixelsPerUnit_ = 32;
    Vec2 referenceResolution_{1280, 720};
    std::vector<std::string> tags_;
    std::string levelTemplate_;
    std::vector<SceneEntry> scenes_;
    TemplateMap templates_;
    std::vector<TemplateMap> retiredTemplates_;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> sounds_;
    std::map<std::string, std::unique_ptr<AnimatorController>, std::less<>> animators_;
    std::map<std::string, std::unique_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, std::unique_ptr<SpriteSheetInfo>, std::less<>> sheets_;
    mutable std::map<std::string, std::unique_ptr<Texture>, std::less<>> imageTextures_;
    mutable std::map<std::string, std::unique_ptr<Sprite>, std::less<>> rectSprites_;
};

}  // namespace cloudhop
