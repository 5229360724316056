// The four-page tool strip along the bottom of a play scene: a transparent colour layer 4242 design units
// wide holding four transparent page layers of 768, slid in from the left when the scene opens and moved a
// page at a time. The spa and the hair scenes stand their tools on it. Depends on the engine's colour layers
// and actions, the maker's layer wrappers and the design space.
#pragma once

#include "core/layer.h"

#include <array>

namespace solvane {

// What tells one scene's strip from another's: the node names and the height.
struct ToolStripLook {
    const char* name;     // the strip layer's node name
    const char* pageName; // page n is named pageName followed by n (1 to 4)
    float height;         // design units
};

// How a page turn meets a move of the strip still running (the slide-in, or the last turn).
enum class PageTurn {
    TakesOver,     // the running move is stopped; the strip goes straight to the page
    RunsAlongside, // the new move runs beside it
};

class ToolStrip {
  public:
    static constexpr int kPageCount = 4;
    static constexpr float kWidth = 4242;    // design units
    static constexpr float kPageWidth = 768; // design units, one screen
    static constexpr float kStartX = -6144;  // design units: where the slide-in starts
    static constexpr float kSlideInSeconds = 1.5f;
    static constexpr float kPageTurnSeconds = 0.2f;
    static constexpr int kZ = 20;     // the strip among the scene's children
    static constexpr int kPageZ = 21; // each page on the strip
    // Both invisible (opacity 0): only their children are drawn.
    static constexpr eng::Color3B kColour{100, 100, 100};
    static constexpr std::array<eng::Color3B, kPageCount> kPageColours = {
        eng::Color3B{255, 40, 30}, eng::Color3B{100, 255, 40}, eng::Color3B{40, 10, 255},
        eng::Color3B{100, 80, 255}};

    // Adds the strip with its four pages to parent at z kZ, standing at (0, 0) (page 1 shown).
    void create(eng::Node* parent, const ToolStripLook& look);
    // Puts the strip at the start of the slide-in (or, when fromLeft is false, where it already stands)
    // and moves it to page 1 in kSlideInSeconds.
    void slideIn(bool fromLeft = true);
    // Moves the strip so that page (1 to 4) is shown, in seconds.
    void turnTo(int page, PageTurn how, float seconds = kPageTurnSeconds);

    // The strip layer; null before create.
    eng::LayerColor* layer() const { return strip_; }
    // Page 1 to 4; null for any other number or before create.
    eng::LayerColor* page(int n) const;
    // The strip's position (window units) at the end of a turn to page n.
    static eng::Vec2 placeForPage(int n);

  private:
    eng::LayerColor* strip_ = nullptr;
    std::array<eng::LayerColor*, kPageCount> pages_{};
};

} // namespace solvane
