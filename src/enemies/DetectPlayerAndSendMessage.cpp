/*
 * Sends one named message to a list of objects when a Player enters, then plays a sound and
 * deactivates its own object.
 */
#include "enemies/DetectPlayerAndSendMessage.h"

#include "audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "movement/Player.h"

namespace cloudhop {

void DetectPlayerAndSendMessage::describe(Describe<DetectPlayerAndSendMessage>& d) {
    using D = DetectPlayerAndSendMessage;
    d.field("detectSound", &D::detectSound)
        .field("detectSoundVolume", &D::detectSoundVolume)
        .property("Targets", &D::Targets, &D::setTargets)
        .field("message", &D::message);
}

// The whole list is checked before it is stored, so a refused one leaves the earlier targets in
// place. The error counts from 0: an empty second entry is reported as item 1.
void DetectPlayerAndSendMessage::setTargets(std::vector<Ref<SceneObject>> targets) {
    for (size_t i = 0; i < targets.size(); ++i) {
        if (!targets[i]) {
            throw FieldError("item " + std::to_string(i) + " is empty: every target must name an object");
        }
    }
    targets_ = std::move(targets);
}

void DetectPlayerAndSendMessage::onTriggerEnter(Collider& other) {
    // Without targets the trigger is not spent and makes no sound.
    if (!other.gameObject().get<Player>() || targets_.empty()) { return; }
    for (const auto& t : targets_) {
        SceneObject* target = t.get();
        // A target removed since the level loaded, or one without the operation, is passed over.
        if (target && world().sendMessage(*target, message) == 0) {
            logLine("DetectPlayerAndSendMessage on '" + gameObject().path() + "': '" + target->path() +
                    "' has no operation '" + message + "'");
        }
    }
    SoundManager::PlaySfx(detectSound, detectSoundVolume);
    // Spent even if no target had the operation.
    gameObject().setActive(false);
}

CLOUDHOP_COMPONENT(DetectPlayerAndSendMessage)

}  // namespace cloudhop
