// The spa played from the first hint to the thank-you line, the way a child follows the hand and the
// voice: foam and shower, cream, cucumbers and shower, towel, pimples, patches with the clock, eyebrow
// hairs, then the next button. Depends on the spa fixture.
#include "spa_fixture.h"

#include "core/log.h"

#include <algorithm>

using namespace spatest;
using solvane::SceneId;

namespace {

// The window sizes the spa is played in: the design size, a smaller and a larger screen of its shape,
// and a wider one.
struct WindowSize {
    int w, h;
};

class WholeSpa : public SpaFixture, public testing::WithParamInterface<WindowSize> {
  protected:
    void SetUp() override {
        SpaFixture::SetUp();
        start(GetParam().w, GetParam().h);
        solvane::select_hair_style = 2;
    }
};

// The voice lines and effects started since the last look, in order.
std::vector<std::string> since(const std::vector<std::string>& all, size_t& seen) {
    std::vector<std::string> out(all.begin() + long(std::min(seen, all.size())), all.end());
    seen = all.size();
    return out;
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

} // namespace

TEST_P(WholeSpa, PlayedFromTheFirstHintToTheThankYouLine) {
    open(SceneId::Spa);
    ASSERT_NE(spa(), nullptr);
    EXPECT_EQ(trace("trace scene "), std::vector<std::string>{"trace scene Spa_view"});
    EXPECT_TRUE(heard("hey i need to have a spa.mp3"));
    // The panel slides in while touches are off; 2 s in, the hand shows the sponge the way to the face.
    step(2.1f);
    EXPECT_EQ(placeOf("toolPanel").x, 0);
    EXPECT_EQ(hints(), std::vector<std::string>{"trace hint hintHand 302 100 477 550"});
    EXPECT_TRUE(heard("can you apply the face wash.mp3"));
    EXPECT_TRUE(onScreen(named("dirtLayer1")));
    EXPECT_TRUE(onScreen(named("dirtLayer2")));

    // Page 1: foam on, one burst when the mask is whole; the shower rinses it and the first dirt off.
    size_t seenEffects = 0;
    since(effectsPlayed(), seenEffects);
    {
        auto f = finger();
        f.press(kSponge);
        rub(f, kFaceA, kFaceB, kMaskMoves);
        EXPECT_EQ(opacityOf("faceMask"), 255);
        EXPECT_EQ(spriteNamed("faceMask")->pictureFile(), "Foam_Mask.png");
        EXPECT_EQ(spriteNamed("eyes")->pictureFile(), "char1_eye_ani_3.png") << "eyes closed for the foam";
        f.release();
    }
    EXPECT_EQ(burstsHeard(), 1);
    step(0.6f);
    rinse(kRinseMoves);
    auto page1 = since(effectsPlayed(), seenEffects);
    EXPECT_TRUE(contains(page1, "SHOWER.mp3"));
    EXPECT_TRUE(contains(page1, "feeling fresh.mp3"));
    EXPECT_FALSE(onScreen(named("dirtLayer1")));
    EXPECT_TRUE(onScreen(named("dirtLayer2")));
    EXPECT_LT(named("faceMask")->zOrder(), 0) << "the rinsed mask hides behind the background";
    EXPECT_EQ(burstsHeard(), 2);
    // Page 1 is done: its arrow pulses, until the page turns.
    step(0.2f);
    EXPECT_EQ(trace("trace pulse nextArrow "), std::vector<std::string>{"trace pulse nextArrow 700 300"});
    EXPECT_GT(named("nextArrow")->numberOfRunningActions(), 0);

    // Page 2: the cream mask, then the hand points the slices to the eyes.
    turnPage();
    EXPECT_EQ(trace("trace still nextArrow"), std::vector<std::string>{"trace still nextArrow"});
    EXPECT_TRUE(heard("can you apply the face mask.mp3"));
    EXPECT_TRUE(onScreen(named("prevArrow")));
    step(1.0f);
    applyCream();
    EXPECT_EQ(spriteNamed("faceMask")->pictureFile(), "Cream_Mask.png");
    EXPECT_EQ(burstsHeard(), 3);
    EXPECT_TRUE(heard("can i have the eye mask plz.mp3"));
    EXPECT_EQ(hints().back(), "trace hint hintHand 546 135 527 595 480 140 387 595");
    placeCucumbers();
    EXPECT_EQ(placeOf("cucumberLeftOnFace"), (Vec2{310, 630}));
    EXPECT_EQ(placeOf("cucumberRightOnFace"), (Vec2{454, 630}));
    EXPECT_EQ(timesPlayed("Cucumber pik out.mp3"), 2);
    EXPECT_TRUE(onScreen(named("eyePouch2")));
    since(effectsPlayed(), seenEffects);
    rinseCreamAndCucumbers();
    auto page2 = since(effectsPlayed(), seenEffects);
    EXPECT_TRUE(contains(page2, "i am feeling fresh now.mp3"));
    EXPECT_TRUE(contains(page2, "feeling fresh.mp3")) << "the slices come off";
    EXPECT_FALSE(onScreen(named("dirtLayer2")));
    EXPECT_FALSE(onScreen(named("eyePouch2")));
    EXPECT_FALSE(onScreen(named("cucumberLeftOnFace")));
    EXPECT_EQ(placeOf("cucumberLeft"), (Vec2{393, 190})) << "back on the panel";
    EXPECT_TRUE(onScreen(named("waterDrops")));
    EXPECT_EQ(placeOf("waterDrops"), (Vec2{365, 665}));

    // Page 3: dry the drops, pop the pimples, then the patches and the clock.
    turnPage();
    EXPECT_FALSE(onScreen(named("showerHead"))) << "the shower stays on pages 1 and 2";
    dryDrops();
    EXPECT_FALSE(onScreen(named("waterDrops")));
    EXPECT_TRUE(heard("its much better now.mp3"));
    EXPECT_TRUE(heard("remove the pimples.mp3"));
    EXPECT_EQ(hints().back(), "trace hint hintHand 477 72 447 550");

    since(effectsPlayed(), seenEffects);
    {
        auto f = finger();
        f.press(kAcneRemover);
        f.moveAlong({fingerForPimple(0)});
        step(0.15f);
        // The markers pulse on every pimple still there.
        EXPECT_EQ(trace("trace pulse pimpleMarkers").size(), 10u);
        for (int i = 0; i < 10; ++i) {
            f.moveAlong({fingerForPimple(i)}).hold(0.2f);
            EXPECT_FALSE(onScreen(named("pimples" + std::to_string(i + 1)))) << "pimple " << i + 1;
        }
        f.moveTo({f.at().x + 4, f.at().y}, 1);
        f.release();
        step(1.2f);
    }
    auto pimples = since(effectsPlayed(), seenEffects);
    EXPECT_EQ(std::count(pimples.begin(), pimples.end(), "pimple pop.mp3"), 10);
    EXPECT_EQ(std::count(pimples.begin(), pimples.end(), "pimple pik.mp3"), 10);
    EXPECT_TRUE(contains(pimples, "its much better now.mp3"));
    EXPECT_EQ(hints().back(), "trace hint hintHand 709 104 401 535 767 105 544 535");

    placePatches();
    EXPECT_EQ(placeOf("patchLeftOnFace"), (Vec2{314, 585}));
    EXPECT_EQ(placeOf("patchRightOnFace"), (Vec2{457, 585}));
    EXPECT_FALSE(onScreen(named("backMenu"))) << "the buttons stay away while the patches act";
    step(0.6f);
    ASSERT_NE(named("clockFace"), nullptr);
    EXPECT_TRUE(onScreen(named("clockFace")));
    // The clock's menus take the touches: a tap on the arrow does not turn the page.
    tap(kNextArrow);
    EXPECT_EQ(placeOf("toolPanel").x, -1536);
    int burstsBefore = burstsHeard();
    step(4.6f);
    EXPECT_FALSE(onScreen(named("clockFace")));
    EXPECT_FALSE(onScreen(named("eyePouch1")));
    EXPECT_EQ(placeOf("patchLeft"), (Vec2{622, 154})) << "back on the panel";
    EXPECT_EQ(burstsHeard(), burstsBefore + 1);
    EXPECT_TRUE(onScreen(named("backMenu")));

    // Page 4: seven hairs; the step completes on the movement after the seventh.
    turnPage();
    EXPECT_FALSE(onScreen(named("nextArrow"))) << "there is no page 5";
    step(1.0f);
    EXPECT_TRUE(heard("remove the unwanted hair.mp3"));
    EXPECT_EQ(hints().back(), "trace hint hintHand 491 80 407 605");
    // The hints in the order they showed, the shower's after the foam and after the slices.
    EXPECT_EQ(hints(), (std::vector<std::string>{
                           "trace hint hintHand 302 100 477 550",                 // the sponge, at the start
                           "trace hint hintHand 765 40 477 550",                  // the shower, after the foam
                           "trace hint hintHand 302 100 477 550",                 // the cream applier, page 2
                           "trace hint hintHand 546 135 527 595 480 140 387 595", // the cucumber slices
                           "trace hint hintHand 765 40 477 550",                  // the shower, after the slices
                           "trace hint hintHand 182 78 452 615",                  // the towel, page 3
                           "trace hint hintHand 477 72 447 550",                  // the acne remover
                           "trace hint hintHand 709 104 401 535 767 105 544 535", // the patches
                           "trace hint hintHand 491 80 407 605",                  // the plucker, page 4
                       }));
    pluckHairs();
    EXPECT_EQ(timesPlayed("eyebrow pluking.mp3"), 7);
    for (const char* hair : {"browHairsA1", "browHairsA2", "browHairsB1", "browHairsB4"})
        EXPECT_FALSE(onScreen(named(hair))) << hair;

    // All seven steps done: the next button pulses for good, the bride thanks the player once.
    EXPECT_EQ(trace("trace pulse nextButton"), std::vector<std::string>{"trace pulse nextButton 701 947"});
    EXPECT_FALSE(heard("thanks for all the help.mp3")) << "2 s after the last touch";
    step(1.0f);
    EXPECT_TRUE(heard("thanks for all the help.mp3"));
    step(10.0f);
    EXPECT_EQ(timesPlayed("thanks for all the help.mp3"), 1);
    EXPECT_GT(named("nextButton")->numberOfRunningActions(), 0) << "still pulsing";

    // The next button leads on to the hair scene of the chosen style.
    log.clear();
    clearSounds();
    tap(kNextButton);
    EXPECT_TRUE(heard("other Button_2.mp3"));
    EXPECT_TRUE(heard("Partical.mp3"));
    step(1.2f);
    EXPECT_EQ(spa(), nullptr);
    EXPECT_EQ(trace("trace scene ").back(), "trace scene Hair_Style2_view");
}

INSTANTIATE_TEST_SUITE_P(Windows, WholeSpa,
                         testing::Values(WindowSize{768, 1024}, WindowSize{576, 768}, WindowSize{1536, 2048},
                                         WindowSize{900, 1024}),
                         [](const testing::TestParamInfo<WindowSize>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });
