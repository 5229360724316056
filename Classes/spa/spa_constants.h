// The spa's shared numbers and names: its tools, the codes its state members hold, and the places, delays,
// counts, z-orders, tags, pictures and sounds that more than one spa file uses. Places are design points
// unless they say otherwise. Depends on the engine's geometry only.
#pragma once

#include "core/geometry.h"

#include <cstdint>

namespace solvane::spa {

// --- codes held by the scene's state members ---------------------------------------------------------------

// The panel tool held (heldTool), by the spa's own numbering.
enum class SpaTool {
    None = 0,
    Sponge = 1,
    CreamApplier = 2,
    LeftCucumber = 3,
    RightCucumber = 4,
    Towel = 5,
    LeftPatch = 6,
    RightPatch = 7,
    AcneRemover = 8,
    Plucker = 9,
};

// The shower (showerState): not a panel tool, it hangs at the lower right on pages 1 and 2.
enum class ShowerState {
    Hanging = 0,
    Held = 100,
};

// The eyes (eyeState).
enum class EyeState {
    OpenAndBlinking = 0,
    ClosedByTheWash = 1,
    CreamMaskOn = 2,
};

// The hint the next hend_move shows (hintStep); 6 is not used.
enum class SpaHint {
    None = 0,
    FaceWash = 1, // the page's first tool: the sponge, the cream applier, on page 3 the towel
    Shower = 2,
    EyeMask = 3, // the cucumber slices
    Pimples = 4,
    Patches = 5,
    Brows = 7,
};

// --- parking -----------------------------------------------------------------------------------------------

// Parking points besides the frame's kParked, used unscaled: the copies laid on the face, and the
// shower's water area.
inline constexpr eng::Vec2 kCopyParked{564564, 5664654};
inline constexpr eng::Vec2 kWaterParked{112311, 44444};

// --- counts ------------------------------------------------------------------------------------------------

inline constexpr int kPimpleCount = 10;
inline constexpr int kBrowHairsPerSide = 4;

// --- places ------------------------------------------------------------------------------------------------

inline constexpr eng::Vec2 kSpongePlace{187, 136};      // page 1
inline constexpr eng::Vec2 kEyeMaskBowlPlace{425, 160}; // page 2; the slices' bowl, where their burst shows
inline constexpr eng::Vec2 kNextArrowPlace{700, 300};
inline constexpr eng::Vec2 kPrevArrowPlace{100, 300};
inline constexpr eng::Vec2 kNextButtonPlace{701, 947};
// Pimples 1 to 10; 1 to 4 are big, 5 to 10 half size and paler.
inline constexpr eng::Vec2 kPimplePlaces[kPimpleCount] = {{437, 710}, {400, 460}, {309, 510}, {326, 570},
                                                          {473, 550}, {441, 560}, {440, 500}, {326, 703},
                                                          {368, 680}, {399, 710}};

// Where a carried slice or patch must touch: rectangles (x, y, width, height), size 0 a point. At the start,
// after a page turn (patches), after the shower took the slices off or the clock took the patches off, and
// once the spot is taken (moved away, used unscaled).
inline constexpr eng::Rect kLeftEyeStart{300, 645, 0, 0}, kRightEyeStart{440, 645, 0, 0};
inline constexpr eng::Rect kLeftEyeAgain{300, 700, 0, 0}, kRightEyeAgain{440, 700, 0, 0};
inline constexpr eng::Rect kEyeTaken{50000, 50000, 0, 0};
inline constexpr eng::Rect kLeftPatchStart{300, 600, 10, 10}, kRightPatchStart{440, 600, 10, 10};
inline constexpr eng::Rect kLeftPatchTurned{300, 635, 10, 10}, kRightPatchTurned{440, 635, 10, 10};
inline constexpr eng::Rect kLeftPatchAgain{310, 650, 5, 5}, kRightPatchAgain{455, 650, 5, 5};
inline constexpr eng::Rect kPatchTaken{50000, 50000, 100, 100};

// --- delays (seconds) --------------------------------------------------------------------------------------

// A hint asked for when a mask tool is put down; every other hint request (page turns, the shower, the
// slices, the towel, the remover) waits kHintDelay.
inline constexpr float kQuickHintDelay = 0.5f;
inline constexpr float kHintDelay = 1.0f;

// --- z-orders and tags -------------------------------------------------------------------------------------

inline constexpr int kCarriedZ = 100; // a tool or slice in the hand
inline constexpr int kPutDownZ = 1;   // the cream applier and the remover after use
inline constexpr int kMaskShownZ = 11;
inline constexpr int kMaskHiddenZ = -1; // behind the background
// faceMask's tag: no mask picture chosen for this use yet, or one chosen.
inline constexpr int kMaskFreeTag = 10;
inline constexpr int kMaskLoadedTag = 20;

// --- pictures and sounds -----------------------------------------------------------------------------------

inline constexpr const char* kEyesOpen = "char1_eye_ani_1.png";
inline constexpr const char* kEyesClosed = "char1_eye_ani_3.png";
inline constexpr const char* kFoamMask = "Foam_Mask.png";
inline constexpr const char* kFeelingFresh = "feeling fresh.mp3";
inline constexpr const char* kMuchBetter = "its much better now.mp3";

// --- the low 8 bits of a counter, as an opacity ------------------------------------------------------------

constexpr uint8_t opacityOf(int counter) {
    return uint8_t(counter & 0xff);
}

} // namespace solvane::spa
