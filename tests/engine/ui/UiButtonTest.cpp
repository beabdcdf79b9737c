/*
 * Drives on-screen buttons by touch, mouse, keys, pad actions and scripted events, and checks
 * which bound operations run, in what order, and what is logged when a binding fails. The fixture
 * sets up one canvas, places rectangles on it measured from the bottom left, and converts such
 * points to screen points, where y runs down. Events are queued first and taken up by a step of
 * the loop, after which the tests read the calls noted by a probe component. Hit tests made
 * directly skip the loop, so they lay the canvas out themselves. Bindings are plain text resolved
 * when they run, and some tests run them with no button at all.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "support/TestWorld.h"

using namespace cloudhop;

namespace {

/// Stands in for the operations that buttons drive (menus, touch controls).
struct ButtonProbe : Component {
    std::vector<std::string> calls;
    void Down() { calls.push_back("down"); }
    void Up() { calls.push_back("up"); }
    void Click() { calls.push_back("click"); }
    // Throws before anything is noted, so a binding to it can be told apart from one that ran: the
    // log gets a line and `calls` stays as it was.
    void Boom() { throw std::runtime_error("boom"); }
    static void describe(Describe<ButtonProbe>& d) {
        // The names given here are the ones a binding uses after the dot, so "ButtonProbe.Down"
        // runs Down(). A name missing from the list is reported as no operation of the type.
        d.op("Down", &ButtonProbe::Down)
            .op("Up", &ButtonProbe::Up)
            .op("Click", &ButtonProbe::Click)
            .op("Boom", &ButtonProbe::Boom);
    }
};
CLOUDHOP_COMPONENT(ButtonProbe)

using Calls = std::vector<std::string>;

class UiButtonTest : public ::testing::Test, public test::TestWorld {
protected:
    UiButtonTest() : TestWorld(test::Uses{.input = true, .ui = true}) {
        ui.setScreenSize({1280, 720});  // scale 1: reference pixels are screen pixels
        // The world holds the object; `canvas` is only a pointer to it and the default parent for
        // box().
        canvas = &world.create("Canvas");
        canvas->add<Canvas>();
    }

    /// An object at (x, y, w, h) in reference pixels from the bottom-left corner of its parent.
    SceneObject& box(const char* name, Rect r, SceneObject* parent = nullptr) {
        SceneObject& o = world.create(name, parent ? parent : canvas);
        UiRect& rect = o.add<UiRect>();
        // With both anchors and the pivot in the parent's bottom-left corner, the position is the
        // box's own lower left corner and sizeDelta is its full size. A box {10, 10, 50, 50}
        // inside one at (100, 100) therefore covers 110 to 160 on the canvas both ways.
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.anchoredPosition = {r.x, r.y};
        rect.sizeDelta = {r.w, r.h};
        return o;
    }
    /// A button bound to the probe on its own object.
    UiButton& button(const char* name, Rect r, SceneObject* parent = nullptr) {
        SceneObject& o = box(name, r, parent);
        o.add<UiImage>();
        UiButton& b = o.add<UiButton>();
        // Each button carries its own probe. Bindings look on the button's object first, so the
        // calls of two buttons never mix.
        o.add<ButtonProbe>();
        b.onDown = "ButtonProbe.Down";
        b.onUp = "ButtonProbe.Up";
        b.onClick = "ButtonProbe.Click";
        return b;
    }
    // Meant for buttons made by button(): the probe has to sit on the button's own object.
    static Calls& calls(UiButton& b) { return b.gameObject().get<ButtonProbe>()->calls; }
    /// Screen point of a reference point (y up) at scale 1.
    static Vec2 at(float x, float y) { return {x, 720 - y}; }
    // Only queues the event; the button hears of it when the loop steps.
    void touch(int64_t id, Vec2 p, PointerPhase phase) { input.queuePointer(id, p, phase, InputDevice::Touch); }
    UiButton* hit(Vec2 p) {
        // Objects made, moved or hidden since the last layout have to be placed before the hit
        // test can find them.
        ui.layout(world, {1280, 720});
        return ui.hitTest(world, p);
    }

    SceneObject* canvas = nullptr;
};

TEST_F(UiButtonTest, TheTopmostTargetTakesThePointer) {
    UiButton& early = button("Early", {100, 100, 200, 200});
    UiButton& late = button("Late", {150, 150, 200, 200});
    UiButton& child = button("Child", {10, 10, 50, 50}, &early.gameObject());
    // Early covers 100 to 300 and Late 150 to 350 both ways, so (160, 160) lies in both and the
    // drawing order decides.
    EXPECT_EQ(hit(at(160, 160)), &late) << "a later sibling is over an earlier one";
    EXPECT_EQ(hit(at(120, 120)), &child) << "a child is over its parent";
    // Level with Child but to the right of it, and below Late, which starts at y 150.
    EXPECT_EQ(hit(at(180, 120)), &early);
    EXPECT_EQ(hit(at(50, 50)), nullptr);

    // A text is no target: the button under it takes the touch.
    SceneObject& label = box("Label", {150, 150, 200, 200});
    label.add<UiText>().text = "Jump";
    EXPECT_EQ(hit(at(300, 300)), &late);
    // An image inside a button belongs to the button.
    box("Icon", {0, 0, 40, 40}, &late.gameObject()).add<UiImage>();
    // The icon covers 150 to 190 both ways, so this point is on the icon and not on bare button.
    EXPECT_EQ(hit(at(155, 155)), &late);

    // A canvas sorted above draws later and is on top, even when it was made first.
    canvas->get<Canvas>()->sortingOrder = 5;
    SceneObject& under = world.create("Under");
    under.add<Canvas>().sortingOrder = 1;
    SceneObject& blocker = world.create("Blocker", &under);
    UiRect& full = blocker.add<UiRect>();
    // Anchors in opposite corners with a zero sizeDelta stretch the blocker over its whole canvas,
    // so it lies over every button here.
    full.anchorMin = {0, 0};
    full.anchorMax = {1, 1};
    full.sizeDelta = {0, 0};
    blocker.add<UiImage>();
    EXPECT_EQ(hit(at(160, 160)), &late);
    // A panel's background over the buttons shields them.
    under.get<Canvas>()->sortingOrder = 9;
    // The blocker has an image but no button. The topmost image ends the search, so the result is
    // null and not the button beneath.
    EXPECT_EQ(hit(at(160, 160)), nullptr);
    blocker.setActive(false);
    EXPECT_EQ(hit(at(160, 160)), &late);
}

TEST_F(UiButtonTest, HiddenDisabledOrNonInteractableButtonsTakeNothing) {
    // Both buttons have the same rectangle and Top is made later, so the point belongs to Top
    // unless the case takes it out of the way.
    UiButton& below = button("Below", {100, 100, 100, 100});
    UiButton& top = button("Top", {100, 100, 100, 100});
    const Vec2 p = at(150, 150);
    struct Case {
        const char* name;
        void (*apply)(UiButton&);
        UiButton* expect;
    };
    const Case cases[] = {
        {"hidden: the one below takes it", [](UiButton& b) { b.gameObject().setActive(false); }, &below},
        {"disabled component: its image shields", [](UiButton& b) { b.setEnabled(false); }, nullptr},
        {"not interactable: shields, takes nothing", [](UiButton& b) { b.interactable = false; }, nullptr},
    };
    for (const Case& c : cases) {
        // Undoes all three switches, so a case never inherits what the one before it changed.
        top.gameObject().setActive(true);
        top.setEnabled(true);
        top.interactable = true;
        c.apply(top);
        EXPECT_EQ(hit(p), c.expect) << c.name;
        // Called directly, past the hit test: the button itself must refuse to be pressed or
        // clicked in these states, whoever asks.
        top.press(7);
        EXPECT_FALSE(top.isPressed()) << c.name;
        top.click();
        EXPECT_TRUE(calls(top).empty()) << c.name;
    }
    // The last case left Top shown and enabled but not interactable. The same refusal is now
    // checked through real touches, and Below must stay silent as well because Top still shields
    // it.
    top.gameObject().setActive(true);
    top.interactable = false;
    touch(1, p, PointerPhase::Down);
    touch(1, p, PointerPhase::Up);
    // Two steps, because a press and release queued together are handled in successive frames.
    loop.run(2);
    EXPECT_TRUE(calls(top).empty());
    EXPECT_TRUE(calls(below).empty());
}

TEST_F(UiButtonTest, EachFingerHoldsItsOwnButton) {
    UiButton& left = button("Left", {20, 20, 100, 100});
    UiButton& jump = button("Jump", {1100, 20, 100, 100});
    touch(1, at(50, 50), PointerPhase::Down);
    loop.step();
    touch(2, at(1150, 50), PointerPhase::Down);
    loop.step();
    EXPECT_TRUE(left.isPressed());
    EXPECT_TRUE(jump.isPressed());
    EXPECT_EQ(left.pressedBy(), 1);
    EXPECT_EQ(jump.pressedBy(), 2);

    // The finger has moved from x 50 to 55 but is still over the button, which spans 20 to 120, so
    // the release counts as a click.
    touch(1, at(55, 50), PointerPhase::Up);
    loop.step();
    EXPECT_EQ(calls(left), (Calls{"down", "up", "click"}));
    EXPECT_TRUE(jump.isPressed()) << "letting go of one button keeps the other held";
    EXPECT_EQ(calls(jump), (Calls{"down"}));

    // A second finger on a held button does not take it over.
    touch(3, at(1160, 60), PointerPhase::Down);
    loop.step();
    touch(3, at(1160, 60), PointerPhase::Up);
    loop.step();
    // Neither the press nor the release of finger 3 leaves a trace: the button follows only the
    // finger that holds it, here finger 2.
    EXPECT_EQ(calls(jump), (Calls{"down"}));
    touch(2, at(1150, 50), PointerPhase::Up);
    loop.step();
    EXPECT_EQ(calls(jump), (Calls{"down", "up", "click"}));
}

TEST_F(UiButtonTest, SlidingOffKeepsTheButtonUntilReleaseThenNoClick) {
    UiButton& right = button("Right", {20, 20, 100, 100});
    UiButton& other = button("Other", {200, 20, 100, 100});
    touch(4, at(50, 50), PointerPhase::Down);
    loop.step();
    // x 250 is outside Right, which ends at 120, and inside Other, which spans 200 to 300. Other
    // is not pressed, as a press begins only with a finger coming down.
    touch(4, at(250, 50), PointerPhase::Move);  // onto another button
    loop.step();
    EXPECT_TRUE(right.isPressed());
    EXPECT_FALSE(other.isPressed());
    touch(4, at(250, 50), PointerPhase::Up);
    loop.step();
    // The release still runs "up", so whatever "down" began is ended; only the click depends on
    // where the finger lifts.
    EXPECT_EQ(calls(right), (Calls{"down", "up"}));
    EXPECT_TRUE(calls(other).empty());
}

TEST_F(UiButtonTest, ATapWithinOneFramePressesThenClicksNextFrame) {
    UiButton& b = button("Pause", {20, 20, 100, 100});
    input.queuePointer(0, at(50, 50), PointerPhase::Down, InputDevice::Mouse);
    input.queuePointer(0, at(50, 50), PointerPhase::Up, InputDevice::Mouse);
    loop.step();
    // The release waits for the next step, so a button tapped within one frame is still held for a
    // frame and can be seen as pressed.
    EXPECT_EQ(calls(b), (Calls{"down"}));
    loop.step();
    EXPECT_EQ(calls(b), (Calls{"down", "up", "click"}));
}

TEST_F(UiButtonTest, HidingAHeldButtonReleasesItWithoutAClick) {
    UiButton& b = button("Left", {20, 20, 100, 100});
    touch(1, at(50, 50), PointerPhase::Down);
    loop.step();
    b.gameObject().setActive(false);
    // The "up" comes from hiding the object itself, before any loop step, so nothing stays held
    // while the button is out of sight.
    EXPECT_EQ(calls(b), (Calls{"down", "up"}));
    b.gameObject().setActive(true);
    touch(1, at(50, 50), PointerPhase::Up);
    loop.step();
    EXPECT_EQ(calls(b), (Calls{"down", "up"})) << "the old finger's release is not a second up";
}

TEST_F(UiButtonTest, ALetGoReachesATargetHiddenWithTheButtonAndAGoneTargetIsNoError) {
    // The touch controls: the buttons' target sits on the group that is hidden as one.
    SceneObject& group = box("Controls", {0, 0, 400, 200});
    // The probe sits on the group and the button has none, so button() is not used here: it would
    // add a probe that the bindings would find first.
    ButtonProbe& target = group.add<ButtonProbe>();
    UiButton& b = box("Right", {20, 20, 100, 100}, &group).add<UiButton>();
    b.gameObject().add<UiImage>();
    b.onDown = "ButtonProbe.Down";
    b.onUp = "ButtonProbe.Up";
    touch(1, at(50, 50), PointerPhase::Down);
    loop.step();
    ASSERT_EQ(target.calls, (Calls{"down"}));
    group.setActive(false);
    // Hiding the group makes target and button inactive together. A new search of the scene takes
    // only active objects and would miss this probe, yet the release has to reach the one that got
    // the press.
    EXPECT_EQ(target.calls, (Calls{"down", "up"}));

    group.setActive(true);
    touch(2, at(50, 50), PointerPhase::Down);
    loop.step();
    ASSERT_TRUE(b.isPressed());
    // From here on `target` must not be read. The button is still held, so hiding it next has a
    // release to run with nobody left to receive it, and that must not log anything.
    world.destroy(target);  // a scene torn down: the target can go before the button
    loop.step();
    b.gameObject().setActive(false);
    EXPECT_FALSE(b.isPressed());
    // The streamed part is evaluated only when the check fails, that is when the log has a line,
    // so front() is not called on an empty log.
    EXPECT_TRUE(Log::instance().tail().empty()) << Log::instance().tail().front();
}

TEST_F(UiButtonTest, ReleasingAllInputLetsGoOfEveryHeldButtonWithoutAClickAndTheFingerMustComeBack) {
    UiButton& held = button("Right", {20, 20, 100, 100});
    UiButton& scripted = button("Jump", {1100, 20, 100, 100});
    touch(1, at(50, 50), PointerPhase::Down);
    // One button is held by a finger and the other by a scripted event, to show that both kinds of
    // hold are let go.
    input.queueButton({"Jump", ButtonEvent::Kind::Down});
    loop.step();
    ASSERT_TRUE(held.isPressed() && scripted.isPressed());

    input.releaseAll();
    loop.step();
    EXPECT_FALSE(held.isPressed());
    EXPECT_FALSE(scripted.isPressed());
    // The finger is still over the button, so its position alone would allow a click; a forced
    // release must leave it out.
    EXPECT_EQ(calls(held), (Calls{"down", "up"})) << "taken away, not lifted over it: no click";
    EXPECT_EQ(calls(scripted), (Calls{"down", "up"}));

    // The finger that stayed down neither presses again nor clicks when it is finally lifted.
    touch(1, at(52, 50), PointerPhase::Move);
    loop.step();
    touch(1, at(52, 50), PointerPhase::Up);
    input.queueButton({"Jump", ButtonEvent::Kind::Up});
    loop.step();
    EXPECT_EQ(calls(held), (Calls{"down", "up"}));
    EXPECT_EQ(calls(scripted), (Calls{"down", "up"}));
    // It takes a new Down to press the button again; a move by the old finger over it was not
    // enough.
    touch(3, at(50, 50), PointerPhase::Down);
    loop.step();
    EXPECT_TRUE(held.isPressed()) << "a new touch holds it again";
}

TEST_F(UiButtonTest, ScriptedEventsRunTheSameBindings) {
    UiButton& pause = button("Pause", {20, 20, 100, 100}, &box("HUD", {0, 0, 1280, 720}));
    // A scripted click stands alone: it runs onClick without a "down" or "up" around it.
    input.queueButton({"Pause", ButtonEvent::Kind::Click});
    loop.step();
    EXPECT_EQ(calls(pause), (Calls{"click"}));
    // The same button answers to its bare name, its full path from the root and the tail of that
    // path, as the next events show.
    input.queueButton({"Canvas/HUD/Pause", ButtonEvent::Kind::Down});
    loop.step();
    EXPECT_TRUE(pause.isPressed());
    input.queueButton({"HUD/Pause", ButtonEvent::Kind::Up});
    loop.step();
    EXPECT_FALSE(pause.isPressed());
    // A scripted release gives "up" but no click; the script has to ask for a click by itself.
    EXPECT_EQ(calls(pause), (Calls{"click", "down", "up"}));

    input.queueButton({"Nowhere", ButtonEvent::Kind::Click});
    loop.step();
    EXPECT_TRUE(Log::instance().contains("Scripted click: no button 'Nowhere'"));
    pause.interactable = false;
    input.queueButton({"Pause", ButtonEvent::Kind::Click});
    loop.step();
    EXPECT_TRUE(Log::instance().contains(
        "Scripted click on 'Canvas/HUD/Pause' ignored: the button is hidden or not interactable"));
    EXPECT_EQ(calls(pause).size(), 3u);
}

TEST_F(UiButtonTest, BindingsFindTheirTargetOnTheButtonThenInTheScene) {
    // Made first on purpose: if inactive objects counted in the search, this probe would win over
    // the one on Manager.
    SceneObject& hidden = world.create("HiddenManager");
    hidden.setActive(false);
    ButtonProbe& hiddenProbe = hidden.add<ButtonProbe>();
    ButtonProbe& manager = world.create("Manager").add<ButtonProbe>();
    ButtonProbe& second = world.create("Second").add<ButtonProbe>();
    SceneObject& plain = box("Plain", {0, 0, 10, 10});

    runUiBinding(plain, "ButtonProbe.Click");
    EXPECT_EQ(manager.calls, (Calls{"click"})) << "the first active one in scene order";
    EXPECT_TRUE(hiddenProbe.calls.empty());

    // Semicolons separate the bindings, spaces around the parts are dropped and the empty entry in
    // ";;" is skipped. That leaves three calls: Down on the first active probe, Up on Second, and
    // Click on HiddenManager, which is reached although inactive because it is named.
    runUiBinding(plain, " ButtonProbe.Down ;Second:ButtonProbe.Up;; HiddenManager : ButtonProbe.Click ");
    EXPECT_EQ(manager.calls, (Calls{"click", "down"}));
    EXPECT_EQ(second.calls, (Calls{"up"}));
    EXPECT_EQ(hiddenProbe.calls, (Calls{"click"})) << "a named object is used as it is";

    UiButton& own = button("Own", {0, 0, 10, 10});
    runUiBinding(own.gameObject(), "ButtonProbe.Up");
    EXPECT_EQ(calls(own), (Calls{"up"}));
    // Still the two calls from before: with a probe on the button's own object, the scene is not
    // searched.
    EXPECT_EQ(manager.calls.size(), 2u);
}

TEST_F(UiButtonTest, BadBindingsLogOneLineWithTheButtonsPath) {
    SceneObject& b = box("Retry", {0, 0, 10, 10}, &box("Gameover", {0, 0, 100, 100}));
    // Gives the bindings that name no object a working probe to find, so that Boom really runs and
    // throws.
    world.create("Manager").add<ButtonProbe>();
    struct Case {
        const char* binding;
        const char* line;
    };
    // The lines also fix the order of the checks. No UiText is in the scene, yet its line
    // complains of the operation, so the operation is looked up before a target. UiButton does
    // have Click and gets as far as the missing target. A named object without the component does
    // not fall back to Manager.
    const Case cases[] = {
        {"NoSuchMenu.Pause",
         "UI binding 'NoSuchMenu.Pause' of 'Canvas/Gameover/Retry': unknown component type 'NoSuchMenu'"},
        {"ButtonProbe.Pause",
         "UI binding 'ButtonProbe.Pause' of 'Canvas/Gameover/Retry': ButtonProbe has no operation 'Pause'"},
        {"UiText.Click", "UI binding 'UiText.Click' of 'Canvas/Gameover/Retry': UiText has no operation 'Click'"},
        {"UiButton.Click", "UI binding 'UiButton.Click' of 'Canvas/Gameover/Retry': no active UiButton in the scene"},
        {"Pause", "UI binding 'Pause' of 'Canvas/Gameover/Retry': expected Type.Operation"},
        {"Ghost:ButtonProbe.Up", "UI binding 'Ghost:ButtonProbe.Up' of 'Canvas/Gameover/Retry': no object 'Ghost'"},
        {"Canvas:ButtonProbe.Up",
         "UI binding 'Canvas:ButtonProbe.Up' of 'Canvas/Gameover/Retry': 'Canvas' has no ButtonProbe"},
        {"ButtonProbe.Boom", "UI binding 'ButtonProbe.Boom' of 'Canvas/Gameover/Retry': failed: boom"},
    };
    for (const Case& c : cases) {
        // The log is emptied for each case, so the count of one below belongs to this binding
        // alone.
        Log::instance().clear();
        EXPECT_NO_THROW(runUiBinding(b, c.binding)) << c.binding;
        EXPECT_EQ(Log::instance().tail().size(), 1u) << c.binding;
        EXPECT_TRUE(Log::instance().contains(c.line))
            << c.binding << "\n  got: " << (Log::instance().tail().empty() ? "" : Log::instance().tail().back());
    }
    // One bad binding does not stop the next.
    Log::instance().clear();
    runUiBinding(b, "Nope.Nope; ButtonProbe.Click");
    // Exactly one click: the valid binding ran after the bad one, and none of the failing cases
    // above had reached this probe.
    EXPECT_EQ(world.find("Manager")->get<ButtonProbe>()->calls, (Calls{"click"}));
}

// Without a mouse: the arrows go to the nearest button that way, Tab walks the drawing order, a
// panel on top keeps the focus to itself, Escape presses its back button, and a key the UI acted on
// is no play press.
TEST_F(UiButtonTest, KeysAndPadMoveAVisibleFocusAmongTheButtonsInFront) {
    input.bindKey("Jump", Key::Space);
    // Down and up get a step each, so every call is a fresh press and not a key still held from
    // the call before.
    auto press = [&](Key k) {
        input.queueKey(k, true);
        loop.step();
        input.queueKey(k, false);
        loop.step();
    };
    // The same rhythm for named actions, which is how the pad's input arrives here.
    auto pad = [&](const char* action) {
        input.queueAction(action, true);
        loop.step();
        input.queueAction(action, false);
        loop.step();
    };
    // Centres are (150, 530), (450, 530), (150, 230) and (470, 210). The bottom row is slightly
    // uneven, so choosing a neighbour takes more than comparing one coordinate.
    UiButton& topLeft = button("TopLeft", {100, 500, 100, 60});
    UiButton& topRight = button("TopRight", {400, 500, 100, 60});
    UiButton& lowLeft = button("LowLeft", {100, 200, 100, 60});
    UiButton& lowRight = button("LowRight", {420, 180, 100, 60});
    button("Play", {600, 40, 100, 60}).focusable = false;  // an on-screen play control
    loop.step();
    EXPECT_EQ(ui.focused(), nullptr) << "no focus before a key is used";

    // The first key only shows the focus and does not also move it, or it would land on TopRight.
    press(Key::Right);
    EXPECT_EQ(ui.focused(), &topLeft) << "the first key shows the focus where it starts";
    press(Key::Right);
    EXPECT_EQ(ui.focused(), &topRight);
    press(Key::Right);
    EXPECT_EQ(ui.focused(), &topRight) << "nothing further right: the focus stays";
    press(Key::Down);
    // From TopRight, LowLeft is 300 down but also 300 across, while LowRight is 320 down and 20
    // across. Going by the drop alone would pick LowLeft.
    EXPECT_EQ(ui.focused(), &lowRight) << "down, not across to the nearer one on the left";
    pad("MoveLeft");
    EXPECT_EQ(ui.focused(), &lowLeft);
    pad("Up");
    EXPECT_EQ(ui.focused(), &topLeft);
    press(Key::Tab);
    EXPECT_EQ(ui.focused(), &topRight);
    // Shift stays down over both Tabs. The first goes from TopRight to TopLeft and the second
    // wraps to LowRight, the last button that takes focus, passing over Play.
    input.queueKey(Key::LeftShift, true);
    press(Key::Tab);
    press(Key::Tab);
    input.queueKey(Key::LeftShift, false);
    EXPECT_EQ(ui.focused(), &lowRight) << "Shift+Tab goes back and wraps";
    EXPECT_EQ(ui.focusable().size(), 4u) << "the play control takes no focus";

    // Not sent through press(), because the Jump action has to be read in the frame where Space
    // goes down.
    input.queueKey(Key::Space, true);
    loop.step();
    EXPECT_EQ(calls(lowRight), (Calls{"click"}));
    EXPECT_FALSE(input.actionDown("Jump")) << "the Space that pressed a button is no jump";
    input.queueKey(Key::Space, false);
    loop.step();
    pad("Jump");
    EXPECT_EQ(calls(lowRight), (Calls{"click", "click"}));

    // A panel over the left half: only its buttons are in front, and the focus goes to the first
    // that is not its back.
    SceneObject& panel = box("Panel", {0, 0, 640, 720});
    // The panel spans x 0 to 640 over the full height, and the four buttons end at 520 at most, so
    // its image covers them all.
    panel.add<UiImage>();
    UiButton& close = button("Close", {20, 600, 60, 60}, &panel);
    close.back = true;
    UiButton& ok = button("Ok", {200, 300, 100, 60}, &panel);
    press(Key::Up);
    // The focus was on LowRight, now covered, so this key starts afresh inside the panel and does
    // not move from the old place. Close is made first but is skipped because it is the back
    // button.
    EXPECT_EQ(ui.focused(), &ok);
    press(Key::Right);
    EXPECT_EQ(ui.focused(), &ok) << "the buttons under the panel are out of reach";
    press(Key::Escape);
    // Escape presses the back button wherever the focus is, here while it stays on Ok.
    EXPECT_EQ(calls(close), (Calls{"click"}));
    pad("Shoot");
    EXPECT_EQ(calls(close), (Calls{"click", "click"})) << "a pad's B is back too";
    EXPECT_TRUE(calls(ok).empty());

    // Nothing in front to focus: the keys are play's.
    panel.setActive(false);
    // Play was never focusable, so with these four switched off no button is left to take the
    // focus.
    for (UiButton* b : {&topLeft, &topRight, &lowLeft, &lowRight}) { b->focusable = false; }
    input.queueKey(Key::Space, true);
    loop.step();
    // The same Space that was kept from Jump while a button had the focus now gets through to
    // play.
    EXPECT_TRUE(input.actionDown("Jump"));
    EXPECT_EQ(ui.focused(), nullptr);
}

}  // namespace
