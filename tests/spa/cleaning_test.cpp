// The spa's cleaning tools by the movement: a mask is whole on the 128th movement over the face and
// starts over when its tool is picked up again, a rinse takes 127 movements under the water and needs a
// mask on the face, the shower pulled to the left edge misses the face, the towel dries the drops.
// Depends on the spa fixture.
#include "spa_fixture.h"

using namespace spatest;

namespace {

class SpaCleaning : public SpaFixture {
  protected:
    // The sponge rubbed over the face for moves movements, then lifted.
    void foam(int moves) {
        auto f = finger();
        f.press(kSponge);
        rub(f, kFaceA, kFaceB, moves);
        f.release();
    }
    // Foam and cream washed off: the drops wait on page 3.
    void openOnPage3WithDrops() {
        openSpa();
        washFace();
        turnPage();
        applyCream();
        rinse(kRinseMoves);
        turnPage();
    }
};

} // namespace

TEST_F(SpaCleaning, AMaskIsWholeOnThe128thMovementOverTheFace) {
    for (bool cream : {false, true}) {
        SCOPED_TRACE(cream ? "cream" : "foam");
        start(768, 1024);
        openSpa();
        if (cream) turnPage();
        auto f = finger();
        f.press(cream ? kCreamApplier : kSponge);
        rub(f, kFaceA, kFaceB, kMaskMoves - 1);
        EXPECT_EQ(opacityOf("faceMask"), 254);
        EXPECT_EQ(burstsHeard(), 0);
        f.moveTo(kFaceA, 1);
        EXPECT_EQ(opacityOf("faceMask"), 255);
        EXPECT_EQ(burstsHeard(), 1);
        rub(f, kFaceA, kFaceB, 20);
        EXPECT_EQ(opacityOf("faceMask"), 255);
        EXPECT_EQ(burstsHeard(), 1) << "one celebration per touch";
        f.release();
    }
}

TEST_F(SpaCleaning, PickingTheSpongeUpAgainStartsTheFoamOver) {
    openSpa();
    foam(60);
    EXPECT_EQ(opacityOf("faceMask"), 120);
    auto f = finger();
    f.press(kSponge);
    EXPECT_EQ(opacityOf("faceMask"), 0);
    f.moveTo(kFaceA, 1);
    EXPECT_EQ(opacityOf("faceMask"), 2);
    rub(f, kFaceA, kFaceB, kMaskMoves - 1);
    EXPECT_EQ(burstsHeard(), 1);
    f.release();
}

TEST_F(SpaCleaning, ARinseTakes127MovementsUnderTheWater) {
    openSpa();
    foam(kMaskMoves);
    auto f = finger();
    f.press(kShowerHead);
    rub(f, kShowerA, kShowerB, kRinseMoves - 1);
    EXPECT_EQ(opacityOf("faceMask"), 4);
    EXPECT_EQ(opacityOf("dirtLayer1"), 4);
    EXPECT_FALSE(heard("feeling fresh.mp3"));
    f.moveTo(kShowerA, 1);
    EXPECT_TRUE(heard("feeling fresh.mp3"));
    EXPECT_FALSE(onScreen(named("dirtLayer1")));
    EXPECT_EQ(burstsHeard(), 2);
    f.release();
    unsigned showerId = 0;
    for (const testsupport::Heard& h : soundsStarted())
        if (h.file == "SHOWER.mp3") showerId = h.id;
    ASSERT_NE(showerId, 0u);
    EXPECT_EQ(trace("trace stop " + std::to_string(showerId)).size(), 1u) << "the shower sound stops";
}

TEST_F(SpaCleaning, TheShowerDoesNothingOnAFaceWithoutAMask) {
    openSpa();
    rinse(kRinseMoves + 20);
    EXPECT_EQ(opacityOf("dirtLayer1"), 255);
    EXPECT_TRUE(onScreen(named("dirtLayer1")));
    EXPECT_FALSE(heard("feeling fresh.mp3"));
    EXPECT_TRUE(heard("SHOWER.mp3"));
}

TEST_F(SpaCleaning, TheShowerPulledToTheLeftEdgeSnapsAwayFromTheFace) {
    openSpa();
    foam(kMaskMoves);
    auto f = finger();
    f.press(kShowerHead).moveAlong({{300, 500}, {40, 500}});
    // A fixed place at x 400 (the 40 is window units), and no water while it is there.
    EXPECT_EQ(placeOf("showerInHand"), (Vec2{400, 460}));
    EXPECT_FALSE(onScreen(named("showerWaterArea")));
    EXPECT_FALSE(onScreen(named("showerWater")));
    const int before = opacityOf("faceMask");
    rub(f, {40, 500}, {30, 520}, 50);
    EXPECT_EQ(opacityOf("faceMask"), before) << "the water falls beside the face";
    f.release();
    EXPECT_EQ(placeOf("showerHead"), (Vec2{695, -90}));
}

TEST_F(SpaCleaning, WithTheSoundOffTheShowerAndTheWipeAreNotStarted) {
    solvane::music = 0;
    openOnPage3WithDrops();
    dryDrops();
    EXPECT_FALSE(heard("SHOWER.mp3"));
    EXPECT_FALSE(heard("towel wipe single.mp3"));
    EXPECT_FALSE(heard("Partical.mp3"));
    // The voices start; the effects volume of 0 keeps them silent.
    EXPECT_TRUE(heard("i am feeling fresh now.mp3"));
    EXPECT_TRUE(heard("its much better now.mp3"));
    EXPECT_EQ(eng::AudioEngine::instance().effectsVolume(), 0.0f);
}

TEST_F(SpaCleaning, TheTowelDriesTheDropsFrameByFrameAndTheNextMovementCompletes) {
    openOnPage3WithDrops();
    ASSERT_TRUE(onScreen(named("waterDrops")));
    auto f = finger();
    f.press(kTowel);
    rub(f, kDropsA, kDropsB, 25);
    // The first movement only brings the towel; from then on each frame takes 5 off the 250.
    EXPECT_NEAR(opacityOf("waterDrops"), 250 - 5 * 25, 5);
    EXPECT_TRUE(heard("towel wipe single.mp3"));
    rub(f, kDropsA, kDropsB, 30);
    EXPECT_FALSE(onScreen(named("waterDrops")));
    EXPECT_TRUE(heard("its much better now.mp3"));
    f.release();
    step(1.1f);
    EXPECT_TRUE(heard("remove the pimples.mp3")) << "the dried drops call for the pimples";
}
