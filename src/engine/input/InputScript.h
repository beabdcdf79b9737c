#pragma once
// Per-frame input events as text, one a line:
//     FRAME down|up|press KEY        (SDL key names: Left, Right, Space, A ...; press = down, then up next frame)
//     FRAME hold|release BUTTON      (a UI button by object name or path, held down or let go: always a
//                                     button, so the touch buttons Left, Right and Down can be held too)
//     FRAME click BUTTON
//     FRAME down|up BUTTON           (older form of hold|release, for names that are not key names)
//     FRAME pad down|up ACTION       (a game controller's action: MoveLeft, Jump ...)
// FRAME is a plain decimal from 0 to kMaxFrame. '#' starts a comment. Recording writes the same form
// (hold and release for buttons), so a recorded run replays exactly.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Key.h"

namespace cloudhop {

class Input;

struct ScriptEvent {
    uint64_t frame = 0;
    enum class Kind { KeyDown, KeyUp, KeyPress, Click, ButtonDown, ButtonUp, PadDown, PadUp } kind = Kind::KeyDown;
    Key key = Key::None;
    std::string button;  ///< the UI button, or the pad's action
};

class InputScript {
public:
    /// The last frame a run can reach (the command line refuses longer runs).
    static constexpr uint64_t kMaxFrame = 100'000'000;
    /// The most distinct button and pad action names one script may use: every name is state the
    /// input keeps and looks through.
    static constexpr size_t kMaxNames = 1024;

    /// Parses script text; throws ContentError naming `file` and the line on a bad line.
    static InputScript parse(const std::string& text, const std::string& file);
    /// Reads and parses a file; a folder or a file that cannot be read is refused (ContentError).
    static InputScript load(const std::string& path);

    /// Queues on `input` every event of `frame` (and the releases of earlier presses).
    void feed(Input& input, uint64_t frame);
    const std::vector<ScriptEvent>& events() const { return events_; }
    uint64_t lastFrame() const { return events_.empty() ? 0 : events_.back().frame + 1; }

private:
    std::vector<ScriptEvent> events_;  // sorted by frame, stable
    size_t next_ = 0;
    std::vector<std::pair<uint64_t, Key>> pendingReleases_;
};

/// Writes what a run did, in the script form.
class InputRecorder {
public:
    /// Everything `input` saw this frame that a script can say: key edges, game controller actions
    /// and UI button events.
    void recordFrame(uint64_t frame, const Input& input);
    void keyEdge(uint64_t frame, Key k, bool down);
    void button(uint64_t frame, const std::string& target, const char* kind);
    std::string text() const;
    /// What was written since the last take (or the start), leaving the recorder empty.
    std::string take() { return std::exchange(text_, std::string()); }
    bool save(const std::string& path) const;

private:
    std::string text_ = "# Cloudhop input recording\n";
};

}  // namespace cloudhop
