// Render-to-texture targets and the PNG writer used to save them.
#include "render_texture.h"

#include "director.h"
#include "log.h"

#include <zlib.h>

#include <cstdio>
#include <memory>

namespace eng {

RefPtr<RenderTexture> RenderTexture::create(int width, int height, PixelFormat) {
    auto rt = makeRef<RenderTexture>();
    rt->width_ = std::max(1, width);
    rt->height_ = std::max(1, height);
    rt->setAnchorPoint({0.5f, 0.5f});
    rt->setContentSize({float(rt->width_), float(rt->height_)});
    if (RenderDevice* dev = Director::instance().renderDevice())
        rt->texture_ = dev->createTarget(rt->width_, rt->height_);
    if (!rt->texture_) ENG_WARN("render target %dx%d cannot be created", width, height);
    return rt;
}

void RenderTexture::begin() {
    RenderDevice* dev = Director::instance().renderDevice();
    if (!dev || !texture_) return;
    if (depth_++ == 0) {
        savedTarget_ = dev->target();
        dev->setTarget(texture_.get());
    }
}

void RenderTexture::end() {
    RenderDevice* dev = Director::instance().renderDevice();
    if (!dev || !texture_ || depth_ == 0) return;
    if (--depth_ == 0) dev->setTarget(savedTarget_);
}

void RenderTexture::clear(Color4B c) {
    RenderDevice* dev = Director::instance().renderDevice();
    if (!dev || !texture_) return;
    begin();
    dev->clear(c);
    end();
}

void RenderTexture::drawNode(Node* node) {
    RenderDevice* dev = Director::instance().renderDevice();
    if (!dev || !texture_ || !node) return;
    begin();
    // One unit is one pixel from the lower-left corner; y up.
    Affine proj;
    proj.d = -1;
    proj.ty = float(height_);
    DrawContext ctx{dev, proj};
    node->visit(ctx, proj);
    end();
}

Image RenderTexture::newImage() {
    RenderDevice* dev = Director::instance().renderDevice();
    if (!dev || !texture_) return {};
    return dev->readPixels(texture_.get());
}

bool RenderTexture::saveToFile(const std::string& path) {
    Image img = newImage();
    if (img.empty()) {
        ENG_WARN("render target has no pixels to save to %s", path.c_str());
        return false;
    }
    return writePng(img, path);
}

void RenderTexture::draw(DrawContext& ctx, const Affine& t) {
    if (!texture_ || opacity() == 0) return;
    Size s = contentSize();
    Color3B c = color();
    Color4B col{c.r, c.g, c.b, opacity()};
    Vertex v[4] = {{t.apply({0, 0}), col, {0, 1}},
                   {t.apply({s.width, 0}), col, {1, 1}},
                   {t.apply({s.width, s.height}), col, {1, 0}},
                   {t.apply({0, s.height}), col, {0, 0}}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    ctx.device->drawTriangles(texture_.get(), v, 4, idx, 6, BlendMode::Alpha);
}

// --- PNG ----------------------------------------------------------------------------------------

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void chunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t n) {
    put32(out, uint32_t(n));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + n);
    uint32_t crc = uint32_t(crc32(0, out.data() + start, uInt(n + 4)));
    put32(out, crc);
}

} // namespace

std::vector<uint8_t> encodePng(const Image& img) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    uint8_t ihdr[13] = {};
    for (int i = 0; i < 4; ++i) {
        ihdr[i] = uint8_t(uint32_t(img.width) >> (24 - 8 * i));
        ihdr[4 + i] = uint8_t(uint32_t(img.height) >> (24 - 8 * i));
    }
    ihdr[8] = 8; // bits per channel
    ihdr[9] = 6; // RGBA
    chunk(out, "IHDR", ihdr, sizeof ihdr);

    // Filter "up" on every row: cheap, and it turns the large flat areas of a screen into zeros
    // that the fastest deflate level packs well.
    size_t stride = size_t(img.width) * 4;
    std::vector<uint8_t> raw((stride + 1) * img.height);
    for (int y = 0; y < img.height; ++y) {
        uint8_t* row = &raw[y * (stride + 1)];
        const uint8_t* cur = &img.rgba[y * stride];
        row[0] = y == 0 ? 0 : 2;
        if (y == 0)
            std::copy(cur, cur + stride, row + 1);
        else {
            const uint8_t* prev = cur - stride;
            for (size_t i = 0; i < stride; ++i) row[1 + i] = uint8_t(cur[i] - prev[i]);
        }
    }
    z_stream zs{};
    deflateInit2(&zs, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> z(deflateBound(&zs, uLong(raw.size())));
    zs.next_in = raw.data();
    zs.avail_in = uInt(raw.size());
    zs.next_out = z.data();
    zs.avail_out = uInt(z.size());
    deflate(&zs, Z_FINISH);
    z.resize(zs.total_out);
    deflateEnd(&zs);
    chunk(out, "IDAT", z.data(), z.size());
    chunk(out, "IEND", nullptr, 0);
    return out;
}

bool writePng(const Image& img, const std::string& path) {
    auto bytes = encodePng(img);
    std::unique_ptr<FILE, int (*)(FILE*)> f(fopen(path.c_str(), "wb"), fclose);
    if (!f || fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) {
        ENG_WARN("cannot write picture %s", path.c_str());
        return false;
    }
    return true;
}

} // namespace eng
