// The finger's moves: straight lines cut into even steps, each a touch event and a frame.
#include "finger.h"

#include <algorithm>
#include <cmath>

namespace eng {

Finger& Finger::press(Vec2 p) {
    at_ = p;
    down_ = true;
    hand_.touch(InputEvent::Began, p);
    hand_.frame();
    return *this;
}

Finger& Finger::downAt(Vec2 p) {
    at_ = p;
    down_ = true;
    return *this;
}

Finger& Finger::moveTo(Vec2 p, int steps) {
    // Kept apart because the loop overwrites at_, and every step is measured from the start.
    const Vec2 from = at_;
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // With 4 steps t runs 0.25, 0.5, 0.75, 1, so the last move reaches p.
        const float t = float(i) / float(steps);
        at_ = {from.x + (p.x - from.x) * t, from.y + (p.y - from.y) * t};
        hand_.touch(InputEvent::Moved, at_);
        hand_.frame();
    }
    return *this;
}

Finger& Finger::moveAlong(const std::vector<Vec2>& path, float unitsPerStep) {
    // Each leg is measured from where the last one ended: 20 units at 8 per step give ceil(2.5) =
    // 3 moves. A repeated point still costs one move and a frame.
    for (Vec2 p : path)
        moveTo(p, std::max(1, int(std::ceil(std::hypot(p.x - at_.x, p.y - at_.y) / unitsPerStep))));
    return *this;
}

Finger& Finger::rub(Vec2 a, Vec2 b, int moves) {
    // An odd count ends at a, an even one at b.
    for (int i = 0; i < moves; ++i) moveTo(i % 2 == 0 ? a : b, 1);
    return *this;
}

bool Finger::rubUntil(Vec2 a, Vec2 b, const std::function<bool()>& cond, int moves) {
    for (int i = 0; i < moves; ++i) {
        moveTo(i % 2 == 0 ? a : b, 1);
        if (cond()) return true;
    }
    // Gives the answer when moves is zero or less and the loop never ran.
    return cond();
}

Finger& Finger::hold(float seconds) {
    hand_.hold(seconds);
    return *this;
}

Finger& Finger::release() {
    down_ = false;
    hand_.touch(InputEvent::Ended, at_);
    hand_.frame();
    return *this;
}

} // namespace eng
