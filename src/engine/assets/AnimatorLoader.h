#pragma once
// Reads an animator controller from JSON:
//   {"parameters": [{"name", "type": "trigger|bool|float|int", "default"}],
//    "states": [{"name", "clip": "sheet/tag" | "frames": ["sprite", ...], "frameRate", "loop",
//                "events": [{"frame", "function"}]}],
//    "transitions": [{"from": "state" | "any", "to", "conditions": [{"parameter",
//                     "mode": "if|ifnot|greater|less|equals|notequal", "threshold"}],
//                     "hasExitTime", "exitTime", "canTransitionToSelf"}],
//    "defaultState": "state"}
// A clip plays at the sheet's own frame durations unless the state gives a frameRate; a clip may
// also name a whole sheet. A "sheet/tag" clip brings the tag's frame events, and the state's own
// "events" add to them. Sprites and sheets come through the resolver, so this loader does not
// depend on where they are kept. Bad content throws ContentError naming the state or transition
// and the field; unknown keys are refused too, so a misspelt field never passes silently.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"

namespace cloudhop {

class Sprite;
class SpriteSheetInfo;

class AnimatorLoader {
public:
    struct Resolver {
        std::function<const Sprite*(std::string_view name)> sprite;
        std::function<const SpriteSheetInfo*(std::string_view name)> sheet;
    };

    static std::unique_ptr<AnimatorController> load(const std::string& path, const std::string& name,
                                                    const Resolver& resolver);
    static std::unique_ptr<AnimatorController> parse(std::string_view json, const std::string& file,
                                                     const std::string& name, const Resolver& resolver);
};

}  // namespace cloudhop
