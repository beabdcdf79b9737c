#pragma once
// A level assembled in code for the flow, menu, sound and level-object tests: the managers, a
// player without a mover (tests place it by hand), checkpoints and the menu's panels, over an
// in-memory store and the recording audio backend.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "flow/CheckPoint.h"
#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "flow/LevelManager.h"
#include "movement/CameraFollow.h"
#include "movement/Player.h"
#include "support/TestWorld.h"
#include "ui/MenuManager.h"

namespace cloudhop::test {

class FlowTestWorld : public TestWorld {
public:
    struct Level {
        GameManager* gm = nullptr;
        LevelManager* lm = nullptr;
        SoundManager* sound = nullptr;
        MenuManager* menu = nullptr;
        CameraFollow* camera = nullptr;
        Player* player = nullptr;
        std::vector<CheckPoint*> checkpoints;  ///< in creation order
        SceneObject* startmenu = nullptr;
        SceneObject* gui = nullptr;
        SceneObject* gameover = nullptr;
        SceneObject* gamefinish = nullptr;
        SceneObject* pause = nullptr;
    };

    struct Options {
        std::vector<float> checkpointXs{0};
        float playerX = 0;
        bool withMenu = true;
        bool withCamera = true;
        /// Runs inside the scene batch, before any awake: set tuning fields here.
        std::function<void(Level&)> configure;
    };

    /// The store and the recording audio always, and whatever else a layer above asks for.
    explicit FlowTestWorld(Uses more = {}) : TestWorld(Uses{.audio = true, .prefs = true} | more) {
        GlobalValue::worldPlaying = 1;
        GlobalValue::levelPlaying = 1;
    }
    // The scene goes before the clips its sources may still hold.
    ~FlowTestWorld() { world.clearScene(); }
    FlowTestWorld(const FlowTestWorld&) = delete;
    FlowTestWorld& operator=(const FlowTestWorld&) = delete;

    Level build(const Options& opt) {
        Level l;
        world.beginBatch();
        l.gm = &world.create("GameManager").add<GameManager>();
        l.lm = &world.create("LevelManager").add<LevelManager>();
        l.lm->soundCheckpoint = &checkpointClip;
        l.lm->soundTimeLess = &hurryClip;
        l.lm->soundTimeUp = &timeUpClip;
        l.sound = &world.create("SoundManager").add<SoundManager>();
        l.sound->soundClick = &clickClip;
        l.sound->soundGameover = &gameoverClip;
        l.sound->soundGamefinish = &wonClip;
        if (opt.withCamera) { l.camera = &world.create("Main Camera").add<CameraFollow>(); }
        if (opt.withMenu) {
            SceneObject& canvas = world.create("Canvas");
            l.menu = &canvas.add<MenuManager>();
            l.gui = &panel(canvas, "GUI", false);
            l.pause = &panel(canvas, "GamePause", false);
            l.gameover = &panel(canvas, "Gameover", false);
            l.gamefinish = &panel(canvas, "GameFinish", false);
            l.startmenu = &panel(canvas, "StartMenu", true);
            l.menu->Startmenu = l.startmenu;
            l.menu->GUI = l.gui;
            l.menu->Gameover = l.gameover;
            l.menu->GameFinish = l.gamefinish;
            l.menu->GamePause = l.pause;
        }
        SceneObject& p = world.create("Player");
        p.transform().setPosition({opt.playerX, 0, 0});
        l.player = &p.add<Player>();
        l.player->maxHealth = 3;
        for (size_t i = 0; i < opt.checkpointXs.size(); ++i) {
            SceneObject& c = world.create("CheckPoint" + std::to_string(i));
            c.transform().setPosition({opt.checkpointXs[i], 1, 0});
            l.checkpoints.push_back(&c.add<CheckPoint>());
        }
        if (opt.configure) { opt.configure(l); }
        world.endBatch();
        return l;
    }

    /// Steps until `seconds` of game time have passed (at the normal time scale).
    void runSeconds(double seconds) { loop.run(static_cast<int>(seconds * 60 + 0.5)); }

    /// Sounds of one clip recorded so far.
    std::vector<PlayedSound> played(const std::string& clip) const {
        std::vector<PlayedSound> out;
        for (const auto& s : audio.played()) {
            if (s.clip == clip) { out.push_back(s); }
        }
        return out;
    }

    AudioClip clickClip{"click"}, gameoverClip{"gameover"}, wonClip{"levelwon"}, checkpointClip{"checkpoint"},
        hurryClip{"hurryup"}, timeUpClip{"timeup"}, tickClip{"tick"};

private:
    SceneObject& panel(SceneObject& parent, const std::string& name, bool active) {
        SceneObject& o = world.create(name, &parent);
        o.setActive(active);
        return o;
    }
};

}  // namespace cloudhop::test
