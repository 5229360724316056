// Hair style 2: 24 strokes and five clips, no bands; after stroke 27 each clip is followed by a pair of
// finger strokes; pictures 1 to 25. One clip rectangle moves from clip to clip, and each clip's release
// re-arms the strokes.
#include "hair/hair_traits.h"
#include "hair/hair_views.h"

namespace solvane {
namespace {

// Styles 2 to 5's row, except for the points below.
constexpr HairTraits kTraits = [] {
    // The lambda works on its own copy of the shared row, so nothing set here reaches styles 3 to
    // 5. A trait that is not assigned keeps the shared value, and a change to the shared row
    // therefore changes this style too.
    HairTraits t = kLaterStyleTraits;
    // Read from style 1's row and not written out, so a new applause value there reaches this
    // style as well; the rest of the frame stays that of the shared row.
    t.frame.applause = kStyle1Traits.frame.applause;
    t.barDrag = BarDrag::ToolFollowsOnBar;
    t.bottleStopsAllEffects = false;
    // No row of this style sets callsLayerNext2: the stage of stroke 47 finishes the hair, and
    // moving on is left to the end of the touch. Style 4 does it the other way round, with a
    // release row and Nothing here.
    t.hairDoneAtTouchEnd = HairDoneAtTouchEnd::SchedulesLayerNext2;
    t.backSwipeOnPage3ClearsHint = true;
    t.pickUpStopsSounds = false;
    t.clipsResetSwipeOnPage3 = true;
    t.page4ClearsHintFirst = true;
    // None of this style's rows sets stopsHeldItemPulse, as those of styles 3 to 5 do, so a clip's
    // pulse depends on this trait.
    t.heldClipStopsPulse = true;
    // These three numbers are keys into kHintAliases, which sends 35, 36 and 37 to style 1's hints
    // 27, 28 and 29. They start after 34, the last step in kHints, so no number has two meanings.
    // Change a number here and in the alias table together.
    t.hintPage3 = 35;
    t.hintBows = 36;
    t.hintPage4 = 37;
    return t;
}();

// A stroke stage that asks for the next clip: the clip back on the bar, the one placed before hidden,
// the clip rectangle moved to the next place.
constexpr StepEffects asksForClip(const char* picture, Placed hides, eng::Rect nextTarget, int phase,
                                  int hint) {
    // The rectangle has to be set again because the drop of the clip before cleared it. The phase
    // must change with it, since it picks the next drop row: stroke 31 hides clip 1, moves the
    // rectangle to (462, 636) and sets phase 2, which lets clip 2 go on. Stroke 27 has no clip to
    // hide and finds its rectangle set at creation, so its stage is written out.
    return {.hides = {hides},
            .sets = {Target::ClipTarget, nextTarget},
            .picture = picture,
            .voice = "need to put the clips.mp3",
            .phase = phase,
            .backToBar = BarItem::HairPin,
            .hint = hint,
            .hidesGuides = true,
            .endsToolUse = true};
}

// clang-format off
constexpr StageRow kStages[] = {
    {1,  {.picture = "Hair_style2_2.png",  .voice = "its amazing.mp3",           .hint = 7}},
    {3,  {.picture = "Hair_style2_3.png",  .voice = "straiten the hair plz.mp3", .hint = 8}},
    {5,  {.picture = "Hair_style2_4.png",  .voice = "wow.mp3",                   .hint = 9}},
    {7,  {.picture = "Hair_style2_5.png",  .voice = "i loved it.mp3",            .hint = 10}},
    {9,  {.picture = "Hair_style2_6.png",  .voice = "good job.mp3",              .hint = 11}},
    {11, {.picture = "Hair_style2_7.png",  .voice = "thats so cool.mp3",         .hint = 12, .combBack = true}},
    {13, {.picture = "Hair_style2_8.png",  .voice = "wow.mp3",                   .hint = 13}},
    {15, {.picture = "Hair_style2_9.png",  .voice = "i look so doffrents.mp3",   .hint = 14}},
    {17, {.picture = "Hair_style2_10.png", .voice = "wow.mp3",                   .hint = 15}},
    {19, {.picture = "Hair_style2_11.png", .voice = "i loved it.mp3",            .hint = 16}},
    {21, {.picture = "Hair_style2_12.png", .voice = "its amazing.mp3",           .hint = 17}},
    {23, {.picture = "Hair_style2_13.png", .voice = "i loved your work.mp3",     .hint = 18}},
    // Stroke 27 is combed again.
    {25, {.picture = "Hair_style2_14.png", .voice = "i look so doffrents.mp3",   .hint = 19, .combInHandAgain = true}},
    {27, {.picture = "Hair_style2_15.png", .voice = "need to put the clips.mp3", .phase = 1,
          .highlights = BarItem::HairPin, .hint = 20, .hidesGuides = true, .combBack = true, .endsToolUse = true}},
    {29, {.picture = "Hair_style2_16.png", .hint = 22}},
    {31, asksForClip("Hair_style2_17.png", Placed::Clip1, {462, 636, 5, 5}, 2, 23)},
    {33, {.picture = "Hair_style2_18.png", .hint = 25}},
    {35, asksForClip("Hair_style2_19.png", Placed::Clip2, {405, 611, 5, 5}, 3, 26)},
    {37, {.picture = "Hair_style2_20.png", .voice = "good job.mp3",              .hint = 28}},
    {39, asksForClip("Hair_style2_21.png", Placed::Clip3, {370, 572, 5, 5}, 4, 29)},
    {41, {.picture = "Hair_style2_22.png", .voice = "i loved your work.mp3",     .hint = 31}},
    {43, asksForClip("Hair_style2_23.png", Placed::Clip4, {354, 523, 5, 5}, 5, 32)},
    {45, {.picture = "Hair_style2_24.png", .voice = "its amazing.mp3",           .hint = 34}},
    // The last stroke finishes the hair, stops the voice and asks for no hint.
    {47, {.hides = {Placed::Clip5}, .picture = "Hair_style2_25.png", .stopsVoice = true,
          .backToBar = BarItem::HairPin, .hidesGuides = true, .endsToolUse = true, .finishesHair = true}},
};

// Each clip on the one clip rectangle while it waits at the place of its phase.
constexpr StepEffects clipOn(Placed clip, eng::Vec2 at) {
    // Clearing the rectangle keeps the clip from snapping a second time. No phase is set here on
    // purpose: the release rows look for the phase in which the clip snapped, so the phase may
    // move on only with the stage of a later stroke.
    return {.soundInto = Voice::Band, .hidesIndicator = true, .snaps = true, .pops = true, .shows = {clip, at},
            .clears = Target::ClipTarget};
}

// All five rows share one rectangle, so the phase alone decides which clip is shown and where. In
// phase 2 the rectangle is at (462, 636) and the clip appears at (452, 633): the place shown is
// not the place tested.
constexpr DropRow kDrops[] = {
    {tool::HairPin, 1, Target::ClipTarget, clipOn(Placed::Clip1, {485, 678})},
    {tool::HairPin, 2, Target::ClipTarget, clipOn(Placed::Clip2, {452, 633})},
    {tool::HairPin, 3, Target::ClipTarget, clipOn(Placed::Clip3, {399, 617})},
    {tool::HairPin, 4, Target::ClipTarget, clipOn(Placed::Clip4, {365, 572})},
    {tool::HairPin, 5, Target::ClipTarget, clipOn(Placed::Clip5, {344, 516})},
};

// A placed clip's release: its voice line, the hint and the guides of the next stroke, strokes re-armed.
constexpr StepEffects strokesAfterClip(const char* voice, int hint, int stroke) {
    // Re-arming is needed because the stage that asked for the clip ended the tool use. The hint
    // and the guides must belong to the same stroke: after clip 1, hint 21 goes with stroke 29,
    // whose stage then asks for hint 22. A null voice stands for a release without a line.
    return {.voice = voice, .hint = hint, .guidesFor = stroke, .rearmsStrokes = true, .asksHint = true};
}

// The first row has no condition, so the table relies on the later matching rows being run too, in
// order. A clip let go off its target goes home. A snapped one does not: it stays out until the
// stage after its two strokes sends it back to the bar. Clip 3, for example, starts stroke 37, and
// the stage of stroke 39 returns it and sets phase 4.
constexpr ReleaseRow kReleases[] = {
    {tool::HairPin, When::Always,         0, {.clearsCurrentTool = true}},
    {tool::HairPin, When::SnappedInPhase, 1, strokesAfterClip("its amazing.mp3", 21, 29)},
    {tool::HairPin, When::SnappedInPhase, 2, strokesAfterClip("i loved your work.mp3", 24, 33)},
    {tool::HairPin, When::SnappedInPhase, 3, strokesAfterClip(nullptr, 27, 37)},
    {tool::HairPin, When::SnappedInPhase, 4, strokesAfterClip(nullptr, 30, 41)},
    {tool::HairPin, When::SnappedInPhase, 5, strokesAfterClip(nullptr, 33, 45)},
    {tool::HairPin, When::NotSnapped,     0, {.putsItemHome = true}},
};

// The first column is the number that stages and releases pass as their hint, and the number
// before the points must equal the count of points. Keep and kKeepTurn leave the hand as an
// earlier step set it, so rows depend on the order of play: step 12 turns the hand to 50, step 13
// must bring it back to 0, and steps 14 to 26 rely on that.
constexpr HintRow kHints[] = {
    {11, nullptr, Voice::None, Voice::None, Flip::Keep, kKeepTurn, false, 2, {{{517, 677}, {420, 592}}}},
    {12, nullptr, Voice::None, Voice::None, Flip::Keep, 50.0f,     false, 3, {{{203, 621}, {259, 583}, {326, 602}}}},
    {13, nullptr, Voice::None, Voice::None, Flip::Keep, 0.0f,      false, 3, {{{615, 668}, {611, 604}, {544, 573}}}},
    {14, nullptr, Voice::None, Voice::None, Flip::On,   kKeepTurn, false, 3, {{{326, 632}, {332, 563}, {395, 526}}}},
    {15, nullptr, Voice::None, Voice::None, Flip::Off,  kKeepTurn, false, 3, {{{539, 635}, {547, 567}, {488, 521}}}},
    {16, nullptr, Voice::None, Voice::None, Flip::On,   kKeepTurn, false, 3, {{{258, 622}, {252, 552}, {310, 507}}}},
    {17, nullptr, Voice::None, Voice::None, Flip::Off,  kKeepTurn, false, 3, {{{400, 458}, {405, 395}, {350, 344}}}},
    {18, nullptr, Voice::None, Voice::None, Flip::Off,  kKeepTurn, false, 2, {{{369, 738}, {273, 644}}}},
    {19, nullptr, Voice::None, Voice::None, Flip::Off,  kKeepTurn, false, 2, {{{152, 88}, {374, 661}}}},
    {20, nullptr, Voice::None, Voice::None, Flip::Off,  kKeepTurn, false, 2, {{{555, 59}, {571, 622}}}},
    {21, nullptr, Voice::None, Voice::None, Flip::On,   kKeepTurn, false, 3, {{{309, 762}, {288, 705}, {318, 640}}}},
    {22, nullptr, Voice::None, Voice::None, Flip::On,   kKeepTurn, false, 2, {{{391, 668}, {461, 555}}}},
    {23, nullptr, Voice::None, Voice::None, Flip::Off,  kKeepTurn, false, 2, {{{562, 53}, {545, 564}}}},
    {24, nullptr, Voice::None, Voice::None, Flip::On,   kKeepTurn, false, 3, {{{248, 753}, {220, 688}, {258, 630}}}},
    {25, nullptr, Voice::None, Voice::None, Flip::On,   kKeepTurn, false, 2, {{{351, 622}, {418, 515}}}},
    {26, nullptr, Voice::None, Voice::None, Flip::On,   kKeepTurn, false, 2, {{{375, 64}, {321, 552}}}},
    {27, nullptr, Voice::None, Voice::None, Flip::On,   0.0f,      false, 3, {{{173, 722}, {149, 656}, {181, 598}}}},
    {28, nullptr, Voice::None, Voice::None, Flip::On,   kKeepTurn, false, 2, {{{307, 578}, {376, 472}}}},
    {29, nullptr, Voice::None, Voice::None, Flip::On,   kKeepTurn, false, 2, {{{375, 63}, {290, 502}}}},
    {30, nullptr, Voice::None, Voice::None, Flip::On,   0.0f,      false, 3, {{{112, 691}, {81, 632}, {123, 566}}}},
    {31, nullptr, Voice::None, Voice::None, Flip::On,   0.0f,      false, 2, {{{268, 555}, {343, 454}}}},
    // The fifth clip, as the four before it: the mirrored hand's fingertip from the clip on the bar to the
    // fifth target at (354, 523).
    {32, nullptr, Voice::None, Voice::None, Flip::On,   kKeepTurn, false, 2, {{{375, 63}, {274, 473}}}},
    {33, nullptr, Voice::None, Voice::None, Flip::Off,  0.0f,      false, 3, {{{233, 663}, {205, 611}, {238, 544}}}},
    {34, nullptr, Voice::None, Voice::None, Flip::On,   0.0f,      false, 2, {{{233, 513}, {301, 404}}}},
};
// clang-format on

// The decoration hints are style 1's, under later numbers.
constexpr HintAlias kHintAliases[] = {{35, 27}, {36, 28}, {37, 29}};

// The points are the places where the clips will show, not the rectangles they are tested against.
// They repeat the places in kDrops and kPopPlaces, so move a clip in all three tables.
constexpr PhasePoint kIndicatorPoints[] = {
    {1, {485, 678}}, {2, {452, 633}}, {3, {399, 617}}, {4, {365, 572}}, {5, {344, 516}}};

// Nothing in these tables moves the phase on from 5, so the last phase row still matches while the
// hair is being decorated. The rows for the decoration tools stand above the phase rows for that
// reason. The bow's point repeats bowPlace in the decoration below.
constexpr PopRow kPopPlaces[] = {
    {PopTest::LastReleasedTool, tool::Spray, {378, 545}},
    {PopTest::LastReleasedTool, tool::Bow, {332, 564}},
    {PopTest::LastReleasedTool, tool::WeddingBow, {393, 547}},
    {PopTest::Phase, 1, {485, 678}},
    {PopTest::Phase, 2, {452, 633}},
    {PopTest::Phase, 3, {399, 617}},
    {PopTest::Phase, 4, {365, 572}},
    {PopTest::Phase, 5, {344, 516}},
};

// These are the phases that have a drop row for the clip. A phase listed here without such a row
// would let the clip be taken with nowhere to put it.
constexpr int kHairPinPhases[] = {1, 2, 3, 4, 5};
// The place of the first clip, which no stage sets. It is there from the start but does nothing
// until stroke 27 sets phase 1, because the drop row asks for the phase as well as the rectangle.
constexpr TargetSet kTargetsAtCreation[] = {{Target::ClipTarget, {495, 677, 5, 5}}};

} // namespace

// clang-format off
constexpr HairStyle kHairStyle2{
    .number = 2, .traits = kTraits, .firstHairPicture = "Hair_style2_1.png", .showerItemZ = 21,
    .strokes = guides::kStyle2Strokes, .hairPlaces = guides::kStyle2Places, .stages = kStages, .drops = kDrops,
    .releases = kReleases, .hints = kHints, .hintAliases = kHintAliases, .indicatorPoints = kIndicatorPoints,
    .popPlaces = kPopPlaces, .targetsAtCreation = kTargetsAtCreation, .pickUps = {.hairPin = kHairPinPhases},
    .clips = {.picture = "Hair_Pin_use.png", .count = 6, .scale = 1, .rotation = 0},
    .decoration = {.target = {329, 543, 20, 20}, .bowPlace = {332, 564}, .weddingBowPlace = {386, 408}}};
// clang-format on

Hair_Style2_view::Hair_Style2_view() : HairScene(kHairStyle2) {}

} // namespace solvane
