// Render targets: pixels after drawing and after a clear, upright read-back, PNG round trip, and
// the screen projection of a letterboxed window.
#include "core/layer.h"
#include "core/render_texture.h"
#include "core/sprite.h"
#include "support/headless.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace eng;

namespace {

RefPtr<LayerColor> square(Color4B c, float size, Vec2 lowerLeft) {
    auto l = LayerColor::create(c, {size, size});
    l->setPosition(lowerLeft);
    return l;
}

} // namespace

TEST(RenderTarget, DrawnNodeLandsWhereItsCoordinatesSayAndReadsBackUpright) {
    testsupport::HeadlessEngine engine;
    auto rt = RenderTexture::create(64, 32);
    auto red = square({255, 0, 0, 255}, 8, {4, 2}); // lower-left corner of the target is (0, 0)
    rt->begin();
    rt->drawNode(red.get());
    rt->end();
    Image img = rt->newImage();
    ASSERT_EQ(img.width, 64);
    ASSERT_EQ(img.height, 32);
    // Row 0 is the top: engine y 2..10 are rows 22..30.
    EXPECT_EQ(img.pixel(5, 29), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(img.pixel(5, 20).a, 0);
    EXPECT_EQ(img.pixel(20, 29).a, 0);
}

TEST(RenderTarget, ClearLeavesEveryPixelTheClearColour) {
    testsupport::HeadlessEngine engine;
    auto rt = RenderTexture::create(16, 16);
    auto blob = square({10, 200, 30, 255}, 16, {0, 0});
    rt->drawNode(blob.get());
    ASSERT_EQ(rt->newImage().pixel(8, 8).a, 255);
    rt->clear({0, 0, 0, 0});
    Image img = rt->newImage();
    for (size_t i = 0; i < img.rgba.size(); ++i) ASSERT_EQ(img.rgba[i], 0) << "byte " << i;
}

TEST(RenderTarget, TargetStartsTransparentAndShowsAsANode) {
    testsupport::HeadlessEngine engine(100, 100);
    auto scene = Scene::create();
    auto* rt = scene->addChild(RenderTexture::create(20, 20));
    rt->setPosition(50, 50);
    Image blank = rt->newImage();
    for (auto b : blank.rgba) ASSERT_EQ(b, 0);
    auto blue = square({0, 0, 255, 255}, 20, {0, 0});
    rt->drawNode(blue.get());
    Director::instance().runWithScene(scene);
    engine.driver.frame();
    Image screen = engine.device()->readScreen();
    EXPECT_EQ(screen.pixel(50, 50), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(screen.pixel(10, 10), (Color4B{0, 0, 0, 255}));
}

TEST(RenderTarget, SavedPngDecodesToTheSamePixels) {
    testsupport::HeadlessEngine engine;
    auto rt = RenderTexture::create(33, 17); // odd sizes catch stride mistakes
    auto a = square({255, 128, 0, 255}, 10, {0, 0});
    auto b = square({0, 50, 250, 128}, 10, {20, 5});
    rt->drawNode(a.get());
    rt->drawNode(b.get());
    Image img = rt->newImage();
    std::string path = engine.dataDir() + "rt.png";
    ASSERT_TRUE(rt->saveToFile(path));
    SDL_Surface* s = IMG_Load(path.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    ASSERT_EQ(rgba->w, 33);
    ASSERT_EQ(rgba->h, 17);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 33; ++x) {
            const uint8_t* p = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            Color4B c = img.pixel(x, y);
            ASSERT_EQ((Color4B{p[0], p[1], p[2], p[3]}), c) << x << "," << y;
        }
    SDL_FreeSurface(rgba);
}

TEST(RenderTarget, UnwritablePathIsReportedNotFatal) {
    testsupport::HeadlessEngine engine;
    LogCapture log;
    auto rt = RenderTexture::create(4, 4);
    EXPECT_FALSE(rt->saveToFile(engine.dataDir() + "no/such/dir/x.png"));
    EXPECT_TRUE(log.contains("x.png"));
    EXPECT_TRUE(log.contains("the picture was not saved"));
}

TEST(ScreenProjection, ShowAllLetterboxesAndTouchesMapBack) {
    // A 100 x 200 design shown on a 200 x 200 screen: scale 1, 50-pixel bars left and right.
    testsupport::HeadlessEngine engine(200, 200);
    Director::instance().setDesignResolutionSize({100, 200});
    Vec2 px = Director::instance().screenProjection().apply({0, 0});
    EXPECT_NEAR(px.x, 50, 1e-4);
    EXPECT_NEAR(px.y, 200, 1e-4);
    Vec2 back = Director::instance().convertToGL({150, 0});
    EXPECT_NEAR(back.x, 100, 1e-4);
    EXPECT_NEAR(back.y, 200, 1e-4);
}

// A picture drawn at the centre of a size x size target under a flip, turn and scale; toPicture, when
// given, takes target points back into the picture's node space.
static Image drawnAtCentre(Texture* tex, int size, bool flipX, bool flipY, float rotation, float scaleX,
                           float scaleY, Affine* toPicture = nullptr) {
    auto rt = RenderTexture::create(size, size);
    auto s = Sprite::createWithTexture(tex);
    s->setPosition(size / 2.0f, size / 2.0f);
    s->setFlippedX(flipX);
    s->setFlippedY(flipY);
    s->setRotation(rotation);
    s->setScale(scaleX, scaleY);
    rt->drawNode(s.get());
    if (toPicture) *toPicture = s->nodeToParentTransform().inverted();
    return rt->newImage();
}

// A 20 x 10 picture, left half red and right half blue, top row green, drawn centred in a 40 x 40
// target under each transform: the colour seen left of, right of, above and below the centre.
TEST(RenderTarget, PicturesKeepTheirOrientationUnderFlipsTurnsAndMirroring) {
    testsupport::HeadlessEngine engine;
    Image pic{20, 10, std::vector<uint8_t>(20 * 10 * 4)};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            uint8_t* p = &pic.rgba[(y * 20 + x) * 4];
            bool top = y < 2, left = x < 10;
            p[0] = top    ? 0
                   : left ? 255
                          : 0,
            p[1] = top ? 255 : 0,
            p[2] = top    ? 0
                   : left ? 0
                          : 255,
            p[3] = 255;
        }
    RefPtr<Texture> tex = engine.device()->createTexture(pic);
    enum C { R, G, B, None };
    struct Case {
        const char* name;
        bool flipX, flipY;
        float rotation, scaleX, scaleY;
        C left, right, aboveLeft; // 6 units left and right of the centre; 4 left and 4 up
    };
    const Case cases[] = {
        {"upright", false, false, 0, 1, 1, R, B, G},
        {"flipped x", true, false, 0, 1, 1, B, R, G},
        {"flipped y", false, true, 0, 1, 1, R, B, R},
        {"mirrored by a negative x scale", false, false, 0, -1, 1, B, R, G},
        {"mirrored by a negative y scale", false, false, 0, 1, -1, R, B, R},
        {"half a turn", false, false, 180, 1, 1, B, R, B},
        {"a quarter turn clockwise", false, false, 90, 1, 1, None, None, R},
    };
    auto colourAt = [](const Image& img, int x, int yUp) {
        Color4B c = img.pixel(x, img.height - 1 - yUp);
        if (c.a == 0) return None;
        if (c.r > 200 && c.g < 50 && c.b < 50) return R;
        if (c.g > 200 && c.r < 50) return G;
        if (c.b > 200 && c.r < 50) return B;
        return None;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image img = drawnAtCentre(tex.get(), 40, c.flipX, c.flipY, c.rotation, c.scaleX, c.scaleY);
        EXPECT_EQ(colourAt(img, 14, 20), c.left);
        EXPECT_EQ(colourAt(img, 26, 20), c.right);
        EXPECT_EQ(colourAt(img, 16, 24), c.aboveLeft);
    }
}

TEST(RenderTarget, HugeCoordinatesAreSkippedNotRasterised) {
    testsupport::HeadlessEngine engine;
    auto rt = RenderTexture::create(16, 16);
    auto l = LayerColor::create({255, 255, 255, 255}, {10, 10});
    l->setScale(2e7f);
    rt->drawNode(l.get());
    auto far = square({255, 0, 0, 255}, 8, {1e9f, 1e9f});
    rt->drawNode(far.get());
    Image img = rt->newImage();
    EXPECT_EQ(img.pixel(8, 8).a, 0);
}

// Scaled pictures are blended from a copy at their drawn size: the first frame and later ones look
// the same, and a copy never outlives its picture (a new picture drawn at the same size shows itself).
TEST(RenderTarget, ScaledPicturesLookTheSameEveryFrameAndFollowTheirPicture) {
    testsupport::HeadlessEngine engine(64, 64);
    auto solid = [&](Color4B c) {
        Image img{5, 3, {}};
        for (int i = 0; i < 15; ++i) img.rgba.insert(img.rgba.end(), {c.r, c.g, c.b, c.a});
        return engine.device()->createTexture(img);
    };
    auto scene = Scene::create();
    RefPtr<Texture> red = solid({255, 0, 0, 200});
    auto* s = scene->addChild(Sprite::createWithTexture(red.get()));
    s->setPosition(32, 32);
    s->setScale(7.2f, 9.0f); // 36 x 27 pixels
    Director::instance().runWithScene(scene);
    engine.driver.frame();
    Image first = engine.device()->readScreen();
    engine.driver.step(0.5f);
    EXPECT_EQ(engine.device()->readScreen().rgba, first.rgba);
    EXPECT_NEAR(first.pixel(32, 32).r, 200, 1) << "red at alpha 200 over black";

    s->setTexture(nullptr);
    red = nullptr; // the picture and its copies go
    RefPtr<Texture> blue = solid({0, 0, 255, 255});
    s->setTexture(blue.get());
    s->setScale(7.2f, 9.0f);
    engine.driver.frame();
    Color4B c = engine.device()->readScreen().pixel(32, 32);
    EXPECT_EQ(c.b, 255);
    EXPECT_EQ(c.r, 0);
}

// Every pixel of a turned, flipped or mirrored picture against where the transform says it comes from:
// a point of the target is taken back into the picture's own space and must show the colour there. Turns
// between the axes (the title's wiggle at -50 degrees, 60, 120...) are drawn like every other angle.
TEST(RenderTarget, EveryPixelOfATurnedPictureComesFromWhereItsTransformSays) {
    testsupport::HeadlessEngine engine;
    constexpr int kW = 20, kH = 10, kTopRows = 2;
    Image pic{kW, kH, std::vector<uint8_t>(kW * kH * 4)};
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint8_t* p = &pic.rgba[(y * kW + x) * 4];
            bool top = y < kTopRows, left = x < kW / 2;
            p[0] = !top && left ? 255 : 0;
            p[1] = top ? 255 : 0;
            p[2] = !top && !left ? 255 : 0;
            p[3] = 255;
        }
    RefPtr<Texture> tex = engine.device()->createTexture(pic);
    enum C { R, G, B, None };
    // The colour of the picture at a point of its node space (y up), or None within a pixel of an edge.
    auto expectedAt = [](Vec2 l, bool flipX, bool flipY) {
        auto nearAny = [](float v, std::initializer_list<float> edges) {
            for (float e : edges)
                if (std::fabs(v - e) < 1.0f) return true;
            return false;
        };
        if (l.x < -1 || l.x > kW + 1 || l.y < -1 || l.y > kH + 1) return std::optional<C>(None);
        if (nearAny(l.x, {0, kW / 2.0f, float(kW)}) || nearAny(l.y, {0, float(kH - kTopRows), float(kH)}))
            return std::optional<C>();
        if (l.x < 0 || l.x > kW || l.y < 0 || l.y > kH) return std::optional<C>(None);
        float u = flipX ? kW - l.x : l.x;
        float rowFromTop = flipY ? l.y : kH - l.y;
        if (rowFromTop < kTopRows) return std::optional<C>(G);
        return std::optional<C>(u < kW / 2.0f ? R : B);
    };
    auto colourOf = [](Color4B c) {
        if (c.a < 128) return None;
        if (c.r > 200 && c.g < 60 && c.b < 60) return R;
        if (c.g > 200 && c.r < 60) return G;
        if (c.b > 200 && c.r < 60) return B;
        return None;
    };
    struct Case {
        float rotation;
        bool flipX, flipY;
        float scaleX, scaleY;
    };
    const Case cases[] = {
        {0, false, false, 1, 1},      {30, false, false, 1, 1},   {-50, false, false, 1, 1},
        {45, false, false, 1, 1},     {60, false, false, 1, 1},   {90, false, false, 1, 1},
        {120, false, false, 1, 1},    {135, false, false, 1, 1},  {180, false, false, 1, 1},
        {270, false, false, 1, 1},    {90, true, false, 1, 1},    {90, false, true, 1, 1},
        {-50, true, false, 1, 1},     {120, false, false, -1, 1}, {60, false, false, 1, -1},
        {100, false, false, 2, 1.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("rotation " + std::to_string(c.rotation) + (c.flipX ? " flipX" : "") +
                     (c.flipY ? " flipY" : "") + " scale " + std::to_string(c.scaleX) + "," +
                     std::to_string(c.scaleY));
        Affine toPicture;
        Image img =
            drawnAtCentre(tex.get(), 60, c.flipX, c.flipY, c.rotation, c.scaleX, c.scaleY, &toPicture);
        int compared = 0, wrong = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) {
                std::optional<C> want = expectedAt(toPicture.apply({x + 0.5f, y + 0.5f}), c.flipX, c.flipY);
                if (!want) continue;
                ++compared;
                if (colourOf(img.pixel(x, img.height - 1 - y)) != *want) ++wrong;
            }
        EXPECT_GT(compared, 150);
        EXPECT_LE(wrong, compared / 100) << wrong << " of " << compared << " pixels show the wrong colour";
    }
}
