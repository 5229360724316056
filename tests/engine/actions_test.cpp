// Actions stepped the way the director steps them: timing at combinator boundaries, easing curves,
// instant actions, stopping, and callbacks that tear down their own nodes.
// Depends on the engine core (actions, nodes, sprites, the director's action manager).
#include "core/action.h"
#include "core/director.h"
#include "core/node.h"
#include "core/render.h"
#include "core/sprite.h"
#include "support/null_render_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace eng;

// Each test gets a root that was entered by hand and one child to act on. Time moves only when a
// test calls step or stepFor, so every expected value follows from the sum of the steps.
class ActionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::instance().reset();
        // The root is entered before the child is added, because actions advance only on nodes of
        // a running tree; without onEnter the steps would move nothing.
        root = Node::create();
        root->onEnter();
        node = root->addChild(Node::create());
    }
    void TearDown() override {
        // Dropping the root releases the fixture's hold on the tree, so the raw pointer node must
        // not be used from here on.
        root = nullptr;
        Director::instance().reset();
    }
    // This updates the action manager alone, with no director frame around it, so dt reaches the
    // actions exactly as the test gives it.
    static void step(float dt) { Director::instance().actionManager().update(dt); }
    static void stepFor(float seconds, float dt) {
        // The half step keeps float rounding in t from adding or losing a step: 0.25 s at 1/60 s
        // gives 15 steps, as the check passes at t = 14/60 (0.242 < 0.25) and fails at 15/60
        // (0.258).
        for (float t = 0; t + dt * 0.5f < seconds; t += dt) step(dt);
    }

    RefPtr<Node> root;
    // Not owned here: the root holds the node, and this pointer is good only as long as the root
    // lives.
    Node* node = nullptr;
};

void expectAt(const Node* n, Vec2 p, const char* when) {
    EXPECT_NEAR(n->position().x, p.x, 1e-3) << when;
    EXPECT_NEAR(n->position().y, p.y, 1e-3) << when;
}

// --- as the title scene uses them ---------------------------------------------------------------

// The title flies in after a pause, overshoots its place with back-out easing, grows to full size and
// wiggles; a frame is 1/60 s.
TEST_F(ActionsTest, TitleEntranceFliesInOvershootsAndSettles) {
    node->setPosition(4, 4);
    node->setScale(0);
    const Vec2 place{400, 760};
    // The whole run lasts 0.3 + 0.7 + 0.3 + 3 × 0.2 = 1.9 s. The easing wraps only the move, so
    // the scale grows evenly and does not overshoot, and the three turns add up to -5 + 10 - 5 =
    // 0.
    node->runAction(sequence({delayTime(0.3f), spawn({easeBackOut(moveTo(0.7f, place)), scaleTo(0.7f, 1)}),
                              delayTime(0.3f), rotateBy(0.2f, -5), rotateBy(0.2f, 10), rotateBy(0.2f, -5)}));

    stepFor(0.25f, 1 / 60.0f);
    expectAt(node, {4, 4}, "during the first pause");

    float furthestX = 0;
    // 45 frames are 0.75 s, which takes the clock from 0.25 s to 1.0 s, just where the fly-in
    // ends. The furthest x has to be collected on the way, since the overshoot is gone by then:
    // half-way through the move, x is about 4 + 396 × 1.0877 = 434.7.
    for (int frame = 0; frame < 45; ++frame) {
        step(1 / 60.0f);
        furthestX = std::max(furthestX, node->position().x);
    }
    EXPECT_GT(furthestX, place.x + 1) << "back-out passes the place before it settles";
    expectAt(node, place, "after the fly-in");
    EXPECT_NEAR(node->scale(), 1, 1e-4);

    // The clock reaches 1.5 s, 0.2 s into the wiggle and so near -5 degrees; the next half second
    // passes the end at 1.9 s.
    stepFor(0.5f, 1 / 60.0f);
    EXPECT_NE(node->rotation(), 0) << "wiggling";
    stepFor(0.5f, 1 / 60.0f);
    EXPECT_NEAR(node->rotation(), 0, 1e-4);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

// --- easing curves ------------------------------------------------------------------------------

struct CurveCase {
    const char* name;
    std::function<float(float)> curve;
    float t, expected;
};

TEST(Easing, CurvesAtEndsAndKnownInnerPoints) {
    // These two helpers bind the curve's second parameter, so that curves with and without one fit
    // the same table.
    auto elastic = [](float p) { return [p](float t) { return easing::elasticInOut(t, p); }; };
    auto inOut = [](float r) { return [r](float t) { return easing::inOut(t, r); }; };
    // The inner points can be worked by hand: sineOut at 1/3 is sin 30° = 0.5, and inOut with rate
    // 2 at 0.25 is 0.5 × (2 × 0.25)² = 0.125, mirrored at 0.75 as 1 - 0.125. The elastic rows
    // differ in sign between periods 0.3 and 3, so a period that is ignored shows up.
    const CurveCase cases[] = {
        {"sineOut", easing::sineOut, 0, 0},
        {"sineOut", easing::sineOut, 1, 1},
        {"sineOut", easing::sineOut, 0.5f, 0.70710678f},
        {"sineOut", easing::sineOut, 1 / 3.0f, 0.5f},
        {"backOut", easing::backOut, 0, 0},
        {"backOut", easing::backOut, 1, 1},
        {"backOut", easing::backOut, 0.5f, 1.0876975f},
        {"elasticInOut 0.3", elastic(0.3f), 0, 0},
        {"elasticInOut 0.3", elastic(0.3f), 1, 1},
        {"elasticInOut 0.3", elastic(0.3f), 0.25f, -0.0078125f},
        {"elasticInOut 0.3", elastic(0.3f), 0.5f, 0.5f},
        {"elasticInOut 0.3", elastic(0.3f), 0.75f, 1.0078125f},
        {"elasticInOut 3", elastic(3), 0, 0},
        {"elasticInOut 3", elastic(3), 1, 1},
        {"elasticInOut 3", elastic(3), 0.25f, 0.0078125f},
        {"elasticInOut 3", elastic(3), 0.5f, 0.5f},
        {"elasticInOut 3", elastic(3), 0.75f, 0.9921875f},
        {"inOut 2", inOut(2), 0, 0},
        {"inOut 2", inOut(2), 1, 1},
        {"inOut 2", inOut(2), 0.25f, 0.125f},
        {"inOut 2", inOut(2), 0.5f, 0.5f},
        {"inOut 2", inOut(2), 0.75f, 0.875f},
        {"inOut 3", inOut(3), 0.25f, 0.0625f},
        {"inOut 3", inOut(3), 0.75f, 0.9375f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve(c.t), c.expected, 1e-6) << c.name << " at t = " << c.t;
}

struct EaseCase {
    const char* name;
    std::function<ActionPtr(ActionPtr)> wrap;
    // May be above 1: back-out stands at 1.0877 half-way, which puts a move of 100 at 108.77.
    float expectedFraction; // of the move, half-way through its time
};

TEST_F(ActionsTest, EaseActionsBendTheWrappedProgressAndEndOnTarget) {
    const EaseCase cases[] = {
        {"sineOut", easeSineOut, 0.70710678f},
        {"backOut", easeBackOut, 1.0876975f},
        {"elasticInOut", [](ActionPtr a) { return easeElasticInOut(std::move(a), 3); }, 0.5f},
        {"inOut", [](ActionPtr a) { return easeInOut(std::move(a), 3); }, 0.5f},
    };
    for (const auto& c : cases) {
        node->setPosition(0, 0);
        node->runAction(c.wrap(moveTo(2, {100, 0})));
        step(1);
        EXPECT_NEAR(node->position().x, 100 * c.expectedFraction, 1e-3) << c.name;
        // The second step uses up the 2 s. The end is compared far more strictly than the middle,
        // because an eased move must finish on its target and not merely near it.
        step(1);
        EXPECT_FLOAT_EQ(node->position().x, 100) << c.name;
        EXPECT_EQ(node->numberOfRunningActions(), 0) << c.name;
    }
    // A quarter of the way, where the in-out curves differ from linear.
    node->setPosition(0, 0);
    node->runAction(easeElasticInOut(moveTo(1, {100, 0}), 3));
    step(0.25f);
    // The curve gives 0.0078125 at a quarter, hence 0.78125 of 100; a linear move would be at 25.
    EXPECT_NEAR(node->position().x, 0.78125f, 1e-3);
}

// --- timing at combinator boundaries ------------------------------------------------------------

struct TimingCase {
    const char* name;
    // A factory and not an action, so each case builds its own when it is run.
    std::function<ActionPtr()> make;
    float dt;
    // The number of entries is also the number of steps taken, and the action must be finished
    // after the last one, so a case needs enough entries to cover its whole duration.
    std::vector<Vec2> positions;  // after each step, from (0, 0)
    std::vector<float> rotations; // after each step; empty when not checked
};

TEST_F(ActionsTest, TimingAtSequenceSpawnAndRepeatBoundaries) {
    const TimingCase cases[] = {
        {"sequence hands leftover time on",
         [] {
             // The second step ends at 0.6 s: the first move is complete and the 0.1 s left over
             // goes to the second, 0.1 / 0.5 × 100 = 20. If the leftover were dropped, y would
             // still be 0 there.
             return sequence({moveBy(0.5f, {100, 0}), moveBy(0.5f, {0, 100})});
         },
         0.3f,
         {{60, 0}, {100, 20}, {100, 80}, {100, 100}},
         {}},
        {"one step spanning a short first part",
         [] {
             return sequence({moveBy(0.25f, {100, 0}), moveBy(1, {0, 100})});
         },
         0.5f,
         {{100, 25}, {100, 75}, {100, 100}},
         {}},
        {"a whole child skipped within one step",
         [] {
             // At 0.7 s both short moves are over without having had a step of their own, yet each
             // must leave its full 10 behind; the third has had 0.5 of its 1 s, so x = 10 + 50.
             return sequence({moveBy(0.1f, {10, 0}), moveBy(0.1f, {0, 10}), moveBy(1, {100, 0})});
         },
         0.7f,
         {{60, 10}, {110, 10}},
         {}},
        {"spawn gives each child its own progress",
         [] {
             // The turn runs on its own 0.5 s and not on the spawn's 1 s: after 0.3 s it is at 0.3
             // / 0.5 × 90 = 54, and it then holds 90 while the move goes on.
             return spawn({moveBy(1, {100, 0}), rotateBy(0.5f, 90)});
         },
         0.3f,
         {{30, 0}, {60, 0}, {90, 0}, {100, 0}},
         {54, 90, 90, 90}},
        {"sequence after a spawn starts at the spawn's longest child",
         [] {
             return sequence({spawn({moveBy(0.5f, {100, 0}), rotateBy(0.25f, 90)}), moveBy(0.5f, {0, 100})});
         },
         0.25f,
         {{50, 0}, {100, 0}, {100, 50}, {100, 100}},
         {90, 90, 90, 90}},
        {"repeat restarts from where the last round ended",
         [] {
             // Each round adds to the place the last one reached. At 0.8 s one round is done and
             // the second is 0.3 s in, so x = 10 + 6 = 16; the last step passes the end at 1.5 s
             // and stops at 30.
             return repeat(moveBy(0.5f, {10, 0}), 3);
         },
         0.4f,
         {{8, 0}, {16, 0}, {24, 0}, {30, 0}},
         {}},
        {"repeat of a sequence",
         [] {
             // A round lasts 0.5 s, so the second step, at 0.75 s, finishes round one and also the
             // first half of round two: (10, 10) + (10, 0).
             return repeat(sequence({moveBy(0.25f, {10, 0}), moveBy(0.25f, {0, 10})}), 2);
         },
         0.375f,
         {{10, 5}, {20, 10}, {20, 20}},
         {}},
        {"delay then move",
         [] {
             return sequence({delayTime(0.5f), moveTo(0.5f, {40, 40})});
         },
         0.25f,
         {{0, 0}, {0, 0}, {20, 20}, {40, 40}},
         {}},
    };
    for (const auto& c : cases) {
        // The table counts from the origin, and most rows move relative to where the node is, so
        // what the previous case left must be cleared.
        node->setPosition(0, 0);
        node->setRotation(0);
        Action* a = node->runAction(c.make());
        ASSERT_NE(a, nullptr) << c.name;
        for (size_t i = 0; i < c.positions.size(); ++i) {
            step(c.dt);
            std::string when = std::string(c.name) + ", step " + std::to_string(i + 1);
            expectAt(node, c.positions[i], when.c_str());
            if (!c.rotations.empty()) {
                EXPECT_NEAR(node->rotation(), c.rotations[i], 1e-3) << when;
            }
        }
        EXPECT_EQ(node->numberOfRunningActions(), 0) << c.name << " finishes at its last step";
    }
}

TEST_F(ActionsTest, InstantActionsTakeEffectInTheUpdateThatFirstStepsThem) {
    node->runAction(hide());
    node->runAction(moveTo(0, {7, 8}));
    node->runAction(scaleTo(0, 2, 3));
    EXPECT_TRUE(node->isVisible()) << "nothing happens before the first update";
    step(1 / 60.0f);
    EXPECT_FALSE(node->isVisible());
    expectAt(node, {7, 8}, "after one update");
    EXPECT_FLOAT_EQ(node->scaleX(), 2);
    EXPECT_FLOAT_EQ(node->scaleY(), 3);
    EXPECT_EQ(node->numberOfRunningActions(), 0);

    std::vector<std::string> calls;
    // The callback holds calls by reference and the label by value; the vector must outlive every
    // action made here.
    auto record = [&calls](const char* what) { return callFunc([&calls, what] { calls.push_back(what); }); };
    // Nothing in this sequence takes time, so all of it runs in order within one update, including
    // the three rounds of the finite repeat.
    node->runAction(sequence({record("a"), show(), record("b"), repeat(record("r"), 3), record("c")}));
    step(1 / 60.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "r", "r", "r", "c"}));
    EXPECT_TRUE(node->isVisible());

    // A callback right at the end of a move runs in the update that finishes the move.
    calls.clear();
    node->runAction(sequence({moveBy(0.5f, {1, 0}), record("end")}));
    step(0.5f);
    EXPECT_EQ(calls, std::vector<std::string>{"end"});
    step(0.5f);
    EXPECT_EQ(calls.size(), 1u) << "runs once";

    // Beside a longer action it runs at the start, and not again while the other goes on.
    calls.clear();
    node->runAction(spawn({moveBy(0.5f, {1, 0}), record("beside")}));
    // Three steps of 0.2 s go past the spawn's 0.5 s, so this also covers the update in which the
    // spawn ends.
    for (int i = 0; i < 3; ++i) step(0.2f);
    EXPECT_EQ(calls, std::vector<std::string>{"beside"});
}

// --- property actions ---------------------------------------------------------------------------

struct RotateCase {
    float from, to;
    float halfWay;
};

// The angle is interpolated as a plain number. From 350 to 10 it goes down through 180, not the
// short way over 360, and from 0 to 720 it makes two full turns.
TEST_F(ActionsTest, RotateToGoesStraightWithoutWrapping) {
    const RotateCase cases[] = {{0, 720, 360}, {720, 720, 720}, {-90, 90, 0}, {350, 10, 180}};
    for (const auto& c : cases) {
        node->setRotation(c.from);
        node->runAction(rotateTo(2, c.to));
        step(1);
        EXPECT_FLOAT_EQ(node->rotation(), c.halfWay) << c.from << " to " << c.to;
        step(1);
        EXPECT_FLOAT_EQ(node->rotation(), c.to) << c.from << " to " << c.to;
    }
}

TEST_F(ActionsTest, JumpByArcsAndLandsExactlyOnStartPlusDelta) {
    node->setPosition(10, 10);
    // Two jumps in 1 s take 0.5 s each. At 0.25 s the node is at the top of the first, (10 + 25,
    // 10 + 50), and at 0.5 s it is back on the ground at x = 60.
    node->runAction(jumpBy(1, {100, 0}, 50, 2));
    const Vec2 expected[] = {{35, 60}, {60, 10}, {85, 60}, {110, 10}};
    for (const auto& p : expected) {
        step(0.25f);
        expectAt(node, p, "jumping");
    }
    EXPECT_EQ(node->position(), Vec2(110, 10));

    node->runAction(jumpBy(0.9f, {-30, 20}, 80, 3));
    // Ten steps for a 0.9 s jump, one more than the arithmetic needs, since nine rounded steps of
    // 0.1 may fall just short. The landing is compared exactly: (110, 10) + (-30, 20).
    for (int i = 0; i < 10; ++i) step(0.1f);
    EXPECT_EQ(node->position(), Vec2(80, 30));
}

TEST_F(ActionsTest, ScaleToCapturesEachAxisAtStart) {
    node->setScale(1, 3);
    // One target serves both axes, but each starts from its own value: half-way, x has risen from
    // 1 to 1.5 while y has come down from 3 to 2.5.
    node->runAction(scaleTo(1, 2));
    step(0.5f);
    EXPECT_FLOAT_EQ(node->scaleX(), 1.5f);
    EXPECT_FLOAT_EQ(node->scaleY(), 2.5f);
    step(0.5f);
    EXPECT_FLOAT_EQ(node->scaleX(), 2);
    EXPECT_FLOAT_EQ(node->scaleY(), 2);
}

// --- repeat forever -----------------------------------------------------------------------------

TEST_F(ActionsTest, RepeatForeverRestartsWithLeftoverTime) {
    node->runAction(repeatForever(moveBy(1, {10, 0})));
    // The second step ends at 1.5 s, half a round into round two, hence 15. Starting each round
    // afresh without the leftover would give 10.
    const float expectedX[] = {7.5f, 15, 22.5f, 30, 37.5f};
    for (float x : expectedX) {
        step(0.75f);
        EXPECT_NEAR(node->position().x, x, 1e-3);
    }
    EXPECT_EQ(node->numberOfRunningActions(), 1) << "never done";
}

TEST_F(ActionsTest, RepeatForeverCountsRoundsWithinALongStepAndInstantOnesOncePerStep) {
    int delayed = 0, instant = 0;
    node->runAction(repeatForever(sequence({delayTime(0.25f), callFunc([&] { ++delayed; })})));
    // A round without duration uses up no time, so repeating it until the step is spent would
    // never end; it runs once per update instead. The timed one fits 1 / 0.25 = 4 rounds into the
    // first step.
    node->runAction(repeatForever(callFunc([&] { ++instant; })));
    step(1);
    EXPECT_EQ(delayed, 4);
    EXPECT_EQ(instant, 1);
    step(0.125f);
    step(0.125f);
    EXPECT_EQ(delayed, 5);
    EXPECT_EQ(instant, 3);
}

// --- stopping -----------------------------------------------------------------------------------

TEST_F(ActionsTest, StopOneByPointerOrTagAndStopAll) {
    Action* mover = node->runAction(moveBy(1, {100, 0}));
    auto spinner = rotateBy(1, 100);
    // The tag is set before the action is run, and it is what stopActionByTag finds it by later.
    spinner->setTag(7);
    node->runAction(spinner);
    node->runAction(scaleTo(1, 3));
    step(0.5f);
    EXPECT_EQ(node->numberOfRunningActions(), 3);

    node->stopAction(mover);
    node->stopActionByTag(7);
    EXPECT_EQ(node->numberOfRunningActions(), 1);
    step(0.25f);
    // A stopped action leaves its node where the last step put it, without jumping to the end. The
    // scale goes on from 2 to 2.5, three quarters of the way from 1 to 3.
    EXPECT_FLOAT_EQ(node->position().x, 50) << "stopped where it was";
    EXPECT_FLOAT_EQ(node->rotation(), 50);
    EXPECT_FLOAT_EQ(node->scale(), 2.5f) << "the other action goes on";

    node->stopAllActions();
    step(0.25f);
    EXPECT_FLOAT_EQ(node->scale(), 2.5f);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionsTest, ActionsOfANodeOutsideTheRunningTreeWait) {
    auto loose = Node::create();
    // An action can be run on a node that has not been entered; it is kept but does not advance.
    // Adding the node to the entered root sets it going, so x is 50 after the second step, not
    // 100.
    loose->runAction(moveBy(1, {100, 0}));
    step(0.5f);
    EXPECT_FLOAT_EQ(loose->position().x, 0);
    root->addChild(loose);
    step(0.5f);
    EXPECT_FLOAT_EQ(loose->position().x, 50) << "time spent outside does not count";
}

// --- callbacks that change the tree -------------------------------------------------------------

struct Tracked : Node {
    explicit Tracked(bool* destroyed) : destroyed_(destroyed) {}
    ~Tracked() override { *destroyed_ = true; }
    bool* destroyed_;
};

TEST_F(ActionsTest, CallbackRemovingItsOwnNodesParentMidSequence) {
    for (bool cleanup : {true, false}) {
        bool parentGone = false, childGone = false;
        // The temporary reference is given up after the call, so the tree alone owns the node.
        // Both raw pointers are dead once the callback has run and the update is over.
        auto* parent = root->addChild(makeRef<Tracked>(&parentGone));
        auto* child = parent->addChild(makeRef<Tracked>(&childGone));
        int after = 0;
        child->runAction(sequence({moveBy(0.1f, {5, 0}),
                                   callFunc([parent, cleanup] { parent->removeFromParent(cleanup); }),
                                   callFunc([&after] { ++after; }), moveBy(0.1f, {5, 0})}));
        // A second action on the same child means the manager still has an entry for that node
        // when the callback takes it out of the tree.
        child->runAction(rotateBy(1, 90));
        // The same update walks on to another node's action after the tree lost the pair.
        node->runAction(moveBy(1, {1, 0}));
        // The step goes 0.05 s beyond the first move, so the removal happens in the middle of an
        // update, with time left for the rest of the sequence. Without cleanup the next callback
        // still runs in that update; with it, it does not.
        step(0.15f);
        EXPECT_TRUE(parentGone) << "cleanup " << cleanup;
        EXPECT_TRUE(childGone) << "cleanup " << cleanup;
        EXPECT_EQ(after, cleanup ? 0 : 1) << "with cleanup the rest of the sequence ends at once";
        // One more update after both nodes are gone: the manager must have dropped their actions,
        // while the bystander's 1 s move is still running.
        step(0.15f);
        EXPECT_EQ(Director::instance().actionManager().numberOfRunningActionsInTarget(node), 1);
        node->stopAllActions();
    }
}

TEST_F(ActionsTest, CallbackStoppingAllActionsMidSequence) {
    int later = 0;
    // One action is added before the sequence that stops everything and one after it, so the stop
    // hits entries on both sides of the one being stepped.
    node->runAction(rotateBy(1, 90));
    node->runAction(sequence({moveBy(0.1f, {10, 0}), callFunc([this] { node->stopAllActions(); }),
                              callFunc([&later] { ++later; }), moveBy(0.1f, {10, 0})}));
    node->runAction(scaleTo(1, 5));
    step(0.15f);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
    // The values are read after the stop and only compared with themselves later, so the test does
    // not fix how far the neighbouring actions got in the update that was cut short.
    const float x = node->position().x, rotation = node->rotation(), scale = node->scale();
    step(0.15f);
    EXPECT_FLOAT_EQ(node->position().x, x);
    EXPECT_FLOAT_EQ(node->rotation(), rotation);
    EXPECT_FLOAT_EQ(node->scale(), scale);
}

TEST_F(ActionsTest, DroppingAnActionThatOwnsANodeEndsThatNodesActions) {
    for (bool byFinishing : {true, false}) {
        bool gone = false;
        auto owned = makeRef<Tracked>(&gone);
        // The node is never put in a tree, so its two actions wait in the manager. They do not
        // keep it alive: it goes as soon as the callback that holds it is dropped.
        owned->runAction(moveBy(1, {1, 0}));
        owned->runAction(rotateBy(1, 1));
        // The callback's function holds the only reference to the node.
        Action* owner = node->runAction(sequence({delayTime(0.25f), callFunc([keep = owned] {})}));
        // Gives up the test's own reference, leaving the copy captured by the callback as the last
        // one.
        owned = nullptr;
        if (byFinishing) {
            // The sequence finishes in this update, so the node is destroyed, and its own actions
            // with it, while the manager is still at work on the owner.
            step(0.25f);
        } else {
            node->stopAction(owner);
        }
        EXPECT_TRUE(gone) << (byFinishing ? "finished" : "stopped");
        EXPECT_EQ(node->numberOfRunningActions(), 0);
        // A further update shows that nothing of the destroyed node is left to be stepped.
        step(0.25f);
    }
}

TEST_F(ActionsTest, ActionsRunFromACallbackStartOnTheNextUpdate) {
    auto* other = root->addChild(Node::create());
    // The new move has no duration and would show at once if it were stepped, so x still being 0
    // after the first update proves that it was not.
    node->runAction(callFunc([other] { other->runAction(moveBy(0, {3, 0})); }));
    step(0.1f);
    EXPECT_FLOAT_EQ(other->position().x, 0);
    step(0.1f);
    EXPECT_FLOAT_EQ(other->position().x, 3);
}

// --- sprite-frame animation ---------------------------------------------------------------------

class AnimateTest : public ActionsTest {
  protected:
    void SetUp() override {
        // The base goes first, since it resets the director and makes the root the sprite is added
        // to. The pictures are then put in the cache before a sprite asks for one by name.
        ActionsTest::SetUp();
        Director::instance().setRenderDevice(&device);
        for (const char* name : {"idle.png", "f1.png", "f2.png", "f3.png"})
            Director::instance().textureCache().addImageData({1, 2, 3}, name);
        sprite = root->addChild(Sprite::create("idle.png"));
    }
    void TearDown() override {
        ActionsTest::TearDown();
        // The device is a member of this fixture, so the director must let go of it before the
        // fixture is destroyed.
        Director::instance().setRenderDevice(nullptr);
    }
    // Takes any bytes as a picture: the cache is filled by name, nothing is decoded.
    testsupport::NullRenderDevice device;
    Sprite* sprite = nullptr;
};

TEST_F(AnimateTest, ShowsEachFrameForItsDelayAndOptionallyRestores) {
    for (bool restore : {false, true}) {
        sprite->runAction(animate({"f1.png", "f2.png", "f3.png"}, 0.1f, restore));
        // The steps end at 0.06, 0.12, 0.18 and 0.24 s while the picture changes at 0.1 and 0.2 s,
        // so f2 is seen twice and no check falls on a change.
        const char* expected[] = {"f1.png", "f2.png", "f2.png", "f3.png"};
        for (const char* frame : expected) {
            step(0.06f);
            EXPECT_EQ(sprite->pictureFile(), frame) << "restore " << restore;
        }
        step(0.1f);
        EXPECT_EQ(sprite->pictureFile(), restore ? "idle.png" : "f3.png");
        EXPECT_EQ(sprite->numberOfRunningActions(), 0);
        // Restoring means going back to the picture shown at the start, so the second round needs
        // the sprite on idle.png again and not on the f3.png left by the first.
        sprite->setTextureFile("idle.png");
    }
}

TEST_F(AnimateTest, LeavesNodesThatAreNotSpritesAlone) {
    // The move without duration serves as a marker: it can run only once the sequence has got past
    // the animation's 2 × 0.1 s on a node that has no picture to change.
    node->runAction(sequence({animate({"f1.png", "f2.png"}, 0.1f), moveBy(0, {1, 0})}));
    step(0.25f);
    EXPECT_FLOAT_EQ(node->position().x, 1) << "takes its time and ends";
}

} // namespace
