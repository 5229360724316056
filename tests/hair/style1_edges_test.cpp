// Style 1 where a child strays from the happy path: strokes started elsewhere, off the corridor or out of
// order, foam and rinse counted movement by movement, bands and clips on the wrong spot, bows and
// wedding bows swapped, the bar held or swiped just short. Depends on the hair fixture.
#include "hair_fixture.h"

#include "support/pack.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace hairtest;

namespace {

// Adds nothing to HairFixture; it gives the tests their suite name and Style1Strokes a base whose
// SetUp it can extend.
class Style1Edges : public HairFixture {};

// --- washing -----------------------------------------------------------------------------------------

TEST_F(Style1Edges, TheFoamIsFullOnThe256thMovementAndNeverShownEmptyOnTheWay) {
    openHair(1);
    clearSounds();
    // The finger comes back still holding the bottle with one movement done, so the loop below can
    // count on from 2.
    Finger f = rubShampoo(1);
    EXPECT_EQ(sprite("foamSprite")->opacity(), 1);
    // Starts at the top so that the first reading replaces it. With one step of opacity per
    // movement the smallest reading is the 2 after the second movement; an opacity that wrapped to
    // 0 on the way would show up here.
    int lowest = 255;
    for (int n = 2; n <= 255; ++n) {
        // The target alternates so that each call really moves the finger. The last one, n = 255,
        // is odd and ends at (70, 300), which leaves the 256th a real movement to the hair. Both
        // points must count, or 255 would not be reached.
        moveOnce(f, n % 2 == 0 ? kOverHair : Vec2{70, 300});
        lowest = std::min<int>(lowest, sprite("foamSprite")->opacity());
    }
    EXPECT_EQ(sprite("foamSprite")->opacity(), 255);
    EXPECT_EQ(lowest, 2);
    EXPECT_FALSE(heard("Partical.mp3")) << "255 movements are not yet a full foam";
    moveOnce(f, kOverHair);
    EXPECT_EQ(sprite("foamSprite")->opacity(), 255) << "the 256th movement shows it full, not at 0";
    EXPECT_EQ(timesPlayed("Partical.mp3"), 1);
    wiggle(f, {70, 300}, kOverHair, 20);
    EXPECT_EQ(timesPlayed("Partical.mp3"), 1) << "a full foam is celebrated once";
    f.release();
    EXPECT_EQ(sprite("creamBottle")->opacity(), 150);
    EXPECT_EQ(designPlace("creamBottle"), Vec2(70, 190));
}

// Rinsing goes about twice as fast as foaming: the foam of 256 movements takes 127 to remove, that
// of a single movement just one.
TEST_F(Style1Edges, AFullFoamNeeds127ShowerMovementsALightOneOne) {
    struct Case {
        int shampooMoves;
        int rinseMovesBefore; // movements that leave the foam on
    };
    for (Case c : {Case{256, 126}, Case{1, 0}}) {
        SCOPED_TRACE("shampoo movements " + std::to_string(c.shampooMoves));
        openHair(1);
        rubShampoo(c.shampooMoves).release();
        Finger f = finger();
        f.press(kShower);
        moveOnce(f, {kShower.x, 300}); // over the foam already
        // The move up already counted, hence the minus one: 1 + 125 = 126 movements leave the full
        // foam on, and the move inside the block below is the 127th. The light foam is gone with
        // the move up, so its case skips that block.
        wiggle(f, {kShower.x, 300}, kOverHair, c.rinseMovesBefore - 1);
        if (c.rinseMovesBefore > 0) {
            EXPECT_TRUE(sprite("foamSprite")->isVisible());
            EXPECT_FALSE(onScreen(sprite("waterDrops1")));
            moveOnce(f, kOverHair);
        }
        EXPECT_FALSE(sprite("foamSprite")->isVisible()) << "rinsed by the last movement";
        EXPECT_TRUE(onScreen(sprite("waterDrops1")));
        f.release();
        step(0.6f);
        EXPECT_TRUE(heard("need hair dryer plz.mp3"));
    }
}

TEST_F(Style1Edges, TheDryerCannotBeTakenBeforeRinsingAndGoesBackToItsShelfPlace) {
    openHair(1);
    Finger f = finger();
    f.press(kDryer).moveAlong({{kDryer.x, 400}, kOverHair});
    EXPECT_FALSE(onScreen(sprite("dryerSprite"))) << "the dimmed dryer stays on the bar";
    f.release();
    // The dryer becomes available only through the full order: 256 movements fill the foam, 127
    // rinse it, and then dry() can pick up what the same gesture could not move above.
    rubShampoo(256).release();
    rinse(127).release();
    dry(10).release();
    EXPECT_EQ(designPlace("dryerItem"), Vec2(570, 88));
    EXPECT_TRUE(onScreen(sprite("waterDrops1"))) << "ten movements do not dry the hair";
    EXPECT_FLOAT_EQ(sprite("hairSprite")->rotation(), 0) << "the sway stops with the dryer";
}

// Let go over the hair, the shower and the spray are back where the bar showed them, the spray's shadow
// with it; while held neither is there.
TEST_F(Style1Edges, TheShowerLetGoIsBackWhereTheBarShowedIt) {
    openHair(1);
    // Unlike the dryer, the shower can be taken with no foam on the hair, so no shampooing comes
    // first.
    Finger shower = rinse(4);
    EXPECT_FALSE(onScreen(sprite("showerItem"))) << "in the hand the shower head shows instead";
    shower.release();
    EXPECT_EQ(designPlace("showerItem"), kShower);
}

TEST_F(Style1Edges, TheSprayLetGoIsBackWhereTheBarShowedItWithItsShadow) {
    style1ToPage3();
    Finger spray = finger();
    spray.press(kSpray).moveAlong({{kSpray.x, 300}, {381, 600}});
    EXPECT_FALSE(onScreen(sprite("sprayShadow")));
    EXPECT_NE(designPlace("sprayItem"), kSpray);
    spray.release();
    EXPECT_EQ(designPlace("sprayItem"), kSpray);
    EXPECT_EQ(designPlace("sprayShadow"), Vec2(82, 128));
}

TEST_F(Style1Edges, HoldingATool2Point9SecondsAfterTheStartSilencesTheShampooRequest) {
    openHair(1);
    Finger f = finger();
    // openHair leaves the scene about 1.5 s old, so this hold runs from 1.5 s to about 3.0 s and
    // covers the moment at 2.9 s when the request is due. The extra second after the release shows
    // that the request is dropped, not put off until the hand is empty.
    f.press(kShower).hold(1.5f);
    f.release();
    step(1.0f);
    EXPECT_FALSE(heard("need shampoo.mp3"));
}

// --- strokes -----------------------------------------------------------------------------------------

class Style1Strokes : public Style1Edges {
  protected:
    void SetUp() override {
        Style1Edges::SetUp();
        openHair(1);
        washAndDry();
        // Taken after washing and drying, so that only pictures the strokes bring count as a new
        // stage.
        picturesBefore = picturesOf("hairSprite").size();
    }
    // Compares with the count from SetUp and is never reset: once a stroke has completed it stays
    // true, so a test can use it to see the first completion only.
    bool stageShown() const { return picturesOf("hairSprite").size() > picturesBefore; }
    size_t picturesBefore = 0;
};

// Stroke 1 runs down x = 224 from its start at y = 473 through the middle at 409 to the end at
// 335. Joining it at (224, 440) is on the line but 33 units past the start checkpoint, so the
// middle and the end reached afterwards count for nothing.
TEST_F(Style1Strokes, AStrokeStartedOutsideItsStartCheckpointNeverCompletes) {
    Finger f = finger();
    // From the comb to the corridor beside the start, then exactly along the path.
    f.press(kComb).moveAlong({{300, 440}, {224, 440}, midDot(), endDot()});
    EXPECT_FALSE(stageShown());
    EXPECT_EQ(tracePixels(), 0) << "nothing is traced";
    // The same touch goes over the middle and the end once more, still without having been at the
    // start.
    f.moveAlong({{224, 400}, midDot(), endDot()});
    f.release();
    EXPECT_FALSE(stageShown());
    stroke();
    EXPECT_TRUE(stageShown()) << "from the start checkpoint it counts";
}

TEST_F(Style1Strokes, LeavingTheCorridorWipesTheTraceAndLosesTheStroke) {
    Finger f = finger();
    f.press(kComb).moveAlong({startDot(), midDot()});
    EXPECT_GT(tracePixels(), 0);
    // 76 units to the side of the stroke's line at x = 224, which is outside the corridor. The
    // next test passes at x = 250, 26 units to the side, and stays inside.
    f.moveAlong({{300, 409}});
    EXPECT_EQ(tracePixels(), 0) << "wiped at once";
    f.moveAlong({midDot(), endDot()});
    EXPECT_FALSE(stageShown()) << "coming back does not resume it";
    EXPECT_EQ(tracePixels(), 0);
    // The finger was never lifted: a lost stroke can be begun again within the same touch,
    // provided it goes back to the start checkpoint.
    f.moveAlong({startDot(), midDot(), endDot()});
    f.release();
    EXPECT_TRUE(stageShown()) << "started again at the start, it counts";
}

TEST_F(Style1Strokes, TheEndCheckpointBeforeTheMiddleDoesNothing) {
    Finger f = finger();
    // Beside the middle checkpoint, inside the corridor, down to the end.
    f.press(kComb).moveAlong({startDot(), {250, 440}, {250, 370}, endDot()});
    EXPECT_FALSE(stageShown());
    EXPECT_GT(tracePixels(), 0) << "the stroke is still under way";
    // The early visit to the end is not remembered, so after the middle the finger has to reach
    // the end again.
    f.moveAlong({midDot(), endDot()});
    EXPECT_TRUE(stageShown());
    f.release();
}

TEST_F(Style1Strokes, ALiftedFingerKeepsTheStrokeUnderWay) {
    finger().press(kComb).moveAlong({startDot(), midDot()}).release();
    EXPECT_EQ(tracePixels(), 0) << "the trace goes with the finger";
    EXPECT_FALSE(stageShown());
    // A new touch between the middle (y = 409) and the end (y = 335), away from the start. Lifting
    // the finger clears the drawn trace but not the checkpoints reached, whereas leaving the
    // corridor loses both.
    finger().press({224, 380}).moveAlong({endDot()}).release();
    EXPECT_TRUE(stageShown()) << "the middle reached before still counts";
    EXPECT_EQ(lastPicture(), style1Picture(2));
}

// --- bands and clips ---------------------------------------------------------------------------------

TEST_F(Style1Edges, ABandOnTheWrongSpotGoesBackToTheBarAndTheHintRepeats) {
    style1StrokesTo(25);
    // Kept so that the check below can ask for exactly one more hint run, however many the strokes
    // before have caused.
    const size_t runs = hintRuns();
    clearSounds();
    drop(kRubberBand, {560, 600});
    EXPECT_FALSE(onScreen(sprite("placedBands1")));
    EXPECT_EQ(designPlace("rubberBandItem"), kRubberBand);
    EXPECT_EQ(designPlace("rubberBandShadow"), Vec2(285, 111));
    EXPECT_FALSE(heard("rubber band drag on hair.mp3"));
    EXPECT_EQ(hintRuns(), runs + 1);
    EXPECT_EQ(lastHint(), "367 61 354 278") << "the same hint again";
    // Need not be exact: this is 5 units across and 10 up from the marker's centre at (275, 315),
    // and the band still takes hold.
    drop(kRubberBand, {270, 325});
    EXPECT_TRUE(onScreen(sprite("placedBands1")));
}

TEST_F(Style1Edges, TheMarkerPulsesOnTheTargetAndEachPickUpAddsAPulse) {
    style1StrokesTo(25);
    clearSounds();
    drop(kRubberBand, {560, 600});
    // The second pick-up, with the finger kept down so that the marker is still showing. The pulse
    // from the missed drop was not stopped when the band went home, so two actions now run on the
    // marker.
    Finger f = carry(kRubberBand, {560, 600});
    EXPECT_EQ(designPlace("indicatorSprite"), Vec2(275, 315));
    EXPECT_EQ(named("indicatorSprite")->numberOfRunningActions(), 2);
    EXPECT_EQ(trace("trace pulse indicatorSprite 275 315").size(), 2u);
    f.moveAlong({{270, 325}});
    step(0.1f);
    EXPECT_FALSE(onScreen(sprite("indicatorSprite"))) << "parked once the band is on";
    f.release();
}

TEST_F(Style1Edges, TheSecondClipTargetExistsOnlyAfterTheFirstClipsRelease) {
    style1ToClips();
    clearSounds();
    // carry() leaves the finger down: the clip is fixed on reaching its target, not on release.
    // The same drag then goes on to the second target, where nothing may happen until a new clip
    // is picked up.
    Finger f = carry(kHairPin, {464, 520});
    EXPECT_TRUE(onScreen(sprite("placedClips1")));
    f.moveAlong({{384, 635}});
    EXPECT_FALSE(onScreen(sprite("placedClips2"))) << "one clip per drag";
    EXPECT_EQ(timesPlayed("rubber band drag on hair.mp3"), 1);
    f.release();
    step(0.6f);
    drop(kHairPin, {384, 635});
    EXPECT_TRUE(onScreen(sprite("placedClips2")));
    EXPECT_EQ(designPlace("placedClips2"), Vec2(391, 634));
}

TEST_F(Style1Edges, TheLastClipSwitchesTouchesOffUntilPage3HasSlidIn) {
    style1ToClips();
    // The order matters, as each target comes into being only after the clip before it has been
    // released.
    for (Vec2 target : {Vec2{464, 520}, Vec2{384, 635}, Vec2{411, 457}, Vec2{266, 475}})
        drop(kHairPin, target);
    auto* scene = layer<solvane::HairScene>();
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->isTouchEnabled());
    step(0.8f);
    EXPECT_TRUE(scene->isTouchEnabled());
    // Each page of the bar is 768 design units wide, so page 3 stands at -2 * 768 = -1536 and page
    // 4 at -3 * 768 = -2304.
    EXPECT_EQ(barPosition(), Vec2(-1536, 0));
    EXPECT_FALSE(onScreen(sprite("arrowDownGuide")));
    EXPECT_FALSE(onScreen(sprite("arrowLeftGuide")));
    EXPECT_EQ(designPlace("strokeStartDot"), Vec2(224, 473)) << "the guides are back at stroke 1";
}

// --- the bar -----------------------------------------------------------------------------------------

TEST_F(Style1Edges, ASwipeOf149PixelsOnPage3SlidesBackAnd150OpensPage4) {
    style1ToPage3();
    // 600 - 451 = 149, one short of the limit. The bar slides back to page 3, so the next swipe
    // starts from the same place.
    swipe(600, 451);
    EXPECT_EQ(barPosition(), Vec2(-1536, 0));
    swipe(600, 450);
    EXPECT_EQ(barPosition(), Vec2(-2304, 0));
}

TEST_F(Style1Edges, OnAWideWindowSwipesForwardCountPixelsAndSwipesBackDesignUnits) {
    start(1536, 1024); // two pixels per design unit across
    style1ToPage3();
    ASSERT_EQ(barPosition(), Vec2(-1536, 0));
    // Only 75 design units, half of what a limit measured in design units would ask for, yet the
    // page turns.
    swipe(600, 525); // 150 pixels
    EXPECT_EQ(barPosition(), Vec2(-2304, 0));
    swipe(300, 400); // 200 pixels: short of 150 design units
    EXPECT_EQ(barPosition(), Vec2(-2304, 0));
    swipe(300, 450); // 300 pixels
    EXPECT_EQ(barPosition(), Vec2(-1536, 0));
}

TEST_F(Style1Edges, ALongSwipeRightOnPage1SilencesTheVoicesAndTheHint) {
    openHair(1);
    // Brings the scene to about 2.9 s, when the request is due.
    step(1.4f); // "need shampoo.mp3" is playing
    unsigned request = 0;
    for (const testsupport::Heard& h : soundsStarted())
        if (h.file == "need shampoo.mp3") request = h.id;
    // Id 0 stands for a request that was not found; without this stop the trace would be searched
    // for a sound that never started.
    ASSERT_NE(request, 0u);
    const size_t runs = hintRuns();
    // Long enough for a swipe back, but there is no page before the first, so the bar stays at 0
    // and only the sounds and the hint are affected.
    swipe(300, 460); // 160 design units
    EXPECT_EQ(trace("trace stop " + std::to_string(request)).size(), 1u) << "the request is stopped";
    step(1.0f);
    EXPECT_EQ(hintRuns(), runs) << "hint step 0 shows nothing";
    EXPECT_EQ(barPosition(), Vec2(0, 0));
    rubShampoo(10).release();
    EXPECT_GT(sprite("foamSprite")->opacity(), 0) << "and the play goes on";
}

TEST_F(Style1Edges, ATouchThatBeginsOffTheBarTakesNothing) {
    openHair(1);
    clearSounds();
    Finger f = finger();
    // The path crosses the bottle on its way to the hair. What is taken is decided where the touch
    // begins, not by what the finger passes later.
    f.press({70, 300}).moveAlong({kBottle, kOverHair});
    EXPECT_EQ(designPlace("creamBottle"), kBottle);
    EXPECT_EQ(sprite("foamSprite")->opacity(), 0);
    f.release();
    EXPECT_TRUE(effectsPlayed().empty());
}

TEST_F(Style1Edges, ATapRightAfterPage3OpenedByItselfOpensPage4) {
    style1ToPage3();
    // A tap has no travel, so the page turns here without the 150 pixels a swipe needs.
    finger().tap({400, 220});
    step(0.3f);
    EXPECT_EQ(barPosition(), Vec2(-2304, 0));
}

TEST_F(Style1Edges, HoldingAWeddingBowOnPage4KeepsTheBarStill) {
    style1ToWeddingBows();
    ASSERT_EQ(barPosition(), Vec2(-2304, 0));
    Finger f = finger();
    f.press(kWeddingBows[1]).moveAlong({{500, 103}});
    EXPECT_EQ(barPosition(), Vec2(-2304, 0)) << "the bar does not follow";
    f.release();
    step(0.3f);
    EXPECT_EQ(barPosition(), Vec2(-2304, 0)) << "no way back to page 3 with a tool in hand";
    EXPECT_EQ(designPlace("weddingBowItems2"), kWeddingBows[1]) << "the undropped wedding bow goes home";
    swipe(300, 600);
    EXPECT_EQ(barPosition(), Vec2(-1536, 0)) << "with empty hands the swipe goes back";
}

// --- decoration --------------------------------------------------------------------------------------

TEST_F(Style1Edges, ASecondBowSwapsTheFirstBackHome) {
    style1ToPage3();
    finger().press(kSpray).moveAlong({{kSpray.x, 300}, {381, 600}}).release();
    step(0.6f);
    // The end of the spraying has opened page 4, while the bows lie on page 3.
    swipe(300, 600);
    drop(kBows[0], {388, 555});
    step(1.0f); // page 4 opens after the first bow; back to page 3 for another
    swipe(300, 600);
    drop(kBows[1], {388, 555});
    // A placed bow takes a fixed place of its own, not the point (388, 555) where it was let go.
    EXPECT_EQ(designPlace("placedBows2"), Vec2(393, 547));
    EXPECT_FALSE(onScreen(sprite("placedBows1")));
    EXPECT_EQ(designPlace("bowItems1"), kBows[0]) << "the first bow is back on the bar";
    EXPECT_EQ(designPlace("bowShadows1"), Vec2(160, 104));
}

TEST_F(Style1Edges, ASecondWeddingBowSwapsWithoutASecondFinish) {
    style1ToWeddingBows();
    carry(kWeddingBows[0], {388, 555}).release();
    step(2.5f);
    // The first finish must have been heard, or its absence after the swap would prove nothing.
    ASSERT_EQ(timesPlayed("i am sure it will look good.mp3") >= 1, true);
    const size_t bursts = trace("trace sound").size();
    clearSounds();
    carry(kWeddingBows[1], {388, 555}).release();
    step(2.5f);
    EXPECT_EQ(designPlace("placedWeddingBows2"), Vec2(390, 414));
    EXPECT_FALSE(onScreen(sprite("placedWeddingBows1")));
    EXPECT_EQ(designPlace("weddingBowItems1"), kWeddingBows[0]);
    EXPECT_FALSE(heard("i am sure it will look good.mp3")) << "no second finish voice";
    EXPECT_EQ(timesPlayed("Partical.mp3"), 1) << "the drop sound only; the swap's pop is silent";
    EXPECT_GT(trace("trace sound").size(), bursts);
}

// --- sound off ---------------------------------------------------------------------------------------

TEST_F(Style1Edges, WithTheSoundOffEverythingWorksInSilence) {
    solvane::music = 0;
    openHair(1);
    washAndDry();
    stroke(kComb);
    EXPECT_EQ(lastPicture(), style1Picture(2));
    EXPECT_TRUE(effectsPlayed().empty());
}

// --- where the shower acts ----------------------------------------------------------------------------

// The held shower's water (its particles and the jet that rinses) comes from the nozzle its picture
// draws (the manifest's point), over the hair and at the left edge where the head stops.
TEST_F(Style1Edges, TheShowerWaterFallsFromTheDrawnHead) {
    openHair(1);
    // A full foam lasts for 127 rinsing movements, so the shower still has work to do at both
    // places below.
    rubShampoo(256).release();
    step(0.6f);
    double nx = 0, ny = 0;
    ASSERT_TRUE(testsupport::manifestPoint("Shower2Bignew.png", "nozzle", nx, ny));
    for (Vec2 at : {kOverHair, Vec2{30, 420}}) {
        SCOPED_TRACE(at.x);
        Finger f = finger();
        f.press(kShower);
        moveOnce(f, {kShower.x, 300});
        f.moveTo(at, 8);
        const eng::Sprite* head = sprite("showerHead");
        const eng::Rect box = testsupport::worldBox(head);
        const eng::Size px = head->contentSize();
        // Turns the nozzle from picture pixels, counted from the top left, into world coordinates.
        // The offset from the picture's centre is scaled by drawn size over pixel size, and y is
        // flipped because world y grows upwards. So nx = px.width gives midX plus half the box
        // width, its right edge, and ny = 0 gives the top edge.
        const Vec2 nozzle{float(box.midX() + (nx - px.width / 2) * box.size.width / px.width),
                          float(box.midY() + (px.height / 2 - ny) * box.size.height / px.height)};
        for (const char* water : {"showerParticles", "showerHitArea"}) {
            const Vec2 p = named(water)->position();
            EXPECT_LT(std::hypot(p.x - nozzle.x, p.y - nozzle.y), 8.0f)
                << water << " at " << p.x << ", " << p.y;
        }
        f.release();
        step(0.3f);
    }
}

// --- guidance that comes back ------------------------------------------------------------------------

// Left alone, the child is shown the current step again every 10 s after the last hint; a touch starts
// the quiet count again, and the hint stops as soon as the child works.
TEST_F(Style1Edges, LeftAloneTheHintComesBackEveryTenSecondsUntilTheChildActs) {
    openHair(1);
    step(0.2f);
    ASSERT_EQ(hintRuns(), 1u) << "the first hint, 1.7 s in";
    step(9.5f);
    EXPECT_EQ(hintRuns(), 1u) << "not before 10 s of quiet";
    step(1.5f);
    EXPECT_EQ(hintRuns(), 2u) << "again after 10 s";
    EXPECT_EQ(lastHint(), "154 141 449 441") << "the same step's hint: the bottle to the hair";
    // A touch (off the bar, on the bride) restarts the count.
    step(6.0f);
    finger().press({380, 700}).release();
    // About 12 s have passed since the second hint, which would have brought the third had the
    // touch not restarted the count.
    step(6.0f);
    EXPECT_EQ(hintRuns(), 2u) << "6 s after a touch is not yet quiet enough";
    step(5.0f);
    EXPECT_EQ(hintRuns(), 3u);
    // Working the shampoo hides the hand at once, and the foam is progress: no hint while rubbing.
    Finger f = rubShampoo(40);
    EXPECT_FALSE(sprite("hintHand")->isVisible());
    // 900 more movements. The foam is full after 216 of them, so the rest also show that rubbing a
    // full foam still counts as being at work.
    for (int i = 0; i < 15 * 60; ++i) moveOnce(f, i % 2 == 0 ? kOverHair : Vec2{420, 380});
    EXPECT_EQ(hintRuns(), 3u) << "a child at work is not interrupted";
    f.release();
}

} // namespace
