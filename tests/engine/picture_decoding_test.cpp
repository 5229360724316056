// Pictures decoded when first drawn (the player's fast runs) or ahead on worker threads (its other
// runs): a sprite has its picture's size at once, draws the same pixels as an eagerly decoded one, and
// a damaged file is still refused at creation.
#include "core/director.h"
#include "core/files.h"
#include "core/layer.h"
#include "core/log.h"
#include "core/render_texture.h"
#include "core/sprite.h"
#include "picture/picture_decoding.h"
#include "support/headless.h"
#include "support/pack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <zlib.h>

using namespace eng;

namespace {

// The picture drawn alone into a target of its size.
enum class Decode { AtOnce, OnFirstUse, Ahead };

Image drawn(const char* picture, Decode decode, Size* size = nullptr) {
    testsupport::HeadlessEngine engine;
    auto* device = static_cast<SdlRenderDevice*>(Director::instance().renderDevice());
    device->setDecodeOnFirstUse(decode == Decode::OnFirstUse);
    device->setDecodeAhead(decode == Decode::Ahead);
    Director::instance().textureCache().removeAllTextures();
    auto sprite = Sprite::create(picture);
    if (size) *size = sprite->contentSize();
    auto target = RenderTexture::create(int(sprite->contentSize().width), int(sprite->contentSize().height));
    sprite->setPosition(sprite->contentSize().width / 2, sprite->contentSize().height / 2);
    target->begin();
    target->drawNode(sprite.get());
    target->end();
    Image img = target->newImage();
    device->setDecodeOnFirstUse(false);
    device->setDecodeAhead(false);
    return img;
}

} // namespace

TEST(PictureDecoding, SameSizeAndPixelsAsDecodedAtOnce) {
    for (const char* picture : {"play-button.png", "Hair_style3_9.png"}) {
        SCOPED_TRACE(picture);
        Size eagerSize, lazySize, aheadSize;
        Image eager = drawn(picture, Decode::AtOnce, &eagerSize);
        Image lazy = drawn(picture, Decode::OnFirstUse, &lazySize);
        Image ahead = drawn(picture, Decode::Ahead, &aheadSize);
        ASSERT_GT(eagerSize.width, 0) << "needs the generated asset pack";
        EXPECT_EQ(lazySize, eagerSize);
        EXPECT_EQ(aheadSize, eagerSize);
        EXPECT_EQ(lazy.rgba, eager.rgba);
        EXPECT_EQ(ahead.rgba, eager.rgba);
    }
}

TEST(PictureDecoding, DamagedPicturesAreRefusedAtCreation) {
    testsupport::HeadlessEngine engine;
    auto* device = static_cast<SdlRenderDevice*>(Director::instance().renderDevice());
    for (Decode decode : {Decode::OnFirstUse, Decode::Ahead}) {
        device->setDecodeOnFirstUse(decode == Decode::OnFirstUse);
        device->setDecodeAhead(decode == Decode::Ahead);
        auto bytes = FileUtils::readFile(testsupport::packPath("play-button.png"));
        ASSERT_TRUE(bytes) << "needs the generated asset pack";
        std::string dir = testsupport::freshDir("damaged-pictures");
        struct Case {
            const char* name;
            std::vector<uint8_t> bytes;
        };
        std::vector<uint8_t> flipped = *bytes;
        flipped[flipped.size() / 2] ^= 0x40;
        const Case cases[] = {
            {"flipped.png", flipped},
            {"cut.png", std::vector<uint8_t>(bytes->begin(), bytes->begin() + long(bytes->size() / 2))},
            {"text.png", std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}},
        };
        FileUtils::instance().setSearchPaths({dir});
        for (const Case& c : cases) {
            // A broken picture is reported once per process: each way of decoding gets names of its own.
            const std::string name =
                std::string(decode == Decode::OnFirstUse ? "first-use-" : "ahead-") + c.name;
            SCOPED_TRACE(name);
            std::ofstream(dir + name, std::ios::binary)
                .write(reinterpret_cast<const char*>(c.bytes.data()), long(c.bytes.size()));
            LogCapture log;
            auto sprite = Sprite::create(name);
            EXPECT_EQ(sprite->texture(), nullptr);
            EXPECT_EQ(log.count(name), 1) << "one line, as when decoded at once";
            Director::instance().textureCache().removeAllTextures();
        }
    }
    device->setDecodeOnFirstUse(false);
    device->setDecodeAhead(false);
}

namespace {

void bigEndianInto(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void chunkInto(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    bigEndianInto(png, uint32_t(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    bigEndianInto(png, uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

// A PNG of w x h 8-bit pixels (colour type 6 RGBA or 2 RGB) whose rows are random bytes under random
// filter types: any such stream is a valid picture, and undoing every filter is what is compared.
struct PngRecipe {
    const char* name;
    int w, h, colour;
    int idatChunks = 1;
    const char* extraChunk = nullptr; // an ancillary chunk before the data
    int badFilterRow = -1;            // a row whose filter type is out of range
    int cutRows = 0;                  // rows left out of the compressed data
};

std::vector<uint8_t> makePng(const PngRecipe& r, uint32_t seed) {
    std::mt19937 random(seed);
    const size_t rowBytes = size_t(r.w) * (r.colour == 6 ? 4 : 3);
    std::vector<uint8_t> rows;
    for (int y = 0; y < r.h - r.cutRows; ++y) {
        rows.push_back(y == r.badFilterRow ? 7 : uint8_t(random() % 5));
        for (size_t i = 0; i < rowBytes; ++i) rows.push_back(uint8_t(random()));
    }
    uLongf packedSize = compressBound(uLong(rows.size()));
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, rows.data(), uLong(rows.size()));
    packed.resize(packedSize);
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}, header;
    bigEndianInto(header, uint32_t(r.w));
    bigEndianInto(header, uint32_t(r.h));
    header.insert(header.end(), {8, uint8_t(r.colour), 0, 0, 0});
    chunkInto(png, "IHDR", header);
    if (r.extraChunk) chunkInto(png, r.extraChunk, {0, 0, 0xB1, 0x8F});
    const size_t part = packed.size() / size_t(r.idatChunks) + 1;
    for (size_t at = 0; at < packed.size(); at += part)
        chunkInto(png, "IDAT",
                  std::vector<uint8_t>(packed.begin() + long(at),
                                       packed.begin() + long(std::min(packed.size(), at + part))));
    chunkInto(png, "IEND", {});
    return png;
}

} // namespace

// The plain-PNG reader gives what SDL_image gives, pixel for pixel, and refuses what it refuses: every
// filter type on RGBA and RGB rows, data split over chunks, chunks that do or do not leave the pixels
// alone, and broken data; and every picture of the pack.
TEST(PictureDecoding, PlainPngReaderMatchesTheGeneralReader) {
    const PngRecipe recipes[] = {
        {"rgba", 97, 61, 6},
        {"rgb", 53, 40, 2},
        {"one pixel", 1, 1, 6},
        {"one column", 1, 33, 6},
        {"data over three chunks", 40, 30, 6, 3},
        {"a text chunk", 20, 20, 6, 1, "tEXt"},
        {"a gamma chunk", 20, 20, 6, 1, "gAMA"},
        {"a background colour chunk", 20, 20, 6, 1, "bKGD"},
        {"a filter type out of range", 30, 20, 6, 1, nullptr, 12},
        {"rows missing", 30, 20, 6, 1, nullptr, -1, 3},
    };
    for (const PngRecipe& recipe : recipes)
        for (uint32_t seed : {1u, 2u}) {
            SCOPED_TRACE(recipe.name);
            const std::vector<uint8_t> png = makePng(recipe, seed);
            const Image general = decodePictureInGeneral(png.data(), png.size());
            const Image img = decodePicture(png);
            EXPECT_EQ(img.width, general.width);
            EXPECT_EQ(img.height, general.height);
            EXPECT_TRUE(img.rgba == general.rgba);
            const bool broken = recipe.badFilterRow >= 0 || recipe.cutRows > 0;
            EXPECT_EQ(img.empty(), broken);
        }
    int pictures = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(testsupport::packDir(), error)) {
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(entry.path().string());
        auto bytes = FileUtils::readFile(entry.path().string());
        ASSERT_TRUE(bytes);
        const Image general = decodePictureInGeneral(bytes->data(), bytes->size());
        const Image img = decodePicture(*bytes);
        ASSERT_FALSE(general.empty());
        EXPECT_EQ(img.width, general.width);
        EXPECT_TRUE(img.rgba == general.rgba);
        ++pictures;
    }
    EXPECT_GT(pictures, 100) << "needs the generated asset pack";
}
