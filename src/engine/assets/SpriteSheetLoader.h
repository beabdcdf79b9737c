#pragma once
// Reads a PNG sheet described by an Aseprite JSON export ("array" or "hash" frames, `frameTags`,
// an optional `meta.pivot` — {"x", "y"} in 0..1 with y up, or a name such as "center" or
// "bottom" — and an optional `meta.pixelsPerUnit` over the caller's default). Only the PNG's
// header is read here (its size, to check the frames); the backend loads the pixels when the
// texture is first drawn.
//
// Naming, for sheet "player" (the name the caller gives, usually the file's path under the sprites
// folder without extension):
//   "player/<i>"        frame i in sheet order (0-based)
//   "player/<tag>/<i>"  frame `from + i` of tag <tag> (0-based, sheet order, whatever the direction)
//   "player"            the only frame, when the sheet has exactly one
//   "player/<filename>" a frame by its own file name ("ui/panel"), unless frames share it
// A tag's user data ("data") may give the clip's frame events, on a line of its own:
//   events=NAME@FRAME[,NAME@FRAME...]   (FRAME: 0-based within the tag, in sheet order)
// Other lines of the user data are left to whoever wrote them.
// The texture is named after the sheet; its `path` is the image file beside the JSON. The
// `SpriteSheetInfo` is named after the sheet too, with each tag's frames in play order for animators.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteSheetInfo.h"

namespace cloudhop {

class SpriteSheetLoader {
public:
    static constexpr int kMaxImageSide = 4096;
    static constexpr size_t kMaxFrames = 4096;
    /// The longest a frame may show: an hour, in milliseconds.
    static constexpr double kMaxFrameMs = 3600000;
    /// The most events one pass of a tag may send.
    static constexpr size_t kMaxEvents = 256;

    struct Result {
        std::unique_ptr<Texture> texture;
        std::vector<std::unique_ptr<Sprite>> sprites;  ///< every name above, each its own Sprite
        std::unique_ptr<SpriteSheetInfo> sheet;
    };

    /// Gives the pixel size of the image at `path`; false with `problem` set when it cannot.
    using ImageSize = std::function<bool(const std::string& path, int& width, int& height, std::string& problem)>;

    /// Reads `jsonPath` and the PNG header of its image; throws ContentError.
    static Result load(const std::string& jsonPath, const std::string& sheetName, float pixelsPerUnit = 32);
    /// The same from JSON text; `jsonPath` names the file in messages and locates the image.
    static Result parse(std::string_view json, const std::string& jsonPath, const std::string& sheetName,
                        const ImageSize& imageSize, float pixelsPerUnit = 32);

    /// Width and height from a PNG's first 24 bytes (signature and IHDR chunk).
    static bool pngSize(std::string_view bytes, int& width, int& height, std::string& problem);
    static bool readPngSize(const std::string& path, int& width, int& height, std::string& problem);
};

}  // namespace cloudhop
