/*
 * Lays out the children of a UI object in a row or column by writing their anchored positions. One
 * mode places them at a fixed step; the other measures them, centres the run on the start value
 * and resizes the stack's own rectangle to match. Both skip children that have no UiRect or are
 * switched off, so hidden ones leave no gap.
 */
#include "engine/ui/UiStack.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace cloudhop {

CLOUDHOP_COMPONENT(UiStack)

void UiStack::describe(Describe<UiStack>& d) {
    d.field("horizontal", &UiStack::horizontal)
        .field("start", &UiStack::start)
        .field("spacing", &UiStack::spacing)
        .field("fit", &UiStack::fit)
        .field("padding", &UiStack::padding);
}

void UiStack::arrange() const {
    if (fit) {
        arrangeBySize();
        return;
    }
    float along = start;
    for (Transform* child : gameObject().transform().children()) {
        SceneObject& c = child->gameObject();
        UiRect* r = c.get<UiRect>();
        if (!r || !c.activeSelf()) { continue; }
        (horizontal ? r->anchoredPosition.x : r->anchoredPosition.y) = along;
        // Offsets are y up, so a column steps downwards: start 100 and spacing 50 give 100, 50, 0.
        along += horizontal ? spacing : -spacing;
    }
}

void UiStack::arrangeBySize() const {
    const auto extent = [this](const SceneObject& c, const UiRect& r) {
        // The absolute scale keeps a mirrored child, with negative scale, from counting as
        // negative length.
        const Vec3 s = c.transform().localScale();
        return horizontal ? r.sizeDelta.x * std::fabs(s.x) : r.sizeDelta.y * std::fabs(s.y);
    };
    float length = 0;
    int shown = 0;
    for (Transform* child : gameObject().transform().children()) {
        SceneObject& c = child->gameObject();
        UiRect* r = c.get<UiRect>();
        if (!r || !c.activeSelf()) { continue; }
        // An inner fitted stack sets its own size while arranging, so it must run before that size
        // is measured.
        if (const UiStack* inner = c.get<UiStack>(); inner && inner->fit) { inner->arrange(); }
        length += extent(c, *r);
        ++shown;
    }
    if (shown > 1) { length += spacing * static_cast<float>(shown - 1); }
    // The leading edge: left of a row, top of a column (offsets are y up).
    float edge = horizontal ? start - length * 0.5f : start + length * 0.5f;
    for (Transform* child : gameObject().transform().children()) {
        SceneObject& c = child->gameObject();
        UiRect* r = c.get<UiRect>();
        // Must skip the same children as the measuring loop, or the run would no longer match its
        // length.
        if (!r || !c.activeSelf()) { continue; }
        const float e = extent(c, *r);
        if (horizontal) {
            // Widths 100 and 60 with spacing 10 and start 0 make a length of 170 and a left edge
            // of -85; centred pivots land at -35 and 55.
            r->anchoredPosition.x = edge + r->pivot.x * e;
            edge += e + spacing;
        } else {
            r->anchoredPosition.y = edge - (1 - r->pivot.y) * e;
            edge -= e + spacing;
        }
    }
    // Only the size along the stacking axis is written; padding counts once for each end.
    if (UiRect* own = gameObject().get<UiRect>()) {
        (horizontal ? own->sizeDelta.x : own->sizeDelta.y) = length + 2 * padding;
    }
}

}  // namespace cloudhop
