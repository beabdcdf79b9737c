#pragma once
// A loaded sheet: its texture, its frames in sheet order with their durations, and its tags (named
// runs of frames in play order), so that an animator state can name a clip as "sheet/tag".
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

namespace cloudhop {

class Sprite;
class Texture;

class SpriteSheetInfo : public Asset {
public:
    using Asset::Asset;

    /// An operation a clip calls when it shows a frame (from the tag's user data in Aseprite).
    struct FrameEvent {
        int frame = 0;  ///< index into the tag's `frames` (play order)
        std::string function;
    };

    struct Tag {
        std::string name;
        int from = 0, to = 0;               ///< sheet frame indices, inclusive
        std::string direction = "forward";  ///< forward, reverse, pingpong or pingpong_reverse
        std::vector<const Sprite*> frames;  ///< in play order (a ping-pong plays its inner frames twice)
        std::vector<float> frameSeconds;    ///< one per entry of `frames`
        std::vector<FrameEvent> events;     ///< in the order the data lists them
    };

    const Texture* texture = nullptr;
    std::vector<const Sprite*> frames;  ///< sheet order
    std::vector<float> frameSeconds;
    std::vector<Tag> tags;

    const Tag* tag(std::string_view name) const {
        for (const Tag& t : tags) {
            if (t.name == name) { return &t; }
        }
        return nullptr;
    }
};

}  // namespace cloudhop
