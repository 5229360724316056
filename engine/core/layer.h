// Scenes, layers and colour layers: window-sized containers placed by their lower-left corner.
// Layers switch touches and the back key on and off and receive them from the touch dispatcher. A modal
// layer (a popup) takes every new touch from what lies beneath it while it and its parents are visible.
#pragma once

#include "node.h"
#include "touch.h"

#include <vector>

namespace eng {

class Scene : public Node {
  public:
    static RefPtr<Scene> create();
    // A scene holding one layer, as every screen of a game is built.
    static RefPtr<Scene> createWith(const RefPtr<Node>& layer);
    Scene();
};

class Layer : public Node {
  public:
    static RefPtr<Layer> create() { return makeRef<Layer>(); }
    Layer();

    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setKeypadEnabled(bool on) { keypadEnabled_ = on; }
    bool isKeypadEnabled() const { return keypadEnabled_; }
    // While on, the menus and layers drawn before this one (beneath it) get no touch that begins; the
    // touches already down go on to the end as they began. The back key is not affected.
    void setModal(bool on) { modal_ = on; }
    bool isModal() const { return modal_; }

    virtual void onTouchesBegan(const std::vector<Touch*>& touches) {}
    virtual void onTouchesMoved(const std::vector<Touch*>& touches) {}
    virtual void onTouchesEnded(const std::vector<Touch*>& touches) {}
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches) { onTouchesEnded(touches); }
    virtual void onKeyBackClicked() {}

  private:
    bool touchEnabled_ = false, keypadEnabled_ = false, modal_ = false;
};

class LayerColor : public Layer {
  public:
    static RefPtr<LayerColor> create(Color4B color, Size size);
    static RefPtr<LayerColor> create(Color4B color);
    void draw(DrawContext& ctx, const Affine& transform) override;
};

} // namespace eng
