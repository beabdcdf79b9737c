/*
 * Answers timing questions about a state and finds states and parameters by name, with -1 for an
 * unknown name. The timing methods share one rule: per-frame durations count only when there is
 * exactly one for each frame, and otherwise the frame rate sets an even pace.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

namespace cloudhop {

namespace {
// Keeps the divisions away from zero: a rate of 0 gives frames of 1000 seconds.
float safeRate(float frameRate) { return frameRate > 1e-3f ? frameRate : 1e-3f; }
}  // namespace

float AnimState::frameDuration(size_t i) const {
    if (frameSeconds.size() == frames.size() && i < frameSeconds.size()) { return frameSeconds[i]; }
    return 1.0f / safeRate(frameRate);
}

float AnimState::length() const {
    if (frames.empty()) { return 1.0f / safeRate(frameRate); }
    if (frameSeconds.size() != frames.size()) { return static_cast<float>(frames.size()) / safeRate(frameRate); }
    float sum = 0;
    for (float s : frameSeconds) { sum += s; }
    return sum;
}

int AnimState::frameAt(float t) const {
    if (frames.empty()) { return 0; }
    int last = static_cast<int>(frames.size()) - 1;
    // At rate 10, t = 0.25 gives 2.5, cut to frame 2.
    if (frameSeconds.size() != frames.size()) { return std::clamp(static_cast<int>(t * safeRate(frameRate)), 0, last); }
    float end = 0;
    for (int i = 0; i < last; ++i) {
        end += frameSeconds[static_cast<size_t>(i)];
        // A time exactly on a boundary belongs to the next frame.
        if (t < end) { return i; }
    }
    return last;
}

int AnimatorController::stateIndex(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) { return static_cast<int>(i); }
    }
    return -1;
}

int AnimatorController::parameterIndex(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) { return static_cast<int>(i); }
    }
    return -1;
}

}  // namespace cloudhop
