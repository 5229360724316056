// The language popup: eleven language buttons and a close button over a backdrop, added on top of the
// title or the style selection. A choice is stored for good, told to the host, speaks the next voice
// line in its language and restarts the title. Depends on the engine, the shared state's globals and the host
// and language bridges.
#pragma once

#include "core/geometry.h"
#include "core/layer.h"
#include "core/menu.h"

#include <array>
#include <vector>

namespace solvane {

class LanguageSelection : public eng::Layer {
  public:
    // The popup's z-order in the layer of the scene that opens it; nothing of that scene is above it.
    static constexpr int kZOrder = 10000;

    // The popup is modal while it shows: the scene beneath takes no touch until it is closed.
    static eng::RefPtr<LanguageSelection> create();
    // A scene holding one popup; the game itself always adds the popup to a scene's layer.
    static eng::RefPtr<eng::Scene> scene();

    void Button_TouchMethod(eng::MenuItemImage* item);
    void HomePage();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;
    // A popup that leaves the scene (with the scene that opened it, or removed by a back key) is no
    // longer open: isMultiLanguagePopupOpen would otherwise stay true, and the next scene's back key
    // would spend a press closing a popup that is not there.
    void onExit() override;

  private:
    void build();
    void close();
    void choose(int language, eng::MenuItemImage* item);
    void setMenusEnabled(bool on);

    eng::Size winSize;
    eng::Vec2 touchPoint;
    float popupScaleX = 1, popupScaleY = 1;
    eng::MenuItemImage* backdropItem = nullptr;
    eng::Menu* backdropMenu = nullptr;
    eng::MenuItemImage* closeItem = nullptr;
    eng::Menu* closeMenu = nullptr;
    std::array<eng::MenuItemImage*, 11> languageItems{};
    std::array<eng::Menu*, 11> languageMenus{};
    bool isChoiceMade = false;
};

} // namespace solvane
