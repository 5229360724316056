// Where the five styles part ways: tools on the bar's strip, the dimmed dryer, the bottle's silence, the
// last stroke of style 2, the band of style 3 that goes onto the first band, the band that finishes
// style 4, the early first hint of style 5. Depends on the later styles' plays.
#include "later_styles.h"

#include <gtest/gtest.h>

using namespace hairtest;

namespace {

class StyleEdges : public LaterStyleFixture {};

// --- every style, side by side -----------------------------------------------------------------------

TEST_F(StyleEdges, TheDimmedDryerIsTakenWithoutEffectFromStyle2On) {
    for (int style = 1; style <= 5; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        // A style just opened has not been washed, so its dryer is still dimmed.
        openHair(style);
        clearSounds();
        Finger f = finger();
        f.press(kDryer);
        wiggle(f, {kDryer.x, 400}, kOverHair, 10);
        EXPECT_FALSE(onScreen(sprite("dryerSprite"))) << "the dimmed dryer never blows";
        EXPECT_FLOAT_EQ(sprite("hairSprite")->rotation(), 0);
        f.release();
        // Style 1 leaves the item untouched at (515, 55). The others pick it up with the tap sound
        // and put it down at (570, 88) on release, 55 to the right and 33 higher, so the place
        // alone shows whether it was taken.
        const bool taken = style >= 2;
        EXPECT_EQ(heard("hair pin - rubber band - & spray touch_tap sound.mp3"), taken);
        EXPECT_EQ(designPlace("dryerItem"), taken ? Vec2(570, 88) : Vec2(515, 55));
    }
}

TEST_F(StyleEdges, TheCombFollowsTheFingerOverTheBarInEveryStyle) {
    // Counts the log lines that begin with either prefix: rfind with position 0 can match only at
    // the start of the text, and the resulting bool adds 0 or 1.
    auto diagnostics = [&] {
        int n = 0;
        for (auto& l : log.lines())
            n += l.text.rfind("X Location = ", 0) == 0 || l.text.rfind("LayerCount:", 0) == 0;
        return n;
    };
    for (int style = 1; style <= 5; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        // Style 1 runs first and writes diagnostic lines; uncleared, they would still be counted
        // for style 2, which must have none.
        log.clear();
        openHair(style);
        washAndDry();
        Finger f = finger();
        f.press(kComb).moveAlong({{300, 140}});
        EXPECT_TRUE(onScreen(sprite("combInHand"))) << "taken from the bar, it follows at once";
        f.moveAlong({{300, 400}});
        EXPECT_TRUE(onScreen(sprite("combInHand"))) << "off the bar it follows in every style";
        f.release();
        EXPECT_EQ(diagnostics() > 0, style == 1) << "only style 1 writes its diagnostic lines";
    }
}

TEST_F(StyleEdges, TheDimmedCombIsTakenAgainFromStyle2OnAndTheStrokesStayBareFinger) {
    for (const StylePlay* play : {&kStyle3, &kStyle4, &kStyle5}) {
        SCOPED_TRACE("style " + std::to_string(play->style));
        playUpTo(*play, 5); // stroke 9 puts the comb back, dimmed
        ASSERT_EQ(sprite("combItem")->opacity(), 150);
        clearSounds();
        const size_t pictures = picturesOf("hairSprite").size();
        Finger f = finger();
        f.press(kComb);
        EXPECT_TRUE(heard("hair pin - rubber band - & spray touch_tap sound.mp3")) << "taken";
        // One touch does both: from the comb on the bar straight up to y = 300, then through the
        // three dots of the waiting stroke. The pick-up must not spoil the stroke, so exactly one
        // picture is added.
        f.moveAlong({{kComb.x, 300}, startDot(), midDot(), endDot()}).release();
        EXPECT_FALSE(onScreen(sprite("combInHand"))) << "no comb in the hand";
        EXPECT_EQ(picturesOf("hairSprite").size(), pictures + 1) << "the finger stroke counts";
    }
    // Brings style 1 to the same point, the comb put back after stroke 9, where a tap on it has to
    // stay silent.
    style1StrokesTo(9);
    clearSounds();
    finger().tap(kComb);
    EXPECT_FALSE(heard("hair pin - rubber band - & spray touch_tap sound.mp3"))
        << "style 1 leaves it on the bar";
}

TEST_F(StyleEdges, FromStyle3OnTheStillHeldBottleSilencesTheFoamsCelebration) {
    for (int style = 1; style <= 5; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        openHair(style);
        Finger f = rubShampoo(256);
        // The trace keeps growing over the whole test, so only the lines added by the one move
        // after the full foam count. The comparison works both ways: styles 1 and 2 must add none.
        const size_t stops = trace("trace stopall").size();
        moveOnce(f, {70, 300});
        EXPECT_EQ(trace("trace stopall").size() > stops, style >= 3);
        f.release();
    }
}

TEST_F(StyleEdges, TheHairSwaysFasterUnderTheDryerFromStyle2On) {
    for (int style = 1; style <= 5; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        openHair(style);
        rubShampoo(256).release();
        rinse(127).release();
        // One unit of drying is far from the 255 that dries the hair, so the dryer is still
        // blowing while the finger holds. The 0.05 tolerance keeps 0.67 and 1.0 degrees well
        // apart.
        Finger f = dry(1);
        f.hold(1.0f);
        // A turn to 1 degree in 1.5 s (style 1) or 1 s (the others).
        EXPECT_NEAR(sprite("hairSprite")->rotation(), style == 1 ? 2.0f / 3 : 1.0f, 0.05f);
        f.release();
    }
}

TEST_F(StyleEdges, Styles3And4LowerTheShowerHeadAtTheLeftEdgeByUnscaledUnits) {
    // With a scale of 1 both kinds of lowering would give 40 and the styles would look alike.
    start(768, 2048); // two pixels per design unit upwards
    for (int style = 1; style <= 5; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        openHair(style);
        Finger f = finger();
        f.press(kShower).moveAlong({{kShower.x, 400}, {20, 400}});
        // The finger is at design y = 400, window y = 800. A drop of 40 scaled by 2 is 80, so the
        // head stands at 720; styles 3 and 4 take the 40 as it is and stand at 760.
        const float drop = style == 3 || style == 4 ? 40 : 80; // window units
        EXPECT_FLOAT_EQ(named("showerHead")->position().y, 800 - drop);
        EXPECT_FLOAT_EQ(named("showerHead")->position().x, 400) << "stopped at the left edge";
        f.release();
    }
}

TEST_F(StyleEdges, Style5ShowsItsFirstHintASecondEarlier) {
    for (int style : {1, 5}) {
        SCOPED_TRACE("style " + std::to_string(style));
        log.clear();
        clearSounds();
        openHair(style); // 1.6 s after creation
        EXPECT_EQ(hintRuns(), style == 5 ? 1u : 0u);
        // Now 1.8 s after creation: style 1's hint has come since 1.6 s, while style 5's must not
        // have run a second time. The next step leads to 3.0 s, just past the request.
        step(0.2f);
        EXPECT_EQ(hintRuns(), 1u);
        EXPECT_FALSE(heard("need shampoo.mp3"));
        step(1.2f);
        EXPECT_TRUE(heard("need shampoo.mp3")) << "the request still follows at 2.9 s";
    }
}

TEST_F(StyleEdges, OnlyStyle1StopsTheVeilRequestAtTheTouchEndAfterPage4OpenedByItself) {
    for (const StylePlay* play : {&kStyle2, &kStyle3, &kStyle4, &kStyle5}) {
        SCOPED_TRACE("style " + std::to_string(play->style));
        playUpTo(*play, play->acts.size());
        sprayAfterTheHair();
        drop(kBows[0], play->decor);
        step(1.0f);
        // The tap means something only once page 4 has opened by itself, so a wrong page ends the
        // test here.
        ASSERT_EQ(barPosition(), Vec2(-2304, 0));
        const size_t stops = trace("trace stopall").size();
        finger().tap({400, 220});
        EXPECT_EQ(trace("trace stopall").size(), stops) << "the veil request plays on";
    }
    style1ToWeddingBows();
    const size_t stops = trace("trace stopall").size();
    finger().tap({400, 220});
    EXPECT_GT(trace("trace stopall").size(), stops) << "style 1 stops every sound there";
}

TEST_F(StyleEdges, Style4AsksForTheWeddingBowAtTheBowsRelease) {
    playUpTo(kStyle4, kStyle4.acts.size());
    sprayAfterTheHair();
    clearSounds();
    // No time passes between this drop and the checks, so the request can only come from the
    // release. The bar is still at -1536, page 3.
    drop(kBows[0], kStyle4.decor);
    EXPECT_TRUE(heard("can i have a braidle veil.mp3")) << "before page 4 has opened";
    EXPECT_EQ(barPosition(), Vec2(-1536, 0));
}

// --- style 2 -----------------------------------------------------------------------------------------

TEST_F(StyleEdges, Style2sLastStrokeStopsTheVoiceAndAsksForNoHint) {
    playUpTo(kStyle2, kStyle2.acts.size() - 1);
    // The same file can be started more than once, so the loop keeps the id of its latest start,
    // the one still speaking when the last stroke comes. Zero means that it never started, and the
    // test ends there.
    unsigned lastVoice = 0;
    for (const testsupport::Heard& h : soundsStarted())
        if (h.file == "its amazing.mp3") lastVoice = h.id;
    ASSERT_NE(lastVoice, 0u);
    const size_t runs = hintRuns();
    stroke();
    EXPECT_EQ(lastPicture(), hairPictureOf(2, 25));
    auto stops = trace("trace stop " + std::to_string(lastVoice));
    EXPECT_FALSE(stops.empty()) << "the voice of stroke 45 is stopped";
    // Hints follow a stroke after a short delay, so an unchanged count proves something only once
    // that time has passed.
    step(0.6f);
    EXPECT_EQ(hintRuns(), runs);
}

TEST_F(StyleEdges, Style2sClipLiftedShortOfItsTargetGoesBackAndTheMarkerStays) {
    playUpTo(kStyle2, 14); // stroke 27: the first clip is asked for
    // Far off the marker: (600, 400) is 115 to the right of and 278 below (485, 678), so the
    // release sends the clip back to the bar.
    drop(kHairPin, {600, 400});
    EXPECT_EQ(designPlace("hairPinItem"), kHairPin);
    EXPECT_FALSE(onScreen(sprite("placedClips1")));
    EXPECT_EQ(designPlace("indicatorSprite"), Vec2(485, 678));
    const size_t pictures = picturesOf("hairSprite").size();
    stroke({401, 818}); // stroke 29's start: not armed yet
    EXPECT_EQ(picturesOf("hairSprite").size(), pictures);
    // Only 10 to the right of and 1 below the marker, which is near enough for the clip to be
    // placed. The stroke that was refused before now counts.
    drop(kHairPin, {495, 677});
    stroke();
    EXPECT_EQ(lastPicture(), hairPictureOf(2, 16)) << "the placed clip re-arms the strokes with no pick-up";
}

TEST_F(StyleEdges, Style2AsksForTheFifthClipWithAHintLikeTheFourBefore) {
    playUpTo(kStyle2, 23); // stroke 39 asks for the fourth clip
    EXPECT_EQ(lastHint(), "375 63 290 502");
    playUpTo(kStyle2, 26); // stroke 43 asks for the fifth
    EXPECT_EQ(lastPicture(), hairPictureOf(2, 23));
    // The hint starts at (375, 63) like the one for the fourth clip, so it points at the same
    // item; only its end moves, from (290, 502) to (274, 473).
    EXPECT_EQ(lastHint(), "375 63 274 473");
    EXPECT_TRUE(sprite("hintHand")->isFlippedX());
}

TEST_F(StyleEdges, Style2sPage3DoesNotOpenPage4ByATap) {
    playUpTo(kStyle2, kStyle2.acts.size());
    step(1.0f);
    ASSERT_EQ(barPosition(), Vec2(-1536, 0));
    // In style 1 the end of a touch after page 3 has opened by itself leads on to page 4; here the
    // bar must stay. The 0.3 s would let a slide begin and show.
    finger().tap({400, 220});
    step(0.3f);
    EXPECT_EQ(barPosition(), Vec2(-1536, 0));
}

// --- style 3 -----------------------------------------------------------------------------------------

TEST_F(StyleEdges, Style3sRubberGoesOntoTheFirstBandNotTheSecond) {
    playUpTo(kStyle3, 13); // both bands on
    // Round the first band to the second band's spot.
    Finger f = finger();
    // A tool can be placed during the drag, without a release, so a path across (367, 696) would
    // put the rubber on too early. The detour by x = 600 and x = 150 reaches the second band
    // without touching the first.
    f.press(kRubber).moveAlong({{600, 400}, {150, 500}, {260, 715}});
    EXPECT_FALSE(onScreen(sprite("placedRubber")));
    // The same touch goes on to the first band, where the rubber snaps to (357, 688) with the
    // finger still down.
    f.moveAlong({{367, 696}});
    EXPECT_EQ(designPlace("placedRubber"), Vec2(357, 688));
    f.release();
}

// --- style 4 -----------------------------------------------------------------------------------------

TEST_F(StyleEdges, Style4sBandFinishesTheHairInTheDragAndPage3FollowsASecondLater) {
    playUpTo(kStyle4, kStyle4.acts.size() - 1);
    auto* scene = layer<solvane::HairScene>();
    ASSERT_NE(scene, nullptr);
    // The finger is still down for the next checks, so they prove that the drop itself ends the
    // hair work, before any release.
    Finger f = carry(kRubberBand, {367, 256});
    EXPECT_FALSE(scene->isTouchEnabled()) << "the drop switches touches off at once";
    EXPECT_FALSE(onScreen(sprite("rubberBandItem")));
    EXPECT_TRUE(onScreen(sprite("placedBands1")));
    f.release();
    step(1.2f);
    EXPECT_EQ(barPosition(), Vec2(-1536, 0));
    // Touches have to be back on by now, or nothing on page 3 could be picked up.
    EXPECT_TRUE(scene->isTouchEnabled());
    EXPECT_FALSE(onScreen(sprite("placedBands1"))) << "the band sprite goes when page 3 opens";
}

} // namespace
