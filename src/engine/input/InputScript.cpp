/*
 * Turns input script text into events for Input and writes a run's input back out as the same kind
 * of text. parse checks a line at a time, throws on the first bad one and leaves the events sorted
 * by frame; load is parse on a file's contents. feed then moves a cursor through that list, so it
 * expects to be called with rising frame numbers, and what it queues takes effect at Input's next
 * beginFrame. The recorder works from the other end: it reads the edges and events Input holds for
 * the current frame and appends a line for each to its text.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "engine/core/ContentError.h"
#include "engine/input/Input.h"

namespace cloudhop {

namespace {

// Plain decimal digits only: a sign, a space or a trailing letter is a typing slip, not a frame.
bool parseFrame(const std::string& text, uint64_t& out) {
    // Twelve digits at most keeps v far below the uint64_t limit, so the multiplication below
    // cannot wrap. The caller applies the tighter kMaxFrame bound.
    if (text.empty() || text.size() > 12) { return false; }
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') { return false; }
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    out = v;
    return true;
}

}  // namespace

InputScript InputScript::parse(const std::string& text, const std::string& file) {
    InputScript s;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    std::unordered_set<std::string> names;
    while (std::getline(in, line)) {
        ++lineNo;
        // The cut is made wherever '#' stands, so a button or action name cannot contain one. A
        // line left blank by it is skipped below but still counted, which keeps error messages on
        // the file's own line numbers.
        if (size_t hash = line.find('#'); hash != std::string::npos) { line.erase(hash); }
        std::istringstream ls(line);
        std::string frameText, verb;
        if (!(ls >> frameText)) { continue; }
        const std::string where = "line " + std::to_string(lineNo);
        uint64_t frame = 0;
        if (!parseFrame(frameText, frame) || frame > kMaxFrame) {
            throw ContentError(file, where, "frame",
                               "expected a frame number from 0 to " + std::to_string(kMaxFrame) + ", got '" +
                                   frameText.substr(0, 40) + "'");
        }
        if (!(ls >> verb)) {
            throw ContentError(file, where, "event", "expected down, up, press, hold, release, click or pad");
        }
        std::string rest;
        // The target is the whole rest of the line, since key and button names may contain spaces
        // ("Left Shift").
        std::getline(ls, rest);
        size_t b = rest.find_first_not_of(" \t");
        // '\r' is trimmed too: load reads in binary, so a file with CRLF line ends would otherwise
        // yield "Left\r", which matches no key.
        size_t e = rest.find_last_not_of(" \t\r");
        rest = b == std::string::npos ? std::string() : rest.substr(b, e - b + 1);
        if (rest.empty()) { throw ContentError(file, where, "target", "expected a key or a button name"); }
        ScriptEvent ev;
        ev.frame = frame;
        Key k = keyFromName(rest);
        if (verb == "pad") {
            std::istringstream ps(rest);
            std::string edge, action, extra;
            ps >> edge >> action;
            // Unlike a button name, a pad action is a single word, so "pad down Jump now" is
            // refused.
            if ((edge != "down" && edge != "up") || action.empty() || (ps >> extra)) {
                throw ContentError(file, where, "pad", "expected 'pad down ACTION' or 'pad up ACTION'");
            }
            ev.kind = edge == "down" ? ScriptEvent::Kind::PadDown : ScriptEvent::Kind::PadUp;
            ev.button = action;
        } else if (verb == "click" || verb == "hold" || verb == "release") {
            ev.kind = verb == "click"  ? ScriptEvent::Kind::Click
                      : verb == "hold" ? ScriptEvent::Kind::ButtonDown
                                       : ScriptEvent::Kind::ButtonUp;
            ev.button = rest;
        } else if (verb == "down" || verb == "up" || verb == "press") {
            // Key names win here: "down Left" is the key, while "down Menu" falls through to a
            // button. press has no button form, so an unknown name after it is an error.
            if (k != Key::None) {
                ev.key = k;
                ev.kind = verb == "down" ? ScriptEvent::Kind::KeyDown
                          : verb == "up" ? ScriptEvent::Kind::KeyUp
                                         : ScriptEvent::Kind::KeyPress;
            } else if (verb != "press") {
                // Not a key name: a UI button held down or let go.
                ev.kind = verb == "down" ? ScriptEvent::Kind::ButtonDown : ScriptEvent::Kind::ButtonUp;
                ev.button = rest;
            } else {
                throw ContentError(file, where, "key", "unknown key '" + rest + "'");
            }
        } else {
            throw ContentError(file, where, "event",
                               "unknown event '" + verb.substr(0, 40) +
                                   "' (down, up, press, hold, release, click or pad)");
        }
        // Key events leave button empty and do not count. A repeated name is free, because insert
        // reports it as already there; the 1024th distinct name passes and the 1025th throws.
        if (!ev.button.empty() && names.insert(ev.button).second && names.size() > kMaxNames) {
            throw ContentError(file, where, verb == "pad" ? "pad" : "target",
                               "more than " + std::to_string(kMaxNames) + " distinct button and action names");
        }
        s.events_.push_back(std::move(ev));
    }
    // feed stops at the first event beyond its frame, so the list must be in frame order. The sort
    // has to be stable: a down and an up of one key on the same frame must reach Input in the
    // order written.
    std::stable_sort(s.events_.begin(), s.events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return s;
}

InputScript InputScript::load(const std::string& path) {
    std::error_code ec;
    // Some platforms let a folder be opened as a file and fail only on reading, so it is refused
    // first. With ec the check does not throw; a missing path just goes on to the open below.
    if (std::filesystem::is_directory(path, ec)) { throw ContentError(path, "", "", "is a folder, not an input file"); }
    std::ifstream in(path, std::ios::binary);
    if (!in) { throw ContentError(path, "", "", std::string("cannot be read (") + std::strerror(errno) + ")"); }
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file reads as no input; a read that fails part way does not.
    if (in.bad()) { throw ContentError(path, "", "", "cannot be read"); }
    return parse(ss.str(), path);
}

void InputScript::feed(Input& input, uint64_t frame) {
    // Due releases go out before this frame's events. With "5 press Space" and "6 press Space",
    // frame 6 queues up and then down, so the second press registers; the other way round, the old
    // release would end the new press.
    for (auto it = pendingReleases_.begin(); it != pendingReleases_.end();) {
        if (it->first <= frame) {
            input.queueKey(it->second, false);
            it = pendingReleases_.erase(it);
        } else {
            ++it;
        }
    }
    // Using <= means that events of frames never fed are caught up on the next call instead of
    // blocking the cursor.
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const ScriptEvent& e = events_[next_++];
        switch (e.kind) {
        case ScriptEvent::Kind::KeyDown:
            input.queueKey(e.key, true);
            break;
        case ScriptEvent::Kind::KeyUp:
            input.queueKey(e.key, false);
            break;
        case ScriptEvent::Kind::KeyPress:
            input.queueKey(e.key, true);
            // The release is counted from the frame being fed, not the one written: a press
            // scripted for 3 but first fed at 5 is let go at 6.
            pendingReleases_.emplace_back(frame + 1, e.key);
            break;
        case ScriptEvent::Kind::Click:
            input.queueButton({e.button, ButtonEvent::Kind::Click});
            break;
        case ScriptEvent::Kind::ButtonDown:
            input.queueButton({e.button, ButtonEvent::Kind::Down});
            break;
        case ScriptEvent::Kind::ButtonUp:
            input.queueButton({e.button, ButtonEvent::Kind::Up});
            break;
        case ScriptEvent::Kind::PadDown:
        case ScriptEvent::Kind::PadUp:
            input.queueAction(e.button, e.kind == ScriptEvent::Kind::PadDown, InputDevice::Gamepad);
            break;
        }
    }
}

void InputRecorder::recordFrame(uint64_t frame, const Input& input) {
    for (const auto& e : input.keyEdges()) { keyEdge(frame, e.key, e.down); }
    for (const auto& a : input.actionEvents()) {
        // Actions from other devices are left out, because the script's pad verb is always fed
        // back as Gamepad.
        if (a.device == InputDevice::Gamepad) {
            text_ += std::to_string(frame) + (a.down ? " pad down " : " pad up ") + a.action + "\n";
        }
    }
    for (const auto& b : input.buttonEvents()) {
        // hold/release rather than down/up: a button named like a key (the touch Left) must stay a button.
        button(frame, b.target,
               b.kind == ButtonEvent::Kind::Click  ? "click"
               : b.kind == ButtonEvent::Kind::Down ? "hold"
                                                   : "release");
    }
}

void InputRecorder::keyEdge(uint64_t frame, Key k, bool down) {
    text_ += std::to_string(frame) + (down ? " down " : " up ") + std::string(keyName(k)) + "\n";
}

void InputRecorder::button(uint64_t frame, const std::string& target, const char* kind) {
    text_ += std::to_string(frame) + " " + kind + " " + target + "\n";
}

std::string InputRecorder::text() const { return text_; }

bool InputRecorder::save(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text_;
    // Flushing before the test brings out write errors still hidden in the buffer. A file that
    // failed to open also gives false, as the stream stays in its failed state.
    return static_cast<bool>(out.flush());
}

}  // namespace cloudhop
