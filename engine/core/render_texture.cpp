// Render-to-texture targets and the PNG writer used to save them.
#include "render_texture.h"

#include "director.h"
#include "log.h"
#include "safe_write.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <system_error>
#include <thread>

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

Affine RenderTexture::projection(int height) {
    Affine proj;
    proj.d = -1;
    proj.ty = float(height);
    return proj;
}

void RenderTexture::drawNode(Node* node) {
    RenderDevice* dev = Director::instance().renderDevice();
    if (!dev || !texture_ || !node) return;
    begin();
    const Affine proj = projection(height_);
    DrawContext ctx{dev, proj};
    node->visit(ctx, proj);
    end();
}

Image RenderTexture::newImage() {
    Image img;
    readImage(img);
    return img;
}

void RenderTexture::readImage(Image& into) {
    RenderDevice* dev = Director::instance().renderDevice();
    if (!dev || !texture_) {
        into = {};
        return;
    }
    dev->readPixelsInto(texture_.get(), into);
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

// Row y of the picture as PNG stores it: filter type "up" (none for the first row), then the bytes.
void filterRow(const Image& img, int y, uint8_t* out) {
    const size_t stride = size_t(img.width) * 4;
    const uint8_t* cur = &img.rgba[size_t(y) * stride];
    out[0] = y == 0 ? 0 : 2;
    if (y == 0) {
        std::copy(cur, cur + stride, out + 1);
        return;
    }
    const uint8_t* prev = cur - stride;
    for (size_t i = 0; i < stride; ++i) out[1 + i] = uint8_t(cur[i] - prev[i]);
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
    // that the fastest deflate level packs well. Large pictures are filtered and deflated in bands on
    // several threads (each band a raw deflate stream ended on a byte boundary, primed with the end of
    // the band before), joined into one zlib stream: a share capture at twice the design size then costs
    // a fraction of a frame's worth of encoding instead of several frames.
    const size_t stride = size_t(img.width) * 4;
    const int rows = img.height;
    constexpr int kRowsPerBand = 128;
    const int cores = int(std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
    const int bands = std::max(1, std::min(cores, rows / kRowsPerBand));

    struct Band {
        int firstRow = 0, endRow = 0;
        std::vector<uint8_t> raw, z;
        uLong adler = 1;
        bool ok = false;
    };
    std::vector<Band> work(static_cast<size_t>(bands));
    for (int k = 0; k < bands; ++k) {
        work[k].firstRow = int(int64_t(rows) * k / bands);
        work[k].endRow = int(int64_t(rows) * (k + 1) / bands);
    }
    auto filter = [&](Band& band) {
        band.raw.resize((stride + 1) * size_t(band.endRow - band.firstRow));
        for (int y = band.firstRow; y < band.endRow; ++y)
            filterRow(img, y, &band.raw[size_t(y - band.firstRow) * (stride + 1)]);
        band.adler = adler32(adler32(0, nullptr, 0), band.raw.data(), uInt(band.raw.size()));
    };
    auto deflateBand = [&](int k) {
        Band& band = work[size_t(k)];
        z_stream zs{};
        if (deflateInit2(&zs, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
        if (k > 0) {
            // The previous band's filtered rows are computed again here rather than waited for.
            const Band& before = work[size_t(k - 1)];
            const int dictRows = std::min(before.endRow - before.firstRow, int(32768 / (stride + 1)) + 1);
            std::vector<uint8_t> dict(size_t(dictRows) * (stride + 1));
            for (int r = 0; r < dictRows; ++r)
                filterRow(img, band.firstRow - dictRows + r, &dict[size_t(r) * (stride + 1)]);
            size_t keep = std::min<size_t>(dict.size(), 32768);
            deflateSetDictionary(&zs, dict.data() + dict.size() - keep, uInt(keep));
        }
        // Room for the worst case plus the empty stored block a sync flush ends with.
        band.z.resize(deflateBound(&zs, uLong(band.raw.size())) + 16);
        zs.next_in = band.raw.data();
        zs.avail_in = uInt(band.raw.size());
        zs.next_out = band.z.data();
        zs.avail_out = uInt(band.z.size());
        const bool last = k == bands - 1;
        const int rc = deflate(&zs, last ? Z_FINISH : Z_SYNC_FLUSH);
        band.ok = last ? rc == Z_STREAM_END : rc == Z_OK && zs.avail_in == 0;
        band.z.resize(zs.total_out);
        deflateEnd(&zs);
    };
    auto encodeBand = [&](int k) {
        filter(work[size_t(k)]);
        deflateBand(k);
    };
    {
        std::vector<std::thread> helpers;
        for (int k = 1; k < bands; ++k) {
            // Without a thread to spare, this thread encodes the band itself.
            try {
                helpers.emplace_back(encodeBand, k);
            } catch (const std::system_error&) {
                encodeBand(k);
            }
        }
        encodeBand(0);
        for (auto& t : helpers) t.join();
    }

    // zlib header (deflate, 32K window, fastest level), the bands, the checksum of all filtered rows.
    std::vector<uint8_t> z = {0x78, 0x01};
    uLong adler = adler32(0, nullptr, 0);
    bool ok = true;
    for (const Band& band : work) {
        ok = ok && band.ok;
        z.insert(z.end(), band.z.begin(), band.z.end());
        adler = adler32_combine(adler, band.adler, z_off_t(band.raw.size()));
    }
    put32(z, uint32_t(adler));
    if (!ok) {
        ENG_ERROR("picture %dx%d could not be compressed", img.width, img.height);
        return {};
    }
    chunk(out, "IDAT", z.data(), z.size());
    chunk(out, "IEND", nullptr, 0);
    return out;
}

bool writePng(const Image& img, const std::string& path) {
    auto bytes = encodePng(img);
    if (bytes.empty()) {
        ENG_WARN("cannot write picture %s: it could not be encoded", path.c_str());
        return false;
    }
    // A temp file renamed into place: a full disk leaves the previous picture (or none) and no cut
    // file, and a link planted at the picture's place is never written through.
    return writeFileSafely(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                           "the picture was");
}

} // namespace eng
