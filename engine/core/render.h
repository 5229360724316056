// The drawing seam between the scene graph and a backend: textures, render targets and textured
// triangles in target pixels (y down). The scene graph computes every vertex; a backend only rasterises.
// A new backend provides: pictures decoded through engine/picture (straight alpha), targets that start
// transparent, nearest-texel sampling, the three blend modes as SDL's software renderer blends them
// (alpha: rgb = s*a + d*(1-a), a = a + da*(1-a); additive: rgb = s*a + d, alpha kept; opaque: copied),
// the vertex colour multiplying the texel, read-backs with rows top first, and a reload after a lost
// context. The null backend is no device at all: the director draws nothing without one.
#pragma once

#include "files.h"
#include "geometry.h"
#include "ref.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Texture : public Ref {
  public:
    int width() const { return width_; }
    int height() const { return height_; }
    bool isTarget() const { return isTarget_; }
    const std::string& path() const { return path_; }
    void setPath(std::string p) { path_ = std::move(p); }

  protected:
    Texture(int w, int h, bool target) : width_(w), height_(h), isTarget_(target) {}

  private:
    int width_, height_;
    bool isTarget_;
    std::string path_;
};

struct Vertex {
    Vec2 pos; // target pixels, y down
    Color4B color;
    Vec2 uv; // 0..1
};

enum class BlendMode { Alpha, Additive, Opaque };

// An image in memory, rows top to bottom, RGBA 8 bits per channel.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool empty() const { return width == 0 || height == 0; }
    Color4B pixel(int x, int y) const {
        const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

class RenderDevice {
  public:
    virtual ~RenderDevice() = default;

    // Decodes a picture file's bytes; null when they are not a picture (the caller reports it). The
    // bytes may view an archive's mapping; a device that decodes later keeps the view, not a copy.
    virtual RefPtr<Texture> createTexture(const AssetBytes& fileBytes, const std::string& name) = 0;
    virtual RefPtr<Texture> createTexture(const Image& image) = 0;
    // A texture that can be drawn into; starts fully transparent.
    virtual RefPtr<Texture> createTarget(int w, int h) = 0;

    // Where following draws go: a target texture, or the screen when null.
    virtual void setTarget(Texture* target) = 0;
    virtual Texture* target() const = 0;
    virtual void clear(Color4B c) = 0;
    // Triangles with indices; texture may be null for flat colour.
    virtual void drawTriangles(Texture* tex, const Vertex* v, int vertexCount, const int* indices,
                               int indexCount, BlendMode blend) = 0;
    // Pixels of a target texture (null: the screen), rows top to bottom, into an image whose memory is
    // reused when it already has the size.
    virtual void readPixelsInto(Texture* target, Image& out) = 0;
    // The same into a new image.
    Image readPixels(Texture* target) {
        Image img;
        readPixelsInto(target, img);
        return img;
    }
    // Pixels of the screen as last drawn.
    virtual Image readScreen() = 0;
    // Size of the screen in pixels.
    virtual Size outputSize() const = 0;
    virtual void present() = 0;
    // The GL context was lost: recreate what the device keeps (targets keep their pixels where possible).
    virtual void reloadState() = 0;
    // Draw calls the last presented frame sent to the GPU; 0 where a backend does not count them.
    virtual int drawCallsLastFrame() const { return 0; }
    // Whether a picture created starts decoding at once on other threads, so that creating it ahead of
    // its first draw spares that draw the wait; false where pictures are decoded on the spot or when
    // first drawn.
    virtual bool decodesAhead() const { return false; }
    // What the device holds of pictures, in bytes; zeros where a backend does not count them.
    struct Memory {
        size_t screen = 0;   // the screen's own pixels, where the device keeps them
        size_t pictures = 0; // decoded pictures in textures, with what is kept beside them
        size_t waiting = 0;  // pictures decoded ahead (or decoding) that no draw has taken yet
        size_t scaledCopies = 0, turnedCopies = 0;
        size_t targets = 0; // render targets
    };
    virtual Memory memoryUse() const { return {}; }
};

} // namespace eng
