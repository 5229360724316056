// The scene-graph node: tree, transforms, visiting, and the forwarding of actions and callbacks
// to the director's action manager and scheduler.
#include "node.h"

#include "action.h"
#include "director.h"
#include "scheduler.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace eng {
namespace {
// Keeps the tree of nodes and derives from it the drawing order, the transforms and the running
// state. Adding a child links it and enters it if the parent is running; removing it exits it,
// optionally cleans it up, then unlinks it. Children are sorted lazily: changes set
// childrenDirty_, and sortChildren puts the list in order when it is next needed. Actions and
// timed callbacks are kept by the director's managers under the node's address, so cleanup and the
// destructor must withdraw them. The two counters here are shared by all nodes: one orders
// siblings of equal z, the other marks tree changes.
uint64_t g_arrival = 0;
uint64_t g_treeVersion = 0;
const CallbackKey kUpdateKey = CallbackKey::named("update");
} // namespace

// Nodes are made and released on the render thread only, but a check may read the count elsewhere.
std::atomic<size_t> g_liveNodes{0};

Node::Node() {
    ++g_liveNodes;
}

size_t Node::liveCount() {
    return g_liveNodes;
}

Node::~Node() {
    --g_liveNodes;
    // Holders of the shared cell outlive the node and learn from the null that it is gone.
    if (lifeCell_) *lifeCell_ = nullptr;
    // Children may outlive this node through other references; they lose their parent.
    for (auto& c : children_) c->parent_ = nullptr;
    auto& d = Director::instance();
    // Both managers know this node by raw pointer, so nothing may stay registered once it is
    // destroyed.
    d.actionManager().removeAllActionsFromTarget(this);
    d.scheduler().unscheduleAllForTarget(this);
}

// --- tree ---------------------------------------------------------------------------------------

void Node::addChildNode(Node* child, int z, int tag) {
    assert(child && "addChild of null");
    assert((!child || !child->parent_) && "child already has a parent");
    // Repeats the asserts' conditions for builds where NDEBUG removes them: the call then does
    // nothing.
    if (!child || child->parent_) return;
    child->z_ = z;
    // A tag of -1 means none was given, and the child keeps the one it has.
    if (tag != -1) child->tag_ = tag;
    child->orderOfArrival_ = ++g_arrival;
    child->parent_ = this;
    children_.emplace_back(child);
    childrenDirty_ = true;
    ++g_treeVersion;
    // Comes last, so that the child's onEnter already finds its parent and its place in the list.
    if (running_) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanupChild) {
    auto it = std::find_if(children_.begin(), children_.end(), [child](auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    RefPtr<Node> keep = *it; // the child may die with its last reference only after it left cleanly
    if (running_) child->onExit();
    // Without cleanup the node's actions and callbacks stay registered, which suits a node that
    // will be added again.
    if (cleanupChild) child->cleanup();
    child->parent_ = nullptr;
    // Re-find: onExit or cleanup may have changed the list.
    it = std::find_if(children_.begin(), children_.end(), [child](auto& c) { return c.get() == child; });
    if (it != children_.end()) children_.erase(it);
    ++g_treeVersion;
}

void Node::removeFromParent(bool cleanupChild) {
    if (parent_) parent_->removeChild(this, cleanupChild);
}

void Node::removeAllChildren(bool cleanupChild) {
    // The list is taken away first, so the callbacks below see a node without children and cannot
    // disturb this loop.
    auto old = std::move(children_);
    children_.clear();
    ++g_treeVersion;
    for (auto& c : old) {
        if (running_) c->onExit();
        if (cleanupChild) c->cleanup();
        c->parent_ = nullptr;
    }
}

Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
        // Depth first: a match inside an earlier child wins over a later direct child of the same
        // name.
        if (Node* found = c->getChildByName(name)) return found;
    }
    return nullptr;
}

const std::shared_ptr<Node*>& Node::lifeCell() {
    if (!lifeCell_) lifeCell_ = std::make_shared<Node*>(this);
    return lifeCell_;
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

void Node::setZOrder(int z) {
    if (z == z_) return;
    z_ = z;
    ++g_treeVersion;
    // Only marks the parent's list, so many z changes in one frame cost a single sort.
    if (parent_) parent_->childrenDirty_ = true;
}

uint64_t Node::treeVersion() {
    return g_treeVersion;
}

void Node::sortChildren() {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        // Children with z 0, -1, 0, added in that order, end up as second, first, third.
        if (a->z_ != b->z_) return a->z_ < b->z_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

// --- transforms ---------------------------------------------------------------------------------

Affine Node::nodeToParentTransform() const {
    Vec2 anchorPts{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    float x = position_.x, y = position_.y;
    // Cancels the anchor's shift for an unrotated, unscaled node, so that the position names its
    // lower-left corner.
    if (ignoreAnchor_) x += anchorPts.x, y += anchorPts.y;
    // Clockwise degrees in a y-up space are a negative mathematical angle.
    float rad = -rotation_ * float(M_PI) / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    Affine t;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    // Chosen so that the anchor point lands on (x, y) after rotation and scaling. With width 100,
    // anchor 0.5, position 200 and no rotation, tx is 150 at scale 1 and 100 at scale 2.
    t.tx = x - (t.a * anchorPts.x + t.c * anchorPts.y);
    t.ty = y - (t.b * anchorPts.x + t.d * anchorPts.y);
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Each ancestor multiplies from the left, so the node's own transform applies first and the
    // root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return nodeToWorldTransform().inverted().apply(world);
}
Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return nodeToWorldTransform().apply(local);
}

Rect Node::boundingBox() const {
    // The result is in the parent's coordinates and covers this node's own content size, not its
    // children.
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// --- lifecycle ----------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the loop, so a child added meanwhile is entered by addChildNode; the running_
    // check below then keeps it from being entered twice.
    running_ = true;
    // Index loop: a child's onEnter may add siblings.
    for (size_t i = 0; i < children_.size(); ++i) {
        RefPtr<Node> c = children_[i];
        if (!c->running_) c->onEnter();
    }
}

void Node::onExit() {
    // Cleared first, so a child added during the exit is not entered.
    running_ = false;
    for (size_t i = 0; i < children_.size(); ++i) {
        RefPtr<Node> c = children_[i];
        if (c->running_) c->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (size_t i = 0; i < children_.size(); ++i) {
        RefPtr<Node> c = children_[i];
        c->cleanup();
    }
}

// --- drawing ------------------------------------------------------------------------------------

void Node::visit(DrawContext& ctx, const Affine& parentTransform) {
    if (!visible_) return;
    sortChildren();
    Affine t = transformFor(parentTransform);
    // By index, each child held while it draws: the walk stays valid (with no copy of the list each
    // frame) even if drawing changes the tree.
    size_t i = 0;
    // The list is sorted, so the negative z values form its front: children at -1, 0, 2 draw as
    // -1, the node itself, 0, 2.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) RefPtr<Node>(children_[i])->visit(ctx, t);
    draw(ctx, t);
    for (; i < children_.size(); ++i) RefPtr<Node>(children_[i])->visit(ctx, t);
}

void Node::draw(DrawContext&, const Affine&) {}

// --- actions ------------------------------------------------------------------------------------

Action* Node::runAction(const RefPtr<Action>& action) {
    if (!action) return nullptr;
    Director::instance().actionManager().addAction(action, this);
    return action.get();
}

void Node::stopAllActions() {
    Director::instance().actionManager().removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    Director::instance().actionManager().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    Director::instance().actionManager().removeActionByTag(tag, this);
}
int Node::numberOfRunningActions() const {
    return Director::instance().actionManager().numberOfRunningActionsInTarget(this);
}

// --- scheduling ---------------------------------------------------------------------------------

void Node::scheduleOnceKeyed(const CallbackKey& key, std::function<void()> fn, float delay) {
    Director::instance().scheduler().scheduleOnce(this, key, std::move(fn), delay);
}
void Node::scheduleKeyed(const CallbackKey& key, std::function<void()> fn, float interval) {
    Director::instance().scheduler().schedule(this, key, std::move(fn), interval);
}
void Node::unscheduleKeyed(const CallbackKey& key) {
    Director::instance().scheduler().unschedule(this, key);
}
bool Node::isScheduledKeyed(const CallbackKey& key) const {
    return Director::instance().scheduler().isScheduled(this, key);
}

// Registers under the key that unscheduleUpdate removes. The callback captures the raw node
// pointer, which relies on the destructor unscheduling it.
void Node::scheduleUpdate() {
    auto& d = Director::instance();
    // The scheduler hands no dt to keyed callbacks; the frame's dt is read from the director.
    d.scheduler().schedule(
        this, kUpdateKey, [this] { update(Director::instance().frameDelta()); }, 0);
}
void Node::unscheduleUpdate() {
    unscheduleKeyed(kUpdateKey);
}
void Node::update(float) {}
void Node::unscheduleAllCallbacks() {
    Director::instance().scheduler().unscheduleAllForTarget(this);
}

} // namespace eng
