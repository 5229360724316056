// The behaviour rows of the hair styles: style 1's in full, and the differences that styles 2 to 5 share.
// Each later style's file starts from the shared row and sets only its own differences, so every row
// reads "style 1, except ...".
#pragma once

#include "hair/hair_style.h"

namespace solvane {

inline constexpr HairTraits kStyle1Traits{
    .frame =
        {
            .backMenuPlace = {70, 847},
            .hintHandPlace = {154, 141},
            .hintHandZ = 30,
            .firstHintDelay = 1.7f,
            .rubSlotCount = 4,
            .touchesOnAtCreation = true,
            .idlePrompt = false,
            .openingVoice = "hey i wish to have great hairstyle today.mp3",
            .openingMusicVolume = -1.0f,
            .applause = ApplauseVoice::LowBitsOfRandom32,
            .undoVerticalSqueeze = true,
            .backKeyLogLine = nullptr,
        },
    .traceDotZ = -10,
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
    .bowReleaseAsksVeil = false,
    .heldClipStopsPulse = false,
    .hintPage3 = 27,
    .hintBows = 28,
    .hintPage4 = 29,
};

// Styles 2 to 5: style 1, except that the applause voice comes from lrand48 (style 2 keeps style 1's),
// the trace dot sits at -1, the bar already stands in place, only the bottle needs full opacity, the
// bottle stops all effects (not in style 2), the hair sways faster, a forward swipe on page 4 never stops
// the sounds, a back swipe on page 3 keeps the hint (not in style 2), no diagnostic lines, the wedding
// bow drops with the bow sound and the left arrow is set up at base scale (not in style 5). Style 3
// keeps style 1's bar rules; 2, 4 and 5 change them (their own files).
inline constexpr HairTraits kLaterStyleTraits = [] {
    HairTraits t = kStyle1Traits;
    t.frame.applause = ApplauseVoice::Lrand48Modulo4;
    t.traceDotZ = -1;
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
