#include "engine/ui/UiStack.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace cloudhop {

CLOUDHOP_COMPONENT(UiStack)

void UiStack::describe(Describe<UiStack>& d) {
    d.field("horizontal", &UiStack::horizontal).field("start", &UiStack::start).field("spacing", &UiStack::spacing);
}

void UiStack::arrange() const {
    float along = start;
    for (Transform* child : gameObject().transform().children()) {
        SceneObject& c = child->gameObject();
        UiRect* r = c.get<UiRect>();
        if (!r || !c.activeSelf()) { continue; }
        (horizontal ? r->anchoredPosition.x : r->anchoredPosition.y) = along;
        along += horizontal ? spacing : -spacing;
    }
}

}  // namespace cloudhop
