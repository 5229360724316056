// The SDL device's texture and the helpers its drawing shares with its software shortcuts.
#pragma once

#include "core/render.h"
#include "picture/picture_decoding.h"
#include "soft_blit.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace eng {

class SdlRenderDevice;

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
    PendingPicture pending;      // the picture file or its pixels on their way, until it is first drawn
    uint64_t createdInFrame = 0; // the device's frame count when it was made
    std::string name;
    // Every pixel opaque: drawn unscaled and untinted it replaces what is under it, without blending.
    bool opaque = false;
    // Where its rows are clear, opaque or translucent, on the software renderer (whose textures are then
    // streaming ones, whose pixels can be read).
    soft::AlphaRuns runs;
    // The last frame it was drawn turned or mirrored: its turned copies are kept while it is.
    uint64_t lastTurnedDraw = 0;
    // The ARGB pixels of a small picture, kept for the particle blitter, and the box round those that
    // are not clear.
    std::vector<uint32_t> texels;
    soft::PixelBox texelsVisible{0, 0, 1 << 30, 1 << 30};

  private:
    SdlRenderDevice* device_;
};

// SDL's software blitters have their fast alpha-blending paths for ARGB8888; images stay RGBA in memory.
constexpr uint32_t kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

inline SDL_Texture* raw(Texture* t) {
    return t ? static_cast<SdlTexture*>(t)->sdl() : nullptr;
}

inline SDL_BlendMode sdlBlend(BlendMode b) {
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

} // namespace eng
