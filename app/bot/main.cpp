// cloudhop-bot: searches a level for a win from nothing and writes it as an input file the game
// replays, with a report of what the search met on the way (docs/bot.md).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../DefaultAssets.h"
#include "bot/BotReport.h"
#include "bot/BotSearch.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/runner/RunGuard.h"

namespace {

void usage() {
    std::fputs("usage: cloudhop-bot --level NAME|PATH.tmx --out FILE [--budget SECONDS] [--seed N] [--jobs N]\n"
               "                    [--assets DIR] [--report FILE] [--after-win ROLLOUTS]\n"
               "exit: 0 a win was written, 1 no win (budget, or the level cannot be won), 2 bad command line,\n"
               "      3 the level was refused, 4 a file could not be written\n",
               stderr);
}

// Accepts a string only if strtod used all of it: "90s" stops at the s and is refused. The empty
// string needs its own test, since there end already points at the terminator and the value 0
// would pass where lo is 0. NaN fails both comparisons. out is written even on refusal, so read it
// only after true.
bool parseNumber(const std::string& s, double lo, double hi, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && *end == '\0' && out >= lo && out <= hi;
}

// Flushes before reading the stream's state, because a full disk may not show until the buffered
// text is pushed out. A file that could not be opened comes back false as well.
bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

int runMain(int argc, char** argv) {
    using namespace cloudhop;
    using namespace cloudhop::bot;
    std::vector<std::string> args(argv + 1, argv + argc);
    SearchOptions o;
    o.assetsRoot = defaultAssets();
    std::string out, report;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            usage();
            return 0;
        }
        // Every option but help takes a value, so this test comes before the name is looked at; an
        // unknown option in last place is therefore reported as lacking a value.
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "cloudhop-bot: %s needs a value\n", a.c_str());
            usage();
            return 2;
        }
        // Moves i past the value, whatever it looks like: "--out --seed" names a file "--seed".
        const std::string& v = args[++i];
        double n = 0;
        if (a == "--level") {
            o.level = v;
        } else if (a == "--out") {
            out = v;
        } else if (a == "--report") {
            report = v;
        } else if (a == "--assets") {
            o.assetsRoot = v;
        } else if (a == "--budget") {
            if (!parseNumber(v, 0.5, 86400, n)) {
                std::fputs("cloudhop-bot: --budget takes seconds, from 0.5 to 86400\n", stderr);
                return 2;
            }
            o.budgetSeconds = n;
        } else if (a == "--seed") {
            // The cast drops any fraction, so 1.5 becomes 1, differs and is refused, while 1e3
            // passes as 1000. The range is tested first because casting an out-of-range double is
            // undefined; up to 1e15 a double holds each whole number exactly.
            if (!parseNumber(v, 0, 1e15, n) || n != static_cast<double>(static_cast<uint64_t>(n))) {
                std::fputs("cloudhop-bot: --seed takes a whole number\n", stderr);
                return 2;
            }
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--after-win") {
            if (!parseNumber(v, 0, 1e9, n) || n != static_cast<double>(static_cast<int64_t>(n))) {
                std::fputs("cloudhop-bot: --after-win takes a count of rollouts\n", stderr);
                return 2;
            }
            o.afterWin = static_cast<int64_t>(n);
        } else if (a == "--jobs") {
            if (!parseNumber(v, 1, 64, n) || n != static_cast<double>(static_cast<int>(n))) {
                std::fputs("cloudhop-bot: --jobs takes a count from 1 to 64\n", stderr);
                return 2;
            }
            o.jobs = static_cast<int>(n);
        } else {
            std::fprintf(stderr, "cloudhop-bot: unknown option %s\n", a.c_str());
            usage();
            return 2;
        }
    }
    // Tested after the loop so that the options may come in any order.
    if (o.level.empty() || out.empty()) {
        std::fputs("cloudhop-bot: --level and --out are needed\n", stderr);
        usage();
        return 2;
    }
    // Thousands of rollouts would each repeat the level's own log lines.
    Log::instance().setEcho(false);
    SearchResult result;
    try {
        result = BotSearch::run(o);
    } catch (const ContentError& e) {
        std::fprintf(stderr, "Content refused: %s\n", e.what());
        return 3;
    }
    // Starts from the search's outcome; a failed write below replaces it with 4, whether or not
    // there was a win.
    int rc = result.bestWin ? 0 : 1;
    if (result.bestWin && !writeFile(out, BotSearch::winScript(result, *result.bestWin, o.level))) {
        std::fprintf(stderr, "cloudhop-bot: could not write %s\n", out.c_str());
        rc = 4;
    }
    // Written with or without a win, and still tried when the win file failed, so one run can
    // print both messages.
    if (!report.empty() && !writeFile(report, json::write(BotReport::build(o, result), 1) + "\n")) {
        std::fprintf(stderr, "cloudhop-bot: could not write %s\n", report.c_str());
        rc = 4;
    }
    // Time and rollouts come from the first win, frames from the best one, which may be a later
    // run. This branch counts on firstWin being set whenever bestWin is.
    if (result.bestWin) {
        std::printf("%s: won in %.1f s (%llu rollouts); best win %u frames; %zu deaths\n", o.level.c_str(),
                    result.firstWin->seconds, static_cast<unsigned long long>(result.firstWin->rollouts),
                    result.bestWin->frames, result.deaths.size());
    } else {
        std::printf("%s: %s: %s\n", o.level.c_str(), BotReport::verdictName(result.verdict), result.cause.c_str());
    }
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    return cloudhop::RunGuard::run("cloudhop-bot", [&] { return runMain(argc, argv); });
}
