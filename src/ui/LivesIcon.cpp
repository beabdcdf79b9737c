#include "ui/LivesIcon.h"

#include <string>

#include "engine/assets/AssetCache.h"
#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "flow/CharacterHolder.h"

namespace cloudhop {

void LivesIcon::describe(Describe<LivesIcon>&) {}

void LivesIcon::start() {
    // The head is the frame of the "lives" sheet named like the picked character's template, as the
    // HUD portrait is the sprite of that name. Without a pick, or without such a frame, the image
    // keeps the sprite the scene gives it.
    const CharacterHolder* holder = CharacterHolder::Instance;
    if (!holder || !holder->CharacterPicked || !world().services().assets) { return; }
    const Sprite* head = world().assets().findSprite("lives/" + holder->CharacterPicked->name());
    UiImage* image = get<UiImage>();
    if (head && image) { image->sprite = head; }
}

CLOUDHOP_COMPONENT(LivesIcon)

}  // namespace cloudhop
