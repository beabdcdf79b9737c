/*
 * Opens hidden SDL windows to check which renderer they end up with, what gets logged about it,
 * and where touches land. The log is one instance shared by the whole process, so the tests that
 * look at its lines clear it before opening a window. The touch test sends injected finger events
 * through the pump into Input, then reads them back in the picture's 1280 × 720 coordinates.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/SdlEventInjector.h"
#include "engine/input/SdlInputPump.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SdlWindow.h"

using namespace cloudhop;

namespace {

// On failure the pointer is null and error is there to explain it, so callers assert the pointer
// before using the window.
std::unique_ptr<SdlWindow> openHidden(int w, int h, bool software, std::string& error) {
    SdlWindow::Options o;
    o.width = w;
    o.height = h;
    o.hidden = true;
    o.software = software;
    return SdlWindow::open(o, error);
}

TEST(SdlWindow, WithoutAcceleratedRenderingItDrawsInSoftwareAndSaysSoOnce) {
    Log::instance().setEcho(false);
    Log::instance().clear();
    std::string error;
    auto w = openHidden(640, 360, false, error);
    ASSERT_NE(w, nullptr) << error;
    ASSERT_NE(w->renderer(), nullptr);
    if (w->accelerated()) { GTEST_SKIP() << "this machine has an accelerated renderer: " << w->rendererName(); }
    EXPECT_EQ(w->rendererName(), "software");
    size_t lines = 0;
    // A search from position 0 with rfind can match only at the start of the line, so each line
    // adds 1 or 0.
    for (const std::string& l : Log::instance().tail()) { lines += l.rfind("window: no accelerated renderer", 0) == 0; }
    EXPECT_EQ(lines, 1u);
}

TEST(SdlWindow, AskingForSoftwareSkipsTheAcceleratedRendererQuietly) {
    Log::instance().setEcho(false);
    Log::instance().clear();
    std::string error;
    auto w = openHidden(320, 180, true, error);
    ASSERT_NE(w, nullptr) << error;
    EXPECT_FALSE(w->accelerated());
    EXPECT_TRUE(Log::instance().tail().empty());
    EXPECT_EQ(w->outputSize(), (Vec2{320, 180}));
}

TEST(SdlWindow, FingersOnTheBarsOfARealRendererStayOutsideThePicture) {
    // SDL's renderer rewrites finger positions clamped to its picture; the pump must see them first.
    Log::instance().setEcho(false);
    std::string error;
    auto w = openHidden(1024, 768, true, error);
    ASSERT_NE(w, nullptr) << error;
    SdlRenderBackend backend(w->renderer(), {1280, 720}, CLOUDHOP_SOURCE_DIR "/assets/fonts/pixel.json");
    Input input;
    SdlInputPump pump(input, w->window());
    pump.setLetterbox(backend.letterbox());
    // 1024 × 768 shows the picture at 0.8 between 96 px bars.
    SdlEventInjector::finger(1, 1, {0.25f, 0.02f}, PointerPhase::Down, w->id());
    SdlEventInjector::finger(1, 2, {0.5f, 0.2f}, PointerPhase::Down, w->id());
    pump.pump();
    World world;
    input.beginFrame(world);
    ASSERT_EQ(input.pointers().size(), 2u);
    EXPECT_NEAR(input.pointers()[0].position.x, 320, 0.5f);
    // 0.02 * 768 = 15.36 is above the picture's top at 96, which gives about -100.8; a position
    // clamped to the picture would give 0 and fail.
    EXPECT_NEAR(input.pointers()[0].position.y, (0.02f * 768 - 96) / 0.8f, 0.5f);  // on the bar: above 0
    EXPECT_NEAR(input.pointers()[1].position.x, 640, 0.5f);
    EXPECT_NEAR(input.pointers()[1].position.y, (0.2f * 768 - 96) / 0.8f, 0.5f);
}

}  // namespace
