// The software renderer's shortcuts: the same pixels as its own drawing at less cost. Scaled and
// turned copies kept while they are drawn, stamps into a target blended together, particle clouds and
// pictures, upright or turning, blended straight into the screen's pixels.
#include "sdl_render_device.h"
#include "sdl_texture.h"
#include "soft_triangles.h"

#include "core/log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace eng {
namespace {

// Clears the current target to transparent and sets a picture up to be copied onto it as it is (no tint,
// no blending): the start of every kept copy.
void clearForPlainCopy(SDL_Renderer* renderer, SDL_Texture* picture) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureColorMod(picture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture, 255);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
}

// A surface's 32-bit pixels as a whole target.
soft::PixelArea wholeArea(SDL_Surface* s) {
    return {static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4, 0, 0, s->w, s->h};
}

} // namespace

// The software renderer blends a scaled picture through its slow generic blitter, three to four
// times the cost of an unscaled one. A picture drawn at a whole size is therefore stretched once into a
// copy of that size and the copy blended unscaled, which is also how its pixels come about with the
// shortcuts off (the stretched blend rounds differently from the copy's, and a frame must look the same
// whether a picture's copy is new, kept or never made). With the shortcuts the copy is kept only where
// it pays (see scaledCopyPays); elsewhere the picture is blended stretched straight into the screen,
// with its copy's pixels. Copies not drawn for a while go.
const SdlRenderDevice::ScaledCopy* SdlRenderDevice::scaledCopy(SdlTexture* tex, float w, float h) {
    int iw = int(std::lround(w)), ih = int(std::lround(h));
    if (std::fabs(w - float(iw)) > 0.01f || std::fabs(h - float(ih)) > 0.01f) return nullptr;
    return copyAtSize(tex, iw, ih);
}

const SdlRenderDevice::ScaledCopy* SdlRenderDevice::copyAtSize(SdlTexture* tex, int iw, int ih) {
    constexpr size_t kMaxCopiedPixels = kScaledCopyBudget / 4;
    if (!software_ || tex->isTarget()) return nullptr; // a target's pixels change
    if (iw <= 0 || ih <= 0 || (iw == tex->width() && ih == tex->height()) ||
        size_t(iw) * ih > kLargestCopiedPixels)
        return nullptr;
    if (auto found = scaled_.find({tex, iw, ih}); found != scaled_.end()) {
        found->second.lastUse = frame_;
        return &found->second;
    }
    // Room is made before the new copy is in the map, which it must not be evicted from. Drawn into a
    // render target (a share's capture), a copy is outside the budget: the renderer's own stretch into
    // a target costs several times the copy (9 against 40 ms for the title at 1536 x 2048). It goes
    // once not drawn for a while, as any other.
    const bool forTarget = target_ != nullptr;
    while (!forTarget && scaledPixels_ + size_t(iw) * ih > kMaxCopiedPixels && evictOldestCopy()) {
    }
    if (!forTarget && scaledPixels_ + size_t(iw) * ih > kMaxCopiedPixels)
        return nullptr; // the frame's copies fill it
    ++scaledCopiesMade_;
    ScaledCopy& copy = scaled_[{tex, iw, ih}];
    copy.lastUse = frame_;
    copy.forTarget = forTarget;
    if (SDL_Texture* made = stretchedCopy(tex, iw, ih, copy.runs)) {
        copy.tex = made;
        copyPixels(copy) += size_t(iw) * ih;
        return &copy;
    }
    SDL_Texture* made = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, iw, ih);
    if (!made) {
        scaled_.erase({tex, iw, ih});
        return nullptr;
    }
    SDL_SetRenderTarget(renderer_, made);
    clearForPlainCopy(renderer_, tex->sdl());
    SDL_RenderCopy(renderer_, tex->sdl(), nullptr, nullptr);
    sdlDrew();
    // The stretched pixels read back straight into a streaming texture's own pixels, which the
    // screen's blending reads (no full-size buffer between them); the target stays where they cannot
    // be read.
    SDL_Texture* readable = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING, iw, ih);
    void* texels = nullptr;
    int pitch = 0;
    if (readable && SDL_LockTexture(readable, nullptr, &texels, &pitch) == 0) {
        if (SDL_RenderReadPixels(renderer_, nullptr, kTextureFormat, texels, pitch) == 0)
            copy.runs.find(static_cast<const uint32_t*>(texels), iw, ih, pitch / 4);
        else
            texels = nullptr;
        SDL_UnlockTexture(readable);
    }
    if (!texels && readable) {
        SDL_DestroyTexture(readable);
        readable = nullptr;
    }
    SDL_SetRenderTarget(renderer_, raw(target_));
    if (readable) {
        SDL_DestroyTexture(made);
        made = readable;
    }
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    copy.tex = made;
    copyPixels(copy) += size_t(iw) * ih;
    return &copy;
}

// The picture's texels stretched straight into a streaming texture's pixels as the renderer stretches
// them onto a cleared target (soft::stretchCopy), without a target, the renderer's stretch and a
// read-back between them: several times cheaper. Null where the shortcuts are off (the copy is then the
// renderer's own) or the picture is smoothed.
SDL_Texture* SdlRenderDevice::stretchedCopy(SdlTexture* tex, int w, int h, soft::AlphaRuns& runs) {
    if (!shortcuts_ || !stretchesNearest(tex)) return nullptr;
    void* texels = nullptr;
    int texelPitch = 0;
    if (SDL_LockTexture(tex->sdl(), nullptr, &texels, &texelPitch) != 0) return nullptr;
    SDL_Texture* made = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING, w, h);
    void* pixels = nullptr;
    int pitch = 0;
    if (made && SDL_LockTexture(made, nullptr, &pixels, &pitch) == 0) {
        soft::stretchCopy(static_cast<uint32_t*>(pixels), pitch / 4, w, h,
                          static_cast<const uint32_t*>(texels), texelPitch / 4, tex->width(), tex->height());
        runs.find(static_cast<const uint32_t*>(pixels), w, h, pitch / 4);
        SDL_UnlockTexture(made);
        SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    } else if (made) {
        SDL_DestroyTexture(made);
        made = nullptr;
    }
    SDL_UnlockTexture(tex->sdl());
    return made;
}

void SdlRenderDevice::dropStaleCopies() {
    constexpr uint64_t kKeepFrames = 60;
    for (auto it = turned_.begin(); it != turned_.end();) {
        // A turned copy stays while its picture is still drawn turned: a sway that comes to rest at the
        // same angle every round finds it there again.
        const SdlTexture* picture = std::get<0>(it->first);
        if (frame_ - it->second.lastUse <= kKeepFrames || frame_ - picture->lastTurnedDraw <= kKeepFrames) {
            ++it;
            continue;
        }
        turnedPixels_ -= it->second.pixels;
        destroyBands(it->second);
        it = turned_.erase(it);
    }
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (frame_ - it->second.lastUse <= kKeepFrames) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->second.tex);
        copyPixels(it->second) -= size_t(std::get<1>(it->first)) * std::get<2>(it->first);
        it = scaled_.erase(it);
    }
}

// The turned copy drawn longest ago, not one drawn in this frame.
bool SdlRenderDevice::evictOldestTurnedCopy() {
    auto oldest = turned_.end();
    for (auto it = turned_.begin(); it != turned_.end(); ++it)
        if (it->second.lastUse < frame_ &&
            (oldest == turned_.end() || it->second.lastUse < oldest->second.lastUse))
            oldest = it;
    if (oldest == turned_.end()) return false;
    turnedPixels_ -= oldest->second.pixels;
    destroyBands(oldest->second);
    turned_.erase(oldest);
    return true;
}

// The scaled copy drawn longest ago, not one drawn in this frame.
bool SdlRenderDevice::evictOldestCopy() {
    auto oldest = scaled_.end();
    for (auto it = scaled_.begin(); it != scaled_.end(); ++it)
        if (it->second.lastUse < frame_ && !it->second.forTarget &&
            (oldest == scaled_.end() || it->second.lastUse < oldest->second.lastUse))
            oldest = it;
    if (oldest == scaled_.end()) return false;
    copyPixels(oldest->second) -= size_t(std::get<1>(oldest->first)) * std::get<2>(oldest->first);
    SDL_DestroyTexture(oldest->second.tex);
    scaled_.erase(oldest);
    return true;
}

void SdlRenderDevice::textureGone(SdlTexture* tex) {
    if (stamps_.tex == tex) flushStamps();
    for (Sighting& s : sightings_)
        if (std::get<0>(s.key) == tex) s = {};
    live_.erase(tex);
    if (tex->tex && !tex->isTarget()) picturesFreed_ += size_t(tex->width()) * size_t(tex->height()) * 4;
    for (auto it = turned_.lower_bound({tex, 0, 0, 0, 0});
         it != turned_.end() && std::get<0>(it->first) == tex;) {
        turnedPixels_ -= it->second.pixels;
        destroyBands(it->second);
        it = turned_.erase(it);
    }
    for (auto it = scaled_.lower_bound({tex, 0, 0}); it != scaled_.end() && std::get<0>(it->first) == tex;) {
        SDL_DestroyTexture(it->second.tex);
        copyPixels(it->second) -= size_t(std::get<1>(it->first)) * std::get<2>(it->first);
        it = scaled_.erase(it);
    }
}

// A kept copy pays for a picture drawn at one size for long: it is blended unscaled, without stepping
// through the picture's texels, in every frame after. A picture whose size keeps changing (a pulse, a
// scale action) would make a copy per size, each used a frame or two; a large one (a full-screen
// background at 1536 x 2048 takes 12.6 MB) costs more memory than its stretching costs time.
// A scene's pictures all come to hold together, in the same frame; one copy is made a frame, the rest
// in the frames after, so that no frame makes them all.
bool SdlRenderDevice::scaledCopyPays(SdlTexture* tex, int w, int h) {
    if (scaled_.find({tex, w, h}) != scaled_.end()) return true;
    if (size_t(w) * size_t(h) > kLargestScaledCopy / 4) return false;
    // A scaled draw is sighted by its whole size, with an angle no turned draw has (not a number).
    constexpr uint64_t kScaledSighting = ~uint64_t(0);
    if (framesHeld({tex, uint32_t(w), uint32_t(h), kScaledSighting, -1}) < kScaledCopyHoldFrames ||
        lastScaledCopyFrame_ == frame_ + 1)
        return false;
    lastScaledCopyFrame_ = frame_ + 1;
    return true;
}

// The frames in a row, this one included, in which a draw (a picture at a size, angle and flip) has
// been seen; the sightings are kept in a ring that never allocates.
uint64_t SdlRenderDevice::framesHeld(const TurnedKey& key) {
    Sighting* seen = nullptr;
    for (Sighting& s : sightings_)
        if (s.key == key) seen = &s;
    if (!seen) {
        seen = &sightings_[nextSighting_++ % sightings_.size()];
        *seen = {key, frame_, frame_};
    } else if (seen->lastFrame + 1 < frame_) {
        seen->firstFrame = seen->lastFrame = frame_; // seen again after a gap: it starts holding now
    } else {
        seen->lastFrame = frame_;
    }
    return seen->lastFrame - seen->firstFrame + 1;
}

// A turned (or mirrored) picture as SDL's software renderer turns it, made once: the renderer turns a
// picture into a fresh surface on every draw, which costs as much again as blending it. The turned
// pixels depend only on the picture, its drawn size, the angle and the flip, and land at the whole
// pixel the draw's corner is cut to; the copy holds them at a fixed offset from that corner, and since
// a clear pixel blends to nothing in every blend mode, blending the copy's bands there gives the same
// pixels as the renderer's own turn.
const SdlRenderDevice::TurnedCopy* SdlRenderDevice::turnedCopy(SdlTexture* tex, float w, float h,
                                                               double angle, int flip) {
    if (!software_ || !shortcuts_ || tex->isTarget()) return nullptr;
    uint32_t wBits, hBits;
    uint64_t angleBits;
    std::memcpy(&wBits, &w, sizeof w);
    std::memcpy(&hBits, &h, sizeof h);
    std::memcpy(&angleBits, &angle, sizeof angle);
    const TurnedKey key{tex, wBits, hBits, angleBits, flip};
    if (auto found = turned_.find(key); found != turned_.end()) {
        found->second.lastUse = frame_;
        return &found->second;
    }
    // Only once the angle has held for a few frames in a row: a picture that keeps turning (a spin, a
    // sway whose angles come round again) is turned as it is drawn, into the screen where it can be
    // (blitTurnedIntoScreen), and never copied.
    if (framesHeld(key) < kCopyHoldFrames) return nullptr;

    // The turned box as SDL turns it, here where the turn is known (soft::Turn), else by SDL into a
    // target with a margin for its rounding, read back.
    soft::Turn& turn = turn_;
    void* texels = nullptr;
    int texelPitch = 0;
    const bool ownTurn = stretchesNearest(tex) &&
                         turn.plan(0, 0, w, h, angle, flip, tex->width(), tex->height()) &&
                         SDL_LockTexture(tex->sdl(), nullptr, &texels, &texelPitch) == 0;
    int boxW = 0, boxH = 0;
    if (ownTurn) {
        boxW = turn.boxWidth(), boxH = turn.boxHeight();
    } else {
        const double rad = angle * M_PI / 180.0, cs = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
        boxW = int(std::ceil(w * cs + h * sn)) + 8, boxH = int(std::ceil(w * sn + h * cs)) + 8;
    }
    const size_t boxPixels = size_t(boxW) * size_t(boxH);
    auto unlock = [&] {
        if (ownTurn) SDL_UnlockTexture(tex->sdl());
    };
    while (turnedPixels_ + boxPixels > kTurnedCopyBudget / 4 && evictOldestTurnedCopy()) {
    }
    if (turnedPixels_ + boxPixels > kTurnedCopyBudget / 4) {
        unlock();
        return nullptr;
    }
    SDL_Texture* box = nullptr;
    if (!ownTurn) {
        box = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, boxW, boxH);
        if (!box) return nullptr;
    }
    ++turnedCopiesMade_;
    TurnedCopy& copy = turned_[key];
    copy.lastUse = frame_;
    if (ownTurn) {
        copy.offsetX = -turn.offsetX();
        copy.offsetY = -turn.offsetY();
    } else {
        copy.offsetX = boxW / 2 - int(w * 0.5f);
        copy.offsetY = boxH / 2 - int(h * 0.5f);
        SDL_SetRenderTarget(renderer_, box);
        clearForPlainCopy(renderer_, tex->sdl());
        const SDL_FRect at{float(copy.offsetX), float(copy.offsetY), w, h};
        SDL_RenderCopyExF(renderer_, tex->sdl(), nullptr, &at, angle, nullptr, SDL_RendererFlip(flip));
    }
    // The box is cut into bands of rows, each trimmed to its pixels that are not clear; the turned
    // pixels pass through a scratch of one band's rows (not the whole box, up to 3.6 MB for the dryer's
    // hair).
    constexpr int kBandRows = 40; // a band more costs about what blending 40 rows of clear corners would
    std::vector<uint32_t> pixels(size_t(boxW) * size_t(std::min(boxH, kBandRows)));
    bool read = true;
    for (int y0 = 0; y0 < boxH; y0 += kBandRows) {
        const int y1 = std::min(boxH, y0 + kBandRows);
        if (ownTurn) {
            std::fill(pixels.begin(), pixels.end(), 0u);
            for (int row = y0; row < y1; ++row) {
                int from, to;
                turn.span(row, from, to);
                if (from < to)
                    turn.texels(static_cast<const uint32_t*>(texels), texelPitch / 4, row, from, to - from,
                                &pixels[size_t(row - y0) * size_t(boxW) + size_t(from)]);
            }
        } else {
            const SDL_Rect rows{0, y0, boxW, y1 - y0};
            read = SDL_RenderReadPixels(renderer_, &rows, kTextureFormat, pixels.data(), boxW * 4) == 0;
            if (!read) break;
        }
        int left = boxW, right = -1, top = y1, bottom = y0 - 1;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < boxW; ++x)
                if (pixels[size_t(y - y0) * size_t(boxW) + size_t(x)] >> 24) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        if (right < left) continue; // clear rows draw nothing
        const int bw = right - left + 1, bh = bottom - top + 1;
        SDL_Texture* band = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING, bw, bh);
        if (!band) continue;
        const uint32_t* corner = &pixels[size_t(top - y0) * size_t(boxW) + size_t(left)];
        SDL_UpdateTexture(band, nullptr, corner, boxW * 4);
        copy.bands.push_back({band, left, top, bw, bh, {}});
        copy.bands.back().runs.find(corner, bw, bh, boxW);
        copy.pixels += size_t(bw) * size_t(bh);
    }
    unlock();
    if (box) SDL_SetRenderTarget(renderer_, raw(target_));
    if (!read) {
        // Uncut: the whole box as one band.
        destroyBands(copy);
        SDL_SetTextureBlendMode(box, SDL_BLENDMODE_BLEND);
        copy.bands.push_back({box, 0, 0, boxW, boxH, {}});
        copy.pixels = size_t(boxW) * size_t(boxH);
        turnedPixels_ += copy.pixels;
        return &copy;
    }
    if (box) SDL_DestroyTexture(box);
    turnedPixels_ += copy.pixels;
    return &copy;
}

void SdlRenderDevice::destroyBands(TurnedCopy& copy) {
    for (const TurnedCopy::Band& band : copy.bands) SDL_DestroyTexture(band.tex);
    copy.bands.clear();
}

bool SdlRenderDevice::batchStamp(SdlTexture* tex, int x, int y, int w, int h, Color4B c, BlendMode b) {
    constexpr size_t kMaxStampPixels = 128 * 128;
    if (!shortcuts_ || tex->texels.empty() || w <= 0 || h <= 0 || size_t(w) * size_t(h) > kMaxStampPixels ||
        (b != BlendMode::Alpha && b != BlendMode::Additive) || !stretchesNearest(tex))
        return false;
    Stamps& s = stamps_;
    if (!s.at.empty() && (s.tex != tex || s.w != w || s.h != h || !(s.colour == c) || s.blend != b))
        flushStamps();
    if (s.at.empty()) {
        s.tex = tex, s.w = w, s.h = h, s.colour = c, s.blend = b;
        s.x0 = x, s.y0 = y, s.x1 = x + w, s.y1 = y + h;
    }
    s.at.emplace_back(x, y);
    s.x0 = std::min(s.x0, x), s.y0 = std::min(s.y0, y);
    s.x1 = std::max(s.x1, x + w), s.y1 = std::max(s.y1, y + h);
    return true;
}

// The stamps' box is read back, each stamp blended into it as SDL's stretching blitter would (nearest
// texels stepped in 16.16 fixed point from half a step, the tint, the blend's rounding), and the box
// copied back unblended: the target's own pixels, one read and one copy for the lot.
void SdlRenderDevice::flushStamps() {
    Stamps& s = stamps_;
    if (s.at.empty()) return;
    const SDL_Rect box{s.x0, s.y0, s.x1 - s.x0, s.y1 - s.y0};
    // Room for a stroke of ordinary length from the start, so that strokes do not grow it frame by frame.
    constexpr int kUsualBox = 256;
    if (stampPixels_.capacity() < size_t(kUsualBox) * kUsualBox)
        stampPixels_.reserve(size_t(kUsualBox) * kUsualBox);
    stampPixels_.resize(size_t(box.w) * size_t(box.h));
    const bool read =
        SDL_RenderReadPixels(renderer_, &box, kTextureFormat, stampPixels_.data(), box.w * 4) == 0;
    if (read && (!stampScratch_ || stampScratchW_ < box.w || stampScratchH_ < box.h)) {
        if (stampScratch_) SDL_DestroyTexture(stampScratch_);
        stampScratchW_ = std::max({stampScratchW_, box.w, kUsualBox});
        stampScratchH_ = std::max({stampScratchH_, box.h, kUsualBox});
        stampScratch_ = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING,
                                          stampScratchW_, stampScratchH_);
    }
    if (!read || !stampScratch_) {
        // Without the pixels the stamps go one by one as SDL draws them.
        static bool told = false;
        if (!told) ENG_WARN("stamps drawn one by one: %s", SDL_GetError());
        told = true;
        for (auto [x, y] : s.at) {
            const SDL_Rect at{x, y, s.w, s.h};
            SDL_SetTextureColorMod(s.tex->sdl(), s.colour.r, s.colour.g, s.colour.b);
            SDL_SetTextureAlphaMod(s.tex->sdl(), s.colour.a);
            SDL_SetTextureBlendMode(s.tex->sdl(), sdlBlend(s.blend));
            SDL_RenderCopy(renderer_, s.tex->sdl(), nullptr, &at);
        }
        s.at.clear();
        sdlDrew();
        return;
    }
    const soft::PixelArea area{stampPixels_.data(), box.w, box.h, box.w, box.x, box.y, box.w, box.h};
    const soft::Texels texels{s.tex->texels.data(), s.tex->width(), s.tex->height(), s.tex->texelsVisible};
    for (auto [x, y] : s.at)
        soft::blendStretched(area, texels, texels.width, texels.height, x, y, s.w, s.h, s.colour, s.blend);
    s.at.clear();
    const SDL_Rect from{0, 0, box.w, box.h};
    SDL_UpdateTexture(stampScratch_, &from, stampPixels_.data(), box.w * 4);
    SDL_SetTextureBlendMode(stampScratch_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, stampScratch_, &from, &box);
    sdlDrew();
}

bool SdlRenderDevice::blitTurnedIntoScreen(SdlTexture* tex, const SDL_FRect& at, double angle, int flip,
                                           Color4B c, BlendMode b) {
    if (!shortcuts_ || target_ || b != BlendMode::Alpha || tex->isTarget() || !stretchesNearest(tex) ||
        SDL_RenderIsClipEnabled(renderer_))
        return false;
    SDL_Surface* screen = screenPixels();
    soft::Turn& turn = turn_;
    if (!screen || !turn.plan(at.x, at.y, at.w, at.h, angle, flip, tex->width(), tex->height())) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex->sdl(), nullptr, &pixels, &pitch) != 0) return false;
    finishSdlDraws();
    soft::blitTurned(wholeArea(screen), static_cast<const uint32_t*>(pixels), pitch / 4, turn, c);
    SDL_UnlockTexture(tex->sdl());
    ++picturesBlitted_;
    return true;
}

bool SdlRenderDevice::blitIntoScreen(SDL_Texture* t, const soft::AlphaRuns& runs, int x, int y, int w, int h,
                                     Color4B c, BlendMode b, const soft::StretchedDraw& how) {
    // Unscaled, alpha blended only; stretched, additive too.
    const bool unscaled = w == runs.width() && h == runs.height();
    if (!shortcuts_ || target_ || runs.empty() || SDL_RenderIsClipEnabled(renderer_) ||
        (b != BlendMode::Alpha && (unscaled || b != BlendMode::Additive)))
        return false;
    // An ARGB or an XRGB screen: straight alpha blending gives the colours without reading the screen's
    // alpha, and an XRGB screen never shows the byte the blender leaves there.
    SDL_Surface* screen = screenPixels();
    if (!screen) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) return false;
    finishSdlDraws();
    const soft::PixelArea area = wholeArea(screen);
    if (unscaled)
        soft::blitPicture(area, static_cast<const uint32_t*>(pixels), pitch / 4, runs, x, y, c);
    else
        soft::blitStretched(area, static_cast<const uint32_t*>(pixels), pitch / 4, runs, x, y, w, h, c, b,
                            how);
    SDL_UnlockTexture(t);
    ++picturesBlitted_;
    return true;
}

// An untextured rectangle of one colour (a fading flash, a dimming layer) blended straight into the
// screen: the renderer takes the full-screen flash of a share at 1536 x 2048 through a rectangle fill
// or a triangle rasteriser drawing into a scratch surface of the rectangle's size, 20 ms a frame. Only
// a rectangle with whole-pixel corners, whose pixels are the same under both.
bool SdlRenderDevice::blendRectIntoScreen(const Vertex* v, BlendMode b) {
    if (!shortcuts_ || target_ || b != BlendMode::Alpha || SDL_RenderIsClipEnabled(renderer_)) return false;
    for (int i = 1; i < 4; ++i)
        if (!(v[i].color == v[0].color)) return false;
    // v[0] and v[2] opposite corners, v[1] and v[3] the other two, all on whole pixels.
    const Vec2 a = v[0].pos, c = v[2].pos;
    const bool sides = a.x != c.x && a.y != c.y &&
                       ((v[1].pos == Vec2{a.x, c.y} && v[3].pos == Vec2{c.x, a.y}) ||
                        (v[1].pos == Vec2{c.x, a.y} && v[3].pos == Vec2{a.x, c.y}));
    constexpr float kFar = 1 << 20;
    if (!sides || std::fabs(a.x) > kFar || std::fabs(a.y) > kFar || std::fabs(c.x) > kFar ||
        std::fabs(c.y) > kFar || a.x != std::floor(a.x) || a.y != std::floor(a.y) || c.x != std::floor(c.x) ||
        c.y != std::floor(c.y))
        return false;
    SDL_Surface* screen = screenPixels();
    if (!screen) return false;
    // The renderer fills a rectangle whose triangles meet along the diagonal from its top-left corner to
    // its bottom-right one; the other diagonal it draws as triangles.
    const soft::RectBlend how =
        (a.x < c.x) == (a.y < c.y) ? soft::RectBlend::Fill : soft::RectBlend::Triangles;
    finishSdlDraws();
    const int x = int(std::min(a.x, c.x)), y = int(std::min(a.y, c.y));
    soft::blendRect(wholeArea(screen), x, y, int(std::fabs(c.x - a.x)), int(std::fabs(c.y - a.y)), v[0].color,
                    how);
    ++rectsBlended_;
    return true;
}

// The stretching emulated here is SDL's nearest-texel one (a scale-quality hint may ask for smoothing).
bool SdlRenderDevice::stretchesNearest(SdlTexture* tex) {
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    return SDL_GetTextureScaleMode(tex->sdl(), &mode) == 0 && mode == SDL_ScaleModeNearest;
}

bool SdlRenderDevice::crossesEdge(int x, int y, int w, int h) const {
    const Size out = target_ ? Size(float(target_->width()), float(target_->height())) : outputSize();
    return x < 0 || y < 0 || float(x + w) > out.width || float(y + h) > out.height;
}

SDL_Surface* SdlRenderDevice::screenPixels() const {
    if (!software_) return nullptr;
    SDL_Surface* s = surface_ ? surface_ : (window_ ? SDL_GetWindowSurface(window_) : nullptr);
    if (!s || SDL_MUSTLOCK(s)) return nullptr;
    const uint32_t f = s->format->format;
    return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888 ? s : nullptr;
}

// A batch of quads (a particle cloud) drawn on the screen of the software renderer, straight into the
// screen's pixels: each turned quad by the renderer's own triangle rules, each upright one inside the
// screen as the renderer's stretched copy of it. Upright ones over an edge or not stretched, and
// unevenly tinted ones, still go through SDL, in order.
bool SdlRenderDevice::drawQuadsIntoPixels(SdlTexture* tex, const Vertex* v, int quads, const int* idx,
                                          BlendMode b) {
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (!shortcuts_ || target_ || tex->texels.empty() || (b != BlendMode::Alpha && b != BlendMode::Additive))
        return false;
    for (int q = 0; q < quads; ++q)
        for (int k = 0; k < 6; ++k)
            if (idx[q * 6 + k] != q * 4 + kQuad[k]) return false;
    SDL_Surface* screen = screenPixels();
    if (!screen) return false;
    const soft::PixelArea area = wholeArea(screen);
    const soft::Texels texels{tex->texels.data(), tex->width(), tex->height(), tex->texelsVisible};
    const bool nearest = stretchesNearest(tex);
    SDL_SetTextureColorMod(tex->sdl(), 255, 255, 255);
    SDL_SetTextureAlphaMod(tex->sdl(), 255);
    SDL_SetTextureBlendMode(tex->sdl(), sdlBlend(b));
    int sdlRun = -1; // first of the quads waiting to go through SDL
    auto sendRun = [&](int end) {
        if (sdlRun < 0) return;
        SDL_RenderGeometry(renderer_, tex->sdl(), reinterpret_cast<const SDL_Vertex*>(v), quads * 4,
                           idx + sdlRun * 6, (end - sdlRun) * 6);
        sdlDrew();
        sdlRun = -1;
    };
    for (int q = 0; q < quads; ++q) {
        const Vertex* p = v + q * 4;
        const bool even = p[1].color == p[0].color && p[2].color == p[0].color && p[3].color == p[0].color;
        const bool upright = (p[0].pos.y == p[1].pos.y && p[1].pos.x == p[2].pos.x) ||
                             (p[0].pos.x == p[1].pos.x && p[1].pos.y == p[2].pos.y);
        // An upright quad SDL draws as a stretched copy between its top-left (v3) and bottom-right (v1)
        // corners, each cut to whole pixels, of all but the last column and row of texels (as its
        // triangles would reach); inside the screen and stretched, that is blended here.
        const int x = int(p[3].pos.x), y = int(p[3].pos.y);
        const int w = int(p[1].pos.x) - x, h = int(p[1].pos.y) - y;
        const bool stretched = upright && nearest && p[0].pos.y == p[1].pos.y && p[3].uv == Vec2{0, 0} &&
                               p[1].uv == Vec2{1, 1} && w > 0 && h > 0 && tex->width() > 1 &&
                               tex->height() > 1 && (w != tex->width() - 1 || h != tex->height() - 1) &&
                               x >= 0 && y >= 0 && x + w <= screen->w && y + h <= screen->h;
        if (!even || (upright && !stretched)) {
            if (sdlRun < 0) sdlRun = q;
            continue;
        }
        sendRun(q);
        if (p[0].color.a == 0) continue;
        finishSdlDraws();
        if (stretched) {
            soft::blendStretched(area, texels, texels.width - 1, texels.height - 1, x, y, w, h, p[0].color,
                                 b);
            continue;
        }
        soft::blendTriangle(area, texels, p[0], p[1], p[2], b);
        soft::blendTriangle(area, texels, p[0], p[2], p[3], b);
    }
    sendRun(quads);
    return true;
}

} // namespace eng
