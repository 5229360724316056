// The four-page tool strip: creation, the slide-in and the page turns.
// Depends on the engine's colour layers and actions, the maker's layer wrappers and the design space.
#include "tool_strip.h"

#include "core/action.h"
#include "kyr/kyr_layer.h"
#include "state/design.h"

#include <string>

namespace solvane {

// Lays out the pages side by side on one wide strip and shows a page by moving the whole strip
// left, so the pages keep fixed places on it and the tools on them travel along; both moving
// methods do nothing until create has made the layer.
void ToolStrip::create(eng::Node* parent, const ToolStripLook& look) {
    const float bx = baseScaleX(), by = baseScaleY();
    strip_ = KyrLayer::layerAdd(parent, kColour, 0, {kWidth * bx, look.height * by}, kZ);
    if (!strip_) return;
    strip_->setName(look.name);
    for (int n = 0; n < kPageCount; ++n) {
        eng::LayerColor* p = KyrLayer::layerAdd(strip_, kPageColours[size_t(n)], 0,
                                                {kPageWidth * bx, look.height * by}, kPageZ);
        p->setName(std::string(look.pageName) + std::to_string(n + 1));
        p->setPosition(design(kPageWidth * float(n), 0));
        pages_[size_t(n)] = p;
    }
}

void ToolStrip::slideIn(bool fromLeft) {
    if (!strip_) return;
    KyrLayer::applyPosition(strip_, fromLeft ? design(kStartX, 0) : strip_->position());
    KyrLayer::applyAction(strip_, KyrMoveTo::applyMove(kSlideInSeconds, {0, 0}));
}

void ToolStrip::turnTo(int page, PageTurn how, float seconds) {
    if (!strip_) return;
    // Stops every action on the strip, not just a page turn, so a slide-in still under way ends
    // here too.
    if (how == PageTurn::TakesOver) strip_->stopAllActions();
    KyrLayer::applyAction(strip_, KyrMoveTo::applyMove(seconds, placeForPage(page)));
}

eng::LayerColor* ToolStrip::page(int n) const {
    return n >= 1 && n <= kPageCount ? pages_[size_t(n - 1)] : nullptr;
}

eng::Vec2 ToolStrip::placeForPage(int n) {
    // Page 3 starts 1536 design units along the strip, so the strip goes to -1536; page 1 gives 0.
    return design(-kPageWidth * float(n - 1), 0);
}

} // namespace solvane
