// Real Tiled as the client: every shipped level, opened and written back by Tiled's own command
// line, must play to the same state as the file we ship, and Tiled's renderer must draw each one.
// Tiled comes with the test set-up only (scripts/setup --test); without it these are skipped, saying
// so, never passed.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/assets/PngInfo.h"
#include "engine/core/Value.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = CLOUDHOP_SOURCE_DIR;

struct Shell {
    int code = -1;
    std::string out;
};

/// A shell command with Qt kept off any display; stdout and stderr together.
Shell sh(const std::string& cmd) {
    Shell r;
    const std::string full = "QT_QPA_PLATFORM=offscreen " + cmd + " 2>&1";
    FILE* p = popen(full.c_str(), "r");
    if (!p) { return r; }
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) { r.out.append(buf.data(), n); }
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

bool installed(const std::string& tool) { return sh("command -v " + tool + " >/dev/null").code == 0; }

std::string read(const fs::path& p) {
    std::stringstream s;
    s << std::ifstream(p, std::ios::binary).rdbuf();
    return s.str();
}

std::string lastLine(std::string s) {
    while (!s.empty() && s.back() == '\n') { s.pop_back(); }
    const size_t nl = s.rfind('\n');
    return nl == std::string::npos ? s : s.substr(nl + 1);
}

struct Level {
    std::string name, file;
};

std::vector<Level> shippedLevels() {
    cloudhop::Value project;
    std::string err;
    std::vector<Level> out;
    if (!cloudhop::json::parse(read(kSource / "assets/project.json"), project, err)) { return out; }
    for (const cloudhop::Value& s : project.find("scenes")->asArray()) {
        const std::string file = s.find("file")->asString();
        if (file.ends_with(".tmx")) { out.push_back({s.find("name")->asString(), file}); }
    }
    return out;
}

/// The level's winning replay, if it has one, and how many frames to play it (or to run it idle).
std::pair<fs::path, int> replayOf(const std::string& level) {
    const fs::path input = kSource / "tests/scenarios/inputs" / (level + "-win.in");
    if (!fs::exists(input)) { return {fs::path(), 600}; }
    int last = 0;
    std::istringstream lines(read(input));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] >= '0' && line[0] <= '9') { last = std::max(last, std::stoi(line)); }
    }
    return {input, last + 300};
}

class TiledRoundTripTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("cloudhop-tiled-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string stateHash(const fs::path& assets, const std::string& level) {
        const auto [input, frames] = replayOf(level);
        std::string cmd = "'" + std::string(CLOUDHOP_BINARY) + "' --headless --assets '" + assets.string() +
                          "' --level " + level + " --frames " + std::to_string(frames) + " --state-hash";
        if (!input.empty()) { cmd += " --input '" + input.string() + "'"; }
        const Shell r = sh(cmd);
        EXPECT_EQ(r.code, 0) << level << ": " << r.out;
        return lastLine(r.out);
    }
};

}  // namespace

TEST_F(TiledRoundTripTest, EveryLevelResavedByTiledPlaysToTheSameState) {
    if (!installed("tiled")) {
        GTEST_SKIP() << "tiled is not installed (scripts/setup --test installs it): no level was re-saved";
    }
    const auto started = std::chrono::steady_clock::now();
    // Re-saved in place in a copy of the assets, so the paths Tiled writes (tilesets, images) stay
    // relative to the same folders.
    const fs::path copy = dir / "assets";
    fs::copy(kSource / "assets", copy, fs::copy_options::recursive);
    const std::vector<Level> levels = shippedLevels();
    ASSERT_FALSE(levels.empty());
    for (const Level& l : levels) {
        const fs::path file = copy / l.file;
        const fs::path resaved = file.parent_path() / (l.name + ".resaved.tmx");
        const Shell save = sh("tiled --export-map tmx '" + file.string() + "' '" + resaved.string() + "'");
        ASSERT_EQ(save.code, 0) << l.file << ": " << save.out;
        const std::string text = read(resaved);
        ASSERT_NE(text.find("<map "), std::string::npos) << l.file << ": Tiled wrote no map";
        fs::rename(resaved, file);
    }
    for (const Level& l : levels) {
        const std::string shipped = stateHash(kSource / "assets", l.name);
        ASSERT_EQ(shipped.size(), 16u) << l.name << ": " << shipped;
        EXPECT_EQ(stateHash(copy, l.name), shipped) << l.file << " re-saved by Tiled plays differently";
    }
    std::printf("[ timing ] re-saved and played %zu levels in %.1f s\n", levels.size(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

TEST_F(TiledRoundTripTest, TiledsRendererDrawsEveryLevel) {
    if (!installed("tmxrasterizer")) {
        GTEST_SKIP() << "tmxrasterizer is not installed (it comes with tiled; scripts/setup --test): nothing was "
                        "rendered";
    }
    for (const Level& l : shippedLevels()) {
        const fs::path png = dir / (l.name + ".png");
        const Shell r =
            sh("tmxrasterizer --size 256 '" + (kSource / "assets" / l.file).string() + "' '" + png.string() + "'");
        EXPECT_EQ(r.code, 0) << l.file << ": " << r.out;
        int w = 0, h = 0;
        ASSERT_TRUE(cloudhop::PngInfo::size(read(png), w, h)) << l.file << ": no picture written. " << r.out;
        EXPECT_EQ(std::max(w, h), 256) << l.file;
        EXPECT_GT(std::min(w, h), 0) << l.file;
    }
}
