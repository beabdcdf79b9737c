/*
 * Turns a sprite sheet's JSON and its PNG's size into a texture, a sheet description and named
 * sprites. parse reads the meta block first, since the image size and pivot are needed to check
 * and place each frame. Frames are then gathered as unnamed shapes, receive their nine-slice
 * centres, and are copied into sprites under one or more names. Tags come last, because they refer
 * to finished frames by index. Bad content goes to the field reader's fail with the object and
 * field at fault, and the code after such a call counts on it not returning.
 */
#include "engine/assets/SpriteSheetLoader.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/assets/JsonFieldReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/Reflection.h"
#include "engine/core/Value.h"

namespace cloudhop {

namespace {

// Binary mode hands the bytes to the parser without line-end translation.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) { throw ContentError(path, "", "", "cannot read the file"); }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The slash is kept so that a file name can be appended directly: ui/icons.json gives ui/, and a
// path without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

using Reader = JsonFieldReader;

struct FrameRect {
    int x, y, w, h;
};

// Only the shape of the data is checked here. Ranges are left to the callers, because a frame, a
// slice's bounds and a trimmed frame's source rectangle each have their own limits.
FrameRect readRect(const Reader& r, const Value& v, const std::string& object, const std::string& field) {
    r.object(v, object, field);
    FrameRect f{};
    f.x = r.integer(r.member(v, "x", object, field + ".x"), object, field + ".x");
    f.y = r.integer(r.member(v, "y", object, field + ".y"), object, field + ".y");
    f.w = r.integer(r.member(v, "w", object, field + ".w"), object, field + ".w");
    f.h = r.integer(r.member(v, "h", object, field + ".h"), object, field + ".h");
    return f;
}

// Pivots have y pointing up, so top is 1 and bottom is 0. When no name matches, `out` keeps its
// value.
bool pivotByName(const std::string& n, Vec2& out) {
    static const std::pair<const char*, Vec2> kNames[] = {
        {"center", {0.5f, 0.5f}}, {"centre", {0.5f, 0.5f}}, {"top", {0.5f, 1}},   {"bottom", {0.5f, 0}},
        {"left", {0, 0.5f}},      {"right", {1, 0.5f}},     {"top-left", {0, 1}}, {"top-right", {1, 1}},
        {"bottom-left", {0, 0}},  {"bottom-right", {1, 0}},
    };
    for (const auto& [name, v] : kNames) {
        if (n == name) {
            out = v;
            return true;
        }
    }
    return false;
}

std::string frameLabel(size_t i, const std::string& filename) {
    std::string s = "frame " + std::to_string(i);
    if (!filename.empty()) { s += " ('" + filename + "')"; }
    return s;
}

/// Nine-slice centres from `meta.slices` onto the frames their keys name.
void readSlices(const Reader& r, const Value& meta, std::vector<Sprite>& frames) {
    const Value* slices = meta.find("slices");
    if (!slices) { return; }
    if (!slices->isArray()) { r.fail("", "meta.slices", "expected an array"); }
    for (size_t si = 0; si < slices->size(); ++si) {
        const Value& sv = slices->asArray()[si];
        std::string obj = "slice " + std::to_string(si);
        r.object(sv, obj, "");
        if (const Value* n = sv.find("name"); n && n->isString()) { obj += " ('" + n->asString() + "')"; }
        const Value& keys = r.member(sv, "keys", obj, "keys");
        if (!keys.isArray()) { r.fail(obj, "keys", "expected an array"); }
        for (size_t ki = 0; ki < keys.size(); ++ki) {
            const Value& kv = r.object(keys.asArray()[ki], obj, "keys");
            const std::string field = "keys[" + std::to_string(ki) + "]";
            if (!kv.find("center")) { continue; }  // a plain marker, not a nine-slice
            const int frame = r.integer(r.member(kv, "frame", obj, field + ".frame"), obj, field + ".frame");
            // This check must come before the frame number is used as an index into `frames`
            // below.
            if (frame < 0 || frame >= static_cast<int>(frames.size())) {
                r.fail(obj, field + ".frame",
                       "frame " + std::to_string(frame) + " is not one of the sheet's " +
                           std::to_string(frames.size()) + " frames");
            }
            Sprite& s = frames[static_cast<size_t>(frame)];
            const FrameRect b = readRect(r, r.member(kv, "bounds", obj, field + ".bounds"), obj, field + ".bounds");
            // The centre is measured from the corner of the bounds. Requiring the bounds to have
            // the frame's own size lets the centre be stored as a rectangle within the frame
            // without any shift.
            if (static_cast<float>(b.w) != s.pixels.w || static_cast<float>(b.h) != s.pixels.h) {
                r.fail(obj, field + ".bounds", "a nine-slice must cover its whole frame");
            }
            const FrameRect c = readRect(r, r.member(kv, "center", obj, field + ".center"), obj, field + ".center");
            // With 16×16 bounds, a centre at 4,4 of 8×8 passes, as 4 + 8 = 12. One at 10,4 of the
            // same size is refused, as 10 + 8 = 18 goes past the edge.
            if (c.w <= 0 || c.h <= 0 || c.x < 0 || c.y < 0 || c.x + c.w > b.w || c.y + c.h > b.h) {
                r.fail(obj, field + ".center", "the centre must be a non-empty rectangle inside the bounds");
            }
            s.sliceCentre = {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w),
                             static_cast<float>(c.h)};
        }
    }
}

// Carriage returns are stripped too, so user data with Windows line ends reads the same. A blank
// input gives an empty string.
std::string trimmed(std::string_view s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) { return {}; }
    const size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

// Accepts a letter or underscore followed by letters, digits or underscores. Spelling out the
// ranges keeps the result independent of the locale.
bool isOperationName(const std::string& s) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (s.empty() || !letter(s[0])) { return false; }
    for (char c : s) {
        if (!letter(c) && !(c >= '0' && c <= '9')) { return false; }
    }
    return true;
}

// Keeps messages short: 0.5 prints as 0.5 and not 0.500000, as std::to_string would have it.
std::string shortNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

/// The "events=" lines of a tag's user data, each event placed at every play position that shows
/// its frame (a ping-pong shows inner frames twice a pass).
void readTagEvents(const Reader& r, const std::string& data, const std::string& obj, const std::vector<int>& order,
                   SpriteSheetInfo::Tag& tag) {
    static constexpr std::string_view kKey = "events=";
    // Both ends of a tag are included, so a tag from 4 to 7 has 4 frames, and events may name
    // frames 0 to 3.
    const int count = tag.to - tag.from + 1;
    size_t lineStart = 0;
    // After the last line, lineStart becomes data.size() + 1, which ends the loop. Data that ends
    // in a newline yields one more, empty line, which is skipped for lacking the key.
    while (lineStart <= data.size()) {
        size_t lineEnd = data.find('\n', lineStart);
        if (lineEnd == std::string::npos) { lineEnd = data.size(); }
        const std::string line = trimmed(std::string_view(data).substr(lineStart, lineEnd - lineStart));
        lineStart = lineEnd + 1;
        if (line.rfind(kKey, 0) != 0) { continue; }
        const std::string list = line.substr(kKey.size());
        size_t at = 0;
        // The body runs at least once, and again after a trailing comma, so both "events=" with
        // nothing behind it and "events=step@0," reach the format check with an empty item and are
        // refused.
        do {
            size_t comma = list.find(',', at);
            if (comma == std::string::npos) { comma = list.size(); }
            const std::string item = trimmed(std::string_view(list).substr(at, comma - at));
            at = comma + 1;
            const size_t sign = item.find('@');
            const std::string name = sign == std::string::npos ? item : trimmed(item.substr(0, sign));
            const std::string frame = sign == std::string::npos ? std::string() : trimmed(item.substr(sign + 1));
            // The limit of six digits keeps the number well within an int, so std::stoi below
            // cannot overflow. The digit check also rules out signs, which makes a lower bound on
            // the frame unnecessary.
            if (!isOperationName(name) || frame.empty() || frame.size() > 6 ||
                frame.find_first_not_of("0123456789") != std::string::npos) {
                r.fail(obj, "data", "'" + item + "' is not NAME@FRAME (events=NAME@FRAME[,NAME@FRAME...])");
            }
            const int f = std::stoi(frame);
            if (f >= count) {
                r.fail(obj, "data",
                       "event '" + item + "': frame " + frame + " is outside the tag's " + std::to_string(count) +
                           " frames (counted from 0)");
            }
            // Operation names are looked up while loading, so the components must be registered
            // before a sheet with events is parsed.
            if (!ComponentRegistry::instance().hasOperation(name)) {
                r.fail(obj, "data", "event '" + item + "': no component has an operation '" + name + "'");
            }
            // For a ping-pong tag from 4 to 7 the order is 4 5 6 7 6 5. An event at frame 1 means
            // sheet frame 5, so it is placed at positions 1 and 5.
            for (size_t p = 0; p < order.size(); ++p) {
                if (order[p] == tag.from + f) { tag.events.push_back({static_cast<int>(p), name}); }
            }
            // The limit counts placed events, not written ones: an inner frame of a ping-pong uses
            // up two. The total runs over all the events lines of the tag.
            if (tag.events.size() > SpriteSheetLoader::kMaxEvents) {
                r.fail(obj, "data",
                       "more than " + std::to_string(SpriteSheetLoader::kMaxEvents) +
                           " events a pass (the most a clip may send)");
            }
        } while (at <= list.size());
    }
}

}  // namespace

// Needs only the first 24 bytes: the signature, the IHDR chunk's length and type, then width at
// byte 16 and height at byte 20. On failure it fills `problem` and leaves width and height as they
// were.
bool SpriteSheetLoader::pngSize(std::string_view b, int& width, int& height, std::string& problem) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 24) {
        problem = "not a PNG file (too short)";
        return false;
    }
    for (int i = 0; i < 8; ++i) {
        if (static_cast<unsigned char>(b[static_cast<size_t>(i)]) != kSignature[i]) {
            problem = "not a PNG file";
            return false;
        }
    }
    if (b.substr(12, 4) != "IHDR") {
        problem = "not a PNG file (no IHDR chunk first)";
        return false;
    }
    // PNG stores numbers with the highest byte first, so the bytes 0, 0, 1, 0 give 256. Going
    // through unsigned char keeps bytes of 0x80 and above from being sign-extended.
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) { v = (v << 8) | static_cast<unsigned char>(b[at + i]); }
        return v;
    };
    uint32_t w = be32(16), h = be32(20);
    // The sides are compared while still unsigned. After the casts below, a value above the int
    // range could show up as negative and slip under the limit.
    if (w == 0 || h == 0 || w > static_cast<uint32_t>(kMaxImageSide) || h > static_cast<uint32_t>(kMaxImageSide)) {
        problem = "image size " + std::to_string(w) + "×" + std::to_string(h) + " is outside 1–" +
                  std::to_string(kMaxImageSide) + " pixels a side";
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Reads just the header, not the picture. A file shorter than 24 bytes is passed on with the
// length actually read, so pngSize reports it as too short, and the path is then put in front of
// its message.
bool SpriteSheetLoader::readPngSize(const std::string& path, int& width, int& height, std::string& problem) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot read the image '" + path + "'";
        return false;
    }
    char head[24] = {};
    in.read(head, sizeof head);
    if (!pngSize(std::string_view(head, static_cast<size_t>(in.gcount())), width, height, problem)) {
        problem = "'" + path + "': " + problem;
        return false;
    }
    return true;
}

// Passes readPngSize as the way to size the image. parse itself only calls the function it is
// given, so a caller with the bytes already at hand can supply the size without a file.
SpriteSheetLoader::Result SpriteSheetLoader::load(const std::string& jsonPath, const std::string& sheetName,
                                                  float pixelsPerUnit) {
    return parse(readFile(jsonPath), jsonPath, sheetName, &SpriteSheetLoader::readPngSize, pixelsPerUnit);
}

// The result owns the texture, the sheet and the sprites, while the sheet, its tags and the
// sprites refer to each other by raw pointer. These parts must therefore be kept alive together.
// An exception on the way discards all that was made so far.
SpriteSheetLoader::Result SpriteSheetLoader::parse(std::string_view json, const std::string& jsonPath,
                                                   const std::string& sheetName, const ImageSize& imageSize,
                                                   float pixelsPerUnit) {
    Reader r(jsonPath);
    Value doc;
    std::string error;
    if (!json::parse(json, doc, error)) { r.fail("", "", "invalid JSON: " + error); }
    r.object(doc, "", "");
    // Written as a negated comparison so that a NaN is refused as well.
    if (!(pixelsPerUnit > 0)) { r.fail("", "", "pixels per unit must be above 0"); }

    // ---- meta: the image and its size ----
    const Value& meta = r.object(r.member(doc, "meta", "", "meta"), "", "meta");
    const std::string& image = r.string(r.member(meta, "image", "", "meta.image"), "", "meta.image");
    // An image path that starts with a slash or backslash, or has a colon as in a drive letter, is
    // not relative and would make no sense behind the JSON file's folder.
    if (image.empty() || image[0] == '/' || image[0] == '\\' || image.find(':') != std::string::npos) {
        r.fail("", "meta.image", "must be a path relative to the JSON file, got '" + image + "'");
    }
    std::string imagePath = folderOf(jsonPath) + image;
    int width = 0, height = 0;
    // The size from the image is the one used for all later checks. The size in the JSON is
    // optional and serves only to catch a sheet and picture that no longer belong together.
    if (!imageSize(imagePath, width, height, error)) { r.fail("", "meta.image", error); }
    if (const Value* size = meta.find("size")) {
        r.object(*size, "", "meta.size");
        int w = r.integer(r.member(*size, "w", "", "meta.size.w"), "", "meta.size.w");
        int h = r.integer(r.member(*size, "h", "", "meta.size.h"), "", "meta.size.h");
        if (w != width || h != height) {
            r.fail("", "meta.size",
                   std::to_string(w) + "×" + std::to_string(h) + " differs from the image's " + std::to_string(width) +
                       "×" + std::to_string(height));
        }
    }
    // One pivot serves the whole sheet, the middle unless meta says otherwise. It may be a name or
    // an object with x and y.
    Vec2 pivot{0.5f, 0.5f};
    if (const Value* p = meta.find("pivot")) {
        if (p->isString()) {
            if (!pivotByName(p->asString(), pivot)) {
                r.fail("", "meta.pivot",
                       "unknown pivot '" + p->asString() +
                           "' (center, top, bottom, left, right, top-left, top-right, "
                           "bottom-left, bottom-right, or {\"x\", \"y\"} in 0..1 with y up)");
            }
        } else {
            r.object(*p, "", "meta.pivot");
            pivot.x = static_cast<float>(r.number(r.member(*p, "x", "", "meta.pivot.x"), "", "meta.pivot.x"));
            pivot.y = static_cast<float>(r.number(r.member(*p, "y", "", "meta.pivot.y"), "", "meta.pivot.y"));
        }
    }
    // A value in the sheet wins over the one passed in by the caller.
    if (const Value* ppu = meta.find("pixelsPerUnit")) {
        pixelsPerUnit = static_cast<float>(r.number(*ppu, "", "meta.pixelsPerUnit"));
        if (!(pixelsPerUnit > 0)) { r.fail("", "meta.pixelsPerUnit", "must be above 0"); }
    }

    Result out;
    out.texture = std::make_unique<Texture>(sheetName);
    out.texture->width = width;
    out.texture->height = height;
    out.texture->path = imagePath;
    out.sheet = std::make_unique<SpriteSheetInfo>(sheetName);
    out.sheet->texture = out.texture.get();

    // ---- frames: an array, or an object keyed by file name (kept in file order) ----
    const Value& frames = r.member(doc, "frames", "", "frames");
    // The entries point into `doc`, which stays unchanged until the function returns. An array
    // frame without a file name gets an empty one, which later means that it is found by index
    // only.
    std::vector<std::pair<std::string, const Value*>> entries;
    if (frames.isArray()) {
        for (const Value& f : frames.asArray()) {
            const Value* fn = f.find("filename");
            entries.emplace_back(fn && fn->isString() ? fn->asString() : std::string(), &f);
        }
    } else if (frames.isObject()) {
        for (const auto& [key, f] : frames.asObject()) { entries.emplace_back(key, &f); }
    } else {
        r.fail("", "frames", "expected an array or an object of frames");
    }
    if (entries.empty()) { r.fail("", "frames", "the sheet has no frames"); }
    if (entries.size() > kMaxFrames) { r.fail("", "frames", "more than " + std::to_string(kMaxFrames) + " frames"); }

    // Each name gets a sprite of its own with the same picture, pivot and slice centre. Sprites
    // are allocated one by one, so the returned pointer stays valid while out.sprites grows.
    auto makeSprite = [&](std::string name, const Sprite& like) {
        auto s = std::make_unique<Sprite>(std::move(name));
        s->texture = like.texture;
        s->pixels = like.pixels;
        s->pivot = like.pivot;
        s->pixelsPerUnit = like.pixelsPerUnit;
        s->sliceCentre = like.sliceCentre;
        const Sprite* raw = s.get();
        out.sprites.push_back(std::move(s));
        return raw;
    };

    std::vector<Sprite> shapes;  // one per frame, before naming
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string obj = frameLabel(i, entries[i].first);
        const Value& f = r.object(*entries[i].second, obj, "");
        FrameRect rect = readRect(r, r.member(f, "frame", obj, "frame"), obj, "frame");
        // Besides refusing empty frames, this guards the divisions by width and height in the
        // trimmed case below.
        if (rect.w <= 0 || rect.h <= 0) { r.fail(obj, "frame", "width and height must be above 0"); }
        if (rect.x < 0 || rect.y < 0 || rect.x + rect.w > width || rect.y + rect.h > height) {
            r.fail(obj, "frame",
                   "rectangle " + std::to_string(rect.x) + "," + std::to_string(rect.y) + " " + std::to_string(rect.w) +
                       "×" + std::to_string(rect.h) + " lies outside the " + std::to_string(width) + "×" +
                       std::to_string(height) + " image");
        }
        if (const Value* rot = f.find("rotated"); rot && rot->isBool() && rot->asBool()) {
            r.fail(obj, "rotated", "rotated frames are not supported; export the sheet without rotation");
        }
        // A frame without a duration lasts 100 milliseconds. The check below is a negated range,
        // so a NaN fails it too.
        double ms = 100;
        if (const Value* d = f.find("duration")) { ms = r.number(*d, obj, "duration"); }
        if (!(ms >= 1 && ms <= kMaxFrameMs)) {
            r.fail(obj, "duration",
                   "must be between 1 and " + std::to_string(int(kMaxFrameMs)) + " milliseconds, found " +
                       shortNumber(ms));
        }

        Sprite s("");
        s.texture = out.texture.get();
        s.pixels = {static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.w),
                    static_cast<float>(rect.h)};
        s.pixelsPerUnit = pixelsPerUnit;
        s.pivot = pivot;
        // A trimmed frame keeps the pivot where it was in the untrimmed picture.
        if (const Value* tr = f.find("trimmed"); tr && tr->isBool() && tr->asBool()) {
            FrameRect src =
                readRect(r, r.member(f, "spriteSourceSize", obj, "spriteSourceSize"), obj, "spriteSourceSize");
            const Value& full = r.object(r.member(f, "sourceSize", obj, "sourceSize"), obj, "sourceSize");
            int fw = r.integer(r.member(full, "w", obj, "sourceSize.w"), obj, "sourceSize.w");
            int fh = r.integer(r.member(full, "h", obj, "sourceSize.h"), obj, "sourceSize.h");
            // Take a centre pivot, a 32×32 source and a 16×8 frame cut out at 8,20. Across, 16 - 8
            // = 8, and 8 / 16 = 0.5. Down from the top, 16 - 20 = -4, so y is 1 - (-4 / 8) = 1.5.
            // A pivot outside 0 to 1 is valid: here it lies above the trimmed frame.
            float px = pivot.x * static_cast<float>(fw) - static_cast<float>(src.x);
            float pyFromTop = (1 - pivot.y) * static_cast<float>(fh) - static_cast<float>(src.y);
            s.pivot = {px / static_cast<float>(rect.w), 1 - pyFromTop / static_cast<float>(rect.h)};
        }
        shapes.push_back(s);
        out.sheet->frameSeconds.push_back(static_cast<float>(ms / 1000.0));
    }
    // Must run before sprites are made: makeSprite copies the slice centre, so a later change to a
    // shape would not reach sprites that exist already.
    readSlices(r, meta, shapes);
    // Sprites are added here in frame order, so sheet->frames, sheet->frameSeconds and `shapes`
    // share one index. The tags below rely on that.
    for (size_t i = 0; i < shapes.size(); ++i) {
        out.sheet->frames.push_back(makeSprite(sheetName + "/" + std::to_string(i), shapes[i]));
    }
    // A sheet with a single frame can also be asked for by the sheet's name alone.
    if (shapes.size() == 1) { makeSprite(sheetName, shapes[0]); }
    // Frames with their own file names (atlases of UI pieces) are also found by them. A name
    // that two frames share, or that looks like another frame's index, names nothing.
    std::set<std::string> taken, shared;
    // Repeated names are collected in a pass of their own, so that the first frame with such a
    // name is left out as well as the later ones.
    for (const auto& e : entries) {
        if (!taken.insert(e.first).second) { shared.insert(e.first); }
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string& fn = entries[i].first;
        bool numeric = !fn.empty() && fn.find_first_not_of("0123456789") == std::string::npos;
        // Names with a slash are left out too, since sheet/tag/0 is the form that the sprites of a
        // tag use.
        if (fn.empty() || numeric || shared.count(fn) || fn.find('/') != std::string::npos) { continue; }
        makeSprite(sheetName + "/" + fn, shapes[i]);
    }

    // ---- tags ----
    std::set<std::string> tagNames;
    if (const Value* tags = meta.find("frameTags")) {
        if (!tags->isArray()) { r.fail("", "meta.frameTags", "expected an array"); }
        const int count = static_cast<int>(shapes.size());
        for (size_t ti = 0; ti < tags->size(); ++ti) {
            const Value& tv = tags->asArray()[ti];
            std::string obj = "tag " + std::to_string(ti);
            r.object(tv, obj, "");
            SpriteSheetInfo::Tag tag;
            tag.name = r.string(r.member(tv, "name", obj, "name"), obj, "name");
            // From here on messages give the tag's name as well as its index.
            obj += " ('" + tag.name + "')";
            if (tag.name.empty() || tag.name.find('/') != std::string::npos) {
                r.fail(obj, "name", "must be non-empty and without '/' (clips are named \"sheet/tag\")");
            }
            if (!tagNames.insert(tag.name).second) { r.fail(obj, "name", "another tag has this name"); }
            tag.from = r.integer(r.member(tv, "from", obj, "from"), obj, "from");
            tag.to = r.integer(r.member(tv, "to", obj, "to"), obj, "to");
            // This also ensures that a tag has at least one frame, so order.size() - 1 below does
            // not wrap around.
            if (tag.from < 0 || tag.to >= count || tag.from > tag.to) {
                r.fail(obj, "from",
                       "frames " + std::to_string(tag.from) + "–" + std::to_string(tag.to) +
                           " are not a range within the sheet's " + std::to_string(count) + " frames");
            }
            if (const Value* d = tv.find("direction")) { tag.direction = r.string(*d, obj, "direction"); }
            // `order` lists the sheet frames of one pass in the sequence they are shown, and both
            // the clip frames and the event positions are taken from it.
            std::vector<int> order;
            if (tag.direction == "forward" || tag.direction == "pingpong") {
                for (int k = tag.from; k <= tag.to; ++k) { order.push_back(k); }
            } else if (tag.direction == "reverse" || tag.direction == "pingpong_reverse") {
                for (int k = tag.to; k >= tag.from; --k) { order.push_back(k); }
            } else {
                r.fail(obj, "direction",
                       "unknown direction '" + tag.direction + "' (forward, reverse, pingpong or pingpong_reverse)");
            }
            // The prefix matches both ping-pong directions. For four frames k starts at 3, and the
            // loop appends the entries at 2 and 1, then stops. With one or two frames there is
            // nothing between the ends and nothing is added.
            if (tag.direction.rfind("pingpong", 0) == 0) {
                // Back again without repeating either end: 0 1 2 3 → 0 1 2 3 2 1.
                for (size_t k = order.size() - 1; k-- > 1;) { order.push_back(order[k]); }
            }
            // These names count from the tag's first frame whatever the direction: for a reversed
            // tag from 4 to 7, index 0 is still sheet frame 4.
            for (int k = tag.from; k <= tag.to; ++k) {
                makeSprite(sheetName + "/" + tag.name + "/" + std::to_string(k - tag.from),
                           shapes[static_cast<size_t>(k)]);
            }
            // The frames and their durations grow side by side, one entry per play position. A
            // frame shown twice appears twice, pointing to the same sprite.
            for (int k : order) {
                tag.frames.push_back(out.sheet->frames[static_cast<size_t>(k)]);
                tag.frameSeconds.push_back(out.sheet->frameSeconds[static_cast<size_t>(k)]);
            }
            // Events need the finished order, as they are stored by play position and not by frame
            // number.
            if (const Value* data = tv.find("data")) {
                readTagEvents(r, r.string(*data, obj, "data"), obj, order, tag);
            }
            out.sheet->tags.push_back(std::move(tag));
        }
    }
    return out;
}

}  // namespace cloudhop
