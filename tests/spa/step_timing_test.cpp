// When spa steps complete and how long their timed pictures stay: the pimple step on the tenth pop and not
// one before, the patch clock for its 4 s and the patches 0.5 s longer, each seen on the way and not only
// at the end. Depends on the spa fixture.
#include "spa_fixture.h"

#include "state/sound_names.h"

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
    bool idlePromptHeard() const {
        for (const char* line : solvane::sounds::kIdlePrompts)
            if (heard(line)) return true;
        return false;
    }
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

// The idle prompt is due every 50 s; a tool of the panel held at that moment keeps the bride quiet. The
// shower is carried without counting as a held tool, and nothing held lets her speak.
TEST_F(SpaStepTiming, APanelToolHeldAtTheIdleTickSilencesThePrompt) {
    struct Held {
        const char* name;
        int page;
        Vec2 at; // {0, 0}: nothing held
        bool silences;
    };
    const Held cases[] = {
        {"nothing", 1, {0, 0}, false},
        {"the shower", 1, kShowerHead, false},
        {"the sponge", 1, kSponge, true},
        {"the cream applier", 2, kCreamApplier, true},
        {"the left cucumber", 2, kCucumberLeft, true},
        {"the right cucumber", 2, kCucumberRight, true},
        {"the towel", 3, kTowel, true},
        {"the left patch", 3, kPatchLeft, true},
        {"the right patch", 3, kPatchRight, true},
        {"the acne remover", 3, kAcneRemover, true},
        {"the plucker", 4, kPlucker, true},
    };
    for (const Held& c : cases) {
        SCOPED_TRACE(c.name);
        start(768, 1024);
        open(solvane::SceneId::Spa);
        const uint64_t created = eng::Director::instance().frameCount();
        step(1.6f);
        for (int p = 1; p < c.page; ++p) turnPage();
        const float since = float(eng::Director::instance().frameCount() - created) / 60;
        step(49.0f - since);
        clearSounds();
        auto f = finger();
        const bool holds = c.at.x != 0;
        if (holds) f.press(c.at);
        step(2.0f); // past the tick at 50 s
        EXPECT_EQ(idlePromptHeard(), !c.silences);
        if (holds) f.release();
    }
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
