#pragma once
// Lines up the shown children of a UI object, one after another, so a button that is hidden leaves
// no gap: the first shown child sits at `start` and each next one `spacing` further on (downwards
// for a column, rightwards for a row). Children keep their own offset across the line; children
// without a UiRect are left where they are.
//
// A fitting stack (`fit`) lines its children up by their own sizes instead, with `spacing` between
// one and the next, centred on `start`, and takes their length plus `padding` at both ends as its
// own size along the line: a framed panel shrinks around what it shows, so a hidden label leaves no
// blank band. A child that is itself a fitting stack brings its fitted length. Children of a fitting
// stack are anchored to a point along the line (their size there is their sizeDelta).
#include "engine/core/Component.h"

namespace cloudhop {

class UiStack : public Component {
public:
    bool horizontal = false;
    float start = 0;     ///< reference pixels: y of the first child (column) or x (row); a fitting line's centre
    float spacing = 80;  ///< reference pixels from one child's position to the next; a fitting line's gaps
    bool fit = false;
    float padding = 0;  ///< reference pixels a fitting stack adds at each end of its line

    /// Moves the shown children into line (and sizes a fitting stack); the layout calls it before
    /// it places the stack and its children.
    void arrange() const;

    static void describe(Describe<UiStack>& d);

private:
    void arrangeBySize() const;
};

}  // namespace cloudhop
