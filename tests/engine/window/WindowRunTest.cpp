// The game binary in a window: a smoke run under a virtual X display that must show a real picture,
// and a scripted window run that must end exactly where the same script ends headless.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/ImageWriter.h"
#include "engine/platform/TempFolder.h"

namespace {

bool haveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

/// Runs a shell command; its exit code and what it printed on stdout.
int runCommand(const std::string& cmd, std::string& out) {
    out.clear();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) { return -1; }
    char buf[256];
    while (fgets(buf, sizeof buf, p)) { out += buf; }
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool haveLevel() { return std::filesystem::exists(CLOUDHOP_SOURCE_DIR "/assets/levels/movement-lab.tmx"); }

std::string game() { return std::string("'") + CLOUDHOP_BINARY + "' --assets '" CLOUDHOP_SOURCE_DIR "/assets'"; }

TEST(WindowRun, MovementLabUnderXvfbShowsARealPicture) {
    if (!haveXvfb()) { GTEST_SKIP() << "xvfb-run is not installed"; }
    if (!haveLevel()) { GTEST_SKIP() << "movement-lab is not in assets/levels yet"; }
    cloudhop::test::TempFolder dir;
    const std::string shot = (dir / "movement-lab.png").string();
    std::string out;
    // System libraries under SDL (D-Bus, the display's client) keep a few allocations for the process's
    // life; in sanitizer builds they would fail the run, though none is ours.
    const int rc =
        runCommand("env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' " +
                       game() + " --level movement-lab --frames 240 --screenshot 220 '" + shot +
                       "' --mute --data-dir '" + dir.path().string() + "' 2>&1",
                   out);
    ASSERT_EQ(rc, 0) << out;
    std::ifstream in(shot, std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    ASSERT_TRUE(cloudhop::ImageWriter::decodePng(png, w, h, rgba, error)) << error;
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // Past the title card, a drawn level has sky, ground, a hero and a HUD: many colours, none of them
    // the whole picture.
    std::set<uint32_t> colours;
    std::vector<size_t> rows(static_cast<size_t>(h), 0);
    uint32_t first = 0;
    size_t same = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const uint32_t c = (uint32_t(rgba[i]) << 16) | (uint32_t(rgba[i + 1]) << 8) | rgba[i + 2];
        if (i == 0) { first = c; }
        same += c == first;
        colours.insert(c);
    }
    EXPECT_GE(colours.size(), 32u);
    EXPECT_LT(same, rgba.size() / 4 * 9 / 10);
}

// Without a display SDL would draw off screen and the game would run unseen until killed.
TEST(WindowRun, WithNoDisplayTheGameSaysSoAndStops) {
    cloudhop::test::TempFolder dir;
    std::string out;
    const int rc = runCommand("env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy " + game() +
                                  " --frames 30 --mute --data-dir '" + dir.path().string() + "' 2>&1",
                              out);
    EXPECT_EQ(rc, 5) << out;
    EXPECT_NE(out.find("No window: no display found"), std::string::npos) << out;
}

TEST(WindowRun, AScriptedWindowRunEndsWhereTheHeadlessRunEnds) {
    if (!haveLevel()) { GTEST_SKIP() << "movement-lab is not in assets/levels yet"; }
    cloudhop::test::TempFolder dir;
    const std::string script = (dir / "run.txt").string();
    {
        std::ofstream s(script);
        s << "10 down Right\n40 press Space\n70 up Right\n75 down Left\n95 press Space\n110 up Left\n";
    }
    const std::string common = " --level movement-lab --frames 130 --input '" + script + "' --state-hash --data-dir '";
    std::string headless, windowed;
    ASSERT_EQ(runCommand(game() + " --headless" + common + (dir / "h").string() + "'", headless), 0) << headless;
    // SDL's dummy video driver (set for tests) gives a real window and renderer without a display.
    ASSERT_EQ(runCommand("env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + game() + " --mute" + common +
                             (dir / "w").string() + "'",
                         windowed),
              0)
        << windowed;
    EXPECT_FALSE(headless.empty());
    EXPECT_EQ(windowed, headless);
}

}  // namespace

TEST(WindowRun, StoreScreenshotsLandInTheDataFolderUnderTheirStoreNames) {
    if (!haveXvfb()) { GTEST_SKIP() << "xvfb-run is not installed"; }
    cloudhop::test::TempFolder dir;
    const std::string script = (dir / "keys.txt").string();
    std::ofstream(script) << "5 press A\n6 press J\n";
    std::string out;
    const int rc =
        runCommand("env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 2560x1440x24' " +
                       game() + " --window 2160x1080 --store-screenshots --frames 10 --input '" + script +
                       "' --mute --data-dir '" + dir.path().string() + "' 2>&1",
                   out);
    ASSERT_EQ(rc, 0) << out;
    for (const char* name : {"Icon1024.png", "1_PhoneX.png", "FratureImage.png"}) {
        EXPECT_GT(std::filesystem::file_size(dir / name), 0u) << name << "\n" << out;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "1_Phone.png"));
}

// On a disk that fills up (a file size limit below a picture's size), a store screenshot run leaves
// no empty or cut-short picture, says which ones it lost, and fails.
TEST(WindowRun, StoreScreenshotsOnAFullDiskLeaveNoPartFileAndFailTheRun) {
    if (!haveXvfb()) { GTEST_SKIP() << "xvfb-run is not installed"; }
    cloudhop::test::TempFolder dir;
    const std::string script = (dir / "keys.txt").string();
    std::ofstream(script) << "5 press A\n6 press J\n";
    std::string out;
    // The limit holds for the game alone: the X server needs room of its own.
    const std::string limited = "trap '' XFSZ; ulimit -f 16; exec " + game() +
                                " --window 2160x1080 --store-screenshots --frames 10 --input '" + script +
                                "' --mute --data-dir '" + dir.path().string() + "'";
    const int rc = runCommand("env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 "
                              "2560x1440x24' sh -c \"" +
                                  limited + "\" 2>&1",
                              out);
    EXPECT_EQ(rc, 4) << out;
    EXPECT_NE(out.find("--store-screenshots: 3 screenshot(s) not written"), std::string::npos) << out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.find(".png"), std::string::npos) << name << " was left behind";
    }
}
