#pragma once
// A seeded player for soak runs: an input file that mostly runs right, jumps often (some long, some
// short), punches and shoots, now and then turns back, drops down or pauses and resumes, and keeps
// pressing Continue (ignored until the game-over panel shows) and the finish panel's Next. Even seeds
// play on the keyboard, odd seeds on the touch buttons only (a key would hide them). It plays badly
// enough to die and well enough to win, and the same seed always writes the same file.
#include <cstdint>
#include <random>
#include <sstream>
#include <string>

namespace cloudhop::test {

class SoakBot {
public:
    static std::string script(uint64_t seed, int frames) {
        std::mt19937_64 rng(seed);
        const bool touch = seed % 2 == 1;
        auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
        std::ostringstream out;
        out << "# soak bot, seed " << seed << (touch ? ", touch buttons\n" : ", keyboard\n");
        // One control, held or let go: a key, or the touch button of the same action.
        auto control = [&](int f, const char* key, const char* button, bool down) {
            if (touch) {
                out << f << (down ? " hold " : " release ") << button << "\n";
            } else {
                out << f << (down ? " down " : " up ") << key << "\n";
            }
        };
        bool right = false;
        int jumpUp = -1, leftUp = -1, resumeAt = -1;
        for (int f = 1; f <= frames; ++f) {
            if (!right && leftUp < 0) {
                control(f, "Right", "Right", true);
                right = true;
            }
            if (f == jumpUp) { control(f, "Space", "Jump", false); }
            if (f == leftUp) {
                control(f, "Left", "Left", false);
                leftUp = -1;
            }
            if (f == resumeAt) {
                out << f << " click Resume\n";
                resumeAt = -1;
            }
            if (f > jumpUp && chance(6)) {
                control(f, "Space", "Jump", true);
                jumpUp = f + 1 + static_cast<int>(rng() % (chance(50) ? 4 : 30));
            }
            if (f > jumpUp && f + 1 < frames) {
                if (chance(2)) {
                    control(f, "X", "Punch", true);
                    control(f + 1, "X", "Punch", false);
                } else if (chance(1)) {
                    control(f, "F", "Shoot", true);
                    control(f + 1, "F", "Shoot", false);
                }
            }
            if (right && leftUp < 0 && chance(1)) {
                control(f, "Right", "Right", false);
                control(f, "Left", "Left", true);
                right = false;
                leftUp = f + 5 + static_cast<int>(rng() % 40);
            }
            if (f % 47 == 0 && f + 8 < frames && chance(20)) {
                control(f, "S", "Down", true);
                control(f + 8, "S", "Down", false);
            }
            if (resumeAt < 0 && f % 997 == 0 && chance(50)) {
                if (touch) {
                    out << f << " click PauseButton\n";
                } else {
                    out << f << " press Escape\n";
                }
                resumeAt = f + 30;
            }
            if (f % 90 == 0) { out << f << " click Continue\n"; }
            if (f % 600 == 300) { out << f << " click FinishNext\n"; }
        }
        return out.str();
    }
};

}  // namespace cloudhop::test
