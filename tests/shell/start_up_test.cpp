// Start-up as a player meets it: the game starts on a German tablet, tells the host its language twice
// (the device index, then the game language the title settles on), saves the start-up settings, shows
// the title; going to the background silences it and coming back restores the volumes the sound switch
// allows; a re-created GL context keeps the running title.
#include "menus/main_screen.h"
#include "menus/menu_fixture.h"
#include "core/notification.h"
#include "core/settings.h"
#include "shell/game_app.h"

#include <jni.h>

#include <fstream>
#include <iterator>

// The renderer initialisation the host calls each time its GL surface is created.
extern "C" JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeInit(JNIEnv*, jclass, jint,
                                                                                       jint);

namespace {

using namespace solvane;

class StartUp : public menutest::LaunchedGame {
  protected:
    static eng::AudioEngine& audio() { return eng::AudioEngine::instance(); }
};

TEST_F(StartUp, AFirstStartOnAGermanDeviceSettlesOnGerman) {
    eng::setDeviceLanguageOverride("de");
    launch();

    // Stage 1 sends the device index of "de" (10); the title's stage 2 maps it to German (2).
    const std::vector<std::string> expected = {
        "GoogleAnalytics.setTrackerWithTrackingId(" + std::string(kAnalyticsTrackingId) + ")",
        "EngineHelper.getCurrentLanguage",
        "Solvane.call_multilang(10)",
        "GoogleAnalytics.sendScreen(Solvane_Main_Screen)",
    };
    auto calls = hostCalls();
    ASSERT_GE(calls.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4), expected);
    EXPECT_EQ(hostCallCount("Solvane.call_multilang(2)"), 1);
    EXPECT_EQ(LanguageID, 2);
    EXPECT_EQ(log.count("LanguageID IsLocalAppLanguage false 2"), 1);

    // The title runs, with German pictures.
    ASSERT_NE(layer<Main_Screen>(), nullptr);
    EXPECT_EQ(menutest::spritesShowing(scene(), "2_language.png").size(), 2u);
}

TEST_F(StartUp, ConfiguresTheDirectorForOneDesignPointPerWindowPoint) {
    struct Case {
        int w, h;
        eng::Vec2 designed; // where design (384, 512) lands
        float baseX, baseY, mean;
    };
    const Case cases[] = {
        {1536, 2048, {768, 1024}, 2.0f, 2.0f, 2.0f},
        {720, 1280, {360, 640}, 0.9375f, 1.25f, 1.09375f},
        {768, 1024, {384, 512}, 1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        app.reset();
        start(c.w, c.h);
        // The frame size is the surface's; start-up makes the design resolution the same.
        eng::Director::instance().setDesignResolutionSize({0, 0});
        launch();
        auto& d = eng::Director::instance();
        EXPECT_EQ(d.designResolutionSize(), eng::Size(float(c.w), float(c.h)));
        EXPECT_EQ(d.renderDevice(), engine->device());
        EXPECT_FALSE(d.displayStats());
        EXPECT_DOUBLE_EQ(d.animationInterval(), 1.0 / 60);
        EXPECT_EQ(design(384, 512), c.designed);
        EXPECT_FLOAT_EQ(baseScaleX(), c.baseX);
        EXPECT_FLOAT_EQ(baseScaleY(), c.baseY);
        EXPECT_FLOAT_EQ(meanScale(), c.mean);
    }
}

TEST_F(StartUp, WritesTheStartUpSettingsToStorage) {
    auto& settings = eng::UserDefault::instance();
    // What an earlier run may have left.
    settings.setFloat("Scale_Ratio", 0.9f);
    settings.setBool("Ad_Gravity_Bottom", true);
    settings.flush();
    launch();

    // On disk, not only in memory: a crash right after start-up keeps them.
    std::string text = fileText(settings.path());
    EXPECT_NE(text.find("Scale_Ratio\tfloat\t1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Ad_Gravity_Bottom\tbool\tfalse\n"), std::string::npos) << text;
    settings.open(settings.path());
    EXPECT_EQ(settings.getFloat("Scale_Ratio"), 1.0f);
    EXPECT_FALSE(settings.getBool("Ad_Gravity_Bottom"));
}

TEST_F(StartUp, BackgroundSilencesAndForegroundRestoresWhatTheSoundSwitchAllows) {
    struct Case {
        int music;
        float musicAfter, effectsAfter;
    };
    // On: the title's music (0.2) and its effects (0.5 since its first voice), as before the pause.
    const Case cases[] = {{1, 0.2f, 0.5f}, {0, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("music " + std::to_string(c.music));
        app.reset();
        start(768, 1024);
        music = c.music;
        launch();
        driver().step(1.0f);
        EXPECT_EQ(audio().isBackgroundMusicPlaying(), c.music == 1);

        driver().pause();
        EXPECT_EQ(audio().backgroundMusicVolume(), 0.0f);
        EXPECT_EQ(audio().effectsVolume(), 0.0f);
        EXPECT_FALSE(eng::Director::instance().isAnimating()) << "no frames in the background";
        EXPECT_EQ(audio().isBackgroundMusicPlaying(), c.music == 1) << "the music is silenced, not paused";
        // Nothing runs while in the background: no scheduled callback, no sound.
        size_t events = audio().events().size();
        driver().step(60.0f);
        EXPECT_EQ(audio().events().size(), events);

        driver().resume();
        EXPECT_TRUE(eng::Director::instance().isAnimating());
        EXPECT_EQ(audio().backgroundMusicVolume(), c.musicAfter);
        EXPECT_EQ(audio().effectsVolume(), c.effectsAfter);
    }
}

TEST_F(StartUp, AReCreatedGLContextKeepsTheRunningSceneAndPostsOnce) {
    launch();
    driver().step(1.5f);
    eng::Scene* title = scene();
    Main_Screen* layerBefore = layer<Main_Screen>();
    ASSERT_NE(layerBefore, nullptr);
    auto& centre = eng::NotificationCenter::instance();
    centre.setRecording(true);
    int heard = 0;
    int observer = centre.addObserver(kEventComeToForeground, [&] { ++heard; });
    clearHostCalls();

    // The host's renderer initialisation again, with the director's GL view in place.
    Java_com_quillmarsh_engine_EngineRenderer_nativeInit(nullptr, nullptr, 768, 1024);
    driver().step(0.5f);
    centre.removeObserver(observer);

    EXPECT_EQ(heard, 1);
    EXPECT_EQ(std::count(centre.posted().begin(), centre.posted().end(), kEventComeToForeground), 1);
    centre.setRecording(false);
    EXPECT_EQ(scene(), title);
    EXPECT_EQ(layer<Main_Screen>(), layerBefore);
    EXPECT_EQ(hostCallCount("GoogleAnalytics.sendScreen(Solvane_Main_Screen)"), 0) << "no new title";
    EXPECT_EQ(log.count("LanguageID IsLocalAppLanguage"), 1) << "only the first title decided";
}

} // namespace
