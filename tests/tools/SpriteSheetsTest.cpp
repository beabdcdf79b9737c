#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>

#include "AssetFiles.h"

using namespace cloudhop;
using namespace cloudhop::testing_assets;

namespace {

// Tag name -> frame count, after checking that every frame lies inside the sheet.
std::map<std::string, int> tagsOf(const std::string& stem) {
    Value doc = loadJson("assets/sprites/" + stem + ".json");
    Image img = loadPng("assets/sprites/" + stem + ".png");
    const Value* meta = doc.find("meta");
    EXPECT_NE(meta, nullptr);
    if (!meta) { return {}; }
    EXPECT_EQ(meta->find("image")->asString(), stem + ".png");
    EXPECT_EQ(meta->find("size")->find("w")->asInt(), img.w);
    EXPECT_EQ(meta->find("size")->find("h")->asInt(), img.h);
    if (stem == "block" || stem == "spring" || stem == "boss1" || stem == "boss2") {
        // Ground objects and the bosses that walk or stand stand on their origin.
        EXPECT_DOUBLE_EQ(meta->find("pivot")->find("x")->asNumber(), 0.5);
        EXPECT_DOUBLE_EQ(meta->find("pivot")->find("y")->asNumber(), 0.0);
    } else if (stem == "player") {
        // The hero stands on its origin: the pivot sits at its soles, 2 px above the frame's bottom.
        EXPECT_DOUBLE_EQ(meta->find("pivot")->find("x")->asNumber(), 0.5);
        EXPECT_DOUBLE_EQ(meta->find("pivot")->find("y")->asNumber(), 2.0 / 40.0);
    } else {
        EXPECT_EQ(meta->find("pivot")->asString(), "center");
    }
    EXPECT_EQ(meta->find("pixelsPerUnit")->asInt(), 32);
    for (const Value& f : doc.find("frames")->asArray()) {
        const Value* r = f.find("frame");
        EXPECT_LE(r->find("x")->asInt() + r->find("w")->asInt(), img.w) << stem;
        EXPECT_LE(r->find("y")->asInt() + r->find("h")->asInt(), img.h) << stem;
        EXPECT_GT(f.find("duration")->asInt(), 0);
    }
    std::map<std::string, int> tags;
    for (const Value& t : meta->find("frameTags")->asArray()) {
        tags[t.find("name")->asString()] = static_cast<int>(t.find("to")->asInt() - t.find("from")->asInt() + 1);
        EXPECT_EQ(t.find("direction")->asString(), "forward");
    }
    return tags;
}

std::vector<std::string> frameNames(const std::string& stem) {
    std::vector<std::string> names;
    const Value doc = loadJson("assets/sprites/" + stem + ".json");
    for (const Value& f : doc.find("frames")->asArray()) { names.push_back(f.find("filename")->asString()); }
    return names;
}

}  // namespace

TEST(SpriteSheets, AnimatedSheetsHaveTheirTags) {
    const std::map<std::string, int> player = {{"idle", 4},         {"run", 6},         {"jump", 2}, {"fall", 2},
                                               {"wallslide", 2},    {"hurt", 2},        {"dead", 4}, {"finish", 4},
                                               {"melee_attack", 3}, {"range_attack", 2}};
    EXPECT_EQ(tagsOf("player"), player);
    // The level objects' animators and templates name these tags.
    const std::map<std::string, std::map<std::string, int>> objects = {
        {"gem", {{"shine", 4}}},
        {"ammo", {{"idle", 4}}},
        {"sparkle", {{"burst", 5}}},
        {"hit", {{"burst", 4}}},
        {"block", {{"brick", 1}, {"bump", 2}, {"rock", 1}, {"rock_bump", 2}, {"used", 1}}},
        {"debris", {{"idle", 4}}},
        {"spring", {{"idle", 1}, {"push", 5}}},
        {"spikes", {{"idle", 1}}},
        {"saw", {{"spin", 4}}},
        {"launcher", {{"idle", 1}, {"fire", 2}}},
    };
    for (const auto& [sheet, tags] : objects) { EXPECT_EQ(tagsOf(sheet), tags) << sheet; }
    EXPECT_EQ(tagsOf("coin"), (std::map<std::string, int>{{"spin", 6}}));
    EXPECT_EQ(tagsOf("finish"), (std::map<std::string, int>{{"wave", 4}}));
    EXPECT_EQ(tagsOf("checkpoint"), (std::map<std::string, int>{{"inactive", 1}, {"active", 4}}));
    for (const char* still : {"platform", "crate", "water", "bg_far", "bg_mid", "bg_near"}) {
        EXPECT_EQ(tagsOf(still).count("idle"), 1u) << still;
    }
    EXPECT_EQ(loadJson("assets/sprites/platform.json").find("frames")->asArray()[0].find("frame")->find("w")->asInt(),
              96);
}

TEST(SpriteSheets, InterfaceFramesAreNamedAndButtonsAreBigEnough) {
    EXPECT_EQ(frameNames("hud"),
              (std::vector<std::string>{"coin", "heart", "bullet", "clock", "lives", "portrait", "pause"}));
    EXPECT_EQ(frameNames("ui"),
              (std::vector<std::string>{"panel", "panel_dark", "button_normal", "button_pressed", "button_disabled"}));
    Value ui = loadJson("assets/sprites/ui.json");
    EXPECT_EQ(ui.find("meta")->find("slices")->asArray().size(), 5u);  // each can be 9-sliced
    std::vector<std::string> touch = frameNames("touch");
    for (const char* b : {"left", "right", "jump", "down", "punch", "shoot", "pause"}) {
        EXPECT_NE(std::find(touch.begin(), touch.end(), b), touch.end()) << b;
        EXPECT_NE(std::find(touch.begin(), touch.end(), std::string(b) + "_pressed"), touch.end()) << b;
    }
    Value t = loadJson("assets/sprites/touch.json");
    for (const Value& f : t.find("frames")->asArray()) { EXPECT_GE(f.find("frame")->find("w")->asInt(), 96); }
    // Translucent: the middle of a touch button lets the game show through.
    Image img = loadPng("assets/sprites/touch.png");
    int a = img.alpha(64 - 40, 64);
    EXPECT_GT(a, 0);
    EXPECT_LT(a, 200);
}

TEST(SpriteSheets, AHeldTouchButtonLooksPlainlyUnlikeAReleasedOne) {
    // Over the button's face, the held look must move the colour far enough to be seen at a glance
    // with a thumb on it, not only a little more or less of the same white.
    const Value doc = loadJson("assets/sprites/touch.json");
    const Image img = loadPng("assets/sprites/touch.png");
    auto frame = [&](const std::string& name) {
        for (const Value& f : doc.find("frames")->asArray()) {
            if (f.find("filename")->asString() == name) {
                const Value* r = f.find("frame");
                return std::array<int, 3>{static_cast<int>(r->find("x")->asInt()),
                                          static_cast<int>(r->find("y")->asInt()),
                                          static_cast<int>(r->find("w")->asInt())};
            }
        }
        ADD_FAILURE() << "no frame " << name;
        return std::array<int, 3>{0, 0, 0};
    };
    for (const char* b : {"left", "right", "jump", "down", "punch", "shoot", "pause"}) {
        const auto up = frame(b), held = frame(std::string(b) + "_pressed");
        double change = 0;
        int face = 0;
        for (int y = 0; y < up[2]; ++y) {
            for (int x = 0; x < up[2]; ++x) {
                const uint8_t* a = img.at(up[0] + x, up[1] + y);
                const uint8_t* p = img.at(held[0] + x, held[1] + y);
                if (a[3] == 0 || p[3] == 0) { continue; }
                ++face;
                for (int k = 0; k < 3; ++k) { change += std::abs(int(a[k]) - int(p[k])) * (a[3] + p[3]) / 510.0; }
            }
        }
        ASSERT_GT(face, 0) << b;
        EXPECT_GT(change / face, 60) << b << ": mean colour change over the face";
    }
}

TEST(SpriteSheets, HeroHasAnInkOutlineAndStandsOnItsRow) {
    Image img = loadPng("assets/sprites/player.png");
    // First idle frame: the lowest opaque row is the shoes' bottom, two rows above the frame's edge,
    // and every silhouette pixel next to the clear background is the outline colour.
    int lowest = -1;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (img.alpha(x, y) > 0) { lowest = y; }
        }
    }
    EXPECT_EQ(lowest, 38);
    const uint8_t ink[3] = {0x2b, 0x1f, 0x3a};
    for (int y = 1; y < 39; ++y) {
        for (int x = 1; x < 31; ++x) {
            if (img.alpha(x, y) == 0 ||
                (img.alpha(x - 1, y) && img.alpha(x + 1, y) && img.alpha(x, y - 1) && img.alpha(x, y + 1))) {
                continue;
            }
            EXPECT_TRUE(std::equal(ink, ink + 3, img.at(x, y))) << "edge pixel " << x << "," << y;
        }
    }
}

TEST(SpriteSheets, EveryGlyphOfThePixelFontIsOutlinedAllRound) {
    // The outline drawn under a glyph is its fill grown by one pixel in all eight directions:
    // exactly that, so text reads over any background and no stray pixel shows.
    const Value doc = loadJson("assets/fonts/pixel.json");
    const Image img = loadPng("assets/fonts/" + doc.find("image")->asString());
    ASSERT_GT(doc.find("glyphs")->asArray().size(), 90u);
    for (const Value& g : doc.find("glyphs")->asArray()) {
        const auto& f = g.find("fill")->asArray();
        const auto& o = g.find("outline")->asArray();
        const int fx = int(f[0].asInt()), fy = int(f[1].asInt()), fw = int(f[2].asInt()), fh = int(f[3].asInt());
        const int ox = int(o[0].asInt()), oy = int(o[1].asInt());
        auto ink = [&](int x, int y) { return x >= 0 && y >= 0 && x < fw && y < fh && img.alpha(fx + x, fy + y) > 0; };
        int inked = 0;
        for (int y = -1; y <= fh; ++y) {
            for (int x = -1; x <= fw; ++x) {
                bool near = false;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) { near = near || ink(x + dx, y + dy); }
                }
                inked += ink(x, y);
                EXPECT_EQ(img.alpha(ox + 1 + x, oy + 1 + y) > 0, near)
                    << "glyph " << g.find("char")->asInt() << " at " << x << "," << y;
            }
        }
        EXPECT_GT(inked, 0) << "glyph " << g.find("char")->asInt() << " is blank";
    }
}

namespace {

// Opaque pixels of one frame of a sheet.
int opaqueArea(const std::string& stem, int frame) {
    const Value doc = loadJson("assets/sprites/" + stem + ".json");
    const Value* r = doc.find("frames")->asArray()[static_cast<size_t>(frame)].find("frame");
    const Image img = loadPng("assets/sprites/" + stem + ".png");
    int area = 0;
    for (int y = 0; y < r->find("h")->asInt(); ++y) {
        for (int x = 0; x < r->find("w")->asInt(); ++x) {
            area +=
                img.alpha(static_cast<int>(r->find("x")->asInt()) + x, static_cast<int>(r->find("y")->asInt()) + y) > 0;
        }
    }
    return area;
}

}  // namespace

TEST(SpriteSheets, BossesAreBigAndTheThrowCarriesItsEvent) {
    const std::map<std::string, std::map<std::string, int>> bosses = {
        {"boss1", {{"idle", 4}, {"walk", 6}, {"attack", 4}, {"hit", 2}, {"death", 4}}},
        {"boss2", {{"idle", 4}, {"attack", 6}, {"hit", 2}, {"death", 4}}},
        {"boss3", {{"idle", 4}, {"fly", 4}, {"attack", 3}, {"hit", 2}, {"death", 4}}},
        {"bossstone", {{"fly", 4}}},
        {"bossgate", {{"idle", 1}}},
    };
    for (const auto& [sheet, tags] : bosses) { EXPECT_EQ(tagsOf(sheet), tags) << sheet; }
    // A boss fills several times the hero's picture.
    const int hero = opaqueArea("player", 0);
    for (const char* boss : {"boss1", "boss2", "boss3"}) { EXPECT_GE(opaqueArea(boss, 0), 4 * hero) << boss; }

    // The throw's release frame is named in the attack tag's user data, inside the tag; no other
    // tag of the bosses carries data, so no other clip fires events.
    for (const auto& [sheet, tags] : bosses) {
        const Value doc = loadJson("assets/sprites/" + sheet + ".json");
        for (const Value& t : doc.find("meta")->find("frameTags")->asArray()) {
            const Value* data = t.find("data");
            if (sheet != "boss2" || t.find("name")->asString() != "attack") {
                EXPECT_EQ(data, nullptr) << sheet << " " << t.find("name")->asString();
                continue;
            }
            ASSERT_NE(data, nullptr);
            const std::string prefix = "events=ThrowStone@";
            ASSERT_EQ(data->asString().rfind(prefix, 0), 0u) << data->asString();
            const int release = std::stoi(data->asString().substr(prefix.size()));
            EXPECT_GE(release, 1) << "the arm winds up first";
            EXPECT_LT(release, tags.at("attack"));
        }
    }
}
