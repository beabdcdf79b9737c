// The shipped level canvas on a whole engine, laid out and drawn at the screen shapes the window
// gives (logical 720 px high, 4:3 to 20:9): the panels' frames, the touch buttons' held looks and
// the pause button's touch area.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/MemoryPrefStore.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Sprite.h"
#include "engine/runner/Engine.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"

using namespace cloudhop;

namespace {

const Vec2 kShapes[] = {{1280, 720}, {960, 720}, {1600, 720}};  // 16:9, 4:3, 20:9

// Runs the real level with in-memory preferences and a render backend whose last frame can be read
// back. Construction leaves the HUD up, so a test can hide, show or touch objects at once. After
// changing what is active, a test steps before it reads quads, which are those of the last frame
// drawn.
class LevelCanvas {
public:
    explicit LevelCanvas(Vec2 screen) {
        Log::instance().setEcho(false);
        EngineOptions o;
        o.assetsRoot = std::string(CLOUDHOP_SOURCE_DIR) + "/assets";
        o.prefs = std::make_unique<MemoryPrefStore>();
        o.loadSettings = false;
        auto backend = std::make_unique<NullRenderBackend>(screen);
        // The raw pointer is taken before the backend is moved into the options; from then on the
        // engine owns it and this one only looks. The local name hides the member, hence this->.
        this->backend = backend.get();
        o.renderBackend = std::move(backend);
        engine = std::make_unique<Engine>(std::move(o));
        engine->loop().setRendering(true);
        engine->start("movement-lab");
        for (int i = 0; i < 130; ++i) { engine->step(); }  // past the start panel: the HUD is up
    }
    World& world() { return engine->world(); }
    // Throws where a null would be, so a wrong path ends the test with the path in the message.
    SceneObject& object(const std::string& path) {
        SceneObject* o = world().find(path);
        if (!o) { throw std::runtime_error("no " + path); }
        return *o;
    }
    Rect rect(const std::string& path) { return engine->ui().rectOf(object(path)).value_or(Rect{}); }
    /// The quads of the last frame drawn exactly over `r`.
    std::vector<DrawQuad> quadsOver(Rect r) const {
        std::vector<DrawQuad> out;
        for (const auto& q : backend->lastFrame().quads) {
            // The exact comparison works because r comes from the same layout that placed the
            // quads. A picture cut into slices does not match, as no single piece covers the whole
            // of it.
            if (q.quad.dest == r) { out.push_back(q.quad); }
        }
        return out;
    }
    // Queues one event and runs one frame, so the picture read next already shows its effect. The
    // finger number ties a Down to its later Move and Up.
    void touch(int64_t finger, Vec2 at, PointerPhase phase) {
        engine->input().queuePointer(finger, at, phase, InputDevice::Touch);
        engine->step();
    }

    std::unique_ptr<Engine> engine;
    NullRenderBackend* backend = nullptr;
};

// Turns on everything below o, but not o itself; the caller has to do that.
void showAll(SceneObject& o) {
    for (Transform* child : o.transform().children()) {
        child->gameObject().setActive(true);
        showAll(child->gameObject());
    }
}

Vec2 centre(Rect r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// Each edge gets 0.01 px of slack for float rounding: 0.005 past the edge still counts as inside,
// 0.02 does not.
bool inside(Rect inner, Rect outer) {
    return inner.x >= outer.x - 0.01f && inner.y >= outer.y - 0.01f && inner.x + inner.w <= outer.x + outer.w + 0.01f &&
           inner.y + inner.h <= outer.y + outer.h + 0.01f;
}

const char* const kTouchButtons[] = {"Left", "Right", "Down", "Jump", "Punch", "Shoot"};

}  // namespace

TEST(LevelCanvas, EveryPanelsContentSitsOnItsFrame) {
    const char* const panels[] = {"GamePause", "Gameover", "GameFinish", "StartMenu"};
    for (Vec2 shape : kShapes) {
        LevelCanvas c(shape);
        for (const char* panel : panels) {
            SCOPED_TRACE(testing::Message() << panel << " at " << shape.x << "x" << shape.y);
            for (const char* other : panels) { c.object(std::string("Canvas/") + other).setActive(other == panel); }
            c.object("Canvas/GUI").setActive(false);
            SceneObject& p = c.object(std::string("Canvas/") + panel);
            // Show every part a panel can show (the game-over panel shows either its buttons or
            // its start-over group, with or without TIME UP).
            showAll(p);
            c.engine->step();
            SceneObject& frame = c.object(std::string("Canvas/") + panel + "/Frame");
            const UiImage* look = frame.get<UiImage>();
            ASSERT_NE(look, nullptr);
            ASSERT_NE(look->sprite, nullptr);
            // Slicing needs both: the image has to ask for it and the sprite has to be made for
            // it.
            EXPECT_TRUE(look->sliced && look->sprite->sliced());
            EXPECT_EQ(look->color.a, 1.0f) << "an opaque frame: no scenery shows through";
            const Rect box = c.rect(std::string("Canvas/") + panel + "/Frame");
            EXPECT_EQ(c.quadsOver(box).size(), 0u) << "drawn in nine pieces, not stretched whole";
            int checked = 0;
            for (SceneObject* o : c.world().objects()) {
                if (!o->activeInHierarchy() || o == &frame || o == &p) { continue; }
                bool under = false;
                for (const Transform* t = o->transform().parent(); t; t = t->parent()) {
                    under = under || &t->gameObject() == &p;
                }
                // Groups that only arrange others have no text, button or image and are passed
                // over.
                if (!under || !(o->get<UiText>() || o->get<UiButton>() || o->get<UiImage>())) { continue; }
                const Rect r = c.engine->ui().rectOf(*o).value_or(Rect{});
                if (r.w <= 0 || r.h <= 0) { continue; }
                ++checked;
                EXPECT_TRUE(inside(r, box)) << o->name() << " reaches past the frame";
            }
            // Without this, a panel whose content was not found would pass with nothing checked.
            EXPECT_GE(checked, 3);
        }
    }
}

TEST(LevelCanvas, TheGameOverFrameClosesAroundWhatItShows) {
    const std::string panel = "Canvas/Gameover/Frame";
    for (Vec2 shape : kShapes) {
        SCOPED_TRACE(testing::Message() << shape.x << "x" << shape.y);
        LevelCanvas c(shape);
        c.object("Canvas/GUI").setActive(false);
        c.object("Canvas/Gameover").setActive(true);
        c.engine->step();  // the panel's own code has run
        c.object(panel + "/StartOver").setActive(false);
        c.object(panel + "/Buttons").setActive(true);
        c.object(panel + "/Buttons/GameoverNext").setActive(true);
        c.object(panel + "/TimeUp").setActive(false);
        c.engine->step();
        const Rect frame = c.rect(panel), title = c.rect(panel + "/Title"),
                   home = c.rect(panel + "/Buttons/GameoverHome");
        // y grows downwards. A frame at y 100 with height 400 ends at 500; if the Home button ends
        // at 480, the gap below it is 20, and the gap above the title has to match within a pixel.
        const float top = title.y - frame.y, bottom = frame.y + frame.h - (home.y + home.h);
        EXPECT_GT(top, 0);
        EXPECT_NEAR(top, bottom, 1) << "no blank band above the title where TIME UP would be";

        c.object(panel + "/TimeUp").setActive(true);
        c.engine->step();
        const Rect framed = c.rect(panel), timeUp = c.rect(panel + "/TimeUp");
        // The frame may have moved as it grew, so the gap is measured from its new top, not the
        // old one.
        EXPECT_NEAR(timeUp.y - framed.y, top, 1) << "TIME UP heads the panel";
        EXPECT_GT(c.rect(panel + "/Title").y, timeUp.y + timeUp.h) << "the title makes room for it";
        // More than TIME UP's own height, because the space between it and the title is added too.
        EXPECT_GT(framed.h, frame.h + timeUp.h);

        c.object(panel + "/TimeUp").setActive(false);
        c.object(panel + "/Buttons/GameoverNext").setActive(false);
        c.engine->step();
        const Rect shorter = c.rect(panel), lastButton = c.rect(panel + "/Buttons/GameoverHome");
        EXPECT_LT(shorter.h, frame.h) << "a hidden button leaves no hole at the bottom either";
        EXPECT_NEAR(shorter.y + shorter.h - (lastButton.y + lastButton.h), bottom, 1);
    }
}

TEST(LevelCanvas, AHeldTouchButtonShowsItsHeldLookUntilLetGo) {
    LevelCanvas c({1280, 720});
    std::vector<std::string> buttons(std::begin(kTouchButtons), std::end(kTouchButtons));
    buttons.push_back("PauseButton");
    // Each button is pressed by a finger not used before: 11 for the first, 17 for the pause
    // button.
    int64_t finger = 10;
    for (const std::string& name : buttons) {
        SCOPED_TRACE(name);
        SceneObject& o = *c.world().find(name);
        const UiButton* button = o.get<UiButton>();
        const UiImage* image = o.get<UiImage>();
        ASSERT_TRUE(button && image && image->sprite && button->pressedSprite);
        EXPECT_NE(button->pressedSprite->pixels, image->sprite->pixels) << "the held look is a picture of its own";
        const Rect r = c.engine->ui().rectOf(o).value();
        // Gives the source rectangle drawn over the button. None or several quads there give {-1,
        // -1, 0, 0}, which matches neither look, so a hidden or doubly drawn button fails.
        auto shownSource = [&]() {
            const auto quads = c.quadsOver(r);
            return quads.size() == 1 ? quads[0].source : Rect{-1, -1, 0, 0};
        };
        EXPECT_EQ(shownSource(), image->sprite->pixels);
        c.touch(++finger, centre(r), PointerPhase::Down);
        EXPECT_EQ(shownSource(), button->pressedSprite->pixels);
        c.touch(finger, centre(r) + Vec2{5, 5}, PointerPhase::Move);  // a thumb that rolls stays held
        EXPECT_EQ(shownSource(), button->pressedSprite->pixels);
        // Let go off the button (so the pause button does not pause).
        c.touch(finger, {r.x - 400, r.y}, PointerPhase::Up);
        // The release landed 400 px to the left, yet the normal look has to return: the finger
        // counts, not where it is lifted.
        EXPECT_EQ(shownSource(), image->sprite->pixels);
    }
}

TEST(LevelCanvas, ThePauseButtonIsAtLeastAsEasyToHitAsTheTouchButtons) {
    for (Vec2 shape : kShapes) {
        SCOPED_TRACE(testing::Message() << shape.x << "x" << shape.y);
        LevelCanvas c(shape);
        const Rect pause = c.rect("Canvas/GUI/PauseButton");
        for (const char* name : kTouchButtons) {
            const Rect r = c.rect(std::string("Canvas/GUI/Controls/") + name);
            EXPECT_GE(pause.w + 0.01f, r.w) << name;
            EXPECT_GE(pause.h + 0.01f, r.h) << name;
        }
        // The whole area takes the touch, on screen and not covered by the HUD's other pieces.
        EXPECT_GE(pause.x, 0);
        EXPECT_GE(pause.y, 0);
        EXPECT_LE(pause.x + pause.w, shape.x);
        const UiButton* button = c.object("Canvas/GUI/PauseButton").get<UiButton>();
        // Three corners, each 2 px inside the edges, and the centre. Anything that took the touch
        // at one of these points would be returned by hitTest in the button's place.
        for (Vec2 at : {Vec2{pause.x + 2, pause.y + 2}, Vec2{pause.x + pause.w - 2, pause.y + pause.h - 2},
                        Vec2{pause.x + 2, pause.y + pause.h - 2}, centre(pause)}) {
            EXPECT_EQ(c.engine->ui().hitTest(c.world(), at), button) << at.x << "," << at.y;
        }
        for (const char* hud : {"Score", "Timer", "ClockIcon"}) {
            const Rect r = c.rect(std::string("Canvas/GUI/") + hud);
            // Two rectangles overlap only if their spans cross both sideways and up and down. With
            // strict comparisons, a score that ends exactly where the button begins does not
            // count. This also catches pieces between the points probed above.
            const bool overlaps =
                r.x < pause.x + pause.w && pause.x < r.x + r.w && r.y < pause.y + pause.h && pause.y < r.y + r.h;
            EXPECT_FALSE(overlaps) << hud << " lies under the pause button";
        }
    }
}
