// The text seam: what turns one line of UTF-8 into a white picture for a Label. Labels reach it through
// textRenderer(), which a platform sets to its own backend when it starts; until then the null backend
// draws nothing and every label is empty.
//
// A new backend provides: a font name resolved as an asset (the chain "NAME-fonts.tsv", file TAB the
// scripts it serves first, else "NAME.ttf"; a name with a dot is the one file), the line laid out as a
// phone's text view lays it out (bidirectional order, shaping per script, a glyph taken from the first font
// of the chain that has it), white RGBA coverage with every run on one baseline, an empty image where
// nothing can be drawn, one log line per font that cannot be opened, and closing what it opened.
#pragma once

#include "render.h"

#include <string>

namespace eng {

class TextRenderer {
  public:
    virtual ~TextRenderer() = default;
    // False when no file of the font opens at this point size.
    virtual bool hasFont(const std::string& font, int pointSize) = 0;
    // The line drawn white at the point size; empty when nothing can be drawn.
    virtual Image drawLine(const std::string& font, int pointSize, const std::string& utf8) = 0;
    // Closes the fonts opened so far (shutdown and tests); a later line opens them again.
    virtual void closeFonts() = 0;
};

// The backend that draws nothing.
TextRenderer& nullTextRenderer();
// The backend labels draw with (not owned; it outlives every label); null puts the null backend back.
void setTextRenderer(TextRenderer* renderer);
TextRenderer& textRenderer();

} // namespace eng
