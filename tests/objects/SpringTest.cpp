/*
 * Calls a spring's trigger handler directly with the player's or a crate's collider and checks the
 * player's velocity, the sound and the animator state. Height and velocity are set right before
 * the call with no frame between, so gravity and movement cannot alter them first. The player
 * cases run both with and without an animator, since the throw must not depend on one.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "objects/ObjectsTestWorld.h"
#include "objects/Spring.h"

using namespace cloudhop;
using cloudhop::test::FlowTestWorld;
using cloudhop::test::ObjectsTestWorld;

namespace {

class SpringTest : public ::testing::Test {
protected:
    ObjectsTestWorld t;
    FlowTestWorld::Level level;
    AudioClip boing{"spring"};

    void SetUp() override { level = t.play({}); }

    Spring& spring(bool animated) {
        SceneObject& o = t.world.create("Spring");
        o.transform().setPosition({4, 2, 0});
        auto& s = o.add<Spring>();
        s.pushUp = 18;
        s.soundEffect = &boing;
        s.soundEffectVolume = 0.8f;
        if (animated) { o.add<Animator>().controller = &pushAnim; }
        // Steps the world before the caller positions the player, so the new components have
        // started and the animator has entered its first state.
        t.loop.step();
        return s;
    }

    AnimatorController pushAnim{"spring"};
};

}  // namespace

TEST_F(SpringTest, OnlyAPlayerAboveItIsThrownUpKeepingItsSidewaysSpeed) {
    pushAnim.parameters = {{"push", AnimParamType::Trigger}};
    pushAnim.states = {{"idle"}, {"push"}};
    // Leads to state 1, "push", once the trigger of that name is set.
    pushAnim.transitions = {{-1, 1, {{"push"}}}};
    struct Case {
        const char* name;
        float playerY;
        Vec2 velocity;
        bool thrown;
    };
    // The spring stands at y 2 and the player has to be more than 0.2 above it: 2.21 is thrown,
    // exactly 2.2 is not.
    const Case cases[] = {
        {"landing hard", 2.5f, {3, -20}, true},
        {"landing softly", 2.21f, {-1, -0.5f}, true},
        {"level with the offset", 2.2f, {3, -4}, false},
        {"coming up from below", 1.5f, {0, 6}, false},
    };
    for (bool animated : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (animated ? ", animated" : ""));
            Spring& s = spring(animated);
            const size_t sounds = t.played("spring").size();
            level.player->transform().setPosition({4, c.playerY, 0});
            level.player->velocity = {c.velocity.x, c.velocity.y, 0};
            s.onTriggerEnter(*t.playerBox);
            // The push replaces the vertical speed instead of adding to it: landing with (3, -20)
            // gives (3, 18), not (3, -2).
            EXPECT_EQ(level.player->velocity,
                      c.thrown ? Vec3(c.velocity.x, 18, 0) : Vec3(c.velocity.x, c.velocity.y, 0));
            EXPECT_EQ(t.played("spring").size() - sounds, c.thrown ? 1u : 0u);
            if (c.thrown) { EXPECT_FLOAT_EQ(t.played("spring").back().volume, 0.8f); }
            if (animated) {
                // The animator acts on the trigger in its next update, so the state is read one
                // frame later.
                t.loop.step();
                EXPECT_EQ(s.gameObject().get<Animator>()->currentState(), c.thrown ? "push" : "idle");
            }
            // Clears the spot, as the next case builds its spring in the same place.
            t.world.destroyNow(s.gameObject());
        }
    }
}

TEST_F(SpringTest, SomethingElseLandingOnItIsNotThrown) {
    Spring& s = spring(false);
    SceneObject& crate = t.world.create("Crate");
    // At y 3 the crate is high enough to pass the height test, so only its not being the player
    // can stop the throw. The player's falling speed is checked because a spring that ignored what
    // touched it would change that.
    crate.transform().setPosition({4, 3, 0});
    auto& box = crate.add<BoxCollider>();
    level.player->velocity = {0, -5, 0};
    s.onTriggerEnter(box);
    EXPECT_EQ(level.player->velocity, Vec3(0, -5, 0));
    EXPECT_TRUE(t.played("spring").empty());
}
