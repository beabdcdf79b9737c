#pragma once
// Lines up the shown children of a UI object, one after another, so a button that is hidden leaves
// no gap: the first shown child sits at `start` and each next one `spacing` further on (downwards
// for a column, rightwards for a row). Children keep their own offset across the line; children
// without a UiRect are left where they are.
#include "engine/core/Component.h"

namespace cloudhop {

class UiStack : public Component {
public:
    bool horizontal = false;
    float start = 0;     ///< reference pixels: y of the first child (column) or x (row)
    float spacing = 80;  ///< reference pixels from one child's position to the next

    /// Moves the shown children into line; the layout calls it before it places them.
    void arrange() const;

    static void describe(Describe<UiStack>& d);
};

}  // namespace cloudhop
