// The scheduler: counts down one-shot and repeating callbacks of running nodes once per frame.
// Callbacks may schedule, cancel and destroy anything, their own target included, so the list is only
// marked while it is walked and compacted afterwards. Depends on node.h.
#include "scheduler.h"

#include "removed_entries.h"

#include <utility>

namespace eng {
namespace {
// Keeps a target alive through its callback. A node nobody owns yet (count 0) is left alone: taking
// and dropping the first reference would delete it.
RefPtr<Node> holdTarget(Node* n) {
    return n && n->refCount() > 0 ? RefPtr<Node>(n) : RefPtr<Node>();
}
} // namespace

Scheduler::Entry* Scheduler::find(const Node* target, const CallbackKey& key) {
    for (auto& e : entries_)
        if (!e.removed && e.target == target && e.key == key) return &e;
    return nullptr;
}

const Scheduler::Entry* Scheduler::find(const Node* target, const CallbackKey& key) const {
    for (auto& e : entries_)
        if (!e.removed && e.target == target && e.key == key) return &e;
    return nullptr;
}

void Scheduler::scheduleOnce(Node* target, const CallbackKey& key, std::function<void()> fn, float delay) {
    if (Entry* e = find(target, key)) {
        // Renewal: the countdown starts again from now, and not within the tick that renewed it.
        e->fn = std::make_shared<const std::function<void()>>(std::move(fn));
        e->delay = delay;
        e->elapsed = 0;
        e->once = true;
        e->fresh = updating_;
        return;
    }
    entries_.push_back({target, key, std::make_shared<const std::function<void()>>(std::move(fn)), 0, delay,
                        0, true, false, updating_});
}

void Scheduler::schedule(Node* target, const CallbackKey& key, std::function<void()> fn, float interval) {
    if (Entry* e = find(target, key)) {
        // Time already counted towards the next call is kept.
        e->fn = std::make_shared<const std::function<void()>>(std::move(fn));
        e->interval = interval;
        e->once = false;
        return;
    }
    entries_.push_back({target, key, std::make_shared<const std::function<void()>>(std::move(fn)), interval,
                        0, 0, false, false, updating_});
}

void Scheduler::unschedule(Node* target, const CallbackKey& key) {
    if (Entry* e = find(target, key)) markRemoved(*e);
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const Node* target, const CallbackKey& key) const {
    return find(target, key) != nullptr;
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    // Called from the node's destructor: the node is compared, never touched.
    for (auto& e : entries_)
        if (e.target == target && !e.removed) markRemoved(e);
    if (!updating_) compact();
}

int Scheduler::addFrameHook(std::function<void(float)> fn) {
    int id = nextHook_++;
    hooks_.emplace_back(id, std::make_shared<const std::function<void(float)>>(std::move(fn)));
    return id;
}

void Scheduler::removeFrameHook(int id) {
    for (auto& h : hooks_)
        if (h.first == id && h.second) h.second = nullptr, dirty_ = true;
    if (!updating_) compact();
}

void Scheduler::update(float dt) {
    if (updating_) return;
    updating_ = true;

    // Hooks and entries added during this tick lie beyond the counts taken here.
    const size_t hookCount = hooks_.size();
    for (size_t i = 0; i < hookCount; ++i) {
        auto fn = hooks_[i].second;
        if (fn && *fn) (*fn)(dt);
    }

    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        // No reference into the list is held across a call: callbacks may append to it.
        Entry& e = entries_[i];
        if (e.removed || e.fresh) continue;
        if (e.target && !e.target->isRunning()) continue;
        e.elapsed += dt;
        if (e.once) {
            if (e.elapsed < e.delay) continue;
            // Marked before the call, so the callback can schedule itself afresh.
            markRemoved(e);
        } else {
            if (e.elapsed < e.interval) continue;
            e.elapsed = e.interval > 0 ? e.elapsed - e.interval : 0;
        }
        Callback fn = e.fn;
        RefPtr<Node> keepTarget = holdTarget(e.target);
        if (fn && *fn) (*fn)();
    }

    for (auto& e : entries_) e.fresh = false;
    updating_ = false;
    compact();
}

void Scheduler::clear() {
    for (auto& e : entries_) markRemoved(e);
    for (auto& h : hooks_) h.second = nullptr;
    dirty_ = true;
    if (!updating_) compact();
}

void Scheduler::compact() {
    // Dropping a callback can drop the last reference to a node whose destructor comes back here,
    // so the removed entries die only after the lists are consistent again; a removal made while they
    // die is compacted in the next round.
    if (compacting_) return;
    compacting_ = true;
    while (dirty_) {
        dirty_ = false;
        moveOutRemoved(entries_, dead_, [](const Entry& e) { return e.removed; });
        moveOutRemoved(hooks_, deadHooks_, [](const Hook& h) { return !h.second; });
        dead_.clear();
        deadHooks_.clear();
    }
    compacting_ = false;
}

} // namespace eng
