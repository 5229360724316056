// The behaviour rows of the hair styles: style 1's in full, and what styles 2 to 5 share where they
// differ from it. Each later style starts from the shared row and sets its own differences.
#pragma once

#include "hair/hair_style.h"

namespace solvane {

inline constexpr HairTraits kStyle1Traits{
    .writesGlobalScale = true,
    .barSlidesIn = true,
    .pickUpNeedsFullOpacity = true,
    .barDrag = BarDrag::SwipeAndDrag,
    .bottleStopsAllEffects = false,
    .showerEdgeOffsetUnscaled = false,
    .hairSwaySeconds = 1.5f,
    .hairDoneAtTouchEnd = HairDoneAtTouchEnd::CallsLayerNext2,
    .forwardSwipeOnPage4StopsSounds = true,
    .backSwipeOnPage3ClearsHint = true,
    .pickUpStopsSounds = true,
    .writesDiagnostics = true,
    .weddingBowDropSound = "Partical.mp3",
    .leftArrowBaseScale = false,
    .stroke1ArrowResets = false,
    .clipsResetSwipeOnPage3 = false,
    .page4ClearsHintFirst = false,
    .strokeDoneClearedFirst = false,
    .bowReleaseAsksVeil = false,
    .heldClipStopsPulse = false,
    .hintPage3 = 27,
    .hintBows = 28,
    .hintPage4 = 29,
};

// Styles 2 to 5 against style 1: no global Scale, the bar already in place, only the bottle needs full
// opacity, the hair sways faster, a forward swipe on page 4 never stops the sounds, the wedding bow
// drops with the bow sound, no diagnostic lines. Style 3 keeps style 1's bar rules; 2, 4 and 5 change
// them (their own files).
inline constexpr HairTraits kLaterStyleTraits = [] {
    HairTraits t = kStyle1Traits;
    t.writesGlobalScale = false;
    t.barSlidesIn = false;
    t.pickUpNeedsFullOpacity = false;
    t.bottleStopsAllEffects = true;
    t.hairSwaySeconds = 1.0f;
    t.forwardSwipeOnPage4StopsSounds = false;
    t.backSwipeOnPage3ClearsHint = false;
    t.writesDiagnostics = false;
    t.weddingBowDropSound = "pink bow hair pin drag sound.mp3";
    t.leftArrowBaseScale = true;
    return t;
}();

} // namespace solvane
