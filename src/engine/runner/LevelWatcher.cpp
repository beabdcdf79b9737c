/*
 * Works out which files a scene depends on and reports when one of them changes on disk. watch()
 * collects the paths, following template references until no new name turns up, and stores a stamp
 * of each; poll() compares fresh stamps with the stored ones. The list is fixed between calls to
 * watch(), so a reference added by an edit is followed only after the next call.
 */
#include "engine/runner/LevelWatcher.h"

#include <algorithm>
#include <set>

#include "engine/assets/AssetCache.h"
#include "engine/assets/Template.h"
#include "engine/assets/TiledLoader.h"
#include "engine/core/ContentError.h"

namespace fs = std::filesystem;

namespace cloudhop {

namespace {

std::string templateName(std::string name) {
    // Both "@Coin" and "Coin" give "Coin", so a template is looked up once however it was written.
    if (!name.empty() && name[0] == '@') { name.erase(0, 1); }
    return name;
}

/// Template names a content value refers to ("@Coin"), however deep in lists and objects.
void referencesIn(const Value& v, std::vector<std::string>& out) {
    if (v.isString()) {
        // A lone "@" names nothing and is left out.
        if (v.asString().size() > 1 && v.asString()[0] == '@') { out.push_back(templateName(v.asString())); }
    } else if (v.isArray()) {
        for (const Value& e : v.asArray()) { referencesIn(e, out); }
    } else if (v.isObject()) {
        for (const auto& [k, e] : v.asObject()) { referencesIn(e, out); }
    }
}

void referencesIn(const TemplateNode& n, std::vector<std::string>& out) {
    if (!n.templateRef.empty()) { out.push_back(templateName(n.templateRef)); }
    referencesIn(n.overrides, out);
    for (const TemplateComponent& c : n.components) { referencesIn(c.fields, out); }
    for (const TemplateNode& child : n.children) { referencesIn(child, out); }
}

}  // namespace

LevelWatcher::Entry LevelWatcher::stamp(const fs::path& p) {
    Entry e;
    e.path = p;
    std::error_code ec;
    // The error_code form does not throw for a missing file. The time means nothing then, so
    // poll() compares times only when the file exists.
    e.time = fs::last_write_time(p, ec);
    e.exists = !ec;
    return e;
}

void LevelWatcher::watch(const AssetCache& assets, const std::string& scenePath) {
    std::set<fs::path> paths{fs::path(scenePath)};
    std::vector<std::string> pending;
    if (scenePath.ends_with(".tmx")) {
        try {
            const TiledMap map = TiledLoader::loadMap(scenePath);
            for (const TiledTileset& ts : map.tilesets) {
                if (!ts.source.empty()) { paths.insert(ts.source); }
            }
            // The project's level template is the default; a map with its own "levelTemplate" text
            // property replaces it just below.
            pending.push_back(assets.levelTemplate());
            if (const TiledProperty* own = map.properties.find("levelTemplate"); own && own->value.isString()) {
                pending.back() = templateName(own->value.asString());
            }
            for (const TiledProperty& p : map.properties.items) { referencesIn(p.value, pending); }
            for (const TiledLayer& layer : map.layers) {
                for (const TiledObject& o : layer.objects) {
                    if (!o.templatePath.empty()) { paths.insert(o.templatePath); }
                    if (!o.type.empty()) { pending.push_back(o.type); }
                    for (const TiledProperty& p : o.properties.items) { referencesIn(p.value, pending); }
                }
            }
        } catch (const ContentError&) {
            // Half-written or broken: keep what was watched, so the fix that follows is noticed.
            for (const Entry& e : entries_) { paths.insert(e.path); }
        }
    }
    std::set<std::string> seen;
    while (!pending.empty()) {
        const std::string name = std::move(pending.back());
        pending.pop_back();
        // Templates may refer to each other in a circle. A name already seen is skipped, so A to B
        // to A ends.
        if (name.empty() || !seen.insert(name).second) { continue; }
        // The path is added before the template is looked up, so a template that is named but not
        // yet there is noticed once its file is made.
        paths.insert(fs::path(assets.pathOf("templates")) / (name + ".json"));
        if (const Template* t = assets.findTemplate(name)) { referencesIn(t->root, pending); }
    }
    // Cleared only now, because the catch above still reads the old entries.
    entries_.clear();
    for (const fs::path& p : paths) { entries_.push_back(stamp(p)); }
}

bool LevelWatcher::poll(double nowSeconds) {
    // After a look at 5.0, a call at 5.9 returns at once and one at 6.0 looks again.
    if (nowSeconds - lastLook_ < kPollSeconds) { return false; }
    lastLook_ = nowSeconds;
    bool changed = false;
    for (Entry& e : entries_) {
        const Entry now = stamp(e.path);
        // Any different time counts, not just a later one, so putting back an older copy of a file
        // is noticed. The loop goes on after a hit, so files changed together are reported once.
        if (now.exists != e.exists || (now.exists && now.time != e.time)) {
            e = now;
            changed = true;
        }
    }
    return changed;
}

std::vector<std::string> LevelWatcher::files() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_) { out.push_back(e.path.string()); }
    return out;
}

}  // namespace cloudhop
