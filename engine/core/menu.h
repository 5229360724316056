// Menus of image items: a touch that begins on a visible, enabled item is taken by the menu, shows the
// item selected while the finger stays on it, and calls the item's handler when it ends on it.
#pragma once

#include "sprite.h"
#include "touch.h"

#include <functional>
#include <string>

namespace eng {

class MenuItemImage;
using MenuHandler = std::function<void(MenuItemImage*)>;

class MenuItemImage : public Sprite {
  public:
    static RefPtr<MenuItemImage> create(const std::string& normal, const std::string& selected,
                                        MenuHandler handler);
    void setNormalImage(const std::string& file);
    void setSelectedImage(const std::string& file);
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void selected();
    void unselected();
    void activate();

  private:
    std::string normal_, selected2_;
    MenuHandler handler_;
    bool enabled_ = true, selected_ = false;
};

class Menu : public Node {
  public:
    // The menu starts at the window centre, like a layer placed by its lower-left corner.
    static RefPtr<Menu> create(std::vector<RefPtr<MenuItemImage>> items = {});
    Menu();
    void addItem(const RefPtr<MenuItemImage>& item, int z = 0);
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

    // The visible, enabled item under a point in engine coordinates; null when none or when the
    // menu or one of its ancestors is hidden.
    MenuItemImage* itemForTouch(Vec2 world);

    bool touchBegan(const Touch& t);
    void touchMoved(const Touch& t);
    void touchEnded(const Touch& t);
    void touchCancelled();

  private:
    RefPtr<MenuItemImage> selectedItem_;
    bool enabled_ = true;
};

} // namespace eng
