// The finger trace: the target and the dot as the hair scenes get them, the dots one stamp per unit of
// distance, one draw per movement looking like a draw per dot, and the wipe.
// Depends on the trace painter, the design space and the headless engine.
#include "frame/trace_painter.h"
#include "hair/hair_views.h"
#include "state/design.h"
#include "support/headless.h"

#include "core/layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

using namespace eng;
using solvane::TracePainter;

namespace {

constexpr Color4B kTint{255, 225, 255, 255};

// A soft round dot whose alpha falls off towards the rim, so overlapping stamps show every stamp.
Image softDot(int size) {
    Image img{size, size, std::vector<uint8_t>(size_t(size) * size * 4)};
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            uint8_t* p = &img.rgba[(size_t(y) * size + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(d >= 1 ? 0 : 200 * (1 - d));
        }
    return img;
}

Image solidPixel() {
    return {1, 1, {255, 255, 255, 255}};
}

bool fullyTransparent(const Image& img) {
    for (uint8_t b : img.rgba)
        if (b != 0) return false;
    return true;
}

class Trace : public ::testing::Test {
  protected:
    explicit Trace(int w = 768, int h = 1024) : engine(w, h) {
        scene = Layer::create();
        painter.createTrace(scene.get(), solvane::hairStyle(1).traits.traceDotZ);
    }
    // The dot drawn with a picture of the test's own, at scale 1 when it is a single pixel.
    void useDot(const Image& picture, float scale) {
        dotTexture = engine.device()->createTexture(picture);
        painter.traceDot->setTexture(dotTexture.get());
        painter.traceDot->setScale(scale);
    }
    Image target() { return painter.traceTarget->newImage(); }

    testsupport::HeadlessEngine engine;
    RefPtr<Layer> scene;
    TracePainter painter;
    RefPtr<Texture> dotTexture;
};

// --- set-up ---------------------------------------------------------------------------------------

class TraceOnATallPhone : public Trace {
  protected:
    TraceOnATallPhone() : Trace(720, 1280) {}
};

TEST_F(TraceOnATallPhone, TargetIsFullSizeUnscaledAndTheDotHidesOffScreen) {
    RenderTexture* rt = painter.traceTarget.get();
    EXPECT_EQ(rt->pixelsWide(), 768);
    EXPECT_EQ(rt->pixelsHigh(), 1024);
    EXPECT_EQ(rt->position(), (Vec2{384, 512})) << "placed in window units, not design units";
    EXPECT_EQ(rt->parent(), scene.get());
    EXPECT_EQ(rt->zOrder(), 26);
    EXPECT_TRUE(fullyTransparent(target()));

    Sprite* dot = painter.traceDot.get();
    EXPECT_EQ(dot->parent(), scene.get());
    EXPECT_EQ(dot->zOrder(), -10);
    EXPECT_FLOAT_EQ(dot->scaleX(), 0.7f * solvane::meanScale());
    EXPECT_FLOAT_EQ(dot->scaleY(), 0.7f * solvane::meanScale());
    EXPECT_EQ(dot->opacity(), 255);
    EXPECT_EQ(dot->position(), solvane::design(-10, -10));
}

// --- stamping -------------------------------------------------------------------------------------

struct StampCase {
    const char* name;
    Vec2 start, end;          // window units; pixel centres, so a 1 x 1 stamp covers one pixel
    std::vector<Vec2> stamps; // where the dots land
};
std::ostream& operator<<(std::ostream& os, const StampCase& c) {
    return os << c.name;
}

class TraceStamps : public Trace, public ::testing::WithParamInterface<StampCase> {};

TEST_P(TraceStamps, OneDotPerUnitFromTheStartTheLastWithinAUnitOfTheEnd) {
    const StampCase& c = GetParam();
    useDot(solidPixel(), 1);
    painter.drow(c.start, c.end);
    Image img = target();

    int stamped = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) stamped += img.pixel(x, y).a != 0;
    EXPECT_EQ(stamped, int(c.stamps.size()));
    for (Vec2 p : c.stamps) {
        int row = img.height - 1 - int(p.y); // rows run down from the top
        EXPECT_EQ(img.pixel(int(p.x), row), kTint) << "no tinted dot at " << p.x << ", " << p.y;
    }
    EXPECT_EQ(painter.traceDot->position(), c.stamps.empty() ? solvane::design(-10, -10) : c.stamps.back());
}

INSTANTIATE_TEST_SUITE_P(
    Segments, TraceStamps,
    ::testing::Values(
        // 2.5 units: t = 0, 0.4 and 0.8.
        StampCase{"TwoAndAHalfUnits",
                  {100.5f, 200.5f},
                  {103, 200.5f},
                  {{100.5f, 200.5f}, {101.5f, 200.5f}, {102.5f, 200.5f}}},
        // The strokes paint from the finger back to where it was.
        StampCase{"Backwards",
                  {103.5f, 200.5f},
                  {101, 200.5f},
                  {{103.5f, 200.5f}, {102.5f, 200.5f}, {101.5f, 200.5f}}},
        StampCase{"Upwards", {50.5f, 10.5f}, {50.5f, 12.5f}, {{50.5f, 10.5f}, {50.5f, 11.5f}}},
        StampCase{"JustOverOneUnit", {7.5f, 7.5f}, {8.6f, 7.5f}, {{7.5f, 7.5f}, {8.5f, 7.5f}}},
        StampCase{"NoLength", {300.5f, 300.5f}, {300.5f, 300.5f}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Trace, ZeroLengthSegmentLeavesEarlierStampsAsTheyWere) {
    useDot(softDot(24), 1);
    painter.drow({200, 300}, {260, 340});
    Image before = target();
    ASSERT_FALSE(fullyTransparent(before));
    painter.drow({260, 340}, {260, 340});
    EXPECT_EQ(target().rgba, before.rgba);
}

// One draw for all the dots of a movement must look exactly like a draw per dot.
TEST_F(Trace, AMovementLooksLikeTheDotDrawnOncePerStamp) {
    useDot(softDot(34), 0.7f * solvane::meanScale());
    const std::vector<Vec2> finger = {
        {120, 700}, {180.25f, 640.5f}, {181, 641}, {300.7f, 500.3f}, {305, 320}};
    for (size_t i = 1; i < finger.size(); ++i) painter.drow(finger[i], finger[i - 1]);

    auto reference = RenderTexture::create(768, 1024);
    Sprite* dot = painter.traceDot.get();
    dot->setColor({kTint.r, kTint.g, kTint.b});
    reference->begin();
    for (size_t i = 1; i < finger.size(); ++i) {
        Vec2 start = finger[i], end = finger[i - 1];
        float d = start.distance(end);
        for (int k = 0; float(k) < d; ++k) {
            dot->setPosition(start + (end - start) * (float(k) / d));
            reference->drawNode(dot);
        }
    }
    reference->end();
    Image expected = reference->newImage();
    ASSERT_FALSE(fullyTransparent(expected));
    EXPECT_EQ(target().rgba, expected.rgba);
}

// --- wiping ---------------------------------------------------------------------------------------

TEST_F(Trace, WipeLeavesTheTargetFullyTransparentAndTheScreenAsBefore) {
    auto running = Scene::create();
    scene->addChild(LayerColor::create({40, 90, 160, 255})); // the background, above the dot itself
    running->addChild(scene);
    Director::instance().runWithScene(running);
    useDot(softDot(34), 0.7f);
    engine.driver.frame();
    Image plain = engine.device()->readScreen();

    painter.drow({384, 512}, {300, 400});
    engine.driver.frame();
    ASSERT_NE(engine.device()->readScreen().rgba, plain.rgba) << "the trace shows";

    painter.wipeTrace();
    EXPECT_TRUE(fullyTransparent(target()));
    engine.driver.frame();
    EXPECT_EQ(engine.device()->readScreen().rgba, plain.rgba);
}

} // namespace
