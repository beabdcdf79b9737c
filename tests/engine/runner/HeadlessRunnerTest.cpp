/*
 * Runs the built game as a separate process through a shell and judges it from outside, by exit
 * code, last line of output and the files it writes. Most tests make a scratch folder, write a map
 * or input script into it, call runCloudhop, and remove the folder at the end. Runs are compared
 * through the state hash, which is printed as the last line. The exit codes expected here are 0
 * for success, 2 for bad usage, 3 for refused content or input, and 6 for running out of memory.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Value.h"

namespace fs = std::filesystem;

namespace {

struct CliRun {
    // Stays -1 when the process could not be started or did not exit normally, so it matches none
    // of the codes the tests expect.
    int code = -1;
    std::string out;  // stdout and stderr together
};

// The shell parses args as they stand, so callers put single quotes around paths. The text in
// before lands directly ahead of the program and has to bring its own separator, as in "ulimit -v
// 700000; ".
CliRun runCloudhop(const std::string& args, const std::string& before = "") {
    std::string cmd =
        std::string("cd '") + CLOUDHOP_SOURCE_DIR + "' && " + before + "'" + CLOUDHOP_BINARY + "' " + args + " 2>&1";
    CliRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) { return r; }
    std::array<char, 4096> buf{};
    size_t n;
    // Reads until end of file before pclose, so a long output cannot fill the pipe and leave the
    // child blocked.
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) { r.out.append(buf.data(), n); }
    int status = pclose(p);
    // pclose returns a wait status, not the exit code, so the code has to be unpacked from it.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string lastLine(const std::string& s) {
    std::string t = s;
    // Trailing newlines go first, otherwise the last line would come out empty: "a\nb\n" gives
    // "b". Text without a newline is returned whole.
    while (!t.empty() && t.back() == '\n') { t.pop_back(); }
    size_t nl = t.rfind('\n');
    return nl == std::string::npos ? t : t.substr(nl + 1);
}

fs::path scratch(const std::string& name) {
    // The process id keeps test programs running at the same time apart, and the name does so for
    // tests within one process.
    fs::path d = fs::temp_directory_path() / ("cloudhop-runner-" + std::to_string(::getpid()) + "-" + name);
    fs::create_directories(d);
    return d;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Reached on compilers that answer __has_feature, such as Clang, while GCC defines the macro
// tested above. The check is nested because a preprocessor without __has_feature could not parse
// the call in the same condition.
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

}  // namespace

// A legal level can need more memory than there is: a checkerboard of solid tiles, none of which
// merge, makes a collision shape per tile. Run with too little memory for it, the game runs out
// inside the physics library and ends as it does anywhere else: one line and exit code 6.
TEST(HeadlessRunner, RunningOutOfMemoryInThePhysicsIsOneLineAndExitCodeSix) {
    if (kAddressSanitizer) { GTEST_SKIP() << "the address sanitizer needs more address space than the cap leaves"; }
    fs::path dir = scratch("oom");
    // 2048 * 1024 is 2,097,152 cells, half of them solid, which asks for 1,048,576 separate
    // shapes.
    constexpr int kWidth = 2048, kHeight = 1024;
    std::string rows[2];
    for (int x = 0; x < kWidth; ++x) {
        // The two rows are opposites, 1,0,1,0 and 0,1,0,1. Laid down in turn, they let solid tiles
        // touch only at their corners, so there are no neighbours to merge.
        rows[0] += (x ? "," : "") + std::string(x % 2 ? "0" : "1");
        rows[1] += (x ? "," : "") + std::string(x % 2 ? "1" : "0");
    }
    {
        // The block around the stream closes and flushes the map before the game opens it.
        std::ofstream map(dir / "checker.tmx");
        map << R"(<?xml version="1.0"?><map version="1.8" orientation="orthogonal" width=")" << kWidth
            << R"(" height=")" << kHeight << R"(" tilewidth="32" tileheight="32"><tileset firstgid="1" source=")"
            << CLOUDHOP_SOURCE_DIR << R"(/assets/tiles/tiles.tsx"/><layer id="1" name="Ground" width=")" << kWidth
            << R"(" height=")" << kHeight << R"("><data encoding="csv">)";
        // The comma goes in front of each row but the first, so the list is unbroken across rows
        // and has none at the end.
        for (int y = 0; y < kHeight; ++y) { map << (y ? ",\n" : "") << rows[y % 2]; }
        map << "</data></layer></map>";
    }
    CliRun r =
        runCloudhop("--headless --level '" + (dir / "checker.tmx").string() + "' --frames 3", "ulimit -v 700000; ");
    EXPECT_EQ(r.code, 6) << r.out;
    EXPECT_EQ(lastLine(r.out), "cloudhop: out of memory") << r.out;
    fs::remove_all(dir);
}

TEST(HeadlessRunner, SameRunsHashTheSameAndDifferentStatesDiffer) {
    const std::string base = "--headless --level sandbox --seed 7 --state-hash --frames ";
    CliRun a = runCloudhop(base + "120");
    CliRun b = runCloudhop(base + "120");
    // One frame more than the others: the hash has to notice even a single step.
    CliRun c = runCloudhop(base + "121");
    ASSERT_EQ(a.code, 0) << a.out;
    std::string ha = lastLine(a.out), hb = lastLine(b.out), hc = lastLine(c.out);
    // 16 characters fit a 64-bit hash in hexadecimal. The length check also keeps two equal error
    // messages from passing as equal hashes.
    EXPECT_EQ(ha.size(), 16u) << a.out;
    EXPECT_EQ(ha, hb);
    EXPECT_NE(ha, hc);
}

TEST(HeadlessRunner, DumpsObjectsFieldsLogAndPrefs) {
    fs::path dir = scratch("dump");
    CliRun r = runCloudhop("--headless --level sandbox --frames 240 --data-dir '" + dir.string() + "' --dump-state '" +
                           (dir / "state.json").string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    std::ifstream in(dir / "state.json");
    std::stringstream ss;
    ss << in.rdbuf();
    cloudhop::Value v;
    std::string err;
    ASSERT_TRUE(cloudhop::json::parse(ss.str(), v, err)) << err;
    EXPECT_EQ(v.find("frame")->asInt(), 240);
    EXPECT_EQ(v.find("scene")->asString(), "sandbox");
    bool zoneCounted = false;
    for (const auto& o : v.find("objects")->asArray()) {
        if (o.find("name")->asString() != "Zone") { continue; }
        for (const auto& c : o.find("components")->asArray()) {
            if (c.find("type")->asString() == "TriggerCounter") {
                zoneCounted = c.find("fields")->find("enters")->asInt() >= 1;
            }
        }
    }
    EXPECT_TRUE(zoneCounted) << "a crate falls through the trigger zone";
    bool logged = false;
    for (const auto& l : v.find("log")->asArray()) {
        // rfind with position 0 matches only at the start of the line, so this tests for a prefix.
        logged = logged || l.asString().rfind("Trigger Zone entered by", 0) == 0;
    }
    EXPECT_TRUE(logged);
    EXPECT_TRUE(v.find("prefs")->isObject());
    EXPECT_TRUE(fs::exists(dir / "progress.db"));
    fs::remove_all(dir);
}

TEST(HeadlessRunner, BadContentIsOneLineAndACleanExit) {
    fs::path dir = scratch("bad");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the run below.
    std::ofstream(dir / "bad.tmx") << R"(<?xml version="1.0"?>
<map version="1.8" orientation="orthogonal" width="2" height="2" tilewidth="32" tileheight="32">
 <properties><property name="levelTemplate" value=""/></properties>
 <objectgroup id="1" name="o"><object id="3" name="Ghost" type="NoSuchTemplate" x="0" y="0"/></objectgroup>
</map>)";
    CliRun r = runCloudhop("--headless --level '" + (dir / "bad.tmx").string() + "' --frames 1");
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.out.find("object 'Ghost' (id 3): field 'type': unknown template 'NoSuchTemplate'"), std::string::npos)
        << r.out;
    // The shipped level template's menus cannot work without their panels: a level that clears one is
    // refused by name, not played with a game-over screen that never shows.
    std::ofstream(dir / "nopanel.tmx") << R"(<?xml version="1.0"?>
<map version="1.8" orientation="orthogonal" width="2" height="2" tilewidth="32" tileheight="32">
 <properties><property name="GamePause" type="object" value="0"/></properties>
</map>)";
    CliRun nopanel = runCloudhop("--headless --level '" + (dir / "nopanel.tmx").string() + "' --frames 1");
    EXPECT_EQ(nopanel.code, 3);
    EXPECT_NE(lastLine(nopanel.out)
                  .find("nopanel.tmx: map: field 'MenuManager.GamePause': a required object "
                        "reference is not set (object 'Level/Canvas' of assets/templates/Level.json)"),
              std::string::npos)
        << nopanel.out;
    // A frame count that is not a number is a usage error with its own code, 2, apart from the 3
    // for bad content.
    CliRun usage = runCloudhop("--frames lots");
    EXPECT_EQ(usage.code, 2);
    fs::remove_all(dir);
}

TEST(HeadlessRunner, ARecordedRunReplaysToTheSameState) {
    fs::path dir = scratch("replay");
    std::ofstream(dir / "in.txt")
        << "# walk and jump\n5 down Right\n40 press Space\n70 up Right\n80 click NoSuchButton\n";
    const std::string level = "--headless --level sandbox --frames 100 --state-hash ";
    CliRun first = runCloudhop(level + "--input '" + (dir / "in.txt").string() + "' --record '" +
                               (dir / "rec.txt").string() + "'");
    // The script also clicks a button named NoSuchButton at frame 80, and the run is still
    // expected to finish with code 0.
    ASSERT_EQ(first.code, 0) << first.out;
    CliRun again = runCloudhop(level + "--input '" + (dir / "rec.txt").string() + "'");
    EXPECT_EQ(lastLine(first.out), lastLine(again.out));
    std::ifstream rec(dir / "rec.txt");
    std::stringstream ss;
    ss << rec.rdbuf();
    EXPECT_NE(ss.str().find("5 down Right"), std::string::npos) << ss.str();
    // The script only says press at frame 40; the recording spells out the release one frame
    // later.
    EXPECT_NE(ss.str().find("41 up Space"), std::string::npos) << ss.str();
    // "hop" is no known action. The whole run is refused, and the message has to point at the line
    // in the script.
    std::ofstream(dir / "broken.txt") << "12 hop Space\n";
    CliRun broken = runCloudhop(level + "--input '" + (dir / "broken.txt").string() + "'");
    EXPECT_EQ(broken.code, 3);
    EXPECT_NE(broken.out.find("line 1"), std::string::npos) << broken.out;
    fs::remove_all(dir);
}

TEST(HeadlessRunner, ExportsTiledTypesWithTemplateDefaults) {
    fs::path dir = scratch("types");
    CliRun r = runCloudhop("--export-tiled-types '" + dir.string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    std::stringstream xml, project;
    xml << std::ifstream(dir / "objecttypes.xml").rdbuf();
    project << std::ifstream(dir / "cloudhop.tiled-project").rdbuf();
    EXPECT_NE(xml.str().find("<objecttype name=\"Crate\""), std::string::npos);
    EXPECT_NE(xml.str().find("name=\"Rigidbody.mass\" type=\"float\" default=\"2\""), std::string::npos)
        << "the template's own value";
    EXPECT_NE(xml.str().find("name=\"BoxCollider.isTrigger\" type=\"bool\" default=\"false\""), std::string::npos);
    cloudhop::Value v;
    std::string err;
    ASSERT_TRUE(cloudhop::json::parse(project.str(), v, err)) << err;
    bool bodyTypeEnum = false;
    for (const auto& t : v.find("propertyTypes")->asArray()) {
        if (t.find("name")->asString() == "Rigidbody.bodyType") {
            // Both parts must hold: the property is exported as an enum, and it offers exactly
            // three values.
            bodyTypeEnum = t.find("type")->asString() == "enum" && t.find("values")->size() == 3;
        }
    }
    EXPECT_TRUE(bodyTypeEnum);
    // The copies designers open in Tiled must match what the templates say today.
    for (const char* name : {"objecttypes.xml", "cloudhop.tiled-project"}) {
        std::stringstream shipped, fresh;
        shipped << std::ifstream(fs::path(CLOUDHOP_SOURCE_DIR) / "assets/levels" / name).rdbuf();
        fresh << std::ifstream(dir / name).rdbuf();
        // Compares the full text, so a template change that alters the export fails here until the
        // files under assets/levels are exported again.
        EXPECT_EQ(shipped.str(), fresh.str())
            << "assets/levels/" << name << " is out of date: run cloudhop --export-tiled-types assets/levels";
    }
    fs::remove_all(dir);
}

// The touch button Right shares its name with the key: held from a file it moves the player, the
// recording says "hold", and the recording replays to the same state.
TEST(HeadlessRunner, TouchButtonsHeldFromAFileAreRecordedAndReplayed) {
    fs::path dir = scratch("touch");
    std::ofstream(dir / "in.txt") << "130 hold Right\n300 release Right\n";
    const std::string level = "--headless --level movement-lab --frames 320 --state-hash ";
    // Reads the x position of the object named Player from a state dump. -1000 stands for no
    // reading; if both dumps lack one, -1000 > -995 is false and the test fails.
    auto playerX = [&](const fs::path& dump) {
        std::stringstream ss;
        ss << std::ifstream(dump).rdbuf();
        cloudhop::Value v;
        std::string err;
        if (!cloudhop::json::parse(ss.str(), v, err)) { return -1000.0; }
        for (const auto& o : v.find("objects")->asArray()) {
            if (o.find("name")->asString() == "Player") { return o.find("position")->asArray()[0].asNumber(); }
        }
        return -1000.0;
    };
    CliRun held = runCloudhop(level + "--input '" + (dir / "in.txt").string() + "' --record '" +
                              (dir / "rec.txt").string() + "' --dump-state '" + (dir / "held.json").string() + "'");
    ASSERT_EQ(held.code, 0) << held.out;
    // The same level and frame count without input gives the baseline, so movement the player
    // makes unaided is not credited to the button.
    CliRun idle = runCloudhop(level + "--dump-state '" + (dir / "idle.json").string() + "'");
    ASSERT_EQ(idle.code, 0) << idle.out;
    // The button is down from frame 130 to 300, and those 170 frames have to carry the player more
    // than 5 units beyond the idle run.
    EXPECT_GT(playerX(dir / "held.json"), playerX(dir / "idle.json") + 5) << "the held button ran the player right";
    std::stringstream rec;
    rec << std::ifstream(dir / "rec.txt").rdbuf();
    EXPECT_NE(rec.str().find("130 hold Right\n"), std::string::npos) << rec.str();
    EXPECT_NE(rec.str().find("300 release Right\n"), std::string::npos) << rec.str();
    CliRun again = runCloudhop(level + "--input '" + (dir / "rec.txt").string() + "'");
    EXPECT_EQ(lastLine(again.out), lastLine(held.out));

    // Passes the scratch folder itself as the input, which must be refused with a message of its
    // own.
    CliRun folder = runCloudhop(level + "--input '" + dir.string() + "'");
    EXPECT_EQ(folder.code, 3);
    EXPECT_NE(folder.out.find("is a folder, not an input file"), std::string::npos) << folder.out;
    fs::remove_all(dir);
}
