// The title's settings panel: sliding out and back, the sound switch, and the shared picture, which
// shows the title scene (and an open popup) without the play, language and panel buttons.
// Depends on the menu fixture, the title scene and the engine's render targets.
#include "menu_fixture.h"

#include "core/application.h"
#include "core/director.h"
#include "core/files.h"
#include "core/render_texture.h"
#include "menus/main_screen.h"
#include "frame/effects.h"
#include "frame/share_capture.h"

#include <filesystem>
#include <fstream>

using namespace solvane;
using menutest::centreOf;

namespace {

class SettingsPanel : public menutest::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        MENUS_NEED_PICTURES();
    }
    // A panel item by tag; the popup's items (whose tags overlap) are not looked at.
    eng::MenuItemImage* item(int tag) const {
        for (auto& child : layer<Main_Screen>()->children())
            if (auto* menu = dynamic_cast<eng::Menu*>(child.get()))
                for (auto& i : menu->children())
                    if (i->tag() == tag) return dynamic_cast<eng::MenuItemImage*>(i.get());
        return nullptr;
    }
    eng::MenuItemImage* settingButton() const { return item(1000); }
    eng::MenuItemImage* soundButton() const { return item(1002); }
    eng::MenuItemImage* shareButton() const { return item(1003); }
    void openPanel() {
        driver().tap(centreOf(settingButton()));
        driver().step(1.1f);
    }
    // The render targets' pixels the device holds.
    static size_t targetBytes() { return eng::Director::instance().renderDevice()->memoryUse().targets; }
    std::string sharePath() const { return eng::FileUtils::instance().writablePath() + "Image_Save.png"; }
    // The picture is written in the background; the share sheet follows within a few frames.
    void finishShare() { driver().step(float(kShareWaitFrames + 2) / 60); }

    // The running scene drawn now, with the given nodes hidden for the picture; the share's flash,
    // which comes over the scene after the capture, is left out too.
    eng::Image captureHiding(std::initializer_list<eng::Node*> given) {
        std::vector<eng::Node*> hidden(given);
        if (eng::Node* flash = named("cameraFlash")) hidden.push_back(flash);
        return drawnWithout(hidden);
    }
    eng::Rect box(eng::Node* n) const { return menutest::worldBox(n); }
};

} // namespace

TEST_F(SettingsPanel, SettingsButtonSlidesTheTwoButtonsOutAndTheyWorkAfterASecond) {
    runTitleAtRest();
    const eng::Vec2 rest = settingButton()->position();
    EXPECT_EQ(centreOf(settingButton()), design(150, 290));
    EXPECT_EQ(soundButton()->position(), rest) << "hidden under the settings button";
    EXPECT_FALSE(soundButton()->isEnabled());

    driver().tap(centreOf(settingButton()));
    EXPECT_EQ(timesPlayed("other Button_2.mp3"), 1);
    driver().step(0.5f);
    EXPECT_FALSE(soundButton()->isEnabled()) << "disabled while sliding";
    driver().step(0.6f);
    const float w = settingButton()->boundingBox().size.width;
    EXPECT_NEAR(soundButton()->position().x, rest.x + (w + 15), 0.01);
    EXPECT_NEAR(shareButton()->position().x, rest.x + 2 * (w + 15), 0.01);
    EXPECT_EQ(soundButton()->position().y, rest.y);
    EXPECT_TRUE(soundButton()->isEnabled());
    EXPECT_TRUE(shareButton()->isEnabled());

    driver().tap(centreOf(settingButton()));
    driver().step(1.1f);
    EXPECT_EQ(soundButton()->position(), rest);
    EXPECT_EQ(shareButton()->position(), rest);
    EXPECT_FALSE(soundButton()->isEnabled());
}

TEST_F(SettingsPanel, TwoQuickTouchesLeaveBothButtonsDisabledUnderTheSettingsButton) {
    runTitleAtRest();
    driver().tap(centreOf(settingButton()));
    driver().step(0.3f);
    driver().tap(centreOf(settingButton()));
    driver().step(3.0f); // well past the first touch's pending enable
    for (auto* button : {soundButton(), shareButton()}) {
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(button->position(), settingButton()->position());
    }
    EXPECT_TRUE(settingButton()->isEnabled());
}

TEST_F(SettingsPanel, SoundButtonMutesAtOnceAndComesBackAtTheTitlesVolume) {
    runTitleAtRest();
    openPanel();
    auto& audio = eng::AudioEngine::instance();
    ASSERT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.2f);

    clearSounds();
    driver().tap(centreOf(soundButton()));
    EXPECT_EQ(music, 0);
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.0f) << "muted at once";
    EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "the music keeps running, silent";
    EXPECT_EQ(soundButton()->pictureFile(), "sound-off-button.png");
    EXPECT_EQ(timesPlayed("other Button_2.mp3"), 1) << "the panel's click sounds anyway";

    // Later effects of the title stay silent; the panel's clicks do not.
    clearSounds();
    driver().tap(centreOf(sprite("play-button.png")));
    EXPECT_TRUE(effectsPlayed().empty());
    start(768, 1024);
    music = 0;
    runTitleAtRest();
    openPanel();
    EXPECT_EQ(soundButton()->pictureFile(), "sound-off-button.png") << "a new title shows the switch off";
    clearSounds();
    driver().tap(centreOf(soundButton()));
    EXPECT_EQ(timesPlayed("other Button_2.mp3"), 1) << "the panel's click sounds while muted";
    EXPECT_EQ(music, 1);
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.2f) << "the title's own volume, no louder";
    EXPECT_EQ(soundButton()->pictureFile(), "sound-on-button.png");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "a title made muted had none: the music starts";
    // With the music still running from before the mute, only its volume comes back.
    clearSounds();
    driver().tap(centreOf(soundButton()));
    driver().tap(centreOf(soundButton()));
    for (auto& e : audio.events()) EXPECT_NE(e.kind, eng::AudioEvent::MusicPlay) << "only the volume changes";
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.2f);
}

TEST_F(SettingsPanel, SharedPictureShowsTheSceneWithoutTheButtons) {
    const eng::Size windows[] = {{768, 1024}, {1536, 2048}, {720, 1280}};
    for (eng::Size window : windows) {
        const int w = int(window.width), h = int(window.height);
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        start(w, h);
        runTitleAtRest();
        const size_t targets = targetBytes();
        openPanel();
        EXPECT_EQ(targetBytes(), targets) << "a target held for a share not pressed yet";
        clearHostCalls();
        log.clear();

        driver().tap(centreOf(shareButton()));
        ASSERT_NE(named("cameraFlash"), nullptr) << "a flash tells the picture was taken";
        EXPECT_TRUE(onScreen(named("cameraFlash")));
        // What the scene looks like with and without the buttons, right after the share's callback.
        eng::Node* play = sprite("play-button.png");
        eng::Node* language = sprite("multi_btn1.png");
        eng::Node* panel = settingButton()->parent();
        const eng::Image withButtons = captureHiding({});
        const eng::Image withoutButtons = captureHiding({play, language, panel});
        eng::Node* bride = sprite("main_Screen_character.png");
        eng::Node* background = sprite("Main_Screenbg.png");
        const eng::Image withoutBride = captureHiding({play, language, panel, bride});
        const eng::Image withoutBackground = captureHiding({play, language, panel, background});
        EXPECT_EQ(hostCallCount("AndroidJNI.SaveImageAndroidJNI(Image_Save.png)"), 0)
            << "the sheet waits for the file";
        finishShare();

        const eng::Image shared = menutest::readPng(sharePath());
        ASSERT_EQ(shared.width, w);
        ASSERT_EQ(shared.height, h);
        const eng::Rect whole{0, 0, float(w), float(h)};
        EXPECT_EQ(menutest::differingPixels(shared, withoutButtons, whole), 0);
        for (eng::Node* n : {play, language, static_cast<eng::Node*>(settingButton()),
                             static_cast<eng::Node*>(soundButton()), static_cast<eng::Node*>(shareButton())})
            EXPECT_GT(menutest::differingPixels(shared, withButtons, box(n)), 0)
                << "a button shows in the picture";
        // The background and the bride are there.
        EXPECT_GT(menutest::differingPixels(shared, withoutBride, box(bride)), 1000);
        EXPECT_GT(menutest::differingPixels(shared, withoutBackground, whole), w * h / 4);

        // The buttons are back in their places and the host got the picture.
        EXPECT_EQ(play->position(), design(340, 425));
        EXPECT_EQ(language->position(), design(268, 204));
        EXPECT_TRUE(settingButton()->isVisible());
        EXPECT_TRUE(log.contains("Image Captured Successfully"));
        EXPECT_EQ(targetBytes(), targets) << "the share's target kept after its file";
        EXPECT_EQ(hostCalls(), (std::vector<std::string>{"Solvane.hideMore",
                                                         "AndroidJNI.SaveImageAndroidJNI(Image_Save.png)"}));
        // On the desktop no sheet opens: the window's title bar tells where the picture went.
        EXPECT_EQ(eng::Application::takeWindowNotice(), "picture saved to " + sharePath());
        driver().step(kFlashSeconds);
        EXPECT_EQ(named("cameraFlash"), nullptr) << "the flash is brief";
    }
}

// The picture is drawn over the frames after the press, but it is the scene the press saw: what the
// scene does meanwhile (the bride moved away, the background taken off and its picture freed, the
// texture cache being empty since the press) is not in it, and the frames between show the scene as it
// is.
TEST_F(SettingsPanel, SharedPictureIsTheSceneAtThePressWhateverComesAfter) {
    runTitleAtRest();
    openPanel();
    driver().tap(centreOf(shareButton()));
    eng::Node* bride = sprite("main_Screen_character.png");
    eng::Node* background = sprite("Main_Screenbg.png");
    const eng::Image atThePress =
        captureHiding({sprite("play-button.png"), sprite("multi_btn1.png"), settingButton()->parent()});
    bride->setPosition({-5000, -5000});
    background->removeFromParent();
    driver().step(1.0f / 60);
    const eng::Image shown = eng::Director::instance().renderDevice()->readScreen();
    finishShare();
    const eng::Image shared = menutest::readPng(sharePath());
    const eng::Rect whole{0, 0, 768, 1024};
    EXPECT_EQ(menutest::differingPixels(shared, atThePress, whole), 0);
    EXPECT_GT(menutest::differingPixels(shown, atThePress, whole), 768 * 1024 / 4)
        << "the frames after the press show the scene as it is";
}

TEST_F(SettingsPanel, SharedPictureShowsAnOpenPopup) {
    runTitleAtRest();
    openPanel();
    driver().tap(centreOf(sprite("multi_btn1.png")));
    driver().step(0.5f);
    ASSERT_NE(lang.get(), nullptr);

    // The open popup covers the panel: a touch on the share button is the popup's and shares nothing.
    driver().tap(centreOf(shareButton()));
    EXPECT_FALSE(menutest::readPng(sharePath()).width > 0)
        << "the share button took a touch through the popup";
    // A share asked for while the popup shows (the callback itself) captures the popup with the title.
    layer<Main_Screen>()->ActionOnSettingPanel(shareButton());
    eng::Node* popup = lang.get();
    const eng::Image withoutPopup = captureHiding(
        {popup, sprite("play-button.png"), sprite("multi_btn1.png"), settingButton()->parent()});
    const eng::Image withPopup =
        captureHiding({sprite("play-button.png"), sprite("multi_btn1.png"), settingButton()->parent()});
    finishShare();
    const eng::Image shared = menutest::readPng(sharePath());
    const eng::Rect whole{0, 0, 768, 1024};
    EXPECT_EQ(menutest::differingPixels(shared, withPopup, whole), 0);
    EXPECT_GT(menutest::differingPixels(shared, withoutPopup, box(sprite("PopUp_Box.png"))), 1000);
}

TEST_F(SettingsPanel, ShareRestsThePanelAndTheTitleForTwoSeconds) {
    runTitleAtRest();
    openPanel();
    clearHostCalls();
    driver().tap(centreOf(shareButton()));
    EXPECT_FALSE(soundButton()->isEnabled());
    EXPECT_FALSE(shareButton()->isEnabled());

    driver().step(0.45f);
    EXPECT_EQ(hostCallCount("Solvane.showMore"), 0);
    driver().step(0.1f);
    EXPECT_EQ(hostCallCount("Solvane.showMore"), 1) << "the more-apps button returns after 0.5 s";

    clearSounds();
    driver().tap(centreOf(sprite("play-button.png")));
    EXPECT_EQ(timesPlayed("Play Button_2.mp3"), 0) << "the title's touches rest";
    driver().step(1.5f);
    EXPECT_TRUE(soundButton()->isEnabled()) << "the panel stays open and works again";
    EXPECT_NE(soundButton()->position(), settingButton()->position());
    driver().tap(centreOf(sprite("play-button.png")));
    EXPECT_EQ(timesPlayed("Play Button_2.mp3"), 1);
}

TEST_F(SettingsPanel, AShareThatCannotBeSavedStillOpensTheShareSheet) {
    runTitleAtRest();
    openPanel();
    // The writable directory cannot hold the picture: a directory of that name is in the way.
    std::filesystem::create_directories(sharePath());
    clearHostCalls();
    driver().tap(centreOf(shareButton()));
    finishShare();
    EXPECT_FALSE(log.contains("Image Captured Successfully"));
    EXPECT_TRUE(log.contains("Image_Save.png")) << "the failure is logged";
    EXPECT_EQ(hostCallCount("AndroidJNI.SaveImageAndroidJNI(Image_Save.png)"), 1);
    EXPECT_NEAR(sprite("play-button.png")->position().x, 340, 0.01);
}
