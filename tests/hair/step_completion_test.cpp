// The hair scenes' steps counted action by action: washing and drying complete on their own movement and
// not one before in every style, a tool held when the shampoo request is due keeps the bride quiet, and
// style 1's strokes completed by a finger that follows the checkpoints a player is shown (the numbers of
// the guide table), not the scene's own checkpoint nodes. Depends on the hair fixture.
#include "hair_fixture.h"
#include "later_styles.h"

#include <gtest/gtest.h>

#include <string>

using namespace hairtest;

namespace {

class HairStepCompletion : public HairFixture {
  protected:
    int bursts() const { return timesPlayed("Partical.mp3"); }
};

} // namespace

// --- washing and drying ----------------------------------------------------------------------------------

// Every movement over the hair counts one step: the foam fills in 256, a full foam rinses in 127, the drops
// dry in 255. The movement before the last leaves the stage unfinished; the last one finishes it.
TEST_F(HairStepCompletion, WashingAndDryingCompleteOnTheirLastMovementInEveryStyle) {
    // A second point over the hair of every style, for movements that all count.
    constexpr Vec2 kAlsoOverHair{kOverHair.x + 20, kOverHair.y};
    for (int style = 1; style <= 5; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        start(768, 1024);
        openHair(style);
        clearSounds();

        // Off the bar and onto the hair; whether the way there counted depends on where the style's hair is,
        // so the opacity tells how many movements are done.
        Finger bottle = rubShampoo(2);
        const int foamed = sprite("foamSprite")->opacity();
        ASSERT_GE(foamed, 1);
        wiggle(bottle, kOverHair, kAlsoOverHair, 255 - foamed);
        EXPECT_EQ(sprite("foamSprite")->opacity(), 255);
        EXPECT_EQ(bursts(), 0) << "255 movements are not yet a full foam";
        moveOnce(bottle, kOverHair);
        EXPECT_EQ(bursts(), 1) << "the 256th movement fills the foam";
        bottle.release();
        step(0.6f);

        Finger shower = rinse(2);
        const int rinsed = (256 - sprite("foamSprite")->opacity()) / 2;
        ASSERT_GE(rinsed, 1);
        wiggle(shower, kOverHair, kAlsoOverHair, 126 - rinsed);
        EXPECT_TRUE(sprite("foamSprite")->isVisible()) << "126 movements leave foam";
        EXPECT_FALSE(onScreen(sprite("waterDrops1")));
        EXPECT_EQ(bursts(), 1);
        moveOnce(shower, kOverHair);
        EXPECT_FALSE(sprite("foamSprite")->isVisible()) << "the 127th movement rinses it";
        EXPECT_TRUE(onScreen(sprite("waterDrops1")));
        EXPECT_EQ(bursts(), 2);
        shower.release();
        step(0.6f);

        Finger dryer = dry(2);
        const int dried = 255 - sprite("waterDrops1")->opacity();
        ASSERT_GE(dried, 1);
        wiggle(dryer, kOverHair, kAlsoOverHair, 254 - dried);
        EXPECT_TRUE(onScreen(sprite("waterDrops1"))) << "254 movements leave the drops";
        EXPECT_EQ(sprite("waterDrops1")->opacity(), 1) << "each movement takes one step of opacity";
        EXPECT_EQ(bursts(), 2);
        moveOnce(dryer, kOverHair);
        EXPECT_FALSE(onScreen(sprite("waterDrops1"))) << "the 255th movement dries the hair";
        EXPECT_EQ(bursts(), 3);
        dryer.release();
    }
}

// --- the shampoo request -----------------------------------------------------------------------------------

// "need shampoo.mp3" is due 2.9 s after creation. Any tool in the hand then keeps it unsaid for good; with
// empty hands it is said then, not before.
TEST_F(HairStepCompletion, AToolHeldWhenTheShampooRequestIsDueSilencesItInEveryStyle) {
    struct Held {
        const char* name;
        Vec2 item;  // {0, 0}: nothing held
        bool moved; // the tool taken off the bar and over the hair, or only pressed
    };
    const Held cases[] = {
        {"nothing", {0, 0}, false},
        {"the bottle, pressed", kBottle, false},
        {"the bottle, over the hair", kBottle, true},
        {"the shower, pressed", kShower, false},
        {"the shower, over the hair", kShower, true},
    };
    for (int style = 1; style <= 5; ++style) {
        for (const Held& c : cases) {
            SCOPED_TRACE("style " + std::to_string(style) + ", " + c.name);
            start(768, 1024);
            solvane::select_hair_style = style;
            open(solvane::SceneId::Hair, style);
            step(2.0f);
            const bool holds = c.item.x != 0;
            Finger f = finger();
            if (holds) {
                f.press(c.item);
                if (c.moved) f.moveAlong({{c.item.x, 300}, kOverHair});
            }
            step(0.8f); // 2.8 s after creation
            EXPECT_FALSE(heard("need shampoo.mp3")) << "not before 2.9 s";
            step(0.3f);
            EXPECT_EQ(heard("need shampoo.mp3"), !holds);
            if (holds) f.release();
            step(3.0f);
            EXPECT_EQ(heard("need shampoo.mp3"), !holds) << "the request is not repeated later";
        }
    }
}

// --- strokes along what the player is shown ----------------------------------------------------------------

// Start, middle and end checkpoints of strokes in design points, as the guide tables show them: strokes 1
// to 9 are the same in every style, 11 to 25 are style 1's finger strokes. The picture is style 1's.
struct ShownStroke {
    int stroke;
    Vec2 start, mid, end;
    int picture;
};
constexpr ShownStroke kCommonStrokes[] = {
    {1, {224, 473}, {224, 409}, {224, 335}, 2}, {3, {318, 479}, {318, 409}, {318, 335}, 3},
    {5, {386, 471}, {386, 401}, {386, 335}, 4}, {7, {496, 476}, {496, 408}, {503, 341}, 5},
    {9, {559, 462}, {561, 396}, {563, 328}, 6},
};
constexpr ShownStroke kStyle1FingerStrokes[] = {
    {11, {207, 563}, {211, 532}, {235, 515}, 7},  {13, {265, 563}, {261, 531}, {236, 513}, 8},
    {15, {155, 728}, {157, 668}, {211, 630}, 9},  {17, {231, 529}, {175, 489}, {114, 508}, 10},
    {19, {148, 473}, {148, 410}, {203, 372}, 11}, {21, {227, 473}, {223, 401}, {171, 370}, 12},
    {23, {210, 390}, {193, 324}, {228, 271}, 13}, {25, {244, 359}, {257, 289}, {212, 244}, 14},
};

class ShownStrokes : public HairStepCompletion {
  protected:
    // Along the shown checkpoints: the middle does not complete the stroke, the end does, with `picture`.
    void traceShown(const ShownStroke& s, const std::string& picture) {
        SCOPED_TRACE("stroke " + std::to_string(s.stroke));
        const std::string before = hairPicture();
        Finger f = finger();
        if (s.stroke == 1) {
            f.press(kComb).moveAlong({s.start}, 4);
        } else {
            f.press(s.start);
        }
        f.moveAlong({s.mid}, 4);
        EXPECT_EQ(hairPicture(), before) << "the middle checkpoint does not complete the stroke";
        f.moveAlong({s.end}, 4);
        EXPECT_EQ(hairPicture(), picture) << "completed on reaching the end checkpoint";
        f.release();
        step(0.6f);
    }
};

TEST_F(ShownStrokes, Style1StrokesFollowedAlongTheShownCheckpointsCompleteAtTheEnd) {
    openHair(1);
    washAndDry();
    for (const ShownStroke& s : kCommonStrokes) traceShown(s, style1Picture(s.picture));
    for (const ShownStroke& s : kStyle1FingerStrokes) traceShown(s, style1Picture(s.picture));
}

TEST_F(ShownStrokes, TheCommonFirstStrokesOfStyles2To5CompleteAlongTheShownCheckpoints) {
    for (const StylePlay* play : {&kStyle2, &kStyle3, &kStyle4, &kStyle5}) {
        SCOPED_TRACE("style " + std::to_string(play->style));
        start(768, 1024);
        openHair(play->style);
        washAndDry();
        for (size_t i = 0; i < std::size(kCommonStrokes); ++i) {
            ASSERT_EQ(play->acts[i].kind, Act::Stroke);
            traceShown(kCommonStrokes[i], "Hair_style" + std::to_string(play->style) + "_" +
                                              std::to_string(play->acts[i].picture) + ".png");
        }
    }
}
