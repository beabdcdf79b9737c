/*
 * Runs moveAside on real files in a temporary folder and checks the new name, the contents and
 * what stays behind. The first test calls it three times with one fixed time, and each call
 * depends on the files the earlier ones left. The second covers failure, where the result is empty
 * and the reason comes back in the error string.
 */
#include "engine/platform/MoveAside.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/TempFolder.h"

using namespace cloudhop;

namespace {

void touch(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

std::string read(const std::filesystem::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(MoveAside, DatedNameWithCounterAndCompanionsFollow) {
    test::TempFolder folder;
    const auto file = folder / "progress.db";
    std::tm when{};
    when.tm_year = 2024 - 1900;
    // Months count from 0, so 2 is March and the stamp reads 0307.
    when.tm_mon = 2;
    when.tm_mday = 7;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 3;
    when.tm_isdst = -1;
    const auto now = std::chrono::system_clock::from_time_t(std::mktime(&when));
    const std::string stamp = folder.path().string() + "/progress.db.corrupt-20240307-090503";

    touch(file, "first");
    std::string error;
    auto a = moveAside(file, "corrupt", {"-journal"}, now, error);
    ASSERT_TRUE(a) << error;
    EXPECT_EQ(a->string(), stamp);
    EXPECT_FALSE(std::filesystem::exists(file));

    // Same second again, and a journal of the second file: the name gets a counter, the journal follows.
    touch(file, "second");
    touch(folder / "progress.db-journal", "journal");
    // No -wal file exists here, so a listed companion that is absent must not fail the move.
    auto b = moveAside(file, "corrupt", {"-journal", "-wal"}, now, error);
    ASSERT_TRUE(b) << error;
    EXPECT_EQ(b->string(), stamp + "-2");
    EXPECT_EQ(read(stamp), "first");
    EXPECT_EQ(read(stamp + "-2"), "second");
    EXPECT_EQ(read(stamp + "-2-journal"), "journal");
    EXPECT_FALSE(std::filesystem::exists(folder / "progress.db-journal"));

    // A name whose companion slot is taken is skipped too, so nothing is ever overwritten.
    touch(stamp + "-3-journal", "someone else's");
    touch(file, "third");
    // The plain stamp and -2 are taken by the first two files; -3 is free itself but its -journal
    // is not, so the search ends at -4.
    auto c = moveAside(file, "corrupt", {"-journal"}, now, error);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->string(), stamp + "-4");
    EXPECT_EQ(read(stamp + "-3-journal"), "someone else's");
}

TEST(MoveAside, MissingFileIsAnError) {
    test::TempFolder folder;
    std::string error;
    EXPECT_FALSE(moveAside(folder / "absent", "corrupt", {}, std::chrono::system_clock::now(), error));
    EXPECT_FALSE(error.empty());
}
