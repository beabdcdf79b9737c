/*
 * Keeps the mode that decides what a failed check does, and the file and line of each site already
 * logged. Check::fail looks a site up through reported and then calls report, which throws or
 * logs.
 */
#include "engine/core/Check.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/core/Log.h"

namespace cloudhop {

namespace {
#ifdef NDEBUG
Check::Mode gMode = Check::Mode::LogOnce;
#else
Check::Mode gMode = Check::Mode::Throw;
#endif

std::set<std::pair<std::string, int>>& reportedSites() {
    static std::set<std::pair<std::string, int>> sites;
    return sites;
}

/// "src/engine/core/World.cpp" rather than the build machine's whole path.
std::string shortPath(const char* file) {
    std::string f(file);
    const size_t src = f.rfind("/src/");
    const size_t tests = f.rfind("/tests/");
    // The later marker wins: "/src/game/tests/A.cpp" becomes "tests/A.cpp". npos is the largest
    // size_t, so a missing marker must be ruled out before taking the maximum.
    const size_t cut = src == std::string::npos ? tests : (tests == std::string::npos ? src : std::max(src, tests));
    return cut == std::string::npos ? f : f.substr(cut + 1);
}
}  // namespace

Check::Mode Check::mode() { return gMode; }
void Check::setMode(Mode m) { gMode = m; }
void Check::forgetReports() { reportedSites().clear(); }

bool Check::reported(const char* file, int line) { return reportedSites().count({file, line}) > 0; }

bool Check::report(const char* condition, const char* file, int line, const std::string& message) {
    std::string text = shortPath(file) + ":" + std::to_string(line) + ": check failed: " + condition;
    if (!message.empty()) { text += ": " + message; }
    // Throws before the site is recorded, so a strict build fails every time.
    if (gMode == Mode::Throw) { throw CheckFailure(text); }
    reportedSites().insert({file, line});
    logLine(text);
    return false;
}

}  // namespace cloudhop
