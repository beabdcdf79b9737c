/*
 * Gives UrlOpener a launcher that only records what it is asked to open, so no browser starts. The
 * tests check which addresses reach that launcher, which are turned away and what the log says
 * afterwards. SetUp empties the shared log first, because the assertions count its lines.
 */
#include "engine/platform/UrlOpener.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"

using namespace cloudhop;

namespace {

class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::instance().setEcho(false);
        Log::instance().clear();
    }
    std::vector<std::string> launched;
    // The lambda fills launched through the captured this, so launched is declared first and
    // outlives the opener.
    UrlOpener opener{[this](const std::string& url, std::string&) {
        launched.push_back(url);
        return true;
    }};
};

}  // namespace

TEST_F(UrlOpenerTest, OpensWebAddressesAsTheyAre) {
    const std::vector<std::string> allowed = {
        "https://www.facebook.com/",       "http://example.com", "HTTPS://Example.COM/path?q=1&r=%20x#top",
        "https://user@example.com:8443/a", "http://[::1]:8080/", "http://127.0.0.1/",
    };
    for (const auto& url : allowed) { EXPECT_TRUE(opener.open(url)) << url; }
    EXPECT_EQ(launched, allowed);
    EXPECT_TRUE(Log::instance().tail().empty());
}

TEST_F(UrlOpenerTest, RefusesEverythingElseWithOneLine) {
    // The length 21 keeps the NUL in its entry: 20 characters of address plus the zero byte.
    const std::string refused[] = {
        "javascript:alert(1)",
        "file:///etc/passwd",
        "data:text/html,<script>alert(1)</script>",
        "http://x y",
        "http://x\ty",
        "https://example.com/\nInjected log line",
        std::string("https://example.com/\0", 21),
        "https://example.com/\xc3\xa9",
        "ftp://example.com/",
        "//example.com/",
        "http://",
        "http:///etc/passwd",
        "https://exa_mple.com/",
        "https://-oops.com/",
        "http://example.com:80a/",
        "--help",
        "",
        "https://example.com/" + std::string(3000, 'a'),
    };
    for (const auto& url : refused) {
        // Emptied for each address, so a size of 1 means one line per refusal.
        Log::instance().clear();
        EXPECT_FALSE(opener.open(url)) << url;
        ASSERT_EQ(Log::instance().tail().size(), 1u) << url;
        const std::string& line = Log::instance().tail().front();
        EXPECT_EQ(line.rfind("Refused to open web address", 0), 0u) << line;
        // Without the cast, bytes from 0x80 up would be negative where char is signed and fail the
        // check.
        for (char c : line) { EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "raw control character logged"; }
    }
    EXPECT_TRUE(launched.empty());
}

TEST_F(UrlOpenerTest, FailedLaunchIsReported) {
    UrlOpener failing([](const std::string&, std::string& error) {
        error = "no browser";
        return false;
    });
    EXPECT_FALSE(failing.open("https://example.com/"));
    EXPECT_TRUE(Log::instance().contains("Could not open web address \"https://example.com/\": no browser"));
}
