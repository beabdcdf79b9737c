/*
 * Checks which names a DataFolder turns into paths under its root, and which it refuses with a
 * reason. The fixture fills a temporary folder with links that stay inside, lead out or dangle.
 * The same folder then serves the screenshot path tests, while resolve is tested on its own with a
 * given folder and with the platform's default.
 */
#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/platform/ScreenshotPath.h"
#include "engine/platform/TempFolder.h"

using namespace cloudhop;
namespace fs = std::filesystem;

namespace {

// A data folder with links of every kind in it, and a place outside it that they may point at.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(outside.path() / "dir");
        std::ofstream(outside.path() / "file.png") << "x";
        fs::create_directories(inside.path() / "shots");
        fs::create_directory_symlink(outside.path() / "dir", inside.path() / "out");
        fs::create_symlink(outside.path() / "file.png", inside.path() / "evil.png");
        // The target is never created, so this link is refused as leading nowhere rather than
        // outside.
        fs::create_symlink(outside.path() / "not-yet.png", inside.path() / "dangling.png");
        fs::create_directory_symlink(inside.path() / "shots", inside.path() / "alias");
        // A relative target is read from the link's own folder, so shots/up is the data folder
        // itself.
        fs::create_directory_symlink("..", inside.path() / "shots" / "up");
    }

    // inside must be declared before folder, which is built from its path.
    test::TempFolder inside, outside;
    DataFolder folder{inside.path()};
};

}  // namespace

TEST_F(DataFolderTest, AcceptsNamesThatStayInside) {
    // The root is compared in canonical form because the temporary path may itself pass through
    // links.
    const fs::path root = fs::canonical(inside.path());
    EXPECT_EQ(folder.root(), root);
    EXPECT_EQ(folder.path("settings.json"), root / "settings.json");
    EXPECT_EQ(folder.path("shots/1_Phone.png"), root / "shots/1_Phone.png");
    EXPECT_EQ(folder.path("./progress.db"), root / "progress.db");
    // The link is followed only for the check: the result keeps the name alias and does not become
    // shots/a.png.
    EXPECT_EQ(folder.path("alias/a.png"), root / "alias/a.png");  // a link that stays inside
    EXPECT_EQ(folder.path("shots/up/a.png"), root / "shots/up/a.png");
    EXPECT_EQ(folder.path("new-folder/x.png"), root / "new-folder/x.png");
}

TEST_F(DataFolderTest, RefusesNamesThatLeaveOrNameNothing) {
    // Each name is paired with a word its refusal must contain. A written '..' is refused even
    // where it would land inside, as in shots/../x.png, though the link shots/up is accepted.
    const std::pair<std::string, const char*> refused[] = {
        {"", "empty"},
        {"/etc/passwd", "absolute"},
        {"..", "'..'"},
        {"../x.png", "'..'"},
        {"shots/../../x.png", "'..'"},
        {"shots/../x.png", "'..'"},
        {".", "folder"},
        {"shots/", "folder"},
        {std::string("a\nb.png"), "control"},
        {std::string("a\x7f"
                     "b"),
         "control"},
        {"out/x.png", "outside"},
        {"evil.png", "outside"},
        {"dangling.png", "nowhere"},
    };
    for (const auto& [name, why] : refused) {
        std::string refusal;
        EXPECT_FALSE(folder.path(name, &refusal)) << name;
        EXPECT_NE(refusal.find(why), std::string::npos) << name << ": " << refusal;
    }
    // The explicit length keeps the zero byte in the string; without it the name would end at "a".
    EXPECT_FALSE(folder.path(std::string("a\0b", 3)));
}

TEST(DataFolder, ResolveCreatesTheOverrideOrUsesThePlatformFolder) {
    test::TempFolder tmp;
    std::string error;
    auto given = DataFolder::resolve((tmp / "a/b/data").string(), error);
    ASSERT_TRUE(given) << error;
    EXPECT_TRUE(fs::is_directory(tmp / "a/b/data"));
    EXPECT_EQ(given->root(), fs::canonical(tmp / "a/b/data"));

    std::ofstream(tmp / "plain-file") << "x";
    EXPECT_FALSE(DataFolder::resolve((tmp / "plain-file").string(), error));
    EXPECT_NE(error.find("plain-file"), std::string::npos);

    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", (tmp / "xdg").c_str(), 1);
    auto platform = DataFolder::resolve("", error);
    // The variable is put back before the ASSERT below, which could leave the test early. One that
    // was unset is unset again, not left empty.
    if (old) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    ASSERT_TRUE(platform) << error;
    // canonical throws on a missing path, so this also shows that resolve created the folder.
    EXPECT_EQ(platform->root(), fs::canonical(tmp / "xdg/Cloudhop/Cloudhop"));
}

TEST_F(DataFolderTest, ScreenshotsArePngFilesInsideTheFolder) {
    const fs::path root = fs::canonical(inside.path());
    // One leading slash is dropped, .png is accepted in either case, and a name with no extension
    // gains it. Another extension is refused, not replaced.
    EXPECT_EQ(resolveScreenshotPath(folder, "/1_PhoneX.png"), root / "1_PhoneX.png");
    EXPECT_EQ(resolveScreenshotPath(folder, "Icon1024.PNG"), root / "Icon1024.PNG");
    EXPECT_EQ(resolveScreenshotPath(folder, "/shots/FratureImage"), root / "shots/FratureImage.png");
    for (const char* bad :
         {"/progress.db", "settings.json", "//etc/x.png", "/../x.png", "/out/x.png", "/evil.png", "", "/"}) {
        std::string refusal;
        EXPECT_FALSE(resolveScreenshotPath(folder, bad, &refusal)) << bad;
        EXPECT_FALSE(refusal.empty()) << bad;
    }
}
