// Every play scene of the game, whole: the first hint comes after its own delay (the spa 2.0 s, hair styles
// 1 to 4 1.7 s, style 5 0.7 s) and not a frame early, its hand stays for its path and no longer, and the back
// button's click and the back key's click are heard to their end while the selection scene takes over, not
// started and cut at once. Depends on the scene fixture and the game's scenes.
#include "support/pack.h"
#include "support/scene_fixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using eng::Vec2;

struct PlaySceneCase {
    const char* name;
    solvane::SceneId id;
    int style;
    float firstHint; // seconds after creation
};

constexpr PlaySceneCase kPlayScenes[] = {
    {"Spa", solvane::SceneId::Spa, 1, 2.0f},           {"Hair style 1", solvane::SceneId::Hair, 1, 1.7f},
    {"Hair style 2", solvane::SceneId::Hair, 2, 1.7f}, {"Hair style 3", solvane::SceneId::Hair, 3, 1.7f},
    {"Hair style 4", solvane::SceneId::Hair, 4, 1.7f}, {"Hair style 5", solvane::SceneId::Hair, 5, 0.7f},
};

// The click is shorter than this; a stop inside it cuts what the player should hear.
constexpr float kClickHeard = 0.5f;

class SceneStartAndLeave : public testsupport::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ASSERT_TRUE(testsupport::fileExists(testsupport::packPath("Spa_bg1.png")))
            << "needs the generated asset pack (build target assets)";
    }
    void openScene(const PlaySceneCase& s) {
        start(768, 1024);
        solvane::select_hair_style = s.style;
        open(s.id, s.style);
    }
    size_t hintsShown() const { return trace("trace hint ").size(); }
    // The points of a hint line, "trace hint NODE x1 y1 x2 y2 ...".
    static int pathPoints(const std::string& line) {
        std::istringstream words(line);
        std::string word;
        int numbers = 0;
        for (int i = 0; words >> word; ++i) numbers += i >= 3;
        return numbers / 2;
    }

    // Frames stepped for `seconds` after the sound was started at record index `from`: the seconds it
    // played before a stop of its id or of all effects, or `seconds` when nothing stopped it.
    float heardFor(const std::string& file, size_t from, float seconds) {
        const auto& events = eng::AudioEngine::instance().events();
        unsigned id = 0;
        float t = 0;
        size_t seen = from;
        for (;;) {
            for (; seen < events.size(); ++seen) {
                const eng::AudioEvent& e = events[seen];
                if (!id && e.kind == eng::AudioEvent::EffectPlay && e.file == file)
                    id = e.id;
                else if (id && ((e.kind == eng::AudioEvent::EffectStop && e.id == id) ||
                                e.kind == eng::AudioEvent::EffectStopAll))
                    return t;
            }
            if (t >= seconds) return id ? seconds : -1;
            driver().frame();
            t += 1.0f / 60;
        }
    }
};

} // namespace

TEST_F(SceneStartAndLeave, TheFirstHintComesAfterEachScenesOwnDelay) {
    for (const PlaySceneCase& s : kPlayScenes) {
        SCOPED_TRACE(s.name);
        openScene(s);
        // open() ran one frame; the hint is due at the frame that passes the delay.
        step(s.firstHint - 2.0f / 60);
        EXPECT_EQ(hintsShown(), 0u) << "no hint before " << s.firstHint << " s";
        step(3.0f / 60);
        ASSERT_EQ(hintsShown(), 1u) << "the hint at " << s.firstHint << " s";

        // The hand stays for its path, 1 s for each move between the points it shows, then hides.
        const float moves = float(pathPoints(trace("trace hint ").back()) - 1);
        ASSERT_GE(moves, 1.0f);
        eng::Node* hand = named("hintHand");
        ASSERT_NE(hand, nullptr);
        EXPECT_TRUE(onScreen(hand));
        step(moves - 3.0f / 60);
        EXPECT_TRUE(onScreen(hand)) << "still on its way after " << moves << " s";
        step(4.0f / 60);
        EXPECT_FALSE(onScreen(hand)) << "hidden at the end of its path";
    }
}

TEST_F(SceneStartAndLeave, TheBackClickIsHeardToItsEndInEveryPlayScene) {
    for (bool key : {false, true}) {
        for (const PlaySceneCase& s : kPlayScenes) {
            SCOPED_TRACE(std::string(s.name) + (key ? ", back key" : ", back button"));
            openScene(s);
            step(1.6f);
            const size_t from = eng::AudioEngine::instance().events().size();
            if (key) {
                driver().backKey();
            } else {
                const Vec2 at = testsupport::centreOf(named("backMenuItem"));
                driver().touchBegan(at);
                driver().touchEnded(at);
            }
            EXPECT_FLOAT_EQ(heardFor("other Button_2.mp3", from, kClickHeard), kClickHeard);
            EXPECT_EQ(scene()->name(), solvane::sceneClassName(solvane::SceneId::Selection, 0))
                << "the selection scene has taken over";
        }
    }
}

// The spa's next button clicks and leaves for the hair 1 s later: the click is over long before that.
TEST_F(SceneStartAndLeave, TheSpasNextButtonClickIsHeardToItsEnd) {
    openScene(kPlayScenes[0]);
    step(1.6f);
    const size_t from = eng::AudioEngine::instance().events().size();
    const Vec2 at = testsupport::centreOf(named("nextButton"));
    driver().touchBegan(at);
    driver().touchEnded(at);
    EXPECT_FLOAT_EQ(heardFor("other Button_2.mp3", from, kClickHeard), kClickHeard);
    step(1.0f);
    EXPECT_EQ(scene()->name(), solvane::sceneClassName(solvane::SceneId::Hair, 1)) << "then the hair";
}
