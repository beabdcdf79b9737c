#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/render/SdlPixelText.h"
#include "engine/render/SdlPrescaler.h"
#include "engine/render/Sprite.h"

namespace cloudhop {

namespace {

Uint8 byteOf(float v) {
    if (!(v > 0)) { return 0; }  // NaN reads as 0
    if (v >= 1) { return 255; }
    return static_cast<Uint8>(std::lround(v * 255.0f));
}

SDL_Color sdlColor(Color c) { return {byteOf(c.r), byteOf(c.g), byteOf(c.b), byteOf(c.a)}; }

bool endsWithPng(const std::string& path) {
    if (path.size() < 4) { return false; }
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return ext == ".png";
}

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, Vec2 logicalSize, std::string fontPath)
    : renderer_(renderer), logical_(logicalSize), text_(std::make_unique<SdlPixelText>(renderer, std::move(fontPath))) {
    SDL_RenderSetLogicalSize(renderer_, static_cast<int>(logical_.x), static_cast<int>(logical_.y));
    SDL_RenderSetIntegerScale(renderer_, SDL_FALSE);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    prescaler_ = std::make_unique<SdlPrescaler>(renderer_);
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    outputFormat_ =
        software_ && window ? SDL_GetWindowPixelFormat(window) : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN);
    updateLetterbox();
}

SdlRenderBackend::~SdlRenderBackend() {
    text_.reset();
    prescaler_.reset();
    if (stage_) { SDL_DestroyTexture(stage_); }
    for (const Loaded& l : textures_) {
        SDL_DestroyTexture(l.sdl);
        if (l.pixels) { SDL_FreeSurface(l.pixels); }
        l.texture->backendHandle = nullptr;  // a later backend loads its own
    }
}

void SdlRenderBackend::setLogicalSize(Vec2 size) {
    if (!(size.x >= 1) || !(size.y >= 1)) { return; }
    logical_ = {std::round(size.x), std::round(size.y)};
    updateLetterbox();
}

void SdlRenderBackend::setAdaptiveLogicalSize(Vec2 reference) {
    adaptiveReference_ = reference;
    updateLetterbox();
}

void SdlRenderBackend::updateLetterbox() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (adaptiveReference_.y >= 1) { logical_ = SdlLetterbox::logicalFor(w, h, adaptiveReference_); }
    const Vec2 out{static_cast<float>(w), static_cast<float>(h)};
    if (out == letterbox_.outputSize() && letterbox_.logicalSize() == logical_) { return; }
    letterbox_ = SdlLetterbox::fit(w, h, static_cast<int>(logical_.x), static_cast<int>(logical_.y));
    // SDL follows window resizes itself; a software renderer on a plain surface needs telling.
    SDL_RenderSetLogicalSize(renderer_, static_cast<int>(logical_.x), static_cast<int>(logical_.y));
}

bool SdlRenderBackend::ensureStage(int width, int height) {
    if (stage_ && stageW_ == width && stageH_ == height) { return true; }
    if (stage_) { SDL_DestroyTexture(stage_); }
    const Uint32 format =
        outputFormat_ != SDL_PIXELFORMAT_UNKNOWN ? outputFormat_ : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    stage_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
    stageW_ = width;
    stageH_ = height;
    if (!stage_) { return false; }
    SDL_SetTextureBlendMode(stage_, SDL_BLENDMODE_NONE);
    return true;
}

void SdlRenderBackend::beginFrame(Color clear) {
    if (!drawing_) { return; }
    updateLetterbox();
    world_ = WorldMode::Off;
    stagePending_ = false;
    clearPending_ = false;
    clear_ = clear;
    const SDL_Color c = sdlColor(clear);
    const Rect vp = letterbox_.viewport();
    const bool bars = vp.w < letterbox_.outputSize().x || vp.h < letterbox_.outputSize().y;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (bars) {
        // Clearing ignores the viewport: the bars go black, then the picture gets its own colour.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
        const SDL_FRect all{0, 0, logical_.x, logical_.y};
        SDL_RenderFillRectF(renderer_, &all);
    } else {
        // Cleared with the first thing drawn on the output: the world's picture, when it has one,
        // covers the whole output and makes the clear needless.
        clearPending_ = true;
    }
}

void SdlRenderBackend::clearOutput() {
    if (!std::exchange(clearPending_, false)) { return; }
    const SDL_Color c = sdlColor(clear_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
}

RenderBackend::WorldTarget SdlRenderBackend::beginWorld(float artPixel) {
    const WorldTarget logical{logical_, 1};
    lastWorldStaged_ = false;
    const float scale = letterbox_.scale();
    const float outPerArt = scale * artPixel;
    if (!drawing_ || !(outPerArt > 0) || !std::isfinite(outPerArt)) {
        clearOutput();
        return logical;
    }
    // Drawn through the renderer's own scale, tile edges fall between output pixels: some rows and
    // columns show the sky through, and art pixels come out one output pixel wider here and there.
    // The world is drawn in whole pixels instead, on a target where each art pixel is a whole
    // number of them: the output itself when the scale allows, else a picture at the nearest whole
    // number, scaled once (by at most a third either way, so the filter softens only the one
    // output pixel an art pixel edge falls in; `bench/WorldTargetBench` has the costs).
    const float perArt = std::max(1.0f, std::round(outPerArt));
    float worldScale = perArt / artPixel;
    const Rect vp = letterbox_.viewport();
    const bool wholeOnOutput = std::fabs(worldScale - scale) <= 1e-3f * scale;
    stageSmooth_ = !wholeOnOutput;
    if (wholeOnOutput && software_ && scale > 1.001f && artPixel >= 1 &&
        std::fabs(artPixel - std::round(artPixel)) < 1e-3f) {
        // SDL's software renderer draws a tile far quicker unscaled than stretched to full size.
        // Art pixels are whole at the logical size too, and a plain stretch by a scale that makes
        // them whole output pixels keeps every one of them the same size: the world goes there.
        worldScale = 1;
    } else if (wholeOnOutput) {
        clearOutput();
        SDL_RenderSetLogicalSize(renderer_, 0, 0);
        SDL_RenderSetScale(renderer_, 1, 1);
        const SDL_Rect area{static_cast<int>(vp.x), static_cast<int>(vp.y), static_cast<int>(vp.w),
                            static_cast<int>(vp.h)};
        SDL_RenderSetViewport(renderer_, &area);
        world_ = WorldMode::Direct;
        return {{vp.w, vp.h}, vp.h / logical_.y};
    }
    const int w = static_cast<int>(std::lround(logical_.x * worldScale));
    const int h = static_cast<int>(std::lround(logical_.y * worldScale));
    // A camera zoomed far out would ask for a huge picture; such a view keeps the plain scale.
    if (w > 2 * static_cast<int>(vp.w) + 2 || h > 2 * static_cast<int>(vp.h) + 2 || w > 8192 || h > 8192 ||
        !ensureStage(w, h) || SDL_SetRenderTarget(renderer_, stage_) != 0) {
        clearOutput();
        return logical;
    }
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderSetScale(renderer_, 1, 1);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const SDL_Color c = sdlColor(clear_);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
    world_ = WorldMode::Staged;
    lastWorldStaged_ = true;
    return {{static_cast<float>(w), static_cast<float>(h)}, static_cast<float>(h) / logical_.y};
}

void SdlRenderBackend::endWorld() { leaveWorld(); }

void SdlRenderBackend::leaveWorld() {
    if (world_ == WorldMode::Off) { return; }
    const bool staged = world_ == WorldMode::Staged;
    world_ = WorldMode::Off;
    if (staged) { SDL_SetRenderTarget(renderer_, nullptr); }
    SDL_RenderSetLogicalSize(renderer_, static_cast<int>(logical_.x), static_cast<int>(logical_.y));
    // The picture goes on the output with the next thing drawn there, so a veil over the whole
    // screen drawn first can go on the smaller picture instead.
    stagePending_ = staged;
}

void SdlRenderBackend::putStage() {
    if (!std::exchange(stagePending_, false)) { return; }
    // An opaque copy over the whole picture: with no bars, over the whole output too.
    if (letterbox_.viewport().w >= letterbox_.outputSize().x && letterbox_.viewport().h >= letterbox_.outputSize().y) {
        clearPending_ = false;
    } else {
        clearOutput();
    }
    SDL_SetTextureScaleMode(stage_, stageSmooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    const SDL_FRect all{0, 0, logical_.x, logical_.y};
    SDL_RenderCopyF(renderer_, stage_, nullptr, &all);
}

bool SdlRenderBackend::veilStage(const DrawQuad& q) {
    // A plain translucent fill over the whole screen (a panel's dimming) blends every pixel the same
    // way, so it may as well blend the world's picture before its plain stretch: the same pixels
    // come out, and there are fewer of them to blend.
    if (!stagePending_ || stageSmooth_ || q.texture || q.rotation != 0) { return false; }
    const float x0 = std::min(q.dest.x, q.dest.x + q.dest.w), x1 = std::max(q.dest.x, q.dest.x + q.dest.w);
    const float y0 = std::min(q.dest.y, q.dest.y + q.dest.h), y1 = std::max(q.dest.y, q.dest.y + q.dest.h);
    if (x0 > 0 || y0 > 0 || x1 < logical_.x || y1 < logical_.y) { return false; }
    const SDL_Color c = sdlColor(q.color);
    if (SDL_SetRenderTarget(renderer_, stage_) != 0) { return false; }
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderSetScale(renderer_, 1, 1);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetLogicalSize(renderer_, static_cast<int>(logical_.x), static_cast<int>(logical_.y));
    return true;
}

const SdlRenderBackend::Loaded* SdlRenderBackend::textureFor(const Texture& t) {
    if (t.backendHandle) { return static_cast<const Loaded*>(t.backendHandle); }
    if (std::find(failed_.begin(), failed_.end(), &t) != failed_.end()) { return nullptr; }
    if (!prepareTexture(t)) {
        failed_.push_back(&t);
        logLine("render: cannot load texture '" + t.name() + "' (" + t.path + ")");
        return nullptr;
    }
    return static_cast<const Loaded*>(t.backendHandle);
}

bool SdlRenderBackend::prepareTexture(const Texture& t) {
    if (t.backendHandle) { return true; }
    SDL_Surface* loaded = IMG_Load(t.path.c_str());
    if (!loaded) { return false; }
    // One pixel layout for every texture (the one SDL's blitters are quickest with), whether it
    // has any see-through pixel at all (an opaque picture is copied, not blended), and the box its
    // visible pixels fill (outside it every pixel is clear, and is never drawn).
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!surface) { return false; }
    bool opaque = true;
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          static_cast<ptrdiff_t>(y) * surface->pitch);
        int first = -1, last = -1;
        for (int x = 0; x < surface->w; ++x) {
            const Uint32 a = row[x] >> 24;
            if (a != 0xFF) { opaque = false; }
            if (a != 0) {
                if (first < 0) { first = x; }
                last = x;
            }
        }
        if (first >= 0) {
            x0 = std::min(x0, first);
            x1 = std::max(x1, last);
            y0 = std::min(y0, y);
            y1 = y;
        }
    }
    SDL_UnlockSurface(surface);
    const PixelBox content = x1 < 0 ? PixelBox{0, 0, 0, 0} : PixelBox{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    if (opaque && outputFormat_ != SDL_PIXELFORMAT_UNKNOWN && outputFormat_ != SDL_PIXELFORMAT_ARGB8888) {
        // In the output's own layout an opaque picture is a plain stretch, the quickest copy there is.
        if (SDL_Surface* same = SDL_ConvertSurfaceFormat(surface, outputFormat_, 0)) {
            SDL_FreeSurface(surface);
            surface = same;
        }
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!tex) {
        SDL_FreeSurface(surface);
        return false;
    }
    SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // The software renderer may want scaled copies later; other renderers scale for free.
    SDL_Surface* keep = nullptr;
    if (software_) {
        keep = surface;
    } else {
        SDL_FreeSurface(surface);
    }
    textures_.push_back({&t, tex, opaque, content, keep});
    t.backendHandle = &textures_.back();
    return true;
}

size_t SdlRenderBackend::scaledCopies() const { return prescaler_ ? prescaler_->size() : 0; }
size_t SdlRenderBackend::wholeCopies() const { return prescaler_ ? prescaler_->wholeCopies() : 0; }

void SdlRenderBackend::drawQuad(const DrawQuad& quad) {
    if (!drawing_ || !(quad.dest.w != 0) || !(quad.dest.h != 0)) { return; }
    DrawQuad q = quad;
    if (world_ != WorldMode::Off && q.rotation == 0) {
        // Whole pixels of a target where art pixels are whole: every art pixel of a sprite lands the
        // same size, and edges that meet in the world meet on the screen.
        q.dest = {std::round(q.dest.x), std::round(q.dest.y), std::round(q.dest.w), std::round(q.dest.h)};
        if (!(q.dest.w != 0) || !(q.dest.h != 0)) { return; }
    }
    if (world_ == WorldMode::Off) {
        if (!q.texture && q.color.a > 0 && veilStage(q)) { return; }
        putStage();
        clearOutput();
    }
    if (!q.texture) {
        fillQuad(q);
        return;
    }
    const Loaded* l = textureFor(*q.texture);
    if (!l) { return; }
    const SDL_Color c = sdlColor(q.color);
    if (c.a == 0) { return; }
    SDL_SetTextureColorMod(l->sdl, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(l->sdl, c.a);
    if (c.a < 255 && l->opaque) {
        // An opaque picture faded out needs blending for this one draw.
        SDL_SetTextureBlendMode(l->sdl, SDL_BLENDMODE_BLEND);
        drawPicture(*l, q);
        SDL_SetTextureBlendMode(l->sdl, SDL_BLENDMODE_NONE);
        return;
    }
    drawPicture(*l, q);
}

void SdlRenderBackend::drawPicture(const Loaded& tex, const DrawQuad& q) {
    const float s = letterbox_.scale();
    if (world_ != WorldMode::Off || q.rotation != 0 || !(s > 0) || std::fabs(s - 1) < 1e-4f) {
        drawTexture(tex, q);
        return;
    }
    // UI pictures go on in output pixels: the layout put their edges on whole output pixels, and
    // the renderer's own logical scaling would cut some of them a pixel short.
    DrawQuad o = q;
    const float x0 = std::round(q.dest.x * s), y0 = std::round(q.dest.y * s);
    const float x1 = std::round((q.dest.x + q.dest.w) * s), y1 = std::round((q.dest.y + q.dest.h) * s);
    o.dest = {x0, y0, x1 - x0, y1 - y0};
    if (!(o.dest.w != 0) || !(o.dest.h != 0)) { return; }
    const Rect vp = letterbox_.viewport();
    const SDL_Rect area{static_cast<int>(vp.x), static_cast<int>(vp.y), static_cast<int>(vp.w), static_cast<int>(vp.h)};
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderSetScale(renderer_, 1, 1);
    SDL_RenderSetViewport(renderer_, &area);
    drawTexture(tex, o);
    SDL_RenderSetLogicalSize(renderer_, static_cast<int>(logical_.x), static_cast<int>(logical_.y));
}

void SdlRenderBackend::drawTexture(const Loaded& l, const DrawQuad& q) {
    SDL_Texture* tex = l.sdl;
    // Sheet rectangles are whole pixels; rounding only trims the fractions that tiling splits leave.
    const float sx = std::round(q.source.x), sy = std::round(q.source.y);
    SDL_Rect src{static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(std::round(q.source.x + q.source.w) - sx),
                 static_cast<int>(std::round(q.source.y + q.source.h) - sy)};
    if (src.w <= 0 || src.h <= 0) { return; }
    SDL_FRect dst{q.dest.x, q.dest.y, q.dest.w, q.dest.h};
    int flip = SDL_FLIP_NONE;
    if (q.flipX) { flip |= SDL_FLIP_HORIZONTAL; }
    if (q.flipY) { flip |= SDL_FLIP_VERTICAL; }
    // A rectangle given with a negative size is mirrored along that side.
    if (dst.w < 0) {
        dst.x += dst.w;
        dst.w = -dst.w;
        flip ^= SDL_FLIP_HORIZONTAL;
    }
    if (dst.h < 0) {
        dst.y += dst.h;
        dst.h = -dst.h;
        flip ^= SDL_FLIP_VERTICAL;
    }
    if (!software_ && q.rotation == 0) {
        // The GPU places the narrower quad's texels exactly where the whole one put them; SDL's
        // software blits work on whole pixels and would not, and its big copies are prescaled.
        PixelBox from{src.x, src.y, src.w, src.h};
        Rect onto{dst.x, dst.y, dst.w, dst.h};
        if (!TextureTrim::toContent(l.content, from, onto, (flip & SDL_FLIP_HORIZONTAL) != 0,
                                    (flip & SDL_FLIP_VERTICAL) != 0)) {
            return;
        }
        src = {from.x, from.y, from.w, from.h};
        dst = {onto.x, onto.y, onto.w, onto.h};
    }
    if (software_ && q.rotation == 0 && drawWhole(l, src, dst, flip)) { return; }
    if (software_ && q.rotation == 0 && drawUniform(l, src, dst)) { return; }
    if (software_ && q.rotation == 0 && flip == SDL_FLIP_NONE && dst.w * dst.h >= kPrescaleArea &&
        (std::fabs(dst.w - static_cast<float>(src.w)) > 0.5f || std::fabs(dst.h - static_cast<float>(src.h)) > 0.5f)) {
        const SdlPrescaler::Scaled* big =
            prescaler_->get(tex, l.pixels, dst.w / static_cast<float>(src.w), dst.h / static_cast<float>(src.h));
        if (big) {
            // The same rectangle of the scaled copy, pixel for pixel: an unscaled copy.
            Uint8 r = 255, g = 255, b = 255, a = 255;
            SDL_GetTextureColorMod(tex, &r, &g, &b);
            SDL_GetTextureAlphaMod(tex, &a);
            SDL_BlendMode mode = SDL_BLENDMODE_NONE;
            SDL_GetTextureBlendMode(tex, &mode);
            SDL_SetTextureColorMod(big->texture, r, g, b);
            SDL_SetTextureAlphaMod(big->texture, a);
            SDL_SetTextureBlendMode(big->texture, mode);
            const int w = static_cast<int>(std::lround(dst.w)), h = static_cast<int>(std::lround(dst.h));
            int x = static_cast<int>(std::lround(static_cast<float>(src.x) * big->scaleX));
            int y = static_cast<int>(std::lround(static_cast<float>(src.y) * big->scaleY));
            x = std::clamp(x, 0, std::max(0, big->width - w));
            y = std::clamp(y, 0, std::max(0, big->height - h));
            const SDL_Rect bigSrc{x, y, std::min(w, big->width), std::min(h, big->height)};
            const SDL_FRect at{std::round(dst.x), std::round(dst.y), static_cast<float>(bigSrc.w),
                               static_cast<float>(bigSrc.h)};
            SDL_RenderCopyF(renderer_, big->texture, &bigSrc, &at);
            return;
        }
    }
    if (q.rotation == 0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
    } else {
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, q.rotation, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
}

namespace {
// The whole number `size` is of `unit`, or 0.
int wholeMultiple(float size, int unit) {
    const float k = size / static_cast<float>(unit);
    const float r = std::round(k);
    return r >= 1 && std::fabs(k - r) < 1e-4f ? static_cast<int>(r) : 0;
}
}  // namespace

bool SdlRenderBackend::drawWhole(const Loaded& l, const SDL_Rect& src, const SDL_FRect& dst, int flip) {
    // A quad a whole number of pixels per texel, or mirrored, is drawn unscaled from a copy at that
    // scale and mirroring (the software renderer's scaled and mirrored blends are several times
    // slower than its plain one). The world's copies are of the whole sheet (its tiles and frames
    // come and go); the UI's of the one picture (a few, each drawn at the screen's own scale).
    const int kx = wholeMultiple(dst.w, src.w), ky = wholeMultiple(dst.h, src.h);
    if (kx == 0 || ky == 0 || (kx == 1 && ky == 1 && flip == SDL_FLIP_NONE) || !l.pixels) { return false; }
    const bool mirrorX = (flip & SDL_FLIP_HORIZONTAL) != 0, mirrorY = (flip & SDL_FLIP_VERTICAL) != 0;
    const SDL_Rect region = world_ != WorldMode::Off ? SDL_Rect{0, 0, l.pixels->w, l.pixels->h} : src;
    const SdlPrescaler::Scaled* copy = prescaler_->whole(l.sdl, l.pixels, region, kx, ky, mirrorX, mirrorY);
    if (!copy) { return false; }
    const int x = mirrorX ? region.w - (src.x - region.x) - src.w : src.x - region.x;
    const int y = mirrorY ? region.h - (src.y - region.y) - src.h : src.y - region.y;
    const SDL_Rect from{x * kx, y * ky, src.w * kx, src.h * ky};
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureColorMod(l.sdl, &r, &g, &b);
    SDL_GetTextureAlphaMod(l.sdl, &a);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(l.sdl, &mode);
    SDL_SetTextureColorMod(copy->texture, r, g, b);
    SDL_SetTextureAlphaMod(copy->texture, a);
    SDL_SetTextureBlendMode(copy->texture, mode);
    const SDL_FRect at{dst.x, dst.y, static_cast<float>(from.w), static_cast<float>(from.h)};
    SDL_RenderCopyF(renderer_, copy->texture, &from, &at);
    return true;
}

bool SdlRenderBackend::drawUniform(const Loaded& l, const SDL_Rect& src, const SDL_FRect& dst) {
    // A large stretch of a rectangle that is one opaque colour throughout (a panel's middle) is
    // that colour filled: the same pixels a scaled blend gives, at a fraction of its cost.
    if (world_ != WorldMode::Off || dst.w * dst.h < kUniformArea || !l.pixels || l.pixels->format->BytesPerPixel != 4) {
        return false;
    }
    Uint8 a = 255;
    SDL_GetTextureAlphaMod(l.sdl, &a);
    if (a != 255) { return false; }
    Uniform* u = nullptr;
    for (Uniform& k : uniform_) {
        if (k.texture == l.texture && k.x == src.x && k.y == src.y && k.w == src.w && k.h == src.h) { u = &k; }
    }
    if (!u) {
        if (uniform_.size() >= kUniformCapacity) { uniform_.erase(uniform_.begin()); }
        uniform_.push_back({l.texture, src.x, src.y, src.w, src.h, false, 0});
        u = &uniform_.back();
        SDL_Surface* p = l.pixels;
        SDL_LockSurface(p);
        const auto* row0 = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(p->pixels) +
                                                           static_cast<ptrdiff_t>(src.y) * p->pitch) +
                           src.x;
        const Uint32 first = row0[0];
        bool same = true;
        for (int y = 0; y < src.h && same; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(p->pixels) +
                                                              static_cast<ptrdiff_t>(src.y + y) * p->pitch) +
                              src.x;
            for (int x = 0; x < src.w && same; ++x) { same = row[x] == first; }
        }
        SDL_UnlockSurface(p);
        Uint8 r = 0, g = 0, b = 0, alpha = 0;
        SDL_GetRGBA(first, p->format, &r, &g, &b, &alpha);
        u->uniform = same && alpha == 255;
        u->colour = (Uint32{r} << 16) | (Uint32{g} << 8) | b;
    }
    if (!u->uniform) { return false; }
    // The colour as the blit would tint it: each channel times its modulation over 255, rounded down.
    Uint8 mr = 255, mg = 255, mb = 255;
    SDL_GetTextureColorMod(l.sdl, &mr, &mg, &mb);
    const auto tint = [](Uint32 c, Uint8 m) { return static_cast<Uint8>((c & 0xFF) * m / 255); };
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, tint(u->colour >> 16, mr), tint(u->colour >> 8, mg), tint(u->colour, mb), 255);
    SDL_RenderFillRectF(renderer_, &dst);
    return true;
}

void SdlRenderBackend::fillQuad(const DrawQuad& q) {
    const SDL_Color c = sdlColor(q.color);
    if (c.a == 0) { return; }
    if (q.rotation == 0) {
        SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_FRect r{q.dest.x, q.dest.y, q.dest.w, q.dest.h};
        if (r.w < 0) {
            r.x += r.w;
            r.w = -r.w;
        }
        if (r.h < 0) {
            r.y += r.h;
            r.h = -r.h;
        }
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    const Vec2 centre{q.dest.x + q.dest.w * 0.5f, q.dest.y + q.dest.h * 0.5f};
    const float rad = q.rotation * kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
    const Vec2 half{q.dest.w * 0.5f, q.dest.h * 0.5f};
    const Vec2 local[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) {
        // y grows downwards, so this turn reads clockwise on screen.
        corners[i] = {centre.x + local[i].x * cs - local[i].y * sn, centre.y + local[i].x * sn + local[i].y * cs};
    }
    fillPolygon(corners, q.color);
}

void SdlRenderBackend::fillPolygon(const Vec2 (&corners)[4], Color color) {
    const SDL_Color c = sdlColor(color);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) { v[i] = {{corners[i].x, corners[i].y}, c, {0, 0}}; }
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, kIndices, 6);
}

void SdlRenderBackend::drawLine(Vec2 a, Vec2 b, float widthPixels, Color color) {
    if (!drawing_) { return; }
    if (world_ == WorldMode::Off) {
        putStage();
        clearOutput();
    }
    const SDL_Color c = sdlColor(color);
    if (c.a == 0) { return; }
    if (widthPixels <= 1.0f) {
        SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderDrawLineF(renderer_, a.x, a.y, b.x, b.y);
        return;
    }
    const Vec2 d = (b - a).normalized();
    if (d == Vec2{}) { return; }
    const Vec2 n{-d.y * widthPixels * 0.5f, d.x * widthPixels * 0.5f};
    const Vec2 corners[4] = {a + n, b + n, b - n, a - n};
    fillPolygon(corners, color);
}

void SdlRenderBackend::drawText(const std::string& text, Rect dest, float pixelHeight, Color color, int align) {
    if (!drawing_ || text.empty() || !(pixelHeight > 0)) { return; }
    leaveWorld();
    putStage();
    clearOutput();
    const SDL_Color c = sdlColor(color);
    if (c.a == 0) { return; }
    const PixelFont* font = text_->font();
    if (!font) { return; }
    // A whole number of output pixels per font pixel, the block on whole output pixels: the
    // glyphs stay crisp at every screen size.
    const float scale = letterbox_.scale() > 0 ? letterbox_.scale() : 1.0f;
    const int n = std::max(1, static_cast<int>(std::lround(pixelHeight * scale / PixelFont::kEm)));
    const PixelFont::Block block = font->measure(text);
    const Vec2 at = letterbox_.toOutput({dest.x, dest.y});
    const float boxW = dest.w * scale, boxH = dest.h * scale;
    const auto w = static_cast<float>(block.width * n);
    float x = at.x + (boxW - w) * 0.5f;
    if (align < 0) { x = at.x; }
    if (align > 0) { x = at.x + boxW - w; }
    // Centred on what the eye sees: the last line's descender rows hang below the middle.
    const auto seen = static_cast<float>((block.height - (font->rows() - font->baseline())) * n);
    const float y = at.y + (boxH - seen) * 0.5f;
    // Light text gets the font's dark outline, dark text a light one: either reads over clouds,
    // sky and ground alike.
    const int luma = (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
    const Color edge = luma < 96 ? Color::bytes(250, 246, 236) : font->outlineColor();
    const SDL_Color e = sdlColor(edge);
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderSetScale(renderer_, 1, 1);
    SDL_RenderSetViewport(renderer_, nullptr);
    text_->draw(text, align, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), n,
                {c.r, c.g, c.b, c.a}, {e.r, e.g, e.b, c.a});
    SDL_RenderSetLogicalSize(renderer_, static_cast<int>(logical_.x), static_cast<int>(logical_.y));
}

void SdlRenderBackend::endFrame() {
    frameDrawn_ = drawing_;
    unshown_ = drawing_;
    if (!drawing_) { return; }
    leaveWorld();
    putStage();
    clearOutput();
    SDL_RenderFlush(renderer_);
    if (!deferredShots_.empty()) {
        std::vector<std::string> shots;
        shots.swap(deferredShots_);
        for (const std::string& path : shots) {
            if (!writePng(path)) { logLine("screenshot: could not write " + path); }
        }
    }
}

void SdlRenderBackend::present() {
    // Each drawn frame is shown once: a frame that was not drawn leaves the last one on screen.
    if (std::exchange(unshown_, false)) { SDL_RenderPresent(renderer_); }
}

bool SdlRenderBackend::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    putStage();
    clearOutput();
    const Rect vp = letterbox_.viewport();
    const SDL_Rect area{static_cast<int>(vp.x), static_cast<int>(vp.y), static_cast<int>(vp.w), static_cast<int>(vp.h)};
    if (area.w <= 0 || area.h <= 0) { return false; }
    // Read in plain output pixels: with the logical size off, the rectangle means what it says.
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetScale(renderer_, 1, 1);
    rgba.assign(static_cast<size_t>(area.w) * static_cast<size_t>(area.h) * 4, 0);
    const int rc = SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ABGR8888, rgba.data(), area.w * 4);
    SDL_RenderSetLogicalSize(renderer_, static_cast<int>(logical_.x), static_cast<int>(logical_.y));
    if (rc != 0) {
        logLine(std::string("screenshot: cannot read the frame (") + SDL_GetError() + ")");
        return false;
    }
    for (size_t i = 3; i < rgba.size(); i += 4) { rgba[i] = 255; }  // the window has no transparency
    width = area.w;
    height = area.h;
    return true;
}

namespace {

// An SDL stream that keeps what is written in a string, so that a picture reaches its file in one
// checked write: on a full disk the file is either whole or not there.
std::string& bytesOf(SDL_RWops* rw) { return *static_cast<std::string*>(rw->hidden.unknown.data1); }

SDL_RWops* streamInto(std::string& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) { return nullptr; }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* r) { return static_cast<Sint64>(bytesOf(r).size()); };
    rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
        std::string& b = bytesOf(r);
        const Sint64 end = static_cast<Sint64>(b.size());
        const Sint64 to = whence == RW_SEEK_SET ? offset : end + offset;  // the position is always the end
        if (to < 0 || to > end) { return SDL_SetError("cannot seek past the end of a picture being written"); }
        b.resize(static_cast<size_t>(to));
        return to;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* r, const void* data, size_t size, size_t count) -> size_t {
        bytesOf(r).append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* r) {
        SDL_FreeRW(r);
        return 0;
    };
    return rw;
}

}  // namespace

bool SdlRenderBackend::writePng(const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!readPixels(w, h, rgba)) {
        ++shotsFailed_;
        return false;
    }
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!frame) {
        logLine(std::string("screenshot: cannot wrap the frame (") + SDL_GetError() + ")");
        ++shotsFailed_;
        return false;
    }
    std::string png;
    SDL_RWops* out = streamInto(png);
    const int rc = out ? IMG_SavePNG_RW(frame, out, 1) : -1;
    SDL_FreeSurface(frame);
    std::string error;
    if (rc != 0) {
        error = IMG_GetError();
    } else {
        writeFileAtomically(path, png, error);
    }
    if (!error.empty()) {
        logLine("screenshot: " + path + ": " + error);
        ++shotsFailed_;
        return false;
    }
    ++shotsWritten_;
    return true;
}

bool SdlRenderBackend::saveScreenshot(const std::string& path) {
    if (!endsWithPng(path)) {
        logLine("screenshot: refusing to write '" + path + "': not a .png name");
        return false;
    }
    if (!frameDrawn_) {
        deferredShots_.push_back(path);
        return true;
    }
    return writePng(path);
}

}  // namespace cloudhop
