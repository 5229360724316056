// Text labels: one line of UTF-8 text laid out as a phone's text view shows it (bidirectional order,
// shaping per script), rendered white at a point size and tinted by the node colour.
// The font name is an asset: "xeranda" finds the chain of files listed in "xeranda-fonts.tsv" (file TAB
// the scripts it serves first), else "xeranda.ttf". A missing font gives an empty label.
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

    // A text wider than this (in the label's own units) is drawn at a smaller size that fits; 0: no limit.
    void setMaxWidth(float width);
    float maxWidth() const { return maxWidth_; }
    // The point size the text is drawn at: the font size, or less where the width limit asks for it.
    float drawnFontSize() const { return drawnSize_; }

  private:
    void render();
    std::string text_, fontName_;
    float fontSize_ = 0, maxWidth_ = 0, drawnSize_ = 0;
};

// Drops the fonts the text backend opened (shutdown and tests).
void closeAllFonts();

} // namespace eng
