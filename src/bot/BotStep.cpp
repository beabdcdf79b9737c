/*
 * Writes a plan as key edges, one line for each change of a key, by walking the steps frame by
 * frame and comparing the wanted state with what is already held.
 */
#include "bot/BotStep.h"

#include <array>
#include <sstream>

namespace cloudhop::bot {

namespace {

enum Control { kLeft, kRight, kJump, kDown, kPunch, kShoot, kControls };
// Indexed by Control, so the names must stay in the enum's order.
constexpr std::array<const char*, kControls> kKeyNames = {"Left", "Right", "Space", "S", "X", "F"};

}  // namespace

uint64_t planFrames(const BotPlan& plan) {
    uint64_t n = 0;
    for (const BotStep& s : plan) { n += s.frames; }
    return n;
}

std::string planScript(const BotPlan& plan, uint64_t firstFrame, const std::vector<std::string>& header) {
    std::ostringstream out;
    for (const std::string& line : header) { out << "# " << line << "\n"; }
    std::array<bool, kControls> held{};
    uint64_t frame = firstFrame;
    auto set = [&](Control c, bool down, uint64_t at) {
        if (held[c] == down) { return; }
        held[c] = down;
        out << at << (down ? " down " : " up ") << kKeyNames[c] << "\n";
    };
    // A step of 5 frames with jump 5 that starts at frame 100 presses Space at 100 and lets go at
    // 104, so the next step can press it again at 105.
    for (const BotStep& s : plan) {
        for (uint32_t i = 0; i < s.frames; ++i) {
            const uint64_t f = frame + i;
            set(kLeft, s.move < 0, f);
            set(kRight, s.move > 0, f);
            // A jump is a press: the button is let go at least a frame before the next one goes down.
            set(kJump, s.jump > 0 && i < s.jump && i + 1 < s.frames, f);
            set(kDown, s.drop != 0, f);
            set(kPunch, s.punch != 0 && i == 0, f);
            set(kShoot, s.shoot != 0 && i == 0, f);
        }
        frame += s.frames;
    }
    // Lets go of what the last step still holds, on the first frame after the plan.
    for (int c = 0; c < kControls; ++c) { set(static_cast<Control>(c), false, frame); }
    return out.str();
}

}  // namespace cloudhop::bot
