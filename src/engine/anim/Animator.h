#pragma once
// Plays an AnimatorController on the object's SpriteRenderer: parameters by name, transitions,
// frame events. Triggers are consumed by the transition they fire.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace cloudhop {

class AnimatorController;
struct AnimState;
struct AnimTransition;

class Animator : public Component {
public:
    const AnimatorController* controller = nullptr;
    float speed = 1;

    // Parameters the controller does not have are ignored: game code sets parameters that only
    // some of its animators use.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void setBool(std::string_view name, bool v);
    void setFloat(std::string_view name, float v);
    void setInteger(std::string_view name, int v);
    bool getBool(std::string_view name) const;
    float getFloat(std::string_view name) const;
    int getInteger(std::string_view name) const;
    bool hasParameter(std::string_view name) const;
    /// Name of the state now playing ("" without a controller).
    const std::string& currentState() const;
    /// Time in the current state over its length: 1 at the end of the first pass, 2.5 halfway
    /// through a looping state's third pass.
    float normalizedTime() const;
    /// Jumps to a state by name at its start (an unknown name is logged and ignored).
    void play(std::string_view state);

    ~Animator() override;
    static void describe(Describe<Animator>& d);
    void awake() override;
    void update() override;

private:
    int param(std::string_view name) const;
    void set(std::string_view name, float v);
    /// Takes the controller's defaults when the controller is new or changed.
    bool bind();
    void enter(int state);
    bool conditionsHold(const AnimTransition& t) const;
    void consumeTriggers(const AnimTransition& t);
    bool transition();
    /// Shows the frame for the current time and sends the events of every frame reached since the
    /// last showing.
    void show();
    const AnimState* state() const;

    std::vector<float> values_;
    int state_ = -1;
    float stateTime_ = 0;
    int shownFrame_ = -1;
    const AnimatorController* bound_ = nullptr;
    int64_t shownStep_ = -1;  // frames shown since the state was entered, loops counted (-1: none)
    uint32_t entries_ = 0;    // grows on every state entry; events stop when a handler changes state
};

}  // namespace cloudhop
