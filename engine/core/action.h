// Actions: timed changes of a node's properties, their combinators and easings, and the action manager.
// Time is stepped by the director; a finite action maps elapsed time to progress t in [0, 1] through
// update(t), so a sequence hands the time one step did not use to the next and a 0-second action takes
// effect in the same update. Depends on node.h.
#pragma once

#include "geometry.h"
#include "ref.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

class Node;

class Action : public Ref {
  public:
    ~Action() override = default;
    // Binds the action to its target and captures start values.
    virtual void startWithTarget(Node* target);
    // Advances by dt seconds of real time.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual void stop();
    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

  protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

// An action with a duration (0 allowed); progress is update(t) with t in [0, 1].
class FiniteTimeAction : public Action {
  public:
    explicit FiniteTimeAction(float duration) : duration_(duration) {}
    float duration() const { return duration_; }
    float elapsed() const { return elapsed_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    // Progress; t = 1 is the end state. Combinators call it directly.
    virtual void update(float t) = 0;

  protected:
    float duration_;
    float elapsed_ = 0;
    bool firstTick_ = true;
};

using ActionPtr = RefPtr<FiniteTimeAction>;

// --- property actions -----------------------------------------------------------------------

ActionPtr moveTo(float duration, Vec2 to);
ActionPtr moveBy(float duration, Vec2 delta);
ActionPtr scaleTo(float duration, float s);
ActionPtr scaleTo(float duration, float sx, float sy);
// Linear from the current angle to the target, no wrap-around: from 0 to 720 turns twice.
ActionPtr rotateTo(float duration, float degrees);
ActionPtr rotateBy(float duration, float degrees);
// Parabolic jumps while moving by delta; the node ends at start + delta.
ActionPtr jumpBy(float duration, Vec2 delta, float height, int jumps);
ActionPtr delayTime(float duration);
ActionPtr hide();
ActionPtr show();
ActionPtr callFunc(std::function<void()> fn);
// Sprite-frame animation: each frame shown for frameDelay seconds; restores the first picture at the end
// when restoreOriginal is set. Works on sprites only (other targets are left alone).
ActionPtr animate(std::vector<std::string> pictureFiles, float frameDelay, bool restoreOriginal = false);

// --- combinators ----------------------------------------------------------------------------

ActionPtr sequence(std::vector<ActionPtr> actions);
ActionPtr spawn(std::vector<ActionPtr> actions);
ActionPtr repeat(ActionPtr action, int times);
// Never done; restarts its action with the time left over.
RefPtr<Action> repeatForever(ActionPtr action);

// --- easing (Penner curves on the wrapped action's progress) ----------------------------------

ActionPtr easeBackOut(ActionPtr action);
ActionPtr easeSineOut(ActionPtr action);
ActionPtr easeElasticInOut(ActionPtr action, float period = 0.3f);
ActionPtr easeInOut(ActionPtr action, float rate);

namespace easing {
float backOut(float t);
float sineOut(float t);
float elasticInOut(float t, float period);
float inOut(float t, float rate);
} // namespace easing

// --- manager --------------------------------------------------------------------------------

// Runs every action of running targets once per frame. Adding or removing actions from inside an
// action's callback is safe.
class ActionManager {
  public:
    void addAction(const RefPtr<Action>& action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    int numberOfRunningActionsInTarget(const Node* target) const;
    // Actions running on every target.
    size_t size() const;
    void update(float dt);
    void clear();

  private:
    struct Entry {
        RefPtr<Action> action;
        Node* target;
        bool removed;
    };
    // Drops the removed entries once no walk over the list is in progress, in place and only when
    // something was removed.
    void compact();
    void markRemoved(Entry& e) {
        e.removed = true;
        dirty_ = true;
    }

    std::vector<Entry> entries_, dead_;
    bool updating_ = false, dirty_ = false, compacting_ = false;
};

} // namespace eng
