/*
 * Registers UiText as a component and describes its text, size, colour and alignment fields by
 * name.
 */
#include "engine/ui/UiText.h"

#include "engine/core/Reflection.h"

namespace cloudhop {

CLOUDHOP_COMPONENT(UiText)

void UiText::describe(Describe<UiText>& d) {
    d.field("text", &UiText::text)
        .field("fontSize", &UiText::fontSize)
        .field("color", &UiText::color)
        .field("alignment", &UiText::alignment);
}

}  // namespace cloudhop
