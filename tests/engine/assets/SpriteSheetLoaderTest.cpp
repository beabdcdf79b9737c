/*
 * Feeds Aseprite-style JSON sheets to SpriteSheetLoader and checks the texture, sprites, tags and
 * events it returns, or the file, object and field named by the ContentError it throws. Most tests
 * go through parse(), where a callback supplies the image size and no file is touched. The
 * remaining ones read PNG headers from bytes or load sheets from disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/assets/SpriteSheetLoader.h"
#include "engine/core/Component.h"
#include "engine/core/ContentError.h"
#include "engine/core/Reflection.h"

using namespace cloudhop;

namespace {

// The operations these sheets' events call: an event naming no operation is refused.
struct SheetEventProbe : Component {
    // The bodies are empty because the loader only needs the names to be registered; nothing here
    // plays a clip.
    void Step() {}
    void Land() {}
    static void describe(Describe<SheetEventProbe>& d) {
        d.op("Step", &SheetEventProbe::Step).op("Land", &SheetEventProbe::Land);
    }
};
CLOUDHOP_COMPONENT(SheetEventProbe)

bool size128x64(const std::string&, int& w, int& h, std::string&) {
    // Answers for any path, so sheets can name images that do not exist. Frames are then checked
    // against a 128x64 picture.
    w = 128;
    h = 64;
    return true;
}

// The path is never opened. It is the name that errors report and the folder that the image's path
// is resolved against.
SpriteSheetLoader::Result parse(const std::string& json) {
    return SpriteSheetLoader::parse(json, "sprites/hero.json", "hero", size128x64);
}

// Builds just the start of a PNG: 8 bytes of signature, a chunk length, "IHDR", width and height,
// and five zero bytes for the rest of the header's fields. There is no checksum and no image data.
std::string pngHeader(uint32_t w, uint32_t h) {
    std::string b = "\x89PNG\r\n\x1a\n";
    // The length is passed explicitly because the literal begins with zero bytes, where a plain C
    // string would end.
    b += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (uint32_t v : {w, h}) {
        // PNG stores numbers with the highest byte first, so 300 becomes 00 00 01 2C.
        for (int s = 24; s >= 0; s -= 8) { b += static_cast<char>((v >> s) & 0xFF); }
    }
    return b + std::string(5, '\0');
}

// The frames differ in position, one of them on the second row, and two have durations of their
// own, so a mix-up of indices changes the values the tests compare.
const char* kSheet = R"({
  "frames": [
    {"filename": "hero 0", "frame": {"x": 0, "y": 0, "w": 32, "h": 32}, "duration": 100},
    {"filename": "hero 1", "frame": {"x": 32, "y": 0, "w": 32, "h": 32}, "duration": 50},
    {"filename": "hero 2", "frame": {"x": 64, "y": 0, "w": 32, "h": 32}, "duration": 100},
    {"filename": "hero 3", "frame": {"x": 96, "y": 32, "w": 32, "h": 32}, "duration": 200}
  ],
  "meta": {"image": "hero.png", "size": {"w": 128, "h": 64},
           "pivot": {"x": 0.5, "y": 0},
           "frameTags": [{"name": "run", "from": 1, "to": 3, "direction": "pingpong"},
                         {"name": "back", "from": 0, "to": 1, "direction": "reverse"}]}
})";

// Returns the first sprite of that name, or null when there is none. The pointer belongs to the
// Result and must not outlive it.
const Sprite* named(const SpriteSheetLoader::Result& r, const std::string& name) {
    for (const auto& s : r.sprites) {
        if (s->name() == name) { return s.get(); }
    }
    return nullptr;
}

TEST(SpriteSheetLoader, ReadsFramesTagsAndNamesThem) {
    auto r = parse(kSheet);
    EXPECT_EQ(r.texture->path, "sprites/hero.png");
    EXPECT_EQ(r.texture->name(), "hero");
    EXPECT_EQ(r.texture->width, 128);
    ASSERT_EQ(r.sheet->frames.size(), 4u);
    // Durations are given in milliseconds and kept in seconds: 50 becomes 0.05.
    EXPECT_FLOAT_EQ(r.sheet->frameSeconds[1], 0.05f);

    const Sprite* f3 = named(r, "hero/3");
    ASSERT_NE(f3, nullptr);
    EXPECT_EQ(f3->pixels, (Rect{96, 32, 32, 32}));
    EXPECT_EQ(f3->pivot, (Vec2{0.5f, 0}));
    EXPECT_EQ(f3->texture, r.texture.get());
    EXPECT_EQ(r.sheet->frames[3], f3);

    const Sprite* run0 = named(r, "hero/run/0");
    ASSERT_NE(run0, nullptr);
    EXPECT_EQ(run0->pixels, (Rect{32, 0, 32, 32}));  // the tag's first frame is sheet frame 1
    ASSERT_NE(named(r, "hero/run/2"), nullptr);
    // The tag covers sheet frames 1 to 3, so its names stop at run/2, although ping-pong gives it
    // four play positions.
    EXPECT_EQ(named(r, "hero/run/3"), nullptr);
    EXPECT_EQ(named(r, "hero"), nullptr);  // several frames: no bare name

    const SpriteSheetInfo::Tag* run = r.sheet->tag("run");
    ASSERT_NE(run, nullptr);
    std::vector<const Sprite*> order;
    for (int k : {1, 2, 3, 2}) { order.push_back(r.sheet->frames[static_cast<size_t>(k)]); }
    EXPECT_EQ(run->frames, order);  // ping-pong without repeating the ends
    // Play position 2 shows sheet frame 3, which lasts 200 ms.
    EXPECT_FLOAT_EQ(run->frameSeconds[2], 0.2f);
    const SpriteSheetInfo::Tag* back = r.sheet->tag("back");
    ASSERT_NE(back, nullptr);
    // A reversed tag is stored already turned round, frame 1 before frame 0, so whoever plays it
    // just walks the list forward.
    EXPECT_EQ(back->frames, (std::vector<const Sprite*>{r.sheet->frames[1], r.sheet->frames[0]}));
}

TEST(SpriteSheetLoader, AcceptsTheHashFormAndNamesALoneFrameAfterTheSheet) {
    // Here "frames" is an object keyed by file name instead of a list. The sheet gives neither a
    // size nor a pivot, and the pivot falls back to the centre.
    auto r = parse(R"({"frames": {"coin.png": {"frame": {"x": 8, "y": 8, "w": 16, "h": 16}, "duration": 80}},
                       "meta": {"image": "coin.png"}})");
    ASSERT_EQ(r.sheet->frames.size(), 1u);
    const Sprite* bare = named(r, "hero");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->pixels, (Rect{8, 8, 16, 16}));
    EXPECT_EQ(bare->pivot, (Vec2{0.5f, 0.5f}));
    EXPECT_NE(named(r, "hero/0"), nullptr);
}

TEST(SpriteSheetLoader, NamedPivotOwnScaleAndFrameFileNames) {
    auto r = parse(R"({"frames": [{"filename": "panel", "frame": {"x": 0, "y": 0, "w": 16, "h": 16}},
                                  {"filename": "knob", "frame": {"x": 16, "y": 0, "w": 16, "h": 16}},
                                  {"filename": "dup", "frame": {"x": 32, "y": 0, "w": 16, "h": 16}},
                                  {"filename": "dup", "frame": {"x": 48, "y": 0, "w": 16, "h": 16}}],
                       "meta": {"image": "ui.png", "pivot": "bottom", "pixelsPerUnit": 16}})");
    const Sprite* knob = named(r, "hero/knob");
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->pixels, (Rect{16, 0, 16, 16}));
    EXPECT_EQ(knob->pivot, (Vec2{0.5f, 0}));
    // The sheet's own 16 pixels per unit make a 16-pixel frame one unit wide.
    EXPECT_FLOAT_EQ(knob->worldSize().x, 1);
    EXPECT_EQ(named(r, "hero/dup"), nullptr);  // ambiguous
    // A file name used twice gives no named sprite, but its frames can still be reached by index.
    EXPECT_NE(named(r, "hero/3"), nullptr);
}

TEST(SpriteSheetLoader, NineSliceCentresReachEveryNameOfTheirFrame) {
    auto r = parse(R"({"frames": [{"filename": "panel", "frame": {"x": 0, "y": 0, "w": 32, "h": 32}},
                                  {"filename": "knob", "frame": {"x": 32, "y": 0, "w": 16, "h": 16}}],
                       "meta": {"image": "ui.png", "slices": [
                         {"name": "hitbox", "keys": [{"frame": 1, "bounds": {"x": 0, "y": 0, "w": 4, "h": 4}}]},
                         {"name": "panel", "keys": [{"frame": 0, "bounds": {"x": 0, "y": 0, "w": 32, "h": 32},
                                                     "center": {"x": 8, "y": 6, "w": 16, "h": 18}}]}]}})");
    // One frame is reachable by file name and by index, and the nine-slice centre has to be set
    // under both names.
    for (const char* name : {"hero/panel", "hero/0"}) {
        const Sprite* panel = named(r, name);
        ASSERT_NE(panel, nullptr) << name;
        EXPECT_TRUE(panel->sliced());
        EXPECT_EQ(panel->sliceCentre, (Rect{8, 6, 16, 18}));
    }
    EXPECT_FALSE(named(r, "hero/knob")->sliced());  // a slice without a centre marks, it does not cut
}

TEST(SpriteSheetLoader, LoadsEveryShippedSheet) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(CLOUDHOP_SOURCE_DIR) / "assets" / "sprites";
    // A checkout without the sprites folder skips the test; a folder that exists but holds no
    // sheets fails at the count below.
    if (!fs::exists(dir)) { GTEST_SKIP() << "no sprites folder"; }
    int sheets = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".json") { continue; }
        SCOPED_TRACE(e.path().filename().string());
        std::string name = e.path().stem().string();
        // Catching inside the loop records a bad sheet as a failure and goes on to the next, so
        // one run lists them all.
        try {
            auto r = SpriteSheetLoader::load(e.path().string(), name);
            EXPECT_FALSE(r.sheet->frames.empty());
            EXPECT_GT(r.texture->width, 0);
        } catch (const ContentError& err) { ADD_FAILURE() << err.what(); }
        ++sheets;
    }
    EXPECT_GT(sheets, 0);
}

TEST(SpriteSheetLoader, TrimmedFrameKeepsThePivotOfTheWholePicture) {
    // A 32×32 picture trimmed to its lower-right 16×16: the bottom-centre pivot (16, 32 from the
    // top) lands at x 0, y 16 of the trimmed frame, i.e. (0, 0) in 0..1 with y up.
    auto r = parse(R"({"frames": [{"frame": {"x": 0, "y": 0, "w": 16, "h": 16}, "duration": 100, "trimmed": true,
                       "spriteSourceSize": {"x": 16, "y": 16, "w": 16, "h": 16}, "sourceSize": {"w": 32, "h": 32}}],
                       "meta": {"image": "a.png", "pivot": {"x": 0.5, "y": 0}}})");
    EXPECT_EQ(r.sheet->frames[0]->pivot, (Vec2{0, 0}));
}

TEST(SpriteSheetLoader, RefusesBadSheetsNamingTheFrameAndField) {
    // The object and field an error must name. An empty object means the fault belongs to the
    // sheet as a whole, and both are empty when the text is not JSON at all.
    struct Want {
        const char* object;
        const char* field;
    };
    // Wraps one frame in an otherwise valid sheet. Extra meta text must begin with a comma,
    // because it is placed straight after the image entry.
    auto one = [&](const std::string& frame, const std::string& meta = "") {
        return R"({"frames": [)" + frame + R"(], "meta": {"image": "h.png")" + meta + "}}";
    };
    const std::string ok = R"({"frame": {"x": 0, "y": 0, "w": 32, "h": 32}, "duration": 100})";
    // Several cases sit just over a limit: a frame at x 100 with width 32 ends at 132 in a
    // 128-pixel image, a tag runs to frame 1 of a one-frame sheet, and a slice centre at x 20 with
    // width 16 ends at 36 in a 32-pixel frame. Slice bounds that cover only half of the frame are
    // refused too.
    std::vector<std::pair<std::string, Want>> cases = {
        {"{not json", {"", ""}},
        {R"({"frames": []})", {"", "meta"}},
        {R"({"frames": [], "meta": {"image": "h.png"}})", {"", "frames"}},
        {one(R"({"frame": {"x": 100, "y": 0, "w": 32, "h": 32}, "duration": 100})"), {"frame 0", "frame"}},
        {one(R"({"frame": {"x": 0, "y": 0, "w": 0, "h": 32}, "duration": 100})"), {"frame 0", "frame"}},
        {one(R"({"frame": {"x": 0, "y": 0, "w": 32}, "duration": 100})"), {"frame 0", "frame.h"}},
        {one(R"({"filename": "x 1", "frame": {"x": 0, "y": 0, "w": 32, "h": 32}, "duration": 0})"),
         {"frame 0 ('x 1')", "duration"}},
        // Durations that would round to no time or to no end once in seconds.
        {one(R"({"frame": {"x": 0, "y": 0, "w": 32, "h": 32}, "duration": 1e-50})"), {"frame 0", "duration"}},
        {one(R"({"frame": {"x": 0, "y": 0, "w": 32, "h": 32}, "duration": 0.5})"), {"frame 0", "duration"}},
        {one(R"({"frame": {"x": 0, "y": 0, "w": 32, "h": 32}, "duration": 7E55})"), {"frame 0", "duration"}},
        {one(R"({"frame": {"x": 0, "y": 0, "w": 32, "h": 32}, "duration": -5})"), {"frame 0", "duration"}},
        {one(R"({"frame": {"x": 0, "y": 0, "w": 32, "h": 32}, "rotated": true})"), {"frame 0", "rotated"}},
        {one(ok, R"(, "size": {"w": 64, "h": 64})"), {"", "meta.size"}},
        {one(ok, R"(, "pivot": "middle")"), {"", "meta.pivot"}},
        {one(ok, R"(, "pixelsPerUnit": 0)"), {"", "meta.pixelsPerUnit"}},
        {one(ok, R"(, "frameTags": [{"name": "run", "from": 0, "to": 1}])"), {"tag 0 ('run')", "from"}},
        {one(ok, R"(, "frameTags": [{"name": "run", "from": 0, "to": 0, "direction": "sideways"}])"),
         {"tag 0 ('run')", "direction"}},
        {one(ok, R"(, "frameTags": [{"name": "a", "from": 0, "to": 0}, {"name": "a", "from": 0, "to": 0}])"),
         {"tag 1 ('a')", "name"}},
        {one(ok, R"(, "frameTags": [{"name": "a/b", "from": 0, "to": 0}])"), {"tag 0 ('a/b')", "name"}},
        {R"({"frames": [)" + ok + R"(], "meta": {"image": "/etc/h.png"}})", {"", "meta.image"}},
        {one(ok, R"(, "slices": [{"name": "p", "keys": [{"frame": 3, "bounds": {"x": 0, "y": 0, "w": 32, "h": 32},
             "center": {"x": 8, "y": 8, "w": 16, "h": 16}}]}])"),
         {"slice 0 ('p')", "keys[0].frame"}},
        {one(ok, R"(, "slices": [{"name": "p", "keys": [{"frame": 0, "bounds": {"x": 0, "y": 0, "w": 16, "h": 32},
             "center": {"x": 4, "y": 8, "w": 8, "h": 16}}]}])"),
         {"slice 0 ('p')", "keys[0].bounds"}},
        {one(ok, R"(, "slices": [{"name": "p", "keys": [{"frame": 0, "bounds": {"x": 0, "y": 0, "w": 32, "h": 32},
             "center": {"x": 20, "y": 8, "w": 16, "h": 16}}]}])"),
         {"slice 0 ('p')", "keys[0].center"}},
    };
    for (const auto& [json, want] : cases) {
        try {
            parse(json);
            // Reached only when parse() did not throw. The failure is recorded without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << json;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file, "sprites/hero.json") << json;
            EXPECT_EQ(e.object, want.object) << e.what();
            EXPECT_EQ(e.field, want.field) << e.what();
        }
    }
}

TEST(SpriteSheetLoader, TagUserDataGivesTheClipsFrameEventsAtEveryPositionShowingTheFrame) {
    // Frame 1 of the ping-pong tag is sheet frame 2, shown at play positions 1 and 3 (1 2 3 2).
    auto r =
        parse(R"({"frames": [{"frame": {"x": 0, "y": 0, "w": 8, "h": 8}}, {"frame": {"x": 8, "y": 0, "w": 8, "h": 8}},
                                  {"frame": {"x": 16, "y": 0, "w": 8, "h": 8}}, {"frame": {"x": 24, "y": 0, "w": 8, "h": 8}}],
                       "meta": {"image": "h.png", "frameTags": [
                         {"name": "run", "from": 1, "to": 3, "direction": "pingpong",
                          "data": "loops forever\n events=Step@1, Land@0 "},
                         {"name": "still", "from": 0, "to": 0, "data": "just a note", "color": "#000000ff"}]}})");
    // The \n in the data reaches the JSON parser as an escape and becomes a line break there. The
    // events line is therefore found after a line of free text, with spaces around it and after
    // its comma.
    const SpriteSheetInfo::Tag* run = r.sheet->tag("run");
    ASSERT_NE(run, nullptr);
    std::vector<std::pair<int, std::string>> got;
    for (const auto& e : run->events) { got.emplace_back(e.frame, e.function); }
    // Events come out in the order they are written, and each is repeated for the positions
    // showing its frame: Step at 1 and 3, then Land at 0.
    EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{{1, "Step"}, {3, "Step"}, {0, "Land"}}));
    EXPECT_TRUE(r.sheet->tag("still")->events.empty()) << "user data without events is someone else's";
}

TEST(SpriteSheetLoader, MalformedEventTextIsRefusedNamingTheTagAndItsData) {
    // The text stops after the frame list's comma, and each case appends its own meta and closes
    // the object.
    const std::string frames = R"({"frames": [{"frame": {"x": 0, "y": 0, "w": 8, "h": 8}},
                                              {"frame": {"x": 8, "y": 0, "w": 8, "h": 8}}], )";
    std::vector<std::string> bad = {"events=", "events=Throw", "events=Throw@", "events=Throw@x", "events=@1",
                                    "events=Throw@2", "events=Throw@1,", "events=Thr ow@1", "events=Throw@-1",
                                    "events=Throw@99999999999",
                                    // A misspelt operation would load and never be called.
                                    "events=Stpe@1"};
    // More events a pass than a clip may send (each one a call in the same frame).
    std::string many = "events=Step@0";
    // Adds kMaxEvents entries to the one already there, so the list is one over the limit. The tag
    // plays forward, so an entry counts once.
    for (size_t i = 0; i < SpriteSheetLoader::kMaxEvents; ++i) { many += ",Step@1"; }
    bad.push_back(many);
    for (const std::string& data : bad) {
        const std::string json = frames + R"("meta": {"image": "h.png", "frameTags": [
            {"name": "attack", "from": 0, "to": 1, "data": ")" +
                                 data + R"("}]}})";
        try {
            parse(json);
            ADD_FAILURE() << "accepted: " << data;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file, "sprites/hero.json") << data;
            // The error has to name the tag by index and name, since its user data is where the
            // text must be corrected.
            EXPECT_EQ(e.object, "tag 0 ('attack')") << data;
            EXPECT_EQ(e.field, "data") << data;
        }
    }
}

TEST(SpriteSheetLoader, ReadsThePngHeaderAndRefusesOthers) {
    int w = 0, h = 0;
    std::string problem;
    // 300 does not fit in one byte, so reading the bytes in the wrong order would give another
    // width.
    EXPECT_TRUE(SpriteSheetLoader::pngSize(pngHeader(300, 20), w, h, problem));
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 20);
    EXPECT_FALSE(SpriteSheetLoader::pngSize(pngHeader(4097, 20), w, h, problem));
    EXPECT_FALSE(SpriteSheetLoader::pngSize(pngHeader(0, 20), w, h, problem));
    // The text is padded beyond the bytes where the size would stand, so it is the wrong signature
    // that gets it refused and not its length.
    EXPECT_FALSE(SpriteSheetLoader::pngSize("GIF89a............................", w, h, problem));
    // Twenty bytes end right after the width (8 + 4 + 4 + 4), so the height is missing.
    EXPECT_FALSE(SpriteSheetLoader::pngSize(pngHeader(8, 8).substr(0, 20), w, h, problem));
}

TEST(SpriteSheetLoader, LoadsFromFilesAndReportsAMissingImage) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("cloudhop_sheet_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "hero.json") << kSheet;
    // The JSON is in place but the image is not, so the load must throw when it looks for the
    // picture's size.
    EXPECT_THROW(SpriteSheetLoader::load((dir / "hero.json").string(), "hero"), ContentError);
    // A bare header is enough for the load to succeed, since the sheet needs the picture's size
    // and not its pixels.
    std::ofstream(dir / "hero.png", std::ios::binary) << pngHeader(128, 64);
    auto r = SpriteSheetLoader::load((dir / "hero.json").string(), "hero", 16);
    EXPECT_EQ(r.texture->path, (dir / "hero.png").string());
    // The last argument of load() sets the pixels per unit for a sheet that gives none: 32 / 16 =
    // 2.
    EXPECT_FLOAT_EQ(r.sheet->frames[0]->worldSize().x, 2);
    fs::remove_all(dir);
}

}  // namespace
