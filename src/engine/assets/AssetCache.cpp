/*
 * Loads a project's assets from one root folder, keeps them in maps by name and builds scene
 * objects from templates. loadAll() runs in dependency order: project settings, sounds and music,
 * sprites and sheets, animators, then templates. The maps own their assets, and the find methods
 * hand out raw pointers that last only while the asset is kept. Textures and sprites for image
 * rectangles are made on first request and cached apart from the loaded ones. Templates can be
 * swapped as a whole set, with older sets kept for going back.
 */
#include "engine/assets/AssetCache.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/anim/AnimatorController.h"
#include "engine/assets/AnimatorLoader.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/Instantiator.h"
#include "engine/assets/SoundInfo.h"
#include "engine/assets/SpriteSheetLoader.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ContentError.h"
#include "engine/core/LayerMask.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteSheetInfo.h"

namespace fs = std::filesystem;

namespace cloudhop {

// Components are registered before anything is loaded because AnimatorLoader refuses events whose
// operations are not in the registry.
AssetCache::AssetCache(std::string assetsRoot) : root_(std::move(assetsRoot)) { registerEngineComponents(); }
AssetCache::~AssetCache() = default;

std::string AssetCache::pathOf(std::string_view relative) const { return (fs::path(root_) / relative).string(); }

namespace {

std::string readText(const fs::path& p, const std::string& shown) {
    std::ifstream in(p, std::ios::binary);
    if (!in) { throw ContentError(shown, "", "", "cannot be read"); }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Lists one folder without its subfolders. A missing folder gives an empty list, so a project may
// leave out whole kinds of asset. Extensions are compared exactly: ".WAV" does not match ".wav".
std::vector<fs::path> filesIn(const fs::path& dir, std::initializer_list<const char*> extensions) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) { return out; }
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) { continue; }
        std::string ext = e.path().extension().string();
        for (const char* want : extensions) {
            if (ext == want) { out.push_back(e.path()); }
        }
    }
    std::sort(out.begin(), out.end());  // load order never depends on the file system
    return out;
}

}  // namespace

// Layers, tags and scenes are reset before they are read, so nothing from an earlier load remains
// in them. pixelsPerUnit, referenceResolution and levelTemplate keep their current values when
// their keys are left out.
void AssetCache::loadProject() {
    const std::string shown = "assets/project.json";
    fs::path file = fs::path(root_) / "project.json";
    Value v;
    std::string err;
    if (!json::parse(readText(file, shown), v, err)) { throw ContentError(shown, "", "", "not valid JSON: " + err); }
    if (!v.isObject()) { throw ContentError(shown, "", "", "expected an object"); }
    Layers::instance().reset();
    if (const Value* layers = v.find("layers")) {
        if (!layers->isObject()) { throw ContentError(shown, "", "layers", "expected an object of index → name"); }
        for (const auto& [k, name] : layers->asObject()) {
            char* end = nullptr;
            long idx = std::strtol(k.c_str(), &end, 10);
            // strtol stops at the first character it cannot use, so "3x" leaves end on the x and
            // is refused. An empty key would give 0 with end on the terminator, which is why it
            // has its own test.
            if (k.empty() || *end != '\0' || idx < 0 || idx >= Layers::kCount) {
                throw ContentError(shown, "", "layers." + k, "layer index must be 0–31");
            }
            if (!name.isString() || name.asString().empty()) {
                throw ContentError(shown, "", "layers." + k, "expected a name");
            }
            Layers::instance().setName(static_cast<int>(idx), name.asString());
        }
    }
    tags_.clear();
    if (const Value* tags = v.find("tags")) {
        for (const auto& t : tags->asArray()) {
            if (!t.isString()) { throw ContentError(shown, "", "tags", "expected names"); }
            tags_.push_back(t.asString());
        }
    }
    if (const Value* ppu = v.find("pixelsPerUnit")) {
        if (!ppu->isNumber() || ppu->asNumber() <= 0) {
            throw ContentError(shown, "", "pixelsPerUnit", "expected a positive number");
        }
        pixelsPerUnit_ = static_cast<float>(ppu->asNumber());
    }
    if (const Value* ref = v.find("referenceResolution")) {
        if (!ref->isArray() || ref->size() != 2 || !ref->asArray()[0].isNumber() || !ref->asArray()[1].isNumber() ||
            ref->asArray()[0].asNumber() <= 0 || ref->asArray()[1].asNumber() <= 0) {
            throw ContentError(shown, "", "referenceResolution", "expected [width, height]");
        }
        referenceResolution_ = {static_cast<float>(ref->asArray()[0].asNumber()),
                                static_cast<float>(ref->asArray()[1].asNumber())};
    }
    if (const Value* lt = v.find("levelTemplate")) {
        if (!lt->isString()) { throw ContentError(shown, "", "levelTemplate", "expected a template name"); }
        levelTemplate_ = lt->asString();
        // The leading @ is dropped so that "@Level" and "Level" name the same template.
        if (!levelTemplate_.empty() && levelTemplate_[0] == '@') { levelTemplate_.erase(0, 1); }
    }
    scenes_.clear();
    if (const Value* scenes = v.find("scenes")) {
        for (size_t i = 0; i < scenes->size(); ++i) {
            const Value& s = scenes->asArray()[i];
            const Value* name = s.find("name");
            const Value* f = s.find("file");
            if (!name || !name->isString() || !f || !f->isString()) {
                throw ContentError(shown, "", "scenes[" + std::to_string(i) + "]", "expected {\"name\", \"file\"}");
            }
            if (f->asString().find("..") != std::string::npos || (!f->asString().empty() && f->asString()[0] == '/')) {
                throw ContentError(shown, "", "scenes[" + std::to_string(i) + "].file",
                                   "must stay inside the assets folder");
            }
            scenes_.push_back({name->asString(), f->asString()});
        }
    }
}

void AssetCache::loadAll() {
    loadProject();
    fs::path root(root_);
    // Sounds and music share one map keyed by file stem. A later file with the same stem replaces
    // an earlier one: hit.wav sorts after hit.ogg, and music comes after sounds.
    for (const auto& p : filesIn(root / "sounds", {".wav", ".ogg"})) {
        auto clip = std::make_unique<AudioClip>(p.stem().string());
        clip->path = p.string();
        clip->lengthSeconds = SoundInfo::lengthSeconds(p.string());
        addSound(std::move(clip));
    }
    for (const auto& p : filesIn(root / "music", {".wav", ".ogg"})) {
        auto clip = std::make_unique<AudioClip>(p.stem().string());
        clip->path = p.string();
        clip->lengthSeconds = SoundInfo::lengthSeconds(p.string());
        clip->streamed = true;
        addSound(std::move(clip));
    }
    // Must follow loadProject(), which sets pixelsPerUnit_, and come before the animators, whose
    // frames are looked up among these sprites and sheets.
    for (const auto& p : filesIn(root / "sprites", {".json"})) {
        auto r = SpriteSheetLoader::load(p.string(), p.stem().string(), pixelsPerUnit_);
        for (auto& sp : r.sprites) { addSprite(std::move(sp)); }
        if (r.texture) { addTexture(std::move(r.texture)); }
        if (r.sheet) {
            std::string n = r.sheet->name();
            sheets_[n] = std::move(r.sheet);
        }
    }
    AnimatorLoader::Resolver resolver{[this](std::string_view n) { return findSprite(n); },
                                      [this](std::string_view n) { return findSheet(n); }};
    for (const auto& p : filesIn(root / "animators", {".json"})) {
        addAnimator(AnimatorLoader::load(p.string(), p.stem().string(), resolver));
    }
    for (auto& [n, t] : readTemplates()) { templates_[n] = std::move(t); }
    for (const Template* t : templates()) { TemplateLoader::checkRequired(*t); }
    checkLevelTemplate(templates_);
}

// Builds a separate map and leaves templates_ alone, so a file that fails to load does not disturb
// the set in use. Errors show the assets/templates/ path rather than the real one.
AssetCache::TemplateMap AssetCache::readTemplates() const {
    TemplateMap out;
    for (const auto& p : filesIn(fs::path(root_) / "templates", {".json"})) {
        std::string shown = "assets/templates/" + p.filename().string();
        auto t = TemplateLoader::fromFile(p.stem().string(), p.string(), shown);
        std::string n = t->name();
        out[n] = std::move(t);
    }
    return out;
}

// Takes the set as an argument, so new templates can be checked before they become current. Having
// no level template at all is accepted.
void AssetCache::checkLevelTemplate(const TemplateMap& set) const {
    if (!levelTemplate_.empty() && set.find(levelTemplate_) == set.end()) {
        throw ContentError("assets/project.json", "", "levelTemplate", "unknown template '" + levelTemplate_ + "'");
    }
}

// Everything that can reject the new set runs before templates_ changes: if reading or a check
// throws, the current templates stay in use.
void AssetCache::reloadTemplates() {
    TemplateMap fresh = readTemplates();
    for (const auto& [n, t] : fresh) { TemplateLoader::checkRequired(*t); }
    checkLevelTemplate(fresh);
    // The old set is moved aside, not destroyed, so Template pointers handed out earlier stay
    // valid. Each reload adds one set to the stack.
    retiredTemplates_.push_back(std::move(templates_));
    templates_ = std::move(fresh);
}

// Steps back one reload: after two reloads, the first call brings back the set of the first reload
// and the second call the set before it. The set being replaced is destroyed, so pointers into it
// must not be used afterwards. With nothing retired the call does nothing.
void AssetCache::restoreTemplates() {
    if (retiredTemplates_.empty()) { return; }
    templates_ = std::move(retiredTemplates_.back());
    retiredTemplates_.pop_back();
}

// Gives a raw, non-owning pointer, or null for an unknown name.
template <class M>
static auto* lookup(const M& m, std::string_view name) {
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second.get();
}

const Template* AssetCache::findTemplate(std::string_view name) const { return lookup(templates_, name); }
const Sprite* AssetCache::findSprite(std::string_view name) const { return lookup(sprites_, name); }
const AudioClip* AssetCache::findSound(std::string_view name) const { return lookup(sounds_, name); }
const AnimatorController* AssetCache::findAnimator(std::string_view name) const { return lookup(animators_, name); }
const Texture* AssetCache::findTexture(std::string_view path) const { return lookup(textures_, path); }
const SpriteSheetInfo* AssetCache::findSheet(std::string_view name) const { return lookup(sheets_, name); }

int AssetCache::sceneIndex(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i) {
        if (scenes_[i].name == name) { return static_cast<int>(i); }
    }
    return -1;
}

std::vector<const Template*> AssetCache::templates() const {
    std::vector<const Template*> out;
    for (const auto& [n, t] : templates_) { out.push_back(t.get()); }
    return out;
}

// As in the other add methods, the map takes ownership under the asset's own name. An existing
// asset of that name is destroyed, so pointers to it end there.
void AssetCache::addTemplate(std::unique_ptr<Template> t) {
    std::string n = t->name();
    templates_[n] = std::move(t);
}
void AssetCache::addSprite(std::unique_ptr<Sprite> s) {
    std::string n = s->name();
    sprites_[n] = std::move(s);
}
void AssetCache::addSound(std::unique_ptr<AudioClip> c) {
    std::string n = c->name();
    sounds_[n] = std::move(c);
}
void AssetCache::addAnimator(std::unique_ptr<AnimatorController> a) {
    std::string n = a->name();
    animators_[n] = std::move(a);
}
const Texture& AssetCache::addTexture(std::unique_ptr<Texture> t) {
    std::string n = t->name();
    // Moving the unique_ptr into the map does not move the texture itself, so this reference stays
    // valid after the move.
    Texture& ref = *t;
    textures_[n] = std::move(t);
    return ref;
}

// The path alone is the key, so width and height count only on the first request for an image. The
// texture goes into imageTextures_, where findTexture() does not look.
const Texture& AssetCache::textureFor(const std::string& imagePath, int width, int height) const {
    auto it = imageTextures_.find(imagePath);
    if (it != imageTextures_.end()) { return *it->second; }
    auto t = std::make_unique<Texture>(imagePath);
    t->path = imagePath;
    t->width = width;
    t->height = height;
    Texture& ref = *t;
    imageTextures_[imagePath] = std::move(t);
    return ref;
}

const Sprite& AssetCache::spriteFor(const std::string& imagePath, int imageWidth, int imageHeight, Rect pixels) const {
    // The text serves as both cache key and sprite name: a 32 by 32 rectangle at 16, 0 of bg.png
    // gives "bg.png#16,0,32,32".
    std::string key = imagePath + "#" + std::to_string(static_cast<int>(pixels.x)) + "," +
                      std::to_string(static_cast<int>(pixels.y)) + "," + std::to_string(static_cast<int>(pixels.w)) +
                      "," + std::to_string(static_cast<int>(pixels.h));
    auto it = rectSprites_.find(key);
    if (it != rectSprites_.end()) { return *it->second; }
    auto s = std::make_unique<Sprite>(key);
    s->texture = &textureFor(imagePath, imageWidth, imageHeight);
    s->pixels = pixels;
    s->pixelsPerUnit = pixelsPerUnit_;
    Sprite& ref = *s;
    rectSprites_[key] = std::move(s);
    return ref;
}

// Builds the objects first, then applies template fields, overrides, the required-field check and
// last the placement. Overrides follow the template's fields so that they win, and the check
// follows both so that it sees their result. A null position or rotation leaves what is already
// set.
SceneObject& AssetCache::instantiate(World& world, const Template& t, const Vec3* position, const float* rotation,
                                     SceneObject* parent, const Value& overrides) const {
    world.beginBatch();
    // The destructor ends the batch on every way out, including an exception from a bad field or
    // override, so the world is not left in an open batch.
    struct BatchGuard {
        World& w;
        ~BatchGuard() { w.endBatch(); }
    } guard{world};
    Instantiator inst(world, *this);
    SceneObject& root = inst.build(t, parent);
    inst.applyFields();
    if (overrides.size() > 0) { inst.applyOverrides(root, overrides, t.file, "object '" + root.name() + "'"); }
    inst.checkRequired();
    if (position) { root.transform().setPosition(*position); }
    if (rotation) { root.transform().setRotation(*rotation); }
    return root;
}

}  // namespace cloudhop
