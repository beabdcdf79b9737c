/*
 * Keeps all frames in one list, which tags and slices refer to by index, and lays them out row by
 * row in fixed cells. Positions are not stored: image() and json() both take them from
 * frameRect(), so the picture and its data agree. Frames are only ever appended, so an index
 * handed out earlier stays valid.
 */
#include "artgen/SpriteSheet.h"

#include <stdexcept>

#include "engine/assets/ImageWriter.h"
#include "engine/core/Value.h"

namespace cloudhop {

SpriteSheet::SpriteSheet(std::string name, int frameWidth, int frameHeight, int columns)
    : name_(std::move(name)), fw_(frameWidth), fh_(frameHeight), columns_(columns) {}

int SpriteSheet::addFrame(const PixelCanvas& frame, int durationMs, std::string filename) {
    if (frame.width() > fw_ || frame.height() > fh_) {
        throw std::logic_error(name_ + ": frame of " + std::to_string(frame.width()) + "x" +
                               std::to_string(frame.height()) + " does not fit the sheet's " + std::to_string(fw_) +
                               "x" + std::to_string(fh_) + " cells");
    }
    int index = frameCount();
    // The index makes default names distinct within the sheet, such as "coin 0" and "coin 1".
    if (filename.empty()) { filename = name_ + " " + std::to_string(index); }
    frames_.push_back({frame, durationMs, std::move(filename)});
    return index;
}

void SpriteSheet::addTag(const std::string& tag, const std::vector<PixelCanvas>& frames, int durationMs,
                         std::string data) {
    // The range is inclusive: three frames added to a sheet that holds four give from 4, to 6.
    int from = frameCount();
    for (const PixelCanvas& f : frames) { addFrame(f, durationMs); }
    tags_.push_back({tag, from, frameCount() - 1, std::move(data)});
}

// The frame index is not looked up until json() runs, so that frame must have been added by then.
void SpriteSheet::addSlice(const std::string& name, int frame, Rect center) {
    slices_.push_back({name, frame, center});
}

// The position steps by whole cells, but the size is the frame's own. With 8 columns of 32x32
// cells, frame 10 lands at x 64, y 32.
SpriteSheet::Rect SpriteSheet::frameRect(int index) const {
    const PixelCanvas& px = frames_[index].pixels;
    return {(index % columns_) * fw_, (index / columns_) * fh_, px.width(), px.height()};
}

PixelCanvas SpriteSheet::image() const {
    // A sheet with fewer frames than columns is only as wide as its frames, and an empty one still
    // gets one cell.
    int cols = std::min(columns_, std::max(1, frameCount()));
    // Rounds up, so 10 frames in 8 columns take (10 + 7) / 8 = 2 rows.
    int rows = (frameCount() + columns_ - 1) / columns_;
    PixelCanvas sheet(cols * fw_, std::max(1, rows) * fh_);
    for (int i = 0; i < frameCount(); ++i) {
        Rect r = frameRect(i);
        sheet.draw(frames_[i].pixels, r.x, r.y);
    }
    return sheet;
}

std::vector<uint8_t> SpriteSheet::png() const {
    PixelCanvas sheet = image();
    std::string error;
    std::vector<uint8_t> out = ImageWriter::encodePng(sheet.width(), sheet.height(), sheet.bytes(), error);
    // An empty result is how a failed encode shows; the sheet's name is put before the encoder's
    // message.
    if (out.empty()) { throw std::runtime_error(name_ + ": " + error); }
    return out;
}

std::string SpriteSheet::json() const {
    auto size = [](int w, int h) { return Value(Value::Object{{"w", w}, {"h", h}}); };
    auto rect = [](Rect r) { return Value(Value::Object{{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}}); };
    Value frames = Value::array();
    for (int i = 0; i < frameCount(); ++i) {
        frames.push(Value::Object{{"filename", frames_[i].filename},
                                  {"frame", rect(frameRect(i))},
                                  {"rotated", false},
                                  {"trimmed", false},
                                  {"spriteSourceSize", rect({0, 0, frameRect(i).w, frameRect(i).h})},
                                  {"sourceSize", size(frameRect(i).w, frameRect(i).h)},
                                  {"duration", frames_[i].duration}});
    }
    Value tags = Value::array();
    for (const Tag& t : tags_) {
        Value tag = Value::Object{{"name", t.name}, {"from", t.from}, {"to", t.to}, {"direction", "forward"}};
        // Aseprite writes the field only when the tag has user data; so do we, so sheets without it
        // stay as they were.
        if (!t.data.empty()) { tag["data"] = t.data; }
        tags.push(std::move(tag));
    }
    Value slices = Value::array();
    for (const Slice& s : slices_) {
        // The bounds are in sheet coordinates while the center stays relative to the frame. One
        // key is written per slice.
        Value key = Value::Object{{"frame", s.frame}, {"bounds", rect(frameRect(s.frame))}, {"center", rect(s.center)}};
        slices.push(Value::Object{{"name", s.name}, {"color", "#0000ffff"}, {"keys", Value::Array{key}}});
    }
    // Drawn again here only for its size, so the JSON reports the same dimensions as the PNG.
    PixelCanvas sheet = image();
    // The pivot is the word "center" until setPivot() is called, and an x/y object after that,
    // even for 0.5, 0.5.
    Value meta =
        Value::Object{{"app", "cloudhop artgen"},
                      {"version", "1"},
                      {"image", name_ + ".png"},
                      {"format", "RGBA8888"},
                      {"size", size(sheet.width(), sheet.height())},
                      {"scale", "1"},
                      {"pivot", customPivot_ ? Value(Value::Object{{"x", pivotX_}, {"y", pivotY_}}) : Value("center")},
                      {"pixelsPerUnit", kPixelsPerUnit},
                      {"frameTags", tags},
                      {"layers", Value::array()},
                      {"slices", slices}};
    Value doc = Value::Object{{"frames", frames}, {"meta", meta}};
    return json::write(doc, 1) + "\n";
}

}  // namespace cloudhop
