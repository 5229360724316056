// Hair style 5: 21 strokes and one rubber band at the end, no clips; pictures 1 to 3 and 6 to 21. From
// stroke 29 the strokes come in pairs, one on each side of the head, both showing the same picture.
#include "hair/hair_traits.h"
#include "hair/hair_views.h"

namespace solvane {
namespace {

// Styles 2 to 5's row, except for the points below.
constexpr HairTraits kTraits = [] {
    // The shared row is copied first, so the lines below change this style alone. The traits they
    // do not name follow the shared row.
    HairTraits t = kLaterStyleTraits;
    // One value inside the nested frame is replaced; the rest of the frame, the applause among
    // them, still comes from the shared row.
    t.frame.firstHintDelay = 0.7f; // the shampoo hint a second earlier
    // A tool taken from the bar follows the finger at once, so a drop marker inside the bar's touch strip
    // is reached by a straight drag.
    t.barDrag = BarDrag::ToolFollowsOnBar;
    // The hair is finished by a release row, and this trait adds no step of its own after it.
    // Style 4 has the same value, but there the band finishes the hair during the drag.
    t.hairDoneAtTouchEnd = HairDoneAtTouchEnd::Nothing;
    t.leftArrowBaseScale = false;
    return t;
}();

// clang-format off
constexpr StageRow kStages[] = {
    {1,  {.picture = "Hair_style5_2.png",  .voice = "straiten the hair plz.mp3", .hint = 7}},
    {3,  {.picture = "Hair_style5_3.png",  .voice = "straiten the hair plz.mp3", .hint = 8}},
    {5,  {.picture = "Hair_style5_6.png",  .voice = "wow.mp3",                   .hint = 9}},
    {7,  {.picture = "Hair_style5_7.png",  .voice = "good job.mp3",              .hint = 10}},
    {9,  {.picture = "Hair_style5_8.png",  .voice = "i loved it.mp3",            .hint = 11, .combBack = true}},
    {11, {.picture = "Hair_style5_9.png",  .voice = "its amazing.mp3",           .hint = 12}},
    {13, {.picture = "Hair_style5_10.png", .voice = "thats so cool.mp3",         .hint = 13}},
    {15, {.picture = "Hair_style5_11.png", .voice = "wow.mp3",                   .hint = 14}},
    {17, {.picture = "Hair_style5_12.png", .voice = "i look so doffrents.mp3",   .hint = 15}},
    {19, {.picture = "Hair_style5_13.png", .voice = "wow.mp3",                   .hint = 16}},
    {21, {.picture = "Hair_style5_14.png", .voice = "i loved it.mp3",            .hint = 17}},
    {23, {.picture = "Hair_style5_15.png", .voice = "its amazing.mp3",           .hint = 18}},
    {25, {.picture = "Hair_style5_16.png", .voice = "i loved your work.mp3",     .hint = 19}},
    {27, {.picture = "Hair_style5_17.png", .voice = "wow.mp3",                   .hint = 20}},
    {29, {.picture = "Hair_style5_18.png", .voice = "i look so doffrents.mp3",   .hint = 21}},
    {31, {.picture = "Hair_style5_18.png", .voice = "i loved it.mp3",            .hint = 22}},
    {33, {.picture = "Hair_style5_19.png", .voice = "good job.mp3",              .hint = 23}},
    {35, {.picture = "Hair_style5_19.png", .voice = "wow.mp3",                   .hint = 24}},
    {37, {.picture = "Hair_style5_20.png", .voice = "i loved it.mp3",            .hint = 25}},
    {39, {.picture = "Hair_style5_20.png", .voice = "its amazing.mp3",           .hint = 26}},
    {41, {.picture = "Hair_style5_21.png", .voice = "put the rubberbands.mp3",   .phase = 1,
          .highlights = BarItem::RubberBand, .hint = 30, .hidesGuides = true, .endsToolUse = true}},
};

// The band's drop hides the hint for good; its release finishes the hair.
constexpr DropRow kDrops[] = {
    {tool::RubberBand, 1, Target::BandTarget1,
     {.soundInto = Voice::Band, .hidesIndicator = true, .snaps = true, .pops = true,
      .shows = {Placed::Band1, {372, 222}}, .clears = Target::BandTarget1, .phase = 2,
      .stopsHeldItemPulse = true, .hint = 5}},
};

// The rows are meant to run in order, each one that matches. The drop has set phase 2 if the band
// went on; if it missed, the phase is still 1. So one of the two middle rows applies: the hair is
// finished, or the band goes back to the bar for another try. The band can be taken in phase 1
// alone, so phase 2 at a release means that this drag placed it. The unconditional last row ends
// the tool use in both cases.
constexpr ReleaseRow kReleases[] = {
    {tool::RubberBand, When::Always, 0, {.clearsCurrentTool = true}},
    {tool::RubberBand, When::PhaseIs, 2, {.finishesHair = true}},
    {tool::RubberBand, When::PhaseIs, 1, {.putsItemHome = true}},
    {tool::RubberBand, When::Always, 0, {.clearsCurrentTool = true, .endsToolUse = true}},
};

// Rows are found by their step number, not by their position: stroke 41 asks for step 30, which
// stands right after 26. From stroke 29 on the hints change sides with the pairs. Stroke 29 has
// step 20, unmirrored, from x 522 to 459; its partner, stroke 31, has step 21, mirrored, from x
// 201 to 268. The mirroring is set in each row, which this change of sides needs; with Keep the
// hand would stay as it was for the other side. The count before the points must match the points
// given.
constexpr HintRow kHints[] = {
    {11, nullptr, Voice::None, Voice::None, Flip::On,  kKeepTurn, false, 2, {{{69, 406}, {106, 449}}}},
    {12, nullptr, Voice::None, Voice::None, Flip::On,  kKeepTurn, false, 2, {{{105, 489}, {143, 438}}}},
    {13, nullptr, Voice::None, Voice::None, Flip::On,  kKeepTurn, false, 3, {{{167, 693}, {173, 628}, {234, 588}}}},
    {14, nullptr, Voice::None, Voice::None, Flip::Off, kKeepTurn, false, 3, {{{373, 654}, {369, 577}, {306, 542}}}},
    {15, nullptr, Voice::None, Voice::None, Flip::On,  kKeepTurn, false, 3, {{{242, 631}, {244, 559}, {309, 526}}}},
    {16, nullptr, Voice::None, Voice::None, Flip::Off, kKeepTurn, false, 2, {{{622, 600}, {577, 550}}}},
    {17, nullptr, Voice::None, Voice::None, Flip::Off, kKeepTurn, false, 2, {{{598, 557}, {560, 502}}}},
    {18, nullptr, Voice::None, Voice::None, Flip::Off, kKeepTurn, false, 3, {{{586, 678}, {586, 607}, {519, 566}}}},
    {19, nullptr, Voice::None, Voice::None, Flip::On,  kKeepTurn, false, 3, {{{358, 633}, {365, 563}, {422, 529}}}},
    {20, nullptr, Voice::None, Voice::None, Flip::Off, kKeepTurn, false, 3, {{{522, 645}, {521, 576}, {459, 537}}}},
    {21, nullptr, Voice::None, Voice::None, Flip::On,  kKeepTurn, false, 3, {{{201, 575}, {204, 502}, {268, 468}}}},
    {22, nullptr, Voice::None, Voice::None, Flip::Off, kKeepTurn, false, 3, {{{557, 585}, {556, 519}, {494, 481}}}},
    {23, nullptr, Voice::None, Voice::None, Flip::On,  kKeepTurn, false, 3, {{{153, 521}, {155, 451}, {217, 415}}}},
    {24, nullptr, Voice::None, Voice::None, Flip::Off, kKeepTurn, false, 3, {{{583, 524}, {586, 449}, {523, 416}}}},
    {25, nullptr, Voice::None, Voice::None, Flip::On,  kKeepTurn, false, 3, {{{143, 421}, {146, 354}, {204, 317}}}},
    {26, nullptr, Voice::None, Voice::None, Flip::Off, kKeepTurn, false, 3, {{{599, 426}, {596, 358}, {538, 322}}}},
    {30, nullptr, Voice::None, Voice::None, Flip::Off, kKeepTurn, false, 2, {{{359, 60}, {474, 159}}}},
};
// clang-format on

constexpr PhasePoint kIndicatorPoints[] = {{1, {372, 222}}};

// The band's drop bursts and sets phase 2 in one row, so its place has to be found under phase 1,
// before the phase changes. After that no phase row matches, and the spray and the bows are placed
// by the tool last released. The bow's point equals bowPlace below; keep the two the same.
constexpr PopRow kPopPlaces[] = {{PopTest::LastReleasedTool, tool::Spray, {378, 545}},
                                 {PopTest::LastReleasedTool, tool::Bow, {380, 545}},
                                 {PopTest::LastReleasedTool, tool::WeddingBow, {393, 547}},
                                 {PopTest::Phase, 1, {372, 222}}};

// Stroke 41 sets phase 1 after the last stroke, so the band cannot be used while the hair is still
// being combed. A miss leaves the phase at 1 and the band can be taken again; a hit sets 2 and
// ends that.
constexpr int kRubberBandPhases[] = {1};
// The style's one drop target. It is set here and cleared by the drop, and no row sets it again.
// Until stroke 41 sets phase 1 it has no effect, because the drop row asks for that phase too. The
// band is tested at (375, 220) and shown at (372, 222), the point that the indicator and the burst
// also use.
constexpr TargetSet kTargetsAtCreation[] = {{Target::BandTarget1, {375, 220, 5, 5}}};

} // namespace

// clang-format off
constexpr HairStyle kHairStyle5{
    .number = 5, .traits = kTraits, .firstHairPicture = "Hair_style5_1.png", .showerItemZ = 32,
    .strokes = guides::kStyle5Strokes, .hairPlaces = guides::kStyle5Places, .stages = kStages, .drops = kDrops,
    .releases = kReleases, .hints = kHints, .indicatorPoints = kIndicatorPoints, .popPlaces = kPopPlaces,
    .targetsAtCreation = kTargetsAtCreation, .pickUps = {.rubberBand = kRubberBandPhases},
    .bands = {.picture = "Hair_Rubber_use.png", .count = 2, .scale = 0.6f, .rotation = 0},
    .decoration = {.target = {363, 480, 20, 20}, .bowPlace = {380, 545}, .weddingBowPlace = {381, 476}}};
// clang-format on

Hair_Style5_view::Hair_Style5_view() : HairScene(kHairStyle5) {}

} // namespace solvane
