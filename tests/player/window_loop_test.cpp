// The desktop platform's frame loop as a window shows it: a window of another shape than the design
// area shows the scene letterboxed with nothing of it in the black bars, and a paused game's window is
// drawn again when the window system uncovers it (and only then). Headless, on the platform's own loop.
// And the window's frame schedule: when the next frame is due after frames on time, late or stalled.
#include "core/director.h"
#include "core/layer.h"
#include "core/render.h"
#include "sdl/sdl_platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr eng::Color4B kRed{230, 30, 40, 255}, kBlue{30, 40, 230, 255}, kBlack{0, 0, 0, 255};

class WindowLoop : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::PlatformConfig config;
        config.headless = true;
        config.width = 400;
        config.height = 300;
        ASSERT_TRUE(platform.open(config));
        auto& d = eng::Director::instance();
        // A portrait design area in a landscape window: bars left and right, 125 pixels each.
        d.setDesignResolutionSize({150, 300});
        auto layer = eng::Layer::create();
        // Far larger than the design area, as a tool strip's next pages or a hose reach out of it.
        auto colour = eng::LayerColor::create(kRed, {2000, 2000});
        colour->setPosition({-900, -900});
        paint = layer->addChild(colour);
        d.runWithScene(eng::Scene::createWith(layer));
    }
    eng::Color4B at(int x, int y) {
        const eng::Image screen = platform.device()->readScreen();
        return screen.pixel(x, y);
    }
    void paintWith(eng::Color4B c) {
        paint->setColor({c.r, c.g, c.b});
        paint->setOpacity(c.a);
    }
    static void expose() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_EXPOSED;
        SDL_PushEvent(&e);
    }

    eng::SdlPlatform platform;
    eng::Node* paint = nullptr;
};

TEST_F(WindowLoop, NothingOfTheSceneShowsInTheLetterboxBars) {
    ASSERT_TRUE(platform.frame());
    struct Probe {
        int x, y;
        eng::Color4B expected;
    };
    const Probe probes[] = {{10, 150, kBlack}, {120, 10, kBlack}, {390, 290, kBlack}, {280, 150, kBlack},
                            {130, 150, kRed},  {200, 5, kRed},    {270, 294, kRed}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(at(p.x, p.y), p.expected);
    }
}

TEST_F(WindowLoop, APausedWindowIsDrawnAgainWhenUncovered) {
    ASSERT_TRUE(platform.frame());
    ASSERT_EQ(at(200, 150), kRed);
    eng::Director::instance().stopAnimation(); // the window lost its focus
    paintWith(kBlue);
    ASSERT_TRUE(platform.frame());
    EXPECT_EQ(at(200, 150), kRed) << "a paused game draws no frames of its own";
    expose();
    ASSERT_TRUE(platform.frame());
    EXPECT_EQ(at(200, 150), kBlue) << "uncovered, the window shows the scene as it stands";
    EXPECT_EQ(at(10, 150), kBlack) << "letterboxed as ever";
    paintWith(kRed);
    ASSERT_TRUE(platform.frame());
    EXPECT_EQ(at(200, 150), kBlue) << "once: the next frame of a paused game draws nothing again";
    eng::Director::instance().startAnimation();
}

// Frames of 100 ticks: each case starts frames at the given times and asks for the wait at one more.
TEST(FrameSchedule, TheNextFrameIsDueOneIntervalAfterTheLastWasDue) {
    struct Case {
        const char* what;
        std::vector<uint64_t> starts;
        uint64_t askedAt, wait;
    };
    const Case cases[] = {
        {"no frame yet: the first is due at once", {}, 5000, 0},
        {"after the first frame, an interval after it", {1000}, 1040, 60},
        {"frames on time keep the schedule", {1000, 1100, 1200}, 1210, 90},
        {"a frame started a little late: the next wait is shorter", {1000, 1130}, 1150, 50},
        {"late frames in a row do not add up", {1000, 1130, 1260}, 1260, 40},
        {"past its time, a frame is due at once", {1000}, 1150, 0},
        {"after a stall the schedule starts again from the late frame", {1000, 1500}, 1510, 90},
        {"an interval late counts as a stall", {1000, 1200}, 1200, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::FrameSchedule schedule;
        schedule.interval = 100;
        for (uint64_t at : c.starts) schedule.start(at);
        EXPECT_EQ(schedule.waitAt(c.askedAt), c.wait);
    }
}

} // namespace
