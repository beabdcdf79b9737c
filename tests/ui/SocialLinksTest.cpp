/*
 * Checks which social links the start menu passes to the browser and what it logs about the ones
 * it refuses. The fixture writes a real settings file, puts the loaded settings and a platform
 * with a recording opener into the world's services, then steps the loop once before a test
 * presses a button. Opened addresses land in `opened`, while complaints go to the process-wide
 * log, which is why counts are taken only after a clear.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "ui/MainMenu_StartMenu.h"

using namespace cloudhop;

namespace {

class SocialLinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::instance().setEcho(false);
        Log::instance().clear();
        // The process id keeps test processes that run side by side out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("cloudhop-social-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// A start menu whose links come from a settings file holding `social`.
    MainMenu_StartMenu& menu(const std::string& social, const std::string& sceneFacebook = "") {
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // it is loaded.
        std::ofstream(dir / "settings.json") << R"({"social": )" << social << "}";
        settings = Settings::load(dir / "settings.json", dir / "absent.json");
        world.services().settings = &settings;
        world.services().platform = &platform;
        MainMenu_StartMenu& m = world.create("StartMenu").add<MainMenu_StartMenu>();
        m.facebookLink = sceneFacebook;
        loop.step();
        return m;
    }

    std::filesystem::path dir;
    std::vector<std::string> opened;
    // Reports success without starting a browser. The callback writes to `opened`, which is
    // declared earlier and so outlives the platform.
    Platform platform{std::nullopt, std::make_unique<UrlOpener>([this](const std::string& url, std::string&) {
                          opened.push_back(url);
                          return true;
                      }),
                      nullptr};
    Settings settings;
    World world;
    FrameLoop loop{world};
};

}  // namespace

TEST_F(SocialLinksTest, LinksFromTheSettingsOpenInTheBrowser) {
    MainMenu_StartMenu& m =
        menu(R"({"facebook": "https://facebook.example/cloudhop", "twitter": "http://t.example/"})");
    m.OpenFacebook();
    m.OpenTwitter();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://facebook.example/cloudhop", "http://t.example/"}));
}

TEST_F(SocialLinksTest, AMalformedOrNonWebLinkIsRefusedOnceAndItsButtonDoesNothing) {
    for (const char* bad : {"\"javascript:alert(1)\"", "\"file:///etc/passwd\"", "\"http//missing-colon\"",
                            "\"https://\"", "\"https://a b.example/\""}) {
        // Drops the previous link's complaint, so the count of one below belongs to this link
        // alone.
        Log::instance().clear();
        MainMenu_StartMenu& m = menu(std::string(R"({"facebook": )") + bad + "}");
        EXPECT_EQ(Log::instance().tail().size(), 1u) << bad;
        EXPECT_NE(Log::instance().tail().front().find("social.facebook"), std::string::npos) << bad;
        m.OpenFacebook();
        EXPECT_TRUE(opened.empty()) << bad;
        EXPECT_EQ(Log::instance().tail().size(), 1u) << "pressing it says nothing more: " << bad;
        // The next round adds another menu to the same world, so this one goes first.
        world.destroyNow(m.gameObject());
    }
}

TEST_F(SocialLinksTest, ALinkSetInTheSceneIsCheckedWhenPressed) {
    MainMenu_StartMenu& m = menu("{}", "ftp://files.example/");
    m.OpenFacebook();
    EXPECT_TRUE(opened.empty());
    // Stops the test here on a wrong count, because front() on an empty log would be undefined.
    ASSERT_EQ(Log::instance().tail().size(), 1u);
    EXPECT_NE(Log::instance().tail().front().find("Refused to open web address"), std::string::npos);
}
