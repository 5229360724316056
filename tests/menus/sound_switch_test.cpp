// The sound switch as a player leaves it: muted on the title, no later scene, pause or resume makes
// anything louder until it is switched on again, and the game starts muted the next time; a settings
// file from before the switch was kept still reads. Depends on the menu fixture, GameApp and the
// settings.
#include "menu_fixture.h"

#include "core/settings.h"
#include "menus/main_screen.h"
#include "state/settings_keys.h"

using namespace solvane;
using menutest::centreOf;

namespace {

class SoundSwitch : public menutest::LaunchedGame {
  protected:
    void SetUp() override {
        LaunchedGame::SetUp();
        MENUS_NEED_PICTURES();
    }
    // Starts the game on the title and lets its entrance finish.
    void launchToRest() {
        launch();
        driver().step(3.0f);
    }
    // A fresh process on the same writable directory: the settings file is what a new start reads.
    void restart() {
        app.reset();
        const std::string path = eng::UserDefault::instance().path();
        start(768, 1024);
        eng::UserDefault::instance().open(path);
        launchToRest();
    }
    eng::MenuItemImage* panelItem(int tag) const {
        for (auto* i : menutest::nodesOf<eng::MenuItemImage>(layer<Main_Screen>()))
            if (i->tag() == tag) return i;
        return nullptr;
    }
    void pressSoundButton() {
        driver().tap(centreOf(panelItem(1000))); // the settings button slides it out
        driver().step(1.1f);
        driver().tap(centreOf(panelItem(1002)));
        driver().step(0.1f);
    }
    static eng::AudioEngine& audio() { return eng::AudioEngine::instance(); }
};

} // namespace

TEST_F(SoundSwitch, OnceMutedNoSceneOrResumeRaisesAVolume) {
    launchToRest();
    pressSoundButton();
    ASSERT_EQ(music, 0);
    const float effectsAtMute = audio().effectsVolume();
    clearSounds();

    // Every scene of the road, each paused and resumed as a window losing and regaining its focus.
    struct Stop {
        SceneId scene;
        int style;
    };
    const Stop road[] = {{SceneId::Selection, 0},
                         {SceneId::Spa, 0},
                         {SceneId::Hair, 1},
                         {SceneId::Hair, 4},
                         {SceneId::Title, 0}};
    for (const Stop& stop : road) {
        SCOPED_TRACE(sceneClassName(stop.scene, stop.style));
        open(stop.scene, stop.style);
        driver().step(4.0f);
        driver().pause();
        driver().resume();
        driver().step(1.0f);
    }
    ASSERT_FALSE(audio().events().empty());
    for (const eng::AudioEvent& e : audio().events()) {
        EXPECT_EQ(e.musicVolume, 0.0f) << "after event " << int(e.kind) << " " << e.file;
        EXPECT_LE(e.effectsVolume, effectsAtMute) << "after event " << int(e.kind) << " " << e.file;
        if (e.kind == eng::AudioEvent::EffectPlay && e.effectsVolume > 0) {
            EXPECT_EQ(e.file, "other Button_2.mp3") << "only a button's click may be heard";
        }
    }

    // Switched on again on the title: its music at the title's volume, started since none was running.
    clearSounds();
    pressSoundButton();
    EXPECT_EQ(music, 1);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), 0.2f);
    EXPECT_EQ(panelItem(1002)->pictureFile(), "sound-on-button.png");
}

TEST_F(SoundSwitch, ResumeBringsBackTheVolumesOfThePauseNotLouder) {
    launchToRest();
    const float musicBefore = audio().backgroundMusicVolume(), effectsBefore = audio().effectsVolume();
    ASSERT_FLOAT_EQ(musicBefore, 0.2f) << "the title's music";
    // Focus lost twice before it comes back: the second pause must not be taken for the volumes.
    driver().pause();
    driver().pause();
    driver().resume();
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), musicBefore);
    EXPECT_FLOAT_EQ(audio().effectsVolume(), effectsBefore);
    // A resume without a pause before it changes nothing.
    clearSounds();
    driver().resume();
    for (const eng::AudioEvent& e : audio().events())
        EXPECT_NE(e.kind, eng::AudioEvent::MusicVolume) << "no volume set by a resume without a pause";
}

TEST_F(SoundSwitch, TheChoiceIsKeptAcrossStartsAndAnOldFileStillReads) {
    // A file from before the switch was kept: the language choice in it, no sound key.
    auto& settings = eng::UserDefault::instance();
    settings.setBool(keys::kIsLocalAppLanguage, true);
    settings.setInt(keys::kMyMultiLanguageID, 1);
    ASSERT_TRUE(settings.flush());
    ASSERT_EQ(fileText(settings.path()).find(keys::kIsSoundOn), std::string::npos);
    restart();
    EXPECT_EQ(music, 1) << "no key: the sound is on, as on a first start";
    EXPECT_EQ(LanguageID, 1) << "the rest of the old file reads as before";
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());

    pressSoundButton();
    EXPECT_NE(fileText(settings.path()).find(std::string(keys::kIsSoundOn) + "\tbool\tfalse"),
              std::string::npos)
        << "written at once";

    restart();
    EXPECT_EQ(music, 0) << "the next start is muted";
    EXPECT_EQ(panelItem(1002)->pictureFile(), "sound-off-button.png");
    for (const eng::AudioEvent& e : audio().events())
        EXPECT_NE(e.kind, eng::AudioEvent::MusicPlay) << "no title music on a muted start";

    pressSoundButton();
    restart();
    EXPECT_EQ(music, 1);
    EXPECT_EQ(panelItem(1002)->pictureFile(), "sound-on-button.png");
}
