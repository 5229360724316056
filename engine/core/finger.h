// One finger on the glass, in the caller's units (design points, view pixels): it presses, moves to a
// point in even steps with a frame after each event, moves along a path in steps of about a given
// length, rubs to and fro, holds still and lifts. How a touch reaches the game and how time passes are
// the caller's (the test fixture, the autoplay and the monkey each give theirs), so every one of them
// moves the same way.
#pragma once

#include "geometry.h"
#include "input.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace eng {

class Finger {
  public:
    struct Hand {
        // One phase of this finger's touch at a point in the caller's units.
        std::function<void(InputEvent::Kind, Vec2)> touch;
        // One frame passes.
        std::function<void()> frame;
        // Seconds pass with the finger held still.
        std::function<void(float)> hold;
    };

    explicit Finger(Hand hand) : hand_(std::move(hand)) {}

    // Down at p, then a frame.
    Finger& press(Vec2 p);
    // Where a finger already down is (its press was sent another way); nothing is sent.
    Finger& downAt(Vec2 p);
    // To p in `steps` moves (at least one) on the straight line, a frame after each.
    Finger& moveTo(Vec2 p, int steps = 8);
    // Along the path's points in moves of about unitsPerStep.
    Finger& moveAlong(const std::vector<Vec2>& path, float unitsPerStep = 8);
    Finger& moveAlong(std::initializer_list<Vec2> path, float unitsPerStep = 8) {
        return moveAlong(std::vector<Vec2>(path), unitsPerStep);
    }
    // `moves` single moves, to a, to b, to a...
    Finger& rub(Vec2 a, Vec2 b, int moves);
    // Rubs as rub does until cond holds (checked after each move) or the moves run out; whether it holds.
    bool rubUntil(Vec2 a, Vec2 b, const std::function<bool()>& cond, int moves);
    Finger& hold(float seconds);
    // Up where it is, then a frame.
    Finger& release();
    Finger& tap(Vec2 p) { return press(p).release(); }
    // Press, a move along the path, release.
    Finger& drag(Vec2 from, const std::vector<Vec2>& path, float unitsPerStep = 8) {
        return press(from).moveAlong(path, unitsPerStep).release();
    }

    Vec2 at() const { return at_; }
    bool isDown() const { return down_; }

  private:
    Hand hand_;
    Vec2 at_;
    bool down_ = false;
};

} // namespace eng
