// SDL_Renderer backend: textures, render targets and SDL_RenderGeometry triangles.
#include "sdl_render_device.h"

#include "core/log.h"
#include "core/notification.h"
#include "sdl_message_box.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <tuple>

namespace eng {
namespace {

// Pictures are PNG (the pack, the pictures embedded in particle files) or JPEG. Other formats that
// SDL_image would probe (XCF, PCX, TGA...) are refused: their readers trust sizes and counts taken from
// the file. So are pictures whose header claims more than kLargestPictureSide on a side, which would
// be decoded into gigabytes, and PNG files whose chunks run past their end.
constexpr uint32_t kLargestPictureSide = 8192;

enum class PictureFormat { Unknown, Png, Jpeg };

uint32_t bigEndian(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int k = 0; k < bytes; ++k) v = v << 8 | p[k];
    return v;
}

// The format and the size its header states; Unknown when the bytes are neither or the header is cut.
PictureFormat pictureHeader(const std::vector<uint8_t>& b, uint32_t& w, uint32_t& h) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() >= 8 && std::equal(kPng, kPng + 8, b.begin())) {
        // Every chunk must lie within the bytes, from the header chunk to the end chunk: the PNG reader
        // under SDL_image does not notice reads past the end and would go round the last chunk for
        // ever on a picture cut short.
        if (b.size() < 33 || !std::equal(b.begin() + 12, b.begin() + 16, "IHDR"))
            return PictureFormat::Unknown;
        for (size_t k = 8;;) {
            if (b.size() - k < 12) return PictureFormat::Unknown;
            const uint32_t length = bigEndian(&b[k], 4);
            if (length > b.size() - k - 12) return PictureFormat::Unknown;
            const bool end = std::equal(b.begin() + k + 4, b.begin() + k + 8, "IEND");
            k += 12 + length;
            if (end) break;
        }
        w = bigEndian(&b[16], 4), h = bigEndian(&b[20], 4);
        return PictureFormat::Png;
    }
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return PictureFormat::Unknown;
    // JPEG: segments until a start-of-frame marker (C0..CF except C4 DHT, C8 JPG, CC DAC).
    for (size_t k = 2; k + 9 <= b.size();) {
        if (b[k] != 0xFF) return PictureFormat::Unknown;
        const uint8_t marker = b[k + 1];
        if (marker == 0xFF) {
            ++k;
            continue;
        }
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            h = bigEndian(&b[k + 5], 2), w = bigEndian(&b[k + 7], 2);
            return PictureFormat::Jpeg;
        }
        k += 2 + bigEndian(&b[k + 2], 2);
    }
    return PictureFormat::Unknown;
}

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
    }
    SDL_Texture* tex;

  private:
    SdlRenderDevice* device_;
};

namespace {

// SDL's software blitters have their fast alpha-blending paths for ARGB8888; images stay RGBA in memory.
constexpr uint32_t kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

SDL_Texture* raw(Texture* t) {
    return t ? static_cast<SdlTexture*>(t)->tex : nullptr;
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
    for (auto& [key, copy] : scaled_) SDL_DestroyTexture(copy.tex);
    scaled_.clear();
    for (SdlTexture* t : std::set<SdlTexture*>(live_)) t->forget();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

RefPtr<Texture> SdlRenderDevice::createTexture(const std::vector<uint8_t>& bytes, const std::string& name) {
    uint32_t w = 0, h = 0;
    const PictureFormat format = pictureHeader(bytes, w, h);
    if (format == PictureFormat::Unknown || w == 0 || h == 0 || w > kLargestPictureSide ||
        h > kLargestPictureSide || bytes.size() > size_t(INT_MAX))
        return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* s = nullptr;
    if (rw) s = format == PictureFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    if (rw) SDL_RWclose(rw);
    if (!s) return nullptr;
    if (s->w <= 0 || s->h <= 0 || uint32_t(s->w) > kLargestPictureSide ||
        uint32_t(s->h) > kLargestPictureSide) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return nullptr;
    Image img{rgba->w, rgba->h, {}};
    img.rgba.resize(size_t(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y)
        memcpy(&img.rgba[size_t(y) * rgba->w * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
               size_t(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return createTexture(img);
}

RefPtr<Texture> SdlRenderDevice::createTexture(const Image& img) {
    if (img.empty()) return nullptr;
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (!t) {
        ENG_WARN("texture %dx%d cannot be created: %s", img.width, img.height, SDL_GetError());
        return nullptr;
    }
    std::vector<uint8_t> pixels(img.rgba.size());
    SDL_ConvertPixels(img.width, img.height, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.width * 4,
                      kTextureFormat, pixels.data(), img.width * 4);
    SDL_UpdateTexture(t, nullptr, pixels.data(), img.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return RefPtr<Texture>(new SdlTexture(t, img.width, img.height, false, this));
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
    target_ = target;
    SDL_SetRenderTarget(renderer_, raw(target));
}

void SdlRenderDevice::clear(Color4B c) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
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
    constexpr size_t kMaxCopiedPixels = size_t(24) << 20; // about 96 MB
    if (!software_ || tex->isTarget()) return nullptr;    // a target's pixels change
    int iw = int(std::lround(w)), ih = int(std::lround(h));
    if (std::fabs(w - float(iw)) > 0.01f || std::fabs(h - float(ih)) > 0.01f) return nullptr;
    if ((iw == tex->width() && ih == tex->height()) || size_t(iw) * ih > kMaxCopiedPixels / 4) return nullptr;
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
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureColorMod(tex->tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex->tex, 255);
    SDL_SetTextureBlendMode(tex->tex, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, tex->tex, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, raw(target_));
    copy.tex = made;
    scaledPixels_ += size_t(iw) * ih;
    return made;
}

void SdlRenderDevice::dropStaleCopies() {
    constexpr uint64_t kKeepFrames = 60;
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
    live_.erase(tex);
    for (auto it = scaled_.lower_bound({tex, 0, 0}); it != scaled_.end() && std::get<0>(it->first) == tex;) {
        SDL_DestroyTexture(it->second.tex);
        scaledPixels_ -= size_t(std::get<1>(it->first)) * std::get<2>(it->first);
        it = scaled_.erase(it);
    }
}

// A whole picture on a rectangle (turned, mirrored or not) is one SDL copy: far cheaper than
// textured triangles on the software renderer, and the same pixels.
bool SdlRenderDevice::drawQuadAsCopy(SdlTexture* tex, const Vertex* v, BlendMode b) {
    SDL_Texture* t = tex->tex;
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
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    SDL_SetTextureBlendMode(t, sdlBlend(b));
    int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
    if (flip == 0 && std::fabs(angle) < 1e-3) {
        if (SDL_Texture* copy = scaledCopy(tex, w, h)) {
            SDL_SetTextureColorMod(copy, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(copy, c.a);
            SDL_SetTextureBlendMode(copy, sdlBlend(b));
            t = copy;
        }
        SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    } else
        SDL_RenderCopyExF(renderer_, t, nullptr, &dst, angle, nullptr, SDL_RendererFlip(flip));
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
    if (t) SDL_SetTextureColorMod(t, 255, 255, 255), SDL_SetTextureAlphaMod(t, 255);
    if (t)
        SDL_SetTextureBlendMode(t, sdlBlend(b));
    else
        SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(b));
    SDL_RenderGeometry(renderer_, t, reinterpret_cast<const SDL_Vertex*>(v), n, idx, ni);
}

Image SdlRenderDevice::readPixels(Texture* target) {
    Texture* saved = target_;
    setTarget(target);
    int w = 0, h = 0;
    if (target)
        w = target->width(), h = target->height();
    else
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    Image img{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0) {
        ENG_WARN("pixels cannot be read back: %s", SDL_GetError());
        img = {};
    }
    setTarget(saved);
    return img;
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
    if (window_) SDL_RenderPresent(renderer_);
    ++frame_;
    if (!scaled_.empty()) dropStaleCopies();
}

void SdlRenderDevice::reloadState() {
    // SDL keeps textures across a renderer reset; only the target binding and draw state are lost.
    SDL_SetRenderTarget(renderer_, raw(target_));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    ENG_LOG("renderer state reloaded");
}

} // namespace eng
