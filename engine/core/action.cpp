// Actions, their combinators and easings, and the action manager that steps them once per frame.
// Combinators dispatch absolute time to their children so that no time is lost between steps.
// Depends on node.h (targets) and sprite.h (frame animation).
#include "action.h"

#include "log.h"
#include "node.h"
#include "removed_entries.h"
#include "sprite.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

namespace eng {

// --- base classes -------------------------------------------------------------------------------

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void FiniteTimeAction::step(float dt) {
    // The first tick counts its whole dt, so a chain of actions loses no time to starting.
    elapsed_ = firstTick_ ? dt : elapsed_ + dt;
    firstTick_ = false;
    update(duration_ > 0 ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1.0f);
}

bool FiniteTimeAction::isDone() const {
    return !firstTick_ && elapsed_ >= duration_;
}

namespace {

Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return a * (1 - t) + b * t;
}
float lerp(float a, float b, float t) {
    return a * (1 - t) + b * t;
}

// --- property actions ---------------------------------------------------------------------------

// A property taken from its value at start to a target, or by an offset from that value, in a
// straight line: positions, scales (x, y) and rotations (no wrap-around: 0 to 720 turns twice).
template <class T> class Tween final : public FiniteTimeAction {
  public:
    using Get = T (*)(const Node*);
    using Set = void (*)(Node*, T);
    Tween(float d, T value, bool relative, Get get, Set set)
        : FiniteTimeAction(d), value_(value), relative_(relative), get_(get), set_(set) {}
    void startWithTarget(Node* t) override {
        FiniteTimeAction::startWithTarget(t);
        from_ = get_(t);
        to_ = relative_ ? from_ + value_ : value_;
    }
    void update(float t) override {
        if (target_) set_(target_, lerp(from_, to_, t));
    }

  private:
    T from_{}, to_{}, value_;
    bool relative_;
    Get get_;
    Set set_;
};

Vec2 positionOf(const Node* n) {
    return n->position();
}
void setPositionOf(Node* n, Vec2 p) {
    n->setPosition(p);
}
Vec2 scaleOf(const Node* n) {
    return {n->scaleX(), n->scaleY()};
}
void setScaleOf(Node* n, Vec2 s) {
    n->setScale(s.x, s.y);
}
float rotationOf(const Node* n) {
    return n->rotation();
}
void setRotationOf(Node* n, float r) {
    n->setRotation(r);
}

class JumpBy final : public FiniteTimeAction {
  public:
    JumpBy(float d, Vec2 delta, float height, int jumps)
        : FiniteTimeAction(d), delta_(delta), height_(height), jumps_(jumps) {}
    void startWithTarget(Node* t) override {
        FiniteTimeAction::startWithTarget(t);
        from_ = t->position();
    }
    void update(float t) override {
        if (!target_) return;
        // Each jump is a parabola over its share of the time; at every landing frac is 0.
        float frac = std::fmod(t * float(jumps_), 1.0f);
        float lift = height_ * 4 * frac * (1 - frac);
        target_->setPosition(from_.x + delta_.x * t, from_.y + (lift + delta_.y * t));
    }

  private:
    Vec2 from_, delta_;
    float height_;
    int jumps_;
};

class DelayTime final : public FiniteTimeAction {
  public:
    explicit DelayTime(float d) : FiniteTimeAction(d) {}
    void update(float) override {}
};

class SetVisible final : public FiniteTimeAction {
  public:
    explicit SetVisible(bool visible) : FiniteTimeAction(0), visible_(visible) {}
    void update(float) override {
        if (target_) target_->setVisible(visible_);
    }

  private:
    bool visible_;
};

class CallFunc final : public FiniteTimeAction {
  public:
    explicit CallFunc(std::function<void()> fn)
        : FiniteTimeAction(0), fn_(std::make_shared<const std::function<void()>>(std::move(fn))) {}
    void update(float) override {
        // The callback may stop this action or drop the last reference to the function's captures;
        // the shared function outlives its call without being copied.
        auto fn = fn_;
        if (*fn) (*fn)();
    }

  private:
    std::shared_ptr<const std::function<void()>> fn_;
};

class Animate final : public FiniteTimeAction {
  public:
    Animate(std::vector<std::string> frames, float frameDelay, bool restore)
        : FiniteTimeAction(frameDelay * float(frames.size())), frames_(std::move(frames)), restore_(restore) {
    }
    void startWithTarget(Node* t) override {
        FiniteTimeAction::startWithTarget(t);
        sprite_ = dynamic_cast<Sprite*>(t);
        shown_ = -1;
        if (sprite_) {
            originalFile_ = sprite_->pictureFile();
            originalTexture_ = sprite_->texture();
        }
    }
    void update(float t) override {
        if (!target_ || !sprite_ || frames_.empty()) return;
        if (t >= 1 && restore_) {
            if (shown_ == -2) return;
            shown_ = -2;
            if (originalFile_.empty() || !sprite_->setTextureFile(originalFile_))
                sprite_->setTexture(originalTexture_.get());
            return;
        }
        int n = int(frames_.size());
        int index = std::clamp(int(t * float(n)), 0, n - 1);
        if (index == shown_) return;
        shown_ = index;
        sprite_->setTextureFile(frames_[size_t(index)]);
    }
    void stop() override {
        sprite_ = nullptr;
        originalTexture_ = nullptr;
        FiniteTimeAction::stop();
    }

  private:
    std::vector<std::string> frames_;
    bool restore_;
    Sprite* sprite_ = nullptr;
    std::string originalFile_;
    RefPtr<Texture> originalTexture_;
    // The frame index last shown; -1 none yet, -2 the original picture was put back.
    int shown_ = -1;
};

// --- combinators --------------------------------------------------------------------------------

// Children play one after another; each starts when the sequence's time reaches it.
class Sequence final : public FiniteTimeAction {
  public:
    explicit Sequence(std::vector<ActionPtr> actions) : FiniteTimeAction(0) {
        float start = 0;
        for (auto& a : actions) {
            if (!a) continue;
            children_.push_back({a, start, false});
            start += a->duration();
        }
        duration_ = start;
    }
    void startWithTarget(Node* t) override {
        FiniteTimeAction::startWithTarget(t);
        current_ = 0;
        for (auto& c : children_) c.started = false;
    }
    void update(float t) override {
        float time = t * duration_;
        while (current_ < children_.size()) {
            if (!target_) return; // a child's callback stopped this sequence
            Child& c = children_[current_];
            if (!c.started) {
                c.action->startWithTarget(target_);
                c.started = true;
            }
            float d = c.action->duration();
            if (time >= c.start + d) {
                // Finished within this step: the rest of the step's time goes to the next child.
                ++current_;
                c.action->update(1);
                continue;
            }
            if (d > 0) c.action->update((time - c.start) / d);
            return;
        }
    }
    void stop() override {
        for (auto& c : children_)
            if (c.started) c.action->stop();
        FiniteTimeAction::stop();
    }

  private:
    struct Child {
        ActionPtr action;
        float start;
        bool started;
    };
    std::vector<Child> children_;
    size_t current_ = 0;
};

// Children run side by side, each with its own progress; the spawn lasts as long as the longest.
class Spawn final : public FiniteTimeAction {
  public:
    explicit Spawn(std::vector<ActionPtr> actions) : FiniteTimeAction(0) {
        for (auto& a : actions) {
            if (!a) continue;
            children_.push_back({a, false});
            duration_ = std::max(duration_, a->duration());
        }
    }
    void startWithTarget(Node* t) override {
        FiniteTimeAction::startWithTarget(t);
        for (auto& c : children_) {
            c.finished = false;
            c.action->startWithTarget(t);
        }
    }
    void update(float t) override {
        float time = t * duration_;
        for (auto& c : children_) {
            if (!target_) return;
            if (c.finished) continue;
            float d = c.action->duration();
            if (d <= 0 || time >= d) {
                // A shorter child ends once and is left alone for the rest of the spawn.
                c.finished = true;
                c.action->update(1);
            } else {
                c.action->update(time / d);
            }
        }
    }
    void stop() override {
        for (auto& c : children_) c.action->stop();
        FiniteTimeAction::stop();
    }

  private:
    struct Child {
        ActionPtr action;
        bool finished;
    };
    std::vector<Child> children_;
};

class Repeat final : public FiniteTimeAction {
  public:
    Repeat(ActionPtr inner, int times)
        : FiniteTimeAction(inner ? inner->duration() * float(std::max(times, 0)) : 0),
          inner_(std::move(inner)), times_(inner_ ? std::max(times, 0) : 0) {}
    void startWithTarget(Node* t) override {
        FiniteTimeAction::startWithTarget(t);
        round_ = 0;
        if (times_ > 0) inner_->startWithTarget(t);
    }
    void update(float t) override {
        if (round_ >= times_) return;
        float d = inner_->duration();
        if (d <= 0) {
            // An instant action repeats all its rounds at once.
            while (round_ < times_ && target_) finishRound();
            return;
        }
        float time = t * duration_;
        while (round_ < times_ - 1 && time >= float(round_ + 1) * d && target_) finishRound();
        if (!target_ || round_ >= times_) return;
        if (t >= 1) {
            finishRound();
            return;
        }
        inner_->update((time - float(round_) * d) / d);
    }
    void stop() override {
        if (inner_) inner_->stop();
        FiniteTimeAction::stop();
    }

  private:
    // Ends the current round and starts the next one when there is one.
    void finishRound() {
        inner_->update(1);
        ++round_;
        if (round_ < times_ && target_) inner_->startWithTarget(target_);
    }

    ActionPtr inner_;
    int times_;
    int round_ = 0;
};

class RepeatForever final : public Action {
  public:
    explicit RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {}
    void startWithTarget(Node* t) override {
        Action::startWithTarget(t);
        inner_->startWithTarget(t);
    }
    void step(float dt) override {
        inner_->step(dt);
        if (!target_ || !inner_->isDone()) return;
        if (inner_->duration() <= 0) {
            // An instant action runs once per step instead of spinning within it.
            inner_->startWithTarget(target_);
            return;
        }
        // Rounds finished within this step hand their leftover time to the next round. The bound only
        // matters for a frame far longer than the round (or a round below the float resolution).
        constexpr int kMaxRoundsPerStep = 1000;
        for (int i = 0; i < kMaxRoundsPerStep && target_ && inner_->isDone(); ++i) {
            float leftover = inner_->elapsed() - inner_->duration();
            inner_->startWithTarget(target_);
            inner_->step(leftover);
        }
    }
    bool isDone() const override { return false; }
    void stop() override {
        inner_->stop();
        Action::stop();
    }

  private:
    ActionPtr inner_;
};

// --- easing -------------------------------------------------------------------------------------

class Ease final : public FiniteTimeAction {
  public:
    using Curve = float (*)(float t, float param);
    Ease(ActionPtr inner, Curve curve, float param)
        : FiniteTimeAction(inner->duration()), inner_(std::move(inner)), curve_(curve), param_(param) {}
    void startWithTarget(Node* t) override {
        FiniteTimeAction::startWithTarget(t);
        inner_->startWithTarget(t);
    }
    void update(float t) override { inner_->update(curve_(t, param_)); }
    void stop() override {
        inner_->stop();
        FiniteTimeAction::stop();
    }

  private:
    ActionPtr inner_;
    Curve curve_;
    float param_;
};

ActionPtr makeEase(ActionPtr inner, Ease::Curve curve, float param) {
    if (!inner) return nullptr;
    return makeRef<Ease>(std::move(inner), curve, param);
}

} // namespace

// --- factories ----------------------------------------------------------------------------------

ActionPtr moveTo(float duration, Vec2 to) {
    return makeRef<Tween<Vec2>>(duration, to, false, positionOf, setPositionOf);
}
ActionPtr moveBy(float duration, Vec2 delta) {
    return makeRef<Tween<Vec2>>(duration, delta, true, positionOf, setPositionOf);
}
ActionPtr scaleTo(float duration, float s) {
    return scaleTo(duration, s, s);
}
ActionPtr scaleTo(float duration, float sx, float sy) {
    return makeRef<Tween<Vec2>>(duration, Vec2{sx, sy}, false, scaleOf, setScaleOf);
}
ActionPtr rotateTo(float duration, float degrees) {
    return makeRef<Tween<float>>(duration, degrees, false, rotationOf, setRotationOf);
}
ActionPtr rotateBy(float duration, float degrees) {
    return makeRef<Tween<float>>(duration, degrees, true, rotationOf, setRotationOf);
}
ActionPtr jumpBy(float duration, Vec2 delta, float height, int jumps) {
    return makeRef<JumpBy>(duration, delta, height, jumps);
}
ActionPtr delayTime(float duration) {
    return makeRef<DelayTime>(duration);
}
ActionPtr hide() {
    return makeRef<SetVisible>(false);
}
ActionPtr show() {
    return makeRef<SetVisible>(true);
}
ActionPtr callFunc(std::function<void()> fn) {
    return makeRef<CallFunc>(std::move(fn));
}
ActionPtr animate(std::vector<std::string> pictureFiles, float frameDelay, bool restoreOriginal) {
    return makeRef<Animate>(std::move(pictureFiles), frameDelay, restoreOriginal);
}

ActionPtr sequence(std::vector<ActionPtr> actions) {
    return makeRef<Sequence>(std::move(actions));
}
ActionPtr spawn(std::vector<ActionPtr> actions) {
    return makeRef<Spawn>(std::move(actions));
}
ActionPtr repeat(ActionPtr action, int times) {
    return makeRef<Repeat>(std::move(action), times);
}
RefPtr<Action> repeatForever(ActionPtr action) {
    if (!action) return nullptr;
    return makeRef<RepeatForever>(std::move(action));
}

ActionPtr easeBackOut(ActionPtr action) {
    return makeEase(
        std::move(action), [](float t, float) { return easing::backOut(t); }, 0);
}
ActionPtr easeSineOut(ActionPtr action) {
    return makeEase(
        std::move(action), [](float t, float) { return easing::sineOut(t); }, 0);
}
ActionPtr easeElasticInOut(ActionPtr action, float period) {
    return makeEase(std::move(action), easing::elasticInOut, period);
}
ActionPtr easeInOut(ActionPtr action, float rate) {
    return makeEase(std::move(action), easing::inOut, rate);
}

namespace easing {

// Computed in double so that the ends come out as exactly 0 and 1 where the curve allows.
float backOut(float t) {
    constexpr double s = 1.70158;
    double u = double(t) - 1;
    return float(u * u * ((s + 1) * u + s) + 1);
}

float sineOut(float t) {
    return float(std::sin(double(t) * std::numbers::pi / 2));
}

float elasticInOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    // A period of 0 would divide by zero; fall back to the customary in-out period.
    double p = period > 0 ? double(period) : 0.45;
    double s = p / 4;
    double u = double(t) * 2 - 1;
    double wave = std::sin((u - s) * 2 * std::numbers::pi / p);
    if (u < 0) return float(-0.5 * std::pow(2.0, 10 * u) * wave);
    return float(std::pow(2.0, -10 * u) * wave * 0.5 + 1);
}

float inOut(float t, float rate) {
    double u = double(t) * 2;
    if (u < 1) return float(0.5 * std::pow(u, double(rate)));
    return float(1 - 0.5 * std::pow(2 - u, double(rate)));
}

} // namespace easing

// --- manager ------------------------------------------------------------------------------------

namespace {
// A reference that keeps a target alive through a step. A node nobody owns yet (count 0) is left
// alone: taking and dropping the first reference would delete it.
RefPtr<Node> holdTarget(Node* n) {
    return n && n->refCount() > 0 ? RefPtr<Node>(n) : RefPtr<Node>();
}
} // namespace

void ActionManager::addAction(const RefPtr<Action>& action, Node* target) {
    if (!action || !target) {
        ENG_WARN("runAction without %s", action ? "a target" : "an action");
        return;
    }
    action->startWithTarget(target);
    entries_.push_back({action, target, false});
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed || entries_[i].action.get() != action) continue;
        markRemoved(entries_[i]);
        RefPtr<Action> keep = entries_[i].action;
        keep->stop();
        break;
    }
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        auto& e = entries_[i];
        if (e.removed || e.target != target || e.action->tag() != tag) continue;
        markRemoved(e);
        RefPtr<Action> keep = e.action;
        keep->stop();
        break;
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Called from the node's destructor: the node is compared, never touched.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed || entries_[i].target != target) continue;
        markRemoved(entries_[i]);
        RefPtr<Action> keep = entries_[i].action;
        keep->stop();
    }
    if (!updating_) compact();
}

int ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    return int(std::count_if(entries_.begin(), entries_.end(),
                             [target](const Entry& e) { return !e.removed && e.target == target; }));
}

size_t ActionManager::size() const {
    return size_t(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

void ActionManager::update(float dt) {
    if (updating_) return;
    updating_ = true;
    // Actions added by a step wait for the next frame; entries are only marked while walking.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].removed || !entries_[i].target->isRunning()) continue;
        RefPtr<Action> action = entries_[i].action;
        RefPtr<Node> keepTarget = holdTarget(entries_[i].target);
        action->step(dt);
        if (!entries_[i].removed && action->isDone()) {
            markRemoved(entries_[i]);
            action->stop();
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::clear() {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed) continue;
        markRemoved(entries_[i]);
        RefPtr<Action> keep = entries_[i].action;
        keep->stop();
    }
    if (!updating_) compact();
}

void ActionManager::compact() {
    // Dropping an action can drop the last reference to a node whose destructor comes back here,
    // so the removed entries die only after the list is consistent again; a removal made while they
    // die is compacted in the next round.
    if (compacting_) return;
    compacting_ = true;
    while (dirty_) {
        dirty_ = false;
        moveOutRemoved(entries_, dead_, [](const Entry& e) { return e.removed; });
        dead_.clear();
    }
    compacting_ = false;
}

} // namespace eng
