// Sprites: a picture from the texture cache drawn as one textured quad, placed by its anchor.
// A picture swap keeps the node and takes the new picture's size. A missing picture gives an empty sprite.
#pragma once

#include "node.h"
#include "render.h"

#include <string>

namespace eng {

class Sprite : public Node {
  public:
    static RefPtr<Sprite> create(const std::string& pictureFile);
    static RefPtr<Sprite> createWithTexture(Texture* texture);
    static RefPtr<Sprite> create();
    Sprite();

    // Swaps the picture through the texture cache; false (and nothing changes) when it cannot load.
    bool setTextureFile(const std::string& pictureFile);
    void setTexture(Texture* texture);
    Texture* texture() const { return texture_.get(); }
    const std::string& pictureFile() const { return pictureFile_; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    void setBlendMode(BlendMode b) { blend_ = b; }

    void draw(DrawContext& ctx, const Affine& transform) override;

  protected:
    // Draws the texture over the content rectangle.
    void drawTexture(DrawContext& ctx, const Affine& transform, Texture* tex, bool flipY);

  private:
    RefPtr<Texture> texture_;
    std::string pictureFile_;
    bool flipX_ = false, flipY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
};

} // namespace eng
