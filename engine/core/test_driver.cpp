// The test driver: the same entry points a host uses, with time stepped explicitly.
#include "test_driver.h"

#include "director.h"
#include "input.h"
#include "node.h"

#include <algorithm>
#include <cmath>

namespace eng {

// The draw flag set by setDrawing goes into every main loop call, so it also governs the frames
// that step, tap and drag run.
void TestDriver::frame(float seconds) {
    Director::instance().mainLoop(seconds, draw_);
}

void TestDriver::step(float seconds, float frameSeconds) {
    // Repeated float subtraction seldom lands on exactly zero, so a remainder of a microsecond or
    // less is dropped instead of becoming an extra frame. frameSeconds must be above zero, as
    // seconds shrinks only by dt. With seconds 0.25 and frameSeconds 0.1 the frames are 0.1, 0.1
    // and about 0.05.
    while (seconds > 1e-6f) {
        float dt = std::min(seconds, frameSeconds);
        frame(dt);
        seconds -= dt;
    }
}

void TestDriver::touchBegan(Vec2 p, int id) {
    deliverInput({InputEvent::Began, id, p});
}
void TestDriver::touchMoved(Vec2 p, int id) {
    deliverInput({InputEvent::Moved, id, p});
}
void TestDriver::touchEnded(Vec2 p, int id) {
    deliverInput({InputEvent::Ended, id, p});
}
void TestDriver::touchCancelled(Vec2 p, int id) {
    deliverInput({InputEvent::Cancelled, id, p});
}

// No frame runs after the end, so whatever the tap sets going needs a later step or frame to
// advance.
void TestDriver::tap(Vec2 p, int id) {
    touchBegan(p, id);
    frame();
    touchEnded(p, id);
}

void TestDriver::drag(const std::vector<Vec2>& path, int id) {
    if (path.empty()) return;
    touchBegan(path.front(), id);
    // Three points give began, frame, move, frame, move, frame, ended. A single point skips the
    // loop and acts as a tap.
    for (size_t i = 1; i < path.size(); ++i) {
        frame();
        touchMoved(path[i], id);
    }
    frame();
    touchEnded(path.back(), id);
}

// The bounding box is in the parent's space, so the parent converts its middle; a node without a
// parent is already in engine coordinates. The node must not be null.
Vec2 TestDriver::centreOf(const Node* node) {
    Rect box = node->boundingBox();
    Vec2 mid{box.midX(), box.midY()};
    return node->parent() ? node->parent()->convertToWorldSpace(mid) : mid;
}

Rect TestDriver::worldBoxOf(const Node* n) {
    Rect box = n->boundingBox();
    if (!n->parent()) return box;
    Vec2 lo = n->parent()->convertToWorldSpace(box.origin);
    Vec2 hi = n->parent()->convertToWorldSpace({box.maxX(), box.maxY()});
    // A parent that mirrors an axis swaps the two corners, so the smaller coordinate becomes the
    // origin and the size is kept positive.
    return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y)};
}

bool TestDriver::isOnScreen(const Node* n) {
    if (!n) return false;
    for (const Node* p = n; p; p = p->parent())
        if (!p->isVisible()) return false;
    // Visibility is checked up the whole chain, but opacity only on the node itself.
    if (n->opacity() == 0) return false;
    Rect box = worldBoxOf(n);
    Size win = Director::instance().winSize();
    // The comparisons are inclusive: a box that merely touches the window's edge, such as one with
    // maxX of 0, counts as on screen.
    return box.maxX() >= 0 && box.maxY() >= 0 && box.minX() <= win.width && box.minY() <= win.height;
}

void TestDriver::tapNode(const Node* node, int id) {
    tap(centreOf(node), id);
}

Vec2 TestDriver::viewToEngine(Vec2 viewPixel) {
    return Director::instance().convertToGL(viewPixel);
}

void TestDriver::tapView(Vec2 viewPixel, int id) {
    tap(viewToEngine(viewPixel), id);
}

void TestDriver::backKey() {
    deliverInput({InputEvent::Back, 0, {}});
}

void TestDriver::pause() {
    deliverInput({InputEvent::Pause, 0, {}});
}

void TestDriver::resume() {
    deliverInput({InputEvent::Resume, 0, {}});
}

} // namespace eng
