// The render device engine tests draw on when they check what the scene graph asks of a backend rather
// than pixels: nothing is rasterised; every texture keeps the bytes it was made from, and the last draw
// call is kept (its texture, blend and vertices) in storage reserved up front, so a test can also see that
// a frame allocates nothing. Depends on the engine's render seam only.
#pragma once

#include "core/render.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class NullTexture : public eng::Texture {
  public:
    NullTexture(int w, int h, bool target, std::vector<uint8_t> bytes = {})
        : Texture(w, h, target), bytes_(std::move(bytes)) {}
    // The picture file's bytes it was made from; empty for images and targets.
    std::string bytes() const { return {bytes_.begin(), bytes_.end()}; }

  private:
    std::vector<uint8_t> bytes_;
};

// The bytes a null texture was made from; "(none)" for no texture.
inline std::string textureBytes(const eng::Texture* t) {
    return t ? static_cast<const NullTexture*>(t)->bytes() : "(none)";
}

class NullRenderDevice : public eng::RenderDevice {
  public:
    // Bytes starting with this are taken as a file that does not decode.
    static constexpr std::string_view kUndecodable = "BAD";
    // Every decoded picture has this size in texels.
    static constexpr int kPictureSide = 8;

    explicit NullRenderDevice(eng::Size output = {768, 1024}) : output_(output) {
        vertices.reserve(40000);
        indices.reserve(60000);
    }

    eng::RefPtr<eng::Texture> createTexture(const eng::AssetBytes& b, const std::string&) override {
        if (b.size() >= kUndecodable.size() &&
            std::equal(kUndecodable.begin(), kUndecodable.end(), b.begin()))
            return nullptr;
        return eng::makeRef<NullTexture>(kPictureSide, kPictureSide, false, b.toVector());
    }
    eng::RefPtr<eng::Texture> createTexture(const eng::Image& image) override {
        return eng::makeRef<NullTexture>(image.width, image.height, false);
    }
    eng::RefPtr<eng::Texture> createTarget(int w, int h) override {
        return eng::makeRef<NullTexture>(w, h, true);
    }
    void setTarget(eng::Texture* t) override { target_ = t; }
    eng::Texture* target() const override { return target_; }
    void clear(eng::Color4B) override {}
    void drawTriangles(eng::Texture* tex, const eng::Vertex* v, int vertexCount, const int* idx,
                       int indexCount, eng::BlendMode b) override {
        ++calls;
        texture = tex;
        blend = b;
        vertices.assign(v, v + vertexCount);
        indices.assign(idx, idx + indexCount);
    }
    void readPixelsInto(eng::Texture*, eng::Image& out) override { out = {}; }
    eng::Image readScreen() override { return {}; }
    eng::Size outputSize() const override { return output_; }
    void present() override {}
    void reloadState() override {}

    // The draw calls made, and the last one's texture, blend and geometry.
    int calls = 0;
    eng::Texture* texture = nullptr;
    eng::BlendMode blend = eng::BlendMode::Opaque;
    std::vector<eng::Vertex> vertices;
    std::vector<int> indices;

  private:
    eng::Size output_;
    eng::Texture* target_ = nullptr;
};

} // namespace testsupport
