/*
 * Plays a game for a set number of frames without a window, feeding it scripted input, then writes
 * the results it was asked for. run() builds the engine, resumes the kept run or starts a scene,
 * and steps it frame by frame while a recorder listens. writeOutputs() then reads the finished
 * world. A ContentError thrown on the way ends as exit code 3; other exceptions pass on to the
 * caller.
 */
#include "engine/runner/HeadlessRunner.h"

#include <cstdio>
#include <fstream>

#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/runner/Engine.h"
#include "engine/runner/StateDump.h"

namespace cloudhop {

int HeadlessRunner::writeOutputs(Engine& engine, const InputRecorder& recorder, const std::string& recordFile,
                                 const std::string& dumpStateFile, bool stateHash) {
    int rc = 0;
    if (!recordFile.empty() && !recorder.save(recordFile)) {
        logLine("Could not write the recording " + recordFile);
        // A failed recording does not stop the rest: the dump and the hash are still written, and
        // the 4 is returned at the end.
        rc = 4;
    }
    World& world = engine.world();
    const std::string scene = engine.scenes().activeSceneName();
    if (!dumpStateFile.empty()) {
        Value dump = StateDump::capture(world, scene, &engine.prefs(), &engine.audio());
        std::ofstream out(dumpStateFile, std::ios::binary | std::ios::trunc);
        out << json::write(dump, 1) << "\n";
        // The flush pushes buffered text to the disk, so a file that never opened and a write that
        // failed both show here.
        if (!out.flush()) {
            logLine("Could not write the state dump " + dumpStateFile);
            rc = 4;
        }
    }
    if (stateHash) {
        std::printf("%s\n", StateDump::hashText(StateDump::hash(world, scene, &engine.prefs())).c_str());
        std::fflush(stdout);
    }
    return rc;
}

int HeadlessRunner::run(const RunOptions& o) {
    try {
        InputScript script;
        if (!o.inputFile.empty()) { script = InputScript::load(o.inputFile); }
        EngineOptions eo;
        eo.assetsRoot = o.assetsRoot;
        eo.dataDir = o.dataDir;
        eo.seed = o.seed;
        eo.storeScreenshots = o.storeScreenshots;
        // Resuming needs the journal too: while it is off, it offers no saved run.
        eo.journal = o.journal || o.resume;
        Engine engine(std::move(eo));
        engine.loop().setRendering(true);
        // Frames are drawn (to nothing) only for runs that keep something of them; the others
        // still track what the game sees of drawing, so they end in the same state.
        engine.render().setDrawing(!o.dumpStateFile.empty() || o.stateHash || o.storeScreenshots);
        World& world = engine.world();
        if (o.resume) {
            // The resumed world as the run left it; the pause panel is the window's to show.
            if (!engine.resumeSavedRun()) {
                logLine("No saved run to resume");
                return 1;
            }
        } else {
            engine.start(o.scene);
        }
        InputRecorder recorder;
        for (int i = 0; i < o.frames; ++i) {
            // The number of the frame that step() is about to run. It follows the world's own
            // count, so after a resume the script's frame numbers continue from the resumed world
            // and do not restart at 1.
            uint64_t frame = world.time().frameCount + 1;
            script.feed(engine.input(), frame);
            engine.step();
            if (!o.recordFile.empty()) { recorder.recordFrame(frame, engine.input()); }
            // Checked after recording, so the frame that asked to quit is still in the recording.
            if (world.platform().quitRequested()) { break; }
        }
        return writeOutputs(engine, recorder, o.recordFile, o.dumpStateFile, o.stateHash);
    } catch (const ContentError& e) {
        logLine(std::string("Content refused: ") + e.what());
        return 3;
    }
}

}  // namespace cloudhop
