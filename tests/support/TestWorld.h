#pragma once
// The one headless world the tests build on: a world and its frame loop with the null backends, an
// in-memory store and an asset cache of what a test adds, and a quiet log (tests read its lines).
// Only the services a test asks for are wired into the world and the loop, in the order a game
// runs them (audio, input, UI, physics), so a test that needs no physics sees none.
#include <memory>
#include <optional>

#include "engine/assets/AssetCache.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/MemoryPrefStore.h"
#include "engine/ui/UiSystem.h"

namespace cloudhop::test {

struct Uses {
    bool physics = false;
    bool input = false;
    bool ui = false;
    bool audio = false;
    bool prefs = false;
    bool assets = false;

    Uses operator|(const Uses& o) const {
        return {physics || o.physics, input || o.input, ui || o.ui,
                audio || o.audio,     prefs || o.prefs, assets || o.assets};
    }
};

class TestWorld {
public:
    explicit TestWorld(Uses uses = {}) : uses_(uses) {
        Log::instance().setEcho(false);
        Log::instance().clear();
        Services& s = world.services();
        if (uses.prefs) { s.prefs = &prefs; }
        if (uses.assets) { s.assets = &assets; }
        if (uses.audio) {
            s.audio = &audio;
            loop.addSystem(audio);
        }
        if (uses.input) {
            s.input = &input;
            loop.addSystem(input);
        }
        if (uses.ui) {
            s.ui = &ui;
            loop.addSystem(ui);
        }
        if (uses.physics) { loop.addSystem(physics_.emplace(world)); }  // a Physics registers itself
    }
    ~TestWorld() {
        // The scene goes while every service it may call on is still there.
        world.clearScene();
        world.services().assets = nullptr;
        world.services().input = nullptr;
        world.services().ui = nullptr;
    }
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    /// Only when asked for.
    Physics& physics() { return *physics_; }
    const Uses& uses() const { return uses_; }

    // Declared before the world so that they outlive it: the world's teardown still stops sounds.
    MemoryPrefStore prefs;
    AudioSystem audio{std::make_unique<NullAudioBackend>()};
    AssetCache assets{"."};
    Input input;
    UiSystem ui;
    World world;

private:
    std::optional<Physics> physics_;  // before the loop that steps it, after the world it lives in

public:
    FrameLoop loop{world};

private:
    Uses uses_;
};

}  // namespace cloudhop::test
