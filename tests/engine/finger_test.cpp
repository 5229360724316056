// The finger the tests, the autoplay and the monkey move with: the events it sends and the frames
// between them, so that every one of them moves as the others do.
#include "core/finger.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using eng::InputEvent;
using eng::Vec2;

struct Sent {
    std::vector<std::string> log; // "began 0,0", "frame", "held 0.5"...
    eng::Finger finger() {
        return eng::Finger({[this](InputEvent::Kind k, Vec2 p) {
                                char at[64];
                                std::snprintf(at, sizeof at, " %g,%g", double(p.x), double(p.y));
                                log.push_back(std::string(eng::inputKindName(k)) + at);
                            },
                            [this] { log.push_back("frame"); },
                            [this](float s) { log.push_back("held " + std::to_string(s).substr(0, 3)); }});
    }
};

TEST(Finger, PressMoveHoldAndLiftEachFollowedByTheirTime) {
    Sent s;
    s.finger().press({0, 0}).moveTo({10, 20}, 2).hold(0.5f).release();
    EXPECT_EQ(s.log, (std::vector<std::string>{"began 0,0", "frame", "moved 5,10", "frame", "moved 10,20",
                                               "frame", "held 0.5", "ended 10,20", "frame"}));
}

// Steps of about the given length, at least one per point, ending exactly on each point.
TEST(Finger, AlongAPathInStepsOfAboutTheLengthAsked) {
    struct Case {
        std::vector<Vec2> path;
        float unitsPerStep;
        size_t moves;
    };
    const Case cases[] = {
        {{{0, 80}}, 8, 10},
        {{{0, 81}}, 8, 11},
        {{{0, 0}}, 8, 1},
        {{{30, 40}, {30, 44}}, 10, 6},
    };
    for (const Case& c : cases) {
        Sent s;
        eng::Finger f = s.finger();
        f.press({0, 0});
        s.log.clear();
        f.moveAlong(c.path, c.unitsPerStep);
        EXPECT_EQ(s.log.size(), 2 * c.moves) << c.path.size() << " points, every " << c.unitsPerStep;
        EXPECT_EQ(f.at().x, c.path.back().x);
        EXPECT_EQ(f.at().y, c.path.back().y);
    }
}

TEST(Finger, RubsToAThenBAndStopsOnceTheConditionHolds) {
    Sent s;
    eng::Finger f = s.finger();
    f.downAt({0, 0}).rub({1, 0}, {2, 0}, 3);
    EXPECT_EQ(s.log,
              (std::vector<std::string>{"moved 1,0", "frame", "moved 2,0", "frame", "moved 1,0", "frame"}));
    int moves = 0;
    s.log.clear();
    EXPECT_TRUE(f.rubUntil(
        {1, 0}, {2, 0}, [&] { return ++moves == 4; }, 10));
    EXPECT_EQ(s.log.size(), 8u);
    EXPECT_FALSE(f.rubUntil(
        {1, 0}, {2, 0}, [] { return false; }, 2));
    EXPECT_TRUE(f.isDown());
}

} // namespace
