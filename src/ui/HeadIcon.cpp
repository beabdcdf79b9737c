#include "ui/HeadIcon.h"

namespace cloudhop {

void HeadIcon::describe(Describe<HeadIcon>&) {}

void HeadIcon::start() {
    // The portrait becomes the sprite named like CharacterHolder.CharacterPicked once the character
    // holder exists; until then the image keeps the sprite the scene gives it.
}

CLOUDHOP_COMPONENT(HeadIcon)

}  // namespace cloudhop
