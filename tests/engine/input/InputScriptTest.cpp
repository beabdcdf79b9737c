#include <gtest/gtest.h>

#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

using namespace cloudhop;

TEST(InputScript, PadLinesFeedTheControllerActions) {
    World world;
    Input input;
    InputScript s = InputScript::parse("2 pad down Jump\n3 pad up Jump  # let go\n", "pad.txt");
    s.feed(input, 1);
    input.beginFrame(world);
    EXPECT_FALSE(input.action("Jump"));
    s.feed(input, 2);
    input.beginFrame(world);
    EXPECT_TRUE(input.actionDown("Jump"));
    EXPECT_EQ(input.lastDevice(), InputDevice::Gamepad);
    s.feed(input, 3);
    input.beginFrame(world);
    EXPECT_TRUE(input.actionUp("Jump"));
}

TEST(InputScript, AMalformedPadLineIsRefusedWithItsLine) {
    for (const char* line : {"4 pad Jump", "4 pad sideways Jump", "4 pad down", "4 pad down Jump now"}) {
        try {
            InputScript::parse(std::string("1 down Left\n") + line + "\n", "pad.txt");
            ADD_FAILURE() << "accepted: " << line;
        } catch (const ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("pad.txt"), std::string::npos) << what;
            EXPECT_NE(what.find("line 2"), std::string::npos) << what;
        }
    }
}
