#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace cloudhop {

class UiText : public Component {
public:
    std::string text;
    float fontSize = 32;  ///< reference pixels
    Color color = Color::white();
    int alignment = 0;  ///< -1 left, 0 centre, 1 right
    static void describe(Describe<UiText>& d);
};

}  // namespace cloudhop
