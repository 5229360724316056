// Render-to-texture targets: a texture of a size in pixels that nodes are drawn into (one engine unit
// is one pixel from the target's lower-left corner), shown as a node of that size placed by its centre.
#pragma once

#include "node.h"
#include "render.h"

#include <string>

namespace eng {

enum class PixelFormat { RGBA8888 };

class RenderTexture : public Node {
  public:
    static RefPtr<RenderTexture> create(int width, int height, PixelFormat format = PixelFormat::RGBA8888);

    void begin();
    void end();
    // Clears to a colour (inside or outside a begin/end pair).
    void clear(Color4B c);
    // Draws a node into the target through its own node-to-parent transform; call between begin and end.
    void drawNode(Node* node);
    // The projection a node is drawn into a target of that height with: one unit is one pixel from the
    // lower-left corner, y up.
    static Affine projection(int height);
    // The pixels upright (first row is the top).
    Image newImage();
    // The same into an image whose memory is reused when it already has the size.
    void readImage(Image& into);
    // PNG with alpha; false after a log line when it cannot be written.
    bool saveToFile(const std::string& path);
    Texture* texture() const { return texture_.get(); }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }

    void draw(DrawContext& ctx, const Affine& transform) override;

  private:
    RefPtr<Texture> texture_;
    int width_ = 0, height_ = 0;
    Texture* savedTarget_ = nullptr;
    int depth_ = 0;
};

// Encodes RGBA rows (top first) as PNG; fast compression, large pictures on several threads, since it
// runs inside a frame. Empty (after a log line) when the compressor fails.
std::vector<uint8_t> encodePng(const Image& image);
// Writes the PNG through writeFileSafely; false after a log line.
bool writePng(const Image& image, const std::string& path);

} // namespace eng
