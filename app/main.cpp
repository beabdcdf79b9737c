// The cloudhop executable: the game, the headless runner and the content tools.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "DefaultAssets.h"
#include "engine/assets/AssetCache.h"
#include "engine/assets/TiledTypesExporter.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/runner/HeadlessRunner.h"
#include "engine/runner/RunGuard.h"
#include "engine/runner/WindowRunner.h"

namespace {

void usage() {
    std::fputs("usage: cloudhop [--headless] [--level NAME|PATH.tmx | --scene NAME] [--frames N] [--seed N]\n"
               "                [--data-dir DIR] [--input FILE] [--record FILE] [--dump-state FILE] [--state-hash]\n"
               "                [--assets DIR] [--store-screenshots] [--verbose]\n"
               "                [--journal] (keep the level's run in the data folder, as the game does)\n"
               "       cloudhop --headless --resume --data-dir DIR [--frames N] [--state-hash] [--dump-state FILE]\n"
               "       in a window (without --headless): [--window WxH] [--fullscreen] [--mute] [--software]\n"
               "                [--screenshot FRAME FILE.png] [--watch]\n"
               "       cloudhop --export-tiled-types DIR\n",
               stderr);
}

// Reads "1280x720" in two halves: the first number must end exactly at the x, the second at the
// end of the string. w and h are written only on success, so a refused size leaves the caller's
// values as they were.
bool parseSize(const std::string& s, int& w, int& h) {
    const size_t x = s.find_first_of("xX");
    if (x == std::string::npos) { return false; }
    char* end = nullptr;
    const long a = std::strtol(s.c_str(), &end, 10);
    // "x720" gets past this test, as strtol reads no digits and stops where it began, but its
    // width of 0 then falls to the range test.
    if (end != s.c_str() + x) { return false; }
    const long b = std::strtol(s.c_str() + x + 1, &end, 10);
    // The second half of the test catches "1280x", where strtol finds nothing after the x and end
    // already points at the terminator.
    if (*end != '\0' || x + 1 >= s.size()) { return false; }
    // Tested while the values are still long, so the casts to int below cannot lose anything;
    // strtol clamps a number too big for long, which lands above the limit.
    if (a < 320 || b < 180 || a > 16384 || b > 16384) { return false; }
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// Needs at least one character before the extension, so ".png" alone is refused; case does not
// matter, so "shot.PNG" passes. The cast to unsigned char is needed because tolower is undefined
// for negative char values.
bool isPngName(const std::string& path) {
    if (path.size() < 5) { return false; }
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext) { c = static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
    return ext == ".png";
}

// Whole decimal numbers only: "1e3" stops at the e and is refused. The empty string is tested
// apart because it would otherwise read as 0. out is written even on refusal, so use it only after
// true.
bool parseNumber(const std::string& s, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && *end == '\0' && out >= lo && out <= hi;
}

int runMain(int argc, char** argv) {
    using namespace cloudhop;
    std::vector<std::string> args(argv + 1, argv + argc);
    RunOptions run;
    run.assetsRoot = defaultAssets();
    bool headless = false;
    bool framesGiven = false;
    WindowRunOptions win;
    std::string exportDir;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps the loop's own i onto the next argument, so an option with two values calls it
        // twice. When nothing is left it prints the message itself and returns null, and the
        // caller only has to return 2. The pointer stays good because args never changes after it
        // is built.
        auto value = [&](const char* name) -> const std::string* {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "cloudhop: %s needs a value\n", name);
                return nullptr;
            }
            return &args[++i];
        };
        long long n = 0;
        if (a == "--headless") {
            headless = true;
        } else if (a == "--level" || a == "--scene") {
            // Passes the option as typed, so the message names the right one of the two. Both fill
            // the same field, and the last one given wins.
            const std::string* v = value(a.c_str());
            if (!v) { return 2; }
            run.scene = *v;
        } else if (a == "--frames") {
            const std::string* v = value("--frames");
            // The upper limit fits an int, which keeps the cast below exact.
            if (!v || !parseNumber(*v, 0, 100000000, n)) {
                std::fputs("cloudhop: --frames takes a count\n", stderr);
                return 2;
            }
            run.frames = static_cast<int>(n);
            // Tells "--frames 0" apart from no --frames at all, a difference both the resumed and
            // the windowed run depend on below.
            framesGiven = true;
        } else if (a == "--seed") {
            const std::string* v = value("--seed");
            if (!v || !parseNumber(*v, 0, INT64_MAX, n)) {
                std::fputs("cloudhop: --seed takes a number\n", stderr);
                return 2;
            }
            run.seed = static_cast<uint64_t>(n);
        } else if (a == "--data-dir") {
            const std::string* v = value("--data-dir");
            if (!v) { return 2; }
            run.dataDir = *v;
        } else if (a == "--input") {
            const std::string* v = value("--input");
            if (!v) { return 2; }
            run.inputFile = *v;
        } else if (a == "--record") {
            const std::string* v = value("--record");
            if (!v) { return 2; }
            run.recordFile = *v;
        } else if (a == "--dump-state") {
            const std::string* v = value("--dump-state");
            if (!v) { return 2; }
            run.dumpStateFile = *v;
        } else if (a == "--state-hash") {
            run.stateHash = true;
        } else if (a == "--journal") {
            run.journal = true;
        } else if (a == "--resume") {
            run.resume = true;
        } else if (a == "--assets") {
            const std::string* v = value("--assets");
            if (!v) { return 2; }
            run.assetsRoot = *v;
        } else if (a == "--window") {
            const std::string* v = value("--window");
            if (!v || !parseSize(*v, win.width, win.height)) {
                std::fputs("cloudhop: --window takes a size such as 1280x720 (at least 320x180)\n", stderr);
                return 2;
            }
        } else if (a == "--fullscreen") {
            win.fullscreen = true;
        } else if (a == "--mute") {
            win.mute = true;
        } else if (a == "--software") {
            win.software = true;
        } else if (a == "--screenshot") {
            // Takes two values in order: "--screenshot 60 a.png" reads 60 here and a.png with the
            // second call.
            const std::string* f = value("--screenshot");
            if (!f || !parseNumber(*f, 1, 100000000, n)) {
                std::fputs("cloudhop: --screenshot takes a frame and a file\n", stderr);
                return 2;
            }
            win.screenshotFrame = n;
            const std::string* file = value("--screenshot");
            if (!file) { return 2; }
            // A developer's own command line may write anywhere, but never over a file of another kind.
            if (!isPngName(*file)) {
                std::fputs("cloudhop: --screenshot writes .png files only\n", stderr);
                return 2;
            }
            win.screenshotFile = *file;
        } else if (a == "--watch") {
            win.watch = true;
        } else if (a == "--store-screenshots") {
            run.storeScreenshots = true;
        } else if (a == "--export-tiled-types") {
            const std::string* v = value("--export-tiled-types");
            if (!v) { return 2; }
            exportDir = *v;
        } else if (a == "--verbose") {
            // Acts at once, during parsing, unlike the options that are only stored.
            Log::instance().setVerbose(true);
        } else if (a == "--help" || a == "-h") {
            // Ends the run as soon as it is reached, but a bad option standing before it has
            // already returned 2.
            usage();
            return 0;
        } else {
            std::fprintf(stderr, "cloudhop: unknown option %s\n", a.c_str());
            usage();
            return 2;
        }
    }
    // Comes before any run is set up, so an export wins over --headless and the window options.
    // Since it waits for the whole command line, --assets counts even when it follows the export
    // option.
    if (!exportDir.empty()) {
        try {
            AssetCache assets(run.assetsRoot);
            assets.loadAll();
            return TiledTypesExporter::exportTo(assets, exportDir) ? 0 : 4;
        } catch (const ContentError& e) {
            logLine(std::string("Content refused: ") + e.what());
            return 3;
        }
    }
    if (run.scene.empty()) { run.scene = "MainMenu"; }
    // Conflicts between options are tested here and not in the loop, because either one may come
    // first on the command line.
    if (headless) {
        if (win.screenshotFrame >= 0) {
            std::fputs("cloudhop: --screenshot needs a window (drop --headless)\n", stderr);
            return 2;
        }
        if (win.watch) {
            std::fputs("cloudhop: --watch needs a window (drop --headless)\n", stderr);
            return 2;
        }
        if (run.resume && (!run.inputFile.empty() || run.dataDir.empty())) {
            std::fputs("cloudhop: --resume needs --data-dir and takes no --input\n", stderr);
            return 2;
        }
        // A resumed run without --frames gets a count of 0 in place of the default; a count that
        // was given is kept.
        if (run.resume && !framesGiven) { run.frames = 0; }
        return HeadlessRunner::run(run);
    }
    // The windowed run has its own options type, so the shared settings are copied one by one. A
    // new option stored in run reaches the window only if it is copied here too.
    win.assetsRoot = run.assetsRoot;
    win.scene = run.scene;
    win.dataDir = run.dataDir;
    win.seed = run.seed;
    // -1 stands for no --frames given, since 0 is a count the user may ask for.
    win.frames = framesGiven ? run.frames : -1;
    win.inputFile = run.inputFile;
    win.recordFile = run.recordFile;
    win.dumpStateFile = run.dumpStateFile;
    win.stateHash = run.stateHash;
    win.storeScreenshots = run.storeScreenshots;
    return WindowRunner::run(win);
}

}  // namespace

int main(int argc, char** argv) {
    return cloudhop::RunGuard::run("cloudhop", [&] { return runMain(argc, argv); });
}
