// The style selection scene: the cards fly out with their captions, the attention cycle, back, the
// language popup, and the choice that leads on. Depends on the engine, the shared state's globals and design
// space, the host and analytics bridges, the shared effects, the title, the popup and the next scene.
#include "hair_style_select_view.h"

#include "bridge/demo_class.h"
#include "bridge/google_analytics.h"
#include "core/action.h"
#include "core/audio.h"
#include "core/director.h"
#include "core/log.h"
#include "frame/effects.h"
#include "frame/layout_rows.h"
#include "menus/language_selection.h"
#include "menus/menus_constants.h"
#include "state/design.h"
#include "state/globals.h"
#include "state/sound_names.h"
#include "state/road.h"

#include <algorithm>
#include <cstdio>

namespace solvane {
namespace {

// --- captions ----------------------------------------------------------------------------------------

struct CaptionRow {
    const char* format; // "%d" stands for the style number
    float size;
};
// By language index; the last row serves every index outside the game's languages.
constexpr CaptionRow kCaptions[] = {
    {"发型 %d", 30},               // 0 Chinese
    {"Modèle de cheveux %d", 20},  // 1 French
    {"Haar-Art %d", 30},           // 2 German
    {"Estilo de pelo %d", 25},     // 3 Spanish
    {"Тип волос %d", 30},          // 4 Russian
    {"헤어 스타일 %d", 30},        // 5 Korean
    {"ヘアースタイル%d", 20},      // 6 Japanese
    {"Stijl %d van het haar", 20}, // 7 Dutch
    {"%d الشعر نمط", 30},          // 8 Arabic
    {"हेयर स्टाइल %d", 30},          // 9 Hindi
    {"Hair Style %d", 30},         // 10 English
    {"Hair_Style-%d", 30},         // any other
};
static_assert(std::size(kCaptions) == kLanguageCount + 1, "a row per game language and the fallback");

constexpr eng::Color3B kCaptionRed{255, 0, 0};

// --- layout, design points ---------------------------------------------------------------------------

// One row per style 1 to 5: where the card (and its touch copy) lands and where its caption settles,
// the caption's point being card-local and unscaled.
struct CardRow {
    eng::Vec2 place;
    eng::Vec2 captionPlace;
};
constexpr CardRow kCards[] = {
    {{176, 777}, {158, 85}}, {{583, 777}, {161, 85}}, {{384, 512}, {161, 84}},
    {{176, 275}, {152, 84}}, {{600, 275}, {158, 85}},
};
constexpr int kStyleCount = int(std::size(kCards));

// The caption ribbon across the foot of each card picture, card-local: a caption wider than the room
// between its place and the nearer end of the ribbon, less a margin, is drawn smaller.
struct CaptionPlate {
    float left, right;
};
constexpr CaptionPlate kCaptionPlate{40, 264};
constexpr float kCaptionMargin = 8;

float captionRoom(float captionX) {
    return 2 * (std::min(captionX - kCaptionPlate.left, kCaptionPlate.right - captionX) - kCaptionMargin);
}

constexpr float kCaptionStartX = 161; // card-local
constexpr float kCaptionStartY = 84;  // card-local, times the vertical base scale
constexpr eng::Vec2 kBackStart{-1500, 960};
constexpr eng::Vec2 kBackPlace{600, 960};
constexpr eng::Vec2 kBackTouchPlace{600, 970};
constexpr eng::Vec2 kBackExit{1500, 960};
constexpr eng::Vec2 kLanguageStart{-700, 960};
constexpr eng::Vec2 kLanguagePlace{700, 960};
// Window units added to the touch before the back and language tests: their regions sit this much lower.
constexpr float kButtonTouchShift = 50;

constexpr int kChosenCardZ = 20;
constexpr float kElasticPeriod = 3;
constexpr int kFirstCycleStep = 3;
constexpr int kCycleStopped = -1;

eng::ActionPtr elasticMoveTo(float duration, eng::Vec2 to) {
    return eng::easeElasticInOut(eng::moveTo(duration, to), kElasticPeriod);
}

// Turning twice while moving, as the two buttons enter and leave.
eng::ActionPtr spinTo(float moveSeconds, eng::Vec2 to) {
    return eng::spawn({eng::rotateTo(2.0f, 720), eng::moveTo(moveSeconds, to)});
}

bool isStyle(int style) {
    return style >= 1 && style <= kStyleCount;
}

} // namespace

StyleCaption styleCaption(int language, int style) {
    const CaptionRow& row = kCaptions[isGameLanguage(language) ? language : kLanguageCount];
    std::string text = row.format;
    if (auto at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(style));
    return {text, row.size};
}

// --- creation ------------------------------------------------------------------------------------------

eng::RefPtr<eng::Scene> Hair_Style_Select_View::scene() {
    return eng::Scene::createWith(create());
}

eng::RefPtr<Hair_Style_Select_View> Hair_Style_Select_View::create() {
    auto layer = eng::makeRef<Hair_Style_Select_View>();
    layer->build();
    return layer;
}

void Hair_Style_Select_View::build() {
    GoogleAnalytics::sendScreen("Solvane_Hair_Style_Select_View");

    demoClass::KyrPromotion_ShowHomeScreenPopup(false);
    isMainScreen = false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    isStyleChosen = false;
    isLanguagePopupShown = false;

    // Whatever the sound switch: the prompt checks it when it is due.
    schedule(&Hair_Style_Select_View::idel_Sound, kIdlePromptSeconds);

    demoClass::My_LanguageCodeIs(LanguageID);
    demoClass::ShowFullScreenAd();
    demoClass::KyrPromotion_ShowMoreButton();

    if (!isGameLanguage(LanguageID)) ENG_LOG("LanguageID %d has no captions; using the fallback", LanguageID);
    std::array<eng::RefPtr<eng::Label>, kStyleCount> labels;
    for (int i = 0; i < kStyleCount; ++i) {
        StyleCaption caption = styleCaption(LanguageID, i + 1);
        labels[i] = eng::Label::create(caption.text, "xeranda", caption.fontSize);
        labels[i]->setMaxWidth(captionRoom(kCards[i].captionPlace.x));
    }

    // Muted, the music stays silent.
    if (music == 1) eng::AudioEngine::instance().setBackgroundMusicVolume(menus::kMusicVolume);

    using S = Hair_Style_Select_View;
    static constexpr SpriteRow<S> kBackgroundRows[] = {
        {&S::backgroundSprite, "backgroundSprite", "Hair_design_bg.png", menus::kCentre},
    };
    // The buttons come in turning from their start places; the back button's touch region is a copy at
    // half its size behind it.
    static constexpr SpriteRow<S> kButtonRows[] = {
        {&S::backButton, "backButton", "previous.png", kBackStart, {1, 1}, 0, 0, 0, RowFit::Mean},
        {&S::backTouchSprite,
         "backTouchSprite",
         "previous.png",
         kBackTouchPlace,
         {0.5f, 0.5f},
         -1,
         0,
         0,
         RowFit::Mean},
        {&S::languageButton,
         "languageButton",
         "multi_btn1.png",
         kLanguageStart,
         {0.85f, 0.85f},
         0,
         0,
         0,
         RowFit::Mean},
    };
    createRows<S>(*this, kBackgroundRows);

    auto sparkles = eng::ParticleSystem::create("blue_particle.plist");
    sparkles->stopSystem();
    setBaseScale(sparkles.get());
    sparkleParticles = addChild(sparkles, menus::kParticlesZ);
    sparkleParticles->setName("sparkleParticles");

    const float bx = baseScaleX(), by = baseScaleY();
    for (int i = 0; i < kStyleCount; ++i) {
        char picture[32];
        std::snprintf(picture, sizeof picture, "style-%d.png", i + 1);
        eng::Sprite* card = styleCards[i] = addChild(eng::Sprite::create(picture));
        card->setName("styleCards" + std::to_string(i + 1));
        card->setPosition(design(menus::kCentre));
        card->setScale(0);
        // Half the card's size, behind it: the card's touch region.
        eng::Sprite* touchCard = styleTouchCards[i] = addChild(eng::Sprite::create(picture), -1);
        touchCard->setName("styleTouchCards" + std::to_string(i + 1));
        touchCard->setPosition(design(menus::kCentre));
        touchCard->setScale(0);
        eng::Label* label = styleLabels[i] = card->addChild(labels[i], 1);
        label->setName("styleLabels" + std::to_string(i + 1));
        label->setScale(0);
        label->setPosition(kCaptionStartX, by * kCaptionStartY);
        label->setColor(kCaptionRed);
    }
    for (int i = 0; i < kStyleCount; ++i) {
        const eng::Vec2 place = design(kCards[i].place);
        styleCards[i]->runAction(eng::spawn({eng::scaleTo(1.5f, bx, by), elasticMoveTo(1.5f, place)}));
        styleTouchCards[i]->runAction(
            eng::spawn({eng::scaleTo(1.5f, 0.5f * bx, 0.5f * by), elasticMoveTo(1.5f, place)}));
        styleLabels[i]->runAction(
            eng::spawn({eng::scaleTo(1.5f, 1), elasticMoveTo(1.5f, kCards[i].captionPlace)}));
    }

    createRows<S>(*this, kButtonRows);

    languageButton->runAction(spinTo(1.0f, design(kLanguagePlace)));
    backButton->runAction(spinTo(1.0f, design(kBackPlace)));

    buttonAnimationStep = kFirstCycleStep;
    schedule(&Hair_Style_Select_View::Button_Animation, 2.0f);
}

// --- attention cycle and idle prompt -------------------------------------------------------------------

void Hair_Style_Select_View::Button_Animation() {
    if (buttonAnimationStep < 1 || isStyleChosen) return;
    if (isStyle(buttonAnimationStep)) {
        styleCards[buttonAnimationStep - 1]->runAction(eng::sequence({
            eng::delayTime(0.2f),
            eng::scaleTo(1.0f, baseScaleX(), baseScaleY()),
            eng::rotateTo(0.2f, 20),
            eng::rotateTo(0.2f, -40),
            eng::rotateTo(0.2f, 20),
            eng::rotateTo(0.2f, 0),
        }));
        ++buttonAnimationStep;
    } else if (buttonAnimationStep == kStyleCount + 1) {
        backButton->runAction(eng::rotateTo(1.0f, 720));
        buttonAnimationStep = kStyleCount + 2;
    } else {
        languageButton->runAction(eng::rotateTo(1.0f, 720));
        buttonAnimationStep = 1;
    }
}

void Hair_Style_Select_View::idel_Sound() {
    playIdlePrompt(isLanguagePopupShown);
}

// --- touches and the back key ----------------------------------------------------------------------------

void Hair_Style_Select_View::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    // Layer coordinates, so the regions stay right while the host squeezes the scene for a banner.
    touchPoint = convertToNodeSpace(touches.front()->location);
    const eng::Vec2 shifted{touchPoint.x, touchPoint.y + kButtonTouchShift};
    auto& audio = eng::AudioEngine::instance();

    if (backTouchSprite->boundingBox().containsPoint(shifted)) {
        if (music == 1) audio.playEffect(sounds::kClick);
        select_hair_style = -1;
        backButton->runAction(jellyBounce());
        // The way back is taken: a card touched in the second before it would contradict it.
        setTouchEnabled(false);
        scheduleOnce(&Hair_Style_Select_View::Display_view, 1.0f);
        return;
    }
    if (languageButton->boundingBox().containsPoint(shifted)) {
        ENG_LOG("multilang");
        flag_set = 0;
        if (music == 1) audio.playEffect(sounds::kClick);
        languageButton->runAction(jellyBounce());
        // One popup at a time: an earlier one (open, or closed and parked off screen) goes first.
        if (eng::Layer* old = lang_LevelScreen.get(); old && old->parent() == this) removeChild(old);
        auto popup = LanguageSelection::create();
        lang_LevelScreen = popup.get();
        addChild(popup, LanguageSelection::kZOrder);
        isLanguagePopupShown = true;
        return;
    }
    // Top-most card first; while the cards are still gathered at the centre only one is taken.
    for (int style = kStyleCount; style >= 1; --style) {
        if (!styleTouchCards[style - 1]->boundingBox().containsPoint(touchPoint)) continue;
        setTouchEnabled(false);
        select_hair_style = style;
        isStyleChosen = true;
        for (eng::Sprite* card : styleCards) card->stopAllActions();
        sparkleParticles->setPosition(styleCards[style - 1]->position());
        sparkleParticles->resetSystem();
        if (music == 1) {
            audio.playEffect(sounds::kClick);
            audio.playEffect(sounds::kBurst);
        }
        scheduleOnce(&Hair_Style_Select_View::haid_hair_Style, 0.3f);
        return;
    }
}

void Hair_Style_Select_View::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (!touches.empty()) touchPoint = convertToNodeSpace(touches.front()->location);
}

void Hair_Style_Select_View::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (!touches.empty()) touchPoint = convertToNodeSpace(touches.front()->location);
}

void Hair_Style_Select_View::onKeyBackClicked() {
    if (isMultiLanguagePopupOpen) {
        isMultiLanguagePopupOpen = false;
        demoClass::KyrPromotion_ShowMoreButton();
        if (eng::Layer* popup = lang_LevelScreen.get(); popup && popup->parent() == this) removeChild(popup);
        return;
    }
    if (isLeaving) return; // the title is already on its way
    isLeaving = true;
    auto& audio = eng::AudioEngine::instance();
    audio.stopAllEffects();
    audio.playEffect(sounds::kClick);
    goTo(SceneId::Title);
}

// --- the choice ------------------------------------------------------------------------------------------

eng::Sprite* Hair_Style_Select_View::chosenCard() const {
    return isStyle(select_hair_style) ? styleCards[select_hair_style - 1] : nullptr;
}

void Hair_Style_Select_View::haid_hair_Style() {
    buttonAnimationStep = kCycleStopped;
    backButton->runAction(spinTo(1.0f, design(kBackExit)));
    languageButton->runAction(spinTo(1.0f, design(kLanguageStart)));

    const eng::Vec2 centre = design(menus::kCentre);
    eng::Sprite* chosen = chosenCard();
    for (eng::Sprite* card : styleCards) {
        if (card == chosen) {
            card->setRotation(0);
            card->runAction(
                eng::spawn({eng::scaleTo(1.0f, baseScaleX(), baseScaleY()), elasticMoveTo(1.0f, centre)}));
            card->setZOrder(kChosenCardZ);
        } else {
            card->runAction(eng::spawn({eng::scaleTo(1.0f, 0), elasticMoveTo(1.0f, centre)}));
        }
    }
    scheduleOnce(&Hair_Style_Select_View::select_hair_Style_effect, 1.0f);
}

void Hair_Style_Select_View::select_hair_Style_effect() {
    const float m = meanScale();
    if (eng::Sprite* card = chosenCard())
        card->runAction(
            eng::sequence({eng::delayTime(0.2f), eng::scaleTo(0.2f, 1.2f * m), eng::scaleTo(0.2f, m),
                           eng::scaleTo(0.2f, 1.2f * m), eng::scaleTo(0.2f, m)}));
    scheduleOnce(&Hair_Style_Select_View::Display_view, 1.0f);
}

void Hair_Style_Select_View::Display_view() {
    if (select_hair_style > 0) {
        goTo(SceneId::Spa, select_hair_style);
    } else if (select_hair_style == -1) {
        goTo(SceneId::Title);
    } else {
        return;
    }
    isStyleChosen = false;
}

} // namespace solvane
