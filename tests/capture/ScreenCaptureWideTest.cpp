/*
 * Checks how a screenshot's file name follows from the screen's proportions, then runs the capture
 * component in a small world with a null renderer. Keys are queued on Input, a loop step delivers
 * them, and the component's requests are read back as paths from Platform, so no image has to be
 * produced.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "capture/ScreenCaptureWide.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"

using namespace cloudhop;

TEST(ScreenCaptureWideTest, TheFileNameFollowsTheScreensShape) {
    struct Case {
        float w, h;
        const char* name;
    };
    // The rows place the bounds at 2.0 and 1.55, both belonging to the wider group: 1920/1080 is
    // about 1.78 and gives Phone, 1549/1000 is 1.549 and gives Tablet. Comparisons with the result
    // of 0/0 are false, so that row lands in the last group.
    const Case cases[] = {
        {2160, 1080, "/1_PhoneX.png"},  // exactly 2.0
        {2400, 1080, "/1_PhoneX.png"}, {1920, 1080, "/1_Phone.png"},
        {1550, 1000, "/1_Phone.png"},  // exactly 1.55 in single precision
        {1549, 1000, "/1_Tablet.png"}, {2048, 1536, "/1_Tablet.png"},
        {0, 0, "/1_Tablet.png"},  // not a number
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenCaptureWide::slotFileName(1, c.w, c.h), c.name) << c.w << "x" << c.h;
    }
    // If rounding put this quotient beside the bound, the row above would no longer test the bound
    // itself.
    ASSERT_EQ(1550.0f / 1000.0f, 1.55f) << "the bound case must land exactly on the bound";
    EXPECT_EQ(ScreenCaptureWide::slotFileName(8, 1920, 1080), "/8_Phone.png");
}

TEST(ScreenCaptureWideTest, TakesTheIconAtStartAndAShotPerKeyPressedInOneFrame) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("cloudhop-capture-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string error;
    auto folder = DataFolder::resolve(dir.string(), error);
    ASSERT_TRUE(folder) << error;
    World world;
    FrameLoop loop(world);
    Input input;
    RenderSystem render(std::make_unique<NullRenderBackend>());
    Platform platform(folder, std::make_unique<UrlOpener>(), &render);
    world.services().input = &input;
    world.services().render = &render;
    world.services().platform = &platform;
    loop.addSystem(input);
    world.create("Tool").add<ScreenCaptureWide>();
    loop.step();
    ASSERT_EQ(platform.screenshotRequests().size(), 1u);
    EXPECT_EQ(std::filesystem::path(platform.screenshotRequests()[0]).filename(), "Icon1024.png");

    for (Key k : {Key::A, Key::J, Key::I, Key::H}) { input.queueKey(k, true); }
    loop.step();
    const Vec2 screen = render.screenSize();
    std::vector<std::string> names;
    // Starts at 1 to skip the icon requested in the first step.
    for (size_t i = 1; i < platform.screenshotRequests().size(); ++i) {
        names.push_back(std::filesystem::path(platform.screenshotRequests()[i]).filename().string());
    }
    // Taken from the renderer's actual size, so the expected names don't depend on what the null
    // backend reports.
    const std::string shape = ScreenCaptureWide::shapeSuffix(screen.x, screen.y);
    EXPECT_EQ(names, (std::vector<std::string>{"Icon1024.png", "FratureImage.png", "1_" + shape + ".png",
                                               "8_" + shape + ".png"}));
    loop.step();  // held keys take no more shots
    // One request at start plus four keys makes five.
    EXPECT_EQ(platform.screenshotRequests().size(), 5u);
    // `input` was declared after `loop` and is destroyed before it, so the loop must let go of it
    // first.
    loop.removeSystem(input);
    std::filesystem::remove_all(dir);
}
