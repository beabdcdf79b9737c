#include "engine/runner/HeadlessRunner.h"

#include <cstdio>
#include <fstream>

#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/runner/Engine.h"
#include "engine/runner/StateDump.h"

namespace cloudhop {

int HeadlessRunner::run(const RunOptions& o) {
    try {
        InputScript script;
        if (!o.inputFile.empty()) { script = InputScript::load(o.inputFile); }
        EngineOptions eo;
        eo.assetsRoot = o.assetsRoot;
        eo.dataDir = o.dataDir;
        eo.seed = o.seed;
        Engine engine(std::move(eo));
        engine.loop().setRendering(true);
        engine.start(o.scene);
        InputRecorder recorder;
        World& world = engine.world();
        for (int i = 0; i < o.frames; ++i) {
            uint64_t frame = world.time().frameCount + 1;
            script.feed(engine.input(), frame);
            engine.step();
            if (!o.recordFile.empty()) {
                for (const auto& e : engine.input().keyEdges()) { recorder.keyEdge(frame, e.key, e.down); }
                for (const auto& b : engine.input().buttonEvents()) {
                    recorder.button(frame, b.target, b.kind == ButtonEvent::Kind::Click ? "click"
                                                     : b.kind == ButtonEvent::Kind::Down ? "down" : "up");
                }
            }
        }
        int rc = 0;
        if (!o.recordFile.empty() && !recorder.save(o.recordFile)) {
            logLine("Could not write the recording " + o.recordFile);
            rc = 4;
        }
        const std::string scene = engine.scenes().activeSceneName();
        if (!o.dumpStateFile.empty()) {
            Value dump = StateDump::capture(world, scene, &engine.prefs(), &engine.audio());
            std::ofstream out(o.dumpStateFile, std::ios::binary | std::ios::trunc);
            out << json::write(dump, 1) << "\n";
            if (!out.flush()) {
                logLine("Could not write the state dump " + o.dumpStateFile);
                rc = 4;
            }
        }
        if (o.stateHash) {
            std::printf("%s\n", StateDump::hashText(StateDump::hash(world, scene, &engine.prefs())).c_str());
            std::fflush(stdout);
        }
        return rc;
    } catch (const ContentError& e) {
        logLine(std::string("Content refused: ") + e.what());
        return 3;
    }
}

}  // namespace cloudhop
