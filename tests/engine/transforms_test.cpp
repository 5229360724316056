// Node transforms and bounding boxes: anchors, rotation (clockwise degrees), scaled parents, and
// the lower-left placement of layers, scenes and menus.
#include "core/layer.h"
#include "core/menu.h"
#include "core/sprite.h"
#include "support/headless.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// The tolerance of 1e-3 leaves room for the expected values of the turned boxes, which are rounded
// to four decimals: 141.4214 stands for 100 times the square root of 2.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.minX(), x, 1e-3);
    EXPECT_NEAR(r.minY(), y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

// One node setup and the box it must give. The fields are set on a fresh parentless node, and the
// expected rectangle is lower-left corner, then size.
struct BoxCase {
    const char* name;
    Size content;
    Vec2 anchor;
    Vec2 position;
    float scaleX, scaleY, rotation;
    bool ignoreAnchor;
    Rect expected;
};

} // namespace

TEST(Transforms, BoundingBoxInParentCoordinates) {
    testsupport::HeadlessEngine engine;
    // The scaled sprite is 200 by 25 around (200, 300), so its corner is (200 - 100, 300 - 12.5) =
    // (100, 287.5). The shrunk layer keeps its top edge at 1024 because its anchor is at the top:
    // 1024 * 0.9 = 921.6 high leaves the bottom at 102.4.
    const BoxCase cases[] = {
        {"centred sprite", {100, 50}, {0.5f, 0.5f}, {200, 300}, 1, 1, 0, false, {150, 275, 100, 50}},
        {"lower-left anchor", {100, 50}, {0, 0}, {200, 300}, 1, 1, 0, false, {200, 300, 100, 50}},
        {"scaled about the centre",
         {100, 50},
         {0.5f, 0.5f},
         {200, 300},
         2,
         0.5f,
         0,
         false,
         {100, 287.5f, 200, 25}},
        {"turned a quarter", {100, 50}, {0.5f, 0.5f}, {0, 0}, 1, 1, 90, false, {-25, -50, 50, 100}},
        {"turned 45 degrees",
         {100, 100},
         {0.5f, 0.5f},
         {0, 0},
         1,
         1,
         45,
         false,
         {-70.7107f, -70.7107f, 141.4214f, 141.4214f}},
        {"layer placed by its corner",
         {768, 1024},
         {0.5f, 0.5f},
         {10, 20},
         1,
         1,
         0,
         true,
         {10, 20, 768, 1024}},
        {"layer shrunk toward its top",
         {768, 1024},
         {0.5f, 1.0f},
         {0, 0},
         1,
         0.9f,
         0,
         true,
         {0, 102.4f, 768, 921.6f}},
        {"empty node is a point", {0, 0}, {0.5f, 0.5f}, {5, 6}, 3, 3, 30, false, {5, 6, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = Node::create();
        n->setContentSize(c.content);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        // Ignoring the anchor changes which point the position refers to, the lower-left corner
        // instead of the anchor. Scaling still pivots on the anchor, which is why the shrunk
        // layer's box does not start at y 0.
        n->setIgnoreAnchorForPosition(c.ignoreAnchor);
        expectRect(n->boundingBox(), c.expected.minX(), c.expected.minY(), c.expected.size.width,
                   c.expected.size.height);
    }
}

TEST(Transforms, PositiveRotationIsClockwise) {
    testsupport::HeadlessEngine engine;
    auto n = Node::create();
    n->setRotation(90);
    // A point to the right of the pivot goes below it when turned clockwise in a y-up space.
    Vec2 p = n->nodeToParentTransform().apply({10, 0});
    // cos(90 degrees) is not exactly zero in floating point, so both coordinates are compared with
    // a tolerance.
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, -10, 1e-4);
}

TEST(Transforms, ChildBoxIsInItsParentsSpaceNotTheWorlds) {
    testsupport::HeadlessEngine engine;
    auto parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    auto child = Node::create();
    child->setContentSize({10, 10});
    child->setPosition(20, 30);
    parent->addChild(child);
    expectRect(child->boundingBox(), 20, 30, 10, 10);
    // In the world the scaled parent doubles both offset and size.
    Vec2 w = child->convertToWorldSpace({0, 0});
    // The child's origin is scaled by the parent first and moved second: 100 + 2 * 20 = 140 and
    // 100 + 2 * 30 = 160.
    EXPECT_NEAR(w.x, 140, 1e-4);
    EXPECT_NEAR(w.y, 160, 1e-4);
    // Converting back must undo both the parent's and the child's transform, so the round trip
    // ends at the child's own origin.
    Vec2 back = child->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
}

TEST(Transforms, InvisibleNodeKeepsItsBox) {
    testsupport::HeadlessEngine engine;
    auto n = Node::create();
    n->setContentSize({40, 20});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(100, 100);
    n->setVisible(false);
    expectRect(n->boundingBox(), 80, 90, 40, 20);
}

TEST(Transforms, ChildrenDrawInZOrderThenOrderOfAdding) {
    testsupport::HeadlessEngine engine;
    std::vector<int> drawn;
    // Records its id when drawn, so the log holds the visiting order of the whole tree, the
    // parent's own drawing included.
    struct Probe : Node {
        std::vector<int>* log;
        int id;
        void draw(DrawContext&, const Affine&) override { log->push_back(id); }
    };
    auto make = [&](int id) {
        auto p = makeRef<Probe>();
        p->log = &drawn;
        p->id = id;
        return p;
    };
    auto parent = make(0);
    parent->addChild(make(1), 5);
    parent->addChild(make(2), -1);
    parent->addChild(make(3), 5);
    parent->addChild(make(4), 0);
    auto* late = parent->addChild(make(5), 10);
    // The child went in with z 10 and changes afterwards, so the order must follow the current z
    // and not the one given to addChild. With -2 it moves from last place to first.
    late->setZOrder(-2);
    DrawContext ctx{engine.device(), {}};
    parent->visit(ctx, {});
    // Negative z before the parent's own drawing; equal z in the order added.
    EXPECT_EQ(drawn, (std::vector<int>{5, 2, 0, 4, 1, 3}));
}
