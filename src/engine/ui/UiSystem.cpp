/*
 * Flattens the canvas trees into one list of nodes, parents before children, and uses that list
 * for layout, hit tests, focus and drawing. layout() rereads the list when the hierarchy or a
 * canvas order changed, then places every node in a single forward pass; hitTest() walks it
 * backwards, so what draws last is found first. beginFrame() needs a current layout before it
 * routes pointers, scripted events and then keys, while draw() lays out again for the backend's
 * size. Boxes stay y up for the anchor sums and pass through toScreen() for the rest. holds_
 * carries pressed buttons from frame to frame.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/NineSlice.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiStack.h"
#include "engine/ui/UiText.h"

namespace cloudhop {

namespace {

// Starts at the parent, so a canvas does not count itself.
bool insideAnotherCanvas(const SceneObject& o) {
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) {
        if (t->gameObject().get<Canvas>()) { return true; }
    }
    return false;
}

Color tint(Color c, float rgb, float alpha) { return {c.r * rgb, c.g * rgb, c.b * rgb, c.a * alpha}; }

/// `d` (logical pixels) resized about its centre so that each of the art's pixels covers a whole
/// number of output pixels (at least one) and placed on whole output pixels: nearest scaling by a
/// fraction would draw some art pixels a pixel wider than their neighbours.
Rect onWholeArtPixels(Rect d, Rect art, float out) {
    // Written as negated tests so that NaN returns early too; the divisions below need positive
    // sizes.
    if (!(art.w > 0) || !(art.h > 0) || !(out > 0)) { return d; }
    // Only a picture shown in its own shape: one stretched to a bar keeps the length it was given.
    const float sx = d.w / art.w, sy = d.h / art.h;
    // Art of 16x16 shown at 64x60 gives 4 and 3.75, which is within a tenth and goes on; at 200x20
    // it gives 12.5 and 1.25 and is returned unchanged.
    if (std::fabs(sx - sy) > 0.1f * std::max(sx, sy)) { return d; }
    // The nearest whole number, but a picture grows by a tenth at most: an icon in a bar stays
    // inside its bar's border.
    const auto whole = [](float perArt) {
        // 2.8 rounds to 3 and stays, since 3 is under 3.08; 2.6 also rounds to 3, but that is over
        // 2.86, so it drops to 2. 0.4 rounds to 0 and is lifted to 1.
        float k = std::round(perArt);
        if (k > perArt * 1.1f) { k -= 1; }
        return std::max(1.0f, k);
    };
    const float w = whole(d.w * out / art.w) * art.w;
    const float h = whole(d.h * out / art.h) * art.h;
    // The size is already whole in output pixels, so rounding the near corner puts the far one on
    // a whole pixel as well.
    const float x = std::round((d.x + d.w * 0.5f) * out - w * 0.5f);
    const float y = std::round((d.y + d.h * 0.5f) * out - h * 0.5f);
    return {x / out, y / out, w / out, h / out};
}

/// `d` with its edges moved to the nearest output pixels.
Rect onWholeOutputPixels(Rect d, float out) {
    if (!(out > 0)) { return d; }
    // Rounds edges rather than the size, so rects that meet at one coordinate still meet. With
    // `out` 1, x 10.4 and width 5.3 become edges 10 and 16, a width of 6.
    const float x0 = std::round(d.x * out), y0 = std::round(d.y * out);
    const float x1 = std::round((d.x + d.w) * out), y1 = std::round((d.y + d.h) * out);
    return {x0 / out, y0 / out, (x1 - x0) / out, (y1 - y0) / out};
}

const char* kindName(ButtonEvent::Kind k) {
    switch (k) {
    case ButtonEvent::Kind::Click:
        return "click";
    case ButtonEvent::Kind::Down:
        return "down";
    case ButtonEvent::Kind::Up:
        return "up";
    }
    return "?";
}

}  // namespace

// ---- layout -------------------------------------------------------------------------------------

Rect UiSystem::toScreen(const Box& b) const { return {b.x0, screen_.y - b.y1, b.x1 - b.x0, b.y1 - b.y0}; }

// Rebuilds the nodes only when the world, its hierarchy version or a root canvas's order differs
// from the last read. The raw pointers in the nodes hold only for that version, so every layout
// has to come through here first.
void UiSystem::refreshTree(World& world) {
    bool fresh = treeWorld_ == &world && treeVersion_ == world.hierarchyVersion();
    // sortingOrder is a plain field, so it is compared by value. `fresh` guards the loop: after a
    // hierarchy change the old canvas pointers must not be followed.
    for (size_t i = 0; fresh && i < canvases_.size(); ++i) { fresh = canvases_[i]->sortingOrder == canvasOrders_[i]; }
    if (fresh) { return; }
    treeWorld_ = &world;
    treeVersion_ = world.hierarchyVersion();
    nodes_.clear();
    canvases_.clear();
    world.findObjectsOfType<Canvas>(canvases_);
    // The outer canvas's tree already includes a nested one; keeping both would list its objects
    // twice.
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [](const Canvas* c) { return insideAnotherCanvas(c->gameObject()); }),
                    canvases_.end());
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    canvasOrders_.clear();
    for (Canvas* c : canvases_) {
        canvasOrders_.push_back(c->sortingOrder);
        // Remembered as an index because readTree() grows the vector, which can move the nodes.
        const size_t root = nodes_.size();
        readTree(c->gameObject(), -1);
        nodes_[root].canvas = c;
    }
}

// Appends `obj` and then its children, depth first. That order is the drawing order, and it gives
// each parent a lower index than its children.
void UiSystem::readTree(SceneObject& obj, int parent) {
    const int index = static_cast<int>(nodes_.size());
    // This reference is good only until the recursion below adds nodes, so all fields are filled
    // before it; children get the index instead.
    Node& n = nodes_.emplace_back();
    n.obj = &obj;
    n.image = obj.get<UiImage>();
    n.text = obj.get<UiText>();
    n.button = obj.get<UiButton>();
    n.object = &obj;
    n.uiRect = obj.get<UiRect>();
    n.stack = obj.get<UiStack>();
    n.parent = parent;
    for (Transform* child : obj.transform().children()) { readTree(child->gameObject(), index); }
}

void UiSystem::layout(World& world, Vec2 screenSize) {
    // Any new layout cancels the end-of-frame mark; layoutAtFrameEnd() sets it again afterwards.
    frameEnd_.reset();
    screen_ = screenSize;
    refreshTree(world);
    const Box full{0, 0, screenSize.x, screenSize.y};
    // One pass is enough: a parent's box and unit are final by the time its children are reached.
    for (Node& n : nodes_) {
        if (n.parent < 0) {
            const float s = n.canvas->scaleFor(screenSize);
            n.canvas->setScaleFactor(s);
            // A root fills the screen whatever its own anchors, size or local scale say.
            if (n.uiRect) { n.uiRect->setScreenRect(toScreen(full)); }
            n.box = full;
            n.rect = toScreen(full);
            n.unit = {s, s};
        } else {
            const Node& p = nodes_[static_cast<size_t>(n.parent)];
            if (n.stack) { n.stack->arrange(); }  // before it (a fitting stack's size) and its children are placed
            place(n, p.box, p.unit);
        }
    }
}

// Places one node in its parent's y-up box. For a parent 0 to 1280 wide, anchors and pivot at 0.5,
// unit 2, sizeDelta 200 and anchoredPosition 100, the anchor point is 640, the size 400 and the
// pivot lands on 840, so the box runs from 640 to 1040.
void UiSystem::place(Node& n, const Box& parent, Vec2 unit) {
    const Transform& t = n.object->transform();
    const Vec3 ls = t.localScale();
    // The sign is dropped, so a mirroring scale cannot turn the box inside out.
    const Vec2 scale{std::fabs(ls.x), std::fabs(ls.y)};
    Box box;
    if (UiRect* r = n.uiRect) {
        const Vec2 span{parent.x1 - parent.x0, parent.y1 - parent.y0};
        const Vec2 lo{parent.x0 + r->anchorMin.x * span.x, parent.y0 + r->anchorMin.y * span.y};
        const Vec2 hi{parent.x0 + r->anchorMax.x * span.x, parent.y0 + r->anchorMax.y * span.y};
        Vec2 size{hi.x - lo.x + r->sizeDelta.x * unit.x, hi.y - lo.y + r->sizeDelta.y * unit.y};
        // A negative sizeDelta larger than the anchors' span gives an empty rect, not a reversed
        // one.
        size = {std::max(0.0f, size.x * scale.x), std::max(0.0f, size.y * scale.y)};
        const Vec2 at{lo.x + (hi.x - lo.x) * r->pivot.x + r->anchoredPosition.x * unit.x,
                      lo.y + (hi.y - lo.y) * r->pivot.y + r->anchoredPosition.y * unit.y};
        box.x0 = at.x - r->pivot.x * size.x;
        box.y0 = at.y - r->pivot.y * size.y;
        box.x1 = box.x0 + size.x;
        box.y1 = box.y0 + size.y;
        r->setScreenRect(toScreen(box));
    } else {
        const Vec3 p = t.localPosition();
        const float cx = (parent.x0 + parent.x1) * 0.5f + p.x * unit.x;
        const float cy = (parent.y0 + parent.y1) * 0.5f + p.y * unit.y;
        // With no extent, the box puts every anchor of a child on this same point.
        box = {cx, cy, cx, cy};
    }
    n.box = box;
    n.rect = toScreen(box);
    // Carries the local scale on to the children's offsets and sizes, and to this node's own text
    // and point images.
    n.unit = {unit.x * scale.x, unit.y * scale.y};
}

// Searches linearly and answers from the last layout, so a move made since then does not show yet.
std::optional<Rect> UiSystem::rectOf(const SceneObject& obj) const {
    for (const Node& n : nodes_) {
        if (n.obj.get() == &obj) { return n.rect; }
    }
    return std::nullopt;
}

// ---- pointers -----------------------------------------------------------------------------------

UiButton* UiSystem::hitTest(World&, Vec2 screen) const {
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        SceneObject* o = it->obj.get();
        // The tree can be older than this moment: handles of destroyed objects come back null, and
        // active state is asked live.
        if (!o || !o->activeInHierarchy() || !it->rect.contains(screen)) { continue; }
        const UiImage* image = it->image.get();
        const UiButton* own = it->button.get();
        // A button that is enabled but not interactable still catches the pointer here, and so
        // shields what lies beneath it.
        const bool catches = (image && image->isActiveAndEnabled()) || (own && own->isActiveAndEnabled());
        if (!catches) { continue; }
        UiButton* b = o->getInParent<UiButton>();
        // The first catcher settles the search, even when the answer is null; nothing further down
        // is tried.
        return b && b->takesInput() ? b : nullptr;
    }
    return nullptr;
}

void UiSystem::layoutAtFrameEnd(World& world, Vec2 screenSize) {
    // Must come before the mark is set, because layout() clears it.
    layout(world, screenSize);
    frameEnd_ = FrameEndLayout{&world, world.time().frameCount, world.hierarchyVersion()};
}

void UiSystem::beginFrame(World& world) {
    // beginFrame runs before the frame count moves on: the same count means no frame ran since.
    const bool laidOut = frameEnd_ && frameEnd_->world == &world && frameEnd_->frame == world.time().frameCount &&
                         frameEnd_->version == world.hierarchyVersion();
    // No backend is at hand here, so the size of the last layout or setScreenSize() is used.
    if (!laidOut) { layout(world, screen_); }
    if (!world.services().input) { return; }
    // Pointers go first, so an interruption drops scripted holds from earlier frames before this
    // frame's script events take new ones.
    routePointers(world);
    runScripted(world);
    navigate(world);
}

namespace {
Vec2 centreOf(const Rect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

// Counts gamepad presses only: navigate() reads the keyboard by key, so a key bound to the same
// action does not count here.
bool padDown(const Input& input, std::string_view action) {
    for (const Input::ActionEvent& e : input.actionEvents()) {
        if (e.down && e.device == InputDevice::Gamepad && e.action == action) { return true; }
    }
    return false;
}
}  // namespace

UiButton* UiSystem::focused() const { return focus_.get(); }

// Collects buttons and their rects in step, so one index serves both vectors; nearestFrom() and
// navigate() rely on that.
void UiSystem::findInFront(World& world) {
    inFront_.clear();
    inFrontRects_.clear();
    for (const Node& n : nodes_) {
        UiButton* b = n.button.get();
        if (!b || !b->focusable || !b->takesInput() || n.rect.w <= 0 || n.rect.h <= 0) { continue; }
        // Only the centre is tested: a button covered at its edges still counts, one covered in
        // the middle does not.
        if (hitTest(world, centreOf(n.rect)) != b) { continue; }
        inFront_.push_back(b);
        inFrontRects_.push_back(n.rect);
    }
}

// Scores each candidate by distance along `dir` plus twice the distance to the side, and the
// lowest wins. `dir` is one of the four unit directions.
UiButton* UiSystem::nearestFrom(const Rect& from, Vec2 dir) const {
    const Vec2 c = centreOf(from);
    UiButton* best = nullptr;
    float bestScore = 0;
    for (size_t i = 0; i < inFront_.size(); ++i) {
        if (inFront_[i] == focus_.get()) { continue; }
        // Only what lies past the focus's edge that way: a button below and a little to the right
        // is down from here, not right.
        const Rect& r = inFrontRects_[i];
        // One pixel of slack lets buttons that touch, or overlap by a rounding error, count as
        // past the edge.
        const bool past = dir.x > 0   ? r.x >= from.x + from.w - 1
                          : dir.x < 0 ? r.x + r.w <= from.x + 1
                          : dir.y > 0 ? r.y >= from.y + from.h - 1
                                      : r.y + r.h <= from.y + 1;
        if (!past) { continue; }
        const Vec2 d = centreOf(r) - c;
        const float along = d.x * dir.x + d.y * dir.y;
        // Straight ahead beats a little nearer but well to the side.
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Going right from (0, 0), a centre at (100, 40) scores 100 + 80 = 180 and loses to one at
        // (150, 0), which scores 150.
        const float score = along + 2 * across;
        // The strict comparison leaves a tie with the earlier button in drawing order.
        if (!best || score < bestScore) {
            best = inFront_[i];
            bestScore = score;
        }
    }
    return best;
}

void UiSystem::navigate(World& world) {
    Input& input = world.input();
    const InputDevice device = input.lastDevice();
    focusShown_ = device == InputDevice::Keyboard || device == InputDevice::Gamepad;
    // focus_ is kept while a pointer is in use, so the frame can return to the same button later.
    if (!focusShown_) { return; }
    findInFront(world);
    const auto at = std::find(inFront_.begin(), inFront_.end(), focus_.get());
    // True when the focus was empty, destroyed, hidden or covered since the last frame.
    const bool placed = at == inFront_.end();
    if (placed) {
        // A panel just came: the focus starts on its first button that goes on, not on its back.
        const auto first = std::find_if(inFront_.begin(), inFront_.end(), [](const UiButton* b) { return !b->back; });
        // If every button in front is a back button the first of them is taken; with none in front
        // the focus is cleared.
        focus_ = first != inFront_.end() ? *first : inFront_.empty() ? nullptr : inFront_.front();
    }
    if (inFront_.empty()) { return; }

    const bool shift = input.getKey(Key::LeftShift) || input.getKey(Key::RightShift);
    Vec2 dir{};
    // Later tests overwrite earlier ones, so Left and Down pressed in the same frame move down.
    // Screen y grows downwards, hence -1 for up.
    if (input.getKeyDown(Key::Left) || padDown(input, "MoveLeft")) { dir = {-1, 0}; }
    if (input.getKeyDown(Key::Right) || padDown(input, "MoveRight")) { dir = {1, 0}; }
    if (input.getKeyDown(Key::Up) || padDown(input, "Up")) { dir = {0, -1}; }
    if (input.getKeyDown(Key::Down) || padDown(input, "Down")) { dir = {0, 1}; }
    const bool tab = input.getKeyDown(Key::Tab);
    const bool submit = input.getKeyDown(Key::Return) || input.getKeyDown(Key::Space) || padDown(input, "Jump");
    const bool back = input.getKeyDown(Key::Escape) || padDown(input, "Shoot");
    // Leaves before takeActionPresses(), so a frame without any of these keys keeps its presses
    // for play.
    if (dir.x == 0 && dir.y == 0 && !tab && !submit && !back) { return; }

    const size_t index =
        static_cast<size_t>(std::find(inFront_.begin(), inFront_.end(), focus_.get()) - inFront_.begin());
    if (tab) {
        const size_t n = inFront_.size();
        // Adding n - 1 steps back without the unsigned index going below zero: with 3 buttons,
        // index 0 and Shift held, (0 + 2) % 3 gives the last one.
        focus_ = inFront_[(index + (shift ? n - 1 : 1)) % n];
    } else if ((dir.x != 0 || dir.y != 0) && !placed) {  // a focus just placed shows first
        if (UiButton* next = nearestFrom(inFrontRects_[index], dir)) { focus_ = next; }
    }
    // Runs after the move, so a direction and submit in one frame click the newly focused button.
    // Submit wins over back.
    if (submit) {
        if (UiButton* b = focus_.get()) { b->click(); }
    } else if (back) {
        for (UiButton* b : inFront_) {
            if (b->back) {
                b->click();
                // One press clicks one back button, the first in drawing order.
                break;
            }
        }
    }
    // Also reached when a direction finds no neighbour: the press is still spent on the UI.
    input.takeActionPresses();
}

void UiSystem::routePointers(World& world) {
    if (world.input().interrupted()) {
        // Every held button lets go, the scripted holds too, and none clicks: its pointer was taken
        // away rather than lifted over it.
        std::vector<Hold> held;
        // Emptied before any release runs, so nothing a release sets off can disturb the list
        // being walked.
        held.swap(holds_);
        for (const Hold& h : held) {
            if (UiButton* b = h.button.get()) { b->release(h.pointer, false); }
        }
    }
    for (const Pointer& p : world.input().pointers()) {
        // A released pointer that went down again within the frame lets go of its old button first.
        if (p.released) {
            auto h = std::find_if(holds_.begin(), holds_.end(), [&](const Hold& x) { return x.pointer == p.id; });
            if (h != holds_.end()) {
                // Read out before erase() invalidates the iterator; the hold is gone by the time
                // release() runs.
                UiButton* b = h->button.get();
                holds_.erase(h);
                // Counts as a click only if the pointer is still over the same button and that
                // button still takes input.
                if (b) { b->release(p.id, hitTest(world, p.position) == b); }
            }
        }
        if (p.pressed) {
            UiButton* b = hitTest(world, p.position);
            // A second finger on a button already held does not take it over.
            if (!b || b->isPressed()) { continue; }
            b->press(p.id);
            // The hold is recorded only if the button really accepted this pointer.
            if (b->pressedBy() == p.id) { holds_.push_back({p.id, b}); }
        }
    }
    // Buttons destroyed under a finger leave nothing behind.
    holds_.erase(std::remove_if(holds_.begin(), holds_.end(), [](const Hold& h) { return !h.button; }), holds_.end());
}

void UiSystem::runScripted(World& world) {
    for (const ButtonEvent& e : world.input().buttonEvents()) {
        SceneObject* o = world.find(e.target);
        UiButton* b = o ? o->get<UiButton>() : nullptr;
        if (!b) {
            logLine(std::string("Scripted ") + kindName(e.kind) + ": no button '" + e.target + "'");
            continue;
        }
        // Up is let through for a hidden or disabled button, so a script can always let go of what
        // it held.
        if (e.kind != ButtonEvent::Kind::Up && !b->takesInput()) {
            logLine(std::string("Scripted ") + kindName(e.kind) + " on '" + o->path() +
                    "' ignored: the button is hidden or not interactable");
            continue;
        }
        switch (e.kind) {
        case ButtonEvent::Kind::Click:
            b->click();
            break;
        case ButtonEvent::Kind::Down:
            b->press(kScriptPointer);
            if (b->pressedBy() == kScriptPointer) { holds_.push_back({kScriptPointer, b}); }
            break;
        case ButtonEvent::Kind::Up:
            // Scripted holds all share one pointer id, so the button has to match as well or other
            // scripted holds would go too.
            std::erase_if(holds_, [&](const Hold& h) { return h.pointer == kScriptPointer && h.button.get() == b; });
            // Passing false means a scripted Down and Up make no click; scripts use Click for
            // that.
            b->release(kScriptPointer, false);
            break;
        }
    }
}

// ---- drawing ------------------------------------------------------------------------------------

void UiSystem::draw(World& world, RenderBackend& backend) {
    // Places may have changed since beginFrame(), and the backend's size may differ from the one
    // used there.
    layout(world, backend.screenSize());
    for (const Node& n : nodes_) {
        const SceneObject* o = n.obj.get();
        if (o && o->activeInHierarchy()) { drawNode(n, backend); }
    }
    // Drawn after all nodes so that no panel covers the frame.
    if (focusShown_) { drawFocus(backend); }
}

void UiSystem::drawFocus(RenderBackend& backend) const {
    const UiButton* b = focus_.get();
    // The button may have gone or stopped taking input since navigate() chose it.
    if (!b || !b->takesInput()) { return; }
    for (const Node& n : nodes_) {
        if (n.button.get() != b) { continue; }
        // A bright frame just outside the button, thick enough to see on a phone.
        const float pad = std::max(2.0f, n.unit.y * 4), width = std::max(2.0f, n.unit.y * 5);
        const Rect r{n.rect.x - pad, n.rect.y - pad, n.rect.w + 2 * pad, n.rect.h + 2 * pad};
        const Color gold{1.0f, 0.84f, 0.2f, 1.0f};
        const Vec2 a{r.x, r.y}, bR{r.x + r.w, r.y}, c{r.x + r.w, r.y + r.h}, d{r.x, r.y + r.h};
        backend.drawLine(a, bR, width, gold);
        backend.drawLine(bR, c, width, gold);
        backend.drawLine(c, d, width, gold);
        backend.drawLine(d, a, width, gold);
        return;
    }
}

void UiSystem::drawNode(const Node& n, RenderBackend& backend) const {
    if (const UiImage* img = n.image.get(); img && img->isActiveAndEnabled()) {
        const Sprite* sprite = img->sprite;
        Color color = img->color;
        // Only a button on the same object changes the picture; images on its children keep their
        // own colour.
        if (const UiButton* b = n.button.get(); b && b->isActiveAndEnabled()) {
            // Buttons without their own looks fall back to the usual tints.
            if (!b->interactable) {
                if (b->disabledSprite) {
                    sprite = b->disabledSprite;
                } else {
                    color = tint(color, 0.78f, 0.5f);
                }
            } else if (b->isPressed()) {
                if (b->pressedSprite) {
                    sprite = b->pressedSprite;
                } else {
                    color = tint(color, 0.78f, 1);
                }
            }
        }
        Rect dest = n.rect;
        // For an object without a UiRect the rect's corner is the point itself, so the sprite is
        // centred on it at its own pixel size.
        if (dest.w <= 0 || dest.h <= 0) {
            if (!sprite) { return; }
            const float w = sprite->pixels.w * n.unit.x, h = sprite->pixels.h * n.unit.y;
            dest = {dest.x - w * 0.5f, dest.y - h * 0.5f, w, h};
        } else if (sprite && img->preserveAspect && sprite->pixels.w > 0 && sprite->pixels.h > 0) {
            const float aspect = sprite->pixels.w / sprite->pixels.h;
            // Fits the sprite inside and centres it: a 16x16 sprite in a 200x100 rect becomes
            // 100x100, moved 50 to the right.
            const float w = std::min(dest.w, dest.h * aspect), h = w / aspect;
            dest = {dest.x + (dest.w - w) * 0.5f, dest.y + (dest.h - h) * 0.5f, w, h};
        }
        // Clamps to 0..1; zero, negative and NaN all give 0 and draw no image.
        const float fill = img->fillAmount > 0 ? (img->fillAmount < 1 ? img->fillAmount : 1.0f) : 0.0f;
        const float out = backend.outputScale();
        if (fill > 0 && img->sliced && sprite && sprite->sliced()) {
            // Corners at a whole number of output pixels per art pixel keep the frame's edges crisp.
            const float scale = std::max(1.0f, std::round(n.unit.y * out)) / out;
            dest = onWholeOutputPixels(dest, out);
            // Shortened before the cut, so the frame is cut to fit the filled length instead of
            // being cropped like a plain picture.
            dest.w *= fill;
            NineSlice::Pieces pieces;
            const int count = NineSlice::cut(*sprite, dest, scale, pieces);
            for (int i = 0; i < count; ++i) {
                DrawQuad q;
                q.texture = sprite->texture;
                q.source = pieces[static_cast<size_t>(i)].source;
                q.dest = pieces[static_cast<size_t>(i)].dest;
                q.color = color;
                backend.drawQuad(q);
            }
        } else if (fill > 0) {
            // A picture of its own size (an icon) goes on whole art pixels; one stretched with its
            // parent (a backdrop) keeps filling it. A button's face is the place it catches
            // pointers: whole art pixels could halve it (1.79 output pixels an art pixel drawn as
            // one), so it keeps its size, its edges on whole output pixels.
            const UiRect* r = n.uiRect;
            const bool ownSize = !r || (r->anchorMin.x == r->anchorMax.x && r->anchorMin.y == r->anchorMax.y);
            // Asks for the laid out rect, not `dest`: a button on a bare point has no face to keep
            // and is treated as an icon.
            if (n.button.get() && n.rect.w > 0 && n.rect.h > 0) {
                dest = onWholeOutputPixels(dest, out);
            } else if (sprite && ownSize) {
                dest = onWholeArtPixels(dest, sprite->pixels, out);
            }
            DrawQuad q;
            q.texture = sprite ? sprite->texture : nullptr;
            q.source = sprite ? sprite->pixels : Rect{};
            // Source and target shrink together, so the picture is cropped from the right rather
            // than squeezed: at 0.25, a 64 pixel source drawn 200 wide shows 16 pixels over 50.
            q.source.w *= fill;
            q.dest = dest;
            q.dest.w *= fill;
            q.color = color;
            backend.drawQuad(q);
        }
    }
    // Comes after the image, so a label on the same object lies on top of it.
    if (const UiText* t = n.text.get(); t && t->isActiveAndEnabled() && !t->text.empty()) {
        backend.drawText(t->text, n.rect, t->fontSize * n.unit.y, t->color, t->alignment);
    }
}

}  // namespace cloudhop
