// Scenes, layers and colour layers.
#include "layer.h"

#include "director.h"
#include "render.h"

namespace eng {

// Builds the window-sized containers of a screen and paints the plain coloured ones. Scenes and
// layers take the director's window size when constructed, so the director must know it by then. A
// LayerColor splits its colour into the node's colour and opacity, and draw reads both back,
// together with the size, for every frame.
Scene::Scene() {
    setIgnoreAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().winSize());
}

RefPtr<Scene> Scene::create() {
    return makeRef<Scene>();
}

RefPtr<Scene> Scene::createWith(const RefPtr<Node>& layer) {
    auto scene = create();
    scene->addChild(layer);
    return scene;
}

Layer::Layer() {
    setIgnoreAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().winSize());
}

RefPtr<LayerColor> LayerColor::create(Color4B color, Size size) {
    auto l = makeRef<LayerColor>();
    l->setColor({color.r, color.g, color.b});
    l->setOpacity(color.a);
    l->setContentSize(size);
    return l;
}

RefPtr<LayerColor> LayerColor::create(Color4B color) {
    return create(color, Director::instance().winSize());
}

void LayerColor::draw(DrawContext& ctx, const Affine& t) {
    if (opacity() == 0) return;
    Size s = contentSize();
    Color3B c = color();
    Color4B col{c.r, c.g, c.b, opacity()};
    // Corners run round the rectangle from the lower left, so triangles 0-1-2 and 0-2-3 share the
    // diagonal and cover it once.
    Vertex v[4] = {{t.apply({0, 0}), col, {}},
                   {t.apply({s.width, 0}), col, {}},
                   {t.apply({s.width, s.height}), col, {}},
                   {t.apply({0, s.height}), col, {}}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    ctx.device->drawTriangles(nullptr, v, 4, idx, 6, BlendMode::Alpha);
}

} // namespace eng
