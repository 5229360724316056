// Hair style 1, the style told in full: 14 strokes, two rubber bands, the "Rubber.png" band and four
// clips, pictures 1 to 18. Its hint rows for washing and decoration are shared by every style.
#include "hair/hair_traits.h"
#include "hair/hair_views.h"

namespace solvane {
namespace {

// --- stroke stages (hari_Change) --------------------------------------------------------------------

// clang-format off
constexpr StageRow kStages[] = {
    {1,  {.picture = "Hair_style1_2.png",  .voice = "straiten the hair plz.mp3", .hint = 7}},
    {3,  {.picture = "Hair_style1_3.png",  .voice = "wow.mp3",                   .hint = 8}},
    {5,  {.picture = "Hair_style1_4.png",  .voice = "i loved it.mp3",            .hint = 9}},
    {7,  {.picture = "Hair_style1_5.png",  .voice = "good job.mp3",              .hint = 10}},
    {9,  {.picture = "Hair_style1_6.png",  .voice = "its amazing.mp3",           .hint = 11, .combBack = true}},
    {11, {.picture = "Hair_style1_7.png",  .voice = "thats so cool.mp3",         .hint = 12}},
    {13, {.picture = "Hair_style1_8.png",  .voice = "wow.mp3",                   .hint = 13}},
    {15, {.picture = "Hair_style1_9.png",  .voice = "i look so doffrents.mp3",   .hint = 14}},
    {17, {.picture = "Hair_style1_10.png", .voice = "wow.mp3",                   .hint = 15}},
    {19, {.picture = "Hair_style1_11.png", .voice = "i loved it.mp3",            .hint = 16}},
    {21, {.picture = "Hair_style1_12.png", .voice = "its amazing.mp3",           .hint = 17}},
    {23, {.picture = "Hair_style1_13.png", .voice = "i loved your work.mp3",     .hint = 18}},
    {25, {.picture = "Hair_style1_14.png", .voice = "put the rubberbands.mp3",   .phase = 1,
          .highlights = BarItem::RubberBand, .hint = 19, .hidesGuides = true, .endsToolUse = true}},
    {27, {.hides = {Placed::Band2, Placed::Rubber}, .picture = "Hair_style1_16.png",
          .voice = "need to put the clips.mp3", .phase = 5, .hint = 23, .hidesGuides = true, .endsToolUse = true}},
};

// --- bands and clips: drops while held, in the order they are tested --------------------------------

// Every clip drop: the band sound, the marker parked, the pop at the target, one clip more.
constexpr StepEffects clipDrop(PlacedAt shows, Target clears, TargetSet sets, int hint) {
    // The phase is left alone here, so it stays at the value the drop needed until the release row
    // for the new clipCount moves it on. Until then only the cleared target keeps the same held
    // clip from meeting this row again. An empty `sets` means Target::None, so nothing is placed.
    // The caller passes the hint for the next clip, which the release then asks for; letting go
    // without a drop leaves hintStep as it was and repeats the current one.
    return {.soundInto = Voice::Band, .hidesIndicator = true, .snaps = true, .countsClip = true, .pops = true,
            .shows = shows, .clears = clears, .sets = sets, .hint = hint};
}

// Phases chain the rows: stroke 25 sets 1, the band drops lead to 2 and 3, the rubber drop to 4,
// stroke 27 sets 5, and the clip releases go on from there. Since the first row writes phase 2 at
// once, the second can already be tested in the same touch event; its target lies 149 right of and
// 112 above the first. The "Rubber.png" band needs no rectangle because it tests the box of Band2,
// which must therefore be on the hair by then. The fourth clip reuses the Clip3 sprite, free again
// after the third release hid it, so three sprites serve four clips.
constexpr DropRow kDrops[] = {
    {tool::RubberBand, 1, Target::BandTarget1,
     {.soundInto = Voice::Band, .hidesIndicator = true, .snaps = true, .pops = true,
      .shows = {Placed::Band1, {275, 315}}, .sets = {Target::BandTarget2, {417, 435, 5, 5}}, .phase = 2, .hint = 20}},
    {tool::RubberBand, 2, Target::BandTarget2,
     {.soundInto = Voice::Band, .hidesIndicator = true, .snaps = true, .pops = true,
      .shows = {Placed::Band2, {402, 589}, true}, .picture = "Hair_style1_15.png", .phase = 3,
      .dimsHeldItem = true, .highlights = BarItem::Rubber, .hint = 21}},
    {tool::Rubber, 3, Target::PlacedBand2,
     {.soundInto = Voice::Tool, .hidesIndicator = true, .snaps = true, .shows = {Placed::Rubber, {400, 581}},
      .phase = 4, .dimsHeldItem = true, .highlights = BarItem::HairPin, .hint = 22}},
    {tool::HairPin, 5, Target::ClipTarget1, clipDrop({Placed::Clip1, {471, 520}}, Target::ClipTarget1, {}, 24)},
    {tool::HairPin, 7, Target::ClipTarget2, clipDrop({Placed::Clip2, {391, 634}}, Target::ClipTarget2, {}, 25)},
    {tool::HairPin, 8, Target::ClipTarget3,
     clipDrop({Placed::Clip3, {422, 454}}, Target::ClipTarget3, {Target::ClipTarget4, {264, 473, 5, 5}}, 26)},
    {tool::HairPin, 6, Target::ClipTarget4, clipDrop({Placed::Clip3, {277, 475}}, Target::ClipTarget4, {}, 5)},
};

// --- bands and clips: releases, each row applied when its test holds at its turn --------------------

constexpr ReleaseRow kReleases[] = {
    {tool::RubberBand, When::Always, 0,
     {.putsItemHome = true, .clearsCurrentTool = true, .endsToolUse = true, .asksHint = true}},
    {tool::Rubber, When::Always, 0,
     {.soundInto = Voice::Band, .putsItemHome = true, .clearsCurrentTool = true, .endsToolUse = true}},
    // The finger strokes resume with stroke 27.
    {tool::Rubber, When::PhaseIs, 4, {.pops = true, .guidesFor = 27, .rearmsStrokes = true, .asksHint = true}},
    {tool::HairPin, When::Always, 0,
     {.putsItemHome = true, .clearsCurrentTool = true, .endsToolUse = true, .asksHint = true}},
    // The clip phases go 5, 7, 8, 6: the next target comes at the release of the clip before.
    {tool::HairPin, When::ClipCountIs, 1, {.sets = {Target::ClipTarget2, {382, 633, 5, 5}}, .phase = 7}},
    {tool::HairPin, When::ClipCountIs, 2, {.sets = {Target::ClipTarget3, {409, 455, 5, 5}}, .phase = 8}},
    {tool::HairPin, When::ClipCountIs, 3,
     {.hides = {Placed::Clip1, Placed::Clip2, Placed::Clip3}, .picture = "Hair_style1_17.png", .phase = 6}},
    {tool::HairPin, When::ClipCountIs, 4,
     {.hides = {Placed::Band1, Placed::Clip3}, .picture = "Hair_style1_18.png", .phase = 9,
      .stopsHeldItemPulse = true, .finishesHair = true}},
};
// clang-format on

constexpr int kRubberBandPhases[] = {1, 2};
// Phase 3 starts with the second band's drop, when Band2 is there to receive this one. Its own
// drop sets phase 4, so it cannot be taken a second time.
constexpr int kRubberPhases[] = {3};
// This is a set of phases, not their order, which is 5, 7, 8, 6. A clip let go before its target
// leaves clipCount unchanged, so the matching release row writes the same phase again and the clip
// can be picked up once more. With clipCount 1, for example, it sets phase 7 and ClipTarget2
// again. Phase 9, set after the fourth clip, ends the picking up.
constexpr int kHairPinPhases[] = {5, 6, 7, 8};

// Only the first target of each chain is placed here; the others arrive through the `sets` of a
// drop or release. ClipTarget1 is in place long before it is wanted, and the phase 5 in its drop
// row is what keeps it out of play until stroke 27 is done.
constexpr TargetSet kTargetsAtCreation[] = {
    {Target::BandTarget1, {268, 323, 5, 5}},
    {Target::ClipTarget1, {462, 518, 5, 5}},
};

// Except for phase 2, these repeat the place where kDrops shows the sprite, not the target's
// origin: phase 5 has Clip1's {471, 520}, while ClipTarget1 starts at {462, 518}. Phase 2 uses
// BandTarget2's origin, far from Band2's {402, 589}. The numbers are copies, so moving a sprite
// means changing them here and in kPopPlaces too. Phase 4 has no point because stroke 27 is traced
// then, and 9 has none because the hair is done.
constexpr PhasePoint kIndicatorPoints[] = {{1, {275, 315}}, {2, {417, 435}}, {3, {400, 581}}, {5, {471, 520}},
                                           {6, {277, 475}}, {7, {391, 634}}, {8, {422, 454}}};

// The tool rows come first because bandClipPhase keeps its last value during decoration and a
// phase row could otherwise win. A step bursts before it writes its phase, so the second band's
// drop still reads phase 2 and pops at {400, 581}. The "Rubber.png" band pops only on release, in
// phase 4, which has no row; unless a tool row matches, that burst appears at the touch point.
constexpr PopRow kPopPlaces[] = {
    {PopTest::LastReleasedTool, tool::Spray, {378, 545}},
    {PopTest::LastReleasedTool, tool::Bow, {393, 547}},
    {PopTest::LastReleasedTool, tool::WeddingBow, {393, 547}},
    {PopTest::Phase, 1, {275, 315}},
    {PopTest::Phase, 2, {400, 581}},
    {PopTest::Phase, 5, {471, 520}},
    {PopTest::Phase, 6, {277, 475}},
    {PopTest::Phase, 7, {391, 634}},
    {PopTest::Phase, 8, {422, 454}},
};

// --- hints ------------------------------------------------------------------------------------------

// clang-format off
// Washing, the first comb strokes and decoration: every style's steps 1 to 10 and 27 to 29.
// The points are places of the hand sprite, whose fingertip is drawn 87 left of and 50 above it. The
// dryer's run starts with the hand on screen and the fingertip on the dryer lying on the bar.
constexpr HintRow kSharedHints[] = {
    {1,  nullptr, Voice::None, Voice::None, Flip::Keep, kKeepTurn, false, 2, {{{154, 141}, {449, 441}}}},
    {4,  "need hair dryer plz.mp3", Voice::Finish, Voice::Dryer, Flip::Keep, kKeepTurn, false, 7,
         {{{627, 50}, {366, 592}, {328, 335}, {464, 615}, {473, 256}, {570, 579}, {617, 303}}}},
    {5,  nullptr, Voice::None, Voice::None, Flip::Keep, kKeepTurn, false, 0, {}},
    {6,  nullptr, Voice::None, Voice::None, Flip::Keep, 0.0f, false, 3, {{{156, 85}, {310, 420}, {325, 290}}}},
    {7,  nullptr, Voice::None, Voice::None, Flip::Keep, kKeepTurn, false, 2, {{{410, 434}, {409, 293}}}},
    {8,  nullptr, Voice::None, Voice::None, Flip::Keep, kKeepTurn, false, 2, {{{472, 426}, {476, 287}}}},
    {9,  nullptr, Voice::None, Voice::None, Flip::Keep, kKeepTurn, false, 2, {{{575, 425}, {582, 290}}}},
    {10, nullptr, Voice::None, Voice::None, Flip::Keep, kKeepTurn, false, 2, {{{643, 408}, {651, 279}}}},
    {27, "apply hair spray.mp3", Voice::Step, Voice::Spray, Flip::Off, 0.0f, false, 4,
         {{{148, 102}, {473, 496}, {329, 577}, {526, 649}}}},
    {28, "need some bow pins.mp3", Voice::Step, Voice::Decor, Flip::Off, kKeepTurn, false, 3,
         {{{228, 60}, {679, 60}, {467, 492}}}},
    {29, "can i have a braidle veil.mp3", Voice::Decor, Voice::Decor, Flip::Off, kKeepTurn, true, 2,
         {{{140, 267}, {681, 267}}}},
};

// Steps 11 to 18 guide strokes 11 to 25, 19 to 21 the bands, 22 stroke 27 and 23 to 26 the clips.
// Each row sets the mirroring outright, since Keep would carry over the flip of the hint before.
// Steps 19 and 23 are silent because the stroke stage that asks for them already speaks the same
// request; the drops say nothing, so the later band and clip hints do. To aim a point, add 87 to x
// and take 50 from y: step 19 ends at {354, 278}, which puts the fingertip at {267, 328}, by
// BandTarget1.
constexpr HintRow kHints[] = {
    {11, nullptr, Voice::None, Voice::None, Flip::On,  kKeepTurn, false, 2, {{{115, 513}, {155, 449}}}},
    {12, nullptr, Voice::None, Voice::None, Flip::Off, kKeepTurn, false, 2, {{{358, 521}, {311, 450}}}},
    {13, nullptr, Voice::None, Voice::None, Flip::On,  kKeepTurn, false, 3, {{{62, 681}, {73, 607}, {143, 561}}}},
    {14, nullptr, Voice::None, Voice::None, Flip::Off, kKeepTurn, false, 3, {{{315, 473}, {255, 430}, {187, 452}}}},
    {15, nullptr, Voice::None, Voice::None, Flip::On,  kKeepTurn, false, 3, {{{58, 427}, {65, 352}, {130, 307}}}},
    {16, nullptr, Voice::None, Voice::None, Flip::Off, kKeepTurn, false, 3, {{{313, 425}, {311, 345}, {241, 304}}}},
    {17, nullptr, Voice::None, Voice::None, Flip::On,  kKeepTurn, false, 3, {{{118, 340}, {109, 272}, {151, 205}}}},
    {18, nullptr, Voice::None, Voice::None, Flip::Off, kKeepTurn, false, 3, {{{329, 312}, {346, 242}, {289, 184}}}},
    {19, nullptr, Voice::None, Voice::None, Flip::Off, kKeepTurn, false, 2, {{{367, 61}, {354, 278}}}},
    {20, "put the rubberbands.mp3", Voice::Step, Voice::Step, Flip::Off, kKeepTurn, false, 2, {{{367, 61}, {513, 431}}}},
    {21, "put the rubberbands.mp3", Voice::Step, Voice::Step, Flip::Off, kKeepTurn, false, 2, {{{710, 56}, {466, 539}}}},
    {22, nullptr, Voice::None, Voice::None, Flip::Off, kKeepTurn, false, 3, {{{413, 556}, {476, 594}, {531, 565}}}},
    {23, nullptr, Voice::None, Voice::None, Flip::Off, kKeepTurn, false, 2, {{{544, 69}, {545, 467}}}},
    {24, "need to put the clips.mp3", Voice::Step, Voice::Step, Flip::Off, kKeepTurn, false, 2, {{{544, 69}, {460, 577}}}},
    {25, "need to put the clips.mp3", Voice::Step, Voice::Step, Flip::Off, kKeepTurn, false, 2, {{{544, 69}, {488, 419}}}},
    {26, "need to put the clips.mp3", Voice::Step, Voice::Step, Flip::Off, kKeepTurn, false, 2, {{{544, 69}, {347, 473}}}},
};
// clang-format on

// --- the style --------------------------------------------------------------------------------------

} // namespace

// clang-format off
constexpr HairStyle kHairStyle1{
    .number = 1, .traits = kStyle1Traits, .firstHairPicture = "Hair_style1_1.png", .showerItemZ = 21,
    .strokes = guides::kStyle1Strokes, .hairPlaces = guides::kStyle1Places, .stages = kStages, .drops = kDrops,
    .releases = kReleases, .hints = kHints, .indicatorPoints = kIndicatorPoints, .popPlaces = kPopPlaces,
    .targetsAtCreation = kTargetsAtCreation,
    .pickUps = {.rubberBand = kRubberBandPhases, .rubber = kRubberPhases, .hairPin = kHairPinPhases},
    .bands = {.picture = "Hair_Rubber_use.png", .count = 2, .scale = 0.6f, .rotation = 0},
    .rubber = {.picture = "Rubber_Use1.png", .count = 1, .scale = 0.6f, .rotation = 0},
    .clips = {.picture = "hair_pin_pannel.png", .count = 3, .scale = 0.6f, .rotation = -60},
    .decoration = {.target = {378, 545, 20, 20}, .bowPlace = {393, 547}, .weddingBowPlace = {390, 414}}};
// clang-format on

std::span<const HintRow> sharedHintRows() {
    // The table is private to this source file, so other styles reach it only through this call.
    // The span copies nothing and stays valid for the whole run, as the array has static storage.
    // Steps 11 to 26 are not in it and must come from a style's own rows.
    return kSharedHints;
}

// The scene adds no behaviour of its own; what sets it apart is the constant passed to the base.
// That constant is built at compile time and its spans view static tables, so it is complete
// before any scene is constructed and outlives them.
Hair_Style1_view::Hair_Style1_view() : HairScene(kHairStyle1) {}

} // namespace solvane
