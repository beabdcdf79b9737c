#pragma once
// Runs the game without a window at a fixed time step as fast as it can: for tests, benchmarks,
// replays and bots. Reports through its return code and the files it is asked to write.
#include <cstdint>
#include <string>

namespace cloudhop {

struct RunOptions {
    std::string assetsRoot = "assets";
    std::string scene;  ///< scene name, or a .tmx / .json path
    int frames = 600;
    uint64_t seed = 0;
    std::string dataDir;  ///< empty: progress in memory only
    std::string inputFile;
    std::string recordFile;
    std::string dumpStateFile;
    bool stateHash = false;
    bool storeScreenshots = false;  ///< the store screenshot tool in every scene
    bool journal = false;           ///< keep the run of a level played, as the game does
    /// Resume the run kept in dataDir instead of opening `scene`; `frames` more frames follow.
    bool resume = false;
};

class Engine;
class InputRecorder;

class HeadlessRunner {
public:
    /// Writes what a finished run was asked for (recording, state dump, state hash on stdout), in
    /// a window or not; returns 4 when a file could not be written, else 0.
    static int writeOutputs(Engine& engine, const InputRecorder& recorder, const std::string& recordFile,
                            const std::string& dumpStateFile, bool stateHash);
    /// 0 when the run finished; 1 when --resume found no run it could resume; 3 for refused content;
    /// 4 when an output could not be written.
    static int run(const RunOptions& options);
};

}  // namespace cloudhop
