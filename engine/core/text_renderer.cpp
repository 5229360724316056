// The text seam's null backend and the one backend in use.
#include "text_renderer.h"

namespace eng {
namespace {

class NullTextRenderer : public TextRenderer {
  public:
    bool hasFont(const std::string&, int) override { return false; }
    Image drawLine(const std::string&, int, const std::string&) override { return {}; }
    void closeFonts() override {}
};

TextRenderer*& current() {
    static TextRenderer* r = nullptr;
    return r;
}

} // namespace

TextRenderer& nullTextRenderer() {
    static NullTextRenderer r;
    return r;
}

void setTextRenderer(TextRenderer* renderer) {
    current() = renderer;
}

TextRenderer& textRenderer() {
    return current() ? *current() : nullTextRenderer();
}

} // namespace eng
