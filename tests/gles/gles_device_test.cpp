// The GLES device on its own: the contexts it refuses, the blend modes' pixels, render targets read
// back rows top first, batches (one call for a cloud of one picture, order kept where draws overlap),
// GL errors reported once, a texture that outlives its device. Mesa's software GLES through EGL.
#include "core/log.h"
#include "core/render_texture.h"
#include "gles/egl_offscreen.h"
#include "gles/gles_render_device.h"
#include "picture/picture_decoding.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace eng;

namespace {

// Two triangles covering the box (x, y, w, h) in target pixels, in one colour, texture 0..1.
std::vector<Vertex> quad(float x, float y, float w, float h, Color4B c) {
    return {
        {{x, y + h}, c, {0, 1}}, {{x + w, y + h}, c, {1, 1}}, {{x + w, y}, c, {1, 0}}, {{x, y}, c, {0, 0}}};
}
const int kQuad[6] = {0, 1, 2, 0, 2, 3};

class GlesDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        setLogToStderr(false);
        egl = EglOffscreen::create(64, 48);
        ASSERT_NE(egl, nullptr) << "no EGL pbuffer context on this machine";
        device = GlesRenderDevice::create(64, 48);
        ASSERT_NE(device, nullptr);
    }
    void TearDown() override { setLogToStderr(true); }
    void draw(Texture* tex, const std::vector<Vertex>& v, BlendMode b) {
        std::vector<int> idx;
        for (size_t q = 0; q < v.size() / 4; ++q)
            for (int k : kQuad) idx.push_back(int(q * 4) + k);
        device->drawTriangles(tex, v.data(), int(v.size()), idx.data(), int(idx.size()), b);
    }
    LogCapture log;
    std::unique_ptr<EglOffscreen> egl;
    std::unique_ptr<GlesRenderDevice> device;
};

} // namespace

TEST(GlesContexts, NoContextAndADesktopGlContextAreRefusedWithOneClearLine) {
    setLogToStderr(false);
    LogCapture log;
    eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    EXPECT_EQ(GlesRenderDevice::create(32, 32), nullptr);
    EXPECT_EQ(log.count("no GL context is current on this thread"), 1);

    // A desktop OpenGL context on the same pbuffer kind.
    auto es = EglOffscreen::create(16, 16);
    ASSERT_NE(es, nullptr);
    EGLDisplay display = eglGetCurrentDisplay();
    EGLConfig config = nullptr;
    EGLint found = 0;
    const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                             EGL_NONE};
    if (!eglBindAPI(EGL_OPENGL_API) || !eglChooseConfig(display, wanted, &config, 1, &found) || !found)
        GTEST_SKIP() << "EGL has no desktop OpenGL here";
    EGLint pbuffer[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
    EGLSurface glSurface = eglCreatePbufferSurface(display, config, pbuffer);
    EGLContext gl = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    ASSERT_NE(gl, EGL_NO_CONTEXT);
    ASSERT_TRUE(eglMakeCurrent(display, glSurface, glSurface, gl));
    EXPECT_EQ(GlesRenderDevice::create(16, 16), nullptr);
    EXPECT_EQ(log.count("is not OpenGL ES 2.0 or later; the GLES device refuses it"), 1);
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, gl);
    eglDestroySurface(display, glSurface);
    eglBindAPI(EGL_OPENGL_ES_API);
    setLogToStderr(true);
}

TEST_F(GlesDevice, BlendModesGiveTheSoftwareRenderersStraightAlphaPixels) {
    // Over a target cleared to (200, 100, 50, 128), a quad of (250, 240, 230) with alpha 64.
    struct Case {
        BlendMode blend;
        Color4B expected;
    };
    const Case cases[] = {
        // rgb = s*a + d*(1-a), a = a + da*(1-a)
        {BlendMode::Alpha, {213, 135, 95, 160}},
        // rgb = s*a + d, alpha kept
        {BlendMode::Additive, {255, 160, 108, 128}},
        // copied
        {BlendMode::Opaque, {250, 240, 230, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.blend));
        auto target = device->createTarget(8, 8);
        ASSERT_NE(target, nullptr);
        device->setTarget(target.get());
        device->clear({200, 100, 50, 128});
        draw(nullptr, quad(0, 0, 8, 8, {250, 240, 230, 64}), c.blend);
        device->setTarget(nullptr);
        const Color4B got = device->readPixels(target.get()).pixel(4, 4);
        EXPECT_NEAR(got.r, c.expected.r, 1);
        EXPECT_NEAR(got.g, c.expected.g, 1);
        EXPECT_NEAR(got.b, c.expected.b, 1);
        EXPECT_NEAR(got.a, c.expected.a, 1);
    }
}

TEST_F(GlesDevice, TargetsReadBackTopRowFirstAndTheScreenToo) {
    auto target = device->createTarget(10, 6);
    ASSERT_NE(target, nullptr);
    device->setTarget(target.get());
    // Target pixels are y down: row 0 is the top.
    draw(nullptr, quad(0, 0, 10, 2, {255, 0, 0, 255}), BlendMode::Opaque);
    device->setTarget(nullptr);
    Image img = device->readPixels(target.get());
    EXPECT_EQ(img.pixel(5, 0), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(img.pixel(5, 5), (Color4B{0, 0, 0, 0})) << "a target starts transparent";

    device->clear({0, 0, 0, 255});
    draw(nullptr, quad(0, 0, 64, 4, {0, 255, 0, 255}), BlendMode::Opaque);
    Image screen = device->readScreen();
    EXPECT_EQ(screen.pixel(30, 1), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(screen.pixel(30, 40), (Color4B{0, 0, 0, 255}));
}

TEST_F(GlesDevice, ACloudOfOnePictureIsOneCallAndOverlappingDrawsKeepTheirOrder) {
    Image white{2, 2, std::vector<uint8_t>(16, 255)};
    auto a = device->createTexture(white), b = device->createTexture(white);
    device->setTarget(nullptr);
    device->clear({0, 0, 0, 255});
    std::vector<Vertex> cloud;
    for (int i = 0; i < 50; ++i) {
        auto q = quad(float(i % 10) * 6, float(i / 10) * 6, 5, 5, {255, 255, 255, 128});
        cloud.insert(cloud.end(), q.begin(), q.end());
    }
    draw(a.get(), cloud, BlendMode::Additive);
    device->present();
    EXPECT_EQ(device->drawCallsLastFrame(), 1);

    // a, b beside it, a again elsewhere: the two a's go together. Then b over the second a: its own call,
    // and drawn after it.
    device->setTarget(nullptr);
    device->clear({0, 0, 0, 255});
    draw(a.get(), quad(0, 0, 10, 10, {255, 0, 0, 255}), BlendMode::Alpha);
    draw(b.get(), quad(20, 0, 10, 10, {0, 0, 255, 255}), BlendMode::Alpha);
    draw(a.get(), quad(40, 0, 10, 10, {255, 0, 0, 255}), BlendMode::Alpha);
    draw(b.get(), quad(42, 2, 6, 6, {0, 255, 0, 255}), BlendMode::Alpha);
    Image screen = device->readScreen();
    device->present();
    EXPECT_EQ(device->drawCallsLastFrame(), 2);
    EXPECT_EQ(screen.pixel(5, 5), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(screen.pixel(25, 5), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(screen.pixel(45, 5), (Color4B{0, 255, 0, 255})) << "the later draw stays on top";
    EXPECT_EQ(screen.pixel(41, 1), (Color4B{255, 0, 0, 255}));
}

TEST_F(GlesDevice, AGlErrorIsReportedOnceAndDrawingGoesOn) {
    for (int frame = 0; frame < 3; ++frame) {
        glEnable(0x1234); // not a capability: GL_INVALID_ENUM
        device->setTarget(nullptr);
        device->clear({0, 0, 0, 255});
        draw(nullptr, quad(0, 0, 8, 8, {255, 255, 255, 255}), BlendMode::Alpha);
        device->present();
    }
    EXPECT_EQ(log.count("GL error 0x0500"), 1);
    EXPECT_EQ(device->readScreen().pixel(4, 4), (Color4B{255, 255, 255, 255}));
}

TEST_F(GlesDevice, PicturesAreDecodedOnceAndATextureMayOutliveItsDevice) {
    Image img{3, 2, std::vector<uint8_t>(24, 0)};
    img.rgba[0] = 255, img.rgba[3] = 255;
    const std::vector<uint8_t> png = encodePng(img);
    auto pic = device->createTexture(eng::AssetBytes(png), "dot.png");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->width(), 3);
    EXPECT_EQ(device->createTexture(eng::AssetBytes(std::vector<uint8_t>{1, 2, 3}), "broken.png"), nullptr);
    device.reset();
    pic = nullptr; // released after the device: forgotten, not deleted on a dead device
}

TEST_F(GlesDevice, SaysItDecodesAheadOnlyWhenItsPicturesDecodeOnWorkers) {
    const std::pair<DecodeTiming, bool> cases[] = {
        {DecodeTiming::AtCreation, false}, {DecodeTiming::OnFirstUse, false}, {DecodeTiming::Ahead, true}};
    for (auto [timing, ahead] : cases) {
        device->setDecodeTiming(timing);
        EXPECT_EQ(device->decodesAhead(), ahead) << int(timing);
    }
}
