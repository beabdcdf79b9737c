// The game itself killed with SIGKILL in the middle of what the player does: buying in the shop,
// unlocking heroes, winning a level. After every kill the stored progress must hold each change whole
// or not at all, so no coin is ever lost or kept for nothing. Each cycle seeds the store, starts the
// real binary on a scripted run, waits for its first write to reach the file, lets it go on for a
// random moment and kills it. The file lives in memory (a kill leaves the page cache, so only the
// order of writes is on trial; power cuts are PowerCutTest's). CLOUDHOP_GAME_KILLS sets the cycles per
// path for a longer campaign (scripts/crash-game); CLOUDHOP_GAME_BINARY runs another build of the game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/SqlitePrefStore.h"
#include "engine/platform/TempFolder.h"
#include "engine/runner/RunJournal.h"

using namespace cloudhop;

namespace {

using Values = std::map<std::string, int32_t>;

const std::filesystem::path kSource = CLOUDHOP_SOURCE_DIR;

int cyclesPerPath() {
    const char* n = std::getenv("CLOUDHOP_GAME_KILLS");
    return n ? std::max(1, std::atoi(n)) : 25;
}

std::string binary() {
    const char* b = std::getenv("CLOUDHOP_GAME_BINARY");
    return b && *b ? b : CLOUDHOP_BINARY;
}

/// The line of 16 hexadecimal digits in a run's output: its state hash.
std::string hashLine(const std::string& out) {
    size_t from = 0;
    while (from < out.size()) {
        const size_t nl = std::min(out.find('\n', from), out.size());
        const std::string line = out.substr(from, nl - from);
        if (line.size() == 16 && line.find_first_not_of("0123456789abcdef") == std::string::npos) { return line; }
        from = nl + 1;
    }
    return "(no hash in: " + out + ")";
}

int journalKills() {
    const char* n = std::getenv("CLOUDHOP_JOURNAL_KILLS");
    return n ? std::max(1, std::atoi(n)) : 6;
}

struct Ran {
    int code = -1;
    std::string out;  ///< stdout and stderr
};

Ran runGame(const std::vector<std::string>& args) {
    std::string cmd = "'" + binary() + "' --headless";
    for (const auto& a : args) { cmd += " '" + a + "'"; }
    Ran r;
    FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
    if (!p) { return r; }
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) { r.out.append(buf, n); }
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

/// The database's change counter (its header's bytes 24 to 27), which every commit moves on; -1 when
/// it cannot be read. File times can stay the same across commits close together.
int64_t stamp(const std::filesystem::path& p) {
    const int fd = ::open(p.c_str(), O_RDONLY);
    if (fd < 0) { return -1; }
    unsigned char b[4] = {};
    const bool ok = ::pread(fd, b, sizeof b, 24) == static_cast<ssize_t>(sizeof b);
    ::close(fd);
    return ok ? (int64_t{b[0]} << 24 | int64_t{b[1]} << 16 | int64_t{b[2]} << 8 | int64_t{b[3]}) : -1;
}

struct Outcomes {
    int cycles = 0, killed = 0, finished = 0;
    int none = 0, all = 0, some = 0;  ///< changes kept: none, every one of the run's, some of them
    int broken = 0;                   ///< a change kept in part
};

class CrashGame : public ::testing::Test {
protected:
    void SetUp() override { Log::instance().setEcho(false); }

    std::filesystem::path data() const { return folder.path() / "data"; }
    std::filesystem::path db() const { return data() / SqlitePrefStore::kFileName; }

    void seed(const Values& values) {
        std::filesystem::create_directories(data());
        SqlitePrefStore s(db());
        ASSERT_TRUE(s.persistent());
        PrefStore::Batch all(s);
        s.deleteAll();
        for (const auto& [k, v] : values) { s.setInt(k, v); }
    }

    Values stored() const {
        Values v;
        for (const auto& [k, x] : SqlitePrefStore(db()).all()) { v[k] = x; }
        return v;
    }

    std::filesystem::path script(const std::string& text) const {
        auto path = folder.path() / "input.txt";
        std::ofstream(path) << text;
        return path;
    }

    /// Runs the game with `args`; once its first write reaches the file, waits up to `window` more
    /// and kills it. False when it ended by itself first (or was never seen writing).
    bool runAndKill(std::vector<std::string> args, std::chrono::microseconds window) {
        const auto before = stamp(db());
        args.insert(args.begin(), {binary(), "--headless", "--data-dir", data().string()});
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (auto& a : args) { argv.push_back(a.data()); }
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            const int devnull = ::open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            execv(argv[0], argv.data());
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int status = 0;
        bool exited = false;
        while (stamp(db()) == before) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) { break; }
        }
        if (!exited) {
            const auto killAt = std::chrono::steady_clock::now() +
                                std::chrono::microseconds(rng() % static_cast<uint64_t>(window.count() + 1));
            while (std::chrono::steady_clock::now() < killAt) {}
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    void count(Outcomes& o, bool killed) {
        ++o.cycles;
        (killed ? o.killed : o.finished)++;
    }

    static void report(const char* path, const Outcomes& o, const std::string& extra = {}) {
        std::printf("crash-game %s: %d cycles, %d killed, %d ended by themselves; kept none %d, all %d, some %d; "
                    "kept in part %d%s\n",
                    path, o.cycles, o.killed, o.finished, o.none, o.all, o.some, o.broken, extra.c_str());
    }

    test::TempFolder folder{test::TempFolder::inMemory()};
    std::mt19937_64 rng{20270105};
};

// Lives at 20 coins and bullets at 5, bought in turn every frame: whatever the kill interrupts, the
// coins spent are exactly the price of what was bought.
TEST_F(CrashGame, APurchaseKeepsItsCoinsAndItsItemTogether) {
    constexpr int kCoins = 1000000, kLives = 10, kBullets = 3, kLifePrice = 20, kBulletPrice = 5;
    std::string clicks = "3 click ShopButton\n";
    for (int f = 5; f < 4000; ++f) {
        clicks += std::to_string(f) + (f % 2 ? " click BuyLife\n" : " click BuyBullet\n");
    }
    const auto input = script(clicks);
    Outcomes o;
    int64_t bought = 0, coinsLost = 0;
    for (int cycle = 0; cycle < cyclesPerPath(); ++cycle) {
        seed({{"Coins", kCoins}, {"Lives", kLives}, {"Bullets", kBullets}});
        count(o, runAndKill({"--scene", "MainMenu", "--frames", "4100", "--input", input.string()},
                            std::chrono::microseconds(30000)));
        const Values v = stored();
        const int64_t lives = v.at("Lives") - kLives, bullets = v.at("Bullets") - kBullets;
        const int64_t spent = kCoins - static_cast<int64_t>(v.at("Coins"));
        const int64_t paidFor = lives * kLifePrice + bullets * kBulletPrice;
        bought += lives + bullets;
        coinsLost += spent - paidFor;
        if (spent != paidFor) { ++o.broken; }
        (lives + bullets == 0 ? o.none : o.some)++;
        EXPECT_EQ(spent, paidFor) << "cycle " << cycle << ": " << lives << " lives and " << bullets << " bullets";
    }
    report("shop", o, ", " + std::to_string(bought) + " purchases kept, " + std::to_string(coinsLost) + " coins lost");
    EXPECT_GT(o.killed, o.cycles / 2) << "the kills should land while the shop is buying";
    EXPECT_EQ(coinsLost, 0);
}

// Two heroes bought in two frames running: each hero's unlock and its price are kept together.
TEST_F(CrashGame, AHeroUnlockKeepsItsCoinsAndItsUnlockTogether) {
    constexpr int kCoins = 1000;
    const std::map<std::string, int> price = {{"Character2", 60}, {"Character3", 120}};
    const auto input = script("3 click CharactersButton\n5 click Character2\n6 click Character3\n");
    Outcomes o;
    int64_t coinsLost = 0;
    for (int cycle = 0; cycle < cyclesPerPath(); ++cycle) {
        seed({{"Coins", kCoins}});
        count(o, runAndKill({"--scene", "MainMenu", "--frames", "20000", "--input", input.string()},
                            std::chrono::microseconds(400)));
        const Values v = stored();
        int64_t paidFor = 0;
        int unlocked = 0;
        for (const auto& [key, p] : price) {
            if (v.count(key) && v.at(key) == 1) {
                paidFor += p;
                ++unlocked;
            }
        }
        const int64_t spent = kCoins - static_cast<int64_t>(v.at("Coins"));
        coinsLost += spent - paidFor;
        if (spent != paidFor) { ++o.broken; }
        (unlocked == 0 ? o.none : unlocked == 2 ? o.all : o.some)++;
        EXPECT_EQ(spent, paidFor) << "cycle " << cycle << ": " << unlocked << " heroes unlocked";
    }
    report("unlock", o, ", " + std::to_string(coinsLost) + " coins lost");
    EXPECT_GT(o.killed, o.cycles / 2);
    EXPECT_EQ(coinsLost, 0);
}

// World 1's first level won by its replay: the coins, points and bullets of the win are kept only
// together with the level it opens.
TEST_F(CrashGame, AWinKeepsItsCountersOnlyWithTheLevelItOpens) {
    const Values start = {{"Coins", 7}, {"Points", 11}, {"Bullets", 2}, {"1", 1}};
    const std::vector<std::string> args = {"--level",  "world1-1",
                                           "--frames", "12000",
                                           "--input",  (kSource / "tests/scenarios/inputs/world1-1.in").string()};
    // The run left alone shows what a whole win stores.
    seed(start);
    {
        std::vector<std::string> full = args;
        full.insert(full.begin(), {binary(), "--headless", "--data-dir", data().string()});
        std::string cmd;
        for (const auto& a : full) { cmd += "'" + a + "' "; }
        ASSERT_EQ(std::system((cmd + ">/dev/null 2>&1").c_str()), 0) << cmd;
    }
    const Values won = stored();
    ASSERT_EQ(won.at("1"), 2) << "the replay wins the level";
    ASSERT_NE(won.at("Coins"), start.at("Coins"));
    Outcomes o;
    for (int cycle = 0; cycle < cyclesPerPath(); ++cycle) {
        seed(start);
        count(o, runAndKill(args, std::chrono::microseconds(400)));
        const Values v = stored();
        if (v == start) {
            ++o.none;
        } else if (v == won) {
            ++o.all;
        } else {
            ++o.broken;
            ADD_FAILURE() << "cycle " << cycle << ": coins " << v.at("Coins") << ", level progress "
                          << (v.count("1") ? v.at("1") : 0) << " kept part of the win";
        }
    }
    report("win", o);
    EXPECT_GT(o.killed, o.cycles / 2);
}

// A level played with its run kept, killed at a random moment: the run resumed after the kill stands
// exactly where the same input left alone stood at the last kept frame (the state hash says so), and
// the resume leaves the stored progress as the kill left it. CLOUDHOP_JOURNAL_KILLS sets the cycles
// (scripts/journal-kill-campaign runs hundreds).
TEST_F(CrashGame, AKilledRunResumesWhereItsLastKeptFrameStood) {
    const std::string input = (kSource / "tests/scenarios/inputs/world1-1.in").string();
    const std::vector<std::string> args = {"--level", "world1-1", "--frames", "1600", "--input", input, "--journal"};
    std::map<std::string, std::string> reference;  // frame -> hash of the run left alone
    auto hashAt = [&](const std::string& frame) {
        auto it = reference.find(frame);
        if (it != reference.end()) { return it->second; }
        const Ran r = runGame({"--level", "world1-1", "--frames", frame, "--input", input, "--state-hash"});
        EXPECT_EQ(r.code, 0) << r.out;
        return reference[frame] = hashLine(r.out);
    };
    Outcomes o;
    int resumed = 0, nothing = 0;
    std::set<std::string> frames;
    for (int cycle = 0; cycle < journalKills(); ++cycle) {
        seed({});
        count(o, runAndKill(args, std::chrono::microseconds(25000)));
        const Values before = stored();
        const Ran r = runGame({"--resume", "--data-dir", data().string(), "--state-hash"});
        EXPECT_EQ(stored(), before) << "cycle " << cycle << ": the resume changed the stored progress";
        if (r.code == 1) {  // killed before the run began or after it was won
            ++nothing;
            continue;
        }
        ASSERT_EQ(r.code, 0) << r.out;
        const size_t at = r.out.find(" at frame ");
        ASSERT_NE(at, std::string::npos) << r.out;
        const std::string frame = r.out.substr(at + 10, r.out.find('\n', at) - at - 10);
        const std::string hash = hashLine(r.out);
        EXPECT_EQ(hash, hashAt(frame)) << "cycle " << cycle << ": resumed at frame " << frame;
        frames.insert(frame);
        ++resumed;
    }
    report("journal", o,
           ", " + std::to_string(resumed) + " resumed at " + std::to_string(frames.size()) + " different frames, " +
               std::to_string(nothing) + " with nothing to resume");
    EXPECT_GT(resumed, 0);
}

}  // namespace
