/*
 * Checks how AnimatorLoader turns JSON into an AnimatorController and how it refuses bad input.
 * The fixture holds three sprites and one sheet with a tag, and its resolver maps names in the
 * JSON to pointers to them, so no asset files are read. Tests of good input compare the built
 * states, transitions and events with those objects. The test of bad input expects a ContentError
 * that tells the file, the part and the field at fault.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AnimatorLoader.h"
#include "engine/core/Component.h"
#include "engine/core/ContentError.h"
#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteSheetInfo.h"

using namespace cloudhop;

namespace {

// The operations these animators' events call: an event naming no operation is refused.
struct AnimatorEventProbe : Component {
    // The bodies are empty because nothing is played here; the loader only needs the names to
    // exist as operations.
    void Step() {}
    void Roar() {}
    static void describe(Describe<AnimatorEventProbe>& d) {
        d.op("Step", &AnimatorEventProbe::Step).op("Roar", &AnimatorEventProbe::Roar);
    }
};
CLOUDHOP_COMPONENT(AnimatorEventProbe)

class AnimatorLoaderTest : public ::testing::Test {
protected:
    AnimatorLoaderTest() {
        sheet.frames = {&a, &b, &c};
        // Every frame has a different duration, so a mix-up between the sheet's timing and the
        // tag's would show.
        sheet.frameSeconds = {0.1f, 0.2f, 0.3f};
        SpriteSheetInfo::Tag run;
        run.name = "run";
        // The tag covers only the last two frames, which tells a clip of the tag from a clip of
        // the whole sheet.
        run.frames = {&b, &c};
        run.frameSeconds = {0.2f, 0.3f};
        sheet.tags.push_back(run);
        // hero/2 cannot be found by name; it is reached only through the sheet. Any other name
        // gives null, which the loader has to report as an error.
        resolver.sprite = [this](std::string_view n) -> const Sprite* {
            if (n == "hero/0") { return &a; }
            if (n == "hero/1") { return &b; }
            return nullptr;
        };
        // The resolver knows the sheet's name alone. For the clip enemies/hero/run the loader must
        // split off run as the tag.
        resolver.sheet = [this](std::string_view n) -> const SpriteSheetInfo* {
            return n == "enemies/hero" ? &sheet : nullptr;
        };
    }
    // The path passed here comes back as the file of a ContentError.
    std::unique_ptr<AnimatorController> parse(const std::string& json) {
        return AnimatorLoader::parse(json, "animators/hero.json", "hero", resolver);
    }

    Sprite a{"hero/0"}, b{"hero/1"}, c{"hero/2"};
    SpriteSheetInfo sheet{"enemies/hero"};
    AnimatorLoader::Resolver resolver;
};

TEST_F(AnimatorLoaderTest, ReadsParametersStatesTransitionsAndTheDefault) {
    auto ctl = parse(R"({
      "parameters": [{"name": "speed", "type": "float", "default": 0.5},
                     {"name": "isGrounded", "type": "bool", "default": true},
                     {"name": "dead", "type": "trigger"},
                     {"name": "combo", "type": "int", "default": 2}],
      "states": [{"name": "idle", "frames": ["hero/0", "hero/1"], "frameRate": 8},
                 {"name": "run", "clip": "enemies/hero/run", "events": [{"frame": 1, "function": "Step"}]},
                 {"name": "all", "clip": "enemies/hero", "loop": false},
                 {"name": "die", "clip": "enemies/hero/run", "frameRate": 12, "loop": false}],
      "transitions": [{"from": "idle", "to": "run", "conditions": [{"parameter": "speed", "mode": "greater", "threshold": 0.1}]},
                      {"from": "any", "to": "die", "conditions": [{"parameter": "dead", "mode": "if"}]},
                      {"from": "die", "to": "idle", "exitTime": 0.75},
                      {"from": "run", "to": "all", "hasExitTime": true,
                       "conditions": [{"parameter": "combo", "mode": "equals", "threshold": 3}]}],
      "defaultState": "run"})");
    ASSERT_EQ(ctl->parameters.size(), 4u);
    EXPECT_FLOAT_EQ(ctl->parameters[0].defaultValue, 0.5f);
    // A bool default of true is stored as 1.
    EXPECT_FLOAT_EQ(ctl->parameters[1].defaultValue, 1);
    EXPECT_EQ(ctl->parameters[2].type, AnimParamType::Trigger);
    EXPECT_FLOAT_EQ(ctl->parameters[3].defaultValue, 2);
    // defaultState is given by name and stored as an index; run is the second state.
    EXPECT_EQ(ctl->defaultState, 1);

    const AnimState& idle = ctl->states[0];
    EXPECT_EQ(idle.frames, (std::vector<const Sprite*>{&a, &b}));
    EXPECT_FLOAT_EQ(idle.frameRate, 8);
    // Frames listed one by one have no times of their own, so only the frame rate applies.
    EXPECT_TRUE(idle.frameSeconds.empty());
    const AnimState& run = ctl->states[1];
    EXPECT_EQ(run.frames, (std::vector<const Sprite*>{&b, &c}));
    EXPECT_EQ(run.frameSeconds, (std::vector<float>{0.2f, 0.3f}));  // the sheet's own timing
    ASSERT_EQ(run.events.size(), 1u);
    EXPECT_EQ(run.events[0].function, "Step");
    EXPECT_EQ(ctl->states[2].frames.size(), 3u);  // a clip naming the whole sheet
    EXPECT_FALSE(ctl->states[2].loop);
    EXPECT_TRUE(ctl->states[3].frameSeconds.empty());  // an explicit rate wins

    ASSERT_EQ(ctl->transitions.size(), 4u);
    const AnimTransition& t0 = ctl->transitions[0];
    // State names become indices: idle is 0 and run is 1. The parameter of a condition is turned
    // into an index in the same way.
    EXPECT_EQ(t0.from, 0);
    EXPECT_EQ(t0.to, 1);
    EXPECT_EQ(t0.conditions[0].mode, AnimCondition::Greater);
    EXPECT_EQ(t0.conditions[0].parameterIndex, 0);
    EXPECT_FALSE(t0.hasExitTime);
    // The name any becomes -1.
    EXPECT_EQ(ctl->transitions[1].from, -1);
    // Giving exitTime is enough to turn the exit time on, without hasExitTime.
    EXPECT_TRUE(ctl->transitions[2].hasExitTime);
    EXPECT_FLOAT_EQ(ctl->transitions[2].exitTime, 0.75f);
    // The reverse case: hasExitTime without a value waits for one full pass.
    EXPECT_FLOAT_EQ(ctl->transitions[3].exitTime, 1);
}

TEST_F(AnimatorLoaderTest, AStatePlayingATagTakesItsEventsAndAddsItsOwn) {
    // Set on the sheet before parsing, since the loader takes the events over while it builds the
    // state. Throw is not an operation of the probe: the loader checks the names of events written
    // in the JSON, but accepts this one from the tag.
    sheet.tags[0].events = {{1, "Throw"}};
    auto ctl = parse(R"({"states": [{"name": "attack", "clip": "enemies/hero/run",
                                     "events": [{"frame": 0, "function": "Roar"}]},
                                    {"name": "all", "clip": "enemies/hero"}]})");
    const auto& events = ctl->states[0].events;
    ASSERT_EQ(events.size(), 2u);
    // The tag's events come first and the state's own follow, whatever their frame numbers.
    EXPECT_EQ(events[0].frame, 1);
    EXPECT_EQ(events[0].function, "Throw");
    EXPECT_EQ(events[1].function, "Roar");
    EXPECT_TRUE(ctl->states[1].events.empty()) << "a whole-sheet clip is no tag";
}

TEST_F(AnimatorLoaderTest, RefusesBadControllersNamingTheStateOrTransitionAndField) {
    const std::string states =
        R"("states": [{"name": "idle", "frames": ["hero/0"]}, {"name": "run", "frames": ["hero/1"]}])";
    const std::string params =
        R"("parameters": [{"name": "speed", "type": "float"}, {"name": "hit", "type": "trigger"}])";
    // Wraps transitions in an otherwise good controller with the states idle and run and the
    // parameters speed and hit, so that the transition is the only thing that can be refused.
    auto with = [&](const std::string& transitions) {
        return "{" + params + ", " + states + R"(, "transitions": [)" + transitions + "]}";
    };
    // object is the path to the part at fault, such as transition 0: condition 0, and is empty
    // when the error concerns the whole file.
    struct Case {
        std::string json;
        const char* object;
        const char* field;
    };
    // Some rules these cases pin down: a repeated state name is blamed on the later state; an
    // unknown key is an error, not ignored; event frames count from 0, so frame 1 is out of range
    // in a one-frame state; a bool default must be true or false, not 1; mode if does not fit a
    // float, and greater needs a threshold; a transition needs either conditions or an exit time,
    // as nothing else would say when to take it.
    std::vector<Case> cases = {
        {"[1, 2]", "", ""},
        {"{", "", ""},
        {R"({"states": []})", "", "states"},
        {R"({"states": [{"name": "idle"}], "defaultState": "walk"})", "", "defaultState"},
        {R"({"states": [{"name": "idle"}], "colour": 1})", "", "colour"},
        {R"({"states": [{"name": "idle"}, {"name": "idle"}]})", "state 1 ('idle')", "name"},
        {R"({"states": [{"name": "idle", "clip": "enemies/hero/fly"}]})", "state 0 ('idle')", "clip"},
        {R"({"states": [{"name": "idle", "clip": "nobody/run"}]})", "state 0 ('idle')", "clip"},
        {R"({"states": [{"name": "idle", "frames": ["hero/0", "hero/9"]}]})", "state 0 ('idle')", "frames[1]"},
        {R"({"states": [{"name": "idle", "frames": ["hero/0"], "frameRate": 0}]})", "state 0 ('idle')", "frameRate"},
        {R"({"states": [{"name": "idle", "frames": ["hero/0"], "loops": false}]})", "state 0 ('idle')", "loops"},
        {R"({"states": [{"name": "idle", "frames": ["hero/0"], "events": [{"frame": 1, "function": "Step"}]}]})",
         "state 0 ('idle'): event 0", "frame"},
        {R"({"states": [{"name": "idle", "frames": ["hero/0"], "events": [{"frame": 0}]}]})",
         "state 0 ('idle'): event 0", "function"},
        {R"({"states": [{"name": "idle", "frames": ["hero/0"], "events": [{"frame": 0, "function": "Stpe"}]}]})",
         "state 0 ('idle'): event 0", "function"},
        {R"({"parameters": [{"name": "speed", "type": "double"}], "states": [{"name": "idle"}]})",
         "parameter 0 ('speed')", "type"},
        {R"({"parameters": [{"name": "on", "type": "bool", "default": 1}], "states": [{"name": "idle"}]})",
         "parameter 0 ('on')", "default"},
        {with(R"({"from": "idle", "to": "jump", "conditions": [{"parameter": "hit", "mode": "if"}]})"), "transition 0",
         "to"},
        {with(R"({"from": "walk", "to": "run", "conditions": [{"parameter": "hit", "mode": "if"}]})"), "transition 0",
         "from"},
        {with(R"({"from": "any", "to": "run", "conditions": [{"parameter": "jump", "mode": "if"}]})"),
         "transition 0: condition 0", "parameter"},
        {with(
             R"({"from": "any", "to": "run", "conditions": [{"parameter": "speed", "mode": "above", "threshold": 1}]})"),
         "transition 0: condition 0", "mode"},
        {with(R"({"from": "any", "to": "run", "conditions": [{"parameter": "speed", "mode": "if"}]})"),
         "transition 0: condition 0", "mode"},
        {with(R"({"from": "any", "to": "run", "conditions": [{"parameter": "speed", "mode": "greater"}]})"),
         "transition 0: condition 0", "threshold"},
        {with(R"({"from": "idle", "to": "run", "exitTime": 1}, {"from": "any", "to": "idle"})"), "transition 1",
         "conditions"},
        {with(R"({"from": "idle", "to": "run", "exitTime": -1})"), "transition 0", "exitTime"},
    };
    // More events a pass than a state may send.
    std::string many;
    // The loop includes 256 itself, so it writes 257 events. They all sit on frame 0 and call a
    // known operation, which leaves their number as the only fault.
    for (size_t i = 0; i <= 256; ++i) { many += std::string(i ? ", " : "") + R"({"frame": 0, "function": "Step"})"; }
    cases.push_back({R"({"states": [{"name": "idle", "frames": ["hero/0"], "events": [)" + many + "]}]}",
                     "state 0 ('idle')", "events"});
    for (const Case& c : cases) {
        try {
            // Returning normally means the bad JSON was accepted. That is recorded as a failure
            // without stopping, so the remaining cases still run.
            parse(c.json);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file, "animators/hero.json");
            // The whole JSON is not printed here; the error's own text is added to tell which case
            // failed.
            EXPECT_EQ(e.object, c.object) << e.what();
            EXPECT_EQ(e.field, c.field) << e.what();
        }
    }
}

}  // namespace
