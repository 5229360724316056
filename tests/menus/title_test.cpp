// The title scene as a player meets it: the entrance, the title tap, the play button, the language
// button, the attention cycle, the idle prompts, the sound switch at creation and the back key.
// Depends on the menu fixture, the title, selection and popup scenes and the host bridge.
#include "menu_fixture.h"

#include "bridge/demo_class.h"
#include "core/device.h"
#include "core/label.h"
#include "core/settings.h"
#include "menus/hair_style_select_view.h"
#include "menus/language_selection.h"
#include "menus/main_screen.h"

#include <cmath>

using namespace solvane;
using menutest::centreOf;
using menutest::idlePromptsPlayed;

namespace {

class TitleScene : public menutest::MenuFixture {
  public: // the case tables reach these through the fixture
    void SetUp() override {
        MenuFixture::SetUp();
        MENUS_NEED_PICTURES();
    }
    eng::Sprite* playButton() const { return sprite("play-button.png"); }
    eng::Sprite* languageButton() const { return sprite("multi_btn1.png"); }
    // The title picture shows twice: the invisible copy's box is the title's touch region.
    eng::Sprite* titlePicture(bool visible) const {
        for (auto* s : menutest::spritesShowing(scene(), "10_language.png"))
            if (s->isVisible() == visible) return s;
        return nullptr;
    }
    eng::Sprite* titleRegion() const { return titlePicture(false); }
    eng::Sprite* title() const { return titlePicture(true); }
    bool titleWiggling() const { return std::fabs(title()->rotation()) > 1.0f; }
};

} // namespace

TEST_F(TitleScene, EntranceThenPlayButtonLeadsToTheStyleSelection) {
    open(solvane::SceneId::Title);
    EXPECT_EQ(hostCallCount("GoogleAnalytics.sendScreen(Solvane_Main_Screen)"), 1);
    EXPECT_EQ(hostCallCount("Solvane.call_multilang(10)"), 1);

    // The music starts at once, quietly; the spoken title comes half a second later.
    auto& audio = eng::AudioEngine::instance();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.2f);
    EXPECT_EQ(timesPlayed("solvane.mp3"), 0);
    driver().step(0.5f);
    EXPECT_EQ(timesPlayed("solvane.mp3"), 1);

    // After the entrance the title, the play button and the language button rest in their places.
    driver().step(2.5f);
    EXPECT_EQ(title()->position(), design(400, 760));
    EXPECT_NEAR(playButton()->position().x, 340, 0.01);
    EXPECT_NEAR(playButton()->position().y, 425, 0.01);
    EXPECT_NEAR(languageButton()->position().x, 268, 0.01);
    EXPECT_NEAR(languageButton()->position().y, 204, 0.01);
    EXPECT_FALSE(titleRegion()->isVisible());
    ASSERT_NE(sprite("Main_Screenbg.png"), nullptr);
    ASSERT_NE(sprite("main_Screen_character.png"), nullptr);

    clearSounds();
    driver().tap(centreOf(playButton()));
    EXPECT_EQ(timesPlayed("Play Button_2.mp3"), 1);
    EXPECT_NE(playButton()->scaleX(), playButton()->scaleY()) << "the play button squashes";
    driver().step(0.5f);
    EXPECT_EQ(timesPlayed("Partical.mp3"), 1);
    auto* particles = menutest::nodesOf<eng::ParticleSystem>(scene()).front();
    EXPECT_TRUE(particles->isActive());
    EXPECT_EQ(particles->position(), playButton()->position());

    driver().step(0.55f);
    EXPECT_NE(layer<Hair_Style_Select_View>(), nullptr) << "the selection follows one second after the touch";
    EXPECT_EQ(hostCallCount("GoogleAnalytics.sendScreen(Solvane_Hair_Style_Select_View)"), 1);
}

TEST_F(TitleScene, EachRegionReactsOnItsOwn) {
    struct Case {
        const char* name;
        bool onTitle, onPlay, onLanguage;
    };
    const Case cases[] = {
        {"title only", true, false, false},
        {"play button only", false, true, false},
        {"language button only", false, false, true},
        {"title and play button", true, true, false},
        {"title and language button", true, false, true},
        {"nothing", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(768, 1024);
        runTitleAtRest();
        // Regions that should share the touch are brought under the title's region.
        const eng::Vec2 titleSpot = centreOf(titleRegion());
        if (c.onPlay && c.onTitle) playButton()->setPosition(titleSpot);
        if (c.onLanguage && c.onTitle) languageButton()->setPosition(titleSpot);
        eng::Vec2 at = c.onTitle      ? titleSpot
                       : c.onPlay     ? centreOf(playButton())
                       : c.onLanguage ? centreOf(languageButton())
                                      : design(700, 60);
        clearSounds();
        driver().tap(at);

        EXPECT_EQ(timesPlayed("solvane.mp3"), c.onTitle ? 1 : 0);
        EXPECT_EQ(titleWiggling() || title()->scaleX() != title()->scaleY(), c.onTitle);
        EXPECT_EQ(timesPlayed("Play Button_2.mp3"), c.onPlay ? 1 : 0);
        EXPECT_EQ(lang.get() != nullptr, c.onLanguage);
        EXPECT_EQ(isMultiLanguagePopupOpen, c.onLanguage);
        driver().step(1.1f);
        EXPECT_EQ(layer<Hair_Style_Select_View>() != nullptr, c.onPlay);
    }
}

TEST_F(TitleScene, TouchesRestForOneAndAHalfSecondsAfterATitleTap) {
    runTitleAtRest();
    driver().tap(centreOf(titleRegion()));
    clearSounds();

    driver().step(1.4f);
    driver().tap(centreOf(playButton()));
    EXPECT_EQ(timesPlayed("Play Button_2.mp3"), 0) << "1.4 s after the tap";
    driver().tap(centreOf(titleRegion()));
    EXPECT_EQ(timesPlayed("solvane.mp3"), 0);

    driver().step(0.1f);
    driver().tap(centreOf(playButton()));
    EXPECT_EQ(timesPlayed("Play Button_2.mp3"), 1) << "1.5 s after the tap";
}

TEST_F(TitleScene, ATapDuringTheFlyInSettlesTheTitleInItsPlace) {
    open(solvane::SceneId::Title);
    driver().step(0.6f); // the title is on its way from the lower-left corner
    ASSERT_NE(title()->position(), design(400, 760));
    driver().tap(centreOf(titleRegion()));
    driver().step(1.0f);
    EXPECT_EQ(title()->position(), design(400, 760));
    EXPECT_FLOAT_EQ(title()->rotation(), 0);
    EXPECT_FLOAT_EQ(title()->scaleX(), meanScale());
}

TEST_F(TitleScene, AttentionCyclePulsesTheLanguageButtonThenThePlayButtonEveryEightSeconds) {
    open(solvane::SceneId::Title);
    const float m = meanScale();
    std::vector<std::pair<std::string, float>> pulses;
    bool languageBig = false, playBig = false;
    const int frames = 20 * 60;
    for (int f = 2; f <= frames; ++f) { // run() took the first frame
        driver().frame();
        const float t = f / 60.0f;
        bool l = languageButton()->scaleX() > 1.1f * m, p = playButton()->scaleX() > 1.1f * m;
        if (l && !languageBig) pulses.push_back({"language", t});
        if (p && !playBig) pulses.push_back({"play", t});
        languageBig = l, playBig = p;
    }
    ASSERT_EQ(pulses.size(), 4u);
    const std::pair<const char*, float> expected[] = {
        {"language", 4}, {"play", 8}, {"language", 12}, {"play", 16}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pulses[i].first, expected[i].first) << i;
        EXPECT_NEAR(pulses[i].second, expected[i].second, 0.05) << i;
    }
}

TEST_F(TitleScene, IdlePromptWaitsWhileAFingerRestsOnARegion) {
    struct Case {
        const char* name;
        std::function<eng::Vec2(TitleScene&)> where; // null: no finger
        int promptsAt50s;
    };
    const Case cases[] = {
        {"no finger", nullptr, 1},
        {"finger on the title", [](TitleScene& t) { return centreOf(t.titleRegion()); }, 0},
        {"finger on the language button", [](TitleScene& t) { return centreOf(t.languageButton()); }, 0},
        {"finger on empty background", [](TitleScene&) { return design(700, 60); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(768, 1024);
        runTitleAtRest();
        eng::Vec2 at;
        if (c.where) {
            at = c.where(*this);
            driver().touchBegan(at);
        }
        clearSounds();
        driver().step(48.0f); // the 50 s tick comes
        EXPECT_EQ(idlePromptsPlayed(), c.promptsAt50s);
        if (c.where) driver().touchEnded(at);
        driver().step(50.0f);
        EXPECT_EQ(idlePromptsPlayed(), c.promptsAt50s + 1) << "the next tick after the finger left speaks";
    }
}

TEST_F(TitleScene, AQuickTitleTapDoesNotSilenceTheIdlePrompt) {
    // The end of the tap arrives while the title's touches rest; it must still count.
    runTitleAtRest();
    driver().tap(centreOf(titleRegion()));
    clearSounds();
    driver().step(48.0f);
    EXPECT_EQ(idlePromptsPlayed(), 1);
}

TEST_F(TitleScene, SoundOffAtCreationPlaysNothingButAnimates) {
    music = 0;
    runTitleAtRest();
    for (auto& e : eng::AudioEngine::instance().events())
        EXPECT_NE(e.kind, eng::AudioEvent::MusicPlay) << "no title music";

    driver().tap(centreOf(titleRegion()));
    driver().step(0.3f);
    EXPECT_TRUE(titleWiggling()) << "the title still wiggles";
    driver().step(1.5f);
    driver().tap(centreOf(playButton()));
    EXPECT_NE(playButton()->scaleX(), playButton()->scaleY()) << "the play button still squashes";
    EXPECT_TRUE(effectsPlayed().empty());
    driver().step(0.6f);
    EXPECT_TRUE(menutest::nodesOf<eng::ParticleSystem>(scene()).front()->isActive());
    EXPECT_TRUE(effectsPlayed().empty());
}

TEST_F(TitleScene, NoIdlePromptWhenTheSoundWasOffAtCreation) {
    music = 0;
    runTitleAtRest();
    music = 1; // switched on later without the panel: the prompt was never scheduled
    driver().step(101.0f);
    EXPECT_EQ(idlePromptsPlayed(), 0);
}

TEST_F(TitleScene, TitlePictureFollowsTheLanguage) {
    struct Case {
        int storedLanguage;
        const char* picture;
    };
    // The language comes from the stored choice, as on every start after a choice.
    const Case cases[] = {{4, "4_language.png"}, {0, "0_language.png"}, {10, "10_language.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        start(768, 1024);
        eng::UserDefault::instance().setBool("IsLocalAppLanguage", true);
        eng::UserDefault::instance().setInt("MyMultiLanguageID", c.storedLanguage);
        open(solvane::SceneId::Title);
        EXPECT_EQ(LanguageID, c.storedLanguage);
        EXPECT_EQ(menutest::spritesShowing(scene(), c.picture).size(), 2u)
            << "the title and its touch region";
    }
}

// A damaged settings file (or the host) can store a language the game does not have: it is taken as no
// choice, so the title shows the device language's picture and works.
TEST_F(TitleScene, ALanguageOutsideTheGamesTablesIsNoChoice) {
    start(768, 1024);
    eng::setDeviceLanguageOverride("fr");
    eng::UserDefault::instance().setBool("IsLocalAppLanguage", true);
    eng::UserDefault::instance().setInt("MyMultiLanguageID", 99);
    eng::LogCapture log;
    runTitleAtRest();
    EXPECT_EQ(LanguageID, 1) << "French, the device's";
    EXPECT_TRUE(log.contains("stored language 99 is not a game language; taken as no stored choice"));
    EXPECT_EQ(log.count("_language.png\" is missing"), 0);
    EXPECT_EQ(menutest::spritesShowing(scene(), "1_language.png").size(), 2u);
    driver().tap(centreOf(playButton()));
    driver().step(1.2f);
    EXPECT_NE(
        dynamic_cast<Hair_Style_Select_View*>(eng::Director::instance().runningScene()->children()[0].get()),
        nullptr);
}

TEST_F(TitleScene, BackKeyClosesThePopupFirstThenGoesToTheHost) {
    runTitleAtRest();
    driver().tap(centreOf(languageButton()));
    ASSERT_NE(lang.get(), nullptr);
    EXPECT_EQ(hostCallCount("Solvane.mainScreenFalse"), 1);
    EXPECT_EQ(hostCallCount("Solvane.hideMore"), 2) << "the button and the popup's creation both hide it";
    clearHostCalls();

    driver().backKey();
    EXPECT_EQ(lang.get(), nullptr) << "the popup is gone";
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"Solvane.mainScreenTrue", "Solvane.showMore"}));
    EXPECT_EQ(hostCallCount("Solvane.getInstance"), 0);

    driver().backKey();
    driver().step(0.5f);
    driver().backKey(); // the second press within 2 s
    EXPECT_EQ(hostCallCount("Solvane.getInstance"), 1);
    EXPECT_TRUE(log.contains("Back Key Click in else"));
    EXPECT_FALSE(log.contains("Open Web View......")) << "the title calls the host directly";
    driver().step(0.1f);
    EXPECT_NE(layer<Main_Screen>(), nullptr) << "the scene stays";
}

// A child's stray press on the back key costs nothing: the first asks on screen for a second one, which
// goes to the host only within 2 s; later, a press asks again.
TEST_F(TitleScene, BackKeyGoesToTheHostOnlyOnASecondPressWithinTwoSeconds) {
    runTitleAtRest();
    auto hint = [&] { return named("quitHint"); };
    auto hintText = [&]() -> std::string {
        auto labels = menutest::nodesOf<eng::Label>(hint());
        return labels.empty() ? "" : labels.front()->string();
    };
    driver().backKey();
    ASSERT_NE(hint(), nullptr);
    EXPECT_EQ(hintText(), "press again to quit");
    EXPECT_TRUE(onScreen(menutest::nodesOf<eng::Label>(hint()).front()));
    EXPECT_EQ(hostCallCount("Solvane.getInstance"), 0);

    driver().step(2.1f);
    EXPECT_EQ(hint(), nullptr) << "gone after 2 s";
    driver().backKey();
    EXPECT_EQ(hostCallCount("Solvane.getInstance"), 0) << "too late: this press asks again";
    driver().step(1.9f);
    driver().backKey();
    EXPECT_EQ(hostCallCount("Solvane.getInstance"), 1);
    EXPECT_EQ(hint(), nullptr) << "the hint goes with the answer";
    driver().step(2.5f);
    EXPECT_EQ(hostCallCount("Solvane.getInstance"), 1) << "nothing pending afterwards";
}

TEST_F(TitleScene, RegionsFollowTheSceneWhenTheHostSqueezesItForABanner) {
    runTitleAtRest();
    // The host makes room for a banner at the bottom: the scene shrinks to 0.9 of its height.
    eng::UserDefault::instance().setBool("Ad_Gravity_Bottom", true);
    ScalePixels = 89;
    ScaleMyView_Global();
    driver().step(0.6f);
    ASSERT_FLOAT_EQ(scene()->scaleY(), 0.9f);
    clearSounds();
    // Where the play button shows now: near its upper edge, which is above the unsqueezed button.
    const eng::Rect shown = menutest::worldBox(playButton());
    ASSERT_GT(shown.maxY() - 5, playButton()->boundingBox().maxY());
    driver().tap({shown.midX(), shown.maxY() - 5});
    EXPECT_EQ(timesPlayed("Play Button_2.mp3"), 1);
}

TEST_F(TitleScene, CreationTellsTheHostInOrder) {
    open(solvane::SceneId::Title);
    // flag_set starts at 0, so the home-screen popup is asked for twice.
    const std::vector<std::string> expected = {"GoogleAnalytics.sendScreen(Solvane_Main_Screen)",
                                               "Solvane.mainScreenTrue",
                                               "Solvane.showMore",
                                               "EngineHelper.getCurrentLanguage",
                                               "Solvane.mainScreenTrue",
                                               "Solvane.call_multilang(10)"};
    EXPECT_EQ(hostCalls(), expected);
    EXPECT_TRUE(isMainScreen);

    start(768, 1024);
    flag_set = 1;
    open(solvane::SceneId::Title);
    EXPECT_EQ(hostCallCount("Solvane.mainScreenTrue"), 1) << "once when flag_set is 1";
}
