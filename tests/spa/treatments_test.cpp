// The spa's treatments: cucumber slices on either eye, the patches and their clock on page 3 or after a
// turn, the pimples with their markers and complaints, the seven reachable eyebrow hairs.
// Depends on the spa fixture.
#include "spa_fixture.h"

#include <algorithm>

using namespace spatest;

namespace {

class SpaTreatments : public SpaFixture {
  protected:
    void openOnPage(int page) {
        openSpa();
        for (int p = 1; p < page; ++p) turnPage();
        step(1.2f);
    }
};

} // namespace

TEST_F(SpaTreatments, ASliceGoesOnEitherEyeAndTheSecondOnTheOther) {
    struct Case {
        const char* first;
        Vec2 from;
        Vec2 eye;
        Vec2 firstPlace;
        const char* second;
        Vec2 secondFrom;
        Vec2 secondPlace;
    };
    const Case cases[] = {
        // The left slice on the right eye: the right slice can only go to the left eye.
        {"cucumberLeftOnFace",
         kCucumberLeft,
         kRightEye,
         {454, 630},
         "cucumberRightOnFace",
         kCucumberRight,
         {308, 630}},
        // And the other way round.
        {"cucumberRightOnFace",
         kCucumberRight,
         kLeftEye,
         {308, 630},
         "cucumberLeftOnFace",
         kCucumberLeft,
         {454, 630}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        start(768, 1024);
        openOnPage(2);
        finger().press(c.from).moveAlong({c.eye}).release();
        EXPECT_EQ(placeOf(c.first), c.firstPlace);
        EXPECT_EQ(spriteNamed("eyes")->pictureFile(), "char1_eye_ani_3.png") << "eyes closed under a slice";
        // The covered eye takes no second slice: the slice stays under the finger.
        auto f = finger();
        f.press(c.secondFrom).moveAlong({c.eye});
        EXPECT_EQ(placeOf(c.second), c.eye);
        f.moveAlong({c.eye == kLeftEye ? kRightEye : kLeftEye}).release();
        EXPECT_EQ(placeOf(c.second), c.secondPlace);
        EXPECT_EQ(timesPlayed("Cucumber pik out.mp3"), 2);
    }
}

TEST_F(SpaTreatments, ASliceLetGoBesideTheEyesGoesBackAndTheEyesOpen) {
    openOnPage(2);
    auto f = finger();
    f.press(kCucumberLeft).moveAlong({{380, 400}});
    EXPECT_EQ(spriteNamed("eyes")->pictureFile(), "char1_eye_ani_3.png");
    f.release();
    EXPECT_EQ(placeOf("cucumberLeft"), (Vec2{393, 190}));
    EXPECT_FALSE(onScreen(named("cucumberLeftOnFace")));
    EXPECT_EQ(spriteNamed("eyes")->pictureFile(), "char1_eye_ani_1.png");
}

TEST_F(SpaTreatments, TheShowerOverASingleSlicePutsItBack) {
    openOnPage(2);
    finger().press(kCucumberLeft).moveAlong({kLeftEye}).release();
    ASSERT_EQ(placeOf("cucumberLeftOnFace"), (Vec2{310, 630}));
    rinse(3, 1.0f);
    EXPECT_EQ(placeOf("cucumberLeft"), (Vec2{393, 190}));
    EXPECT_FALSE(onScreen(named("cucumberLeftOnFace")));
    EXPECT_TRUE(onScreen(named("eyePouch2"))) << "the slices did not act";
}

// The patches' celebration shows only if page 3 is still shown when they come off; the step counts
// either way, which the acne remover's release tells: once the patches are done it asks for no patch hint.
TEST_F(SpaTreatments, ThePatchCelebrationNeedsPage3ButThePatchesCountAnyway) {
    struct Case {
        const char* name;
        bool patches;
        bool turnAway;
        int bursts;
        bool patchHint;
    };
    const Case cases[] = {
        {"no patches", false, false, 0, true},
        {"patches on page 3", true, false, 1, false},
        {"page 4 while the clock comes", true, true, 0, false},
    };
    constexpr const char* kPatchHint = "trace hint hintHand 709 104 401 535 767 105 544 535";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(768, 1024);
        openOnPage(3);
        if (c.patches) {
            placePatches();
            if (c.turnAway) {
                tap(kNextArrow);
                step(0.2f);
                EXPECT_EQ(placeOf("toolPanel").x, -2304) << "on page 4 before the clock";
            }
            step(0.5f);
            EXPECT_TRUE(onScreen(named("clockFace")));
            EXPECT_EQ(placeOf("clockCentreMenu"), (Vec2{384, 490}));
            clearSounds();
            waitForPatchClock();
            EXPECT_EQ(burstsHeard(), c.bursts);
            EXPECT_FALSE(onScreen(named("clockFace")));
            EXPECT_FALSE(onScreen(named("eyePouch1")));
            if (c.turnAway) turnPage(kPrevArrow);
        }
        popPimples();
        step(1.0f);
        const auto all = hints();
        EXPECT_EQ(std::count(all.begin(), all.end(), kPatchHint) == 1, c.patchHint);
    }
}

TEST_F(SpaTreatments, TheClockTakesTheTouchesWhileItShows) {
    openOnPage(3);
    placePatches();
    step(0.6f);
    ASSERT_TRUE(onScreen(named("clockFace")));
    clearSounds();
    auto f = finger();
    f.press(kTowel).moveTo(kDropsA, 4).release();
    EXPECT_FALSE(heard("hair pin - rubber band - & spray touch_tap sound.mp3"));
    EXPECT_EQ(placeOf("towel"), (Vec2{95, 128}));
}

TEST_F(SpaTreatments, EachPimplePopsOnceAndTheMarkersStopWithTheRemover) {
    openOnPage(3);
    auto f = finger();
    f.press(kAcneRemover);
    f.moveAlong({fingerForPimple(2)});
    step(0.05f);
    // The tip stays on pimple 3: renewed with every movement, it pops once when the finger rests.
    rub(f, fingerForPimple(2), {fingerForPimple(2).x + 2, fingerForPimple(2).y}, 20);
    EXPECT_TRUE(onScreen(named("pimples3")));
    f.hold(0.2f);
    EXPECT_FALSE(onScreen(named("pimples3")));
    EXPECT_EQ(timesPlayed("pimple pop.mp3"), 1);
    EXPECT_EQ(trace("trace pulse pimpleMarkers").size(), 10u);
    EXPECT_EQ(trace("trace still pimpleMarkers3"), std::vector<std::string>{"trace still pimpleMarkers3"});
    f.release();
    EXPECT_EQ(trace("trace still pimpleMarkers").size(), 10u);
    for (int i = 1; i <= 10; ++i) EXPECT_FALSE(onScreen(named("pimpleMarkers" + std::to_string(i))));
    EXPECT_TRUE(onScreen(named("pimples1")));
}

TEST_F(SpaTreatments, AQuickFlickOfTheRemoverLeavesNoMarkersBehind) {
    openOnPage(3);
    finger().press(kAcneRemover).moveTo({390, 300}, 2).release();
    step(0.5f);
    for (int i = 1; i <= 10; ++i) EXPECT_FALSE(onScreen(named("pimpleMarkers" + std::to_string(i))));
    EXPECT_TRUE(trace("trace pulse pimpleMarkers").empty());
}

TEST_F(SpaTreatments, TheBrideComplainsWhenThePickMatchesThePimple) {
    int complaints = 0;
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        start(768, 1024);
        eng::Random::instance().seed(seed);
        openOnPage(3);
        clearSounds();
        popPimples();
        // Every pop starts "pimple pop.mp3"; a complaint stops it and follows at once.
        auto heardNow = soundsStarted();
        EXPECT_EQ(timesPlayed("pimple pop.mp3"), 10);
        for (size_t i = 0; i < heardNow.size(); ++i) {
            if (heardNow[i].file != "ouch thats painful.mp3") continue;
            ++complaints;
            ASSERT_GT(i, 0u);
            EXPECT_EQ(heardNow[i - 1].file, "pimple pop.mp3");
            EXPECT_EQ(heardNow[i - 1].frame, heardNow[i].frame);
            EXPECT_FALSE(trace("trace stop " + std::to_string(heardNow[i - 1].id)).empty());
        }
    }
    EXPECT_GT(complaints, 0) << "one in ten pops complains";
}

TEST_F(SpaTreatments, OnlySevenHairsAreReachableAndTheSeventhCompletesOnTheNextMovement) {
    openOnPage(4);
    EXPECT_FALSE(onScreen(named("browHairsA1")));
    auto f = finger();
    f.press(kPlucker);
    for (int i = 0; i < 7; ++i) {
        f.moveAlong({fingerForTip(kHairAims[i].tip)}).hold(0.6f);
        EXPECT_EQ(opacityOf(kHairAims[i].hair), 250) << kHairAims[i].hair;
        EXPECT_EQ(timesPlayed("eyebrow pluking.mp3"), i + 1);
    }
    EXPECT_EQ(burstsHeard(), 0);
    f.moveTo({f.at().x + 4, f.at().y}, 1);
    EXPECT_EQ(burstsHeard(), 1);
    f.release();
    // The last one is still falling out of the picture.
    step(1.0f);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(onScreen(named("browHairsA" + std::to_string(i))));
        EXPECT_FALSE(onScreen(named("browHairsB" + std::to_string(i))));
    }
}

// The tweezers close on the hair they were last over; a brow passed on the way plucks no other hair,
// and the step needs seven hairs really plucked.
TEST_F(SpaTreatments, PassingOverOneBrowOnTheWayToTheOtherPlucksNoPhantomHair) {
    openOnPage(4);
    auto f = finger();
    f.press(kPlucker).moveAlong({fingerForTip(kHairAims[0].tip)});
    f.moveAlong({fingerForTip(kHairAims[6].tip)}, 30).hold(0.6f);
    EXPECT_EQ(opacityOf(kHairAims[6].hair), 250);
    EXPECT_EQ(opacityOf(kHairAims[0].hair), 255) << "passed over, not plucked";
    EXPECT_EQ(timesPlayed("eyebrow pluking.mp3"), 1);
    for (int i = 0; i < 6; ++i) f.moveAlong({fingerForTip(kHairAims[i].tip)}).hold(0.6f);
    f.moveTo({f.at().x + 4, f.at().y}, 1);
    EXPECT_EQ(timesPlayed("eyebrow pluking.mp3"), 7);
    EXPECT_EQ(burstsHeard(), 1);
    f.release();
}

TEST_F(SpaTreatments, TweezersLetGoTooSoonPluckNothing) {
    openOnPage(4);
    auto f = finger();
    f.press(kPlucker).moveAlong({fingerForTip(kHairAims[0].tip)}).hold(0.3f).release();
    step(1.0f);
    EXPECT_EQ(opacityOf(kHairAims[0].hair), 255);
    EXPECT_TRUE(onScreen(named(kHairAims[0].hair)));
    EXPECT_EQ(placeOf("plucker"), (Vec2{404, 130}));
    EXPECT_FALSE(heard("eyebrow pluking.mp3"));
}

// The remover, the tweezers and the shower act where their pictures draw their tips (the manifest's
// "tips" or "nozzle" point): held and moved over the face, the point that meets a pimple or a hair, or
// where the water falls, lies on the drawn tip; the remover's and the tweezers' point is not drawn.
TEST_F(SpaTreatments, TheToolsActWhereTheirTipsAreDrawn) {
    struct Case {
        const char* tool; // the picture shown while held
        int page;
        Vec2 from;
        const char* picture;
        const char* word;
        const char* tip; // the node that acts
        bool tipHidden;
    };
    const Case cases[] = {
        {"acneRemover", 3, kAcneRemover, "Spa_Acne_Remover.png", "tips", "acneRemoverTip", true},
        {"plucker", 4, kPlucker, "Spa_Hair_Plucker_Unuse.png", "tips", "pluckerTip", true},
        {"showerInHand", 1, kShowerHead, "Shower2Big.png", "nozzle", "showerWater", false},
        {"showerInHand", 1, kShowerHead, "Shower2Big.png", "nozzle", "showerWaterArea", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        openOnPage(c.page);
        double tx = 0, ty = 0;
        ASSERT_TRUE(testsupport::manifestPoint(c.picture, c.word, tx, ty))
            << "the manifest names no " << c.word;
        auto f = finger();
        // Over the cheek, away from every pimple and hair, so that the tool stays as it is drawn held.
        f.press(c.from).moveTo({c.from.x + 10, 380}, 8).moveTo({c.from.x + 20, 390}, 2);
        const eng::Node* tool = named(c.tool);
        const eng::Node* tip = named(c.tip);
        ASSERT_TRUE(tool && tip);
        const eng::Rect box = testsupport::worldBox(tool);
        const auto* sprite = dynamic_cast<const eng::Sprite*>(tool);
        ASSERT_NE(sprite, nullptr);
        const eng::Size px = sprite->contentSize();
        const Vec2 drawnTip{float(box.midX() + (tx - px.width / 2) * box.size.width / px.width),
                            float(box.midY() + (px.height / 2 - ty) * box.size.height / px.height)};
        // The water's nodes stand where it falls from (the scene's layer is the window); a dot's box
        // centre is its point.
        const Vec2 acts = c.tipHidden ? testsupport::centreOf(tip) : tip->position();
        const float apart = std::hypot((acts.x - drawnTip.x) / solvane::baseScaleX(),
                                       (acts.y - drawnTip.y) / solvane::baseScaleY());
        EXPECT_LT(apart, 8.0f) << "acts at (" << acts.x << ", " << acts.y << "), the tips are drawn at ("
                               << drawnTip.x << ", " << drawnTip.y << ")";
        if (c.tipHidden) {
            EXPECT_FALSE(testsupport::isOnScreen(tip)) << "the acting point is drawn";
        }
        f.release();
    }
}
