// The scheduler as scenes use it: one-shot callbacks renewed instead of doubled, repeating ones,
// waiting while a node is off the running tree, and callbacks that replace the scene or destroy their node.
// Depends on the engine core (scheduler, nodes, layers, the director's frame loop).
#include "core/director.h"
#include "core/layer.h"
#include "core/node.h"
#include "core/scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace eng;

// Drives the scheduler with fixed time steps and compares what ran, and when, with hand-counted
// ticks. The first test goes through the director's frame loop; the fixture tests call the
// scheduler's update directly on a small node tree that was entered by hand. Both use the one
// scheduler the director owns, so leftovers of one test would show up in the next unless the
// director is reset around it. Probe nodes count their callbacks and can report their own
// destruction, which lets the tests check lifetime as well as timing.
Scheduler& scheduler() {
    return Director::instance().scheduler();
}

// A layer with member callbacks, counting what ran.
struct Probe : Layer {
    // The flag is optional and is written from the destructor, so the bool passed in must outlive
    // the node.
    explicit Probe(bool* destroyed = nullptr) : destroyed_(destroyed) {}
    ~Probe() override {
        if (destroyed_) *destroyed_ = true;
    }
    void beat() { ++beats; }
    void fire() { ++fired; }
    // Runs as a callback of the scene it replaces. The new scene gets a Probe without a destroyed
    // flag, so only the old one reports its end.
    void openLevel() {
        auto next = Scene::create();
        next->addChild(makeRef<Probe>());
        Director::instance().replaceScene(next);
    }
    int beats = 0, fired = 0;
    bool* destroyed_;
};

// --- through the director, as a scene uses it ---------------------------------------------------

// A title-like scene: an attention cycle every 2 s, a one-shot after 0.5 s, an action, and a button
// that leaves for the next scene 1 s after it was pressed. Frames of 0.25 s.
TEST(SchedulerThroughDirector, SceneCallbacksRunUntilTheSceneIsReplaced) {
    Director& d = Director::instance();
    d.reset();
    bool titleGone = false;
    {
        // The local reference has to be gone before the swap, hence the inner block: while it
        // lived, the old scene could not be destroyed and titleGone would stay false.
        auto scene = Scene::create();
        auto* title = scene->addChild(makeRef<Probe>(&titleGone));
        d.runWithScene(scene);
        title->schedule(&Probe::beat, 2);
        title->scheduleOnce(&Probe::fire, 0.5f);
        title->runAction(repeatForever(rotateBy(1, 90)));
    }
    // A borrowed pointer into the running scene. It dangles once the scene is swapped, so nothing
    // below the swap may use it.
    auto* title = static_cast<Probe*>(d.runningScene()->children()[0].get());
    auto frames = [&d](int n) {
        for (int i = 0; i < n; ++i) d.mainLoop(0.25f, false);
    };

    // Two frames of 0.25 s make 0.5 s, exactly the one-shot's delay.
    frames(2);
    EXPECT_EQ(title->fired, 1) << "the one-shot ran at 0.5 s";
    // Eight frames so far make 2 s, one full interval of beat.
    frames(6);
    EXPECT_EQ(title->beats, 1) << "the cycle ran at 2 s";
    EXPECT_EQ(title->fired, 1) << "a one-shot runs once";

    // The button: the scene is replaced 1 s later, and the swap happens at the start of the next frame.
    title->scheduleOnce(&Probe::openLevel, 1);
    // Four frames make the 1 s delay, so openLevel runs within the last of them and the new scene
    // is still pending when the checks below look.
    frames(4);
    ASSERT_FALSE(titleGone) << "still running during the frame that asked for the swap";
    EXPECT_NE(d.nextScene(), nullptr);
    frames(1);
    EXPECT_TRUE(titleGone) << "the old scene and its callbacks and actions ended";
    EXPECT_EQ(scheduler().size(), 0u);
    // Another 4 s, two intervals of the old cycle: an entry left behind for the destroyed title
    // would come due here.
    frames(16);
    d.reset();
}

// --- one-shot callbacks -------------------------------------------------------------------------

class SchedulerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::instance().reset();
        root = Node::create();
        // Entering the root by hand makes it a running tree without any scene. Nodes that are not
        // running have their callbacks held back, so without this the probe's would not count
        // down.
        root->onEnter();
        probe = root->addChild(makeRef<Probe>());
    }
    void TearDown() override {
        // Releases the tree, and the probe with it, before the director is reset.
        root = nullptr;
        Director::instance().reset();
    }
    // Ticks of dt until the clock reaches `until` (seconds since the fixture started).
    void runUntil(float until, float dt) {
        // The half tick absorbs rounding in the summed clock. With dt 0.1 and until 0.6, a clock
        // near 0.5 still ticks (0.55 < 0.6) and one near 0.6 stops, whichever side of 0.6 the sum
        // landed on.
        while (clock + dt * 0.5f < until) {
            scheduler().update(dt);
            clock += dt;
        }
    }

    RefPtr<Node> root;
    // Borrowed: the root owns the node.
    Probe* probe = nullptr;
    // Advanced by runUntil alone; a direct update of the scheduler does not move it.
    float clock = 0;
};

TEST_F(SchedulerTest, SchedulingAPendingOneShotAgainRenewsItsDelay) {
    probe->scheduleOnce(&Probe::fire, 1);
    runUntil(0.6f, 0.1f);
    probe->scheduleOnce(&Probe::fire, 1);
    EXPECT_EQ(scheduler().size(), 1u) << "renewed, not doubled";

    struct Check {
        float at;
        int fired;
    };
    // Renewed at 0.6 s, the callback is due at 1.6 s. The first delay would have fired it at 1.0
    // s, and a doubled entry would show as 2 at 3.0 s. The check at 1.7 s leaves one tick for
    // rounding, as 0.1 has no exact float.
    const Check checks[] = {{1.0f, 0}, {1.5f, 0}, {1.7f, 1}, {3.0f, 1}};
    for (const auto& c : checks) {
        runUntil(c.at, 0.1f);
        EXPECT_EQ(probe->fired, c.fired) << "at " << c.at << " s";
    }
    EXPECT_FALSE(probe->isScheduled(&Probe::fire));
}

TEST_F(SchedulerTest, OneKeyPerTargetAndMember) {
    auto* other = root->addChild(makeRef<Probe>());
    probe->scheduleOnce(&Probe::fire, 0.5f);
    probe->scheduleOnce(&Probe::fire, 0.5f);
    probe->scheduleOnce(&Probe::beat, 0.5f);
    other->scheduleOnce(&Probe::fire, 0.5f);
    // Four requests leave three entries: the repeated one is merged, while another member or
    // another target makes a key of its own.
    EXPECT_EQ(scheduler().size(), 3u);
    runUntil(1, 0.25f);
    EXPECT_EQ(probe->fired, 1);
    EXPECT_EQ(probe->beats, 1);
    EXPECT_EQ(other->fired, 1);
}

TEST_F(SchedulerTest, DelayZeroRunsOnTheNextTickNotTheCurrentOne) {
    std::vector<std::string> log;
    probe->scheduleOnceKeyed(
        CallbackKey::named("first"),
        [&] {
            log.push_back("first");
            probe->scheduleOnceKeyed(
                CallbackKey::named("second"), [&] { log.push_back("second"); }, 0);
        },
        0);
    // The second callback is added while this tick is running. Were it picked up at once, both
    // names would be in the log already, and a callback renewing itself with delay 0 could keep a
    // tick from ending.
    scheduler().update(0.25f);
    EXPECT_EQ(log, std::vector<std::string>{"first"}) << "scheduled before the tick: runs in it";
    scheduler().update(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SchedulerTest, OneShotThatSchedulesItselfAgainCountsFromTheNextTick) {
    // The function captures itself by reference to renew itself, so this local must outlive the
    // ticks that may call it.
    std::function<void()> again = [&] {
        ++probe->fired;
        probe->scheduleOnceKeyed(CallbackKey::named("again"), again, 0.5f);
    };
    probe->scheduleOnceKeyed(CallbackKey::named("again"), again, 0.5f);
    // Each run renews the entry under its own key while it is being run. Counting starts with the
    // next tick, so two ticks of 0.25 s pass between runs: eight ticks, four runs.
    runUntil(2, 0.25f);
    EXPECT_EQ(probe->fired, 4) << "at 0.5, 1.0, 1.5 and 2.0 s";
}

TEST_F(SchedulerTest, RenewingFromAnEarlierCallbackInTheSameTickRestartsTheCountdown) {
    // Both are due at 0.5 s; the first one pushes the second back by its full delay.
    probe->scheduleOnceKeyed(
        CallbackKey::named("pusher"), [&] { probe->scheduleOnce(&Probe::fire, 0.5f); }, 0.5f);
    // Scheduled after the pusher, and so run after it within a tick; the other way round it would
    // fire at 0.5 s before being pushed back.
    probe->scheduleOnce(&Probe::fire, 0.5f);
    runUntil(0.5f, 0.25f);
    EXPECT_EQ(probe->fired, 0);
    runUntil(0.75f, 0.25f);
    EXPECT_EQ(probe->fired, 0);
    // Renewed during the 0.5 s tick, the countdown takes in the ticks at 0.75 and 1.0 s.
    runUntil(1.0f, 0.25f);
    EXPECT_EQ(probe->fired, 1);
}

// --- repeating callbacks ------------------------------------------------------------------------

struct RepeatCase {
    float interval, dt;
    // How many updates of dt are made, and how many calls they must give.
    int ticks, calls;
};

TEST_F(SchedulerTest, RepeatingCallbacksFireEveryIntervalAtMostOncePerTick) {
    const RepeatCase cases[] = {
        {0.5f, 0.25f, 8, 4}, // at 0.5, 1.0, 1.5, 2.0
        {2, 0.5f, 7, 1},     // the first call waits a whole interval
        {0, 0.25f, 5, 5},    // every tick
        {0.25f, 0.5f, 4, 4}, // a long frame gives one call, not two
    };
    for (const auto& c : cases) {
        probe->beats = 0;
        probe->schedule(&Probe::beat, c.interval);
        for (int i = 0; i < c.ticks; ++i) scheduler().update(c.dt);
        EXPECT_EQ(probe->beats, c.calls) << "interval " << c.interval << ", dt " << c.dt;
        // Unlike a one-shot, a repeating callback keeps its entry after it has run.
        EXPECT_TRUE(probe->isScheduled(&Probe::beat));
        // Scheduling again would keep the time already counted, so the entry is removed to let the
        // next case start from zero.
        probe->unschedule(&Probe::beat);
    }
}

TEST_F(SchedulerTest, SchedulingARepeatingCallbackAgainChangesItsInterval) {
    probe->schedule(&Probe::beat, 1);
    runUntil(0.5f, 0.25f);
    // Unlike a renewed one-shot, this does not restart the count: 0.5 s are in, so 0.75 s is
    // reached one tick later. A restart would put the first call at 1.25 s.
    probe->schedule(&Probe::beat, 0.75f);
    EXPECT_EQ(scheduler().size(), 1u);
    runUntil(0.75f, 0.25f);
    EXPECT_EQ(probe->beats, 1) << "the half second already counted is kept";
    // The following interval is a whole 0.75 s again, from 0.75 to 1.5 s.
    runUntil(1.5f, 0.25f);
    EXPECT_EQ(probe->beats, 2);
}

// --- cancelling ---------------------------------------------------------------------------------

TEST_F(SchedulerTest, CancelledCallbacksNeverRun) {
    auto* other = root->addChild(makeRef<Probe>());
    probe->scheduleOnce(&Probe::fire, 0.5f);
    probe->schedule(&Probe::beat, 0.25f);
    other->schedule(&Probe::beat, 0.25f);
    other->scheduleOnce(&Probe::fire, 0.5f);
    // Removes one member's entry and leaves the probe's beat running, which makes four calls in
    // the 1 s below.
    probe->unschedule(&Probe::fire);
    other->unscheduleAllCallbacks();
    EXPECT_FALSE(probe->isScheduled(&Probe::fire));
    EXPECT_FALSE(other->isScheduled(&Probe::beat));
    runUntil(1, 0.25f);
    EXPECT_EQ(probe->fired, 0);
    EXPECT_EQ(probe->beats, 4);
    EXPECT_EQ(other->beats + other->fired, 0);
}

TEST_F(SchedulerTest, CancelledByAnEarlierCallbackInTheTickItWasDue) {
    probe->scheduleOnceKeyed(
        CallbackKey::named("canceller"), [&] { probe->unschedule(&Probe::beat); }, 0.5f);
    // Comes after the canceller in scheduling order, so in the tick at 0.5 s, where both are due,
    // the canceller goes first.
    probe->schedule(&Probe::beat, 0.25f);
    runUntil(0.25f, 0.25f);
    EXPECT_EQ(probe->beats, 1);
    runUntil(1, 0.25f);
    EXPECT_EQ(probe->beats, 1) << "due at 0.5 s, cancelled just before";
}

TEST_F(SchedulerTest, CallbacksOfANodeOffTheRunningTreeWaitWithoutCountingDown) {
    auto loose = makeRef<Probe>();
    // A node can be given callbacks before it has a parent; the entries exist but stand still.
    loose->scheduleOnce(&Probe::fire, 0.5f);
    loose->schedule(&Probe::beat, 0.5f);
    runUntil(2, 0.25f);
    EXPECT_EQ(loose->fired + loose->beats, 0);
    root->addChild(loose);
    // One tick on the tree counts 0.25 s of the 0.5 s. Had the 2 s spent outside counted, both
    // callbacks would fire here.
    runUntil(2.25f, 0.25f);
    EXPECT_EQ(loose->fired, 0);
    runUntil(2.5f, 0.25f);
    EXPECT_EQ(loose->fired, 1);
    EXPECT_EQ(loose->beats, 1);

    // The local reference keeps the node alive outside the tree. The 1.5 s that follow would hold
    // three more beats if it still counted.
    loose->removeFromParent(false);
    runUntil(4, 0.25f);
    EXPECT_EQ(loose->beats, 1) << "waits again once it left the tree";
}

// --- callbacks that destroy their target --------------------------------------------------------

TEST_F(SchedulerTest, CallbackRemovingItsOwnNodeFromTheTree) {
    for (bool cleanup : {true, false}) {
        bool gone = false;
        // The tree holds the only reference, and the callback below captures a plain pointer, so
        // removal from the parent leaves nothing but the scheduler to keep the node alive.
        auto* doomed = root->addChild(makeRef<Probe>(&gone));
        doomed->scheduleOnceKeyed(
            CallbackKey::named("leave"),
            [doomed, cleanup] {
                doomed->removeFromParent(cleanup);
                doomed->fire(); // the node lives until its callback returns
            },
            0.25f);
        // Due in the same tick, after the one that removes the node.
        doomed->schedule(&Probe::beat, 0.25f);
        int later = 0;
        // Scheduled last on a node that stays, to show that the tick gets past the entries of the
        // destroyed one.
        probe->scheduleOnceKeyed(
            CallbackKey::named("later"), [&later] { ++later; }, 0.25f);

        scheduler().update(0.25f);
        EXPECT_TRUE(gone) << "cleanup " << cleanup;
        EXPECT_EQ(later, 1) << "the rest of the tick goes on";
        EXPECT_EQ(scheduler().size(), 0u);
    }
}

TEST_F(SchedulerTest, DroppingACallbackThatOwnsANodeEndsThatNodesCallbacks) {
    for (bool byTick : {true, false}) {
        bool gone = false;
        auto owned = makeRef<Probe>(&gone);
        // The node never joins the tree, so these two entries cannot run and stay until the node
        // is destroyed.
        owned->schedule(&Probe::beat, 0.25f);
        owned->scheduleOnce(&Probe::fire, 1);
        // The callback's function holds the only reference to the node.
        probe->scheduleOnceKeyed(
            CallbackKey::named("owner"), [keep = owned] {}, 0.25f);
        // From here the node dies with the callback's function. Its two entries then have to go
        // while the scheduler is still busy dropping the owner's, whether after a run or on a
        // cancel.
        owned = nullptr;
        if (byTick) {
            scheduler().update(0.25f);
        } else {
            probe->unscheduleKeyed(CallbackKey::named("owner"));
        }
        EXPECT_TRUE(gone) << (byTick ? "after running" : "cancelled");
        EXPECT_EQ(scheduler().size(), 0u) << (byTick ? "after running" : "cancelled");
        // One more tick over what is left, to catch an entry still pointing at the dead node.
        scheduler().update(0.25f);
    }
}

// --- frame hooks --------------------------------------------------------------------------------

TEST_F(SchedulerTest, FrameHooksRunFirstEachTickUntilRemoved) {
    std::vector<std::string> order;
    // Both node callbacks are added before the hooks, so the order checked below comes from hooks
    // going first and not from who was added first.
    probe->schedule(&Probe::beat, 0);
    probe->scheduleKeyed(
        CallbackKey::named("node"), [&] { order.push_back("node"); }, 0);
    float seen = 0;
    int id = scheduler().addFrameHook([&](float dt) {
        order.push_back("hook");
        seen += dt;
    });
    int selfRemoving = 0;
    // Captured by reference because the id is known only once addFrameHook has returned; it is set
    // before the first tick calls the hook.
    int selfId = 0;
    selfId = scheduler().addFrameHook([&](float) {
        ++selfRemoving;
        // Removes the hook while the hooks are being run; the other hook must still get its call
        // in that tick.
        scheduler().removeFrameHook(selfId);
    });
    scheduler().update(0.25f);
    scheduler().update(0.25f);
    EXPECT_EQ(order, (std::vector<std::string>{"hook", "node", "hook", "node"}));
    EXPECT_FLOAT_EQ(seen, 0.5f);
    EXPECT_EQ(selfRemoving, 1);

    scheduler().removeFrameHook(id);
    scheduler().update(0.25f);
    // Two ticks logged four entries; the third adds the node callback alone, which makes five.
    EXPECT_EQ(order.size(), 5u) << "only the node callback ran";
}

} // namespace
