// When spa steps complete and how long their timed pictures stay: the pimple step on the tenth pop and not
// one before, the patch clock for its 4 s and the patches 0.5 s longer, each seen on the way and not only
// at the end. Depends on the spa fixture.
#include "spa_fixture.h"

#include <string>

using namespace spatest;

namespace {

class SpaStepTiming : public SpaFixture {
  protected:
    void openOnPage3() {
        openSpa();
        for (int p = 1; p < 3; ++p) turnPage();
        step(1.2f);
    }
    bool pimpleShown(int i) const { return onScreen(named("pimples" + std::to_string(i + 1))); }
};

} // namespace

TEST_F(SpaStepTiming, ThePimpleStepCompletesOnTheMoveAfterTheTenthPopAndNotBefore) {
    openOnPage3();
    auto f = finger();
    f.press(kAcneRemover);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE("pimple " + std::to_string(i + 1));
        f.moveAlong({fingerForPimple(i)}).hold(0.2f);
        EXPECT_FALSE(pimpleShown(i)) << "popped";
        // A few movements more where the popped pimple was: nine pops are not the step.
        for (int n = 0; n < 3; ++n) f.moveTo({f.at().x + (n % 2 ? -4.0f : 4.0f), f.at().y}, 1);
        EXPECT_EQ(burstsHeard(), 0);
        EXPECT_FALSE(heard("its much better now.mp3"));
    }
    EXPECT_TRUE(pimpleShown(9)) << "one pimple is still on the face";

    f.moveAlong({fingerForPimple(9)}).hold(0.2f);
    EXPECT_FALSE(pimpleShown(9));
    EXPECT_EQ(burstsHeard(), 0) << "the pop itself is counted after the move that found it";
    f.moveTo({f.at().x + 4, f.at().y}, 1);
    EXPECT_EQ(burstsHeard(), 1);
    EXPECT_EQ(timesPlayed("its much better now.mp3"), 1);
    f.moveTo({f.at().x - 4, f.at().y}, 1);
    EXPECT_EQ(burstsHeard(), 1) << "one celebration per step";
    f.release();
}

// From the moment the clock shows: it stays 4 s, the patches and the pouches 0.5 s longer.
TEST_F(SpaStepTiming, ThePatchClockShowsFourSecondsAndThePatchesStayHalfASecondLonger) {
    openOnPage3();
    placePatches();
    ASSERT_TRUE(onScreen(named("patchLeftOnFace")));
    ASSERT_TRUE(stepUntil([&] { return onScreen(named("clockFace")); }, 1.0f)) << "the clock comes";
    struct Moment {
        float at; // seconds after the clock showed
        bool clock, patches;
    };
    const Moment moments[] = {
        {0.1f, true, true},  {2.1f, true, true},  {3.9f, true, true},
        {4.1f, false, true}, {4.4f, false, true}, {4.6f, false, false},
    };
    float now = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE("at " + std::to_string(m.at) + " s");
        step(m.at - now);
        now = m.at;
        EXPECT_EQ(onScreen(named("clockFace")), m.clock);
        EXPECT_EQ(onScreen(named("minuteHand")), m.clock);
        EXPECT_EQ(onScreen(named("patchLeftOnFace")), m.patches);
        EXPECT_EQ(onScreen(named("patchRightOnFace")), m.patches);
        EXPECT_EQ(onScreen(named("eyePouch1")), m.patches) << "the pouches go with the patches";
    }
}
