// Style 1 played the way a child plays it, from the shampoo bottle to the wedding bow and the finish
// voice: every hair picture in order, the voice line of every stage and the hint the hand shows next.
// Depends on the hair fixture.
#include "hair_fixture.h"

#include <gtest/gtest.h>

using namespace hairtest;

namespace {

// What a stroke stage shows, says and points at next (the hand's path, design points).
struct StageSeen {
    // Labels the row and picks the loop's two special cases: 1 takes the comb from the bar, 9
    // checks that it is back. It does not steer the play: the rows are performed in array order,
    // so they can't be swapped or left out.
    int stroke;
    // Compared right after the stroke with no time passed, since the picture changes with the
    // stroke itself and not with the hint that follows.
    int picture;
    const char* voice;
    // The points as x y pairs in one text, two or three of them, compared character for character.
    // It is read 0.6 s after the stroke, to give the new hint time to replace the one before.
    const char* nextHint;
};

// The pictures run without a gap, picture = (stroke + 3) / 2: stroke 13 gives 8, stroke 25 gives
// 14. Voice lines do repeat ("wow.mp3" after 3, 13 and 17), so a row proves its voice only because
// the sounds are cleared before each stroke.
constexpr StageSeen kStrokeStages[] = {
    {1, 2, "straiten the hair plz.mp3", "410 434 409 293"},
    {3, 3, "wow.mp3", "472 426 476 287"},
    {5, 4, "i loved it.mp3", "575 425 582 290"},
    {7, 5, "good job.mp3", "643 408 651 279"},
    {9, 6, "its amazing.mp3", "115 513 155 449"},
    {11, 7, "thats so cool.mp3", "358 521 311 450"},
    {13, 8, "wow.mp3", "62 681 73 607 143 561"},
    {15, 9, "i look so doffrents.mp3", "315 473 255 430 187 452"},
    {17, 10, "wow.mp3", "58 427 65 352 130 307"},
    {19, 11, "i loved it.mp3", "313 425 311 345 241 304"},
    {21, 12, "its amazing.mp3", "118 340 109 272 151 205"},
    {23, 13, "i loved your work.mp3", "329 312 346 242 289 184"},
    {25, 14, "put the rubberbands.mp3", "367 61 354 278"},
};

class Style1Play : public HairFixture {};

// One unbroken play: each block starts from the bar page, opacities and pending timers that the
// block before has left, so the blocks can't be moved or run alone. The bar shifts by -768 per
// page, which makes -1536 page 3 and -2304 page 4.
TEST_F(Style1Play, FromTheBottleToTheWeddingBowAndTheFinishVoice) {
    openHair(1);
    EXPECT_EQ(hairPicture(), style1Picture(1));
    EXPECT_TRUE(heard("hey i wish to have great hairstyle today.mp3"));
    EXPECT_EQ(barPosition(), Vec2(0, 0)) << "page 1 has slid in";
    step(0.2f);
    EXPECT_EQ(lastHint(), "154 141 449 441") << "the first hint points from the bottle to the hair";
    step(1.2f);
    EXPECT_TRUE(heard("need shampoo.mp3"));

    // --- washing and drying ---------------------------------------------------------------------------
    clearSounds();
    // The helper hands back the finger still down. Lifting it ends this touch, so the shower is
    // taken with a touch of its own.
    rubShampoo(256).release();
    EXPECT_EQ(sprite("foamSprite")->opacity(), 255);
    EXPECT_TRUE(heard("Partical.mp3")) << "the full foam is celebrated";
    EXPECT_EQ(sprite("creamBottle")->opacity(), 150) << "the bottle is put away for good";

    rinse(127).release();
    EXPECT_FALSE(sprite("foamSprite")->isVisible()) << "rinsed";
    EXPECT_TRUE(onScreen(sprite("waterDrops1"))) << "drops cover the hair";
    step(0.6f);
    EXPECT_TRUE(heard("need hair dryer plz.mp3"));
    EXPECT_EQ(lastHint(), "627 50 366 592 328 335 464 615 473 256 570 579 617 303");
    EXPECT_EQ(sprite("dryerItem")->opacity(), 255);

    dry(255).release();
    EXPECT_FALSE(sprite("waterDrops1")->isVisible()) << "dried";
    step(0.6f);
    EXPECT_EQ(barPosition(), Vec2(-768, 0)) << "page 2 opens by itself";
    EXPECT_TRUE(heard("comb the hair.mp3"));
    EXPECT_TRUE(onScreen(sprite("arrowDownGuide")));
    EXPECT_EQ(lastHint(), "156 85 310 420 325 290");
    EXPECT_TRUE(picturesOf("hairSprite").empty()) << "washing leaves the picture alone";

    // --- comb and finger strokes ----------------------------------------------------------------------
    for (const StageSeen& s : kStrokeStages) {
        SCOPED_TRACE("stroke " + std::to_string(s.stroke));
        clearSounds();
        // The comb is picked up once; the later calls name no tool, as it stays in use up to
        // stroke 9. From stroke 11 on the same call is a bare finger's stroke.
        if (s.stroke == 1)
            stroke(kComb);
        else
            stroke();
        EXPECT_EQ(lastPicture(), style1Picture(s.picture));
        EXPECT_TRUE(heard(s.voice));
        step(0.6f);
        EXPECT_EQ(lastHint(), s.nextHint);
        if (s.stroke == 9) {
            EXPECT_EQ(designPlace("combItem"), Vec2(96, 140)) << "the comb is back on the bar";
            EXPECT_EQ(sprite("combItem")->opacity(), 150);
        }
    }
    EXPECT_FALSE(onScreen(sprite("arrowLeftGuide"))) << "no stroke is asked for while the bands go on";

    // --- bands ----------------------------------------------------------------------------------------
    clearSounds();
    // The band does not stay where the finger lets go: carried to (270, 325), it snaps to its
    // fixed place at (275, 315).
    drop(kRubberBand, {270, 325});
    EXPECT_TRUE(heard("rubber band drag on hair.mp3"));
    EXPECT_TRUE(onScreen(sprite("placedBands1")));
    EXPECT_EQ(designPlace("placedBands1"), Vec2(275, 315));
    EXPECT_TRUE(heard("put the rubberbands.mp3"));
    EXPECT_EQ(lastHint(), "367 61 513 431");

    // The second band ends the work with this tool: its item dims to 150, rubberItem lights up to
    // 255 in its stead, and the next hint starts from a new place on the bar, (710, 56).
    drop(kRubberBand, {419, 437});
    EXPECT_EQ(lastPicture(), style1Picture(15));
    EXPECT_TRUE(sprite("placedBands2")->isFlippedY());
    EXPECT_EQ(sprite("rubberBandItem")->opacity(), 150);
    EXPECT_EQ(sprite("rubberItem")->opacity(), 255);
    EXPECT_EQ(lastHint(), "710 56 466 539");

    clearSounds();
    drop(kRubber, {402, 589});
    EXPECT_EQ(designPlace("placedRubber"), Vec2(400, 581));
    EXPECT_EQ(lastHint(), "413 556 476 594 531 565");
    EXPECT_EQ(designPlace("strokeStartDot"), Vec2(334, 619)) << "stroke 27 waits, with no tool to pick";

    clearSounds();
    // The new picture takes the place of the separate band sprites, so both have to leave the
    // screen; left on, they would lie over picture 16.
    stroke();
    EXPECT_EQ(lastPicture(), style1Picture(16));
    EXPECT_TRUE(heard("need to put the clips.mp3"));
    EXPECT_FALSE(onScreen(sprite("placedBands2")));
    EXPECT_FALSE(onScreen(sprite("placedRubber")));
    step(0.6f);
    EXPECT_EQ(lastHint(), "544 69 545 467");

    // --- clips, in the order the marker shows -----------------------------------------------------------
    struct ClipSeen {
        Vec2 target;
        // Null for the last clip, after which no hint is compared.
        const char* nextHint;
    };
    // A hint's end is not the next target: after clip 1 it is (460, 577), 76 to the right of and
    // 58 below clip 2's target (384, 635). Neither column can be filled in from the other.
    const ClipSeen clips[] = {{{464, 520}, "544 69 460 577"},
                              {{384, 635}, "544 69 488 419"},
                              {{411, 457}, "544 69 347 473"},
                              {{266, 475}, nullptr}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("clip " + std::to_string(i + 1));
        clearSounds();
        // The finger is kept down here, which proves that the sound comes with the drop during the
        // drag and not with the release.
        auto f = carry(kHairPin, clips[i].target);
        EXPECT_TRUE(heard("rubber band drag on hair.mp3"));
        f.release();
        step(0.6f);
        if (clips[i].nextHint) {
            EXPECT_EQ(lastHint(), clips[i].nextHint);
        }
        // The third clip already changes the picture, and the first clip's sprite goes with it;
        // the fourth brings picture 18, checked after the loop.
        if (i == 2) {
            EXPECT_EQ(lastPicture(), style1Picture(17));
            EXPECT_FALSE(onScreen(sprite("placedClips1")));
        }
    }
    EXPECT_EQ(lastPicture(), style1Picture(18));
    EXPECT_TRUE(heard("Partical.mp3")) << "the finished hair is celebrated";

    // --- spray, bows, wedding bows and the finish
    // -----------------------------------------------------------
    clearSounds();
    step(1.0f);
    EXPECT_EQ(barPosition(), Vec2(-1536, 0)) << "page 3 follows a second after the last clip";
    EXPECT_TRUE(heard("apply hair spray.mp3"));
    EXPECT_EQ(lastHint(), "148 102 473 496 329 577 526 649");
    EXPECT_EQ(hairPicture(), style1Picture(18)) << "the finished picture stays";

    clearSounds();
    // Straight up off the bar first: no swipe is recorded, so the page change that page 3's own opening
    // left pending happens at this touch's end.
    finger().press(kSpray).moveAlong({{kSpray.x, 300}, {381, 600}}).release();
    step(0.6f);
    EXPECT_TRUE(heard("hair spray.mp3"));
    EXPECT_TRUE(heard("need some bow pins.mp3"));
    EXPECT_EQ(lastHint(), "228 60 679 60 467 492");
    EXPECT_EQ(sprite("bowItems1")->opacity(), 255);
    EXPECT_EQ(barPosition(), Vec2(-2304, 0)) << "the touch end after page 3's own opening opens page 4";

    // The bows are dragged from page 3, so the bar has to come back from page 4 first. The finger
    // goes from x = 100 to 400 and the bar moves by one page, from -2304 to -1536.
    swipe(100, 400);
    EXPECT_EQ(barPosition(), Vec2(-1536, 0)) << "a swipe to the right brings page 3 back";

    clearSounds();
    drop(kBows[0], {388, 555});
    EXPECT_TRUE(heard("pink bow hair pin drag sound.mp3"));
    EXPECT_EQ(designPlace("placedBows1"), Vec2(393, 547));
    step(1.0f);
    EXPECT_EQ(barPosition(), Vec2(-2304, 0)) << "the first bow opens page 4";
    EXPECT_TRUE(heard("can i have a braidle veil.mp3"));
    EXPECT_EQ(lastHint(), "140 267 681 267");
    EXPECT_TRUE(sprite("hintHand")->isFlippedY()) << "the veil hint turns the hand upside down";

    clearSounds();
    carry(kWeddingBows[0], {388, 555}).release();
    EXPECT_EQ(designPlace("placedWeddingBows1"), Vec2(390, 414));
    EXPECT_EQ(timesPlayed("Partical.mp3"), 2) << "the drop sound, then the celebration";
    // A count instead of heard(): the same file may already have been started by the drop, so only
    // one start more within the 2.1 s shows the finish voice.
    const int applauseBefore = timesPlayed("i am sure it will look good.mp3");
    step(2.1f);
    EXPECT_EQ(timesPlayed("i am sure it will look good.mp3"), applauseBefore + 1) << "the finish voice";
    // Ends the test if the button is missing; the next line would otherwise read through a null
    // pointer.
    ASSERT_NE(named("backMenuItem"), nullptr);
    EXPECT_GT(named("backMenuItem")->numberOfRunningActions(), 0) << "the back button wobbles";
}

} // namespace
