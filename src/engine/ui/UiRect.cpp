/*
 * Registers the layout rectangle and exposes its anchors, pivot, offset and size by name; the
 * computed screen rectangle is not among them.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/Reflection.h"

namespace cloudhop {

CLOUDHOP_COMPONENT(UiRect)

void UiRect::describe(Describe<UiRect>& d) {
    d.field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("anchoredPosition", &UiRect::anchoredPosition)
        .field("sizeDelta", &UiRect::sizeDelta);
}

}  // namespace cloudhop
