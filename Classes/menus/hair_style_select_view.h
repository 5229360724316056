// The style selection scene: five hairstyle cards with localised captions, a back button to the title
// and a language button; the chosen card flies to the centre and the game goes on.
// Depends on the engine, the shared state's globals, the host bridges and the road between scenes.
#pragma once

#include "core/geometry.h"
#include "core/label.h"
#include "core/layer.h"
#include "core/particle_system.h"
#include "core/sprite.h"

#include <array>
#include <string>
#include <vector>

namespace solvane {

// The caption of a style card in a language; a language outside the game's eleven gets the fallback row.
struct StyleCaption {
    std::string text;
    float fontSize;
};
StyleCaption styleCaption(int language, int style);

class Hair_Style_Select_View : public eng::Layer {
  public:
    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<Hair_Style_Select_View> create();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    void onKeyBackClicked() override;

    void Button_Animation();
    void haid_hair_Style();
    void select_hair_Style_effect();
    void Display_view();
    void idel_Sound();

  private:
    void build();
    // The card of select_hair_style, or null when it holds no style.
    eng::Sprite* chosenCard() const;

    eng::Vec2 touchPoint;
    eng::Sprite* backgroundSprite = nullptr;
    std::array<eng::Sprite*, 5> styleCards{};
    std::array<eng::Sprite*, 5> styleTouchCards{};
    std::array<eng::Label*, 5> styleLabels{};
    int buttonAnimationStep = 3;
    eng::Sprite* backButton = nullptr;
    eng::Sprite* backTouchSprite = nullptr;
    eng::Sprite* languageButton = nullptr;
    bool isStyleChosen = false;
    bool isLanguagePopupShown = false;
    bool isLeaving = false;
    eng::ParticleSystem* sparkleParticles = nullptr;
};

} // namespace solvane
