// Sprites: one textured quad over the content rectangle, tinted by colour and opacity.
#include "sprite.h"

#include "director.h"
#include "render.h"
#include "trace.h"

namespace eng {

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

RefPtr<Sprite> Sprite::create() {
    return makeRef<Sprite>();
}

RefPtr<Sprite> Sprite::create(const std::string& pictureFile) {
    auto s = makeRef<Sprite>();
    s->setTextureFile(pictureFile);
    return s;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture* texture) {
    auto s = makeRef<Sprite>();
    s->setTexture(texture);
    return s;
}

bool Sprite::setTextureFile(const std::string& pictureFile) {
    auto& d = Director::instance();
    Texture* tex = d.renderDevice() ? d.textureCache().addImage(pictureFile) : nullptr;
    if (!tex) return false;
    pictureFile_ = pictureFile;
    setTexture(tex);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    // A swap on a sprite that already showed a picture; the first picture of a new sprite is no event.
    if (trace::on() && texture_ && texture) trace::picture(this, texture->path());
    texture_ = texture;
    setContentSize(texture ? Size(float(texture->width()), float(texture->height())) : Size());
}

void Sprite::drawTexture(DrawContext& ctx, const Affine& t, Texture* tex, bool flipY) {
    Size s = contentSize();
    Color3B c = color();
    Color4B col{c.r, c.g, c.b, opacity()};
    float u0 = flipX_ ? 1.f : 0.f, u1 = 1.f - u0;
    // Texture rows run top to bottom; local y runs bottom to top.
    float vTop = flipY ? 1.f : 0.f, vBottom = 1.f - vTop;
    Vertex v[4] = {
        {t.apply({0, 0}), col, {u0, vBottom}},
        {t.apply({s.width, 0}), col, {u1, vBottom}},
        {t.apply({s.width, s.height}), col, {u1, vTop}},
        {t.apply({0, s.height}), col, {u0, vTop}},
    };
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    ctx.device->drawTriangles(tex, v, 4, idx, 6, blend_);
}

void Sprite::draw(DrawContext& ctx, const Affine& transform) {
    if (!texture_ || opacity() == 0) return;
    drawTexture(ctx, transform, texture_.get(), flipY_);
}

} // namespace eng
