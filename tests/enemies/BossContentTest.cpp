// Bosses and gates that lack what they cannot fight without are refused at load, naming the file,
// the object and the field; the shipped ones load with their art's events.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "enemies/BossWorld.h"
#include "engine/assets/AssetCache.h"
#include "engine/core/ContentError.h"

using namespace cloudhop;
using cloudhop::test::BossWorld;

// Every case gets a world of its own, so a refused template leaves nothing behind for the next
// one.
TEST(BossContentTest, ABossOrGateWithoutWhatItNeedsIsRefusedNamingFileObjectAndField) {
    struct Case {
        const char* name;
        std::string components;
        const char* field;
    };
    // Each fragment ends in a comma, so it can stand only in front of another component; at the
    // end of the list it would break the JSON.
    const std::string animator = R"({"type": "Animator", "controller": "boss1"}, )";
    const std::string body = R"({"type": "Rigidbody", "bodyType": "Kinematic"}, )";
    // Each row supplies the boss's other needs, so that only the named field can be at fault.
    // BOSS_3 reports the same field whether its points are absent, an empty list or a list with a
    // null in it.
    const Case cases[] = {
        {"NoCentre", animator + R"({"type": "BOSS_1"})", "BOSS_1.centerPoint"},
        {"NoAnimator1", R"({"type": "BOSS_1", "centerPoint": "."})", "BOSS_1.animator"},
        {"NoHand", animator + R"({"type": "BOSS_2"})", "BOSS_2.attackPoint"},
        {"NoAnimator2", R"({"type": "BOSS_2", "attackPoint": "."})", "BOSS_2.animator"},
        {"NoPoints", body + R"({"type": "BOSS_3"})", "BOSS_3.PointBackUps"},
        {"EmptyPoints", body + R"({"type": "BOSS_3", "PointBackUps": []})", "BOSS_3.PointBackUps"},
        {"HolePoints", body + R"({"type": "BOSS_3", "PointBackUps": [".", null]})", "BOSS_3.PointBackUps"},
        {"NoBody", R"({"type": "BOSS_3", "PointBackUps": ["."]})", "BOSS_3.rigidBody"},
        {"NoGate", R"({"type": "CloseGateBoss"})", "CloseGateBoss.TheGate"},
    };
    for (const Case& c : cases) {
        BossWorld b;
        try {
            // Adding and spawning both stand inside the try, so a refusal at either step counts.
            b.w.addTemplate(c.name, R"({"name": "Arena", "components": [)" + c.components + "]}");
            b.w.spawn(c.name);
            ADD_FAILURE() << c.name << " was built";
        } catch (const ContentError& err) {
            EXPECT_EQ(err.file, std::string("templates/") + c.name + ".json") << err.what();
            // The object's name differs from the template's, so this shows that the error names
            // the object as written in the JSON and not the file again.
            EXPECT_NE(err.object.find("Arena"), std::string::npos) << err.what();
            EXPECT_EQ(err.field, c.field) << err.what();
        }
    }
}

TEST(BossContentTest, TheShippedThrowersAttackThrowsThroughItsSheetsEvent) {
    AssetCache shipped((std::filesystem::path(CLOUDHOP_SOURCE_DIR) / "assets").string());
    shipped.loadAll();
    const AnimatorController* boss2 = shipped.findAnimator("boss2");
    ASSERT_NE(boss2, nullptr);
    // A missing state must stop the test here: a negative index cast to size_t would read far
    // outside the states.
    const int attack = boss2->stateIndex("attack");
    ASSERT_GE(attack, 0);
    const auto& events = boss2->states[static_cast<size_t>(attack)].events;
    // Asserted rather than expected, because the next line reads the first element.
    ASSERT_EQ(events.size(), 1u) << "the sheet's event, not also one of the state's own";
    EXPECT_EQ(events[0].function, "ThrowStone");
    for (const char* name : {"BOSS_1", "BOSS_2", "BOSS_3", "CloseGateBoss", "BossStone"}) {
        EXPECT_NE(shipped.findTemplate(name), nullptr) << name;
    }
}
