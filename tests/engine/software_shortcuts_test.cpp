// The software renderer's shortcuts against its own way of drawing: particle clouds blended straight
// into the screen, pictures turned straight into it, kept turned copies, opaque pictures copied without
// blending and the skipped clear under a full-screen picture must leave the pixels the renderer itself would:
// exactly where SDL blends as our blender does, within the rounding of SDL's plain C blitter elsewhere
// (support/sdl_reference.h). Each case draws one scene twice, shortcuts on and off, and compares the screens
// pixel by pixel.
#include "core/action.h"
#include "core/director.h"
#include "core/files.h"
#include "core/layer.h"
#include "core/log.h"
#include "core/particle_system.h"
#include "core/render_texture.h"
#include "core/sprite.h"
#include "support/headless.h"
#include "support/sdl_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace eng;

namespace {

// A picture with every kind of alpha: clear, opaque and in between, in a pattern that shows turns.
Image patterned(int w, int h, uint8_t minAlpha = 0) {
    Image img{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.rgba[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(x * 255 / std::max(1, w - 1));
            p[1] = uint8_t(y * 255 / std::max(1, h - 1));
            p[2] = uint8_t((x * 7 + y * 13) & 255);
            const int band = (x / 3 + y / 5) % 4;
            p[3] = uint8_t(std::max<int>(minAlpha, band == 0 ? 0 : band == 1 ? 255 : 40 + (x * y) % 200));
        }
    return img;
}

std::string particleFile(int blendDestination, float spinVariance, const char* picture) {
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><real>300</real><key>duration</key><real>-1</real>
<key>emitterType</key><real>0</real><key>particleLifespan</key><real>1.2</real>
<key>particleLifespanVariance</key><real>0.4</real><key>angle</key><real>90</real>
<key>angleVariance</key><real>180</real><key>speed</key><real>120</real><key>speedVariance</key><real>60</real>
<key>startParticleSize</key><real>30</real><key>startParticleSizeVariance</key><real>20</real>
<key>finishParticleSize</key><real>12</real>
<key>rotationStart</key><real>0</real><key>rotationStartVariance</key><real>)") +
           std::to_string(spinVariance) + R"(</real>
<key>rotationEnd</key><real>0</real><key>rotationEndVariance</key><real>)" +
           std::to_string(spinVariance) +
           R"(</real>
<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.6</real>
<key>startColorBlue</key><real>0.3</real><key>startColorAlpha</key><real>0.9</real>
<key>startColorVarianceRed</key><real>0.3</real><key>startColorVarianceAlpha</key><real>0.3</real>
<key>finishColorRed</key><real>0.2</real><key>finishColorGreen</key><real>1</real>
<key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>0.1</real>
<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>)" +
           std::to_string(blendDestination) + R"(</integer>
<key>textureFileName</key><string>)" +
           picture + R"(</string>
</dict></plist>)";
}

// Each case runs on an ARGB screen (the offscreen device's) and an XRGB one (many windows'); on XRGB
// the alpha byte is not shown and the comparison reads colours only.
class SoftwareShortcuts : public ::testing::TestWithParam<uint32_t> {
  protected:
    SoftwareShortcuts() : engine(240, 320, GetParam()) {
        setLogToStderr(false);
        dir = testsupport::freshDir("shortcuts");
        writePng(patterned(24, 20), dir + "spark.png");
        std::ofstream(dir + "spin.plist") << particleFile(771, 180, "spark.png");
        std::ofstream(dir + "glow.plist") << particleFile(1, 180, "spark.png");
        std::ofstream(dir + "drop.plist") << particleFile(771, 0, "spark.png");
        FileUtils::instance().setSearchPaths({dir});
        scene = Scene::create();
        Director::instance().runWithScene(scene);
        engine.driver.setDrawing(false);
    }
    ~SoftwareShortcuts() override { engine.device()->setShortcuts(true); }

    // The screen after the frames drawn with the shortcuts on or off that make a turned copy and draw
    // it, nothing moving in between.
    Image screen(bool shortcuts) {
        engine.device()->setShortcuts(shortcuts);
        for (uint64_t i = 0; i < SdlRenderDevice::kCopyHoldFrames + 1; ++i) Director::instance().drawScene();
        return engine.device()->readScreen();
    }
    // The shortcuts' screen against the renderer's own drawing (meanPerLayer: see testsupport's).
    ::testing::AssertionResult drawnAsSdlDraws(double meanPerLayer = 0.125) {
        const Image own = screen(false), fast = screen(true);
        return testsupport::drawnAsSdlDraws(own, fast, deepestStack(), meanPerLayer);
    }
    // The most of the scene's pictures whose boxes (turned boxes' upright bounds) cover one pixel.
    int deepestStack() const {
        const Size screenSize = engine.device()->outputSize();
        const int w = int(screenSize.width), h = int(screenSize.height);
        std::vector<int> depth(size_t(w) * size_t(h), 0);
        for (const RefPtr<Node>& child : scene->children()) {
            const Rect box = child->boundingBox();
            const int x0 = std::max(0, int(std::floor(box.minX()))),
                      x1 = std::min(w, int(std::ceil(box.maxX())));
            const int y0 = std::max(0, int(std::floor(box.minY()))),
                      y1 = std::min(h, int(std::ceil(box.maxY())));
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) ++depth[size_t(y) * size_t(w) + size_t(x)];
        }
        return *std::max_element(depth.begin(), depth.end());
    }
    Sprite* sprite(const RefPtr<Texture>& tex, Vec2 at, float angle, float scale = 1) {
        auto* s = scene->addChild(Sprite::createWithTexture(tex.get()));
        s->setPosition(at);
        s->setRotation(angle);
        s->setScale(scale);
        return s;
    }
    ParticleSystem* particles(const char* file, Vec2 at, float scale) {
        auto* p = scene->addChild(ParticleSystem::create(file), 10);
        p->setPosition(at);
        p->setScale(scale);
        return p;
    }

    testsupport::HeadlessEngine engine;
    std::string dir;
    RefPtr<Scene> scene;
};

} // namespace

// The comparisons below hold the shortcuts to SDL's drawing exactly only where SDL's blitter rounds as
// ours does; a blitter of some other rounding (a new SDL, another processor) must be told apart, not
// passed or failed by chance.
// A kept scaled copy is stretched straight from the picture's texels: the bytes of SDL's own plain copy
// onto a cleared target, up and down, at odd and one-pixel sizes, over clear, opaque and translucent
// texels, whatever the pitch of the copy's pixels.
TEST(StretchedCopies, AreSdlsPlainStretchByteForByte) {
    struct Case {
        int srcW, srcH, w, h;
    };
    const Case cases[] = {
        {24, 20, 48, 40},     {37, 23, 74, 46},      {37, 23, 53, 31},        {37, 23, 19, 12},
        {40, 30, 7, 5},       {100, 90, 1600, 1440}, {768, 1024, 1536, 2048}, {1, 1, 17, 9},
        {1, 1, 1, 1},         {13, 7, 1, 1},         {5, 3, 1, 40},           {3, 5, 40, 1},
        {255, 129, 256, 130}, {61, 41, 60, 40},      {97, 53, 291, 160},
    };
    for (const Case& c : cases) {
        const Image img = patterned(c.srcW, c.srcH);
        std::vector<uint32_t> texels(size_t(c.srcW) * size_t(c.srcH));
        for (size_t i = 0; i < texels.size(); ++i) {
            const uint8_t* p = &img.rgba[i * 4];
            texels[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
        const std::vector<uint32_t> sdls = testsupport::sdlPlainStretch(texels, c.srcW, c.srcH, c.w, c.h);
        ASSERT_EQ(sdls.size(), size_t(c.w) * size_t(c.h)) << SDL_GetError();
        const int pitch = c.w + 3; // the copy's rows padded, as a texture's may be
        std::vector<uint32_t> ours(size_t(pitch) * size_t(c.h), 0xdeadbeefu);
        soft::stretchCopy(ours.data(), pitch, c.w, c.h, texels.data(), c.srcW, c.srcW, c.srcH);
        size_t differing = 0;
        for (int y = 0; y < c.h; ++y) {
            differing += size_t(std::memcmp(&ours[size_t(y) * size_t(pitch)], &sdls[size_t(y) * size_t(c.w)],
                                            size_t(c.w) * sizeof(uint32_t)) != 0);
            for (int x = c.w; x < pitch; ++x)
                EXPECT_EQ(ours[size_t(y) * size_t(pitch) + size_t(x)], 0xdeadbeefu);
        }
        EXPECT_EQ(differing, 0u) << c.srcW << "x" << c.srcH << " to " << c.w << "x" << c.h
                                 << ": rows differing";
    }
}

// A particle picture inside clear margins: only the pixels whose texels lie in the box round its visible
// texels are blended, and the screen comes out byte for byte as when every pixel of the quad is blended,
// for quads turned, scaled and cut by the screen's edges, both blends, and upright stretches.
TEST(ParticleTriangles, SkipTheClearMarginsWithoutChangingAPixel) {
    struct Margins {
        int left, top, right, bottom;
    };
    const Margins margins[] = {{0, 0, 0, 0}, {3, 9, 4, 10}, {11, 0, 0, 5}, {0, 13, 17, 0}, {15, 15, 15, 15}};
    constexpr int kSize = 32, kW = 160, kH = 120;
    const Image inner = patterned(kSize, kSize, 1); // no clear texel inside the margins
    for (const Margins& m : margins) {
        std::vector<uint32_t> texels(size_t(kSize) * kSize, 0x00ffffffu); // clear, white
        for (int y = m.top; y < kSize - m.bottom; ++y)
            for (int x = m.left; x < kSize - m.right; ++x) {
                const uint8_t* p = &inner.rgba[(size_t(y) * kSize + x) * 4];
                texels[size_t(y) * kSize + x] =
                    uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            }
        const soft::PixelBox seen = soft::visibleBox(texels.data(), kSize, kSize, kSize);
        EXPECT_EQ(seen.x0, m.left);
        EXPECT_EQ(seen.y0, m.top);
        EXPECT_EQ(seen.x1, kSize - m.right);
        EXPECT_EQ(seen.y1, kSize - m.bottom);
        const soft::Texels whole{texels.data(), kSize, kSize};
        const soft::Texels narrowed{texels.data(), kSize, kSize, seen};
        for (const BlendMode mode : {BlendMode::Alpha, BlendMode::Additive})
            for (float angle = 0; angle < 360; angle += 23.5f)
                for (const float size : {7.0f, 31.0f, 64.0f, 150.0f}) {
                    std::vector<uint32_t> a(size_t(kW) * kH), b;
                    for (size_t i = 0; i < a.size(); ++i) a[i] = 0x80000000u | uint32_t(i * 2654435761u >> 8);
                    b = a;
                    // A quad round (cx, cy), near the middle and over the top-left corner.
                    for (const Vec2 centre : {Vec2{81.3f, 57.8f}, Vec2{6.2f, 3.9f}}) {
                        const float c = std::cos(angle * 3.14159265f / 180) * size / 2,
                                    s = std::sin(angle * 3.14159265f / 180) * size / 2;
                        const Color4B tint{200, 255, 120, 210};
                        const Vertex q[4] = {{{centre.x - c + s, centre.y - s - c}, tint, {0, 0}},
                                             {{centre.x + c + s, centre.y + s - c}, tint, {1, 0}},
                                             {{centre.x + c - s, centre.y + s + c}, tint, {1, 1}},
                                             {{centre.x - c - s, centre.y - s + c}, tint, {0, 1}}};
                        const soft::PixelArea areaA{a.data(), kW, kH, kW, 0, 0, kW, kH};
                        const soft::PixelArea areaB{b.data(), kW, kH, kW, 0, 0, kW, kH};
                        soft::blendTriangle(areaA, whole, q[0], q[1], q[2], mode);
                        soft::blendTriangle(areaA, whole, q[0], q[2], q[3], mode);
                        soft::blendTriangle(areaB, narrowed, q[0], q[1], q[2], mode);
                        soft::blendTriangle(areaB, narrowed, q[0], q[2], q[3], mode);
                        const int x = int(centre.x), y = int(centre.y), w = int(size), h = int(size * 0.7f);
                        if (x + w <= kW && y + h <= kH) {
                            soft::blendStretched(areaA, whole, kSize - 1, kSize - 1, x, y, w, h, tint, mode);
                            soft::blendStretched(areaB, narrowed, kSize - 1, kSize - 1, x, y, w, h, tint,
                                                 mode);
                        }
                    }
                    ASSERT_EQ(a, b) << "margins " << m.left << "," << m.top << "," << m.right << ","
                                    << m.bottom << ", angle " << angle << ", size " << size
                                    << (mode == BlendMode::Additive ? ", additive" : ", alpha");
                }
    }
    const std::vector<uint32_t> clear(64, 0x00123456u);
    EXPECT_TRUE(soft::visibleBox(clear.data(), 8, 8, 8).empty());
}

// A rectangle of one colour weighs each channel of each pixel under it by the rectangle's rule, four
// pixels at a time or one by one at a row's end: every channel value, faint to nearly opaque, both rules,
// rows of widths that leave every remainder, and nothing outside the rectangle touched.
TEST(RectangleBlends, WeighEveryChannelValueByTheRule) {
    constexpr int kW = 64 + 7, kH = 6;
    const Color4B colours[] = {{255, 255, 255, 1}, {255, 255, 255, 190}, {200, 40, 90, 77},
                               {0, 120, 255, 128}, {9, 250, 3, 254},     {255, 255, 255, 0}};
    auto expected = [](uint32_t d, Color4B c, soft::RectBlend how) {
        const uint32_t a = c.a, inverse = 255 - a, channels[4] = {c.b, c.g, c.r, a};
        uint32_t out = 0;
        for (int k = 0; k < 4; ++k) {
            const uint32_t v = (d >> (8 * k)) & 255;
            const uint32_t weighed = how == soft::RectBlend::Fill
                                         ? (k == 3 ? a : channels[k] * a / 255) + v * inverse / 255
                                         : ((channels[k] * (k == 3 ? 255 : a)) >> 8) + ((v * inverse) >> 8);
            out |= (a == 0 ? v : weighed) << (8 * k);
        }
        return out;
    };
    for (const soft::RectBlend how : {soft::RectBlend::Fill, soft::RectBlend::Triangles})
        for (const Color4B c : colours)
            for (int width = 1; width <= 9; ++width) {
                std::vector<uint32_t> pixels(size_t(kW) * kH), before;
                for (size_t i = 0; i < pixels.size(); ++i) {
                    const uint32_t v = uint32_t(i * 37 + 11) & 255;
                    pixels[i] = v | (255 - v) << 8 | ((v * 7) & 255) << 16 | ((v + 128) & 255) << 24;
                }
                before = pixels;
                // Rows 1 to 4, from column 3, as wide as the screen's whole row less a few or a handful.
                const int w = width <= 4 ? width : kW - 3 - (9 - width);
                const soft::PixelArea area{pixels.data(), kW, kH, kW, 0, 0, kW, kH};
                soft::blendRect(area, 3, 1, w, 4, c, how);
                size_t wrong = 0;
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) {
                        const size_t i = size_t(y) * kW + size_t(x);
                        const bool inside = y >= 1 && y < 5 && x >= 3 && x < 3 + w;
                        wrong += pixels[i] != (inside ? expected(before[i], c, how) : before[i]);
                    }
                EXPECT_EQ(wrong, 0u) << "alpha " << int(c.a) << ", width " << w
                                     << (how == soft::RectBlend::Fill ? ", filled" : ", as triangles");
            }
}

TEST_P(SoftwareShortcuts, SdlsBlitterIsOneTheComparisonKnows) {
    const testsupport::SdlBlender found = testsupport::sdlBlender();
    RecordProperty("sdl_blitter", testsupport::nameOf(found));
    EXPECT_NE(found, testsupport::SdlBlender::Unknown);
#if defined(__x86_64__) || defined(__i386__)
    EXPECT_EQ(found, testsupport::SdlBlender::Ours) << testsupport::nameOf(found);
#endif
}

TEST_P(SoftwareShortcuts, ParticleCloudsLeaveTheRenderersPixels) {
    const RefPtr<Texture> backdrop = engine.device()->createTexture(patterned(240, 320, 120));
    sprite(backdrop, {120, 160}, 0);
    struct Case {
        const char* file;
        float scale;
        const char* what;
    };
    const Case cases[] = {
        {"spin.plist", 1.0f, "turning particles, alpha blended"},
        {"glow.plist", 1.0f, "turning particles, additive"},
        {"drop.plist", 1.0f, "upright particles (stretched copies)"},
        {"spin.plist", 2.3f, "turning particles, scaled up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem* p = particles(c.file, {120, 150}, c.scale);
        engine.driver.step(1.0f);
        ASSERT_GT(p->particleCount(), 100);
        EXPECT_TRUE(drawnAsSdlDraws());
        p->removeFromParent();
    }
    // All three at once, one over the other, partly off the screen.
    particles("spin.plist", {10, 300}, 1.5f);
    particles("glow.plist", {120, 160}, 1.0f);
    particles("drop.plist", {230, 20}, 1.2f);
    engine.driver.step(1.0f);
    EXPECT_TRUE(drawnAsSdlDraws());
}

TEST_P(SoftwareShortcuts, TurnedMirroredTintedAndOpaquePicturesLeaveTheRenderersPixels) {
    const RefPtr<Texture> pattern = engine.device()->createTexture(patterned(37, 22));
    const RefPtr<Texture> opaque = engine.device()->createTexture(patterned(40, 30, 255));
    struct Case {
        float angle, scale;
        bool flipX, flipY;
        Color3B tint;
        uint8_t opacity;
    };
    const Case cases[] = {
        {20, 1, false, false, {255, 255, 255}, 255},    {-37.5f, 1, false, false, {255, 255, 255}, 255},
        {90, 1, false, false, {255, 255, 255}, 255},    {180, 1, false, false, {255, 255, 255}, 255},
        {13, 2.6f, false, false, {255, 255, 255}, 255}, {45, 1, true, false, {255, 255, 255}, 255},
        {0, 1, false, true, {255, 255, 255}, 255},      {-120, 1.4f, true, true, {255, 255, 255}, 255},
        {33, 1, false, false, {255, 120, 40}, 255},     {71, 1, false, false, {255, 255, 255}, 130},
    };
    float x = 30;
    for (const Case& c : cases)
        for (const RefPtr<Texture>& tex : {pattern, opaque}) {
            Sprite* s = sprite(tex, {x, tex == pattern ? 80.0f : 220.0f}, c.angle, c.scale);
            s->setFlippedX(c.flipX);
            s->setFlippedY(c.flipY);
            s->setColor(c.tint);
            s->setOpacity(c.opacity);
            x += 21;
        }
    // Opaque pictures upright at their own size, tinted and not, over each other and the edge.
    sprite(opaque, {5, 5}, 0);
    sprite(opaque, {200, 300}, 0)->setColor({90, 200, 255});
    sprite(opaque, {120.5f, 160.25f}, 0);
    EXPECT_TRUE(drawnAsSdlDraws());
}

// Upright pictures blended straight into the screen run by run (clear runs skipped, opaque ones copied,
// the rest blended as SDL's per-pixel or modulating blitter would), over pixels of every alpha.
TEST_P(SoftwareShortcuts, UprightPicturesBlendedRunByRunLeaveTheRenderersPixels) {
    const RefPtr<Texture> backdrop = engine.device()->createTexture(patterned(240, 320));
    sprite(backdrop, {120, 160}, 0);
    const RefPtr<Texture> pattern = engine.device()->createTexture(patterned(60, 48));
    const RefPtr<Texture> opaque = engine.device()->createTexture(patterned(50, 40, 255));
    struct Case {
        Vec2 at;
        float scale;
        Color3B tint;
        uint8_t opacity;
    };
    const Case cases[] = {
        {{60, 60}, 1, {255, 255, 255}, 255},       {{3, 10}, 1, {255, 255, 255}, 255},
        {{235, 315}, 1, {255, 255, 255}, 255},     {{130.7f, 200.2f}, 1, {255, 255, 255}, 255},
        {{90, 120}, 1, {255, 140, 20}, 255},       {{170, 80}, 1, {255, 255, 255}, 100},
        {{120, 250}, 2, {255, 255, 255}, 255},     {{-10, 150}, 1.5f, {255, 255, 255}, 255},
        {{200, 40}, 1, {90, 200, 255}, 180},       {{100, 100}, 0.6f, {255, 255, 255}, 255},
        {{150, 200}, 1.7f, {200, 255, 90}, 140},   {{60, 270}, 1.33f, {255, 255, 255}, 255},
        {{120, 100}, 2, {255, 255, 255}, 160},     {{180, 240}, 0.5f, {120, 255, 255}, 255},
        {{100, 160}, 1.5f, {255, 255, 255}, 255},  {{40, 40}, 0.5f, {255, 255, 255}, 255},
        {{200, 200}, 1.25f, {255, 255, 255}, 255},
    };
    for (const Case& c : cases)
        for (const RefPtr<Texture>& tex : {pattern, opaque}) {
            Sprite* s = sprite(tex, c.at + (tex == opaque ? Vec2{7, 9} : Vec2{}), 0, c.scale);
            s->setColor(c.tint);
            s->setOpacity(c.opacity);
        }
    const size_t before = engine.device()->picturesBlittedDirectly();
    EXPECT_TRUE(drawnAsSdlDraws());
    EXPECT_GT(engine.device()->picturesBlittedDirectly(), before + 2 * std::size(cases))
        << "not blended directly";
}

// Rectangles of one colour (a share's flash, a dimming layer) blended straight into the screen leave
// the renderer's pixels: those it fills (the colour premultiplied, divided by 255) and those whose
// triangles it rasterises the other way round (a mirrored layer: the per-pixel alpha blitter), over the
// screen, over its edges, faint, opaque. Off whole pixels, or turned, they are left to the renderer.
TEST_P(SoftwareShortcuts, RectanglesOfOneColourLeaveTheRenderersPixels) {
    const RefPtr<Texture> backdrop = engine.device()->createTexture(patterned(240, 320, 255));
    sprite(backdrop, {120, 160}, 0);
    struct Case {
        Vec2 at;
        Size size;
        Color4B colour;
        bool mirrored; // scaled by -1 across: the renderer's other diagonal
        bool whole;    // on whole pixels: blended directly
    };
    const Case cases[] = {
        {{0, 0}, {240, 320}, {255, 255, 255, 96}, false, true},  // the flash over the whole screen
        {{0, 0}, {240, 320}, {255, 255, 255, 96}, true, true},   // and mirrored
        {{10, 20}, {50, 30}, {200, 40, 90, 1}, false, true},     // faint
        {{70, 20}, {50, 30}, {200, 40, 90, 254}, true, true},    // nearly opaque
        {{130, 20}, {50, 30}, {0, 120, 255, 255}, false, true},  // opaque
        {{-20, 100}, {60, 40}, {30, 200, 60, 150}, false, true}, // over the left edge
        {{200, 290}, {80, 70}, {90, 90, 10, 77}, true, true},    // over a corner
        {{100, 150}, {1, 1}, {250, 5, 5, 200}, false, true},     // one pixel
        {{60.5f, 200}, {40, 20}, {10, 10, 250, 120}, false, false},
        {{120, 200}, {40.25f, 20}, {10, 250, 10, 120}, true, false},
    };
    size_t whole = 0;
    for (const Case& c : cases) {
        auto* layer = scene->addChild(LayerColor::create(c.colour, c.size), 5);
        layer->setPosition(c.at);
        if (c.mirrored) layer->setScaleX(-1);
        whole += c.whole;
    }
    // Turned, a rectangle is no longer one.
    auto* turned = scene->addChild(LayerColor::create({255, 0, 255, 100}, {40, 40}), 5);
    turned->setPosition({150, 100});
    turned->setRotation(30);
    const size_t blended = engine.device()->rectsBlendedDirectly();
    Director::instance().drawScene();
    EXPECT_EQ(engine.device()->rectsBlendedDirectly() - blended, whole);
    // The flashes are translucent over every pixel of the screen.
    EXPECT_TRUE(drawnAsSdlDraws(0.5));
}

TEST_P(SoftwareShortcuts, AFullScreenOpaquePictureReplacesTheClearAndOnlyThatOne) {
    struct Case {
        Vec2 at;
        uint8_t opacity;
        const char* what;
    };
    const Case cases[] = {
        {{120, 160}, 255, "covers the screen"},
        {{121, 160}, 255, "one pixel short on the left"},
        {{120, 160}, 254, "not quite opaque"},
    };
    const RefPtr<Texture> full = engine.device()->createTexture(patterned(240, 320, 255));
    const RefPtr<Texture> half = engine.device()->createTexture(patterned(120, 160, 255));
    for (const Case& c : cases)
        for (bool stretched : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (stretched ? ", stretched from half the size" : ""));
            scene->removeAllChildren();
            sprite(stretched ? half : full, c.at, 0, stretched ? 2.0f : 1.0f)->setOpacity(c.opacity);
            EXPECT_TRUE(drawnAsSdlDraws());
        }
}

TEST_P(SoftwareShortcuts, StampsIntoATargetLeaveTheRenderersPixels) {
    const RefPtr<Texture> dotPicture = engine.device()->createTexture(patterned(34, 34));
    struct Case {
        float scale;
        Color3B tint;
        uint8_t opacity;
        BlendMode blend;
        const char* what;
    };
    const Case cases[] = {
        {0.7f, {255, 225, 255}, 255, BlendMode::Alpha, "the trace's tinted dot"},
        {0.7f, {255, 255, 255}, 255, BlendMode::Alpha, "untinted"},
        {1.9f, {200, 255, 90}, 140, BlendMode::Alpha, "larger and half clear"},
        {0.45f, {255, 255, 255}, 200, BlendMode::Additive, "additive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A stroke across the target, over its edges, with a flat square drawn in the middle of it.
        auto stroke = [&](bool shortcuts) {
            engine.device()->setShortcuts(shortcuts);
            auto target = RenderTexture::create(200, 150);
            target->clear({30, 60, 90, 200});
            auto dot = Sprite::createWithTexture(dotPicture.get());
            dot->setScale(c.scale);
            dot->setColor(c.tint);
            dot->setOpacity(c.opacity);
            dot->setBlendMode(c.blend);
            auto square = LayerColor::create({250, 10, 10, 128}, {30, 30});
            square->setPosition(80, 60);
            target->begin();
            for (int i = 0; i < 240; ++i) {
                dot->setPosition(-15.0f + float(i) * 0.97f, 160.0f - float(i) * 0.71f);
                target->drawNode(dot.get());
                if (i == 120) target->drawNode(square.get());
            }
            target->end();
            return target->newImage();
        };
        const Image own = stroke(false), fast = stroke(true);
        EXPECT_TRUE(testsupport::drawnAsSdlDraws(own, fast, deepestStack()));
    }
}

// Into a target (a share's capture), opaque pictures stretched to whole pixels go straight in, without
// a copy of their size, and leave the pixels of the renderer's copy blended: up, down, odd sizes, under
// and over translucent ones. Tinted, faded, off whole pixels or over an edge they are copied as before.
TEST_P(SoftwareShortcuts, OpaquePicturesStretchedIntoATargetLeaveTheRenderersPixels) {
    const RefPtr<Texture> opaque = engine.device()->createTexture(patterned(40, 30, 255));
    const RefPtr<Texture> clear = engine.device()->createTexture(patterned(37, 23));
    struct Case {
        Vec2 at; // the picture's centre
        float w, h;
        uint8_t opacity;
        bool straight; // stretched straight in
    };
    const Case cases[] = {
        {{100, 75}, 200, 150, 255, true},     // a background over the whole target
        {{40, 30}, 80, 60, 255, true},        // twice
        {{150.5f, 40.5f}, 53, 31, 255, true}, // odd, and down
        {{60.5f, 100.5f}, 17, 9, 255, true},
        {{120, 100}, 90, 50, 255, true},  // over the translucent picture below
        {{170, 120}, 41, 33, 200, false}, // faded
        {{30.5f, 120}, 41, 33, 255, false},
        {{195, 20}, 41, 33, 255, false}, // over an edge
    };
    auto capture = [&](bool shortcuts) {
        engine.device()->setShortcuts(shortcuts);
        auto target = RenderTexture::create(200, 150);
        target->clear({30, 60, 90, 200});
        target->begin();
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            auto s = Sprite::createWithTexture(opaque.get());
            s->setPosition(c.at);
            s->setScaleX(c.w / 40), s->setScaleY(c.h / 30);
            s->setOpacity(c.opacity);
            target->drawNode(s.get());
            if (i == 3) {
                auto over = Sprite::createWithTexture(clear.get());
                over->setPosition({120, 100});
                over->setScale(2);
                target->drawNode(over.get());
            }
        }
        target->end();
        return target->newImage();
    };
    const size_t straight = engine.device()->picturesStretchedIntoTargets();
    const Image fast = capture(true);
    size_t expected = 0;
    for (const Case& c : cases) expected += c.straight;
    EXPECT_EQ(engine.device()->picturesStretchedIntoTargets() - straight, expected);
    const Image own = capture(false);
    EXPECT_TRUE(testsupport::drawnAsSdlDraws(own, fast, 3));
}

// Pictures that keep turning (a new angle every frame, so no copy is made) are turned and blended
// straight into the screen: the renderer's own turn, box and rounding, at every kind of angle, size,
// flip, tint and position, over the screen's edges too. Whole quarter turns go SDL's way.
TEST_P(SoftwareShortcuts, PicturesTurningEveryFrameAreTurnedIntoTheScreenAsSdlTurnsThem) {
    const RefPtr<Texture> backdrop = engine.device()->createTexture(patterned(240, 320));
    sprite(backdrop, {120, 160}, 0);
    const RefPtr<Texture> pattern = engine.device()->createTexture(patterned(37, 22));
    const RefPtr<Texture> tall = engine.device()->createTexture(patterned(45, 90));
    const RefPtr<Texture> opaque = engine.device()->createTexture(patterned(30, 41, 255));
    struct Case {
        Vec2 at;
        float scale;
        bool flipX, flipY;
        Color3B tint;
        uint8_t opacity;
    };
    const Case cases[] = {
        {{60, 60}, 1, false, false, {255, 255, 255}, 255},
        {{130.3f, 70.6f}, 1.37f, false, false, {255, 255, 255}, 255},
        {{200, 240}, 2.2f, true, false, {255, 255, 255}, 255},
        {{40.5f, 250.25f}, 0.7f, false, true, {255, 255, 255}, 255},
        {{120, 160}, 1, true, true, {255, 140, 20}, 255},
        {{180, 100}, 1.6f, false, false, {255, 255, 255}, 120},
        {{2, 5}, 1.2f, false, false, {255, 255, 255}, 255},
        {{238, 318}, 1.9f, true, false, {90, 200, 255}, 200},
        {{-12, 170}, 1, false, false, {255, 255, 255}, 255},
        {{150, 330}, 2.5f, false, true, {255, 255, 255}, 255},
    };
    std::vector<Sprite*> turning;
    for (const Case& c : cases)
        for (const RefPtr<Texture>& tex : {pattern, tall, opaque}) {
            Sprite* s = sprite(tex,
                               c.at + (tex == pattern ? Vec2{}
                                       : tex == tall  ? Vec2{11, -7}
                                                      : Vec2{-5, 13}),
                               0, c.scale);
            s->setFlippedX(c.flipX);
            s->setFlippedY(c.flipY);
            s->setColor(c.tint);
            s->setOpacity(c.opacity);
            turning.push_back(s);
        }
    // Small sways about upright, steep and slight angles of either sign, whole turns and past them.
    const float angles[] = {0.37f, -1.85f,  1.0f,   3.3f,   -7.25f,  12.5f,  29.99f, -44.1f, 45,  61.7f,
                            89.5f, -90.25f, 133.3f, 179.2f, -200.6f, 271.4f, 359.9f, 90,     180, -270};
    const size_t copiesBefore = engine.device()->turnedCopiesMade();
    for (const float angle : angles) {
        SCOPED_TRACE("turned by " + std::to_string(angle));
        for (size_t i = 0; i < turning.size(); ++i) turning[i]->setRotation(angle + 0.5f * float(i % 3));
        engine.device()->setShortcuts(false);
        Director::instance().drawScene();
        const Image own = engine.device()->readScreen();
        engine.device()->setShortcuts(true);
        const size_t blitted = engine.device()->picturesBlittedDirectly();
        Director::instance().drawScene();
        EXPECT_TRUE(testsupport::drawnAsSdlDraws(own, engine.device()->readScreen(), deepestStack()));
        if (std::fmod(angle, 90.0f) != 0) {
            EXPECT_GE(engine.device()->picturesBlittedDirectly(), blitted + turning.size())
                << "not turned directly";
        }
    }
    EXPECT_EQ(engine.device()->turnedCopiesMade(), copiesBefore)
        << "copies made of pictures that kept turning";
}

// Scaled pictures are blended stretched straight into the screen, without a kept copy, as SDL comes to
// their pixels: at a whole size, or over an edge, its stretched copy blended unscaled; a hair below a
// whole size, that copy stretched again; at other sizes its own stretched blend. Sizes up and down (twice
// the size among them), odd ones, every edge, tints, opacity and additive blending; the shortcuts'
// frames are drawn first, so that no copy the renderer's own frames keep is found.
TEST_P(SoftwareShortcuts, StretchedPicturesBlendedWithoutCopiesLeaveTheRenderersPixels) {
    const RefPtr<Texture> backdrop = engine.device()->createTexture(patterned(240, 320));
    sprite(backdrop, {120, 160}, 0);
    const RefPtr<Texture> odd = engine.device()->createTexture(patterned(37, 23));
    const RefPtr<Texture> opaque = engine.device()->createTexture(patterned(40, 30, 255));
    struct Case {
        Vec2 at;
        float w, h; // the drawn size
        Color3B tint;
        uint8_t opacity;
        BlendMode blend;
    };
    const Case cases[] = {
        {{60, 60}, 74, 46, {255, 255, 255}, 255, BlendMode::Alpha},    // twice the size
        {{150, 60}, 53, 31, {255, 255, 255}, 255, BlendMode::Alpha},   // an odd scale up
        {{40, 150}, 19, 12, {255, 255, 255}, 255, BlendMode::Alpha},   // down
        {{90, 200}, 7, 5, {255, 255, 255}, 255, BlendMode::Alpha},     // far down
        {{200, 140}, 111, 69, {255, 255, 255}, 255, BlendMode::Alpha}, // three times
        {{2, 100}, 60, 40, {255, 255, 255}, 255, BlendMode::Alpha},    // over the left edge
        {{120, 3}, 61, 41, {255, 255, 255}, 255, BlendMode::Alpha},    // over the top
        {{238, 250}, 45, 33, {255, 255, 255}, 255, BlendMode::Alpha},  // over the right
        {{100, 318}, 45, 33, {255, 255, 255}, 255, BlendMode::Alpha},  // over the bottom
        {{0, 0}, 90, 70, {255, 255, 255}, 255, BlendMode::Alpha},      // over a corner
        {{2, 50}, 74, 46, {255, 255, 255}, 255, BlendMode::Alpha},     // twice the size, an odd column cut
        {{3.5f, 240}, 80, 60, {255, 255, 255}, 255, BlendMode::Alpha}, // the same for the opaque one
        {{160, 230}, 55, 35, {255, 140, 20}, 255, BlendMode::Alpha},   // tinted
        {{60, 260}, 81, 47, {255, 255, 255}, 120, BlendMode::Alpha},   // translucent
        {{230, 10}, 50, 50, {90, 200, 255}, 180, BlendMode::Alpha},    // tinted over an edge
        {{120, 120}, 66, 44, {255, 255, 255}, 255, BlendMode::Additive},
        {{190, 300}, 29, 17, {200, 255, 90}, 140, BlendMode::Additive},
        {{5, 315}, 70, 52, {255, 255, 255}, 255, BlendMode::Additive}, // additive over a corner
        // Not whole: SDL's own stretched blend, its scratch copy over an edge, and a hair below a whole
        // size, whose copy is stretched once more.
        {{150, 110}, 53.4f, 31.6f, {255, 255, 255}, 255, BlendMode::Alpha},
        {{235, 110}, 60.5f, 40.3f, {255, 255, 255}, 255, BlendMode::Alpha},
        {{70, 110}, 52.996f, 30.997f, {255, 255, 255}, 255, BlendMode::Alpha},
        {{110, 285}, 41.5f, 29.995f, {255, 255, 255}, 200, BlendMode::Alpha},
        {{4, 200}, 44.996f, 32.996f, {255, 255, 255}, 255, BlendMode::Alpha},
        {{180, 180}, 47.996f, 28.2f, {255, 200, 150}, 255, BlendMode::Additive},
    };
    for (const Case& c : cases)
        for (const RefPtr<Texture>& tex : {odd, opaque}) {
            Sprite* s = sprite(tex, c.at + (tex == opaque ? Vec2{5, 7} : Vec2{}), 0);
            s->setScaleX(c.w / float(tex->width()));
            s->setScaleY(c.h / float(tex->height()));
            s->setColor(c.tint);
            s->setOpacity(c.opacity);
            s->setBlendMode(c.blend);
        }
    // A picture far larger than the screen, held at one size: never copied, however long it is drawn.
    const RefPtr<Texture> large = engine.device()->createTexture(patterned(100, 90));
    sprite(large, {120, 160}, 0, 16.0f);
    const size_t copies = engine.device()->scaledCopiesMade(),
                 blitted = engine.device()->picturesBlittedDirectly();
    const Image fast = screen(true);
    EXPECT_EQ(engine.device()->scaledCopiesMade(), copies) << "copied while the size had not held";
    EXPECT_GE(engine.device()->picturesBlittedDirectly(), blitted + 2 * std::size(cases) + 1)
        << "not blended directly";
    const Image own = screen(false);
    EXPECT_TRUE(testsupport::drawnAsSdlDraws(own, fast, deepestStack()));
    // Drawn on at their sizes, blended from the copies now kept, the same pixels.
    engine.device()->setShortcuts(true);
    for (uint64_t i = 0; i < SdlRenderDevice::kScaledCopyHoldFrames + 60; ++i)
        Director::instance().drawScene();
    EXPECT_TRUE(drawnAsSdlDraws());
}

// A button's pulse passes whole sizes a frame at a time: it is blended stretched and copied at none of
// them; a size it rests at is copied once and the copy kept.
TEST_P(SoftwareShortcuts, APulsingPictureIsCopiedOnlyAtASizeItHolds) {
    const RefPtr<Texture> button = engine.device()->createTexture(patterned(140, 140));
    Sprite* s = sprite(button, {120, 160}, 0);
    s->runAction(repeatForever(sequence({scaleTo(0.2f, 1.1f), scaleTo(0.2f, 0.8f), scaleTo(0.2f, 1.0f)})));
    const size_t before = engine.device()->scaledCopiesMade();
    for (int frame = 0; frame < 300; ++frame) {
        engine.driver.frame();
        Director::instance().drawScene();
    }
    EXPECT_EQ(engine.device()->scaledCopiesMade(), before) << "copies made while the picture pulsed";
    s->stopAllActions();
    s->setScale(0.9f); // 126 x 126
    for (uint64_t i = 0; i < 3 * SdlRenderDevice::kScaledCopyHoldFrames; ++i)
        Director::instance().drawScene();
    EXPECT_EQ(engine.device()->scaledCopiesMade(), before + 1);
    EXPECT_TRUE(drawnAsSdlDraws());
    EXPECT_EQ(engine.device()->scaledCopiesMade(), before + 1) << "the held size's copy was not kept";
}

// A picture that sways (the hair under the dryer: turning to 1, -2 and 1 degrees, then resting at 1 for
// a while, every round) is turned as it is drawn at the angles it passes; only the angle it rests at is
// copied, once, and the copy is found again every round. A picture held at a new angle is copied once.
TEST_P(SoftwareShortcuts, ASwayingPictureIsCopiedOnlyWhereItRests) {
    const RefPtr<Texture> pattern = engine.device()->createTexture(patterned(90, 160));
    Sprite* hair = sprite(pattern, {120, 160}, 0);
    hair->setRotation(1);
    hair->runAction(repeatForever(sequence({rotateTo(0.5f, 1), rotateTo(0.5f, -2), rotateTo(0.5f, 1)})));
    const size_t before = engine.device()->turnedCopiesMade();
    for (int frame = 0; frame < 600; ++frame) { // six rounds and a half
        engine.driver.frame();
        Director::instance().drawScene();
    }
    EXPECT_EQ(engine.device()->turnedCopiesMade(), before + 1) << "copies made while the picture swayed";
    hair->stopAllActions();
    hair->setRotation(-1.25f);
    for (int frame = 0; frame < 30; ++frame) Director::instance().drawScene();
    EXPECT_EQ(engine.device()->turnedCopiesMade(), before + 2);
    EXPECT_TRUE(drawnAsSdlDraws());
    EXPECT_EQ(engine.device()->turnedCopiesMade(), before + 2) << "the held angle's copy was not kept";
}

INSTANTIATE_TEST_SUITE_P(Screens, SoftwareShortcuts,
                         ::testing::Values(uint32_t(SDL_PIXELFORMAT_ARGB8888),
                                           uint32_t(SDL_PIXELFORMAT_RGB888)),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return info.param == SDL_PIXELFORMAT_RGB888 ? std::string("XRGB")
                                                                         : std::string("ARGB");
                         });
