/*
 * Plays sprite animation as a state machine: the parameter values, the current state and the time
 * spent in it live here, while states, transitions and frames are read from the controller. Each
 * update() advances the time, lets transition() take at most one change, then has show() write the
 * sprite and send frame events. Whatever changes values or state calls bind() first, because it
 * notices a swapped controller and starts over with that one's defaults.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

namespace cloudhop {

namespace {
// Game time is a sum of float frame steps: a frame boundary reached "exactly" must count as reached.
constexpr float kTimeBias = 1e-5f;
}  // namespace

Animator::~Animator() = default;

// The index returned fits both controller->parameters and values_, which bind() fills in the same
// order. Of two parameters with one name, the first is found.
int Animator::param(std::string_view name) const {
    if (!controller) { return -1; }
    const auto& ps = controller->parameters;
    for (size_t i = 0; i < ps.size(); ++i) {
        if (ps[i].name == name) { return static_cast<int>(i); }
    }
    return -1;
}

// Values and state last until the controller pointer changes. Without a controller or states it
// returns false, and callers do nothing.
bool Animator::bind() {
    if (!controller || controller->states.empty()) {
        bound_ = controller;
        state_ = -1;
        return false;
    }
    if (bound_ == controller) { return true; }
    bound_ = controller;
    values_.clear();
    for (const AnimParam& p : controller->parameters) {
        // A trigger starts unset, whatever default the controller gives it.
        values_.push_back(p.type == AnimParamType::Trigger ? 0.0f : p.defaultValue);
    }
    int last = static_cast<int>(controller->states.size()) - 1;
    // A default out of range goes to the nearest state: 7 among 3 states gives 2.
    enter(std::clamp(controller->defaultState, 0, last));
    return true;
}

// Every kind of parameter is kept as a float, with 1 for a set trigger or a true bool. Binding
// comes before the write; otherwise the first update would bind and wipe a value set earlier. An
// unknown name is ignored silently.
void Animator::set(std::string_view name, float v) {
    int i = param(name);
    if (i < 0 || !bind()) { return; }
    values_[static_cast<size_t>(i)] = v;
}

void Animator::setTrigger(std::string_view name) { set(name, 1); }
void Animator::resetTrigger(std::string_view name) { set(name, 0); }
void Animator::setBool(std::string_view name, bool v) { set(name, v ? 1.0f : 0.0f); }
void Animator::setFloat(std::string_view name, float v) { set(name, v); }
void Animator::setInteger(std::string_view name, int v) { set(name, static_cast<float>(v)); }

bool Animator::hasParameter(std::string_view name) const { return param(name) >= 0; }

float Animator::getFloat(std::string_view name) const {
    int i = param(name);
    if (i < 0) { return 0; }
    // Before binding, the answer is the default that bind() would store, so a reader need not care
    // whether the animator has run.
    if (bound_ == controller && static_cast<size_t>(i) < values_.size()) { return values_[static_cast<size_t>(i)]; }
    const AnimParam& p = controller->parameters[static_cast<size_t>(i)];
    return p.type == AnimParamType::Trigger ? 0.0f : p.defaultValue;
}

bool Animator::getBool(std::string_view name) const { return getFloat(name) != 0; }
int Animator::getInteger(std::string_view name) const { return static_cast<int>(std::lround(getFloat(name))); }

// Null also when the controller was swapped since the last bind(): state_ is an index into the old
// one's states.
const AnimState* Animator::state() const {
    if (!bound_ || bound_ != controller || state_ < 0 || static_cast<size_t>(state_) >= bound_->states.size()) {
        return nullptr;
    }
    return &bound_->states[static_cast<size_t>(state_)];
}

const std::string& Animator::currentState() const {
    static const std::string none;
    if (const AnimState* s = state()) { return s->name; }
    // Given a controller but not run yet: it will start in its default state.
    if (controller && !controller->states.empty()) {
        int last = static_cast<int>(controller->states.size()) - 1;
        return controller->states[static_cast<size_t>(std::clamp(controller->defaultState, 0, last))].name;
    }
    return none;
}

// Whole passes count too: 1.5 seconds into a state 0.6 long gives 2.5, so an exit time of 2 means
// after two passes.
float Animator::normalizedTime() const {
    const AnimState* s = state();
    return s ? stateTime_ / s->length() : 0;
}

// The -1 marks make show() treat the first frame as new even when the same state is entered again.
// entries_ lets it notice such a re-entry, which state_ alone would not reveal.
void Animator::enter(int s) {
    state_ = s;
    stateTime_ = 0;
    shownStep_ = -1;
    shownFrame_ = -1;
    ++entries_;
}

void Animator::play(std::string_view name) {
    if (!bind()) { return; }
    const auto& states = controller->states;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) {
            enter(static_cast<int>(i));
            // The picture changes at once; the first frame's events come with the next update.
            const AnimState& st = states[i];
            if (auto* r = get<SpriteRenderer>(); r && !st.frames.empty() && st.frames[0]) { r->sprite = st.frames[0]; }
            return;
        }
    }
    logLine("animator on '" + gameObject().path() + "': no state '" + std::string(name) + "' in '" +
            controller->name() + "'");
}

// All conditions must hold, and one on an unknown parameter fails. A transition without conditions
// passes, leaving only its exit time to hold it back.
bool Animator::conditionsHold(const AnimTransition& t) const {
    for (const AnimTransitionCondition& c : t.conditions) {
        int i = c.parameterIndex >= 0 ? c.parameterIndex : param(c.parameter);
        if (i < 0 || static_cast<size_t>(i) >= values_.size()) { return false; }
        float v = values_[static_cast<size_t>(i)];
        bool ok = false;
        switch (c.mode) {
        case AnimCondition::If:
            ok = v != 0;
            break;
        case AnimCondition::IfNot:
            ok = v == 0;
            break;
        case AnimCondition::Greater:
            ok = v > c.threshold;
            break;
        case AnimCondition::Less:
            ok = v < c.threshold;
            break;
        case AnimCondition::Equals:
            ok = v == c.threshold;
            break;
        case AnimCondition::NotEqual:
            ok = v != c.threshold;
            break;
        }
        if (!ok) { return false; }
    }
    return true;
}

// Clears only the triggers named by the transition that fires; a trigger that nothing has used yet
// stays set for a later update.
void Animator::consumeTriggers(const AnimTransition& t) {
    for (const AnimTransitionCondition& c : t.conditions) {
        int i = c.parameterIndex >= 0 ? c.parameterIndex : param(c.parameter);
        if (i < 0 || static_cast<size_t>(i) >= values_.size()) { continue; }
        if (controller->parameters[static_cast<size_t>(i)].type == AnimParamType::Trigger) {
            values_[static_cast<size_t>(i)] = 0;
        }
    }
}

bool Animator::transition() {
    const auto& ts = controller->transitions;
    const int stateCount = static_cast<int>(controller->states.size());
    const float nt = normalizedTime() + kTimeBias;
    // Transitions from any state are looked at first; at most one transition fires per update.
    for (int pass = 0; pass < 2; ++pass) {
        // Within a pass the list order decides: the first transition that fits wins.
        for (const AnimTransition& t : ts) {
            bool fromAny = t.from < 0;
            if (fromAny != (pass == 0) || (!fromAny && t.from != state_)) { continue; }
            if (t.to < 0 || t.to >= stateCount) { continue; }
            // Without this, a bool that stays true would enter its state again on each update and
            // hold it at time 0.
            if (fromAny && t.to == state_ && !t.canTransitionToSelf) { continue; }
            if (t.hasExitTime && nt < t.exitTime) { continue; }
            if (!conditionsHold(t)) { continue; }
            consumeTriggers(t);
            enter(t.to);
            return true;
        }
    }
    return false;
}

void Animator::show() {
    const AnimState* s = state();
    if (!s || s->frames.empty()) { return; }
    const int64_t n = static_cast<int64_t>(s->frames.size());
    const float len = s->length();
    if (!(len > 0) || !std::isfinite(len)) { return; }  // no time to place a frame in
    const float t = stateTime_ + kTimeBias;
    int frame;
    int64_t step;
    if (s->loop) {
        // Steps number frames across passes: with 4 frames in a 1 second loop, 2.3 seconds is 2
        // full passes, and if frameAt() gives frame 1 for the rest, the step is 2 * 4 + 1 = 9.
        auto loops = static_cast<int64_t>(std::floor(t / len));
        frame = s->frameAt(t - static_cast<float>(loops) * len);
        step = loops * n + frame;
    } else {
        // Past its end the last frame stays and the step stops growing, so its events are not sent
        // again.
        frame = t >= len ? static_cast<int>(n - 1) : s->frameAt(t);
        step = frame;
    }
    if (step == shownStep_) { return; }
    // Frames passed over within one update (a long frame or a high speed) still send their
    // events, but never more than one pass's worth.
    int64_t first = step > shownStep_ ? std::max(shownStep_ + 1, step - n + 1) : step;
    // Stored before events go out: a handler may call play(), and a later write would undo the
    // reset made by enter().
    shownStep_ = step;
    // The sprite is written only when the picture changes, so a still state leaves a sprite that
    // game code set (a used block's picture) alone.
    if (frame != shownFrame_) {
        shownFrame_ = frame;
        if (auto* r = get<SpriteRenderer>(); r && s->frames[static_cast<size_t>(frame)]) {
            r->sprite = s->frames[static_cast<size_t>(frame)];
        }
    }
    if (s->events.empty()) { return; }
    const uint32_t entry = entries_;
    const AnimatorController* ctl = controller;
    // With 4 frames, going from step 2 to 9 starts at max(3, 6) = 6 and sends frames 2, 3, 0, 1.
    // When time runs backwards, only the frame landed on is sent.
    for (int64_t k = first; k <= step; ++k) {
        const int f = static_cast<int>(k % n);
        for (size_t e = 0; e < s->events.size(); ++e) {
            if (s->events[e].frame != f) { continue; }
            gameObject().sendMessage(s->events[e].function);
            // A handler that changed the state, the controller or destroyed us ends this showing.
            if (entries_ != entry || controller != ctl || isDestroyed()) { return; }
        }
    }
}

// Puts up the first picture before any update; its events wait for show().
void Animator::awake() {
    if (!bind()) { return; }
    const AnimState* s = state();
    if (auto* r = get<SpriteRenderer>(); r && s && !s->frames.empty() && s->frames[0]) { r->sprite = s->frames[0]; }
}

void Animator::update() {
    if (!bind()) { return; }
    // A negative speed runs the state backwards, but not below its start.
    stateTime_ = std::max(0.0f, stateTime_ + world().time().deltaTime * speed);
    // Comes before show(), so a new state's first frame appears in the same update.
    transition();
    show();
}

void Animator::describe(Describe<Animator>& d) {
    d.field("controller", &Animator::controller)
        .required()
        .field("speed", &Animator::speed)
        .stateProperty("state", &Animator::currentState)
        .stateProperty("normalizedTime", &Animator::normalizedTime);
}

CLOUDHOP_COMPONENT(Animator)

}  // namespace cloudhop
