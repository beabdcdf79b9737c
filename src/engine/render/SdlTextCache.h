#pragma once
// Text drawn with SDL_ttf, kept as textures so a label that reads the same from frame to frame
// costs one copy, not a fresh rasterisation. Text is rendered white and tinted when drawn, so one
// texture serves every colour. The cache is bounded (least recently used goes first): a timer or
// score that changes every frame cycles through entries instead of growing without end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
// SDL's own name for the type, declared here so the header needs no SDL include.
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier)

namespace cloudhop {

class SdlTextCache {
public:
    static constexpr size_t kCapacity = 256;
    static constexpr size_t kFontSizes = 12;

    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  ///< texture pixels
    };

    SdlTextCache(SDL_Renderer* renderer, std::string fontPath);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    /// The texture for `text` (UTF-8, lines split at '\n') at `pixelSize`; nullptr when the font is
    /// missing or the text cannot be rendered.
    const Entry* get(std::string_view text, int pixelSize, int align);
    size_t size() const { return entries_.size(); }
    bool fontLoaded() const { return !fontFailed_; }
    /// Rasterisations so far (misses): tests tell a cache hit from a fresh render.
    uint64_t renders() const { return renders_; }

private:
    struct Slot {
        uint64_t hash = 0;
        std::string text;
        int size = 0;
        int align = 0;
        uint64_t lastUsed = 0;
        Entry entry;
    };
    struct FontSlot {
        int size = 0;
        TTF_Font* font = nullptr;
        uint64_t lastUsed = 0;
    };

    TTF_Font* font(int pixelSize);
    static uint64_t hashOf(std::string_view text, int size, int align);

    SDL_Renderer* renderer_;
    std::string fontPath_;
    bool ttfInit_ = false;
    bool fontFailed_ = false;
    std::vector<Slot> entries_;
    std::vector<FontSlot> fonts_;
    uint64_t clock_ = 0;
    uint64_t renders_ = 0;
};

}  // namespace cloudhop
