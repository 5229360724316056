// Menus and image items: hit tests in the menu's own coordinates, selection while the finger stays.
#include "menu.h"

#include "director.h"

namespace eng {

// Runs image buttons: an item swaps between two textures, and its menu decides from the touch
// which item is selected and when its handler runs. A touch goes through touchBegan, any number of
// touchMoved, then touchEnded or touchCancelled, with selectedItem_ carrying the current item
// between the calls. Each hit test goes through itemForTouch, so hiding or disabling an item or
// the menu takes effect in the middle of a touch.
RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& selected,
                                            MenuHandler handler) {
    auto item = makeRef<MenuItemImage>();
    item->normal_ = normal;
    item->selected2_ = selected.empty() ? normal : selected;
    item->handler_ = std::move(handler);
    item->setTextureFile(normal);
    return item;
}

void MenuItemImage::setNormalImage(const std::string& file) {
    normal_ = file;
    // The texture changes at once only if this image is the one showing; otherwise unselected()
    // picks it up later.
    if (!selected_) setTextureFile(file);
}

void MenuItemImage::setSelectedImage(const std::string& file) {
    selected2_ = file;
    if (selected_) setTextureFile(file);
}

void MenuItemImage::selected() {
    selected_ = true;
    setTextureFile(selected2_);
}

void MenuItemImage::unselected() {
    selected_ = false;
    setTextureFile(normal_);
}

void MenuItemImage::activate() {
    if (!enabled_ || !handler_) return;
    RefPtr<MenuItemImage> keep(this); // the handler may remove the menu
    auto h = handler_;
    h(this);
}

Menu::Menu() {
    setIgnoreAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    Size win = Director::instance().winSize();
    setContentSize(win);
    // With the anchor ignored, the position places the menu's local origin: in a 960 wide window
    // an item at x 0 appears at 480.
    setPosition(win.width * 0.5f, win.height * 0.5f);
}

RefPtr<Menu> Menu::create(std::vector<RefPtr<MenuItemImage>> items) {
    auto m = makeRef<Menu>();
    for (auto& i : items) m->addItem(i);
    return m;
}

void Menu::addItem(const RefPtr<MenuItemImage>& item, int z) {
    addChild(item, z);
}

MenuItemImage* Menu::itemForTouch(Vec2 world) {
    // A menu that left the running scene while a finger was on it is never touched again: the owner
    // its items call back into may be gone.
    if (!enabled_ || !isRunning()) return nullptr;
    for (Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return nullptr;
    Vec2 local = convertToNodeSpace(world);
    // Top-most first.
    sortChildren();
    // Sorted order is drawing order, so the reverse walk finds the item drawn last where two
    // overlap.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemImage*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->boundingBox().containsPoint(local))
            return item;
    }
    return nullptr;
}

bool Menu::touchBegan(const Touch& t) {
    MenuItemImage* item = itemForTouch(t.location);
    if (!item) return false;
    selectedItem_ = item;
    item->selected();
    return true;
}

void Menu::touchMoved(const Touch& t) {
    MenuItemImage* item = itemForTouch(t.location);
    if (item == selectedItem_.get()) return;
    if (selectedItem_) selectedItem_->unselected();
    // Becomes null when the finger slides off, and may become another item: a touch begun on one
    // item and ended on a second activates the second.
    selectedItem_ = item;
    if (item) item->selected();
}

void Menu::touchEnded(const Touch& t) {
    RefPtr<Menu> keep(this);
    RefPtr<MenuItemImage> item = std::move(selectedItem_);
    if (!item) return;
    item->unselected();
    // Tested again at the lift point, since the item may have been hidden, disabled or left since
    // the last move.
    if (itemForTouch(t.location) == item.get()) item->activate();
}

void Menu::touchCancelled() {
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
}

} // namespace eng
