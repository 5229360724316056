// Pictures decoded when first drawn (the player's fast runs) or ahead on worker threads (its other
// runs): a sprite has its picture's size at once, draws the same pixels as an eagerly decoded one, and
// a damaged file is still refused at creation.
#include "core/director.h"
#include "core/files.h"
#include "core/layer.h"
#include "core/log.h"
#include "core/render_texture.h"
#include "core/sprite.h"
#include "support/headless.h"
#include "support/pack.h"

#include <gtest/gtest.h>

#include <fstream>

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
