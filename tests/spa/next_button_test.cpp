// The spa's next button works from the start: a pop burst and a bounce, and a second later the hair
// scene of the chosen style, or nothing for a style outside 1 to 5 or while there is no hair scene.
// The completion needs all seven steps. Depends on the spa fixture.
#include "spa_fixture.h"

#include "core/layer.h"

using namespace spatest;
using solvane::SceneId;

namespace {

class SpaNextButton : public SpaFixture {};

// A stand-in hair scene: the road names it after the chosen style.
eng::RefPtr<eng::Scene> standInHairScene(int) {
    return eng::Scene::createWith(eng::Layer::create());
}

} // namespace

TEST_F(SpaNextButton, LeadsToTheChosenHairSceneBeforeAnyStep) {
    struct Case {
        int style;
        bool hairScene;
        const char* scene; // null: the spa stays
    };
    const Case cases[] = {
        {2, true, "trace scene Hair_Style2_view"},
        {5, true, "trace scene Hair_Style5_view"},
        {0, true, nullptr},
        {-1, true, nullptr},
        {3, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "style " << c.style << (c.hairScene ? "" : " without a hair scene"));
        start(768, 1024);
        solvane::setSceneFactory(SceneId::Hair, c.hairScene ? standInHairScene : nullptr);
        solvane::select_hair_style = c.style;
        openSpa();
        clearSounds();
        tap(kNextButton);
        EXPECT_TRUE(heard("other Button_2.mp3"));
        EXPECT_TRUE(heard("Partical.mp3"));
        EXPECT_NE(named("nextButton")->numberOfRunningActions(), 0) << "the bounce";
        step(0.8f);
        EXPECT_NE(spa(), nullptr) << "a second passes first";
        step(0.4f);
        if (c.scene) {
            EXPECT_EQ(spa(), nullptr);
            EXPECT_EQ(trace("trace scene ").back(), c.scene);
        } else {
            EXPECT_NE(spa(), nullptr);
            EXPECT_EQ(trace("trace scene ").back(), "trace scene Spa_view");
        }
        solvane::setSceneFactory(SceneId::Hair, nullptr);
    }
}

TEST_F(SpaNextButton, SixStepsDoNotCompleteTheSpa) {
    playThroughPimples();
    placePatches();
    waitForPatchClock();
    turnPage();
    // Six of the seven hairs: the eyebrows are not done.
    pluckHairs(6);
    step(3.0f);
    EXPECT_TRUE(trace("trace pulse nextButton").empty());
    EXPECT_FALSE(heard("thanks for all the help.mp3"));
    // The seventh, on a new pick-up, completes it.
    auto f = finger();
    f.press(kPlucker).moveAlong({fingerForTip(kHairAims[6].tip)}).hold(0.6f);
    f.moveTo({f.at().x + 4, f.at().y}, 1).release();
    EXPECT_EQ(trace("trace pulse nextButton").size(), 1u);
    step(2.1f);
    EXPECT_EQ(timesPlayed("thanks for all the help.mp3"), 1);
}
