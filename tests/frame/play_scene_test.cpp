// The play-scene frame on a small scene of its own: touch switch-on, back button and back key, the sound
// switch, the idle prompt, rub bursts, hints, the frame's buttons, celebration and pop bursts.
// Depends on the frame, the shell's globals and the headless engine.
#include "core/label.h"
#include "core/random.h"
#include "frame/play_scene.h"
#include "hair/hair_views.h"
#include "shell/scene_table.h"
#include "menus/hair_style_select_view.h"
#include "state/design.h"
#include "state/globals.h"
#include "support/scene_fixture.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this variable. The fresh-process test at the end
// copies it to give its child the same environment.
extern char** environ;

using namespace eng;
using solvane::FrameTraits;
using solvane::PlayScene;

namespace {

// A play scene with nothing but the frame, a touch counter and the hooks set from the test.
class TinyPlayScene : public PlayScene {
  public:
    explicit TinyPlayScene(const FrameTraits& traits) : PlayScene(traits) {}

    // Runs the frame's creation steps in the order startFrame(), applySoundSwitch(),
    // createFrameNodes(), then adds what the frame expects from a scene: a next button registered
    // with addFrameButton(), so that hiding and showing the buttons reaches it, and the marker
    // that Hide_indcator() moves.
    void build() {
        startFrame();
        applySoundSwitch();
        createFrameNodes();
        nextButton = addChild(Sprite::create("next-button.png"), 200);
        nextButton->setPosition(solvane::design(701, 947));
        addFrameButton(nextButton);
        indicatorSprite = addChild(Sprite::create("Indication.png"), 27);
        indicatorSprite->setPosition(solvane::design(275, 315));
    }

    // Counts calls, not fingers. A count that stays at 0 after a tap shows that the layer was not
    // listening.
    void onTouchesBegan(const std::vector<Touch*>&) override { ++touchesSeen; }
    // The frame calls this when a scheduled hint is due. The running hint is stopped before the
    // new path starts, so two paths never pull at the hand together.
    void hend_move() override {
        ++hintsShown;
        stop_hand();
        playHintPath({{154, 141}, {449, 441}});
    }
    // Hands the frame whatever the test last stored in popBurst, so a test can change place and
    // silence between two bursts.
    solvane::PopBurst popBurstPlace() const override { return popBurst; }

    using PlayScene::backMenu;
    using PlayScene::backMenuItem;
    using PlayScene::finishParticles;
    using PlayScene::hintHand;
    using PlayScene::indicatorSprite;
    using PlayScene::isToolHeld;
    using PlayScene::openingVoiceId;
    using PlayScene::playHintMoves;
    using PlayScene::playHintPath;
    using PlayScene::popParticles;
    using PlayScene::rubSoundIds;
    using PlayScene::rubSoundPlaying;
    using PlayScene::scheduleHint;
    using PlayScene::startRubBurst;

    Sprite* nextButton = nullptr;
    int touchesSeen = 0;
    int hintsShown = 0;
    solvane::PopBurst popBurst{{100, 200}};
};

// Used for membership checks, so the order has no meaning here, unlike in the list below.
const std::vector<std::string> kIdlePrompts = {"aa aaa.mp3", "getting late.mp3", "friend waiting for you.mp3",
                                               "hurry up.mp3", "where are you.mp3"};
// The order matters: the applause tests use a random number from 0 to 3 as an index into this
// list, so swapping two entries changes the voices they expect.
const std::vector<std::string> kApplause = {"i am sure it will look good.mp3", "i look so doffrents.mp3",
                                            "thank you so much.mp3", "i loved your work.mp3"};

bool isOneOf(const std::string& file, const std::vector<std::string>& files) {
    return std::find(files.begin(), files.end(), file) != files.end();
}

class Frame : public testsupport::SceneFixture {
  protected:
    void TearDown() override {
        SceneFixture::TearDown();
        // The selection scene's captions opened fonts the engine keeps until it is told otherwise.
        closeAllFonts();
    }

    // Builds the layer, puts it in a scene and makes sure that scene is running on return, whether
    // or not another one ran before. The returned pointer owns nothing and is good only while that
    // scene lives.
    TinyPlayScene* open(const FrameTraits& traits) {
        auto scene = Scene::create();
        auto layer = makeRef<TinyPlayScene>(traits);
        layer->build();
        scene->addChild(layer);
        Director::instance().runWithScene(scene);
        // A scene replacing another one runs from the next frame on.
        if (Director::instance().runningScene() != scene.get()) driver().frame();
        return layer.get();
    }
    // True when the scene waiting to replace the running one has the hair style selection as its
    // first child. It turns false again once a frame has made the switch, so ask before stepping.
    static bool selectionIsNext() {
        Scene* next = Director::instance().nextScene();
        return next && !next->children().empty() &&
               dynamic_cast<solvane::Hair_Style_Select_View*>(next->children().front().get());
    }
};

// --- a first look: the spa's frame as a player meets it -------------------------------------------

TEST_F(Frame, SpaIgnoresTouchesForItsFirstSecondsThenSpeaksHintsAndLeavesByTheBackButton) {
    TinyPlayScene* spa = open(solvane::kSpaFrame);
    // The opening voice is expected after a single frame, before any touch or hint can add sounds.
    driver().frame();
    EXPECT_EQ(timesPlayed("hey i need to have a spa.mp3"), 1) << "the opening voice plays at once";
    EXPECT_FALSE(spa->hintHand->isVisible());

    driver().tap(solvane::design(400, 600));
    driver().step(1.0f);
    // The second tap comes about a second in, still before the switch-on, so the count covers both
    // the start and the later part of the deaf period.
    driver().tap(solvane::design(400, 600));
    EXPECT_EQ(spa->touchesSeen, 0) << "touches are off until 1.3 s after creation";

    driver().step(0.4f);
    driver().tap(solvane::design(400, 600));
    EXPECT_EQ(spa->touchesSeen, 1);

    driver().step(0.7f); // 2.1 s: the first hint runs
    EXPECT_EQ(spa->hintsShown, 1);
    EXPECT_TRUE(spa->hintHand->isVisible());
    driver().step(1.2f);
    EXPECT_FALSE(spa->hintHand->isVisible()) << "the hand hides itself at the end of its path";
    // The hand is hidden where its path ended, the second point given in hend_move(), and is not
    // sent back to its starting place.
    EXPECT_EQ(spa->hintHand->position(), solvane::design(449, 441));

    // Forgets the opening voice and anything since, so the count below belongs to the button press
    // alone.
    AudioEngine::instance().clearEvents();
    driver().tapNode(spa->backMenuItem);
    EXPECT_EQ(timesPlayed("other Button_2.mp3"), 1);
    EXPECT_TRUE(selectionIsNext());
    // Pressing the button only queues the selection scene; the next frame makes it the running
    // one.
    driver().frame();
    EXPECT_TRUE(dynamic_cast<solvane::Hair_Style_Select_View*>(
        Director::instance().runningScene()->children().front().get()));
}

// --- creation -------------------------------------------------------------------------------------

struct CreationCase {
    // Becomes part of the test's name through the generator at the end of the suite, where
    // GoogleTest accepts only letters, digits and underscores.
    const char* name;
    const FrameTraits* traits;
    // Whether the layer listens right after creation. Either way it must be listening after 1.3 s.
    bool touchesAtOnce;
    // Seconds from creation to the first automatic hint.
    float firstHint;
    // The hand's resting place in design units; the test converts it before comparing.
    Vec2 hand;
    int handZ;
    const char* opening;
    bool setsMusicVolume;
};
// GoogleTest prints parameters through this operator. Without it a failing case would show up as
// raw bytes.
std::ostream& operator<<(std::ostream& os, const CreationCase& c) {
    return os << c.name;
}

class FrameCreation : public Frame, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(FrameCreation, PlacesTheFrameAndSchedulesItsCallbacks) {
    const CreationCase& c = GetParam();
    // Any value other than 0.2 would do: a frame that sets the volume brings it to 0.2, and one
    // that does not must leave 0.7 standing.
    AudioEngine::instance().setBackgroundMusicVolume(0.7f);
    TinyPlayScene* scene = open(*c.traits);
    EXPECT_EQ(scene->isTouchEnabled(), c.touchesAtOnce);
    EXPECT_TRUE(scene->isKeypadEnabled());
    EXPECT_EQ(scene->hintHand->position(), solvane::design(c.hand));
    EXPECT_EQ(scene->hintHand->zOrder(), c.handZ);
    EXPECT_FALSE(scene->hintHand->isVisible());
    EXPECT_EQ(scene->backMenu->zOrder(), 50);
    EXPECT_EQ(scene->backMenuItem->tag(), 1001);
    EXPECT_FLOAT_EQ(scene->backMenuItem->scaleY(), solvane::baseScaleY() * 0.8f);

    driver().frame();
    // Compares the whole list, so an extra sound in the first frame fails as surely as a missing
    // voice.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{c.opening});
    // An id of 0 means that no sound is playing, so the kept id has to be different.
    EXPECT_NE(scene->openingVoiceId, 0u);
    EXPECT_FLOAT_EQ(AudioEngine::instance().backgroundMusicVolume(), c.setsMusicVolume ? 0.2f : 0.7f);

    driver().step(1.3f);
    EXPECT_TRUE(scene->isTouchEnabled());
    // Stops just short of the hint. For the spa this is 2.0 - 1.3 - 0.033 = 0.667 s, and the two
    // sixtieths of a second that follow carry the clock over 2.0 s. The margin absorbs the single
    // frame already run above.
    driver().step(c.firstHint - 1.3f - 2.0f / 60);
    EXPECT_EQ(scene->hintsShown, 0);
    driver().step(2.0f / 60);
    EXPECT_EQ(scene->hintsShown, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, FrameCreation,
    ::testing::Values(
        CreationCase{
            "Spa", &solvane::kSpaFrame, false, 2.0f, {213, 120}, 33, "hey i need to have a spa.mp3", true},
        CreationCase{"Hair",
                     &solvane::hairStyle(1).traits.frame,
                     true,
                     1.7f,
                     {154, 141},
                     30,
                     "hey i wish to have great hairstyle today.mp3",
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the sound switch -----------------------------------------------------------------------------

struct SoundCase {
    // The sound switch is 1 for on and 0 for off, and the test below also uses that number as the
    // expected count of plays.
    const char* name;
    int music;
    const FrameTraits* traits;
};
std::ostream& operator<<(std::ostream& os, const SoundCase& c) {
    return os << c.name;
}

class FrameSoundSwitch : public Frame, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(FrameSoundSwitch, RulesMusicEffectsAndEverySoundOfTheFrame) {
    const SoundCase& c = GetParam();
    // Has to be set before open(), because build() applies the switch while the scene is being
    // created.
    solvane::music = c.music;
    TinyPlayScene* scene = open(*c.traits);
    const auto& events = AudioEngine::instance().events();
    // Finds the first music event since the engine started. The check for the end of the list
    // below must stay ahead of the dereference.
    auto musicEvent = std::find_if(events.begin(), events.end(), [](const AudioEvent& e) {
        return e.kind == AudioEvent::MusicPause || e.kind == AudioEvent::MusicResume;
    });
    ASSERT_NE(musicEvent, events.end());
    EXPECT_EQ(musicEvent->kind, c.music == 1 ? AudioEvent::MusicResume : AudioEvent::MusicPause);
    EXPECT_FLOAT_EQ(AudioEngine::instance().effectsVolume(), c.music == 1 ? 1.0f : 0.0f);

    // Long enough to reach the idle tick, which comes after about 50 s.
    driver().step(50.1f);
    // startRubBurst() writes the id of the sound it starts into this variable. With the switch off
    // it must stay 0, since nothing was started.
    unsigned rub = 0;
    scene->startRubBurst(rub, "towel wipe single.mp3", 0.26f);
    scene->Partical();
    driver().frame();

    auto played = effectsPlayed();
    bool spa = c.traits == &solvane::kSpaFrame;
    // The prompt is picked at random, so the test counts hits in the whole list instead of naming
    // a file. The opening voice and the burst's own sound are in neither list and do not disturb
    // the counts.
    int idle =
        int(std::count_if(played.begin(), played.end(), [](auto& f) { return isOneOf(f, kIdlePrompts); }));
    int applause =
        int(std::count_if(played.begin(), played.end(), [](auto& f) { return isOneOf(f, kApplause); }));
    EXPECT_EQ(idle, c.music == 1 && spa ? 1 : 0) << "only the spa has an idle prompt, and only with sound";
    EXPECT_EQ(timesPlayed("towel wipe single.mp3"), c.music);
    EXPECT_EQ(rub != 0, c.music == 1);
    EXPECT_EQ(timesPlayed("Partical.mp3"), c.music);
    EXPECT_EQ(applause, c.music == 1 && !spa ? 1 : 0) << "the spa's burst has no applause voice";

    // From here on the checks do not depend on the switch: muting must take away the sound and
    // leave the picture.
    ParticleSystem* burst = scene->finishParticles.get();
    ASSERT_NE(burst, nullptr) << "the burst shows whatever the sound switch";
    EXPECT_EQ(burst->parent(), scene);
    EXPECT_EQ(burst->zOrder(), 22);
    EXPECT_GT(burst->particleCount(), 0);
    EXPECT_EQ(burst->position(), solvane::design(384, 512));
}

// The two hair cases use styles 1 and 3, which draw their applause voice from different random
// sources, so both ways run under the switch, one muted and one with sound.
INSTANTIATE_TEST_SUITE_P(Switch, FrameSoundSwitch,
                         ::testing::Values(SoundCase{"SpaMuted", 0, &solvane::kSpaFrame},
                                           SoundCase{"SpaSoundOn", 1, &solvane::kSpaFrame},
                                           SoundCase{"HairMuted", 0, &solvane::hairStyle(1).traits.frame},
                                           SoundCase{"HairSoundOn", 1, &solvane::hairStyle(3).traits.frame}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- leaving --------------------------------------------------------------------------------------

enum class Press { Button, Key };

// Two presses in a row, by on-screen button or by key. The four combinations cover both ways in,
// since a guard on one of them alone would let the mixed pairs through.
struct LeaveCase {
    const char* name;
    Press first, second;
};
std::ostream& operator<<(std::ostream& os, const LeaveCase& c) {
    return os << c.name;
}

class FrameLeaving : public Frame, public ::testing::WithParamInterface<LeaveCase> {
  protected:
    // Touches go to the centre of the back button, looked up anew for each press. The second press
    // therefore lands on the button even though it is disabled by then.
    void press(TinyPlayScene* scene, Press how) {
        if (how == Press::Key) {
            driver().backKey();
            return;
        }
        Vec2 at = driver().centreOf(scene->backMenuItem);
        driver().touchBegan(at);
        driver().touchEnded(at);
    }
};

TEST_P(FrameLeaving, TwoQuickPressesReplaceTheSceneOnce) {
    TinyPlayScene* scene = open(solvane::hairStyle(1).traits.frame);
    driver().step(1.5f);
    // Drops the opening voice and other earlier sounds, leaving just the button sound to count.
    AudioEngine::instance().clearEvents();

    press(scene, GetParam().first);
    ASSERT_TRUE(selectionIsNext());
    // Remembered so that the second press can be judged by identity: another selection scene would
    // look the same but have a different address.
    Scene* chosen = Director::instance().nextScene();
    // Leaving switches off the button, the touches and the keypad together. If one of them stayed
    // on, a second press could come in that way before the next frame.
    EXPECT_FALSE(scene->backMenuItem->isEnabled());
    EXPECT_FALSE(scene->isTouchEnabled());
    EXPECT_FALSE(scene->isKeypadEnabled());

    press(scene, GetParam().second);
    EXPECT_EQ(Director::instance().nextScene(), chosen) << "a second press must not make a second scene";
    EXPECT_EQ(timesPlayed("other Button_2.mp3"), 1);
    driver().frame();
    EXPECT_EQ(Director::instance().runningScene(), chosen);
}

INSTANTIATE_TEST_SUITE_P(Presses, FrameLeaving,
                         ::testing::Values(LeaveCase{"ButtonButton", Press::Button, Press::Button},
                                           LeaveCase{"KeyKey", Press::Key, Press::Key},
                                           LeaveCase{"ButtonKey", Press::Button, Press::Key},
                                           LeaveCase{"KeyButton", Press::Key, Press::Button}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Frame, OnlyTheSpaWritesItsBackKeyLine) {
    for (const FrameTraits* traits : {&solvane::kSpaFrame, &solvane::hairStyle(1).traits.frame}) {
        // A new capture for each scene, so the line written by the spa cannot be found again
        // during the hair scene's turn.
        LogCapture log;
        open(*traits);
        driver().backKey();
        EXPECT_EQ(log.contains("hi am back key"), traits == &solvane::kSpaFrame);
        // Completes the change to the selection scene, so the next open() starts from a settled
        // running scene.
        driver().frame();
    }
}

// --- the idle prompt ------------------------------------------------------------------------------

TEST_F(Frame, IdleTickStaysSilentWhileAToolIsHeldAndMaySpeakAfterRelease) {
    TinyPlayScene* spa = open(solvane::kSpaFrame);
    // A held tool makes the idle tick pass in silence; the tick is neither stopped nor put off.
    spa->isToolHeld = 1;
    driver().step(50.1f);
    auto played = effectsPlayed();
    EXPECT_TRUE(std::none_of(played.begin(), played.end(), [](auto& f) { return isOneOf(f, kIdlePrompts); }));

    spa->isToolHeld = 0;
    AudioEngine::instance().clearEvents();
    // Another 50 s contain exactly one further tick, and nothing else may play in that time, so
    // the whole list must be a single prompt.
    driver().step(50.0f);
    played = effectsPlayed();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(isOneOf(played.front(), kIdlePrompts));
}

// --- the frame's buttons --------------------------------------------------------------------------

struct ButtonsCase {
    const char* name;
    const FrameTraits* traits;
    int width, height;
    // Already multiplied by the base scales of this window, and compared for exact equality.
    Vec2 menuAt; // window units
};
std::ostream& operator<<(std::ostream& os, const ButtonsCase& c) {
    return os << c.name;
}

// Does not use the Frame fixture, because each case needs an engine with its own window size and
// the test creates it itself.
class FrameButtons : public ::testing::TestWithParam<ButtonsCase> {};

TEST_P(FrameButtons, HidingAndShowingPutsTheBackMenuExactlyBack) {
    const ButtonsCase& c = GetParam();
    testsupport::HeadlessEngine engine(c.width, c.height);
    auto scene = Scene::create();
    auto layer = makeRef<TinyPlayScene>(*c.traits);
    layer->build();
    scene->addChild(layer);
    Director::instance().runWithScene(scene);
    EXPECT_EQ(layer->backMenu->position(), c.menuAt);
    // Taken before hiding. Afterwards the menu is far away, and the centre of its item would no
    // longer be the spot a player sees and touches.
    const Vec2 buttonAt = TestDriver::centreOf(layer->backMenuItem);

    layer->hide_btn_all();
    EXPECT_FALSE(layer->backMenu->isVisible());
    EXPECT_FALSE(layer->nextButton->isVisible());
    EXPECT_EQ(layer->backMenu->position(), (Vec2{1e10f, 1e10f}));
    // Touches the old place of the button. No scene may be queued, which shows that the button is
    // gone for input as well as for the eye.
    engine.driver.touchBegan(buttonAt);
    engine.driver.touchEnded(buttonAt);
    EXPECT_EQ(Director::instance().nextScene(), nullptr) << "a hidden back button cannot be pressed";

    layer->Display_btn_all();
    EXPECT_TRUE(layer->backMenu->isVisible());
    EXPECT_TRUE(layer->nextButton->isVisible());
    // Exact equality rules out a menu that is shifted by a large offset and back. Near 1e10
    // neighbouring floats are 1024 apart, so adding and subtracting such an offset would lose the
    // 70 altogether.
    EXPECT_EQ(layer->backMenu->position(), c.menuAt);
}

// On the tall phone the base scales are 720 / 768 = 0.9375 and 1280 / 1024 = 1.25; on the tablet
// both are 2, so (70, 847) becomes (140, 1694).
INSTANTIATE_TEST_SUITE_P(
    Places, FrameButtons,
    ::testing::Values(
        ButtonsCase{"Spa", &solvane::kSpaFrame, 768, 1024, {70, 947}},
        ButtonsCase{"Hair", &solvane::hairStyle(1).traits.frame, 768, 1024, {70, 847}},
        ButtonsCase{"SpaOnATallPhone", &solvane::kSpaFrame, 720, 1280, {70 * 0.9375f, 947 * 1.25f}},
        ButtonsCase{"HairOnATablet", &solvane::hairStyle(3).traits.frame, 1536, 2048, {140, 1694}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- hints and the indicator ----------------------------------------------------------------------

TEST_F(Frame, StopHandEndsARunningHintAndALaterRequestRunsAgain) {
    TinyPlayScene* hair = open(solvane::hairStyle(1).traits.frame);
    // A hair scene shows its first hint at 1.7 s, so at 1.8 s the hand is in the middle of its
    // path.
    driver().step(1.8f);
    ASSERT_TRUE(hair->hintHand->isVisible());
    hair->stop_hand();
    EXPECT_FALSE(hair->hintHand->isVisible());
    // Hiding the hand is not enough: an action left running would go on moving it and interfere
    // with the next hint.
    EXPECT_EQ(hair->hintHand->numberOfRunningActions(), 0);

    hair->scheduleHint(0.5f);
    driver().step(0.3f);
    hair->scheduleHint(0.5f); // renews the pending request
    driver().step(0.3f);
    // The first request would have been due at 0.5 s, but its renewal at 0.3 s moved that to 0.8
    // s. At 0.6 s the count is therefore still the 1 from the opening hint, and at 0.9 s it is 2:
    // one hint for two requests.
    EXPECT_EQ(hair->hintsShown, 1);
    driver().step(0.3f);
    EXPECT_EQ(hair->hintsShown, 2);
}

TEST_F(Frame, AHintPathGlidesThroughItsPointsSeparateMovesJumpToEachStart) {
    TinyPlayScene* spa = open(solvane::kSpaFrame);
    driver().step(3.5f); // past the scene's own first hint
    // As one path the points make three legs of a second each. As separate moves they are taken in
    // pairs, 1 to 2 and 3 to 4, with a jump in between and two seconds in all.
    const Vec2 points[4] = {{100, 100}, {200, 300}, {500, 100}, {600, 300}};
    for (bool separate : {false, true}) {
        SCOPED_TRACE(separate ? "separate moves" : "one path");
        if (separate)
            spa->playHintMoves(points);
        else
            spa->playHintPath(points);
        EXPECT_TRUE(spa->hintHand->isVisible());
        driver().step(1.0f);
        // After one second the hand is at the second point; a path then glides on, moves jump.
        EXPECT_NEAR(spa->hintHand->position().x, 200, 4);
        driver().frame();
        // One frame tells the two apart. The path covers 300 units in its second leg, so a
        // sixtieth of a second adds 5 and gives 205, while separate moves have jumped to the third
        // point at 500.
        EXPECT_NEAR(spa->hintHand->position().x, separate ? 500 : 205, 4);
        // What is left is one more move, or two more legs of the path.
        driver().step(separate ? 1.0f : 2.0f);
        EXPECT_FALSE(spa->hintHand->isVisible()) << "hidden at the end";
        EXPECT_EQ(spa->hintHand->position(), (Vec2{600, 300}));
    }
}

TEST_F(Frame, HideIndicatorParksTheMarkerOffScreen) {
    TinyPlayScene* hair = open(solvane::hairStyle(1).traits.frame);
    hair->Hide_indcator();
    // The parking place is in plain window units and does not go through the base scales.
    EXPECT_EQ(hair->indicatorSprite->position(), (Vec2{50000, 50000}));
}

// --- rub bursts -----------------------------------------------------------------------------------

TEST_F(Frame, RubBurstPlaysOnceUntilItEndsAndTheEndStopsEverySlot) {
    TinyPlayScene* hair = open(solvane::hairStyle(1).traits.frame);
    unsigned shower = 0, spray = 0;
    // The slots hold pointers to sound ids, not ids. That lets the end of a burst stop sounds
    // whose ids live in variables of the scene, here two locals of the test.
    hair->rubSoundIds[0] = &shower;
    hair->rubSoundIds[1] = &spray;
    driver().frame();
    AudioEngine::instance().clearEvents();

    // The first call takes the burst and sets rubSoundPlaying. The second finds it taken, so it
    // plays nothing and leaves spray at 0.
    hair->startRubBurst(shower, "SHOWER.mp3", 0.5f);
    hair->startRubBurst(spray, "hair spray.mp3", 0.5f);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"SHOWER.mp3"}) << "one burst at a time";
    EXPECT_EQ(hair->rubSoundPlaying, 1);
    *hair->rubSoundIds[3] = AudioEngine::instance().playEffect("dryer.mp3");
    // Slot 3 was not set by the test and already points at storage of its own, so it can be filled
    // directly to stand for a sound begun elsewhere.
    unsigned fourth = *hair->rubSoundIds[3];

    driver().step(0.6f);
    EXPECT_EQ(hair->rubSoundPlaying, 0);
    // Ids are gathered in the order of the stop calls, which follows the slots: shower from slot
    // 0, then the dryer from slot 3. The two slots between them hold 0 and are passed over.
    std::vector<unsigned> stopped;
    for (const AudioEvent& e : AudioEngine::instance().events())
        if (e.kind == AudioEvent::EffectStop) stopped.push_back(e.id);
    EXPECT_EQ(stopped, (std::vector<unsigned>{shower, fourth})) << "empty slots stop nothing";

    // The end of the burst cleared rubSoundPlaying, so the sound refused earlier is now accepted.
    hair->startRubBurst(spray, "hair spray.mp3", 0.5f);
    EXPECT_EQ(timesPlayed("hair spray.mp3"), 1) << "the next movement starts the next burst";
}

TEST_F(Frame, SpaBurstEndStopsOnlyItsTwoSlots) {
    TinyPlayScene* spa = open(solvane::kSpaFrame);
    // Fills all the slots, so the number of stops shows how many of them the spa's frame looks at
    // and not how many happened to be in use.
    for (unsigned* slot : spa->rubSoundIds) *slot = AudioEngine::instance().playEffect("rub.mp3");
    AudioEngine::instance().clearEvents();
    // Called directly as the end of a burst, without waiting for a timer.
    spa->startFaceSound();
    int stops = 0;
    for (const AudioEvent& e : AudioEngine::instance().events()) stops += e.kind == AudioEvent::EffectStop;
    EXPECT_EQ(stops, 2);
}

// --- bursts ---------------------------------------------------------------------------------------

TEST_F(Frame, FinishedBurstsLeaveTheScene) {
    TinyPlayScene* hair = open(solvane::hairStyle(1).traits.frame);
    driver().frame();
    // Counted after the first frame and compared again at the end, so bursts that stayed behind
    // would show as extra children.
    const size_t children = hair->children().size();
    for (int i = 0; i < 3; ++i) {
        hair->Partical();
        hair->partical1();
    }
    // Three rounds with one finish burst and one pop burst each make six. A new burst does not
    // push out the one before it.
    EXPECT_EQ(hair->children().size(), children + 6);
    // Weak pointers watch the last burst of each kind without keeping it alive. They turn empty
    // only if the scene and the frame have both let go of it.
    WeakPtr<ParticleSystem> finish = hair->finishParticles, pop = hair->popParticles;
    ASSERT_TRUE(finish);
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->zOrder(), 100);
    EXPECT_EQ(pop->position(), (Vec2{100, 200}));
    EXPECT_FLOAT_EQ(pop->scaleX(), solvane::baseScaleY()) << "the height scale is the one that stays";

    // Longer than both kinds of burst last, including the lifetime of their final particles.
    driver().step(10.0f);
    EXPECT_FALSE(finish) << "the burst is gone once its last particle is";
    EXPECT_FALSE(pop);
    EXPECT_EQ(hair->children().size(), children);
}

TEST_F(Frame, PopBurstIsSilentWhenTheSceneSaysSo) {
    TinyPlayScene* hair = open(solvane::hairStyle(1).traits.frame);
    driver().frame();
    AudioEngine::instance().clearEvents();
    hair->popBurst = {{300, 400}, true};
    hair->partical1();
    EXPECT_EQ(timesPlayed("Partical.mp3"), 0);
    // Changing the stored value is enough, because the frame asks popBurstPlace() anew for each
    // burst.
    hair->popBurst.silent = false;
    hair->partical1();
    EXPECT_EQ(timesPlayed("Partical.mp3"), 1);
}

// The applause voice by each frame's random source, against the source itself.
TEST_F(Frame, ApplauseVoiceFollowsTheFramesRandomSource) {
    // Each case pairs a frame with a function that works out the next n voices and also rewinds
    // the shared random source, so that the frame afterwards draws the same numbers.
    struct Case {
        const FrameTraits* traits;
        std::vector<std::string> (*expected)(int);
    };
    // Seeds the shared generator, draws the voices and seeds it again with the same number.
    // Without the second seed the frame would continue after these n draws and the lists would
    // differ.
    auto fromRandom32 = [](int n) {
        Random::instance().seed(99);
        std::vector<std::string> v;
        for (int i = 0; i < n; ++i) v.push_back(kApplause[Random::instance().next32() & 3]);
        Random::instance().seed(99);
        return v;
    };
    // Draws from a new generator of its own in the default state and puts the shared one back to
    // that state. The remainder modulo 4 picks the voice, where the function above takes the two
    // lowest bits.
    auto fromLrand48 = [](int n) {
        Lrand48 fresh;
        std::vector<std::string> v;
        for (int i = 0; i < n; ++i) v.push_back(kApplause[fresh.next() % 4]);
        Random::instance().lrand().seed();
        return v;
    };
    // The unary plus turns a lambda without captures into a plain function pointer, which is the
    // type of the field.
    for (Case c : {Case{&solvane::hairStyle(1).traits.frame, +fromRandom32},
                   Case{&solvane::hairStyle(3).traits.frame, +fromLrand48}}) {
        TinyPlayScene* hair = open(*c.traits);
        driver().frame();
        // Has to come after the opening frame and right before the bursts: it rewinds the source,
        // and any draw in between would shift the sequence.
        auto expected = c.expected(12);
        AudioEngine::instance().clearEvents();
        for (int i = 0; i < 12; ++i) hair->Partical();
        std::vector<std::string> voices;
        // Keeps just the applause voices, since each burst also plays its own sound.
        for (auto& f : effectsPlayed())
            if (isOneOf(f, kApplause)) voices.push_back(f);
        EXPECT_EQ(voices, expected);
    }
}

// Styles 3 to 5 draw from lrand48, never seeded: every start of the application hears the same voices.
TEST(FrameApplause, StylesThreeToFiveSpeakTheSameVoicesInEveryFreshProcess) {
    // The test has two roles. Started normally it runs itself twice as a child process and
    // compares the results; with this variable set it is the child, writes the voices it hears to
    // the named file and returns.
    if (const char* out = std::getenv("SOLVANE_APPLAUSE_OUT")) {
        testsupport::HeadlessEngine engine;
        // No fixture is at work here, so the globals are put into their starting state by hand
        // before the scene reads them.
        solvane::resetGlobals();
        auto scene = Scene::create();
        auto layer = makeRef<TinyPlayScene>(solvane::hairStyle(3).traits.frame);
        layer->build();
        scene->addChild(layer);
        Director::instance().runWithScene(scene);
        // Sixteen bursts without seeding anything, so the voices show the generator's state at
        // process start.
        for (int i = 0; i < 16; ++i) layer->Partical();
        std::ofstream file(out);
        for (auto& e : AudioEngine::instance().events())
            if (e.kind == AudioEvent::EffectPlay && isOneOf(e.file, kApplause)) file << e.file << "\n";
        return;
    }

    // Starts this test program again, limited to this one test, and returns true only if it ran
    // and ended normally with status 0.
    auto runFreshProcess = [](const std::string& outFile) {
        // Must match the suite and test name above. After a rename on one side the child would no
        // longer run this test and no voices would be written.
        std::string filter =
            "--gtest_filter=FrameApplause.StylesThreeToFiveSpeakTheSameVoicesInEveryFreshProcess";
        std::string outVar = "SOLVANE_APPLAUSE_OUT=" + outFile;
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.push_back(outVar);
        std::vector<char*> envp, argv;
        // The pointers are taken after the last push_back into env, because a growing vector moves
        // its strings and would leave earlier pointers dangling. The list must end with a null
        // pointer.
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        // The test's own file by name: under an emulator /proc/self/exe reads as the emulated program
        // but runs the emulator, which must be started by name (there is no binfmt handler for it).
        char self[4096] = {};
        // readlink does not add a terminating zero. The zeroed buffer and the length reduced by
        // one make sure that there is one.
        if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return false;
        argv = {self, filter.data(), nullptr};
#ifdef SOLVANE_TEST_EMULATOR
        std::string emulator = SOLVANE_TEST_EMULATOR;
        // With the emulator in front, argv[0] is the program to start and the test's own path
        // becomes its first argument.
        argv.insert(argv.begin(), emulator.data());
#endif
        pid_t pid = 0;
        // posix_spawn returns an error number instead of setting errno, and 0 means success. It
        // takes argv[0] as a path and does not search PATH.
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return false;
        int status = 0;
        // A child killed by a signal has no exit status, so WIFEXITED is checked before
        // WEXITSTATUS is read.
        return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    // A file that cannot be opened gives an empty list, which the check for 16 lines turns into a
    // failure.
    auto readLines = [](const std::string& path) {
        std::vector<std::string> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    };

    std::string dir = testsupport::freshDir("applause");
    ASSERT_TRUE(runFreshProcess(dir + "first.txt"));
    ASSERT_TRUE(runFreshProcess(dir + "second.txt"));
    auto first = readLines(dir + "first.txt"), second = readLines(dir + "second.txt");
    ASSERT_EQ(first.size(), 16u);
    EXPECT_EQ(first, second);
    Lrand48 neverSeeded;
    // One generator runs through the whole loop, so the voices must match its first 16 draws in
    // order, not merely come from the same set.
    for (const std::string& voice : first) EXPECT_EQ(voice, kApplause[neverSeeded.next() % 4]);
    // Guards against a false pass: a frame that always chose the same voice would also give two
    // equal files.
    EXPECT_GT(std::set<std::string>(first.begin(), first.end()).size(), 1u) << "the voices vary within a run";
}

// --- the hair scenes' un-squeeze ------------------------------------------------------------------

TEST_F(Frame, HairScenesUndoABannerSqueezeEveryFrameTheSpaKeepsIt) {
    for (const FrameTraits* traits : {&solvane::kSpaFrame, &solvane::hairStyle(1).traits.frame}) {
        open(*traits);
        driver().frame();
        // Fetched after the frame, when the scene just opened is sure to be the running one.
        Scene* running = Director::instance().runningScene();
        // Sets the squeeze directly on the scene. One frame later a frame with undoVerticalSqueeze
        // must be back at 1, and the spa must still be at 0.9.
        running->setScaleY(0.9f);
        driver().frame();
        EXPECT_FLOAT_EQ(running->scaleY(), traits->undoVerticalSqueeze ? 1.0f : 0.9f);
    }
}

} // namespace
