// The OpenGL ES 2.0 backend of the render device: draws into whatever framebuffer is bound when a frame
// starts (the host's GL surface, a window's, an EGL pbuffer), with pictures as textures and render
// targets as framebuffer objects. Needs a current ES 2.0 context on the calling thread; no SDL video.
// Depends on the picture decoding and GLESv2.
#pragma once

#include "core/render.h"
#include "picture/picture_decoding.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace eng {

class GlesTexture;

// A box in target pixels (y down), for the batches' overlap test.
struct PixelBox {
    float x0, y0, x1, y1;
    bool meets(const PixelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Whether a GL renderer string names a software rasteriser (Mesa's llvmpipe, softpipe, swrast).
bool isSoftwareRasteriser(const std::string& renderer);

class GlesRenderDevice : public RenderDevice {
  public:
    // A device on the context current on this thread, drawing a screen of w x h pixels; null after one
    // log line when no context is current or it cannot do OpenGL ES 2.0.
    static std::unique_ptr<GlesRenderDevice> create(int w, int h);
    // The version and renderer strings of the current context, empty when none is current.
    static std::string currentContextDescription();
    // The current context's renderer string ("llvmpipe (LLVM 15...)", a GPU's name), empty without one.
    static std::string currentRenderer();
    ~GlesRenderDevice() override;

    RefPtr<Texture> createTexture(const AssetBytes& fileBytes, const std::string& name) override;
    RefPtr<Texture> createTexture(const Image& image) override;
    RefPtr<Texture> createTarget(int w, int h) override;
    void setTarget(Texture* target) override;
    Texture* target() const override { return target_; }
    void clear(Color4B c) override;
    void drawTriangles(Texture* tex, const Vertex* v, int vertexCount, const int* indices, int indexCount,
                       BlendMode blend) override;
    void readPixelsInto(Texture* target, Image& out) override;
    Image readScreen() override;
    Size outputSize() const override { return {float(width_), float(height_)}; }
    void present() override;
    // On a context that was re-created: the shader, every texture and every render target
    // (with the pixels it had at the last present) are made again. On the same context: the binding
    // and draw state only.
    void reloadState() override;
    int drawCallsLastFrame() const override { return lastFrameDrawCalls_; }

    // The surface changed size (a window resized, a host's surface changed).
    void setOutputSize(int w, int h);
    void setDecodeTiming(DecodeTiming t) { timing_ = t; }
    bool decodesAhead() const override { return timing_ == DecodeTiming::Ahead; }
    // Draw calls since the device was made.
    uint64_t drawCalls() const { return drawCalls_; }

  private:
    GlesRenderDevice() = default;
    friend class GlesTexture;

    // Whether a GL renderer string names a software rasteriser (Mesa's llvmpipe, softpipe, swrast).
    bool isSoftwareRasteriser(const std::string& renderer);
    bool buildPipeline();
    bool upload(GlesTexture* tex, const Image& image);
    bool makeTargetStorage(GlesTexture* tex, const uint8_t* pixels);
    void ready(GlesTexture* tex);
    void flush();
    void bindTarget(Texture* target);
    void useBlend(BlendMode b);
    void keepTargetPixels();
    void textureGone(GlesTexture* tex);
    bool ownsCurrentNames() const;
    // GL errors, each code reported once per place; never a crash.
    void checkErrors(const char* where);

    int width_ = 0, height_ = 0;
    Texture* target_ = nullptr;
    unsigned screenFramebuffer_ = 0; // the framebuffer bound when the frame started
    bool frameOpen_ = false;
    DecodeTiming timing_ = DecodeTiming::AtCreation;
    std::set<GlesTexture*> live_;
    void* context_ = nullptr; // the EGL context the names belong to, where EGL is what made it

    unsigned program_ = 0, white_ = 0;
    int projection_ = -1, sampler_ = -1, textureSize_ = -1;
    // The batches waiting for the target, in drawing order: triangles of one texture and blend mode
    // each, with the box they cover.
    struct Batch {
        GlesTexture* texture = nullptr;
        BlendMode blend = BlendMode::Alpha;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        PixelBox box{};
    };
    void send(const Batch& batch);
    std::array<Batch, 16> batches_;
    size_t pending_ = 0;
    int currentBlend_ = -1; // the blend state GL has, as a BlendMode, or -1 when unknown
    unsigned boundTexture_ = 0;
    unsigned sizedFor_ = 0; // the texture whose size the shader has
    int frameDrawCalls_ = 0, lastFrameDrawCalls_ = 0;
    uint64_t drawCalls_ = 0;
    std::set<std::pair<std::string, unsigned>> reportedErrors_;
    std::vector<uint8_t> keptRows_; // the rows of a target read back at present, reused
};

} // namespace eng
