// What makes one hair style: its traits (the few behaviour differences between the five scenes) and its
// tables (stroke stages, drops and releases of the bands and clips, hints, drop markers, pop places,
// decoration places). One constant HairStyle per style, each in its own file; the hair-scene core reads
// them. Depends on the engine's geometry, the play-scene frame's traits and the stroke guides.
#pragma once

#include "core/geometry.h"
#include "frame/play_scene.h"
#include "hair/stroke_guides.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <span>

namespace solvane {

// --- names the tables use ---------------------------------------------------------------------------

// The effect-id members a voice line or sound is stopped in and kept in.
enum class Voice { None, Opening, Shower, Dryer, Spray, Step, Tool, Decor, Band, Finish };

// Bar items a step dims, highlights or brings back.
enum class BarItem { None, Comb, RubberBand, Rubber, HairPin, Spray };

// Sprites a band or clip step shows on the hair or hides again.
enum class Placed { None, Band1, Band2, Rubber, Clip1, Clip2, Clip3, Clip4, Clip5, Clip6 };

// The drop rectangles of the band and clip steps. PlacedBand1 and PlacedBand2 are the boxes of the
// band sprites on the hair (the "Rubber.png" band goes onto a band). ClipTarget is style 2's one moving
// clip rectangle.
enum class Target {
    None,
    BandTarget1,
    BandTarget2,
    ClipTarget1,
    ClipTarget2,
    ClipTarget3,
    ClipTarget4,
    ClipTarget,
    PlacedBand1,
    PlacedBand2
};

// Tool values of currentTool.
namespace tool {
inline constexpr int None = 0, Bottle = 1, Shower = 3, Dryer = 4, Spray = 5, Bow = 6, Comb = 8,
                     RubberBand = 9, Rubber = 10, HairPin = 11, WeddingBow = 12;
}

inline constexpr int kKeep = -1; // an int column that changes nothing

// --- one step of the play ---------------------------------------------------------------------------

struct PlacedAt {
    Placed which = Placed::None;
    eng::Vec2 at{};
    bool upsideDown = false;
    float scale = 0; // times the mean base scale; 0 keeps the scale it was made with
};

struct TargetSet {
    Target which = Target::None;
    eng::Rect rect{}; // design origin and size
};

// What a stroke stage, a band or clip drop, or a band or clip release does, in this order: sound, marker,
// pop burst, sprites, targets, picture, voice, phase, bar items, hint, guides, comb, tool state, the
// finished hair, and last the request for the hint.
struct StepEffects {
    Voice soundInto = Voice::None; // "rubber band drag on hair.mp3", after stopping the tool effect
    bool hidesIndicator = false;   // Hide_indcator, scheduled with no delay
    bool snaps = false;            // isToolSnapped = 1
    bool countsClip = false;       // clipCount + 1
    bool pops = false;             // partical1
    PlacedAt shows{};
    std::array<Placed, 3> hides{}; // moved off-screen
    Target clears = Target::None;  // moved away
    TargetSet sets{};
    const char* picture = nullptr; // the hair picture, full name
    const char* voice = nullptr;   // after stopping voiceEffectId, kept there
    bool stopsVoice = false;       // voiceEffectId stopped, nothing said
    int phase = kKeep;             // bandClipPhase
    bool dimsHeldItem = false;     // the held band, rubber or clip dimmed, its pulse stopped
    bool stopsHeldItemPulse = false;
    BarItem highlights = BarItem::None;
    BarItem backToBar = BarItem::None; // put at its bar place, pulsing
    BarItem dims = BarItem::None;      // put at its bar place, dimmed
    int hint = kKeep;                  // hintStep
    bool hidesGuides = false;
    int guidesFor = 0;            // the guides of this stroke placed
    bool combBack = false;        // comb back to the bar, dimmed; strokes by finger from now on
    bool combInHandAgain = false; // isFingerStroke 0, the comb highlighted
    bool putsItemHome = false;    // the released band, rubber or clip and its shadow back on the bar
    bool clearsCurrentTool = false;
    bool endsToolUse = false;   // toolInUse 0: the next tool comes from the bar
    bool rearmsStrokes = false; // currentTool 8, toolInUse 1: finger strokes with no pick-up
    bool finishesHair = false;  // the hair is done (finishHair)
    bool callsLayerNext2 = false;
    bool asksHint = false; // hend_move after 0.5 s
};

// hari_Change's row for a completed stroke. Without hint the stage asks for none.
struct StageRow {
    int stroke;
    StepEffects effects;
};

// A band or clip meeting its target while held (touch moved). Rows are tested in order in one event.
struct DropRow {
    int tool;
    int phase; // bandClipPhase the drop needs
    Target target;
    StepEffects effects;
};

// What the release of a band, the "Rubber.png" band or a clip does besides Display_btn_all.
enum class When { Always, PhaseIs, ClipCountIs, Snapped, NotSnapped, SnappedInPhase, HairDone };
struct ReleaseRow {
    int tool;
    When when;
    int value;
    StepEffects effects;
};

// --- hints, markers, bursts -------------------------------------------------------------------------

enum class Flip { Keep, On, Off };

inline constexpr int kMaxHintPoints = 7;
// A hint row's rotation that leaves the hand as it is.
inline constexpr std::nullopt_t kKeepTurn = std::nullopt;
struct HintRow {
    int step;
    const char* voice = nullptr; // after stopping `stops`, kept in `keeps`
    Voice stops = Voice::None;
    Voice keeps = Voice::None;
    Flip mirrored = Flip::Keep;
    std::optional<float> rotation;
    bool upsideDown = false; // turns the vertical flip on, for good
    int pointCount = 0;      // 0: the hand is only stopped
    std::array<eng::Vec2, kMaxHintPoints> points{};
};

// A style's hint step that shows another table row (style 2's 35 to 37 are style 1's 27 to 29).
struct HintAlias {
    int step;
    int showsStep;
};

struct PhasePoint {
    int phase;
    eng::Vec2 at{};
};

// partical1 places, first matching row wins; none: the touch point.
enum class PopTest { LastReleasedTool, CurrentTool, Phase };
struct PopRow {
    PopTest test;
    int value;
    eng::Vec2 at{};
};

// --- behaviour differences between the styles -------------------------------------------------------

// How a tool taken from the bar moves while the finger is still over the bar.
enum class BarDrag {
    SwipeAndDrag,     // swipe tracking, and the comb, bands, clips and wedding bows follow at once
    ToolFollowsOnBar, // with a tool held no swipe is tracked and every tool follows
    SwipeOnly,        // swipe tracking only; tools wait until the finger has left the bar
};

// End-of-touch rule 2 once the hair is done.
enum class HairDoneAtTouchEnd { CallsLayerNext2, SchedulesLayerNext2, Nothing };

// Style 1's behaviour, and what the later styles change in it. Each field names, after its meaning, the
// styles that differ from style 1 in it.
struct HairTraits {
    // What the play-scene frame takes from the style: 3 to 5 take the applause voice from lrand48, 5 asks
    // for the first hint after 0.7 s.
    FrameTraits frame;
    int traceDotZ;               // the trace dot's z, below the background picture: 2 to 5 have -1
    bool barSlidesIn;            // page 1 slides in from the left at creation: 2 to 5 do not
    bool pickUpNeedsFullOpacity; // dryer, comb, bands, clips and spray need opacity 255 (the bottle always):
                                 // 2 to 5 do not
    BarDrag barDrag;             // 2, 4 and 5: ToolFollowsOnBar
    bool bottleStopsAllEffects;  // at every movement of the bottle: 3 to 5
    bool showerEdgeOffsetUnscaled;         // the shower head at the left edge: y - 40, 40 unscaled: 3 and 4
    float hairSwaySeconds;                 // per rotation of the hair under the dryer: 2 to 5 sway faster
    HairDoneAtTouchEnd hairDoneAtTouchEnd; // 2: SchedulesLayerNext2; 4 and 5: Nothing
    bool forwardSwipeOnPage4StopsSounds;   // Layer4 on a forward swipe on page 4: 2 to 5 never call it
    bool backSwipeOnPage3ClearsHint;       // 3 to 5 keep the hint
    bool pickUpStopsSounds;                // a band or clip pick-up stops all effects first: 2 does not
    bool writesDiagnostics; // "x:%d", "LayerCount:%d", "only one time:%d", "X Location...": 2 to 5 do not
    const char* weddingBowDropSound; // 2 to 5 drop it with the bow sound
    bool leftArrowBaseScale;         // the left arrow set up at base scale, else unscaled: 2 to 4
    bool stroke1ArrowResets;         // the first arrow set to the mean base scale and not upside down: 3
    bool clipsResetSwipeOnPage3;     // Layer2 ends with swipeDistance 0: 2
    bool page4ClearsHintFirst; // Layer3 sets hintStep 0 first and takes previousWeddingBow from the bar: 2
    bool bowReleaseAsksVeil;   // a bow release after spraying asks for the wedding bow: 4
    bool heldClipStopsPulse;   // every movement of the held clip stops its pulse: 2
    int hintPage3;             // hint when page 3 opens with the hair done: 2 has its own number
    int hintBows;              // hint of the spray's movements and release: 2 has its own number
    int hintPage4;             // hint when page 4 opens: 2 has its own number
};

// --- the whole style --------------------------------------------------------------------------------

// Sprites a style shows on the hair; no picture: not created.
struct PlacedSprites {
    const char* picture = nullptr;
    int count = 0;
    float scale = 0; // times the base scale
    float rotation = 0;
};

// The phases in which a page-2 item may be taken.
struct PickUpPhases {
    std::span<const int> rubberBand{}, rubber{}, hairPin{};
};

struct Decoration {
    eng::Rect target; // design origin and size, set when the hair is done
    eng::Vec2 bowPlace, weddingBowPlace;
};

// Filled with designated initialisers, in this order, in the style's own file.
struct HairStyle {
    int number;
    HairTraits traits;
    const char* firstHairPicture;
    int showerItemZ;
    std::span<const guides::Stroke> strokes; // strokes 11 on; 1 to 9 are common to all styles
    std::span<const guides::HairPlace> hairPlaces;
    std::span<const StageRow> stages;
    std::span<const DropRow> drops;
    std::span<const ReleaseRow> releases;
    std::span<const HintRow> hints; // the style's own rows; other steps are the shared ones
    std::span<const HintAlias> hintAliases{};
    std::span<const PhasePoint> indicatorPoints;
    std::span<const PopRow> popPlaces;
    std::span<const TargetSet> targetsAtCreation;
    PickUpPhases pickUps;
    PlacedSprites bands{}, rubber{}, clips{}; // none: the style has no such sprites
    Decoration decoration;
};

// The hint rows of style 1 that the other styles share (steps 1 to 10 and 27 to 29).
std::span<const HintRow> sharedHintRows();

} // namespace solvane
