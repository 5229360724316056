// Labels above the text seam: the text is drawn by the platform's text backend once per change (and at a
// smaller size where a width limit asks for it) and shown as the label's texture.
#include "label.h"

#include "director.h"
#include "text_renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

RefPtr<Label> Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    auto l = makeRef<Label>();
    l->text_ = text;
    l->fontName_ = fontName;
    l->fontSize_ = fontSize;
    l->render();
    return l;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::setMaxWidth(float width) {
    if (width == maxWidth_) return;
    maxWidth_ = width;
    render();
}

void Label::render() {
    RenderDevice* dev = Director::instance().renderDevice();
    int size = std::max(1, int(std::lround(fontSize_)));
    drawnSize_ = float(size);
    if (!dev || text_.empty()) {
        setTexture(nullptr);
        return;
    }
    TextRenderer& text = textRenderer();
    Image img;
    // Too wide: try the size that scales the width to the limit, then smaller ones until it fits.
    for (bool first = true; size >= 1; first = false) {
        if (!text.hasFont(fontName_, size)) break;
        img = text.drawLine(fontName_, size, text_);
        drawnSize_ = float(size);
        if (maxWidth_ <= 0 || img.width <= maxWidth_) break;
        const int scaled = int(std::floor(float(size) * maxWidth_ / float(img.width)));
        size = first ? std::min(scaled, size - 1) : size - 1;
    }
    if (img.empty()) {
        setTexture(nullptr);
        return;
    }
    RefPtr<Texture> tex = dev->createTexture(img);
    setTexture(tex.get());
}

void closeAllFonts() {
    textRenderer().closeFonts();
}

} // namespace eng
