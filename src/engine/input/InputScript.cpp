#include "engine/input/InputScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/ContentError.h"
#include "engine/input/Input.h"

namespace cloudhop {

InputScript InputScript::parse(const std::string& text, const std::string& file) {
    InputScript s;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (size_t hash = line.find('#'); hash != std::string::npos) { line.erase(hash); }
        std::istringstream ls(line);
        std::string frameText, verb;
        if (!(ls >> frameText)) { continue; }
        const std::string where = "line " + std::to_string(lineNo);
        char* end = nullptr;
        unsigned long long frame = std::strtoull(frameText.c_str(), &end, 10);
        if (frameText.empty() || *end != '\0' || frameText[0] == '-') {
            throw ContentError(file, where, "frame", "expected a frame number, got '" + frameText + "'");
        }
        if (!(ls >> verb)) { throw ContentError(file, where, "event", "expected down, up, press, click or pad"); }
        std::string rest;
        std::getline(ls, rest);
        size_t b = rest.find_first_not_of(" \t");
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
            if ((edge != "down" && edge != "up") || action.empty() || (ps >> extra)) {
                throw ContentError(file, where, "pad", "expected 'pad down ACTION' or 'pad up ACTION'");
            }
            ev.kind = edge == "down" ? ScriptEvent::Kind::PadDown : ScriptEvent::Kind::PadUp;
            ev.button = action;
        } else if (verb == "click") {
            ev.kind = ScriptEvent::Kind::Click;
            ev.button = rest;
        } else if (verb == "down" || verb == "up" || verb == "press") {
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
            throw ContentError(file, where, "event", "unknown event '" + verb + "' (down, up, press, click or pad)");
        }
        s.events_.push_back(std::move(ev));
    }
    std::stable_sort(s.events_.begin(), s.events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return s;
}

InputScript InputScript::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) { throw ContentError(path, "", "", "cannot be read"); }
    std::ostringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path);
}

void InputScript::feed(Input& input, uint64_t frame) {
    for (auto it = pendingReleases_.begin(); it != pendingReleases_.end();) {
        if (it->first <= frame) {
            input.queueKey(it->second, false);
            it = pendingReleases_.erase(it);
        } else {
            ++it;
        }
    }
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
        if (a.device == InputDevice::Gamepad) {
            text_ += std::to_string(frame) + (a.down ? " pad down " : " pad up ") + a.action + "\n";
        }
    }
    for (const auto& b : input.buttonEvents()) {
        button(frame, b.target,
               b.kind == ButtonEvent::Kind::Click  ? "click"
               : b.kind == ButtonEvent::Kind::Down ? "down"
                                                   : "up");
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
    return static_cast<bool>(out.flush());
}

}  // namespace cloudhop
