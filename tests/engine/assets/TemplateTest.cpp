/*
 * Checks how JSON templates become scene objects: fields are filled through each component's
 * describe table, references are resolved inside every copy, and bad content is refused with a
 * message naming the file, object and field. Gun, Holder and Latch are registered under the type
 * names that the JSON uses. Two tests parse text held in the source, hand the result to an
 * AssetCache and instantiate it in a World. The required-reference test writes a project folder to
 * disk instead, because it exercises loadAll.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetCache.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Check.h"
#include "engine/core/ContentError.h"
#include "engine/core/World.h"

using namespace cloudhop;

namespace {

// Covers four kinds of described field: a plain integer, a reference to an object inside the copy,
// a pointer to another template written as "@Name", and a list of vectors.
struct Gun : Component {
    int ammo = 3;
    Ref<SceneObject> firePoint;
    const Template* bullet = nullptr;
    std::vector<Vec3> waypoints;
    // Starts at -1, which is neither the default ammo nor a value in the JSON, so it also shows
    // whether awake ran at all.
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
    // The path in the JSON still names an object, even though the reference is to a component; the
    // loader then looks for a Gun on that object.
    Ref<Gun> gun;
    static void describe(Describe<Holder>& d) { d.field("gun", &Holder::gun); }
};
CLOUDHOP_COMPONENT(Holder)

/// Cannot work without its bolt: a copy that leaves it unset is refused.
struct Latch : Component {
    Ref<SceneObject> bolt;
    int turns = 0;
    // required() applies to the field added just before it, so bolt must be set while turns may be
    // left out.
    static void describe(Describe<Latch>& d) { d.field("bolt", &Latch::bolt).required().field("turns", &Latch::turns); }
};
CLOUDHOP_COMPONENT(Latch)

std::unique_ptr<Template> load(const std::string& name, const std::string& text) {
    // No file is read here. The path only supplies the file name that error messages carry, such
    // as assets/templates/X.json.
    return TemplateLoader::fromText(name, text, "assets/templates/" + name + ".json");
}

}  // namespace

TEST(Template, InstantiateSetsFieldsBeforeAwakeAndRepointsChildren) {
    AssetCache assets("unused");
    assets.addTemplate(load("Bullet", R"({"name": "Bullet"})"));
    // Holder names ".", its own object, and finds the Gun there. The waypoint [1, 2] leaves out z,
    // which must become 0.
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
    // Two copies of one template are needed to catch a reference that still points into the first
    // copy. Only this one is given a position.
    SceneObject& a = assets.instantiate(world, *t, &at);
    SceneObject& b = assets.instantiate(world, *t);
    Gun* ga = a.get<Gun>();
    Gun* gb = b.get<Gun>();
    ASSERT_TRUE(ga && gb);
    // 7 means awake ran after the JSON was applied; 3 would mean it ran before, and -1 that it did
    // not run.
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

// Each row pairs one faulty template with a piece of the message it must cause. Only that piece is
// searched for, so a row can leave out the file and object.
TEST(Template, BadContentNamesFileObjectAndField) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // A child is named by its path from the root, as in X/C. A reference can fail in two ways: no
    // object at the path, or an object without the wanted component.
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
        {R"({"name": "X", "children": [{"name": "C", "components": [{"type": "Latch", "turns": 2}]}]})",
         "assets/templates/X.json: object 'X/C': field 'Latch.bolt': a required object reference is not set"},
        {R"({"name": "X", "components": [{"type": "Latch", "bolt": ""}]})",
         "object 'X': field 'Latch.bolt': a required object reference is not set"},
        {R"({"name": "X", "position": [1]})", "field 'position'"},
        {R"({"name": "X", "colour": 1})", "field 'colour': unknown key"},
        {R"({"name": )", "not valid JSON"},
        // Control characters are written out: the whole line shows, past a NUL, and steers no terminal.
        {R"({"name": "X", "components": [{"type": "No\u0000pe"}]})",
         "field 'No\\0pe': unknown component type 'No\\0pe'"},
        {R"({"name": "X", "components": [{"type": "Gun", "bullet": "@Mis\u0000sing\u001b[2J"}]})",
         "field 'Gun.bullet': unknown template 'Mis\\0sing\\x1b[2J'"},
    };
    // Every row names its template X, so each one gets its own cache and world.
    for (const auto& c : cases) {
        AssetCache assets("unused");
        World world;
        try {
            // Loading and copying share one try block, so a mistake may be reported at either
            // step. Reaching ADD_FAILURE means that neither step refused it.
            assets.addTemplate(load("X", c.text));
            assets.instantiate(world, *assets.findTemplate("X"));
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

// The template that holds a component must set what it cannot work without: the whole asset folder
// is refused at load, before any level asks for a copy. A copy whose override clears it is refused too.
TEST(Template, ARequiredReferenceIsCheckedAtLoadAndAgainOnEveryCopy) {
    // The process id keeps test processes that run at the same time out of each other's folders.
    const auto root = std::filesystem::temp_directory_path() / ("cloudhop-required-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "templates");
    auto write = [&](const char* name, const char* text) {
        // The temporary stream closes at the end of the statement, so the text is written out
        // before loadAll reads it.
        std::ofstream(root / "templates" / name, std::ios::binary) << text;
    };
    std::ofstream(root / "project.json", std::ios::binary) << R"({"scenes": []})";
    write("Door.json", R"({"name": "Door", "components": [{"type": "Latch", "bolt": "./Bolt"}],
                          "children": [{"name": "Bolt"}]})");
    // Shed brings in Door as a child named Front, so bolt has to resolve within a nested template.
    write("Shed.json", R"({"name": "Shed", "children": [{"template": "@Door", "name": "Front"}]})");
    {
        // This load has to come before Loose.json is written below, since that file makes loadAll
        // fail.
        AssetCache assets(root.string());
        assets.loadAll();
        World world;
        SceneObject& shed = assets.instantiate(world, *assets.findTemplate("Shed"));
        EXPECT_EQ(shed.transform().find("Front")->gameObject().get<Latch>()->bolt->name(), "Bolt");
        // The override key joins component and field, and an empty string leaves the reference
        // unset. Door itself is valid, so only the check made on the copy can refuse this.
        Value clear = Value::object();
        clear["Latch.bolt"] = Value("");
        try {
            assets.instantiate(world, *assets.findTemplate("Door"), nullptr, nullptr, nullptr, clear);
            ADD_FAILURE() << "a copy without its bolt was made";
        } catch (const ContentError& e) {
            // The message names the template's file even though the bad value came from the
            // override passed in here.
            EXPECT_EQ(std::string(e.what()), "assets/templates/Door.json: object 'Door': field 'Latch.bolt': a "
                                             "required object reference is not set");
        }
    }
    write("Loose.json", R"({"name": "Loose", "components": [{"type": "Latch", "turns": 1}]})");
    AssetCache assets(root.string());
    try {
        assets.loadAll();
        ADD_FAILURE() << "a template without a required reference was loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(
            std::string(e.what()),
            "assets/templates/Loose.json: object 'Loose': field 'Latch.bolt': a required object reference is not set");
    }
    std::filesystem::remove_all(root);
}

namespace {
// Not registered with CLOUDHOP_COMPONENT: its description is refused, and that has to happen
// inside the test's own EXPECT_THROW.
struct MisDescribed : Component {
    int count = 0;
    static void describe(Describe<MisDescribed>& d) { d.field("count", &MisDescribed::count).required(); }
};
}  // namespace

TEST(Template, OnlyAReferenceCanBeRequired) {
    // A wrong description is a mistake in code and not in content, so it raises CheckFailure
    // instead of ContentError.
    EXPECT_THROW(ComponentRegistry::instance().add<MisDescribed>("MisDescribed"), CheckFailure);
}
