#pragma once
// Packs equally sized frames into one PNG and writes their frame data in the Aseprite JSON "array"
// form the game's sprite loader reads. Every sheet records its pivot (the frame centre) and the
// pixels per world unit (32), so a 32 px frame is one world unit wide.
#include <cstdint>
#include <string>
#include <vector>

#include "artgen/PixelCanvas.h"

namespace cloudhop {

class SpriteSheet {
public:
    static constexpr int kPixelsPerUnit = 32;

    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    };

    SpriteSheet(std::string name, int frameWidth, int frameHeight, int columns);

    /// Appends a frame (at most the cell size; a smaller frame sits at its cell's top-left); returns its index.
    int addFrame(const PixelCanvas& frame, int durationMs, std::string filename = {});
    /// Appends frames as one animation tag, played forward. `data` is the tag's user data, the text
    /// Aseprite keeps in its "data" field (the game reads animation events from it, "events=Name@frame").
    void addTag(const std::string& tag, const std::vector<PixelCanvas>& frames, int durationMs, std::string data = {});
    /// A 9-slice: `center` is the stretchable middle, relative to the frame's own top-left.
    void addSlice(const std::string& name, int frame, Rect center);

    /// Where the object's origin sits in every frame: 0..1 of the frame, y up (default the centre).
    /// A character stands on its origin, so its pivot is at the soles of its feet.
    void setPivot(double x, double y) {
        pivotX_ = x;
        pivotY_ = y;
        customPivot_ = true;
    }

    int frameCount() const { return static_cast<int>(frames_.size()); }
    PixelCanvas image() const;
    std::vector<uint8_t> png() const;
    std::string json() const;

private:
    double pivotX_ = 0.5, pivotY_ = 0.5;
    bool customPivot_ = false;
    struct Frame {
        PixelCanvas pixels;
        int duration;
        std::string filename;
    };
    struct Tag {
        std::string name;
        int from, to;
        std::string data;
    };
    struct Slice {
        std::string name;
        int frame;
        Rect center;
    };
    Rect frameRect(int index) const;

    std::string name_;
    int fw_, fh_, columns_;
    std::vector<Frame> frames_;
    std::vector<Tag> tags_;
    std::vector<Slice> slices_;
};

}  // namespace cloudhop
