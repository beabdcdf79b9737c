// Feeds arbitrary bytes to the JSON content loaders: templates (and UI scenes, the same form), sprite
// sheet descriptions and animator controllers. Refusals are expected; a crash, a sanitizer report or
// any exception other than a refusal is a bug.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/assets/AnimatorLoader.h"
#include "engine/assets/SpriteSheetLoader.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/ContentError.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteSheetInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cloudhop;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        TemplateLoader::fromText("fz", std::string(text), "fz.json");
    } catch (const ContentError&) {}
    SpriteSheetLoader::Result sheet;
    try {
        sheet = SpriteSheetLoader::parse(text, "sprites/fz.json", "fz",
                                         [](const std::string&, int& w, int& h, std::string&) {
                                             w = 256;
                                             h = 256;
                                             return true;
                                         });
    } catch (const ContentError&) {}
    static Sprite probe("probe");
    AnimatorLoader::Resolver resolver{[&](std::string_view) -> const Sprite* { return &probe; },
                                      [&](std::string_view) -> const SpriteSheetInfo* { return sheet.sheet.get(); }};
    try {
        AnimatorLoader::parse(text, "animators/fz.json", "fz", resolver);
    } catch (const ContentError&) {}
    return 0;
}
