// The title scene: salon background, the bride, the flying title in the current language, the play,
// language and settings buttons, the attention cycle and idle voice prompts, and picture sharing.
// Depends on the engine, the shared state's globals and language decision, and the host bridges.
#pragma once

#include "core/geometry.h"
#include "core/layer.h"
#include "core/menu.h"
#include "core/particle_system.h"
#include "core/sprite.h"
#include "core/touch.h"

#include <vector>

namespace solvane {

class Main_Screen : public eng::Layer {
  public:
    // A scene holding one new title layer.
    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<Main_Screen> create();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void onKeyBackClicked() override;

    // --- title ----------------------------------------------------------------------------------
    void Open_Level();
    void Tap_Tittle();
    void Button_Animation();
    void paritcle();
    void titleSound2();
    void idel_Sound();
    void SetTouchOn();

    // --- settings panel and sharing ---------------------------------------------------------------
    void create_SettingPanel();
    void ActionOnSettingPanel(eng::MenuItemImage* item);
    void ShowSettingPanel();
    void HideSettingPanel();
    void EnabledPanel();
    void DisabledPanel();
    void TouchEnable();
    void More_delay();

    // --- the back key's second chance --------------------------------------------------------------
    // How long after a first back key a second one goes to the host.
    static constexpr float kQuitPressSeconds = 2.0f;
    // The first back key shows "press again to quit" for that long; ForgetQuitPress takes it away.
    void ForgetQuitPress();

  private:
    void build();
    void openLanguagePopup();
    // The button's attention pulse; made once and run again at each pulse, so the idle title's cycle
    // creates nothing.
    void pulse(eng::Node* button, eng::RefPtr<eng::Action>& kept);
    void playPanelClick(bool stopPrevious);
    void toggleSettingPanel();
    void toggleSound();
    void sharePicture();
    void setTouchesOn(bool on) { touchesOn = on; }
    void askForSecondPress();

    eng::Sprite* backgroundSprite = nullptr;
    eng::Sprite* characterSprite = nullptr;
    eng::Sprite* topSprite = nullptr;
    eng::Sprite* titleHitSprite = nullptr;
    eng::Sprite* titleSprite = nullptr;
    eng::Vec2 titleTarget;
    eng::Sprite* playButton = nullptr;
    eng::Sprite* languageButton = nullptr;
    eng::RefPtr<eng::Action> playPulse, languagePulse;
    eng::ParticleSystem* popParticles = nullptr;
    int buttonAnimationStep = 1;
    eng::Vec2 touchPoint;
    bool isTouchHandled = false;
    // The layer stays touch-enabled so that the end of a touch is always seen; this gates new touches.
    bool touchesOn = false;

    eng::MenuItemImage* settingButton = nullptr;
    eng::MenuItemImage* soundButton = nullptr;
    eng::MenuItemImage* shareButton = nullptr;
    eng::Menu* settingMenu = nullptr;
    bool isPanelOpen = false;
    unsigned clickEffectId = 0;

    // Shown while a second back key would go to the host.
    eng::Node* quitHint = nullptr;
};

} // namespace solvane
