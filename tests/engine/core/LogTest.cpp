/*
 * Sends one info line and one plain line through the shared log and compares what reaches stderr,
 * the log file and the lines kept in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

using namespace cloudhop;

namespace {

class LogTest : public ::testing::Test {
protected:
    // One log serves the whole process, so TearDown has to put its settings back for later tests.
    Log& log = Log::instance();
    std::filesystem::path file = std::filesystem::temp_directory_path() / "cloudhop-logtest.log";

    void SetUp() override {
        std::filesystem::remove(file);
        log.clear();
        log.setEcho(true);
    }
    void TearDown() override {
        // Closed before the removal below, since some platforms refuse to delete an open file.
        log.closeFile();
        log.setVerbose(false);
        log.setEcho(false);
        std::filesystem::remove(file);
    }
    std::string terminalOf(bool verbose) {
        log.setVerbose(verbose);
        ::testing::internal::CaptureStderr();
        logInfo("Unlock new level");
        logLine("There is no scene named 'x'");
        return ::testing::internal::GetCapturedStderr();
    }
};

}  // namespace

TEST_F(LogTest, TheTerminalShowsWarningsAndTheFileAndTailKeepEverything) {
    ASSERT_TRUE(log.openFile(file.string()));
    EXPECT_EQ(terminalOf(false), "There is no scene named 'x'\n");
    EXPECT_EQ(terminalOf(true), "Unlock new level\nThere is no scene named 'x'\n");
    // One from each terminalOf call, so the line hidden from the terminal was counted too.
    EXPECT_EQ(log.count("Unlock new level"), 2u);
    // Closing first makes sure buffered text is in the file before it is read.
    log.closeFile();
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "Unlock new level\nThere is no scene named 'x'\nUnlock new level\nThere is no scene named 'x'\n");
}

TEST_F(LogTest, AnUnwritableLogFileLeavesTheTerminalWorking) {
    // The folder does not exist, so opening fails.
    EXPECT_FALSE(log.openFile((std::filesystem::temp_directory_path() / "no-such-folder-cloudhop" / "x.log").string()));
    EXPECT_EQ(terminalOf(false), "There is no scene named 'x'\n");
}
