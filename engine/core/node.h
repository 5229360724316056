// The scene-graph node: a transform, a z-ordered list of owned children, actions and scheduled callbacks.
// Depends on geometry, ref, the action manager and the scheduler of the director. No SDL.
#pragma once

#include "geometry.h"
#include "ref.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Action;
class RenderDevice;

// What a visit needs: the device and the transform from engine coordinates to target pixels.
struct DrawContext {
    RenderDevice* device = nullptr;
    Affine projection;
};

// Identifies a scheduled member callback: the same member of the same target is one callback. A plain
// value (a member's bytes, or a name's hash), so finding a callback compares two words.
struct CallbackKey {
    uint64_t first = 0, second = 0;
    bool operator==(const CallbackKey&) const = default;
    template <class T, class M> static CallbackKey of(M T::*member) {
        static_assert(sizeof member <= 2 * sizeof(uint64_t), "a member pointer wider than two words");
        unsigned char bytes[2 * sizeof(uint64_t)] = {};
        std::memcpy(bytes, &member, sizeof member);
        CallbackKey k;
        std::memcpy(&k.first, bytes, sizeof k.first);
        std::memcpy(&k.second, bytes + sizeof k.first, sizeof k.second);
        return k;
    }
    // A callback known by a name (FNV-1a hash); the second word keeps names apart from members, whose
    // second word is a small this-adjustment.
    static constexpr CallbackKey named(std::string_view name) {
        uint64_t h = 0xcbf29ce484222325ull;
        for (char c : name) h = (h ^ uint8_t(c)) * 0x100000001b3ull;
        return {h, ~uint64_t(name.size())};
    }
};

class Node : public Ref {
  public:
    static RefPtr<Node> create() { return makeRef<Node>(); }
    Node();
    ~Node() override;
    // Nodes alive in the process, in a scene or not: what a check for leaked nodes counts.
    static size_t liveCount();

    // --- tree -------------------------------------------------------------------------------
    // Adds child (which must have no parent) and returns it as a plain reference.
    template <class T> T* addChild(const RefPtr<T>& child, int z = 0, int tag = -1) {
        addChildNode(child.get(), z, tag);
        return child.get();
    }
    void addChildNode(Node* child, int z = 0, int tag = -1);
    // With cleanup the removed subtree's actions and callbacks end.
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    Node* getChildByTag(int tag) const;
    const std::vector<RefPtr<Node>>& children() const { return children_; }
    // The first descendant (depth first, in child order) with this name; null when none.
    Node* getChildByName(std::string_view name) const;
    template <class T> T* getChildByName(std::string_view name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    Node* parent() const { return parent_; }
    // The root of the tree this node is in (the scene when it is running).
    Node* root();
    // Counts every change of any tree's shape or order (children added, removed or moved in z), so
    // that lists built from a tree can be kept until it changes.
    static uint64_t treeVersion();
    // A cell that reads null once this node is gone; shared by the node's weak references.
    const std::shared_ptr<Node*>& lifeCell();

    // --- properties -------------------------------------------------------------------------
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    float positionX() const { return position_.x; }
    Vec2 anchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // The uniform scale; meaningful when both axes agree.
    float scale() const { return scaleX_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx, scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    // Degrees, positive is clockwise.
    float rotation() const { return rotation_; }
    void setRotation(float deg) { rotation_ = deg; }
    int zOrder() const { return z_; }
    // Moves the node among its siblings; equal z keeps the order of adding.
    void setZOrder(int z);
    // The member name a scene gives the node; tests, tools and the trace find nodes by it.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    Color3B color() const { return color_; }
    void setColor(Color3B c) { color_ = c; }
    // Layers, scenes and menus put their lower-left corner at their position; the anchor stays the pivot.
    bool ignoresAnchorForPosition() const { return ignoreAnchor_; }
    void setIgnoreAnchorForPosition(bool v) { ignoreAnchor_ = v; }

    // --- transforms -------------------------------------------------------------------------
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // The content rectangle through the node-to-parent transform, in the parent's coordinates.
    Rect boundingBox() const;

    // --- lifecycle --------------------------------------------------------------------------
    // A node runs while it is in the running scene; actions and callbacks of other nodes wait.
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Ends this subtree's actions and callbacks.
    virtual void cleanup();

    // --- drawing ----------------------------------------------------------------------------
    // Draws children with negative z, then the node itself, then the other children.
    virtual void visit(DrawContext& ctx, const Affine& parentTransform);
    // Draws the node through the given transform (engine units to target pixels).
    virtual void draw(DrawContext& ctx, const Affine& transform);

    // --- actions ----------------------------------------------------------------------------
    Action* runAction(const RefPtr<Action>& action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    int numberOfRunningActions() const;

    // --- scheduling -------------------------------------------------------------------------
    // One-shot member callback; scheduling a pending one again only renews its delay.
    template <class T> void scheduleOnce(void (T::*fn)(), float delay) {
        scheduleOnceKeyed(
            CallbackKey::of(fn), [this, fn] { (static_cast<T*>(this)->*fn)(); }, delay);
    }
    // Repeating member callback every interval seconds (0: every frame).
    template <class T> void schedule(void (T::*fn)(), float interval) {
        scheduleKeyed(
            CallbackKey::of(fn), [this, fn] { (static_cast<T*>(this)->*fn)(); }, interval);
    }
    template <class T> void unschedule(void (T::*fn)()) { unscheduleKeyed(CallbackKey::of(fn)); }
    template <class T> bool isScheduled(void (T::*fn)()) const {
        return isScheduledKeyed(CallbackKey::of(fn));
    }
    void scheduleOnceKeyed(const CallbackKey& key, std::function<void()> fn, float delay);
    void scheduleKeyed(const CallbackKey& key, std::function<void()> fn, float interval);
    void unscheduleKeyed(const CallbackKey& key);
    bool isScheduledKeyed(const CallbackKey& key) const;
    // Per-frame update(dt).
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    void unscheduleAllCallbacks();

  protected:
    // Sorts children by z then order of adding, when needed.
    void sortChildren();
    Affine transformFor(const Affine& parentTransform) const {
        return parentTransform * nodeToParentTransform();
    }

    std::vector<RefPtr<Node>> children_;

  private:
    Node* parent_ = nullptr;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    int z_ = 0, tag_ = -1;
    uint64_t orderOfArrival_ = 0;
    bool visible_ = true, ignoreAnchor_ = false, running_ = false, childrenDirty_ = false;
    uint8_t opacity_ = 255;
    Color3B color_;
    std::string name_;
    std::shared_ptr<Node*> lifeCell_;
};

// A non-owning reference that reads null once its node is destroyed.
template <class T> class WeakPtr {
  public:
    WeakPtr() = default;
    WeakPtr(T* node) : cell_(node ? node->lifeCell() : nullptr) {}
    T* get() const {
        auto c = cell_.lock();
        return c ? static_cast<T*>(*c) : nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

  private:
    std::weak_ptr<Node*> cell_;
};

} // namespace eng
