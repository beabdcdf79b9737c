/*
 * Checks how an Animator picks frames, changes states and sends frame events as time passes. A
 * test fills a controller with states, parameters and transitions, attaches it to an object with
 * make(), then steps the world with run(), where each update is 1/60 s. Results are read from
 * three places: the sprite in the renderer, the state and time in the animator, and the calls
 * counted by a component on the same object. The controller is held by pointer, so changes made to
 * it after make() still take effect.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AnimatorLoader.h"
#include "engine/assets/SpriteSheetLoader.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace cloudhop;

namespace {

// Receives frame events. An event names its target as text, so Step and Land have to be listed in
// describe() under those names to be called.
struct StepCounter : Component {
    int steps = 0;
    int lands = 0;
    void Step() { ++steps; }
    void Land() { ++lands; }
    static void describe(Describe<StepCounter>& d) { d.op("Step", &StepCounter::Step).op("Land", &StepCounter::Land); }
};
CLOUDHOP_COMPONENT(StepCounter)

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        for (size_t i = 0; i < frames.size(); ++i) { frames[i].pixels = {float(i) * 32, 0, 32, 32}; }
    }

    /// A state of `count` frames at 10 per second (0.1 s each: six 1/60 s updates).
    int addState(const char* name, int count = 4, bool loop = true) {
        AnimState s;
        s.name = name;
        // States share the same four sprites, so a count above 4 would index past the array.
        for (int i = 0; i < count; ++i) { s.frames.push_back(&frames[static_cast<size_t>(i)]); }
        s.frameRate = 10;
        s.loop = loop;
        ctl.states.push_back(s);
        // The index is how transitions refer to a state.
        return static_cast<int>(ctl.states.size()) - 1;
    }
    // Every type stores its default as a float; a bool that starts true is given as 1.
    void addParam(const char* name, AnimParamType type, float def = 0) { ctl.parameters.push_back({name, type, def}); }
    // A from of -1 means any state. The returned reference points into a vector, so set its fields
    // before adding another transition, which may move the elements.
    AnimTransition& addTransition(int from, int to, std::vector<AnimTransitionCondition> conds = {}) {
        AnimTransition t;
        t.from = from;
        t.to = to;
        t.conditions = std::move(conds);
        ctl.transitions.push_back(t);
        return ctl.transitions.back();
    }
    Animator& make() {
        SceneObject& o = world.create("hero");
        renderer = &o.add<SpriteRenderer>();
        counter = &o.add<StepCounter>();
        anim = &o.add<Animator>();
        anim->controller = &ctl;
        return *anim;
    }
    void run(int updates) { loop.run(updates); }
    // Turns the shown sprite's address back into its index in frames, so it holds only for sprites
    // from that array. -1 means no sprite.
    int shown() const { return renderer->sprite ? static_cast<int>(renderer->sprite - frames.data()) : -1; }

    World world;
    // Built from world, so it must be declared after it.
    FrameLoop loop{world};
    std::array<Sprite, 4> frames{Sprite("f0"), Sprite("f1"), Sprite("f2"), Sprite("f3")};
    AnimatorController ctl{"hero"};
    SpriteRenderer* renderer = nullptr;
    StepCounter* counter = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, FramesAdvanceWithTimeAndSpeedThenLoop) {
    addState("run");
    make();
    run(1);
    EXPECT_EQ(shown(), 0);
    run(5);
    // The very first update already counts as time: 1 + 5 updates make 0.1 s.
    EXPECT_EQ(shown(), 1);  // 0.1 s
    run(18);
    EXPECT_EQ(shown(), 0);  // 0.4 s: the second pass starts
    // The time is counted in passes and does not wrap: 0.4 s of a 0.4 s clip gives 1, not 0.
    EXPECT_NEAR(anim->normalizedTime(), 1.0f, 1e-4f);
    anim->speed = 2;
    run(3);
    EXPECT_EQ(shown(), 1);  // 0.1 s of state time in three updates
}

TEST_F(AnimatorTest, NonLoopingStateHoldsItsLastFrame) {
    addState("die", 3, false);
    make();
    run(60);
    EXPECT_EQ(shown(), 2);
    // One second over a 0.3 s clip is about 3.33 passes: the time runs on while the picture stays.
    EXPECT_GT(anim->normalizedTime(), 3.0f);
}

TEST_F(AnimatorTest, BoolAndFloatConditionsSwitchStates) {
    int idle = addState("idle"), running = addState("run"), fall = addState("fall");
    addParam("grounded", AnimParamType::Bool, 1);
    addParam("speed", AnimParamType::Float);
    addTransition(idle, running, {{"speed", AnimCondition::Greater, 0.1f}});
    addTransition(running, idle, {{"speed", AnimCondition::Less, 0.1f}});
    addTransition(-1, fall, {{"grounded", AnimCondition::IfNot, 0}});
    addTransition(fall, idle, {{"grounded", AnimCondition::If, 0}});
    make();
    struct Step {
        float speed;
        bool grounded;
        const char* state;
    };
    // A speed of exactly 0.1 stays in idle, since Greater is strict. In the sixth step both idle
    // to run and any to fall are met, and the any-state transition wins although it was added
    // later. Landing with speed 0.5 gives idle first and run only on the next update.
    for (Step s :
         {Step{0, true, "idle"}, Step{0.1f, true, "idle"}, Step{0.5f, true, "run"}, Step{0.5f, true, "run"},
          Step{0.05f, true, "idle"}, Step{0.5f, false, "fall"}, Step{0.5f, true, "idle"}, Step{0.5f, true, "run"}}) {
        anim->setFloat("speed", s.speed);
        anim->setBool("grounded", s.grounded);
        run(1);
        EXPECT_EQ(anim->currentState(), s.state) << "speed " << s.speed << " grounded " << s.grounded;
    }
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
    int idle = addState("idle"), hit = addState("hit", 2, false);
    addParam("hit", AnimParamType::Trigger);
    addTransition(-1, hit, {{"hit", AnimCondition::If, 0}});
    addTransition(hit, idle).hasExitTime = true;
    make();
    run(1);
    anim->setTrigger("hit");
    // A trigger that is set and not yet used reads as true.
    EXPECT_TRUE(anim->getBool("hit"));
    run(1);
    EXPECT_EQ(anim->currentState(), "hit");
    EXPECT_FALSE(anim->getBool("hit"));
    run(12);  // the 0.2 s clip ends
    EXPECT_EQ(anim->currentState(), "idle");
    // The hit transition leaves from any state, so a trigger that was not used up would start it
    // again here.
    run(30);
    EXPECT_EQ(anim->currentState(), "idle");
    (void)idle;
}

TEST_F(AnimatorTest, UnusedTriggerWaitsUntilATransitionTakesIt) {
    int idle = addState("idle"), armed = addState("armed"), fire = addState("fire");
    addParam("arm", AnimParamType::Bool);
    addParam("fire", AnimParamType::Trigger);
    addTransition(idle, armed, {{"arm", AnimCondition::If, 0}});
    addTransition(armed, fire, {{"fire", AnimCondition::If, 0}});
    make();
    // No transition out of idle asks for this trigger, so nothing uses it up during the ten
    // updates.
    anim->setTrigger("fire");
    run(10);
    EXPECT_EQ(anim->currentState(), "idle");
    EXPECT_TRUE(anim->getBool("fire"));
    anim->setBool("arm", true);
    run(1);
    EXPECT_EQ(anim->currentState(), "armed");  // one transition per update
    run(1);
    EXPECT_EQ(anim->currentState(), "fire");
    EXPECT_FALSE(anim->getBool("fire"));
    anim->resetTrigger("fire");
    (void)idle;
    (void)armed;
    (void)fire;
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheNormalisedTime) {
    int a = addState("a"), b = addState("b");
    AnimTransition& t = addTransition(a, b);
    t.hasExitTime = true;
    t.exitTime = 0.5f;  // half of 0.4 s: 12 updates
    make();
    // 11 updates are 0.183 s, or 0.46 of the clip. The twelfth reaches 0.5 and switches in that
    // same update.
    run(11);
    EXPECT_EQ(anim->currentState(), "a");
    run(1);
    EXPECT_EQ(anim->currentState(), "b");
}

TEST_F(AnimatorTest, AnyStateSkipsItselfUnlessAllowed) {
    addState("idle");
    int hurt = addState("hurt");
    addParam("hurt", AnimParamType::Bool);
    AnimTransition& t = addTransition(-1, hurt, {{"hurt", AnimCondition::If, 0}});
    make();
    anim->setBool("hurt", true);
    run(10);
    EXPECT_EQ(anim->currentState(), "hurt");
    // The first of the ten updates enters hurt at time 0 and the other nine add 0.15 s, which is
    // 0.375 of the 0.4 s clip.
    EXPECT_NEAR(anim->normalizedTime(), 9.0f / 60 / 0.4f, 1e-4f);  // entered once, then kept playing
    // The condition is still true, so from now on each update enters the state afresh and its time
    // never gets past 0.
    t.canTransitionToSelf = true;
    run(5);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0);  // restarted on every update
}

TEST_F(AnimatorTest, FrameEventFiresOncePerShowingAndAgainEachLoop) {
    int walk = addState("walk");
    // The events are listed out of frame order on purpose of the check: each goes by its frame
    // number, not by its place in the list.
    ctl.states[static_cast<size_t>(walk)].events = {{2, "Step"}, {0, "Land"}};
    make();
    run(1);
    EXPECT_EQ(counter->lands, 1);  // frame 0 is shown on the first update
    run(10);
    EXPECT_EQ(counter->steps, 0);
    run(1);  // 12 updates, 0.2 s: frame 2
    EXPECT_EQ(counter->steps, 1);
    // Frame 2 stays on screen through these updates and must not send its event again.
    run(5);
    EXPECT_EQ(counter->steps, 1);
    // 41 updates in all: frame 0 came round again at 24 and frame 2 at 36, while the third pass
    // would start at 48.
    run(24);  // one more loop
    EXPECT_EQ(counter->steps, 2);
    EXPECT_EQ(counter->lands, 2);
}

TEST_F(AnimatorTest, AnEventFromASheetsTagCallsItsOperationWhenThatFrameShows) {
    auto sheet = SpriteSheetLoader::parse(
        R"({"frames": [{"frame": {"x": 0, "y": 0, "w": 8, "h": 8}, "duration": 100},
                       {"frame": {"x": 8, "y": 0, "w": 8, "h": 8}, "duration": 100},
                       {"frame": {"x": 16, "y": 0, "w": 8, "h": 8}, "duration": 100}],
            "meta": {"image": "boss.png", "frameTags": [{"name": "attack", "from": 0, "to": 2, "data": "events=Step@2"}]}})",
        "sprites/boss.json", "boss", [](const std::string&, int& w, int& h, std::string&) {
            // The callback reports the image's size; 24 by 8 just holds the three 8 pixel frames.
            w = 24;
            h = 8;
            return true;
        });
    AnimatorLoader::Resolver resolver;
    resolver.sheet = [&](std::string_view n) -> const SpriteSheetInfo* {
        return n == "boss" ? sheet.sheet.get() : nullptr;
    };
    auto loaded = AnimatorLoader::parse(R"({"states": [{"name": "attack", "clip": "boss/attack", "loop": false}]})",
                                        "animators/boss.json", "boss", resolver);
    make();
    // Replaces the fixture's empty controller. The animator gets a plain pointer, so loaded has to
    // stay alive through the runs below.
    anim->controller = loaded.get();
    run(11);
    EXPECT_EQ(counter->steps, 0);
    run(1);  // 0.2 s: the tag's frame 2
    EXPECT_EQ(counter->steps, 1);
    // The state does not loop, so holding its last frame for a second more adds no call.
    run(60);
    EXPECT_EQ(counter->steps, 1);
}

TEST_F(AnimatorTest, FramesPassedOverInOneUpdateStillSendTheirEvents) {
    int spin = addState("spin");
    ctl.states[static_cast<size_t>(spin)].frameRate = 60;  // one frame per update at speed 1
    ctl.states[static_cast<size_t>(spin)].events = {{1, "Step"}};
    make();
    anim->speed = 2;  // two frames per update: frame 1 is never on screen
    // 8 updates of two frames each pass 16 frames, four times through the 4 frame clip. The event
    // on frame 1 must come once in each pass.
    run(8);           // four passes
    EXPECT_EQ(counter->steps, 4);
}

TEST_F(AnimatorTest, NonLoopingEventFiresOnce) {
    int once = addState("once", 3, false);
    ctl.states[static_cast<size_t>(once)].events = {{2, "Step"}};
    make();
    // The clip ends at 0.3 s and its last frame, the one with the event, is then held until 2 s.
    run(120);
    EXPECT_EQ(counter->steps, 1);
}

TEST_F(AnimatorTest, UnknownParametersAndMissingControllerAreIgnored) {
    addState("idle");
    addParam("speed", AnimParamType::Float, 2.5f);
    make();
    // The default can be read before any update has run.
    EXPECT_FLOAT_EQ(anim->getFloat("speed"), 2.5f);
    anim->setBool("nope", true);
    anim->setTrigger("nope");
    EXPECT_FALSE(anim->hasParameter("nope"));
    EXPECT_FALSE(anim->getBool("nope"));
    // Without a controller, setting a parameter and updating must both do nothing, and the state
    // name is empty.
    anim->controller = nullptr;
    anim->setFloat("speed", 1);
    run(2);
    EXPECT_EQ(anim->currentState(), "");
}

TEST_F(AnimatorTest, StillStateLeavesASpriteSetByGameCode) {
    addState("static", 1);
    make();
    run(1);
    // A state with one frame has no frame change after its first update, so the animator has no
    // cause to write the sprite again.
    renderer->sprite = &frames[3];
    run(30);
    EXPECT_EQ(shown(), 3);
}

TEST_F(AnimatorTest, PlayJumpsToAStateAtItsStart) {
    addState("idle");
    addState("win", 2);
    make();
    run(10);
    // Takes effect at once, without an update. Ten updates had brought idle to frame 1, so seeing
    // frame 0 shows the jump.
    anim->play("win");
    EXPECT_EQ(anim->currentState(), "win");
    EXPECT_EQ(shown(), 0);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0);
    // An unknown name leaves the current state playing.
    anim->play("nowhere");
    EXPECT_EQ(anim->currentState(), "win");
}

TEST_F(AnimatorTest, DescribesItsFieldsAndState) {
    addState("idle");
    make();
    // No update has run yet, and the dump already names the first state as the current one.
    Value dump = dumpComponent(*anim);
    const Value* fields = dump.find("fields");
    ASSERT_NE(fields, nullptr);
    ASSERT_NE(fields->find("state"), nullptr);
    EXPECT_EQ(fields->find("state")->asString(), "idle");
    const TypeInfo& info = anim->typeInfo();
    EXPECT_EQ(info.name, "Animator");
    ASSERT_NE(info.field("state"), nullptr);
    EXPECT_TRUE(info.field("state")->readOnly);
    ASSERT_NE(info.field("speed"), nullptr);
    EXPECT_FALSE(info.field("speed")->readOnly);
}

}  // namespace
