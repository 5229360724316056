// Hair style 3: 12 strokes, two rubber bands, the "Rubber.png" band on the first band, a last finger
// stroke and three clips; pictures 1 to 14, 16 and 17 (there is no picture 15). The hair moves up with
// picture 7.
#include "hair/hair_traits.h"
#include "hair/hair_views.h"

namespace solvane {
namespace {

// Styles 2 to 5's row, except for the points below.
constexpr HairTraits kTraits = [] {
    // The row is copied and then changed, so the other styles are not touched. This style leaves
    // hairDoneAtTouchEnd and barDrag as they are in the shared row. No row below sets
    // callsLayerNext2, so what follows the finished hair depends on that shared value; check this
    // style when it changes.
    HairTraits t = kLaterStyleTraits;
    // Style 4 sets this too, while styles 2 and 5 take it from the shared row. A new value in the
    // shared row would therefore reach those two and leave styles 3 and 4 as they are.
    t.showerEdgeOffsetUnscaled = true;
    t.stroke1ArrowResets = true;
    return t;
}();

// clang-format off
constexpr StageRow kStages[] = {
    {1,  {.picture = "Hair_style3_2.png",  .voice = "straiten the hair plz.mp3", .hint = 7}},
    {3,  {.picture = "Hair_style3_3.png",  .voice = "wow.mp3",                   .hint = 8}},
    {5,  {.picture = "Hair_style3_4.png",  .voice = "i loved it.mp3",            .hint = 9}},
    {7,  {.picture = "Hair_style3_5.png",  .voice = "good job.mp3",              .hint = 10}},
    {9,  {.picture = "Hair_style3_6.png",  .voice = "thats so cool.mp3",         .hint = 11, .combBack = true}},
    {11, {.picture = "Hair_style3_7.png",  .voice = "i look so doffrents.mp3",   .hint = 12}},
    {13, {.picture = "Hair_style3_8.png",  .voice = "i loved it.mp3",            .hint = 13}},
    {15, {.picture = "Hair_style3_9.png",  .voice = "its amazing.mp3",           .hint = 14}},
    {17, {.picture = "Hair_style3_10.png", .voice = "i loved your work.mp3",     .hint = 15}},
    {19, {.picture = "Hair_style3_11.png", .voice = "wow.mp3",                   .hint = 16}},
    {21, {.picture = "Hair_style3_12.png", .voice = "put the rubberbands.mp3",   .phase = 1,
          .highlights = BarItem::RubberBand, .hint = 17, .hidesGuides = true}},
    {23, {.hides = {Placed::Rubber}, .picture = "Hair_style3_16.png", .voice = "need to put the clips.mp3",
          .phase = 5, .hint = 21, .hidesGuides = true}},
};

// The first band shows on the hair; the second only in the picture.
constexpr DropRow kDrops[] = {
    {tool::RubberBand, 1, Target::BandTarget1,
     {.soundInto = Voice::Tool, .hidesIndicator = true, .snaps = true, .pops = true,
      .shows = {Placed::Band1, {367, 696}}, .clears = Target::BandTarget1,
      .sets = {Target::BandTarget2, {258, 713, 5, 5}}, .picture = "Hair_style3_13.png", .phase = 2, .hint = 18}},
    {tool::RubberBand, 2, Target::BandTarget2,
     {.soundInto = Voice::Tool, .hidesIndicator = true, .snaps = true, .pops = true,
      .picture = "Hair_style3_14.png", .phase = 3, .dimsHeldItem = true, .highlights = BarItem::Rubber, .hint = 19}},
    {tool::Rubber, 3, Target::PlacedBand1,
     {.soundInto = Voice::Tool, .hidesIndicator = true, .snaps = true, .shows = {Placed::Rubber, {357, 688}},
      .phase = 4, .dimsHeldItem = true, .highlights = BarItem::HairPin, .hint = 20}},
    {tool::HairPin, 5, Target::ClipTarget1,
     {.soundInto = Voice::Band, .hidesIndicator = true, .snaps = true, .countsClip = true, .pops = true,
      .shows = {Placed::Clip1, {333, 681}}, .clears = Target::ClipTarget1,
      .sets = {Target::ClipTarget2, {446, 777, 5, 5}}, .hint = 22}},
    {tool::HairPin, 6, Target::ClipTarget2,
     {.soundInto = Voice::Band, .hidesIndicator = true, .snaps = true, .countsClip = true, .pops = true,
      .shows = {Placed::Clip2, {441, 775}}, .clears = Target::ClipTarget2,
      .sets = {Target::ClipTarget3, {257, 773, 5, 5}}, .hint = 23}},
    {tool::HairPin, 7, Target::ClipTarget3,
     {.soundInto = Voice::Band, .hidesIndicator = true, .snaps = true, .countsClip = true, .pops = true,
      .shows = {Placed::Clip3, {249, 767}}, .clears = Target::ClipTarget3, .hint = 5}},
};

// More than one row can match a release, and their order counts. For the "Rubber.png" band the
// burst has to come before the row that clears the current tool, because its place in kPopPlaces
// is found by that tool. The clip drops count the clip and set the next rectangle but leave the
// phase alone; the release moves it on. So one drag cannot place two clips: after clip 1 the
// second rectangle exists, but its drop row waits for phase 6. A missed release with the count
// still at 1 just sets the same rectangle and phase again.
constexpr ReleaseRow kReleases[] = {
    {tool::RubberBand, When::Always, 0,
     {.putsItemHome = true, .clearsCurrentTool = true, .endsToolUse = true, .asksHint = true}},
    // The burst shows while the "Rubber.png" band is still the tool, on the band it went onto.
    {tool::Rubber, When::PhaseIs, 4, {.pops = true}},
    {tool::Rubber, When::Always, 0, {.putsItemHome = true, .clearsCurrentTool = true, .endsToolUse = true}},
    {tool::Rubber, When::PhaseIs, 4, {.guidesFor = 23, .rearmsStrokes = true, .asksHint = true}},
    {tool::HairPin, When::Always, 0,
     {.putsItemHome = true, .clearsCurrentTool = true, .endsToolUse = true, .asksHint = true}},
    {tool::HairPin, When::ClipCountIs, 1, {.sets = {Target::ClipTarget2, {446, 777, 5, 5}}, .phase = 6}},
    {tool::HairPin, When::ClipCountIs, 2, {.sets = {Target::ClipTarget3, {257, 773, 5, 5}}, .phase = 7}},
    {tool::HairPin, When::ClipCountIs, 3,
     {.hides = {Placed::Clip1, Placed::Clip2, Placed::Clip3}, .picture = "Hair_style3_17.png",
      .stopsHeldItemPulse = true, .finishesHair = true}},
};

// Step 6 also clears the mirroring; from step 11 the hand stays mirrored until step 27.
constexpr HintRow kHints[] = {
    {6,  nullptr, Voice::None, Voice::None, Flip::Off,  0.0f,      false, 3, {{{156, 85}, {310, 420}, {325, 290}}}},
    {11, nullptr, Voice::None, Voice::None, Flip::On,   kKeepTurn, false, 2, {{{294, 350}, {293, 483}}}},
    {12, nullptr, Voice::None, Voice::None, Flip::On,   kKeepTurn, false, 2, {{{161, 592}, {244, 588}}}},
    {13, nullptr, Voice::None, Voice::None, Flip::On,   kKeepTurn, false, 3, {{{231, 574}, {294, 555}, {347, 592}}}},
    {14, nullptr, Voice::None, Voice::None, Flip::Keep, kKeepTurn, false, 3, {{{288, 643}, {268, 580}, {308, 523}}}},
    // Stroke 19 runs on the right of the hair: its path is the unmirrored hand's, stroke 21's the
    // mirrored one's again, and from the first band on the unmirrored hand's.
    {15, nullptr, Voice::None, Voice::None, Flip::Off,  kKeepTurn, false, 3, {{{458, 711}, {481, 637}, {437, 591}}}},
    {16, nullptr, Voice::None, Voice::None, Flip::On,   kKeepTurn, false, 3, {{{276, 810}, {258, 747}, {299, 692}}}},
    {17, nullptr, Voice::None, Voice::None, Flip::Off,  kKeepTurn, false, 2, {{{362, 55}, {454, 682}}}},
    {18, "put the rubberbands.mp3", Voice::Step, Voice::Step, Flip::Keep, kKeepTurn, false, 2, {{{362, 55}, {343, 667}}}},
    {19, "put the rubberbands.mp3", Voice::Step, Voice::Step, Flip::Keep, kKeepTurn, false, 2, {{{702, 71}, {450, 669}}}},
    {20, nullptr, Voice::None, Voice::None, Flip::Keep, kKeepTurn, false, 3, {{{387, 678}, {441, 709}, {506, 678}}}},
    {21, nullptr, Voice::None, Voice::None, Flip::Keep, kKeepTurn, false, 2, {{{543, 61}, {428, 645}}}},
    {22, "need to put the clips.mp3", Voice::Step, Voice::Step, Flip::Keep, kKeepTurn, false, 2, {{{543, 51}, {531, 729}}}},
    {23, "need to put the clips.mp3", Voice::Step, Voice::Step, Flip::Keep, kKeepTurn, false, 2, {{{543, 51}, {335, 721}}}},
};
// clang-format on

constexpr PhasePoint kIndicatorPoints[] = {{1, {367, 696}}, {2, {258, 713}}, {3, {357, 688}},
                                           {5, {333, 681}}, {6, {441, 775}}, {7, {249, 767}}};

// The first band's drop row both bursts and sets phase 2, yet its burst belongs at (367, 696), the
// point of phase 1. So the place must be looked up with the phase in which the drop began, before
// the new one is stored. The "Rubber.png" band bursts at its release, when the phase is already 4
// and no phase row matches, hence its row by current tool. The phase stays at 7 after the last
// clip, so the rows for spray and bows have to stand above the phase rows.
constexpr PopRow kPopPlaces[] = {
    {PopTest::LastReleasedTool, tool::Spray, {378, 545}},
    {PopTest::LastReleasedTool, tool::Bow, {380, 545}},
    {PopTest::LastReleasedTool, tool::WeddingBow, {393, 547}},
    {PopTest::CurrentTool, tool::Rubber, {357, 688}},
    {PopTest::Phase, 1, {367, 696}},
    {PopTest::Phase, 2, {258, 713}},
    {PopTest::Phase, 5, {333, 681}},
    {PopTest::Phase, 6, {441, 775}},
    {PopTest::Phase, 7, {249, 767}},
};

// Stroke 21 sets phase 1 and the first band's drop sets phase 2, so the band can be taken twice.
// The second drop sets phase 3, which is not listed, and from then on the band stays on the bar.
constexpr int kRubberBandPhases[] = {1, 2};
// One phase is enough, because a missed drop leaves the phase at 3 and the band can be taken
// again. Its drop sets phase 4, which closes this list while stroke 23 is still to be made.
constexpr int kRubberPhases[] = {3};
// Phase 4 is left out although the clip is already highlighted on the bar then. Stroke 23 has to
// come first: its stage hides the "Rubber.png" band and sets phase 5, the first phase with a drop
// row for a clip. Phases 6 and 7 come from the releases of clips 1 and 2.
constexpr int kHairPinPhases[] = {5, 6, 7};
// These are the first targets of the two chains; the later ones are set by the step before them.
// Band 1's drop sets BandTarget2, and the drops of clips 1 and 2 set the rectangles of clips 2 and
// 3. ClipTarget1 exists long before it is needed, but its drop row also asks for phase 5, so a
// clip cannot go on early. The "Rubber.png" band is tested against PlacedBand1, which has no
// rectangle in this table.
constexpr TargetSet kTargetsAtCreation[] = {{Target::BandTarget1, {370, 742, 5, 5}},
                                            {Target::ClipTarget1, {340, 690, 5, 5}}};

} // namespace

// clang-format off
constexpr HairStyle kHairStyle3{
    .number = 3, .traits = kTraits, .firstHairPicture = "Hair_style3_1.png", .showerItemZ = 21,
    .strokes = guides::kStyle3Strokes, .hairPlaces = guides::kStyle3Places, .stages = kStages, .drops = kDrops,
    .releases = kReleases, .hints = kHints, .indicatorPoints = kIndicatorPoints, .popPlaces = kPopPlaces,
    .targetsAtCreation = kTargetsAtCreation,
    .pickUps = {.rubberBand = kRubberBandPhases, .rubber = kRubberPhases, .hairPin = kHairPinPhases},
    .bands = {.picture = "Hair_Rubber_use.png", .count = 2, .scale = 1, .rotation = 0},
    .rubber = {.picture = "Rubber_2.png", .count = 1, .scale = 1, .rotation = 0},
    .clips = {.picture = "hair_pin_pannel.png", .count = 3, .scale = 1, .rotation = -60},
    .decoration = {.target = {329, 543, 20, 20}, .bowPlace = {380, 545}, .weddingBowPlace = {376, 419}}};
// clang-format on

Hair_Style3_view::Hair_Style3_view() : HairScene(kHairStyle3) {}

} // namespace solvane
