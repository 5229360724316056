// What the software renderer's shortcuts are held to: the pixels SDL's own drawing leaves. Our blender
// is one formula on every processor (the same screens, screenshots and shares everywhere), the one
// SDL's x86 per-pixel alpha blitter uses: each product of a channel and its weight shifted down by 8,
//     out = (s * a >> 8) + (d * (255 - a) >> 8), alpha: (255 * a >> 8) + (d * (255 - a) >> 8).
// Where SDL blends with that blitter, the screens must be equal. Elsewhere (arm64 and armhf, where SDL
// blends untinted pictures in plain C) SDL shifts once, after the sum:
//     out = ((s - d) * a >> 8) + d,          alpha: a + (d * (255 - a) >> 8),
// which is ours plus 0, 1 or 2 in a colour and plus 1 in the alpha of a pixel a translucent texel covers;
// what one blend leaves is carried into the next one weighed by 255 - a, so the difference grows by about
// a level with every translucent picture blended over a pixel. There the shortcuts' pixels must be
// nowhere above SDL's, nowhere more than one level per picture over a pixel plus one below (3 for a
// picture over a backdrop), and below by at most an eighth of a level per picture on average over all
// channels. A shortcut that misplaces, mistints or skips a picture differs by tens of levels over its
// area. The tinted and additive blitters round alike everywhere; they need no bound.
#pragma once

#include "core/render.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace testsupport {

// Which rounding SDL's per-pixel alpha blitter has on this processor, found by blitting every source
// alpha and channel over a few destination pixels.
enum class SdlBlender { Ours, ShiftAfterSum, Unknown };

inline const char* nameOf(SdlBlender b) {
    return b == SdlBlender::Ours            ? "the per-pixel blitter ours follows"
           : b == SdlBlender::ShiftAfterSum ? "the plain C per-pixel blitter (one shift after the sum)"
                                            : "a per-pixel blitter of unknown rounding";
}

inline SdlBlender probeSdlBlender() {
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!src || !dst) {
        SDL_FreeSurface(src);
        SDL_FreeSurface(dst);
        return SdlBlender::Unknown;
    }
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    auto at = [](SDL_Surface* s, int x, int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch) + x;
    };
    bool ours = true, shifted = true;
    for (const uint32_t d : {0u, 1u, 37u, 128u, 200u, 254u, 255u}) {
        // Source alpha along x, its colour along y; the destination's alpha is d as well.
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                *at(src, x, y) = uint32_t(x) << 24 | uint32_t(y) << 16 | uint32_t(255 - y) << 8 | uint32_t(y);
                *at(dst, x, y) = d * 0x01010101u;
            }
        SDL_BlitSurface(src, nullptr, dst, nullptr);
        for (int y = 0; y < 256; ++y)
            for (int a = 0; a < 256; ++a) {
                const uint32_t s = *at(src, a, y), got = *at(dst, a, y);
                for (int shift = 0; shift < 32; shift += 8) {
                    const int sc = int(s >> shift & 255), dc = int(got >> shift & 255);
                    const int keep = int(d) * (255 - a) >> 8;
                    int expOurs = 0, expShifted = 0;
                    if (shift == 24) {
                        expOurs = a == 0 ? int(d) : a == 255 ? 255 : (255 * a >> 8) + keep;
                        expShifted = a == 0 ? int(d) : a == 255 ? 255 : a + keep;
                    } else {
                        expOurs = a == 0 ? int(d) : a == 255 ? sc : (sc * a >> 8) + keep;
                        expShifted = a == 0 ? int(d) : a == 255 ? sc : ((sc - int(d)) * a >> 8) + int(d);
                    }
                    ours = ours && dc == expOurs;
                    shifted = shifted && dc == expShifted;
                }
            }
    }
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
    return ours ? SdlBlender::Ours : shifted ? SdlBlender::ShiftAfterSum : SdlBlender::Unknown;
}

inline SdlBlender sdlBlender() {
    static const SdlBlender found = probeSdlBlender();
    return found;
}

// The shortcuts' screen against SDL's own drawing of the same scene, as the blitter found allows; layers:
// the most pictures drawn over one pixel (the backdrop counted); meanPerLayer: the mean allowed below per
// layer, an eighth of a level for pictures whose texels are mostly clear or opaque. A layer translucent
// all over (a colour layer) leaves its rounding on every pixel it covers: up to half a level.
inline ::testing::AssertionResult drawnAsSdlDraws(const eng::Image& sdls, const eng::Image& shortcuts,
                                                  int layers = 2, double meanPerLayer = 0.125) {
    layers = std::max(layers, 2);
    const int allowedBelow = layers + 1;
    const double allowedMeanBelow = meanPerLayer * layers;
    if (sdls.width != shortcuts.width || sdls.height != shortcuts.height ||
        sdls.rgba.size() != shortcuts.rgba.size())
        return ::testing::AssertionFailure()
               << "screens of different sizes: " << sdls.width << "x" << sdls.height << " and "
               << shortcuts.width << "x" << shortcuts.height;
    long differing = 0;
    int mostAbove = 0, mostBelow = 0;
    double below = 0;
    size_t firstAt = shortcuts.rgba.size();
    for (size_t i = 0; i < sdls.rgba.size(); i += 4) {
        bool same = true;
        for (size_t c = i; c < i + 4; ++c) {
            const int d = int(shortcuts.rgba[c]) - int(sdls.rgba[c]);
            same = same && d == 0;
            mostAbove = std::max(mostAbove, d);
            mostBelow = std::max(mostBelow, -d);
            below += std::max(0, -d);
        }
        if (!same && firstAt == shortcuts.rgba.size()) firstAt = i;
        differing += !same;
    }
    const double meanBelow = sdls.rgba.empty() ? 0 : below / double(sdls.rgba.size());
    const SdlBlender blender = sdlBlender();
    const bool fits = blender == SdlBlender::Ours ? differing == 0
                      : blender == SdlBlender::ShiftAfterSum
                          ? mostAbove == 0 && mostBelow <= allowedBelow && meanBelow <= allowedMeanBelow
                          : false;
    if (fits) return ::testing::AssertionSuccess();
    std::ostringstream why;
    why << "SDL draws with " << nameOf(blender) << "; " << differing << " of " << sdls.rgba.size() / 4
        << " pixels differ, a channel up to " << mostAbove << " above and " << mostBelow
        << " below SDL's, on average " << meanBelow << " below";
    if (firstAt < shortcuts.rgba.size()) {
        const size_t px = firstAt / 4;
        why << "; the first at (" << px % size_t(std::max(1, sdls.width)) << ", "
            << px / size_t(std::max(1, sdls.width)) << ")";
    }
    return ::testing::AssertionFailure() << why.str();
}

// ARGB8888 texels (srcW x srcH, packed) stretched to w x h by SDL's own software renderer as a plain
// copy: onto a target cleared to transparent, unblended, read back. Empty if SDL cannot.
inline std::vector<uint32_t> sdlPlainStretch(const std::vector<uint32_t>& texels, int srcW, int srcH, int w,
                                             int h) {
    std::vector<uint32_t> out;
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = screen ? SDL_CreateSoftwareRenderer(screen) : nullptr;
    SDL_Texture* picture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, srcW, srcH)
                                    : nullptr;
    SDL_Texture* target =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                 : nullptr;
    if (picture && target &&
        SDL_UpdateTexture(picture, nullptr, texels.data(), srcW * int(sizeof(uint32_t))) == 0 &&
        SDL_SetRenderTarget(renderer, target) == 0) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        out.resize(size_t(w) * size_t(h));
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(),
                                 w * int(sizeof(uint32_t))) != 0)
            out.clear();
    }
    if (target) SDL_DestroyTexture(target);
    if (picture) SDL_DestroyTexture(picture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (screen) SDL_FreeSurface(screen);
    return out;
}

} // namespace testsupport
