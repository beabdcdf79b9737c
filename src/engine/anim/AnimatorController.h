#pragma once
// An animator's graph: parameters, states (clip frames, frame rate, loop, events) and transitions.
// Loaded from JSON; shared by every animator that uses it.
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace cloudhop {

class Sprite;

enum class AnimParamType { Trigger, Bool, Float, Int };
enum class AnimCondition { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimParam {
    std::string name;
    AnimParamType type = AnimParamType::Bool;
    float defaultValue = 0;
};

struct AnimEvent {
    int frame = 0;         ///< fires when this frame is shown
    std::string function;  ///< operation called on the object's components (a named message)
};

struct AnimState {
    std::string name;
    std::vector<const Sprite*> frames;
    std::vector<float> frameSeconds;  ///< per frame; empty: 1 / frameRate each
    float frameRate = 10;
    bool loop = true;
    std::vector<AnimEvent> events;

    /// Seconds of one pass through the frames (a state without frames lasts one frame period).
    float length() const;
    /// Seconds that frame `i` stays on screen.
    float frameDuration(size_t i) const;
    /// The frame shown `t` seconds into a pass (0 ≤ t < length(); later times give the last frame).
    int frameAt(float t) const;
};

struct AnimTransitionCondition {
    std::string parameter;
    AnimCondition mode = AnimCondition::If;
    float threshold = 0;
    int parameterIndex = -1;  ///< filled by the loader; -1: looked up by name
};

struct AnimTransition {
    int from = -1;  ///< state index; -1: from any state
    int to = 0;
    std::vector<AnimTransitionCondition> conditions;  ///< all must hold
    bool hasExitTime = false;
    float exitTime = 1;  ///< normalised time of the source state (1 = its end)
    bool canTransitionToSelf = false;
};

class AnimatorController : public Asset {
public:
    using Asset::Asset;
    std::vector<AnimParam> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    int defaultState = 0;
    int stateIndex(const std::string& name) const;
    int parameterIndex(const std::string& name) const;
};

}  // namespace cloudhop
