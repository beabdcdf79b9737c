/*
 * Writes a string and a colour into the referenced UiText, and does nothing when that reference is
 * empty.
 */
#include "flow/FloatingText.h"

#include "engine/ui/UiText.h"

namespace cloudhop {

void FloatingText::describe(Describe<FloatingText>& d) {
    d.field("floatingText", &FloatingText::floatingText).required();
}

void FloatingText::SetText(const std::string& text, Color color) {
    if (UiText* t = floatingText.get()) {
        t->color = color;
        t->text = text;
    }
}

CLOUDHOP_COMPONENT(FloatingText)

}  // namespace cloudhop
