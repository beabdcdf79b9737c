#include <gtest/gtest.h>

#include "engine/assets/AssetCache.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/ContentError.h"
#include "engine/core/World.h"

using namespace cloudhop;

namespace {

struct Gun : Component {
    int ammo = 3;
    Ref<SceneObject> firePoint;
    const Template* bullet = nullptr;
    std::vector<Vec3> waypoints;
    int awakeAmmo = -1;  // what awake saw: fields must be set before it
    void awake() override { awakeAmmo = ammo; }
    static void describe(Describe<Gun>& d) {
        d.field("ammo", &Gun::ammo)
            .field("firePoint", &Gun::firePoint)
            .field("bullet", &Gun::bullet)
            .field("waypoints", &Gun::waypoints);
    }
};
CLOUDHOP_COMPONENT(Gun)

struct Holder : Component {
    Ref<Gun> gun;
    static void describe(Describe<Holder>& d) { d.field("gun", &Holder::gun); }
};
CLOUDHOP_COMPONENT(Holder)

std::unique_ptr<Template> load(const std::string& name, const std::string& text) {
    return TemplateLoader::fromText(name, text, "assets/templates/" + name + ".json");
}

}  // namespace

TEST(Template, InstantiateSetsFieldsBeforeAwakeAndRepointsChildren) {
    AssetCache assets("unused");
    assets.addTemplate(load("Bullet", R"({"name": "Bullet"})"));
    assets.addTemplate(load("Gunner", R"({
        "name": "Gunner",
        "components": [{"type": "Gun", "ammo": 7, "firePoint": "./Barrel/Tip", "bullet": "@Bullet",
                        "waypoints": [[1, 2], [3, 4, 5]]},
                       {"type": "Holder", "gun": "."}],
        "children": [{"name": "Barrel", "position": [1, 0], "children": [{"name": "Tip"}]},
                     {"template": "@Bullet", "name": "Spare", "position": [0, 2]}]})"));
    World world;
    const Template* t = assets.findTemplate("Gunner");
    ASSERT_NE(t, nullptr);
    Vec3 at{10, 5, 0};
    SceneObject& a = assets.instantiate(world, *t, &at);
    SceneObject& b = assets.instantiate(world, *t);
    Gun* ga = a.get<Gun>();
    Gun* gb = b.get<Gun>();
    ASSERT_TRUE(ga && gb);
    EXPECT_EQ(ga->awakeAmmo, 7);
    EXPECT_EQ(ga->bullet, assets.findTemplate("Bullet"));
    EXPECT_EQ(ga->firePoint.get(), &a.transform().find("Barrel/Tip")->gameObject());
    EXPECT_EQ(gb->firePoint.get(), &b.transform().find("Barrel/Tip")->gameObject())
        << "each copy points at its own child";
    EXPECT_EQ(a.get<Holder>()->gun.get(), ga);
    EXPECT_EQ(ga->waypoints, (std::vector<Vec3>{{1, 2, 0}, {3, 4, 5}}));
    EXPECT_EQ(a.transform().position(), at);
    EXPECT_EQ(a.transform().find("Spare")->gameObject().templateName(), "Bullet");
    EXPECT_EQ(t->identity(), assets.findTemplate("Gunner")->identity());
    EXPECT_NE(t->identity(), assets.findTemplate("Bullet")->identity());
}

TEST(Template, BadContentNamesFileObjectAndField) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"name": "X", "components": [{"type": "Nope"}]})",
         "assets/templates/X.json: object 'X': field 'Nope': unknown component type"},
        {R"({"name": "X", "components": [{"type": "Gun", "ammo": "lots"}]})", "field 'Gun.ammo': expected an integer"},
        {R"({"name": "X", "components": [{"type": "Gun", "ammo": 1.5}]})",
         "field 'Gun.ammo': expected an integer, got a number (1.5)"},
        {R"({"name": "X", "components": [{"type": "Gun", "ammo": 1000000000000}]})",
         "field 'Gun.ammo': expected an integer from -2147483648 to 2147483647, got 1000000000000"},
        {R"({"name": "X", "components": [{"type": "Gun", "bullet": "@Missing"}]})",
         "field 'Gun.bullet': unknown template 'Missing'"},
        {R"({"name": "X", "components": [{"type": "Gun", "firePoint": "./Nowhere"}]})",
         "field 'Gun.firePoint': no object './Nowhere'"},
        {R"({"name": "X", "components": [{"type": "Holder", "gun": "."}]})",
         "field 'Holder.gun': object '.' has no Gun"},
        {R"({"name": "X", "children": [{"name": "C", "components": [{"type": "Gun", "nope": 1}]}]})",
         "object 'X/C': field 'Gun.nope'"},
        {R"({"name": "X", "position": [1]})", "field 'position'"},
        {R"({"name": "X", "colour": 1})", "field 'colour': unknown key"},
        {R"({"name": )", "not valid JSON"},
    };
    for (const auto& c : cases) {
        AssetCache assets("unused");
        World world;
        try {
            assets.addTemplate(load("X", c.text));
            assets.instantiate(world, *assets.findTemplate("X"));
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}
