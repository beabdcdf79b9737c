// Sprite-sheet descriptions (Aseprite JSON) on arbitrary text, against images of a few sizes, then
// every frame and tag looked through as a renderer and an animator would. Refusals are expected; a
// crash, a sanitizer report or any other exception is a bug.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/assets/SpriteSheetLoader.h"
#include "engine/core/ContentError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cloudhop;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The image's size comes from the input's length, so the frame checks see small and odd sheets too.
    const int side = 1 << (size % 9);
    try {
        SpriteSheetLoader::Result r = SpriteSheetLoader::parse(
            text, "sprites/fz.json", "fz",
            [&](const std::string&, int& w, int& h, std::string&) {
                w = side * 3;
                h = side;
                return true;
            },
            static_cast<float>(1 + size % 64));
        float sum = 0;
        for (const auto& s : r.sprites) { sum += s->pixels.w + s->pixels.h + s->pivot.x + s->pivot.y; }
        if (r.sheet) {
            for (const auto& t : r.sheet->tags) {
                if (t.frames.size() != t.frameSeconds.size()) { __builtin_trap(); }
                for (const Sprite* f : t.frames) { sum += f ? f->pixels.x : 0; }
                // Every event names an operation at a frame the clip shows.
                for (const auto& e : t.events) {
                    if (e.frame < 0 || static_cast<size_t>(e.frame) >= t.frames.size() || e.function.empty()) {
                        __builtin_trap();
                    }
                }
                for (float s : t.frameSeconds) {
                    if (!(s > 0) || !std::isfinite(s)) { __builtin_trap(); }
                }
            }
        }
        (void)sum;
    } catch (const ContentError&) {}
    return 0;
}
