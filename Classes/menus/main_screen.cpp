// The title scene and its settings panel: building, the attention cycle, touches, the back key, the
// sound switch and the share capture. Depends on the engine, the shared state's globals, design space and
// language decision, the host and analytics bridges, the shared effects and the two other menus.
#include "main_screen.h"

#include "bridge/demo_class.h"
#include "bridge/google_analytics.h"
#include "core/action.h"
#include "core/audio.h"
#include "core/director.h"
#include "core/label.h"
#include "core/log.h"
#include "core/settings.h"
#include "frame/effects.h"
#include "frame/layout_rows.h"
#include "menus/language_selection.h"
#include "menus/menus_constants.h"
#include "frame/share_capture.h"
#include "state/design.h"
#include "state/globals.h"
#include "state/sound_names.h"
#include "state/road.h"
#include "state/settings_keys.h"
#include "bridge/language.h"

#include <cstdio>
#include <string>

namespace solvane {
namespace {

// --- layout, design points ----------------------------------------------------------------------

constexpr eng::Vec2 kTitlePlace{400, 760};
constexpr eng::Vec2 kTitleStart{4, 4};
constexpr eng::Vec2 kPlayButtonPlace{340, 425};
constexpr eng::Vec2 kLanguageButtonStart{-500, 127};
constexpr eng::Vec2 kLanguageButtonPlace{268, 204};

// Settings panel: every item rests under the settings button, in the menu's coordinates.
constexpr eng::Vec2 kPanelMenuPlace{0, 270};
constexpr eng::Vec2 kPanelItemRest{150, 20};
constexpr float kPanelGap = 15; // window units between slid-out buttons

enum PanelTag { kSettingTag = 1000, kSoundTag = 1002, kShareTag = 1003 };

// Above everything of the title but the language popup, which covers the panel while it is open.
constexpr int kPanelZ = LanguageSelection::kZOrder - 1;

// The back key's second chance: the words near the bottom edge, over everything but the popup.
constexpr const char* kQuitHintText = "press again to quit";
constexpr float kQuitHintFontSize = 34;
constexpr float kQuitHintPadding = 16; // design units around the words
constexpr eng::Color4B kQuitHintBand{0, 0, 0, 170};
constexpr eng::Vec2 kQuitHintPlace{384, 60};
constexpr int kQuitHintZ = kPanelZ;

// The title plays its music quietly (menus::kMusicVolume) under the voices; switching the sound on comes
// back to it.
constexpr const char* kTitleMusic = "mainscreen.mp3";

eng::ActionPtr wiggle() {
    return eng::sequence({eng::rotateBy(0.2f, -5), eng::rotateBy(0.2f, 10), eng::rotateBy(0.2f, -5)});
}

} // namespace

// --- creation ------------------------------------------------------------------------------------

eng::RefPtr<eng::Scene> Main_Screen::scene() {
    return eng::Scene::createWith(create());
}

eng::RefPtr<Main_Screen> Main_Screen::create() {
    auto layer = eng::makeRef<Main_Screen>();
    layer->build();
    return layer;
}

void Main_Screen::build() {
    GoogleAnalytics::sendScreen("Solvane_Main_Screen");

    demoClass::KyrPromotion_ShowHomeScreenPopup(true);
    isMainScreen = true;
    isTouchHandled = false;
    flag_set = flag_set == 1 ? 1 : 0;
    demoClass::KyrPromotion_ShowMoreButton();

    decideLanguageAtTitle();

    setKeypadEnabled(true);
    if (flag_set == 0) demoClass::KyrPromotion_ShowHomeScreenPopup(true);
    setTouchEnabled(true);
    setTouchesOn(true);

    // Built from the language index as it stands; a language without a picture shows an empty title.
    char titlePicture[32];
    std::snprintf(titlePicture, sizeof titlePicture, "%d_language.png", LanguageID);
    // In the order they are added: the stills, the title's hit region (where the title lands, hidden) and
    // the title at its start, the play button parked until its entrance, the language button off the left.
    const SpriteRow<Main_Screen> rows[] = {
        {&Main_Screen::backgroundSprite, "backgroundSprite", "Main_Screenbg.png", {384, 512}},
        {&Main_Screen::characterSprite, "characterSprite", "main_Screen_character.png", {573, 267}},
        {&Main_Screen::topSprite, "topSprite", "Top.png", {553, -90}},
        {&Main_Screen::titleHitSprite, "titleHitSprite", titlePicture, kTitlePlace, {0.8f, 0.8f}},
        {&Main_Screen::titleSprite, "titleSprite", titlePicture, kTitleStart},
        {&Main_Screen::playButton, "playButton", "play-button.png", kParked},
        {&Main_Screen::languageButton, "languageButton", "multi_btn1.png", kLanguageButtonStart},
    };
    createRows<Main_Screen>(*this, rows);
    runAction(eng::sequence({eng::delayTime(0.5f), eng::callFunc([this] { titleSound2(); })}));
    demoClass::My_LanguageCodeIs(LanguageID);
    titleHitSprite->setVisible(false);

    titleTarget = design(kTitlePlace);
    titleSprite->runAction(eng::sequence({
        eng::delayTime(0.3f),
        eng::spawn({eng::easeBackOut(eng::moveTo(0.7f, titleTarget)),
                    eng::scaleTo(0.7f, baseScaleX(), baseScaleY())}),
        eng::delayTime(0.3f),
        wiggle(),
    }));

    const float m = meanScale();
    playButton->runAction(
        eng::sequence({eng::delayTime(1.0f), eng::easeSineOut(eng::moveTo(1.0f, design(kPlayButtonPlace)))}));
    playButton->runAction(
        eng::sequence({eng::delayTime(1.0f), eng::scaleTo(1.0f, m), eng::delayTime(0.3f), wiggle()}));

    if (music == 1) {
        auto& audio = eng::AudioEngine::instance();
        audio.playBackgroundMusic(kTitleMusic, true);
        audio.setBackgroundMusicVolume(menus::kMusicVolume);
        schedule(&Main_Screen::idel_Sound, kIdlePromptSeconds);
    }

    languageButton->runAction(eng::sequence({eng::delayTime(1.0f), eng::scaleTo(0.0f, m)}));
    languageButton->runAction(eng::sequence(
        {eng::delayTime(1.0f), eng::easeBackOut(eng::moveTo(1.0f, design(kLanguageButtonPlace)))}));

    // The buttons' pulses are made with the screen, not at their first pulse: the idle title's frames
    // create nothing.
    for (eng::RefPtr<eng::Action>* kept : {&playPulse, &languagePulse})
        *kept = eng::sequence({eng::hide(), eng::scaleTo(0.0f, 1.2f * m), eng::show(),
                               eng::scaleTo(0.2f, 0.8f * m), eng::scaleTo(0.2f, m)});
    buttonAnimationStep = 1;
    schedule(&Main_Screen::Button_Animation, 2.0f);

    auto particles = eng::ParticleSystem::create(particles::kPop);
    particles->stopSystem();
    setBaseScale(particles.get());
    popParticles = addChild(particles, menus::kParticlesZ);
    popParticles->setName("popParticles");

    create_SettingPanel();
}

// --- attention cycle, voice, particles -------------------------------------------------------------

void Main_Screen::pulse(eng::Node* button, eng::RefPtr<eng::Action>& kept) {
    button->stopAction(kept.get()); // a pulse still running starts again
    button->runAction(kept);
}

void Main_Screen::Button_Animation() {
    switch (buttonAnimationStep) {
    case 1:
        buttonAnimationStep = 2;
        break;
    case 2:
        buttonAnimationStep = 3;
        pulse(languageButton, languagePulse);
        break;
    case 3:
        buttonAnimationStep = 4;
        break;
    default:
        buttonAnimationStep = 1;
        pulse(playButton, playPulse);
        break;
    }
}

void Main_Screen::titleSound2() {
    if (music != 1) return;
    auto& audio = eng::AudioEngine::instance();
    audio.playEffect("solvane.mp3");
    audio.setEffectsVolume(0.5f);
}

void Main_Screen::Tap_Tittle() {
    titleSound2();
    setTouchesOn(false);
    titleSprite->stopAllActions();
    // A tap during the fly-in would otherwise leave the title wherever the entrance had got to.
    titleSprite->setPosition(titleTarget);
    const float m = meanScale();
    titleSprite->runAction(eng::spawn({
        eng::sequence({eng::rotateTo(0.2f, 20), eng::rotateTo(0.2f, -50), eng::rotateTo(0.2f, 30),
                       eng::rotateTo(0.2f, 0)}),
        eng::sequence({eng::scaleTo(0.2f, 0.85f * m), eng::scaleTo(0.2f, 0.9f * m), eng::scaleTo(0.2f, m)}),
    }));
    scheduleOnce(&Main_Screen::SetTouchOn, 1.5f);
}

void Main_Screen::SetTouchOn() {
    setTouchesOn(true);
}

void Main_Screen::paritcle() {
    auto& audio = eng::AudioEngine::instance();
    // Muted, the effects stay as quiet as the switch left them.
    if (music == 1) audio.setEffectsVolume(1.0f);
    popParticles->setPosition(playButton->position());
    popParticles->resetSystem();
    if (music == 1) audio.playEffect(sounds::kBurst);
}

void Main_Screen::idel_Sound() {
    playIdlePrompt(isTouchHandled);
}

void Main_Screen::Open_Level() {
    goTo(SceneId::Selection);
}

// --- touches and the back key ------------------------------------------------------------------------

void Main_Screen::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    // Layer coordinates, so the regions stay right while the host squeezes the scene for a banner.
    touchPoint = convertToNodeSpace(touches.front()->location);
    if (!touchesOn) return;

    // Each region reacts on its own: a touch inside several runs each of them.
    if (titleHitSprite->boundingBox().containsPoint(touchPoint)) {
        Tap_Tittle();
        isTouchHandled = true;
    }
    if (playButton->boundingBox().containsPoint(touchPoint)) {
        if (music == 1) {
            auto& audio = eng::AudioEngine::instance();
            audio.playEffect("Play Button_2.mp3");
            audio.setEffectsVolume(1.0f);
        }
        scheduleOnce(&Main_Screen::paritcle, 0.5f);
        playButton->runAction(jellyBounce());
        scheduleOnce(&Main_Screen::Open_Level, 1.0f);
        isTouchHandled = true;
    }
    if (languageButton->boundingBox().containsPoint(touchPoint)) {
        openLanguagePopup();
        isTouchHandled = true;
    }
}

void Main_Screen::openLanguagePopup() {
    isMultiLanguagePopupOpen = true;
    demoClass::KyrPromotion_ShowHomeScreenPopup(false);
    demoClass::KyrPromotion_HideMoreButton();
    flag_set = 0;
    if (music == 1) eng::AudioEngine::instance().playEffect(sounds::kClick);
    languageButton->runAction(jellyBounce());
    // One popup at a time: an earlier one (open, or closed and parked off screen) goes first.
    if (eng::Layer* old = lang.get(); old && old->parent() == this) removeChild(old);
    auto popup = LanguageSelection::create();
    lang = popup.get();
    addChild(popup, LanguageSelection::kZOrder);
}

void Main_Screen::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (!touches.empty()) touchPoint = convertToNodeSpace(touches.front()->location);
}

void Main_Screen::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (!touches.empty()) touchPoint = convertToNodeSpace(touches.front()->location);
    isTouchHandled = false;
}

void Main_Screen::onKeyBackClicked() {
    if (isMultiLanguagePopupOpen) {
        demoClass::KyrPromotion_ShowHomeScreenPopup(true);
        demoClass::KyrPromotion_ShowMoreButton();
        isMultiLanguagePopupOpen = false;
        if (eng::Layer* popup = lang.get(); popup && popup->parent() == this) removeChild(popup);
        return;
    }
    // The host's answer (quitting) comes only from a second press while the hint shows: a child's
    // stray press on the back key costs nothing.
    if (!quitHint) {
        askForSecondPress();
        return;
    }
    unschedule(&Main_Screen::ForgetQuitPress);
    ForgetQuitPress();
    ENG_LOG("Back Key Click in else");
    demoClass::callGetInstance();
}

void Main_Screen::askForSecondPress() {
    auto label = eng::Label::create(kQuitHintText, "xeranda", kQuitHintFontSize);
    const eng::Size text = label->contentSize();
    // A dark band behind the words, so that they read over any part of the background.
    auto band = eng::LayerColor::create(kQuitHintBand,
                                        {text.width + 2 * kQuitHintPadding, text.height + kQuitHintPadding});
    band->setName("quitHint");
    label->setPosition({band->contentSize().width * 0.5f, band->contentSize().height * 0.5f});
    band->addChild(label);
    setBaseScale(band.get());
    const eng::Vec2 at = design(kQuitHintPlace);
    band->setPosition({at.x - band->contentSize().width * baseScaleX() * 0.5f,
                       at.y - band->contentSize().height * baseScaleY() * 0.5f});
    quitHint = addChild(band, kQuitHintZ);
    ENG_LOG("%s", kQuitHintText);
    scheduleOnce(&Main_Screen::ForgetQuitPress, kQuitPressSeconds);
}

void Main_Screen::ForgetQuitPress() {
    if (quitHint) removeChild(quitHint);
    quitHint = nullptr;
}

// --- settings panel ----------------------------------------------------------------------------------

void Main_Screen::create_SettingPanel() {
    auto handler = [this](eng::MenuItemImage* item) { ActionOnSettingPanel(item); };
    auto makeItem = [&](const char* picture, int tag) {
        auto item = eng::MenuItemImage::create(picture, picture, handler);
        item->setScale(baseScaleX(), 0.8f * baseScaleY());
        item->setTag(tag);
        item->setPosition(design(kPanelItemRest));
        return item;
    };
    auto setting = makeItem("setting-button.png", kSettingTag);
    auto sound = makeItem("sound-on-button.png", kSoundTag);
    auto share = makeItem("share-button.png", kShareTag);
    settingButton = setting.get();
    settingButton->setName("settingButton");
    soundButton = sound.get();
    soundButton->setName("soundButton");
    shareButton = share.get();
    shareButton->setName("shareButton");

    // Added last, the settings button is drawn over the two buttons resting under it.
    settingMenu = addChild(eng::Menu::create({sound, share, setting}), kPanelZ);
    settingMenu->setName("settingMenu");
    settingMenu->setPosition(design(kPanelMenuPlace));

    const char* soundPicture = music == 1 ? "sound-on-button.png" : "sound-off-button.png";
    soundButton->setSelectedImage(soundPicture);
    soundButton->setNormalImage(soundPicture);

    DisabledPanel();
    isPanelOpen = false;
}

void Main_Screen::ActionOnSettingPanel(eng::MenuItemImage* item) {
    switch (item->tag()) {
    case kSettingTag:
        toggleSettingPanel();
        break;
    case kSoundTag:
        toggleSound();
        break;
    case kShareTag:
        sharePicture();
        break;
    default:
        break;
    }
}

// The panel's clicks sound whatever the sound switch says.
void Main_Screen::playPanelClick(bool stopPrevious) {
    auto& audio = eng::AudioEngine::instance();
    if (stopPrevious && clickEffectId != 0) audio.stopEffect(clickEffectId);
    clickEffectId = audio.playEffect(sounds::kClick);
}

void Main_Screen::toggleSettingPanel() {
    eng::MenuItemImage* const sliding[] = {soundButton, shareButton};
    if (!isPanelOpen) {
        playPanelClick(true);
        isPanelOpen = true;
        DisabledPanel();
        scheduleOnce(&Main_Screen::EnabledPanel, 1.0f);
        const eng::Vec2 origin = settingButton->position();
        const float width = settingButton->boundingBox().size.width;
        for (int i = 1; i <= 2; ++i) {
            eng::MenuItemImage* button = sliding[i - 1];
            button->stopAllActions();
            button->runAction(
                eng::easeBackOut(eng::moveTo(1.0f, {origin.x + (width + kPanelGap) * i, origin.y})));
        }
        return;
    }
    unschedule(&Main_Screen::EnabledPanel);
    playPanelClick(true);
    isPanelOpen = false;
    for (eng::MenuItemImage* button : sliding) {
        button->stopAllActions();
        button->setEnabled(false);
        button->runAction(eng::moveTo(1.0f, design(kPanelItemRest)));
    }
}

void Main_Screen::toggleSound() {
    playPanelClick(true);
    auto& audio = eng::AudioEngine::instance();
    // Muting only turns the music down: it keeps running, and every effect checks the switch itself.
    if (music == 1) {
        music = 0;
        audio.setBackgroundMusicVolume(0.0f);
        soundButton->setNormalImage("sound-off-button.png");
    } else {
        music = 1;
        // A title made muted (or music a muted play scene paused) has none running: it starts now.
        if (!audio.isBackgroundMusicPlaying()) audio.playBackgroundMusic(kTitleMusic, true);
        audio.setBackgroundMusicVolume(menus::kMusicVolume);
        soundButton->setNormalImage("sound-on-button.png");
    }
    auto& settings = eng::UserDefault::instance();
    settings.setBool(keys::kIsSoundOn, music == 1);
    settings.flush();
}

void Main_Screen::sharePicture() {
    demoClass::KyrPromotion_HideMoreButton();
    DisabledPanel();
    scheduleOnce(&Main_Screen::EnabledPanel, 2.0f);
    scheduleOnce(&Main_Screen::More_delay, 0.5f);
    setTouchesOn(false);
    scheduleOnce(&Main_Screen::TouchEnable, 2.0f);
    playPanelClick(false);

    eng::Director& director = eng::Director::instance();
    director.textureCache().removeAllTextures();

    // The buttons leave the picture and come back within this callback, so the screen never shows
    // them away; they go back exactly where they were, even in the middle of their entrance.
    const eng::Vec2 playPlace = playButton->position();
    const eng::Vec2 languagePlace = languageButton->position();
    playButton->setPosition(kParked);
    languageButton->setPosition(kParked);
    HideSettingPanel();

    // The scene is captured now; the file is written in the background and the host's sheet asked for
    // once it is complete.
    shareScene(parent() ? parent() : this);
    // After the capture, so the picture is the scene and not the flash.
    cameraFlash(this);

    ShowSettingPanel();
    playButton->setPosition(playPlace);
    languageButton->setPosition(languagePlace);
}

void Main_Screen::ShowSettingPanel() {
    for (eng::MenuItemImage* item : {settingButton, soundButton, shareButton}) item->setVisible(true);
}

void Main_Screen::HideSettingPanel() {
    for (eng::MenuItemImage* item : {settingButton, soundButton, shareButton}) item->setVisible(false);
}

void Main_Screen::EnabledPanel() {
    soundButton->setEnabled(true);
    shareButton->setEnabled(true);
}

void Main_Screen::DisabledPanel() {
    soundButton->setEnabled(false);
    shareButton->setEnabled(false);
}

void Main_Screen::TouchEnable() {
    setTouchesOn(true);
}

void Main_Screen::More_delay() {
    demoClass::KyrPromotion_ShowMoreButton();
}

} // namespace solvane
