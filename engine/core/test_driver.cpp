// The test driver: the same entry points a host uses, with time stepped explicitly.
#include "test_driver.h"

#include "application.h"
#include "director.h"
#include "node.h"

namespace eng {

void TestDriver::frame(float seconds) {
    Director::instance().mainLoop(seconds, draw_);
}

void TestDriver::step(float seconds, float frameSeconds) {
    while (seconds > 1e-6f) {
        float dt = std::min(seconds, frameSeconds);
        frame(dt);
        seconds -= dt;
    }
}

void TestDriver::touchBegan(Vec2 p, int id) {
    Director::instance().touchDispatcher().touchesBegan({{id, p}});
}
void TestDriver::touchMoved(Vec2 p, int id) {
    Director::instance().touchDispatcher().touchesMoved({{id, p}});
}
void TestDriver::touchEnded(Vec2 p, int id) {
    Director::instance().touchDispatcher().touchesEnded({{id, p}});
}
void TestDriver::touchCancelled(Vec2 p, int id) {
    Director::instance().touchDispatcher().touchesCancelled({{id, p}});
}

void TestDriver::tap(Vec2 p, int id) {
    touchBegan(p, id);
    frame();
    touchEnded(p, id);
}

void TestDriver::drag(const std::vector<Vec2>& path, int id) {
    if (path.empty()) return;
    touchBegan(path.front(), id);
    for (size_t i = 1; i < path.size(); ++i) {
        frame();
        touchMoved(path[i], id);
    }
    frame();
    touchEnded(path.back(), id);
}

Vec2 TestDriver::centreOf(const Node* node) {
    Rect box = node->boundingBox();
    Vec2 mid{box.midX(), box.midY()};
    return node->parent() ? node->parent()->convertToWorldSpace(mid) : mid;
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
    Director::instance().touchDispatcher().backKey();
}

void TestDriver::pause() {
    if (auto* app = Application::instance()) app->applicationDidEnterBackground();
}

void TestDriver::resume() {
    if (auto* app = Application::instance()) app->applicationWillEnterForeground();
}

} // namespace eng
