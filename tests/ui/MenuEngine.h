#pragma once
// The shipped main menu scene running on a whole engine (null backends, progress in memory), driven
// by button clicks the way scripted input drives it.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/MemoryPrefStore.h"
#include "engine/platform/OfflineAdService.h"
#include "engine/render/Sprite.h"
#include "engine/runner/Engine.h"
#include "ui/MainMenuHomeScene.h"

namespace cloudhop::test {

class MenuEngine {
public:
    explicit MenuEngine(const std::function<void(PrefStore&)>& seed = {}, const std::string& scene = "MainMenu") {
        Log::instance().setEcho(false);
        Log::instance().clear();
        EngineOptions o;
        o.assetsRoot = std::string(CLOUDHOP_SOURCE_DIR) + "/assets";
        auto store = std::make_unique<MemoryPrefStore>();
        prefs = store.get();
        if (seed) { seed(*store); }
        o.prefs = std::move(store);
        engine = std::make_unique<Engine>(std::move(o));
        engine->start(scene);
        engine->step();
    }

    World& world() { return engine->world(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) { engine->step(); }
    }
    /// A scripted click on the button named `name`, applied on the next frame.
    void click(const std::string& name) {
        engine->input().queueButton({name, ButtonEvent::Kind::Click});
        step();
    }
    /// Shows every panel once, so that every button has had its first frame (locks are computed then).
    void visitAllPanels() {
        for (const char* b : {"CharactersButton", "CharactersBack", "PlayButton", "World1"}) { click(b); }
        for (int w = 1; w <= 3; ++w) {
            MainMenuHomeScene::Instance->OpenWorld(w);
            step();
        }
        MainMenuHomeScene::Instance->OpenStartMenu();
        step();
    }
    SceneObject* find(const std::string& pathOrName) { return world().find(pathOrName); }
    template <class T>
    T* get(const std::string& pathOrName) {
        SceneObject* o = find(pathOrName);
        return o ? o->get<T>() : nullptr;
    }
    bool shown(const std::string& pathOrName) {
        SceneObject* o = find(pathOrName);
        return o && o->activeInHierarchy();
    }
    int pref(const std::string& key, int absent = -999) const { return prefs->getInt(key, absent); }

    MemoryPrefStore* prefs = nullptr;
    std::unique_ptr<Engine> engine;
};

}  // namespace cloudhop::test
