#pragma once
// Plays the game in a window: SDL video, sound, keyboard, mouse, touch and game controllers over
// the same engine the headless runner drives. Frames stay fixed at 1/60 s: the window runs as many
// as real time asks and draws after each batch, so a run recorded here replays headless frame for
// frame (the input file's frame numbers mean the same in both).
//
// F5 reloads the running level from disk (and, with `watch`, so does an edit of its files); a
// refused edit keeps the level running and shows why over it.
//
// When the window loses focus the sound pauses and, in play (no input file or recording), the game
// pauses too (time scale 0, given back on return); closing the window ends the run cleanly.
#include <cstdint>
#include <string>

namespace cloudhop {

struct WindowRunOptions {
    std::string assetsRoot = "assets";
    std::string scene;  ///< scene name, or a .tmx / .json path
    /// Stored progress and settings; empty: the player's own folder for the game.
    std::string dataDir;
    uint64_t seed = 0;
    int width = 0, height = 0;  ///< window size; 0: from the settings
    bool fullscreen = false;    ///< or the settings' own choice
    bool mute = false;
    bool software = false;  ///< SDL's software renderer even where a faster one exists
    int64_t frames = -1;    ///< stop after this many frames; -1: until the window closes
    std::string inputFile;
    std::string recordFile;
    std::string dumpStateFile;     ///< the end state as JSON, as the headless runner writes it
    bool stateHash = false;        ///< print the end state's hash, as the headless runner does
    int64_t screenshotFrame = -1;  ///< write a PNG of this frame to screenshotFile
    std::string screenshotFile;
    /// Frames back to back, as fast as they draw (benchmarks); the game's speed then follows the
    /// machine, so only for measuring.
    bool unthrottled = false;
    bool storeScreenshots = false;  ///< the store screenshot tool in every scene
    /// Reload the running level when its map, tilesets or templates change on disk (F5 always
    /// reloads it).
    bool watch = false;
};

struct WindowRunResult {
    /// 0 when the run finished or the window closed; 3 for refused content; 4 when an output could
    /// not be written; 5 when no window could be opened.
    int code = 0;
    uint64_t frames = 0;  ///< frames stepped
    uint64_t drawn = 0;   ///< frames drawn and shown
    double seconds = 0;   ///< real time from the first frame to the last
    /// Real time from the program's start (its statics) to the first frame shown.
    double firstFrameSeconds = 0;
    std::string renderer;  ///< SDL's name for the renderer used
};

class WindowRunner {
public:
    static WindowRunResult play(const WindowRunOptions& options);
    static int run(const WindowRunOptions& options) { return play(options).code; }
};

}  // namespace cloudhop
