/*
 * Intersects the source with the content box and shrinks the destination in proportion.
 */
#include "engine/render/TextureTrim.h"

#include <algorithm>

namespace cloudhop {

bool TextureTrim::toContent(const PixelBox& content, PixelBox& source, Rect& dest, bool flipX, bool flipY) {
    const int x0 = std::max(source.x, content.x), x1 = std::min(source.x + source.w, content.x + content.w);
    const int y0 = std::max(source.y, content.y), y1 = std::min(source.y + source.h, content.y + content.h);
    // Also catches empty boxes, so the divisions below never see a zero source size; both outputs
    // stay untouched.
    if (x1 <= x0 || y1 <= y0) { return false; }
    if (x0 == source.x && y0 == source.y && x1 == source.x + source.w && y1 == source.y + source.h) { return true; }
    // Source 0..10 drawn on 0..20 with content 2..7 gives a scale of 2: the result starts at 4, or
    // at 6 when mirrored, and is 10 wide.
    const float kx = dest.w / static_cast<float>(source.w), ky = dest.h / static_cast<float>(source.h);
    // Mirrored, the source's left (top) edge lands on the destination's right (bottom) one.
    const int before = flipX ? source.x + source.w - x1 : x0 - source.x;
    const int above = flipY ? source.y + source.h - y1 : y0 - source.y;
    dest.x += static_cast<float>(before) * kx;
    dest.y += static_cast<float>(above) * ky;
    dest.w = static_cast<float>(x1 - x0) * kx;
    dest.h = static_cast<float>(y1 - y0) * ky;
    source = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

}  // namespace cloudhop
