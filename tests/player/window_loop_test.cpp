// The desktop platform's frame loop as a window shows it: a window of another shape than the design
// area shows the scene letterboxed with nothing of it in the black bars, and a paused game's window is
// drawn again when the window system uncovers it (and only then). Headless, on the platform's own loop.
#include "core/director.h"
#include "core/layer.h"
#include "core/render.h"
#include "sdl/sdl_platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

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

} // namespace
