#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/assets/AssetCache.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/assets/TiledTypesExporter.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

using namespace cloudhop;

namespace {

struct Kite : Component {
    int speed = 1;
    int lift = 5;
    static void describe(Describe<Kite>& d) { d.field("speed", &Kite::speed).field("lift", &Kite::lift); }
};
CLOUDHOP_COMPONENT(Kite)

struct KiteTail : Component {
    int length = 1;
    static void describe(Describe<KiteTail>& d) { d.field("length", &KiteTail::length); }
};
CLOUDHOP_COMPONENT(KiteTail)

void add(AssetCache& assets, const std::string& name, const std::string& text) {
    assets.addTemplate(TemplateLoader::fromText(name, text, "assets/templates/" + name + ".json"));
}

/// The Tiled class of `type` in the exported project: member name → its default as JSON text.
std::map<std::string, std::string> members(const AssetCache& assets, const std::string& type) {
    Value project;
    std::string error;
    EXPECT_TRUE(json::parse(TiledTypesExporter::projectJson(assets), project, error)) << error;
    std::map<std::string, std::string> out;
    for (const Value& t : project.find("propertyTypes")->asArray()) {
        if (t.find("name")->asString() != type) { continue; }
        for (const Value& m : t.find("members")->asArray()) {
            out[m.find("name")->asString()] = json::write(*m.find("value"));
        }
    }
    return out;
}

}  // namespace

// A template built on another gets the base's components in Tiled, with the values it (and every
// template between) sets as defaults, the nearest one winning.
TEST(TiledTypesExporter, TemplatesBuiltOnOthersShowTheBasesFieldsWithTheirOwnValues) {
    AssetCache assets("unused");
    add(assets, "Kite", R"({"name": "Kite", "components": [{"type": "Kite", "speed": 2}, {"type": "KiteTail"}]})");
    add(assets, "RedKite", R"({"name": "RedKite", "template": "@Kite", "overrides": {"Kite.speed": 4}})");
    add(assets, "BigRedKite",
        R"({"name": "BigRedKite", "template": "@RedKite", "overrides": {"lift": 9, "KiteTail.length": 3}})");
    add(assets, "FastBigRedKite",
        R"({"name": "FastBigRedKite", "template": "@BigRedKite", "overrides": {"Kite.speed": 8}})");
    struct Case {
        const char* type;
        const char *speed, *lift, *length;
    };
    const Case cases[] = {
        {"Kite", "2", "5", "1"},
        {"RedKite", "4", "5", "1"},
        {"BigRedKite", "4", "9", "3"},      // an unqualified field, and the base's value kept
        {"FastBigRedKite", "8", "9", "3"},  // the nearest template wins
    };
    for (const Case& c : cases) {
        const auto m = members(assets, c.type);
        EXPECT_EQ(m.size(), 3u) << c.type;
        EXPECT_EQ(m.count("Kite.speed") ? m.at("Kite.speed") : "", c.speed) << c.type;
        EXPECT_EQ(m.count("Kite.lift") ? m.at("Kite.lift") : "", c.lift) << c.type;
        EXPECT_EQ(m.count("KiteTail.length") ? m.at("KiteTail.length") : "", c.length) << c.type;
    }
    const std::string xml = TiledTypesExporter::objectTypesXml(assets);
    const size_t red = xml.find("<objecttype name=\"RedKite\"");
    ASSERT_NE(red, std::string::npos);
    EXPECT_LT(xml.find("name=\"Kite.speed\" type=\"int\" default=\"4\"", red), xml.find("</objecttype>", red));
}

// Templates that are built on each other in a loop, or on one that does not exist, are refused when a
// copy is made; the export must still finish and give them no fields.
TEST(TiledTypesExporter, LoopsAndUnknownBasesExportNoFields) {
    AssetCache assets("unused");
    add(assets, "Kite", R"({"name": "Kite", "components": [{"type": "Kite"}]})");
    add(assets, "LoopA", R"({"name": "LoopA", "template": "@LoopB"})");
    add(assets, "LoopB", R"({"name": "LoopB", "template": "@LoopA", "overrides": {"Kite.speed": 3}})");
    add(assets, "SelfMade", R"({"name": "SelfMade", "template": "@SelfMade"})");
    add(assets, "Orphan", R"({"name": "Orphan", "template": "@NoSuchTemplate"})");
    for (const char* type : {"LoopA", "LoopB", "SelfMade", "Orphan"}) {
        EXPECT_TRUE(members(assets, type).empty()) << type;
    }
    EXPECT_EQ(members(assets, "Kite").size(), 2u) << "the others still export";
}
