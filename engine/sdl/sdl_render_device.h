// The SDL_Renderer backend of the render device: a window's (accelerated where possible) renderer, or a
// software renderer on an offscreen surface for tests, tools and hosts that drive frames themselves.
#pragma once

#include "core/render.h"

#include <memory>
#include <string>
#include <vector>
#include <map>
#include <set>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Window;

namespace eng {

class SdlTexture;

class SdlRenderDevice : public RenderDevice {
  public:
    // A renderer for a window; software when forceSoftware or no accelerated renderer exists.
    static std::unique_ptr<SdlRenderDevice> createForWindow(SDL_Window* window, bool forceSoftware);
    // A software renderer drawing into a w x h RGBA surface.
    static std::unique_ptr<SdlRenderDevice> createHeadless(int w, int h);
    ~SdlRenderDevice() override;

    RefPtr<Texture> createTexture(const std::vector<uint8_t>& fileBytes, const std::string& name) override;
    RefPtr<Texture> createTexture(const Image& image) override;
    RefPtr<Texture> createTarget(int w, int h) override;
    void setTarget(Texture* target) override;
    Texture* target() const override { return target_; }
    void clear(Color4B c) override;
    void drawTriangles(Texture* tex, const Vertex* v, int vertexCount, const int* indices, int indexCount,
                       BlendMode blend) override;
    Image readPixels(Texture* target) override;
    Image readScreen() override;
    Size outputSize() const override;
    void present() override;
    void reloadState() override;

    // Pictures are decoded when first drawn instead of when created (a run that draws nothing decodes
    // nothing); their size comes from the file, whose chunks are checked at creation all the same.
    void setDecodeOnFirstUse(bool on) { decodeOnFirstUse_ = on; }
    // Pictures are decoded on worker threads from their creation and uploaded when first drawn: a
    // scene built in one frame does not decode all its pictures one after the other in that frame.
    void setDecodeAhead(bool on) { decodeAhead_ = on; }

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    bool isSoftware() const { return software_; }

  private:
    SdlRenderDevice() = default;
    friend class SdlTexture;
    SDL_Texture* upload(const Image& image);
    void decodePending(SdlTexture* tex);
    bool drawQuadAsCopy(SdlTexture* tex, const Vertex* v, BlendMode b);
    SDL_Texture* scaledCopy(SdlTexture* tex, float w, float h);
    bool evictOldestCopy();
    void dropStaleCopies();
    void textureGone(SdlTexture* tex);
    bool worthDrawing(const Vertex* v, int n) const;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr; // headless only
    SDL_Renderer* renderer_ = nullptr;
    Texture* target_ = nullptr;
    bool software_ = false;
    bool decodeOnFirstUse_ = false, decodeAhead_ = false;
    std::set<SdlTexture*> live_;
    struct ScaledCopy {
        SDL_Texture* tex = nullptr;
        uint64_t lastUse = 0; // frame
    };
    // Pictures at the sizes they keep being drawn at, by picture and size.
    std::map<std::tuple<SdlTexture*, int, int>, ScaledCopy> scaled_;
    uint64_t frame_ = 0;
    size_t scaledPixels_ = 0;
};

// SDL video/audio/image/ttf initialisation shared by the player, the JNI host and the tests.
// Headless uses the offscreen video and dummy audio drivers unless the environment chose others.
bool initSdl(bool headless);

} // namespace eng
