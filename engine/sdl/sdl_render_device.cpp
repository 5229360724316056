// SDL_Renderer backend: textures, render targets and SDL_RenderGeometry triangles.
#include "sdl_render_device.h"

#include "core/log.h"
#include "core/notification.h"
#include "picture/picture_decoding.h"
#include "sdl_message_box.h"
#include "soft_triangles.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <tuple>

namespace eng {
namespace {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");

} // namespace

// Textures can outlive their device (a node kept by a test, a late release): the device forgets
// them on destruction, since destroying the renderer destroys their SDL textures too.
class SdlTexture : public Texture {
  public:
    SdlTexture(SDL_Texture* t, int w, int h, bool target, SdlRenderDevice* device)
        : Texture(w, h, target), tex(t), device_(device) {
        device_->live_.insert(this);
    }
    ~SdlTexture() override {
        if (device_) device_->textureGone(this);
        if (tex) SDL_DestroyTexture(tex);
    }
    void forget() {
        tex = nullptr;
        device_ = nullptr;
        pending.drop();
    }
    // The SDL texture, decoded now if the picture waited for its first use.
    SDL_Texture* sdl() {
        if (pending.waiting() && device_) device_->decodePending(this);
        return tex;
    }
    SDL_Texture* tex;
    PendingPicture pending; // the picture file or its pixels on their way, until it is first drawn
    std::string name;
    // Every pixel opaque: drawn unscaled and untinted it replaces what is under it, without blending.
    bool opaque = false;
    // The ARGB pixels of a small picture, kept for the particle blitter.
    std::vector<uint32_t> texels;

  private:
    SdlRenderDevice* device_;
};

namespace {

// SDL's software blitters have their fast alpha-blending paths for ARGB8888; images stay RGBA in memory.
constexpr uint32_t kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

SDL_Texture* raw(Texture* t) {
    return t ? static_cast<SdlTexture*>(t)->sdl() : nullptr;
}

SDL_BlendMode sdlBlend(BlendMode b) {
    switch (b) {
    case BlendMode::Alpha:
        return SDL_BLENDMODE_BLEND;
    case BlendMode::Additive:
        return SDL_BLENDMODE_ADD;
    case BlendMode::Opaque:
        return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}

} // namespace

bool initSdl(bool headless) {
    static bool done = false;
    if (done) return true;
    if (headless) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        ENG_ERROR("SDL cannot start: %s", SDL_GetError());
        return false;
    }
    setMessageBoxPresenter(showSdlMessageBox);
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (TTF_Init() != 0) ENG_WARN("fonts unavailable: %s", TTF_GetError());
    done = true;
    return true;
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::createForWindow(SDL_Window* window, bool forceSoftware) {
    std::unique_ptr<SdlRenderDevice> d(new SdlRenderDevice());
    d->window_ = window;
    if (!forceSoftware)
        d->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!d->renderer_) {
        d->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        d->software_ = true;
    }
    if (!d->renderer_) {
        ENG_ERROR("no renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(d->renderer_, &info) == 0) {
        d->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        ENG_LOG("renderer: %s", info.name);
    }
    return d;
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::createHeadless(int w, int h) {
    std::unique_ptr<SdlRenderDevice> d(new SdlRenderDevice());
    d->surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, kTextureFormat);
    if (!d->surface_) {
        ENG_ERROR("no surface for the headless renderer: %s", SDL_GetError());
        return nullptr;
    }
    d->renderer_ = SDL_CreateSoftwareRenderer(d->surface_);
    d->software_ = true;
    if (!d->renderer_) {
        ENG_ERROR("no software renderer: %s", SDL_GetError());
        return nullptr;
    }
    return d;
}

SdlRenderDevice::~SdlRenderDevice() {
    stamps_.at.clear(); // nothing is drawn any more
    if (stampScratch_) SDL_DestroyTexture(stampScratch_);
    for (auto& [key, copy] : scaled_) SDL_DestroyTexture(copy.tex);
    scaled_.clear();
    for (auto& [key, copy] : turned_) destroyBands(copy);
    turned_.clear();
    for (SdlTexture* t : std::set<SdlTexture*>(live_)) t->forget();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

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
} // namespace

RefPtr<Texture> SdlRenderDevice::createTexture(const AssetBytes& bytes, const std::string& name) {
    int w = 0, h = 0;
    PendingPicture pending;
    if (pending.start(bytes, decodeTiming(), w, h)) {
        auto* tex = new SdlTexture(nullptr, w, h, false, this);
        tex->name = name;
        tex->pending = std::move(pending);
        return RefPtr<Texture>(tex);
    }
    Image img = decodePicture(bytes.data(), bytes.size());
    if (img.width <= 0 || img.height <= 0) return nullptr;
    return createTexture(img);
}

RefPtr<Texture> SdlRenderDevice::createTexture(const Image& img) {
    if (img.empty()) return nullptr;
    RefPtr<Texture> tex(new SdlTexture(nullptr, img.width, img.height, false, this));
    return fill(static_cast<SdlTexture*>(tex.get()), img) ? tex : nullptr;
}

void SdlRenderDevice::decodePending(SdlTexture* tex) {
    Image img = tex->pending.take();
    if (img.width != tex->width() || img.height != tex->height() || !fill(tex, img))
        ENG_WARN("picture \"%s\" cannot be decoded; it stays empty", tex->name.c_str());
}

bool SdlRenderDevice::fill(SdlTexture* tex, const Image& img) {
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (!t) {
        ENG_WARN("texture %dx%d cannot be created: %s", img.width, img.height, SDL_GetError());
        return false;
    }
    std::vector<uint32_t> pixels(size_t(img.width) * img.height);
    SDL_ConvertPixels(img.width, img.height, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.width * 4,
                      kTextureFormat, pixels.data(), img.width * 4);
    SDL_UpdateTexture(t, nullptr, pixels.data(), img.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    tex->tex = t;
    tex->opaque = std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) == 255; });
    constexpr size_t kMaxKeptTexels = 256 * 256; // particle pictures, not backgrounds
    if (software_ && pixels.size() <= kMaxKeptTexels) tex->texels = std::move(pixels);
    return true;
}

RefPtr<Texture> SdlRenderDevice::createTarget(int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) {
        ENG_WARN("render target %dx%d cannot be created: %s", w, h, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    RefPtr<Texture> tex(new SdlTexture(t, w, h, true, this));
    Texture* saved = target_;
    setTarget(tex.get());
    clear({0, 0, 0, 0});
    setTarget(saved);
    return tex;
}

void SdlRenderDevice::setTarget(Texture* target) {
    flushStamps();
    target_ = target;
    SDL_SetRenderTarget(renderer_, raw(target));
}

void SdlRenderDevice::clear(Color4B c) {
    flushStamps();
    if (!target_ && software_ && shortcuts_) {
        // The screen's clear waits: an opaque picture over the whole screen makes it needless.
        clearPending_ = true;
        pendingClear_ = c;
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
    sdlDrew();
}

void SdlRenderDevice::clearIfPending() {
    if (!clearPending_) return;
    clearPending_ = false;
    if (target_) SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, pendingClear_.r, pendingClear_.g, pendingClear_.b, pendingClear_.a);
    SDL_RenderClear(renderer_);
    sdlDrew();
    if (target_) SDL_SetRenderTarget(renderer_, raw(target_));
}

void SdlRenderDevice::finishSdlDraws() {
    if (!sdlQueued_) return;
    SDL_RenderFlush(renderer_);
    sdlQueued_ = false;
}

// False for triangles wholly off the target, and for coordinates so large (a node scaled without
// bound) that SDL's rasteriser would overflow on them.
bool SdlRenderDevice::worthDrawing(const Vertex* v, int n) const {
    constexpr float kLimit = 1.0e6f;
    Size out = target_ ? Size(float(target_->width()), float(target_->height())) : outputSize();
    float x0 = v[0].pos.x, x1 = x0, y0 = v[0].pos.y, y1 = y0;
    for (int i = 0; i < n; ++i) {
        if (!(std::fabs(v[i].pos.x) < kLimit && std::fabs(v[i].pos.y) < kLimit)) return false;
        x0 = std::min(x0, v[i].pos.x), x1 = std::max(x1, v[i].pos.x);
        y0 = std::min(y0, v[i].pos.y), y1 = std::max(y1, v[i].pos.y);
    }
    return n > 0 && x1 >= 0 && y1 >= 0 && x0 <= out.width && y0 <= out.height;
}

// The software renderer blends a scaled picture through its slow generic blitter, three to four
// times the cost of an unscaled one. Scaled pictures are therefore stretched once into a copy of the
// size they are drawn at, and the copy is blended unscaled; every scaled picture takes this one path,
// so a frame looks the same whether its copies are new or kept. Copies not drawn for a while go.
SDL_Texture* SdlRenderDevice::scaledCopy(SdlTexture* tex, float w, float h) {
    int iw = int(std::lround(w)), ih = int(std::lround(h));
    if (std::fabs(w - float(iw)) > 0.01f || std::fabs(h - float(ih)) > 0.01f) return nullptr;
    return copyAtSize(tex, iw, ih);
}

SDL_Texture* SdlRenderDevice::copyAtSize(SdlTexture* tex, int iw, int ih) {
    constexpr size_t kMaxCopiedPixels = size_t(24) << 20; // about 96 MB
    if (!software_ || tex->isTarget()) return nullptr;    // a target's pixels change
    if (iw <= 0 || ih <= 0 || (iw == tex->width() && ih == tex->height()) ||
        size_t(iw) * ih > kMaxCopiedPixels / 4)
        return nullptr;
    ScaledCopy& copy = scaled_[{tex, iw, ih}];
    copy.lastUse = frame_;
    if (copy.tex) return copy.tex;

    while (scaledPixels_ + size_t(iw) * ih > kMaxCopiedPixels && evictOldestCopy()) {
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
    SDL_SetRenderTarget(renderer_, raw(target_));
    copy.tex = made;
    scaledPixels_ += size_t(iw) * ih;
    return made;
}

void SdlRenderDevice::dropStaleCopies() {
    constexpr uint64_t kKeepFrames = 60;
    for (auto it = turned_.begin(); it != turned_.end();) {
        if (frame_ - it->second.lastUse <= kKeepFrames) {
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
        scaledPixels_ -= size_t(std::get<1>(it->first)) * std::get<2>(it->first);
        it = scaled_.erase(it);
    }
}

bool SdlRenderDevice::evictOldestCopy() {
    auto oldest = scaled_.end();
    for (auto it = scaled_.begin(); it != scaled_.end(); ++it)
        if (oldest == scaled_.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
    if (oldest == scaled_.end()) return false;
    scaledPixels_ -= size_t(std::get<1>(oldest->first)) * std::get<2>(oldest->first);
    SDL_DestroyTexture(oldest->second.tex);
    scaled_.erase(oldest);
    return true;
}

void SdlRenderDevice::textureGone(SdlTexture* tex) {
    if (stamps_.tex == tex) flushStamps();
    for (Sighting& s : sightings_)
        if (std::get<0>(s.key) == tex) s = {};
    live_.erase(tex);
    for (auto it = turned_.lower_bound({tex, 0, 0, 0, 0});
         it != turned_.end() && std::get<0>(it->first) == tex;) {
        turnedPixels_ -= it->second.pixels;
        destroyBands(it->second);
        it = turned_.erase(it);
    }
    for (auto it = scaled_.lower_bound({tex, 0, 0}); it != scaled_.end() && std::get<0>(it->first) == tex;) {
        SDL_DestroyTexture(it->second.tex);
        scaledPixels_ -= size_t(std::get<1>(it->first)) * std::get<2>(it->first);
        it = scaled_.erase(it);
    }
}

// A turned (or mirrored) picture as SDL's software renderer turns it, made once: the renderer turns a
// picture into a fresh surface on every draw, which costs as much again as blending it. The turned
// pixels depend only on the picture, its drawn size, the angle and the flip, and land at the whole
// pixel the draw's corner is cut to; the copy holds them at a fixed offset from that corner, and since
// a clear pixel blends to nothing in every blend mode, blending the copy's bands there gives the same
// pixels as the renderer's own turn.
const SdlRenderDevice::TurnedCopy* SdlRenderDevice::turnedCopy(SdlTexture* tex, float w, float h,
                                                               double angle, int flip) {
    constexpr size_t kMaxTurnedPixels = size_t(24) << 20; // about 96 MB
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
    // Only once the angle has held for a frame: a picture that keeps turning is turned by SDL each time.
    bool heldStill = false, seenNow = false;
    for (const Sighting& s : sightings_)
        if (s.key == key) (s.frame < frame_ ? heldStill : seenNow) = true;
    if (!heldStill) {
        if (!seenNow) sightings_[nextSighting_++ % sightings_.size()] = {key, frame_};
        return nullptr;
    }

    // The turned picture's box about its centre, with a margin for the renderer's rounding.
    const double rad = angle * M_PI / 180.0, cs = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
    const int boxW = int(std::ceil(w * cs + h * sn)) + 8, boxH = int(std::ceil(w * sn + h * cs)) + 8;
    if (turnedPixels_ + size_t(boxW) * size_t(boxH) > kMaxTurnedPixels) return nullptr;
    SDL_Texture* box = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, boxW, boxH);
    if (!box) return nullptr;
    TurnedCopy& copy = turned_[key];
    copy.lastUse = frame_;
    copy.offsetX = boxW / 2 - int(w * 0.5f);
    copy.offsetY = boxH / 2 - int(h * 0.5f);
    SDL_SetRenderTarget(renderer_, box);
    clearForPlainCopy(renderer_, tex->sdl());
    const SDL_FRect at{float(copy.offsetX), float(copy.offsetY), w, h};
    SDL_RenderCopyExF(renderer_, tex->sdl(), nullptr, &at, angle, nullptr, SDL_RendererFlip(flip));
    std::vector<uint32_t> pixels(size_t(boxW) * size_t(boxH));
    const bool read = SDL_RenderReadPixels(renderer_, nullptr, kTextureFormat, pixels.data(), boxW * 4) == 0;
    SDL_SetRenderTarget(renderer_, raw(target_));
    if (!read) {
        // Uncut: the whole box as one band.
        SDL_SetTextureBlendMode(box, SDL_BLENDMODE_BLEND);
        copy.bands.push_back({box, 0, 0, boxW, boxH});
        copy.pixels = size_t(boxW) * size_t(boxH);
        turnedPixels_ += copy.pixels;
        return &copy;
    }
    SDL_DestroyTexture(box);
    constexpr int kBandRows = 40; // a band more costs about what blending 40 rows of clear corners would
    for (int y0 = 0; y0 < boxH; y0 += kBandRows) {
        const int y1 = std::min(boxH, y0 + kBandRows);
        int left = boxW, right = -1, top = y1, bottom = y0 - 1;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < boxW; ++x)
                if (pixels[size_t(y) * size_t(boxW) + size_t(x)] >> 24) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        if (right < left) continue; // clear rows draw nothing
        const int bw = right - left + 1, bh = bottom - top + 1;
        SDL_Texture* band = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STATIC, bw, bh);
        if (!band) continue;
        SDL_UpdateTexture(band, nullptr, &pixels[size_t(top) * size_t(boxW) + size_t(left)], boxW * 4);
        copy.bands.push_back({band, left, top, bw, bh});
        copy.pixels += size_t(bw) * size_t(bh);
    }
    turnedPixels_ += copy.pixels;
    return &copy;
}

void SdlRenderDevice::destroyBands(TurnedCopy& copy) {
    for (const TurnedCopy::Band& band : copy.bands) SDL_DestroyTexture(band.tex);
    copy.bands.clear();
}

// A whole picture on a rectangle (turned, mirrored or not) is one SDL copy: far cheaper than
// textured triangles on the software renderer, and the same pixels.
bool SdlRenderDevice::drawQuadAsCopy(SdlTexture* tex, const Vertex* v, BlendMode b) {
    SDL_Texture* t = tex->sdl();
    const Color4B c = v[0].color;
    for (int i = 1; i < 4; ++i)
        if (!(v[i].color == c)) return false;
    for (int i = 0; i < 4; ++i)
        if ((v[i].uv.x != 0 && v[i].uv.x != 1) || (v[i].uv.y != 0 && v[i].uv.y != 1)) return false;
    // v0 bottom-left, v1 bottom-right, v2 top-right, v3 top-left of the node's content.
    Vec2 e1 = v[1].pos - v[0].pos, e2 = v[3].pos - v[0].pos;
    float w = e1.length(), h = e2.length();
    if (w < 1e-3f || h < 1e-3f) return true;                                // nothing to see
    if (std::fabs(e1.x * e2.x + e1.y * e2.y) > 1e-3f * w * h) return false; // skewed
    if ((v[2].pos - (v[1].pos + e2)).length() > 1e-2f) return false;
    Vec2 mid = (v[0].pos + v[2].pos) * 0.5f;
    double angle = std::atan2(e1.y, e1.x) * 180.0 / M_PI;
    // The picture's downward direction after the turn; a quad whose top edge points the other way is
    // mirrored.
    double rad = angle * M_PI / 180.0;
    bool mirrored = (-e2.x * -std::sin(rad) + -e2.y * std::cos(rad)) < 0;
    bool flipH = v[3].uv.x == 1, flipV = (v[3].uv.y == 1) != mirrored;
    SDL_FRect dst{mid.x - w * 0.5f, mid.y - h * 0.5f, w, h};
    int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
    auto tint = [&](SDL_Texture* into, SDL_BlendMode mode) {
        SDL_SetTextureColorMod(into, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(into, c.a);
        SDL_SetTextureBlendMode(into, mode);
    };
    if (flip == 0 && std::fabs(angle) < 1e-3) {
        int shownW = tex->width(), shownH = tex->height();
        // The renderer cuts the rectangle to whole pixels.
        const int x = int(dst.x), y = int(dst.y);
        if (SDL_Texture* copy = scaledCopy(tex, w, h)) {
            t = copy;
            shownW = int(std::lround(w)), shownH = int(std::lround(h));
        } else if (target_ && (int(dst.w) != shownW || int(dst.h) != shownH) &&
                   !crossesEdge(x, y, int(dst.w), int(dst.h)) &&
                   batchStamp(tex, x, y, int(dst.w), int(dst.h), c, b)) {
            return true;
        } else if (shortcuts_ && (int(dst.w) != shownW || int(dst.h) != shownH) &&
                   crossesEdge(x, y, int(dst.w), int(dst.h))) {
            // Stretched over an edge of the target, the renderer stretches into a scratch surface of
            // the cut size first and blends that; a kept copy of that size is the same without a
            // surface made and freed per draw.
            if (SDL_Texture* copy = copyAtSize(tex, int(dst.w), int(dst.h))) {
                t = copy;
                shownW = int(dst.w), shownH = int(dst.h);
                dst = {float(x), float(y), float(shownW), float(shownH)};
            }
        }
        // Unscaled, an opaque picture at full opacity replaces the pixels under it whether blended or
        // not; not blending is a plain copy.
        const bool copiesPixels = shortcuts_ && tex->opaque && c.a == 255 && b == BlendMode::Alpha &&
                                  int(dst.w) == shownW && int(dst.h) == shownH;
        if (!target_) {
            const Size out = outputSize();
            if (copiesPixels && x <= 0 && y <= 0 && float(x + shownW) >= out.width &&
                float(y + shownH) >= out.height)
                clearPending_ = false; // covered: the clear would be overwritten
            else
                clearIfPending();
        }
        flushStamps();
        tint(t, copiesPixels ? SDL_BLENDMODE_NONE : sdlBlend(b));
        SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    } else {
        flushStamps();
        if (!target_) clearIfPending();
        if (const TurnedCopy* copy = turnedCopy(tex, w, h, angle, flip)) {
            const int x = int(dst.x) - copy->offsetX, y = int(dst.y) - copy->offsetY;
            for (const TurnedCopy::Band& band : copy->bands) {
                const SDL_Rect at{x + band.x, y + band.y, band.w, band.h};
                tint(band.tex, sdlBlend(b));
                SDL_RenderCopy(renderer_, band.tex, nullptr, &at);
            }
        } else {
            tint(t, sdlBlend(b));
            SDL_RenderCopyExF(renderer_, t, nullptr, &dst, angle, nullptr, SDL_RendererFlip(flip));
        }
    }
    sdlDrew();
    return true;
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
    const soft::Texels texels{s.tex->texels.data(), s.tex->width(), s.tex->height()};
    for (auto [x, y] : s.at)
        soft::blendStretched(area, texels, texels.width, texels.height, x, y, s.w, s.h, s.colour, s.blend);
    s.at.clear();
    const SDL_Rect from{0, 0, box.w, box.h};
    SDL_UpdateTexture(stampScratch_, &from, stampPixels_.data(), box.w * 4);
    SDL_SetTextureBlendMode(stampScratch_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, stampScratch_, &from, &box);
    sdlDrew();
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
    const soft::PixelArea area{static_cast<uint32_t*>(screen->pixels),
                               screen->w,
                               screen->h,
                               screen->pitch / 4,
                               0,
                               0,
                               screen->w,
                               screen->h};
    const soft::Texels texels{tex->texels.data(), tex->width(), tex->height()};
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

void SdlRenderDevice::drawTriangles(Texture* tex, const Vertex* v, int n, const int* idx, int ni,
                                    BlendMode b) {
    SDL_Texture* t = raw(tex);
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (!worthDrawing(v, n)) return;
    if (t && n == 4 && ni == 6 && std::equal(idx, idx + 6, kQuad) &&
        drawQuadAsCopy(static_cast<SdlTexture*>(tex), v, b))
        return;
    flushStamps();
    if (!target_) clearIfPending();
    if (t && n > 4 && n % 4 == 0 && ni == n / 4 * 6 &&
        drawQuadsIntoPixels(static_cast<SdlTexture*>(tex), v, n / 4, idx, b))
        return;
    if (t) SDL_SetTextureColorMod(t, 255, 255, 255), SDL_SetTextureAlphaMod(t, 255);
    if (t)
        SDL_SetTextureBlendMode(t, sdlBlend(b));
    else
        SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(b));
    SDL_RenderGeometry(renderer_, t, reinterpret_cast<const SDL_Vertex*>(v), n, idx, ni);
    sdlDrew();
}

Image SdlRenderDevice::readPixels(Texture* target) {
    Image img;
    readPixelsInto(target, img);
    return img;
}

void SdlRenderDevice::readPixelsInto(Texture* target, Image& img) {
    flushStamps();
    if (!target) clearIfPending();
    Texture* saved = target_;
    setTarget(target);
    int w = 0, h = 0;
    if (target)
        w = target->width(), h = target->height();
    else
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    img.width = w, img.height = h;
    img.rgba.resize(size_t(w) * h * 4);
    // Read in the renderer's own format (a plain copy) and swap red and blue here: SDL's general
    // conversion costs several times more on a tablet-sized picture.
    if (SDL_RenderReadPixels(renderer_, nullptr, kTextureFormat, img.rgba.data(), w * 4) != 0) {
        ENG_WARN("pixels cannot be read back: %s", SDL_GetError());
        img = {};
    }
    for (size_t i = 0; i + 4 <= img.rgba.size(); i += 4) {
        uint32_t p;
        std::memcpy(&p, &img.rgba[i], 4);
        p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
        std::memcpy(&img.rgba[i], &p, 4);
    }
    setTarget(saved);
}

Image SdlRenderDevice::readScreen() {
    return readPixels(nullptr);
}

Size SdlRenderDevice::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {float(w), float(h)};
}

void SdlRenderDevice::present() {
    flushStamps();
    clearIfPending();
    // Presenting runs what SDL has queued; without a window the queue is run here.
    if (window_)
        SDL_RenderPresent(renderer_);
    else
        SDL_RenderFlush(renderer_);
    sdlQueued_ = false;
    ++frame_;
    if (!scaled_.empty() || !turned_.empty()) dropStaleCopies();
}

void SdlRenderDevice::reloadState() {
    flushStamps();
    // SDL keeps textures across a renderer reset; only the target binding and draw state are lost.
    SDL_SetRenderTarget(renderer_, raw(target_));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    ENG_LOG("renderer state reloaded");
}

} // namespace eng
