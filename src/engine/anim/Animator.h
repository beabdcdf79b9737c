#pragma once
// Plays an AnimatorController on the object's SpriteRenderer: parameters by name, transitions,
// frame events. Triggers are consumed by the transition they fire.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace cloudhop {

class AnimatorController;

class Animator : public Component {
public:
    const AnimatorController* controller = nullptr;
    float speed = 1;

    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void setBool(std::string_view name, bool v);
    void setFloat(std::string_view name, float v);
    void setInteger(std::string_view name, int v);
    bool getBool(std::string_view name) const;
    float getFloat(std::string_view name) const;
    /// Name of the state now playing ("" without a controller).
    const std::string& currentState() const;
    float normalizedTime() const;
    /// Jumps to a state by name at its start.
    void play(std::string_view state);

    static void describe(Describe<Animator>& d);
    void awake() override;
    void update() override;

private:
    std::vector<float> values_;
    int state_ = -1;
    float stateTime_ = 0;
    int shownFrame_ = -1;
};

}  // namespace cloudhop
