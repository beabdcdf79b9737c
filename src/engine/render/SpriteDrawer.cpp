/*
 * Cuts a sprite's drawn area into pieces along x and y and sends one quad for each pair of them.
 * `draw` measures the area and one repeat in world units, turns the view's edges into repeats
 * counted from the area's low corner, and lets `split` cut both axes there. A rotated sprite skips
 * that culling and is cut over its whole area. The piece lists are members refilled on every call,
 * so one drawer cannot serve two draws at once.
 */
#include "engine/render/SpriteDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/ViewTransform.h"

namespace cloudhop {

// With length 2, offset 0.25 and everything visible, the pieces (t0, t1, u) are (0, 0.75, 0.25),
// (0.75, 1.75, 0) and (1.75, 2, 0): each ends where the texture wraps or the area stops.
void SpriteDrawer::split(float length, float offset, float visibleFrom, float visibleTo, std::vector<Piece>& out) {
    out.clear();
    float t = std::max(0.0f, visibleFrom);
    float end = std::min(length, visibleTo);
    // The negated test also catches a NaN length; an infinite or NaN offset has no fraction to
    // start from.
    if (!(t < end) || !std::isfinite(offset)) { return; }
    // Floor, not truncation, keeps a negative offset in range: -0.25 becomes 0.75.
    float o = offset - std::floor(offset);
    while (t < end && static_cast<int>(out.size()) < kMaxPiecesPerAxis) {
        float c = t + o;
        float u = c - std::floor(c);
        // Rounding can leave u a hair below 1; that stretch would be invisible.
        if (u > 1 - 1e-5f) { u = 0; }
        float t1 = std::min(end, t + (1 - u));
        // At a large `t` the sum can round back to `t`; without this the loop would add empty
        // pieces up to the cap.
        if (!(t1 > t)) { break; }
        out.push_back({t, t1, u});
        t = t1;
    }
}

int SpriteDrawer::draw(const SpriteRenderer& r, const ViewTransform& view, RenderBackend& backend) {
    const Sprite& s = *r.sprite;
    const Transform& tr = r.transform();
    Vec3 scale = tr.lossyScale();
    Vec2 mag{std::fabs(scale.x), std::fabs(scale.y)};
    Vec2 repeat{s.worldSize().x * mag.x, s.worldSize().y * mag.y};
    // A zero scale or an empty frame stops here, since both sizes are divisors below.
    if (!(repeat.x > 0) || !(repeat.y > 0)) { return 0; }
    Vec2 area = r.areaSize();
    area = {area.x * mag.x, area.y * mag.y};
    // A negative scale and a set flip flag cancel out.
    bool fx = (scale.x < 0) != r.flipX;
    bool fy = (scale.y < 0) != r.flipY;
    Vec2 pos = tr.position().xy();
    float deg = tr.rotation();
    bool upright = std::fmod(deg, 360.0f) == 0;

    // Pieces are laid out unmirrored from the area's low corner; mirroring then maps local x to -x
    // (and y to -y), which turns the whole picture about the pivot.
    Vec2 lo{-s.pivot.x * area.x, -s.pivot.y * area.y};
    Vec2 len{area.x / repeat.x, area.y / repeat.y};
    Vec2 from{0, 0}, to = len;
    if (upright) {
        Bounds vb = view.bounds();
        Vec2 vmin = vb.min(), vmax = vb.max();
        // Mirrored, local x is pos.x minus world x, so the view's edges trade places: at pos.x 10,
        // a view from 4 to 12 becomes -2 to 6.
        float x0 = fx ? pos.x - vmax.x : vmin.x - pos.x, x1 = fx ? pos.x - vmin.x : vmax.x - pos.x;
        float y0 = fy ? pos.y - vmax.y : vmin.y - pos.y, y1 = fy ? pos.y - vmin.y : vmax.y - pos.y;
        from = {(x0 - lo.x) / repeat.x, (y0 - lo.y) / repeat.y};
        to = {(x1 - lo.x) / repeat.x, (y1 - lo.y) / repeat.y};
    }
    split(len.x, r.textureOffset.x, from.x, to.x, xs_);
    split(len.y, r.textureOffset.y, from.y, to.y, ys_);
    bool single = xs_.size() == 1 && ys_.size() == 1;

    float c = std::cos(deg * kDeg2Rad), sn = std::sin(deg * kDeg2Rad);
    DrawQuad q;
    q.texture = s.texture;
    q.rotation = upright ? 0 : -deg;  // world angles turn anticlockwise, screen angles clockwise
    q.flipX = fx;
    q.flipY = fy;
    q.color = r.color;
    int sent = 0;
    for (const Piece& py : ys_) {
        float ly0 = lo.y + py.t0 * repeat.y, ly1 = lo.y + py.t1 * repeat.y;
        if (fy) {
            std::swap(ly0, ly1);
            ly0 = -ly0;
            ly1 = -ly1;
        }
        float spanV = py.t1 - py.t0;
        // Texture rows run downwards from the rectangle's top; `u` here counts up from its bottom.
        q.source.y = s.pixels.y + (1 - (py.u + spanV)) * s.pixels.h;
        q.source.h = spanV * s.pixels.h;
        for (const Piece& px : xs_) {
            float lx0 = lo.x + px.t0 * repeat.x, lx1 = lo.x + px.t1 * repeat.x;
            if (fx) {
                std::swap(lx0, lx1);
                lx0 = -lx0;
                lx1 = -lx1;
            }
            q.source.x = s.pixels.x + px.u * s.pixels.w;
            q.source.w = (px.t1 - px.t0) * s.pixels.w;
            // A sprite in one piece keeps its fractional screen position; only upright repeats are
            // rounded to whole pixels.
            if (upright && !single) {
                // Adjacent pieces share pixel edges exactly, so no seams show between repeats.
                Vec2 a = view.toScreen(pos + Vec2{lx0, ly1}), b = view.toScreen(pos + Vec2{lx1, ly0});
                float ax = std::round(a.x), ay = std::round(a.y), bx = std::round(b.x), by = std::round(b.y);
                q.dest = {ax, ay, bx - ax, by - ay};
            } else {
                // The piece's centre is turned about the pivot here, and the quad's own rotation
                // then turns the picture about that centre.
                Vec2 mid{(lx0 + lx1) * 0.5f, (ly0 + ly1) * 0.5f};
                Vec2 w{pos.x + mid.x * c - mid.y * sn, pos.y + mid.x * sn + mid.y * c};
                Vec2 sc = view.toScreen(w);
                float pw = (lx1 - lx0) * view.pixelsPerUnit, ph = (ly1 - ly0) * view.pixelsPerUnit;
                q.dest = {sc.x - pw * 0.5f, sc.y - ph * 0.5f, pw, ph};
            }
            backend.drawQuad(q);
            ++sent;
        }
    }
    return sent;
}

}  // namespace cloudhop
