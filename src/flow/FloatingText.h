#pragma once
// The text of a floating-text copy: takes the string and the colour, nothing more. The template it
// sits on brings whatever moves, fades and removes it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace cloudhop {

class UiText;

class FloatingText : public Component {
public:
    Ref<UiText> floatingText;

    void SetText(const std::string& text, Color color);

    static void describe(Describe<FloatingText>& d);
};

}  // namespace cloudhop
