// The spa's panel and touch dispatch: touches off at first, the bottles that only show off a tool, the
// pages and their arrows, the shower on pages 1 and 2 only, the way back from every page.
// Depends on the spa fixture.
#include "spa_fixture.h"

#include "menus/hair_style_select_view.h"
#include "state/sound_names.h"

using namespace spatest;
using solvane::SceneId;

namespace {

class SpaPanel : public SpaFixture {
  protected:
    // Turns forward page - 1 times, so it reaches the wanted page only from a spa that still shows
    // page 1; for page 1 it does nothing.
    void turnTo(int page) {
        for (int p = 1; p < page; ++p) turnPage();
    }
};

// Serves as the sign that a touch was answered: the tests expect it after a press on something
// usable and expect its absence where a touch must go unanswered.
constexpr const char* kTap = "hair pin - rubber band - & spray touch_tap sound.mp3";

// Left alone on page 1, the sponge's hint and the face-wash request come back every 10 s of quiet; a
// page whose steps are all done asks for nothing.
TEST_F(SpaPanel, LeftAloneTheOpenStepsHintComesBackEveryTenSeconds) {
    // Opened with open() because the times below count from the scene's creation, with the first
    // hint due at 2 s.
    open(solvane::SceneId::Spa);
    step(2.1f);
    ASSERT_EQ(hints().size(), 1u);
    EXPECT_EQ(timesPlayed("can you apply the face wash.mp3"), 1);
    // This reaches 11.1 s, just short of ten seconds after the hint at 2 s. The next step reaches
    // 13.1 s, past the repeat due at 12 s, and the last one 23.6 s, past the one at 22 s.
    step(9.0f);
    EXPECT_EQ(hints().size(), 1u);
    step(2.0f);
    EXPECT_EQ(hints().size(), 2u);
    EXPECT_EQ(hints().back(), hints().front()) << "the same step again";
    EXPECT_EQ(timesPlayed("can you apply the face wash.mp3"), 2) << "with its voice line";
    step(10.5f);
    EXPECT_EQ(hints().size(), 3u);
}

} // namespace

TEST_F(SpaPanel, TouchesInTheFirstSecondsDoNothing) {
    open(SceneId::Spa);
    step(0.5f);
    auto f = finger();
    f.press(kSponge);
    // With the sponge in hand each movement adds 2 to the mask's opacity, so these 20 would leave
    // 40; the 0 below shows that the press was ignored and not merely silent.
    rub(f, kFaceA, kFaceB, 20);
    f.release();
    EXPECT_FALSE(heard(kTap));
    EXPECT_EQ(opacityOf("faceMask"), 0);
    EXPECT_LT(placeOf("toolPanel").x, 0) << "the panel is still sliding in";
    // Brings the clock to 1.5 s, just past the 1.3 s at which touches are switched on.
    step(1.0f);
    finger().tap(kShowerHead);
    EXPECT_TRUE(heard(kTap)) << "on after 1.3 s";
}

TEST_F(SpaPanel, ABottleMakesItsToolJumpAndPicksNothingUp) {
    struct Case {
        int page;
        Vec2 bottle;
        const char* tool;
        Vec2 toolPlace;
    };
    // Each case starts the game afresh, so turnTo() counts from page 1 and the face has no mask
    // yet.
    for (Case c :
         {Case{1, kWashBottle, "sponge", {187, 136}}, Case{2, kCreamJar, "creamApplier", {215, 170}}}) {
        SCOPED_TRACE(c.tool);
        start(768, 1024);
        openSpa();
        turnTo(c.page);
        step(1.5f);
        clearSounds();
        auto f = finger();
        f.press(c.bottle);
        EXPECT_TRUE(heard(kTap));
        EXPECT_FALSE(onScreen(named("backMenu"))) << "hidden while the finger is down";
        // Long enough to catch the tool in mid-jump, since its place is compared while the finger
        // is still down; the full second after the release lets it land exactly where it began.
        f.hold(0.25f);
        EXPECT_NE(placeOf(c.tool), c.toolPlace) << "jumping";
        rub(f, kFaceA, kFaceB, 20);
        EXPECT_EQ(opacityOf("faceMask"), 0) << "no mask without the tool";
        f.release();
        step(1.0f);
        EXPECT_EQ(placeOf(c.tool), c.toolPlace);
        // The buttons come back with the end of the touch.
        EXPECT_TRUE(onScreen(named("backMenu")));
        EXPECT_TRUE(onScreen(named("nextButton")));
    }
}

TEST_F(SpaPanel, EachArrowTurnsOnePageAndOnlyThatPagesToolsAnswer) {
    openSpa();
    EXPECT_FALSE(onScreen(named("prevArrow")));
    // The panel moves 768 points to the left for each page, so page p stands at -768 * (p - 1):
    // page 3 is at -1536. The array is indexed by page - 1.
    const float panelX[4] = {0, -768, -1536, -2304};
    for (int page = 2; page <= 4; ++page) {
        turnPage();
        EXPECT_EQ(placeOf("toolPanel").x, panelX[page - 1]) << "page " << page;
        EXPECT_TRUE(onScreen(named("prevArrow")));
    }
    EXPECT_FALSE(onScreen(named("nextArrow")));
    // Where the sponge lies on page 1 nothing answers on page 4.
    clearSounds();
    // The tap goes to a fixed place in the window, while the sponge has moved 2304 points to the
    // left with the panel.
    finger().tap(kSponge);
    EXPECT_FALSE(heard(kTap));
    for (int page = 3; page >= 1; --page) {
        turnPage(kPrevArrow);
        EXPECT_EQ(placeOf("toolPanel").x, panelX[page - 1]) << "page " << page;
        EXPECT_TRUE(onScreen(named("nextArrow")));
    }
    EXPECT_FALSE(onScreen(named("prevArrow")));
    EXPECT_TRUE(onScreen(named("sponge")));
}

TEST_F(SpaPanel, TheShowerHangsOnPages1And2Only) {
    openSpa();
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        clearSounds();
        auto f = finger();
        f.press(kShowerHead).moveTo(kShowerA, 4);
        // Comparing with this flag checks both directions: on pages 1 and 2 the shower must
        // answer, and on 3 and 4 the same press and movement must bring neither sound nor sprite.
        const bool usable = page <= 2;
        EXPECT_EQ(heard(kTap), usable);
        EXPECT_EQ(onScreen(named("showerInHand")), usable);
        EXPECT_EQ(heard("SHOWER.mp3"), usable);
        f.release();
        EXPECT_EQ(onScreen(named("showerHead")), usable);
        EXPECT_FALSE(onScreen(named("showerInHand")));
        // Page 4 has no next arrow, so the loop ends there and the two turns back below end on
        // page 2.
        if (page < 4) turnPage();
    }
    turnPage(kPrevArrow);
    turnPage(kPrevArrow);
    EXPECT_EQ(placeOf("showerHead"), (Vec2{695, -90})) << "back on page 2";
}

TEST_F(SpaPanel, BackButtonAndBackKeyLeadToTheSelectionFromEveryPage) {
    for (int page = 1; page <= 4; ++page) {
        for (bool key : {false, true}) {
            SCOPED_TRACE(testing::Message() << "page " << page << (key ? " back key" : " back button"));
            // Leaving destroys the spa under test, so each of the eight pairs of page and way back
            // needs its own launch.
            start(768, 1024);
            openSpa();
            turnTo(page);
            clearSounds();
            if (key)
                driver().backKey();
            else
                finger().tap(kBackButton);
            step(0.1f);
            EXPECT_NE(layer<solvane::Hair_Style_Select_View>(), nullptr);
            EXPECT_TRUE(heard("other Button_2.mp3"));
            // This log line tells the two ways apart: the back key writes it, the button on the
            // screen must not.
            EXPECT_EQ(log.contains("hi am back key"), key);
        }
    }
}

TEST_F(SpaPanel, WhileAToolIsHeldTheButtonsAreAway) {
    openSpa();
    auto f = finger();
    f.press(kSponge).moveTo(kFaceA, 4);
    EXPECT_FALSE(onScreen(named("backMenu")));
    EXPECT_FALSE(onScreen(named("nextButton")));
    f.release();
    EXPECT_TRUE(onScreen(named("backMenu")));
    EXPECT_EQ(placeOf("backMenu"), (Vec2{70, 947}));
    EXPECT_TRUE(onScreen(named("nextButton")));
}

TEST_F(SpaPanel, EveryNamedSpriteShowsItsPictureFromThePack) {
    openSpa();
    std::vector<std::string> names = {
        "background",
        "body",
        "eyeBack",
        "eyeballLeft",
        "eyeballRight",
        "earLeft",
        "earRight",
        "face",
        "faceHitArea",
        "eyes",
        "lips",
        "eyebrows",
        "headTowel",
        "nextButton",
        "dirtLayer2",
        "dirtLayer1",
        "eyePouch1",
        "eyePouch2",
        "foamHitArea",
        "panelBackground",
        "showerHead",
        "showerInHand",
        "showerWaterArea",
        "washBottle",
        "sponge",
        "spongeInHand",
        "faceMask",
        "creamJar",
        "creamApplier",
        "creamApplierInHand",
        "eyeMaskBowl",
        "cucumberLeft",
        "cucumberRight",
        "cucumberLeftOnFace",
        "cucumberRightOnFace",
        "patchBowl",
        "patchLeft",
        "patchRight",
        "patchLeftOnFace",
        "patchRightOnFace",
        "towel",
        "towelInHand",
        "waterDrops",
        "acneRemover",
        "acneRemoverTip",
        "plucker",
        "pluckerPinching",
        "pluckerTip",
        "showerSnapStrip",
        "hintHand",
        "nextArrow",
        "prevArrow",
    };
    // The numbered sprites are added by rule: 20 names for the pimples and their markers here,
    // then 8 for the brow hairs.
    for (int i = 1; i <= 10; ++i) {
        names.push_back("pimples" + std::to_string(i));
        names.push_back("pimpleMarkers" + std::to_string(i));
    }
    for (int i = 1; i <= 4; ++i) {
        names.push_back("browHairsA" + std::to_string(i));
        names.push_back("browHairsB" + std::to_string(i));
    }
    for (const std::string& name : names) {
        auto* s = spriteNamed(name);
        // A missing sprite ends the test here because the next line dereferences it; a missing
        // picture is only recorded, so the remaining names are still checked.
        ASSERT_NE(s, nullptr) << name;
        EXPECT_NE(s->texture(), nullptr) << name << " has no picture";
    }
    for (const char* node : {"toolPanel", "panelPage1", "panelPage4", "showerWater", "backMenu"})
        EXPECT_NE(named(node), nullptr) << node;
    EXPECT_FALSE(log.contains("cannot"));
}

TEST_F(SpaPanel, HoldingAToolKeepsTheIdlePromptQuiet) {
    // Sums over the whole list of prompts, so the count holds whichever of them is played.
    auto prompts = [this] {
        int n = 0;
        for (const char* p : solvane::sounds::kIdlePrompts) n += timesPlayed(p);
        return n;
    };
    openSpa();
    auto f = finger();
    f.press(kSponge).moveTo(kFaceA, 2);
    // Together with the time spent opening the spa this passes the tick at 50 s but stays well
    // short of the one at 100 s.
    f.hold(49.0f);
    EXPECT_EQ(prompts(), 0) << "the 50 s tick came while the sponge was held";
    f.release();
    // A stretch of 50 s holds one tick, hence exactly one prompt once the hand is empty.
    step(50.0f);
    EXPECT_EQ(prompts(), 1);
}

// Each tool carried to an empty spot and let go goes back to where it rests on its page.
TEST_F(SpaPanel, EveryToolLetGoAwayFromItsSpotGoesBackToItsRestingPlace) {
    struct Case {
        int page;
        Vec2 press;
        const char* tool;
        Vec2 rest;
    };
    // Keep the cases in page order: the loop below only turns forward within one spa, so a case
    // for an earlier page would be tried on the wrong one.
    const Case cases[] = {
        {1, kSponge, "sponge", {187, 136}},
        {1, kShowerHead, "showerHead", {695, -90}},
        {2, kCreamApplier, "creamApplier", {215, 170}},
        {2, kCucumberLeft, "cucumberLeft", {393, 190}},
        {2, kCucumberRight, "cucumberRight", {459, 185}},
        {3, kTowel, "towel", {95, 128}},
        {3, kPatchLeft, "patchLeft", {622, 154}},
        {3, kPatchRight, "patchRight", {707, 155}},
        {3, kAcneRemover, "acneRemover", {390, 122}},
        {4, kPlucker, "plucker", {404, 130}},
    };
    // Far from the face, the eyes and the buttons.
    constexpr Vec2 kEmptySpot{650, 820};
    openSpa();
    int page = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        for (; page < c.page; ++page) turnPage();
        auto f = finger();
        f.press(c.press).moveTo(kEmptySpot, 12);
        // Without this check a tool that never left its place would pass as one that came back.
        EXPECT_NE(placeOf(c.tool), c.rest) << "carried away";
        f.release();
        step(1.1f); // touches come back after the remover and the tweezers
        EXPECT_EQ(placeOf(c.tool), c.rest);
    }
}

// The first tool's hint runs on every page that opens with an open step, but asks for the face wash aloud
// only on page 1; on page 3 it starts on the towel.
TEST_F(SpaPanel, TheFirstToolsHintSpeaksOnlyOnPage1AndStartsOnTheTowelOnPage3) {
    struct Case {
        int page;
        const char* hand; // the hint's trace
        int faceWashVoices;
    };
    const Case cases[] = {
        {1, "trace hint hintHand 302 100 477 550", 1},
        {2, "trace hint hintHand 302 100 477 550", 0},
        {3, "trace hint hintHand 182 78 452 615", 0},
    };
    openSpa();
    step(0.5f); // the first hint comes 2 s after creation
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        if (c.page > 1) {
            // Forgets the request spoken on the page before; otherwise page 1's voice would be
            // counted on page 2, where 0 is expected.
            clearSounds();
            turnPage();
            step(1.0f);
        }
        // Stops the test before back() is called on an empty list.
        ASSERT_FALSE(hints().empty());
        EXPECT_EQ(hints().back(), c.hand);
        EXPECT_EQ(timesPlayed("can you apply the face wash.mp3"), c.faceWashVoices);
    }
}
