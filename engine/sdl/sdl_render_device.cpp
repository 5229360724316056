// SDL_Renderer backend: textures, render targets, SDL_RenderGeometry triangles and whole pictures as
// SDL copies; the software renderer's shortcuts are in soft_shortcuts.cpp.
#include "sdl_render_device.h"

#include "core/log.h"
#include "core/notification.h"
#include "picture/picture_decoding.h"
#include "sdl_message_box.h"
#include "sdl_texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {
namespace {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");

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
    if (d->software_) d->logCopyBudget();
    return d;
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::createHeadless(int w, int h, uint32_t screenFormat) {
    std::unique_ptr<SdlRenderDevice> d(new SdlRenderDevice());
    d->surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32,
                                                 screenFormat ? screenFormat : kTextureFormat);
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
    d->logCopyBudget();
    return d;
}

void SdlRenderDevice::logCopyBudget() const {
    ENG_LOG("picture copies kept: up to %zu MB scaled, %zu MB turned", kScaledCopyBudget >> 20,
            kTurnedCopyBudget >> 20);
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

// A picture's pixels in the texture's order, with what the device keeps of them: made on a decoding
// worker for a picture decoded ahead, so that its first draw only uploads them.
struct TexturePixels {
    std::vector<uint8_t> bytes; // ARGB8888 words as they lie in memory: the decoded image's own bytes
    soft::AlphaRuns runs;       // the software renderer's only
    bool opaque = false;
    const uint32_t* argb() const { return reinterpret_cast<const uint32_t*>(bytes.data()); }
    size_t count() const { return bytes.size() / 4; }
};

namespace {

std::shared_ptr<TexturePixels> texturePixels(Image& img, bool software) {
    auto out = std::make_shared<TexturePixels>();
    // RGBA bytes to ARGB8888 words in place (red and blue change places): a tablet-sized picture is not
    // copied once more.
    for (size_t i = 0; i + 4 <= img.rgba.size(); i += 4) std::swap(img.rgba[i], img.rgba[i + 2]);
    out->bytes = std::move(img.rgba);
    img.rgba = {};
    const uint32_t* argb = out->argb();
    if (software) {
        out->runs.find(argb, img.width, img.height, img.width);
        out->opaque = out->runs.allOpaque();
    } else {
        out->opaque = std::all_of(argb, argb + out->count(), [](uint32_t p) { return (p >> 24) == 255; });
    }
    return out;
}

} // namespace

RefPtr<Texture> SdlRenderDevice::createTexture(const AssetBytes& bytes, const std::string& name) {
    int w = 0, h = 0;
    PendingPicture pending;
    const bool software = software_;
    if (pending.start(bytes, decodeTiming(), w, h, [software](Image& img) -> std::shared_ptr<void> {
            return texturePixels(img, software);
        })) {
        auto* tex = new SdlTexture(nullptr, w, h, false, this);
        tex->name = name;
        tex->pending = std::move(pending);
        tex->createdInFrame = frame_;
        return RefPtr<Texture>(tex);
    }
    Image img = decodePicture(bytes.data(), bytes.size());
    if (img.width <= 0 || img.height <= 0) return nullptr;
    return createTexture(img);
}

RefPtr<Texture> SdlRenderDevice::createTexture(const Image& img) {
    if (img.empty()) return nullptr;
    RefPtr<Texture> tex(new SdlTexture(nullptr, img.width, img.height, false, this));
    Image copy = img;
    return fill(static_cast<SdlTexture*>(tex.get()), img.width, img.height, *texturePixels(copy, software_))
               ? tex
               : nullptr;
}

void SdlRenderDevice::decodePending(SdlTexture* tex) {
    if (tex->pending.decodingAhead() && !tex->pending.decodedAhead()) whileDecoding(tex);
    std::shared_ptr<void> prepared;
    const Image img = tex->pending.take(&prepared);
    auto* pixels = static_cast<TexturePixels*>(prepared.get());
    if (!pixels || img.width != tex->width() || img.height != tex->height() ||
        !fill(tex, img.width, img.height, *pixels)) {
        ENG_WARN("picture \"%s\" cannot be decoded; it stays empty", tex->name.c_str());
        if (tex->tex) SDL_DestroyTexture(tex->tex);
        tex->tex = nullptr;
    }
}

// A picture still on its worker is waited for. Meanwhile its SDL texture is made (SDL clears its
// pixels: a few milliseconds for a background), and the pictures made with it (its scene's, built in
// the same frame) are uploaded as they come, which the frame would do after the wait otherwise: a
// scene's first frame (the title's at start-up) waits for its background, the largest picture, while
// the smaller ones are decoded.
void SdlRenderDevice::whileDecoding(SdlTexture* tex) {
    if (!tex->tex) tex->tex = makeSdlTexture(tex->width(), tex->height());
    std::vector<SdlTexture*> others;
    for (SdlTexture* other : live_)
        if (other != tex && other->createdInFrame == tex->createdInFrame && other->pending.decodingAhead())
            others.push_back(other);
    constexpr std::chrono::microseconds kLookAgain{200};
    while (!others.empty()) {
        // Uploading makes no picture and drops none: the list holds while it is waited on.
        std::erase_if(others, [this](SdlTexture* other) {
            if (!other->pending.decodedAhead()) return false;
            decodePending(other);
            return true;
        });
        if (others.empty() || tex->pending.decodedAhead(kLookAgain)) return;
    }
}

SDL_Texture* SdlRenderDevice::makeSdlTexture(int w, int h) {
    // The software renderer hands out a streaming texture's own pixels when it is locked: the shortcuts
    // blend from them without a second copy.
    SDL_Texture* t = SDL_CreateTexture(
        renderer_, kTextureFormat, software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) ENG_WARN("texture %dx%d cannot be created: %s", w, h, SDL_GetError());
    return t;
}

bool SdlRenderDevice::fill(SdlTexture* tex, int w, int h, TexturePixels& pixels) {
    SDL_Texture* t = tex->tex ? tex->tex : makeSdlTexture(w, h);
    if (!t) return false;
    SDL_UpdateTexture(t, nullptr, pixels.argb(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    tex->tex = t;
    tex->runs = std::move(pixels.runs);
    tex->opaque = pixels.opaque;
    constexpr size_t kMaxKeptTexels = 256 * 256; // particle pictures, not backgrounds
    if (software_ && pixels.count() <= kMaxKeptTexels) {
        tex->texels.assign(pixels.argb(), pixels.argb() + pixels.count());
        tex->texelsVisible = soft::visibleBox(tex->texels.data(), w, h, w);
    }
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
    // The software renderer's target is a surface SDL has just zero-filled: clearing it again would
    // write its pixels a second time (12.6 MB for a share's capture at 1536 x 2048).
    if (software_) return tex;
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
        const soft::AlphaRuns* runs = &tex->runs;
        const int cutW = int(dst.w), cutH = int(dst.h);
        // Stretched on the screen, a picture is blended straight from its own pixels, as SDL would
        // blend it, unless a kept copy of the size it is drawn at pays: not while its size keeps
        // changing (a pulse, a scale action) and not for a large one (a full-screen one at 1536 x 2048
        // would take 12.6 MB).
        if (!target_ && shortcuts_ && (cutW != shownW || cutH != shownH) && stretchesNearest(tex)) {
            const bool edge = crossesEdge(x, y, cutW, cutH);
            // The copy SDL's pixels come through: one of the whole size the picture is drawn at (within a
            // hundredth), else, over an edge, one of the cut size.
            const int wholeW = int(std::lround(w)), wholeH = int(std::lround(h));
            const bool whole = std::fabs(w - float(wholeW)) <= 0.01f && std::fabs(h - float(wholeH)) <= 0.01f;
            const int copyW = whole ? wholeW : edge ? cutW : 0, copyH = whole ? wholeH : edge ? cutH : 0;
            const bool copied = copyW > 0 && copyH > 0 && (copyW != shownW || copyH != shownH) &&
                                size_t(copyW) * size_t(copyH) <= kLargestCopiedPixels;
            if (!(copied && scaledCopyPays(tex, copyW, copyH) && copyAtSize(tex, copyW, copyH))) {
                soft::StretchedDraw how;
                if (copied) how.viaW = copyW, how.viaH = copyH;
                // Over an edge SDL stretches into a scratch copy of the cut size, then blends that.
                how.fromCopy = edge || (copied && copyW == cutW && copyH == cutH);
                const bool covers =
                    tex->opaque && c == Color4B{255, 255, 255, 255} && b == BlendMode::Alpha && x <= 0 &&
                    y <= 0 && float(x + cutW) >= outputSize().width && float(y + cutH) >= outputSize().height;
                const bool clearWas = clearPending_;
                if (covers)
                    clearPending_ = false; // covered: the clear would be overwritten
                else
                    clearIfPending();
                flushStamps();
                if (blitIntoScreen(t, *runs, x, y, cutW, cutH, c, b, how)) return true;
                if (covers) clearPending_ = clearWas;
            }
        }
        // Into a target (a share's capture), an opaque picture at full opacity stretched to whole
        // pixels leaves the renderer's plain stretch whether through a copy or not (its texels replace
        // the pixels under them): stretched straight in, without a copy of its size (12.6 MB for the
        // title's background at 1536 x 2048) made for the one frame.
        if (target_ && shortcuts_ && tex->opaque && c == Color4B{255, 255, 255, 255} &&
            b == BlendMode::Alpha && (cutW != shownW || cutH != shownH) && float(cutW) == w &&
            float(cutH) == h && float(x) == dst.x && float(y) == dst.y && !crossesEdge(x, y, cutW, cutH) &&
            stretchesNearest(tex)) {
            flushStamps();
            tint(t, SDL_BLENDMODE_NONE);
            SDL_RenderCopyF(renderer_, t, nullptr, &dst);
            sdlDrew();
            ++picturesStretchedIntoTargets_;
            return true;
        }
        if (const ScaledCopy* copy = scaledCopy(tex, w, h)) {
            t = copy->tex, runs = &copy->runs;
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
            if (const ScaledCopy* copy = copyAtSize(tex, int(dst.w), int(dst.h))) {
                t = copy->tex, runs = &copy->runs;
                shownW = int(dst.w), shownH = int(dst.h);
                dst = {float(x), float(y), float(shownW), float(shownH)};
            }
        }
        // Unscaled, an opaque picture at full opacity replaces the pixels under it whether blended or
        // not; not blending is a plain copy.
        const bool unscaled = int(dst.w) == shownW && int(dst.h) == shownH;
        const bool copiesPixels =
            shortcuts_ && tex->opaque && c.a == 255 && b == BlendMode::Alpha && unscaled;
        if (!target_) {
            const Size out = outputSize();
            if (copiesPixels && x <= 0 && y <= 0 && float(x + shownW) >= out.width &&
                float(y + shownH) >= out.height)
                clearPending_ = false; // covered: the clear would be overwritten
            else
                clearIfPending();
        }
        flushStamps();
        if (unscaled && blitIntoScreen(t, *runs, x, y, shownW, shownH, c, b, {})) return true;
        tint(t, copiesPixels ? SDL_BLENDMODE_NONE : sdlBlend(b));
        SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    } else {
        flushStamps();
        if (!target_) clearIfPending();
        tex->lastTurnedDraw = frame_;
        if (const TurnedCopy* copy = turnedCopy(tex, w, h, angle, flip)) {
            const int x = int(dst.x) - copy->offsetX, y = int(dst.y) - copy->offsetY;
            for (const TurnedCopy::Band& band : copy->bands) {
                const SDL_Rect at{x + band.x, y + band.y, band.w, band.h};
                if (blitIntoScreen(band.tex, band.runs, at.x, at.y, band.w, band.h, c, b, {})) continue;
                tint(band.tex, sdlBlend(b));
                SDL_RenderCopy(renderer_, band.tex, nullptr, &at);
                sdlDrew();
            }
        } else if (!blitTurnedIntoScreen(tex, dst, angle, flip, c, b)) {
            tint(t, sdlBlend(b));
            SDL_RenderCopyExF(renderer_, t, nullptr, &dst, angle, nullptr, SDL_RendererFlip(flip));
        }
    }
    sdlDrew();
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
    if (!t && n == 4 && ni == 6 && std::equal(idx, idx + 6, kQuad) && blendRectIntoScreen(v, b)) return;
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
    uint8_t* bytes = img.rgba.data();
    size_t i = 0;
#if defined(__SSE2__)
    // Four pixels at a time (a tablet-sized picture is 3 million).
    const __m128i keep = _mm_set1_epi32(int32_t(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
    for (; i + 16 <= img.rgba.size(); i += 16) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i swapped =
            _mm_or_si128(_mm_and_si128(p, keep), _mm_or_si128(_mm_and_si128(_mm_srli_epi32(p, 16), low),
                                                              _mm_slli_epi32(_mm_and_si128(p, low), 16)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i), swapped);
    }
#endif
    for (; i + 4 <= img.rgba.size(); i += 4) {
        uint32_t p;
        std::memcpy(&p, bytes + i, 4);
        p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
        std::memcpy(bytes + i, &p, 4);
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
    // Once pictures of a few megabytes have gone (a scene's at its end, one it dropped as idle), the
    // heaps' free pages go back to the system, on a decoding thread. Freed blocks stay in the heaps
    // between times, where the next copies and decodings find them without faulting in fresh pages.
    constexpr size_t kReturnAfterBytes = 4 << 20;
    if (picturesFreed_ >= kReturnAfterBytes && returnFreedMemory()) picturesFreed_ = 0;
}

RenderDevice::Memory SdlRenderDevice::memoryUse() const {
    Memory m;
    if (surface_) m.screen = size_t(surface_->pitch) * size_t(surface_->h);
    for (const SdlTexture* t : live_) {
        const size_t bytes = size_t(t->width()) * size_t(t->height()) * 4;
        if (t->isTarget())
            m.targets += bytes;
        else if (t->tex)
            m.pictures += bytes + t->texels.size() * sizeof(uint32_t);
        else if (t->pending.decodingAhead())
            m.waiting += bytes;
    }
    m.scaledCopies = (scaledPixels_ + targetCopyPixels_) * 4;
    m.turnedCopies = turnedPixels_ * 4;
    return m;
}

void SdlRenderDevice::reloadState() {
    flushStamps();
    // SDL keeps textures across a renderer reset; only the target binding and draw state are lost.
    SDL_SetRenderTarget(renderer_, raw(target_));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    ENG_LOG("renderer state reloaded");
}

} // namespace eng
