/*
 * Follows objects and components through a world frame by frame: hook order, routines and delayed
 * calls, destruction, handles, searches, reflection and transforms. Small components write their
 * hooks to a shared journal, which the tests compare with an expected order. Creating a component
 * outside a batch runs awake and onEnable at once, while start and the updates wait for the loop
 * to step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/World.h"

using namespace cloudhop;

namespace {

// Shared by the components below, so it has to be cleared before each test, and again inside a
// test that looks at a later frame only.
std::vector<std::string> journal;

struct Probe : Component {
    std::string label = "p";
    int hits = 0;
    void awake() override { journal.push_back(label + ".awake"); }
    void onEnable() override { journal.push_back(label + ".onEnable"); }
    void start() override { journal.push_back(label + ".start"); }
    void update() override { journal.push_back(label + ".update"); }
    void lateUpdate() override { journal.push_back(label + ".lateUpdate"); }
    void onDisable() override { journal.push_back(label + ".onDisable"); }
    void onDestroy() override { journal.push_back(label + ".onDestroy"); }
    void Hit() { ++hits; }
    // The three kinds behave differently: a field can be set by name, a state shows up in a dump
    // but refuses to be set, and an op is called by sendMessage.
    static void describe(Describe<Probe>& d) {
        d.field("label", &Probe::label).state("hits", &Probe::hits).op("Hit", &Probe::Hit);
    }
};
CLOUDHOP_COMPONENT(Probe)

/// Spawns a child probe during its first update.
struct Spawner : Component {
    // Keeps it to one child; without it each frame would add another probe to the journal.
    bool done = false;
    void update() override {
        journal.push_back("spawner.update");
        if (done) { return; }
        done = true;
        auto& p = world().create("late").add<Probe>();
        p.label = "late";
    }
};
CLOUDHOP_COMPONENT(Spawner)

struct Ticker : Component {
    std::vector<uint64_t> resumedAt;
    double seconds = 1.0;
    // Never returns by itself. It goes on until its object is deactivated or goes away, noting the
    // frame of each wake.
    Routine run() {
        for (;;) {
            co_await wait(seconds);
            resumedAt.push_back(world().time().frameCount);
        }
    }
};
CLOUDHOP_COMPONENT(Ticker)

// The frame loop skips classes that keep Component's empty hooks; every way of having one must run.
struct Walks : Component {
    void update() override { journal.push_back("walks.update"); }
};
// Takes update from its base and adds only lateUpdate, so a test for overridden hooks must look
// past the class itself.
struct InheritsWalk : Walks {
    void lateUpdate() override { journal.push_back("inherits.lateUpdate"); }
};
// Its overrides are private because a class defaults to that. They can still be called through
// Component, but code that names them from outside has no access.
class Hides : public Component {
    void update() override { journal.push_back("hides.update"); }
    void lateUpdate() override { journal.push_back("hides.lateUpdate"); }
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    World world;
    FrameLoop loop{world};
};

}  // namespace

TEST_F(WorldTest, FrameOrderAndMidFrameObjectsStartBeforeTheirFirstUpdate) {
    auto& a = world.create("a").add<Probe>();
    a.label = "a";  // set after awake: the label shows only from start on
    world.create("s").add<Spawner>();
    loop.step();
    loop.step();
    // Labels are set after creation, so awake and onEnable still speak as "p".
    const std::vector<std::string> expected = {
        "p.awake",      "p.onEnable",                        // created outside a batch: hooks run at once
        "a.start",      "a.update",       "spawner.update",  // frame 1
        "p.awake",      "p.onEnable",                        // the probe spawned mid-update
        "a.lateUpdate",                                      // not started yet: no lateUpdate for it
        "late.start",                                        // frame 2: start comes before its first update
        "a.update",     "spawner.update", "late.update",    "a.lateUpdate", "late.lateUpdate"};
    EXPECT_EQ(journal, expected);
}

TEST_F(WorldTest, BatchRunsEveryAwakeBeforeAnyOnEnable) {
    world.beginBatch();
    for (const char* n : {"x", "y"}) {
        auto& p = world.create(n).add<Probe>();
        p.label = n;
    }
    // Nothing runs until endBatch(), so the labels are set in time and even awake is journalled as
    // x and y rather than p.
    EXPECT_TRUE(journal.empty());
    world.endBatch();
    EXPECT_EQ(journal, (std::vector<std::string>{"x.awake", "y.awake", "x.onEnable", "y.onEnable"}));
}

TEST_F(WorldTest, RoutineTimingFollowsScaledTime) {
    struct Case {
        float scale;
        double seconds;
        std::vector<uint64_t> expected;
    };
    const Case cases[] = {
        {1.0f, 1.0, {61, 121}},  // 60 frames of 1/60 s; started on frame 1
        {1.0f, 0.0, {2, 3, 4}},  // wait(0) resumes on the next frame, every frame
        {0.0f, 0.0, {2, 3, 4}},  // even paused, a zero wait needs no time
        {0.0f, 1.0, {}},         // paused: a timed wait never ends
        {0.5f, 1.0, {121}},
    };
    for (const auto& c : cases) {
        // A fresh world for each case, so frame numbers start again and the expected values can be
        // absolute.
        World w;
        FrameLoop l(w);
        auto& t = w.create("t").add<Ticker>();
        t.seconds = c.seconds;
        w.time().timeScale = c.scale;
        l.step();  // frame 1 starts the routine in update-time terms
        // Started after frame 1, so a wait of 1 s ends 60 frames later on 61 and the next on 121.
        // At half speed the same wait takes 120 frames and ends on 121.
        t.startRoutine(t.run());
        // 130 more frames reach frame 131: enough for the wake at 121, too few for a third at 181.
        const int frames = c.seconds == 0 ? 3 : 130;
        l.run(frames);
        std::vector<uint64_t> got = t.resumedAt;
        if (c.seconds == 0) { got.resize(std::min<size_t>(got.size(), 3)); }
        EXPECT_EQ(got, c.expected) << "scale " << c.scale << " wait " << c.seconds;
    }
}

TEST_F(WorldTest, DeactivationEndsRoutinesButDisablingDoesNot) {
    auto& t = world.create("t").add<Ticker>();
    t.seconds = 0;
    t.startRoutine(t.run());
    loop.run(2);
    t.setEnabled(false);
    loop.run(2);
    // A zero wait wakes once a frame: two wakes while enabled and two while disabled.
    EXPECT_EQ(t.resumedAt.size(), 4u);
    t.gameObject().setActive(false);
    loop.run(3);
    EXPECT_EQ(t.resumedAt.size(), 4u);
    t.gameObject().setActive(true);
    loop.run(3);
    EXPECT_EQ(t.resumedAt.size(), 4u) << "a routine ended by deactivation does not come back";
    // The routine was removed, not merely held back.
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(WorldTest, InvokeSurvivesDeactivation) {
    auto& p = world.create("p").add<Probe>();
    int calls = 0;
    p.invoke([&] { ++calls; }, 0.5);
    p.gameObject().setActive(false);
    // 0.5 s is 30 frames, and one more leaves room for rounding in the summed time. Unlike a
    // routine, the pending call outlives the deactivation, and it runs once.
    loop.run(31);
    EXPECT_EQ(calls, 1);
}

TEST_F(WorldTest, HandlesReadEmptyAfterDestroy) {
    SceneObject& parent = world.create("parent");
    SceneObject& child = world.create("child", &parent);
    Probe& p = child.add<Probe>();
    Ref<SceneObject> rp(&parent), rc(&child);
    Ref<Probe> rprobe(&p);
    // Destroying the parent takes the child and its probe along, so the three handles must empty
    // together at the end of the frame.
    world.destroy(parent);
    EXPECT_TRUE(rp && rc && rprobe) << "deferred destroy waits for the frame's end";
    EXPECT_EQ(world.findObjectOfType<Probe>(), nullptr) << "but searches skip it at once";
    loop.step();
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rprobe);
    EXPECT_EQ(world.objects().size(), 0u);

    SceneObject& now = world.create("now");
    Ref<SceneObject> rn(&now);
    // The immediate form empties handles before it returns, with no step of the loop in between.
    world.destroyNow(now);
    EXPECT_FALSE(rn);
}

TEST_F(WorldTest, TimedDestroyAndDestroyOrder) {
    SceneObject& o = world.create("o");
    o.add<Probe>().label = "o";
    Ref<SceneObject> r(&o);
    world.destroy(o, 0.5);
    // One frame short of the 30 that make 0.5 s, so the object must still be there. The two frames
    // run next pass the mark with one to spare.
    loop.run(29);
    EXPECT_TRUE(r);
    loop.run(2);
    EXPECT_FALSE(r);
    EXPECT_EQ(journal.back(), "o.onDestroy");
    EXPECT_EQ(journal[journal.size() - 2], "o.onDisable");
}

TEST_F(WorldTest, FindByTypeUsesCreationOrderAndActiveObjectsOnly) {
    auto& a = world.create("a").add<Probe>();
    auto& b = world.create("b").add<Probe>();
    auto& c = world.create("c").add<Probe>();
    // The middle one is switched off, so the result shows both the skipping and the order of the
    // rest.
    b.gameObject().setActive(false);
    auto all = world.findObjectsOfType<Probe>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], &a);
    EXPECT_EQ(all[1], &c);
    EXPECT_EQ(world.findObjectOfType<Probe>(), &a);
}

TEST_F(WorldTest, MessagesAndReflection) {
    SceneObject& o = world.create("o");
    Probe& p = o.add<Probe>();
    // The result counts the receivers that had such an op; an unknown name gives 0 and does not
    // throw.
    EXPECT_EQ(o.sendMessage("Hit"), 1);
    EXPECT_EQ(o.sendMessage("Nope"), 0);
    EXPECT_EQ(p.hits, 1);
    FieldContext ctx;
    setField(p, "label", Value("z"), ctx);
    EXPECT_EQ(p.label, "z");
    // Three ways to be refused: a number for a string field, a state that is read-only, and a name
    // that does not exist.
    EXPECT_THROW(setField(p, "label", Value(3), ctx), FieldError);
    EXPECT_THROW(setField(p, "hits", Value(3), ctx), FieldError);
    EXPECT_THROW(setField(p, "missing", Value(3), ctx), FieldError);
    Value d = dumpComponent(p);
    EXPECT_EQ(d.find("type")->asString(), "Probe");
    EXPECT_EQ(d.find("fields")->find("hits")->asInt(), 1);
    const TypeInfo* info = ComponentRegistry::instance().find("Probe");
    ASSERT_NE(info, nullptr);
    // The default comes from the class and stays "p", although this probe's label is now "z".
    EXPECT_EQ(info->field("label")->defaultValue.asString(), "p");
}

TEST_F(WorldTest, TransformsComposeThroughParents) {
    SceneObject& parent = world.create("parent");
    SceneObject& child = world.create("child", &parent);
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setLocalScale({-1, 2, 1});
    parent.transform().setRotation(90);
    child.transform().setLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then position: (1,0) becomes (-1,0), turned by 90 degrees
    // (0,-1), and moved by 10 gives (10,-1). Rotating before scaling would give y = 2 instead.
    Vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, -1, 1e-5);
    // A world position has to be taken back through the parent's position, rotation and mirrored
    // scale to find the local one, so reading it again tests that inverse.
    child.transform().setPosition({0, 0, 0});
    Vec3 back = child.transform().position();
    EXPECT_NEAR(back.x, 0, 1e-5);
    EXPECT_NEAR(back.y, 0, 1e-5);
    EXPECT_EQ(world.find("parent/child"), &child);
    // Leaving the parent keeps the world position; the local one is recomputed.
    child.transform().setParent(nullptr);
    EXPECT_NEAR(child.transform().position().x, 0, 1e-5);
}

namespace {
// The execution order of 10 places this type after those with the default order, such as Early,
// whichever was created first.
struct Late : Component {
    std::string label;
    void lateUpdate() override { journal.push_back(label); }
    static void describe(Describe<Late>& d) { d.executionOrder(10); }
};
CLOUDHOP_COMPONENT(Late)
struct Early : Component {
    std::string label;
    void lateUpdate() override { journal.push_back(label); }
};
CLOUDHOP_COMPONENT(Early)
}  // namespace

TEST_F(WorldTest, ExecutionOrderRunsLaterTypesAfterwardsButSearchesKeepCreationOrder) {
    world.create("camera").add<Late>().label = "camera";
    world.create("player").add<Early>().label = "player";
    loop.step();
    journal.clear();
    world.create("late2").add<Late>().label = "late2";
    world.create("early2").add<Early>().label = "early2";
    loop.step();  // the new ones start this frame
    // Drops the frame in which the new components started, so the comparison sees one ordinary
    // frame.
    journal.clear();
    loop.step();
    // Sorted by type order first and by creation within a type: both Early ones, then both Late
    // ones.
    EXPECT_EQ(journal, (std::vector<std::string>{"player", "early2", "camera", "late2"}));
    auto all = world.findObjectsOfType<Component>();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0]->gameObject().name(), "camera") << "the search order is still creation order";
}

TEST_F(WorldTest, EveryOverriddenHookRunsWhicheverClassDeclaresIt) {
    world.create("inherits").add<InheritsWalk>();
    world.create("hides").add<Hides>();
    loop.run(1);
    // The update pass covers both objects before lateUpdate begins, so the entries are grouped by
    // hook and not by object.
    const std::vector<std::string> want = {"walks.update", "hides.update", "inherits.lateUpdate", "hides.lateUpdate"};
    EXPECT_EQ(journal, want);
}
