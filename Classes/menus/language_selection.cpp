// The language popup: portrait and landscape layouts, the landscape bounce, close, and the choice that
// is stored, told to the host and the audio engine (the next voice line is in the chosen language) and
// followed by a new title scene. Depends on the engine, the shared state's globals and design space, the host
// and language bridges and the title scene.
#include "language_selection.h"

#include "bridge/demo_class.h"
#include "bridge/language.h"
#include "core/action.h"
#include "core/audio.h"
#include "core/director.h"
#include "core/settings.h"
#include "core/sprite.h"
#include "frame/layout_rows.h"
#include "state/design.h"
#include "state/globals.h"
#include "state/sound_names.h"
#include "state/road.h"
#include "state/settings_keys.h"

#include <cstdio>

namespace solvane {
namespace {

// Language button places by language index, design points of the popup's own space (portrait 768 x
// 1024, landscape 1024 x 768), scaled by popupScaleX and popupScaleY.
struct LanguagePlace {
    eng::Vec2 portrait;
    eng::Vec2 landscape;
};
constexpr LanguagePlace kLanguagePlaces[] = {
    {{180, 740}, {310, 620}}, // 0 Chinese
    {{380, 740}, {510, 620}}, // 1 French
    {{580, 740}, {710, 620}}, // 2 German
    {{180, 570}, {310, 450}}, // 3 Spanish
    {{380, 570}, {510, 450}}, // 4 Russian
    {{580, 570}, {710, 450}}, // 5 Korean
    {{180, 400}, {310, 280}}, // 6 Japanese
    {{380, 400}, {510, 280}}, // 7 Dutch
    {{580, 400}, {710, 280}}, // 8 Arabic
    {{180, 240}, {310, 120}}, // 9 Hindi
    {{380, 240}, {510, 120}}, // 10 English
};
static_assert(std::size(kLanguagePlaces) == kLanguageCount, "one place per game language");

constexpr LanguagePlace kClosePlace{{675, 850}, {815, 725}};

enum PopupTag { kBackdropTag = 1000, kCloseTag = 1001 };

} // namespace

eng::RefPtr<LanguageSelection> LanguageSelection::create() {
    auto popup = eng::makeRef<LanguageSelection>();
    popup->build();
    return popup;
}

eng::RefPtr<eng::Scene> LanguageSelection::scene() {
    return eng::Scene::createWith(create());
}

void LanguageSelection::build() {
    isMultiLanguagePopupOpen = true;
    demoClass::KyrPromotion_HideMoreButton();
    setTouchEnabled(true);
    setModal(true);

    winSize = solvane::winSize();
    const bool landscape = winSize.width > winSize.height;
    popupScaleX = winSize.width / (landscape ? 1024.0f : 768.0f);
    popupScaleY = winSize.height / (landscape ? 768.0f : 1024.0f);
    const float m = (popupScaleX + popupScaleY) * 0.5f;
    auto place = [&](eng::Vec2 p) { return eng::Vec2{p.x * popupScaleX, p.y * popupScaleY}; };
    auto handler = [this](eng::MenuItemImage* item) { Button_TouchMethod(item); };

    // The backdrop is an item so that it takes the touches landing on it from the scene below.
    auto backdrop = eng::MenuItemImage::create("PopUp_Bg.png", "PopUp_Bg.png", handler);
    backdrop->setScale(popupScaleX, popupScaleY);
    backdrop->setTag(kBackdropTag);
    backdropItem = backdrop.get();
    backdropItem->setName("backdropItem");
    backdropMenu = addChild(eng::Menu::create({backdrop}));
    backdropMenu->setName("backdropMenu");
    backdropMenu->setPosition(winSize.width * 0.5f, winSize.height * 0.5f);
    auto* box = backdropItem->addChild(eng::Sprite::create("PopUp_Box.png"));
    box->setPosition(backdropItem->contentSize().width * 0.5f, backdropItem->contentSize().height * 0.5f);

    if (landscape) {
        const float sx = popupScaleX, sy = popupScaleY;
        backdropItem->runAction(eng::easeInOut(
            eng::sequence({eng::scaleTo(0.2f, 1.1f * sx, 1.1f * sy), eng::scaleTo(0.2f, sx, sy),
                           eng::scaleTo(0.2f, 0.8f * sx, 0.8f * sy), eng::scaleTo(0.2f, sx, sy)}),
            1.0f));
    }

    const float closeScale = meanScale() + (landscape ? 1.0f : 0.0f);
    auto close = eng::MenuItemImage::create("PopUp_Close.png", "PopUp_Close.png", handler);
    close->setScale(closeScale);
    close->setTag(kCloseTag);
    closeItem = close.get();
    closeItem->setName("closeItem");
    closeMenu = addChild(eng::Menu::create({close}));
    closeMenu->setName("closeMenu");
    closeMenu->setPosition(place(landscape ? kClosePlace.landscape : kClosePlace.portrait));

    for (int i = 0; i < kLanguageCount; ++i) {
        char picture[32];
        std::snprintf(picture, sizeof picture, "Language_%d.png", i);
        auto item = eng::MenuItemImage::create(picture, picture, handler);
        item->setScale(0.6f * m);
        item->setTag(i);
        languageItems[i] = item.get();
        languageMenus[i] = addChild(eng::Menu::create({item}));
        languageItems[i]->setName("languageItems" + std::to_string(i));
        languageMenus[i]->setName("languageMenus" + std::to_string(i));
    }
    for (int i = 0; i < kLanguageCount; ++i)
        languageMenus[i]->setPosition(
            place(landscape ? kLanguagePlaces[i].landscape : kLanguagePlaces[i].portrait));
}

void LanguageSelection::Button_TouchMethod(eng::MenuItemImage* item) {
    const int tag = item->tag();
    if (tag == kCloseTag)
        close();
    else if (isGameLanguage(tag))
        choose(tag, item);
    // The backdrop and anything else: nothing.
}

void LanguageSelection::onExit() {
    eng::Layer::onExit();
    isMultiLanguagePopupOpen = false;
}

void LanguageSelection::close() {
    demoClass::KyrPromotion_ShowMoreButton();
    isMultiLanguagePopupOpen = false;
    if (isMainScreen) demoClass::KyrPromotion_ShowHomeScreenPopup(true);
    // Parked out of sight until its scene ends, it gives the scene beneath its touches back.
    setPosition(kParked);
    setModal(false);
}

void LanguageSelection::choose(int language, eng::MenuItemImage* item) {
    // The first choice wins: a second touch during the bounce would build a second title scene.
    if (isChoiceMade) return;
    isChoiceMade = true;
    setMenusEnabled(false);
    // The backdrop still shields the scene below while the chosen button bounces.
    backdropMenu->setEnabled(true);

    if (music == 1) eng::AudioEngine::instance().playEffect(sounds::kClick);
    LanguageID = language;
    applyVoiceLanguage();

    const float m = (popupScaleX + popupScaleY) * 0.5f;
    item->runAction(eng::sequence({eng::scaleTo(0.2f, 0.4f * m), eng::scaleTo(0.2f, 0.5f * m),
                                   eng::scaleTo(0.2f, 0.6f * m), eng::callFunc([this] { HomePage(); })}));

    auto& settings = eng::UserDefault::instance();
    // Both keys in one flush: a crash or a failed write leaves the old choice or the new one, never a
    // choice flag without its language.
    settings.setInt(keys::kMyMultiLanguageID, language);
    settings.setBool(keys::kIsLocalAppLanguage, true);
    settings.flush();

    demoClass::My_LanguageCodeIs(LanguageID);
    isMainScreen = true;
    isMultiLanguagePopupOpen = false;
}

void LanguageSelection::setMenusEnabled(bool on) {
    backdropMenu->setEnabled(on);
    closeMenu->setEnabled(on);
    for (eng::Menu* menu : languageMenus) menu->setEnabled(on);
}

void LanguageSelection::HomePage() {
    goTo(SceneId::Title);
}

void LanguageSelection::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (!touches.empty()) touchPoint = touches.front()->location;
}

void LanguageSelection::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (!touches.empty()) touchPoint = touches.front()->location;
}

void LanguageSelection::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (!touches.empty()) touchPoint = touches.front()->location;
}

} // namespace solvane
