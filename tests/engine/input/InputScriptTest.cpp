/*
 * Checks that scripts of timed input are parsed strictly, refused with a message that names the
 * source and line, and played into Input frame by frame. Refusal tests compare the text of the
 * thrown ContentError. Playback tests feed a frame's events before beginFrame and read the state
 * after it, the order that makes the events show in that frame. One test records what was played
 * and parses the recording again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/TempFolder.h"

using namespace cloudhop;

namespace {

// Folds both outcomes of a parse into one string, the error's message or "accepted", so that a
// test compares them alike. An exception of another type is not caught here and fails the test.
std::string refusal(const std::string& text) {
    try {
        InputScript::parse(text, "in.txt");
    } catch (const ContentError& e) { return e.what(); }
    return "accepted";
}

}  // namespace

TEST(InputScript, RefusesBadLinesNamingFileAndLine) {
    struct Case {
        const char* text;
        // Looked up as a substring, so a case may give just the part of the message it is about.
        const char* expected;
    };
    const Case cases[] = {
        {"+5 down Space\n", "in.txt: line 1: field 'frame': expected a frame number from 0 to 100000000, got '+5'"},
        {"# a comment\n-3 down Space\n", "in.txt: line 2: field 'frame'"},
        {"100000001 down Space\n", "got '100000001'"},
        {"99999999999999999999999 down Space\n", "got '99999999999999999999999'"},
        {"5x down Space\n", "got '5x'"},
        {"5\n", "line 1: field 'event'"},
        {"5 hop Space\n", "unknown event 'hop'"},
        {"5 press NoSuchKey\n", "unknown key 'NoSuchKey'"},
        {"5 hold\n", "field 'target'"},
    };
    for (const auto& c : cases) {
        const std::string got = refusal(c.text);
        EXPECT_NE(got.find(c.expected), std::string::npos) << c.text << " -> " << got;
    }
    // 100000000 is the top of the range; one more is refused above. The second line goes back to
    // frame 0, so lines need not be in frame order.
    EXPECT_EQ(refusal("100000000 down Space\n0 up Space\n"), "accepted") << "the last reachable frame is fine";
}

TEST(InputScript, DistinctNamesAreHeldToTheirBudgetHoweverOftenEachIsUsed) {
    std::string script;
    // Two lines per name: even numbers make buttons, odd ones pad actions. With 1024 names that is
    // 512 of each kind on 2048 lines, which fills the budget exactly.
    for (size_t i = 0; i < InputScript::kMaxNames; ++i) {
        script += std::to_string(i) + (i % 2 ? " pad down Action" : " click Button") + std::to_string(i) + "\n";
        script += std::to_string(i) + (i % 2 ? " pad up Action" : " hold Button") + std::to_string(i) + "\n";
    }
    EXPECT_EQ(refusal(script), "accepted");
    EXPECT_EQ(refusal(script + "5000 pad down Action1\n5000 release Button0\n"), "accepted") << "names used again";
    EXPECT_EQ(refusal(script + "5000 pad down Another\n"),
              "in.txt: line 2049: field 'pad': more than 1024 distinct button and action names");
    EXPECT_EQ(refusal(script + "5000 click Another\n"),
              "in.txt: line 2049: field 'target': more than 1024 distinct button and action names");
}

TEST(InputScript, FolderOrUnreadableFileIsRefused) {
    test::TempFolder folder;
    try {
        InputScript::load(folder.path().string());
        ADD_FAILURE() << "a folder was accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("is a folder, not an input file"), std::string::npos) << e.what();
    }
    const std::string missing = (folder / "missing.txt").string();
    try {
        InputScript::load(missing);
        ADD_FAILURE() << "a missing file was accepted";
    } catch (const ContentError& e) {
        // Searching backwards from position 0 can match only at the start, so the message has to
        // begin with the path.
        EXPECT_EQ(std::string(e.what()).rfind(missing + ": cannot be read", 0), 0u) << e.what();
    }
}

// The touch buttons are called Left, Right and Down, which are key names too: hold/release always
// mean the button, down/up the key, and a recording keeps them apart.
TEST(InputScript, ButtonsNamedLikeKeysAreHeldAndRecordedAsButtons) {
    InputScript s = InputScript::parse("3 hold Left\n3 down Left\n5 release Left\n6 click Canvas/Pause\n", "in.txt");
    World world;
    Input input;
    InputRecorder rec;
    for (uint64_t frame = 1; frame <= 6; ++frame) {
        s.feed(input, frame);
        input.beginFrame(world);
        rec.recordFrame(frame, input);
        if (frame == 3) {
            // Frame 3 has two script lines, but just the hold makes a button event.
            ASSERT_EQ(input.buttonEvents().size(), 1u);
            EXPECT_EQ(input.buttonEvents()[0].target, "Left");
            EXPECT_EQ(input.buttonEvents()[0].kind, ButtonEvent::Kind::Down);
            EXPECT_TRUE(input.getKey(Key::Left)) << "down Left is still the key";
        }
        if (frame == 5) {
            ASSERT_EQ(input.buttonEvents().size(), 1u);
            EXPECT_EQ(input.buttonEvents()[0].kind, ButtonEvent::Kind::Up);
            EXPECT_TRUE(input.getKey(Key::Left)) << "releasing the button leaves the key held";
        }
    }
    // Within frame 3 the key comes before the button, though the script has them the other way
    // round.
    EXPECT_EQ(rec.text(),
              "# Cloudhop input recording\n3 down Left\n3 hold Left\n5 release Left\n6 click Canvas/Pause\n");
    // The recording parses back to the same events.
    InputScript again = InputScript::parse(rec.text(), "rec.txt");
    ASSERT_EQ(again.events().size(), 4u);
    EXPECT_EQ(again.events()[1].kind, ScriptEvent::Kind::ButtonDown);
    EXPECT_EQ(again.events()[1].button, "Left");
    EXPECT_EQ(again.events()[2].kind, ScriptEvent::Kind::ButtonUp);
}

TEST(InputScript, PadLinesFeedTheControllerActions) {
    World world;
    Input input;
    // The trailing comment must not count as a surplus word, unlike "now" in the next test.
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
    // In turn: no direction, an unknown direction, no action name, and a word too many. The valid
    // line put before them makes the expected line number 2.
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
