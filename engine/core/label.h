// Text labels: UTF-8 text rendered with a TTF font at a point size, tinted by the node colour.
// The font name is an asset ("xeranda" finds "xeranda.ttf"); a missing font gives an empty label.
#pragma once

#include "sprite.h"

#include <string>

namespace eng {

class Label : public Sprite {
  public:
    static RefPtr<Label> create(const std::string& text, const std::string& fontName, float fontSize);
    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    const std::string& fontName() const { return fontName_; }
    float fontSize() const { return fontSize_; }

  private:
    void render();
    std::string text_, fontName_;
    float fontSize_ = 0;
};

// Drops the opened fonts (shutdown and tests).
void closeAllFonts();

} // namespace eng
