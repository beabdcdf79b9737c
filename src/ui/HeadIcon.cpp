#include "ui/HeadIcon.h"

#include "engine/assets/AssetCache.h"
#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "flow/CharacterHolder.h"

namespace cloudhop {

void HeadIcon::describe(Describe<HeadIcon>&) {}

void HeadIcon::start() {
    // The portrait is the sprite named like the picked character's template. Without a pick, or without
    // such a sprite, the image keeps the sprite the scene gives it.
    const CharacterHolder* holder = CharacterHolder::Instance;
    if (!holder || !holder->CharacterPicked || !world().services().assets) { return; }
    const Sprite* portrait = world().assets().findSprite(holder->CharacterPicked->name());
    UiImage* image = get<UiImage>();
    if (portrait && image) { image->sprite = portrait; }
}

CLOUDHOP_COMPONENT(HeadIcon)

}  // namespace cloudhop
