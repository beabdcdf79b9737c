/*
 * Checks how settings are merged from built-in values, a shipped defaults file and the player's
 * file, and what a save writes back. The fixture writes the defaults before each test; a test then
 * writes a player file, loads, and compares the fields and the log. Problems in a file do not stop
 * a load: they appear as log lines naming the file and mostly a field, so many tests count those
 * lines exactly. A save keeps the player's own choices and unknown settings, not the shipped
 * values.
 */
#include "engine/platform/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/input/Key.h"
#include "engine/input/PlayActions.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/TempFolder.h"

using namespace cloudhop;

namespace {

// The expected "keeping ..." texts further down quote these values, so a change here has to be
// made there too. The advert identifiers are distinctive, so a search of the log or the dump finds
// them if they leak.
constexpr const char* kDefaults = R"({
  "window": {"width": 1024, "height": 600, "fullscreen": false},
  "audio": {"master": 1.0, "music": 0.7, "sfx": 0.9},
  "keys": {"Jump": ["Space"], "Pause": ["Escape"]},
  "ads": {"units": {"banner": "SECRET-BANNER-1", "interstitial": "SECRET-INTER-2", "rewarded": "SECRET-REWARD-3"},
          "offline": {"loadDelaySeconds": 1.5, "fillRate": 0.5}},
  "social": {"facebook": "https://facebook.example/", "twitter": "", "youtube": "https://youtube.example/"}
})";

class SettingsTest : public ::testing::Test {
protected:
    // The log is shared by the whole process, so lines from an earlier test would spoil the
    // counts. No player file is made here; tests that need one write it themselves.
    void SetUp() override {
        Log::instance().setEcho(false);
        Log::instance().clear();
        write(defaultsFile(), kDefaults);
    }

    std::filesystem::path defaultsFile() const { return folder / "defaults.json"; }
    std::filesystem::path userFile() const { return folder / "settings.json"; }
    // The stream is a temporary that closes at the end of the statement, so the text is on file
    // before the next load. Writing again replaces the old content.
    static void write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }
    static std::string read(const std::filesystem::path& p) {
        std::ifstream in(p);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    Settings load() const { return Settings::load(defaultsFile(), userFile()); }
    static bool logMentions(std::string_view text) {
        for (const auto& l : Log::instance().tail()) {
            if (l.find(text) != std::string::npos) { return true; }
        }
        return false;
    }

    test::TempFolder folder;
};

}  // namespace

// The merge goes field by field: the player's window object sets only fullscreen, and the width
// still comes from the shipped file. A key list is replaced as a whole, so Jump no longer has
// Space.
TEST_F(SettingsTest, PlayerFileOverShippedDefaultsOverBuiltIns) {
    write(userFile(),
          R"({"window": {"fullscreen": true}, "audio": {"music": 0.25}, "keys": {"Jump": ["W", "Up", "Keypad 8"]}})");
    const Settings s = load();
    EXPECT_EQ(s.window.width, 1024);   // shipped default
    EXPECT_TRUE(s.window.fullscreen);  // player's
    EXPECT_FLOAT_EQ(s.volumes.music, 0.25f);
    EXPECT_FLOAT_EQ(s.volumes.sfx, 0.9f);
    EXPECT_EQ(s.keysFor("Jump"), (std::vector<std::string>{"W", "Up", "Keypad 8"}));
    EXPECT_EQ(s.keysFor("MoveLeft"), (std::vector<std::string>{"A", "Left"}));  // built in
    EXPECT_EQ(s.adUnits.rewarded, "SECRET-REWARD-3");
    EXPECT_FLOAT_EQ(s.offlineAds.fillRate, 0.5f);
    EXPECT_EQ(s.social.twitter, "");
    EXPECT_TRUE(Log::instance().tail().empty());
}

// A key given to a second action does both: allowed, but said once per key, naming the file and
// the action where the clash was made, the key and both actions.
TEST_F(SettingsTest, AKeyBoundToTwoActionsIsReportedNamingTheKeyAndBoth) {
    // Space is the shipped key for Jump and Escape the one for Pause, so Punch and Down each clash
    // with an action the player left alone. F appears twice under one action, which is no clash.
    write(userFile(), R"({"keys": {"Punch": ["Space", "X"], "Shoot": ["F", "F"], "Down": ["S", "Escape"]}})");
    const Settings s = load();
    EXPECT_EQ(s.keysFor("Punch"), (std::vector<std::string>{"Space", "X"})) << "the binding is kept";
    const std::string user = userFile().string();
    const auto& tail = Log::instance().tail();
    // The whole log is compared, so a line about F would fail the test. The lines follow the
    // action names, Down before Punch, and not the order in the player's file.
    EXPECT_EQ(std::vector<std::string>(tail.begin(), tail.end()),
              (std::vector<std::string>{
                  user + ": field 'keys.Down': key 'Escape' is bound to both Down and Pause; it does both",
                  user + ": field 'keys.Punch': key 'Space' is bound to both Jump and Punch; it does both"}));
}

TEST_F(SettingsTest, BadValuesAreRefusedNamingFileAndFieldAndTheDefaultStays) {
    // Each case holds one bad value and the line it must cause, without the file name, which the
    // check puts in front.
    struct Case {
        const char* json;
        const char* line;
    };
    // Wrong types are refused, not converted: 600.5 is no height and 1 is no boolean. Values of
    // the right type must also be in range, so a width of 20 fails against 320 to 16384. The line
    // for the advert unit says only "the default", because identifiers must not reach the log. The
    // youtube case needs the R"j( delimiter, since its text contains the )" that would end a plain
    // raw string.
    const Case cases[] = {
        {R"({"window": {"width": "wide"}})", "field 'window.width': expected an integer, got a string; keeping 1024"},
        {R"({"window": {"width": 20}})",
         "field 'window.width': expected an integer from 320 to 16384, got 20; keeping 1024"},
        {R"({"window": {"height": 600.5}})", "field 'window.height': expected an integer, got a number; keeping 600"},
        {R"({"window": {"fullscreen": 1}})",
         "field 'window.fullscreen': expected true or false, got an integer; keeping false"},
        {R"({"window": [1, 2]})", "field 'window': expected an object, got an array; keeping the defaults"},
        {R"({"audio": {"master": 1.5}})", "field 'audio.master': expected a number from 0 to 1, got 1.5; keeping 1.0"},
        {R"({"audio": {"sfx": null}})", "field 'audio.sfx': expected a number, got null; keeping 0.9"},
        {R"({"keys": {"Jump": "Space"}})",
         "field 'keys.Jump': expected a list of key names, got a string; keeping [\"Space\"]"},
        {R"({"keys": {"Jump": ["Spcae"]}})", "field 'keys.Jump': unknown key name 'Spcae'; keeping [\"Space\"]"},
        {R"({"keys": {"Pause": [27]}})",
         "field 'keys.Pause': expected key names, got an integer; keeping [\"Escape\"]"},
        {R"({"ads": {"offline": {"fillRate": -0.1}}})",
         "field 'ads.offline.fillRate': expected a number from 0 to 1, got -0.1; keeping 0.5"},
        {R"j({"social": {"youtube": "javascript:alert(1)"}})j",
         "field 'social.youtube': not a web address we open: only http and https addresses are opened; keeping "
         "\"https://youtube.example/\""},
        {R"({"ads": {"units": {"banner": 12}}})",
         "field 'ads.units.banner': expected a string, got an integer; keeping the default"},
    };
    // This player file does not exist, so the result is the shipped defaults alone, the baseline
    // for each case.
    const Settings defaults = Settings::load(defaultsFile(), folder / "absent.json");
    for (const Case& c : cases) {
        Log::instance().clear();
        write(userFile(), c.json);
        const Settings s = load();
        ASSERT_EQ(Log::instance().tail().size(), 1u) << c.json;
        EXPECT_EQ(Log::instance().tail().front(), userFile().string() + ": " + c.line);
        // Comparing the whole dumps shows that a refused value changed no other setting either.
        // The dump masks the advert units, so the banner is compared on its own below.
        EXPECT_EQ(s.redacted(), defaults.redacted()) << c.json;
        EXPECT_EQ(s.adUnits.banner, "SECRET-BANNER-1");
    }
}

TEST_F(SettingsTest, UnknownSettingsAreReportedOnceAndSurviveASave) {
    // Three unknown settings at different depths: a field in a known object, a whole object, which
    // gets one line and none for its inner x, and an action that does not exist. The known width
    // beside vsync still applies.
    write(userFile(), R"({"window": {"vsync": true, "width": 800}, "future": {"x": 1}, "keys": {"Dash": ["Q"]}})");
    Settings s = load();
    EXPECT_EQ(s.window.width, 800);
    ASSERT_EQ(Log::instance().tail().size(), 3u);
    EXPECT_TRUE(
        Log::instance().contains(userFile().string() + ": field 'window.vsync': unknown setting, kept as it is"));
    EXPECT_TRUE(logMentions("field 'future': unknown setting"));
    EXPECT_TRUE(logMentions("field 'keys.Dash': unknown setting"));

    Log::instance().clear();
    s.volumes.master = 0.5f;
    // The file says 800, but a value equal to the shipped default is dropped on saving, so window
    // keeps only vsync. The master volume of 0.5 differs from the shipped 1.0 and is written.
    s.window.width = 1024;  // back to the shipped default: no longer the player's own choice
    ASSERT_TRUE(s.save());
    EXPECT_TRUE(Log::instance().tail().empty());
    Value saved;
    std::string error;
    ASSERT_TRUE(json::parse(read(userFile()), saved, error)) << error;
    Value expected;
    ASSERT_TRUE(json::parse(R"({"window": {"vsync": true}, "future": {"x": 1}, "keys": {"Dash": ["Q"]},
                                "audio": {"master": 0.5}})",
                            expected, error));
    // Both sides are parsed first, so layout and field order in the saved text do not matter.
    EXPECT_EQ(saved, expected) << json::write(saved);
    // The temporary file, named after the process id, must not be left behind by a successful
    // save.
    EXPECT_FALSE(std::filesystem::exists(userFile().string() + ".tmp-" + std::to_string(getpid())));

    const Settings again = load();
    EXPECT_FLOAT_EQ(again.volumes.master, 0.5f);
    EXPECT_EQ(again.redacted(), s.redacted());
}

TEST_F(SettingsTest, AdvertUnitsNeverReachTheLogOrTheDump) {
    // The list given for rewarded is refused, so the shipped identifier stays in force. That
    // refusal and the unknown bogus setting put lines in the log, which gives the search below
    // something to look through.
    write(userFile(), R"({"ads": {"units": {"interstitial": "PLAYER-SECRET", "rewarded": ["x"]}}, "bogus": 1})");
    Settings s = load();
    EXPECT_EQ(s.adUnits.interstitial, "PLAYER-SECRET");
    s.volumes.sfx = 0.1f;
    ASSERT_TRUE(s.save());
    const std::string dump = s.redacted();
    // Covers a shipped unit, the player's own and the one kept after a refusal. The log is
    // searched after the save, so lines from loading and saving both count.
    for (const char* secret : {"SECRET-BANNER-1", "PLAYER-SECRET", "SECRET-REWARD-3"}) {
        EXPECT_EQ(dump.find(secret), std::string::npos) << secret;
        for (const auto& l : Log::instance().tail()) { EXPECT_EQ(l.find(secret), std::string::npos) << l; }
    }
    // The units are shown masked, not left out of the dump.
    EXPECT_NE(dump.find("<redacted>"), std::string::npos);
    // The shipped identifiers stay with the shipped file: only the player's own one is saved.
    const std::string saved = read(userFile());
    EXPECT_NE(saved.find("PLAYER-SECRET"), std::string::npos);
    EXPECT_EQ(saved.find("SECRET-BANNER-1"), std::string::npos);
}

TEST_F(SettingsTest, UnreadablePlayerFileIsReportedAndKeptAsideOnSave) {
    // The comma after 800 makes this invalid JSON. Nothing is taken from such a file, so the width
    // is the shipped 1024 although 800 could be made out.
    write(userFile(), R"({"window": {"width": 800,}})");
    Settings s = load();
    EXPECT_EQ(s.window.width, 1024);
    ASSERT_EQ(Log::instance().tail().size(), 1u);
    // rfind with position 0 tests for a prefix: the line must begin with the file's path.
    EXPECT_EQ(Log::instance().tail().front().rfind(userFile().string() + ": ", 0), 0u);
    EXPECT_TRUE(logMentions("using the defaults"));

    s.window.width = 1920;
    // Saving has to put a new file in place of one it could not read, so the old one is first kept
    // under another name for the player to recover. The loop below expects exactly one such copy
    // with its text unchanged.
    ASSERT_TRUE(s.save());
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
        if (e.path().filename().string().rfind("settings.json.invalid-", 0) == 0) {
            ++aside;
            EXPECT_EQ(read(e.path()), R"({"window": {"width": 800,}})");
        }
    }
    EXPECT_EQ(aside, 1);
    EXPECT_EQ(load().window.width, 1920);
}

TEST_F(SettingsTest, ShippedDefaultsAreValid) {
    test::TempFolder data;
    // The data folder is new and empty, so no player file plays a part and the real shipped file
    // is judged alone.
    const Settings s =
        Settings::load(std::filesystem::path(CLOUDHOP_SOURCE_DIR) / "assets/settings.json", DataFolder(data.path()));
    // An empty log means no unknown setting, no refused value and no key bound to two actions. The
    // message is evaluated only on failure, so front() is not called on an empty log.
    EXPECT_TRUE(Log::instance().tail().empty()) << Log::instance().tail().front();
    for (auto action : Settings::kActions) { EXPECT_FALSE(s.keysFor(action).empty()) << action; }
    // The shipped keys take over from the built-in ones: each built-in key stays bound.
    for (const PlayActions::Binding& b : PlayActions::kBuiltIn) {
        const auto& shipped = s.keysFor(b.action);
        for (Key k : b.keys) {
            // Key::None stands for no key, so there is nothing to look for in the shipped list.
            if (k == Key::None) { continue; }
            EXPECT_NE(std::find(shipped.begin(), shipped.end(), keyName(k)), shipped.end())
                << b.action << " lost " << keyName(k);
        }
    }
    EXPECT_FALSE(s.adUnits.banner.empty());
    EXPECT_FALSE(s.social.facebook.empty());
}
