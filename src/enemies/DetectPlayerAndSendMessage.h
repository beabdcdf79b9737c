#pragma once
// A one-shot trigger of the level layout: the player entering it invokes the named parameterless
// operation (a boss's or a spawner's Play, a fish's Attack, ...) on every component of each target
// that has one, then the trigger is spent for the rest of the level.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace cloudhop {

class AudioClip;

class DetectPlayerAndSendMessage : public Component {
public:
    const AudioClip* detectSound = nullptr;
    float detectSoundVolume = 0.5f;
    std::string message;

    const std::vector<Ref<SceneObject>>& targets() const { return targets_; }
    std::vector<Ref<SceneObject>> Targets() const { return targets_; }
    /// A list with an empty entry is refused: every target must name an object.
    void setTargets(std::vector<Ref<SceneObject>> targets);

    static void describe(Describe<DetectPlayerAndSendMessage>& d);
    void onTriggerEnter(Collider& other) override;

private:
    std::vector<Ref<SceneObject>> targets_;
};

}  // namespace cloudhop
