// Hair style 4: 18 strokes, one clip in the middle of them and one rubber band at the end, which
// finishes the hair; pictures 1 to 3 and 6 to 22. The hair moves with picture 15.
#include "hair/hair_traits.h"
#include "hair/hair_views.h"

namespace solvane {
namespace {

// Styles 2 to 5's row, except for the points below.
constexpr HairTraits kTraits = [] {
    // A private copy of the shared row: the traits named below differ, and the rest follow any
    // change made to that row.
    HairTraits t = kLaterStyleTraits;
    // A tool taken from the bar follows the finger at once, so a drop marker inside the bar's touch strip
    // is reached by a straight drag.
    t.barDrag = BarDrag::ToolFollowsOnBar;
    t.showerEdgeOffsetUnscaled = true;
    // The last release row of the band calls layerNext2 itself once the hair is done. With
    // SchedulesLayerNext2, as in style 2, the same touch would ask for the next layer a second
    // time.
    t.hairDoneAtTouchEnd = HairDoneAtTouchEnd::Nothing;
    t.bowReleaseAsksVeil = true;
    return t;
}();

// clang-format off
constexpr StageRow kStages[] = {
    {1,  {.picture = "Hair_style4_2.png",  .voice = "straiten the hair plz.mp3", .hint = 7}},
    {3,  {.picture = "Hair_style4_3.png",  .voice = "i loved it.mp3",            .hint = 8}},
    {5,  {.picture = "Hair_style4_6.png",  .voice = "good job.mp3",              .hint = 9}},
    {7,  {.picture = "Hair_style4_7.png",  .voice = "its amazing.mp3",           .hint = 10}},
    {9,  {.picture = "Hair_style4_8.png",  .voice = "thats so cool.mp3",         .hint = 11, .combBack = true}},
    {11, {.picture = "Hair_style4_9.png",  .voice = "wow.mp3",                   .hint = 12}},
    {13, {.picture = "Hair_style4_10.png", .voice = "i look so doffrents.mp3",   .hint = 13}},
    {15, {.picture = "Hair_style4_11.png", .voice = "wow.mp3",                   .hint = 14}},
    {17, {.picture = "Hair_style4_12.png", .voice = "need to put the clips.mp3", .phase = 1,
          .highlights = BarItem::HairPin, .hint = 15, .hidesGuides = true, .endsToolUse = true}},
    {19, {.picture = "Hair_style4_14.png", .voice = "i loved it.mp3",            .hint = 17}},
    {21, {.picture = "Hair_style4_15.png", .voice = "good job.mp3",              .hint = 18}},
    {23, {.picture = "Hair_style4_16.png", .voice = "its amazing.mp3",           .hint = 19}},
    {25, {.picture = "Hair_style4_17.png", .voice = "thats so cool.mp3",         .hint = 20}},
    {27, {.picture = "Hair_style4_18.png", .voice = "i look so doffrents.mp3",   .hint = 21}},
    {29, {.picture = "Hair_style4_19.png", .voice = "wow.mp3",                   .hint = 22}},
    {31, {.picture = "Hair_style4_20.png", .voice = "i loved it.mp3",            .hint = 23}},
    {33, {.picture = "Hair_style4_21.png", .voice = "its amazing.mp3",           .hint = 24}},
    {35, {.picture = "Hair_style4_22.png", .voice = "put the rubberbands.mp3",   .phase = 3,
          .highlights = BarItem::RubberBand, .hint = 25, .hidesGuides = true, .endsToolUse = true}},
};

// The clip in the middle of the strokes, the band at the end; the band finishes the hair in the drag.
constexpr DropRow kDrops[] = {
    {tool::HairPin, 1, Target::ClipTarget1,
     {.soundInto = Voice::Band, .hidesIndicator = true, .snaps = true, .pops = true,
      .shows = {Placed::Clip1, {306, 500}}, .clears = Target::ClipTarget1, .phase = 2,
      .stopsHeldItemPulse = true, .hint = 16}},
    {tool::RubberBand, 3, Target::BandTarget1,
     {.soundInto = Voice::Band, .hidesIndicator = true, .snaps = true, .pops = true,
      .shows = {Placed::Band1, {378, 188}, false, 1}, .clears = Target::BandTarget1, .phase = 4,
      .stopsHeldItemPulse = true, .finishesHair = true}},
};

// The drop moves the phase on, so the phase tells at the release whether the item went on. The
// clip can be taken in phase 1 alone: still 1 means it missed and goes home, 2 means this very
// drag placed it. Stroke 17's stage ended the tool use, so the strokes must be re-armed here or
// stroke 19 could not start. The rubber band goes home either way, and its last row then runs only
// if the drop has finished the hair. A missed band stops at the row before and can be tried again
// in phase 3.
constexpr ReleaseRow kReleases[] = {
    {tool::HairPin, When::Always, 0, {.clearsCurrentTool = true}},
    // The clip on: picture 13 at the release, the clip back on the bar for good, the strokes go on.
    {tool::HairPin, When::PhaseIs, 2,
     {.hides = {Placed::Clip1}, .picture = "Hair_style4_13.png", .voice = "wow.mp3", .dims = BarItem::HairPin,
      .guidesFor = 19, .rearmsStrokes = true, .asksHint = true}},
    {tool::HairPin, When::PhaseIs, 1, {.putsItemHome = true}},
    {tool::RubberBand, When::Always, 0, {.putsItemHome = true, .clearsCurrentTool = true, .endsToolUse = true}},
    {tool::RubberBand, When::HairDone, 0, {.callsLayerNext2 = true}},
};

// A stage asks for the hint of the stroke that follows it: stroke 11 asks for step 12, the path of
// stroke 13. The clip takes a step of its own, so the numbers shift by one after it: stroke 17
// asks for step 15, the way from the bar to the clip's place, the placed clip asks for step 16,
// and stroke 19 goes on with 17. Each row sets the mirroring outright, so a row can be changed
// without a look at its neighbours; the turn is not touched by any of them.
constexpr HintRow kHints[] = {
    {11, nullptr, Voice::None, Voice::None, Flip::On,  kKeepTurn, false, 2, {{{115, 513}, {155, 449}}}},
    {12, nullptr, Voice::None, Voice::None, Flip::Off, kKeepTurn, false, 2, {{{358, 521}, {311, 450}}}},
    {13, nullptr, Voice::None, Voice::None, Flip::On,  kKeepTurn, false, 3, {{{186, 677}, {188, 606}, {247, 571}}}},
    {14, nullptr, Voice::None, Voice::None, Flip::Off, kKeepTurn, false, 3, {{{375, 526}, {385, 457}, {329, 413}}}},
    {15, nullptr, Voice::None, Voice::None, Flip::On,  kKeepTurn, false, 2, {{{381, 65}, {239, 443}}}},
    {16, nullptr, Voice::None, Voice::None, Flip::Off, kKeepTurn, false, 2, {{{584, 583}, {546, 527}}}},
    {17, nullptr, Voice::None, Voice::None, Flip::On,  kKeepTurn, false, 2, {{{356, 614}, {397, 565}}}},
    {18, nullptr, Voice::None, Voice::None, Flip::On,  kKeepTurn, false, 3, {{{339, 640}, {339, 567}, {399, 535}}}},
    {19, nullptr, Voice::None, Voice::None, Flip::Off, kKeepTurn, false, 3, {{{557, 505}, {553, 439}, {488, 399}}}},
    {20, nullptr, Voice::None, Voice::None, Flip::On,  kKeepTurn, false, 2, {{{103, 534}, {207, 455}}}},
    {21, nullptr, Voice::None, Voice::None, Flip::Off, kKeepTurn, false, 3, {{{471, 406}, {470, 332}, {410, 297}}}},
    {22, nullptr, Voice::None, Voice::None, Flip::On,  kKeepTurn, false, 3, {{{236, 370}, {237, 296}, {301, 263}}}},
    {23, nullptr, Voice::None, Voice::None, Flip::Off, kKeepTurn, false, 3, {{{477, 260}, {471, 190}, {419, 154}}}},
    {24, nullptr, Voice::None, Voice::None, Flip::On,  kKeepTurn, false, 3, {{{247, 251}, {250, 180}, {313, 151}}}},
    {25, nullptr, Voice::None, Voice::None, Flip::Off, kKeepTurn, false, 2, {{{374, 60}, {452, 156}}}},
};
// clang-format on

constexpr PhasePoint kIndicatorPoints[] = {{1, {306, 500}}, {3, {378, 188}}};

// Phases 2 and 4 have no row because they are set by the drops that burst: the clip's burst
// belongs to phase 1 and the band's to phase 3, the phases in which those drops began. Once the
// band is on, no phase row matches any more and the released tool decides. The bow's point is that
// of bowPlace below, so move both together.
constexpr PopRow kPopPlaces[] = {
    {PopTest::LastReleasedTool, tool::Spray, {378, 545}},
    {PopTest::LastReleasedTool, tool::Bow, {375, 480}},
    {PopTest::LastReleasedTool, tool::WeddingBow, {393, 547}},
    {PopTest::Phase, 1, {306, 500}},
    {PopTest::Phase, 3, {378, 188}},
};

// Stroke 35 sets phase 3 and the band's drop sets 4, so a band that is on cannot be taken again.
constexpr int kRubberBandPhases[] = {3};
// The clip is needed once, between strokes 17 and 19. Its drop sets phase 2, which closes this
// list for the rest of the style.
constexpr int kHairPinPhases[] = {1};
// Both rectangles are there from the start and no row sets them again; a drop just clears its own.
// The phase keeps them apart: the band's rectangle has no effect until stroke 35 sets phase 3.
// They lie near the places shown but are not equal to them: the band is tested at (365, 205) and
// appears at (378, 188).
constexpr TargetSet kTargetsAtCreation[] = {{Target::BandTarget1, {365, 205, 5, 5}},
                                            {Target::ClipTarget1, {310, 500, 5, 5}}};

} // namespace

// clang-format off
constexpr HairStyle kHairStyle4{
    .number = 4, .traits = kTraits, .firstHairPicture = "Hair_style4_1.png", .showerItemZ = 21,
    .strokes = guides::kStyle4Strokes, .hairPlaces = guides::kStyle4Places, .stages = kStages, .drops = kDrops,
    .releases = kReleases, .hints = kHints, .indicatorPoints = kIndicatorPoints, .popPlaces = kPopPlaces,
    .targetsAtCreation = kTargetsAtCreation,
    .pickUps = {.rubberBand = kRubberBandPhases, .hairPin = kHairPinPhases},
    .bands = {.picture = "Hair_Rubber_use.png", .count = 2, .scale = 0.6f, .rotation = 0},
    .rubber = {.picture = "Rubber_Use1.png", .count = 1, .scale = 0.6f, .rotation = 0},
    .clips = {.picture = "hair_pin_pannel.png", .count = 3, .scale = 0.6f, .rotation = -60},
    .decoration = {.target = {363, 480, 20, 20}, .bowPlace = {375, 480}, .weddingBowPlace = {378, 356}}};
// clang-format on

Hair_Style4_view::Hair_Style4_view() : HairScene(kHairStyle4) {}

} // namespace solvane
