#pragma once
// Lays out canvases for the screen, routes pointers to buttons (each finger on its own button, so
// run and jump can be held together) and draws the UI after the world.
//
// Coordinates. Every root canvas covers the whole screen and scales reference pixels by
//   scale = 2^lerp(log2(screen.w / ref.w), log2(screen.h / ref.h), matchWidthOrHeight).
// A UiRect places its object inside the parent's rect: anchors are fractions of the parent (y up),
// the pivot sits at lerp(anchorMin, anchorMax, pivot) + anchoredPosition, and the size is the
// anchors' span + sizeDelta; offsets are reference pixels times the scale. The object's local
// scale then scales its rect about the pivot (and everything under it). An object under a canvas
// without a UiRect is a point: its parent's rect centre + its local position (x, y in reference
// pixels, y up) times the scale, with an empty rect; a text there is centred on the point and an
// image there shows its sprite at the sprite's pixel size. Laid out rects are logical screen
// pixels, x right, y down.
//
// Order. Canvases draw by sortingOrder (ties: scene order), each as its tree from the root down:
// an object before its children, earlier siblings first. What draws last is on top: a pointer goes
// to the topmost image or button under it; when that one is (or is under) a button that takes input,
// the button gets it, otherwise nobody does (a panel's background shields the buttons beneath it).
// Texts never catch pointers. A canvas inside another canvas is laid out as part of its parent.
//
// Focus. Without a pointer, the arrows, the d-pad or the stick move a focus between the buttons in
// front (focusable buttons that a pointer at their centre would reach, so a panel on top holds the
// focus): to the nearest one in the pressed direction, Tab to the next in drawing order (Shift+Tab
// back). Enter, Space or a pad's A clicks the focused button; Escape or a pad's B clicks the back
// button in front. The focus is drawn as a frame while the keyboard or a pad was used last, and
// moves to the first button in front that is not a back button when its own goes (a panel closed or opened); a frame in
// which the UI acted on a key or pad button hands no action press to play.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace cloudhop {

class Canvas;
class RenderBackend;
class SceneObject;
class UiButton;
class UiImage;
class UiRect;
class UiStack;
class UiText;
class World;

class UiSystem : public EngineSystem {
public:
    /// The pointer id that scripted Down/Up events hold a button with.
    static constexpr int64_t kScriptPointer = INT64_MIN + 1;

    /// Topmost interactable, active button under a screen point (as last laid out).
    UiButton* hitTest(World& world, Vec2 screen) const;
    /// Lays out every canvas for the given screen size.
    void layout(World& world, Vec2 screenSize);
    /// Lays out at the end of a frame that is not drawn. The next frame starts from this layout
    /// instead of making its own when nothing in the world's hierarchy or the screen changed:
    /// nothing else runs between two frames of such a run.
    void layoutAtFrameEnd(World& world, Vec2 screenSize);
    /// Lays out, then routes this frame's pointers and scripted button events. Runs after Input.
    void beginFrame(World& world) override;
    /// Lays out for the backend's screen and draws every canvas (images, then texts, per object).
    void draw(World& world, RenderBackend& backend);

    /// The screen size of the last layout; drawing keeps it up to date with the backend.
    Vec2 lastScreenSize() const { return screen_; }
    /// For runs that do not draw (headless, tests).
    void setScreenSize(Vec2 size) {
        screen_ = size;
        frameEnd_.reset();
    }
    /// The laid out rect of a UI object, with or without a UiRect; nothing when it is not under a
    /// canvas.
    std::optional<Rect> rectOf(const SceneObject& obj) const;
    /// The button the keyboard and pad focus is on, if any.
    UiButton* focused() const;
    /// The buttons in front that the focus may go to, as of the last frame, in drawing order.
    const std::vector<UiButton*>& focusable() const { return inFront_; }

private:
    struct Box {
        float x0, y0, x1, y1;
    };  // screen pixels, y up
    // One per object under a canvas, in drawing order: a canvas root, then its tree depth first.
    // The tree's shape is kept from one layout to the next while the world's hierarchy version
    // stays; the places are worked out again on every layout, since rects and transforms are
    // plain fields that change without telling anyone.
    struct Node {
        Ref<SceneObject> obj;
        Ref<UiImage> image;
        Ref<UiText> text;
        Ref<UiButton> button;
        Rect rect;  // screen pixels, y down
        Vec2 unit;  // screen pixels per reference pixel here (canvas and local scales)
        // Valid while the hierarchy version is the one the tree was read at.
        SceneObject* object = nullptr;
        UiRect* uiRect = nullptr;
        const UiStack* stack = nullptr;
        Canvas* canvas = nullptr;  // on canvas roots
        int parent = -1;           // index of the parent's node; -1 on canvas roots
        Box box{};                 // screen pixels, y up
    };
    struct Hold {
        int64_t pointer;
        Ref<UiButton> button;
    };

    /// Reads the tree under every root canvas again when the world's hierarchy has changed.
    void refreshTree(World& world);
    void readTree(SceneObject& obj, int parent);
    void place(Node& n, const Box& parent, Vec2 unit);
    Rect toScreen(const Box& b) const;
    void routePointers(World& world);
    void runScripted(World& world);
    void drawNode(const Node& n, RenderBackend& backend) const;
    /// Moves, clicks or backs out with this frame's keys and pad actions.
    void navigate(World& world);
    void findInFront(World& world);
    /// The nearest button in front from the focus in `dir` (screen pixels, y down); null for none.
    UiButton* nearestFrom(const Rect& from, Vec2 dir) const;
    void drawFocus(RenderBackend& backend) const;

    Vec2 screen_{1280, 720};
    std::vector<Canvas*> canvases_;
    std::vector<int> canvasOrders_;  // each root canvas's sortingOrder when the tree was read
    std::vector<Node> nodes_;
    const World* treeWorld_ = nullptr;
    uint64_t treeVersion_ = 0;
    // The last layout, when it was one at the end of an undrawn frame: its frame and hierarchy.
    struct FrameEndLayout {
        const World* world = nullptr;
        uint64_t frame = 0, version = 0;
    };
    std::optional<FrameEndLayout> frameEnd_;
    std::vector<Hold> holds_;
    Ref<UiButton> focus_;
    std::vector<UiButton*> inFront_;  // valid for the frame it was found in
    std::vector<Rect> inFrontRects_;
    bool focusShown_ = false;
};

}  // namespace cloudhop
