// The numbers the hair scene's files share: opacity, z order, the hint delay, the node tags and the named
// values of the members that hold a state as a code. Depends on nothing.
#pragma once

#include <cstdint>

namespace solvane {

// --- looks and timing -------------------------------------------------------------------------------

// The opacity of an item that cannot be taken yet (of 255).
inline constexpr uint8_t kDimmed = 150;
// The z of the bar items, the guides and the sprites placed on the hair.
inline constexpr int kItemZ = 21;
// Seconds from the end of a step (or a page change) to the hint of the next one.
inline constexpr float kHintDelay = 0.5f;

// --- node tags --------------------------------------------------------------------------------------

// Tags the hair scene gives its nodes. Fresh and Placed share a value, on different nodes: no node is
// asked both.
namespace tag {
inline constexpr int None = 0;
inline constexpr int Fresh = 10; // a foam, dryer, clip or guide not used yet; the foam again once rinsed
inline constexpr int FoamRenewed = 20; // the foam's picture given again as the bottle is taken
inline constexpr int Placed = 10;      // a bow or wedding bow put on the hair
} // namespace tag

// --- states held as codes ---------------------------------------------------------------------------

// barTouchState: where the touch under way is, for the bar.
enum class BarTouch {
    Elsewhere = 1,   // no touch on the bar
    OnBar = 10,      // a touch that began on the tool bar is still on it
    DraggedOff = 11, // a held tool has been dragged off the bar
};

// sprayState: how far the spray step has come.
enum class SprayState {
    NotSprayed = 0,
    Accepted = 1,         // spraying accepted: the bows may come
    ReachedHair = 2,      // the spray has reached the hair
    DecorationClosed = 3, // the wedding bow closed the decoration
};

// nextPanelStage: which automatic page change has happened.
enum class PanelStage {
    Start = 0,
    Page2Opened = 1,    // after Layer_next1
    Page3Scheduled = 2, // the last clip placed, Layer_next2 scheduled
    Page3Opened = 3,    // after Layer_next2
    Page4Scheduled = 4, // the first bow placed, Layer_next3 scheduled
    Page4Opened = 5,    // after Layer_next3
};

} // namespace solvane
