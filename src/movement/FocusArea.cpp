/*
 * Builds the focus box on a collider's bottom edge and then shifts it, without resizing, by
 * however far the collider sticks out.
 */
#include "movement/FocusArea.h"

namespace cloudhop {

FocusArea::FocusArea(const Bounds& target, Vec2 size) {
    left = target.center.x - size.x / 2;
    right = target.center.x + size.x / 2;
    bottom = target.min().y;
    top = target.min().y + size.y;
    velocity = {0, 0};
    centre = {(left + right) / 2, (top + bottom) / 2};
}

void FocusArea::Update(const Bounds& target) {
    const Vec2 lo = target.min(), hi = target.max();
    float shiftX = 0;
    // At most one edge per axis pushes the box. With edges at 2 and 5, a collider spanning 4.5 to
    // 5.5 shifts it by 0.5, to 2.5 and 5.5.
    if (lo.x < left) {
        shiftX = lo.x - left;
    } else if (hi.x > right) {
        shiftX = hi.x - right;
    }
    left += shiftX;
    right += shiftX;

    float shiftY = 0;
    if (lo.y < bottom) {
        shiftY = lo.y - bottom;
    } else if (hi.y > top) {
        shiftY = hi.y - top;
    }
    top += shiftY;
    bottom += shiftY;

    centre = {(left + right) / 2, (top + bottom) / 2};
    velocity = {shiftX, shiftY};
}

}  // namespace cloudhop
