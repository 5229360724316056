// The game's sound switch as heard: the spa started with the switch on speaks its opening line over
// the music; started with the switch off it is silent (the music paused, the effects at volume 0),
// and a click the game plays regardless of the switch is silent too. Played on the loopback device.
// Depends on the headless engine, the game's road and scenes, the loopback helper and the asset pack.
#include "audio/loopback.h"

#include "frame/play_scene.h"
#include "shell/scene_table.h"
#include "state/globals.h"
#include "state/road.h"
#include "support/headless.h"

#include <gtest/gtest.h>

namespace {

using namespace audiotest;

TEST(SoundSwitch, TheSpaIsHeardWithTheSwitchOnAndSilentWithItOff) {
    struct Case {
        int music;
        bool heard;
    };
    const Case cases[] = {{1, true}, {0, false}, {1, true}};
    testsupport::HeadlessEngine engine;
    engine.driver.setDrawing(false);
    Loopback mix;
    auto& audio = eng::AudioEngine::instance();
    const auto opening = reference(solvane::kSpaFrame.openingVoice);
    ASSERT_FALSE(opening.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE("music " + std::to_string(c.music));
        solvane::resetGlobals();
        solvane::registerScenes();
        // The title starts the music, then the switch is set as the settings panel would.
        solvane::goTo(solvane::SceneId::Title);
        engine.driver.step(0.5f);
        solvane::music = c.music;
        audio.stopAllEffects();
        mix.render(0.1);
        solvane::goTo(solvane::SceneId::Spa);
        engine.driver.frame();
        const auto spa = mix.render(1.0);
        if (c.heard) {
            EXPECT_GT(correlation(spa, window(opening, 0, spa.size())), 0.9)
                << "the opening line is not heard";
            EXPECT_NEAR(gain(spa, window(opening, 0, spa.size())), 1.0, 0.1);
        } else {
            EXPECT_TRUE(silent(spa)) << "the spa sounds with the switch off";
            audio.playEffect("other Button_2.mp3"); // a click, played whatever the switch says
            EXPECT_TRUE(silent(mix.render(0.3)));
        }
        audio.stopAllEffects();
        audio.stopBackgroundMusic();
    }
}

} // namespace
