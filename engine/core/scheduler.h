// The scheduler: one-shot, repeating and per-frame callbacks of nodes, keyed by target and member.
// Callbacks of nodes that are not running wait; callbacks added during a tick first run on the next one.
#pragma once

#include "node.h"

#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Scheduler {
  public:
    // A one-shot callback after delay seconds. A pending one with the same key is not doubled: its
    // countdown starts again from the new delay. Delay 0 runs on the next tick.
    void scheduleOnce(Node* target, const CallbackKey& key, std::function<void()> fn, float delay);
    // A repeating callback every interval seconds (0: every tick). Scheduling it again changes the interval.
    void schedule(Node* target, const CallbackKey& key, std::function<void()> fn, float interval);
    void unschedule(Node* target, const CallbackKey& key);
    bool isScheduled(const Node* target, const CallbackKey& key) const;
    void unscheduleAllForTarget(Node* target);
    // Callbacks with no target (engine housekeeping), run every tick before the node callbacks.
    int addFrameHook(std::function<void(float)> fn);
    void removeFrameHook(int id);
    void update(float dt);
    void clear();
    size_t size() const { return entries_.size(); }

  private:
    // Shared, so that a call keeps its own function alive (a callback may renew or drop itself)
    // without copying it.
    using Callback = std::shared_ptr<const std::function<void()>>;
    struct Entry {
        Node* target;
        CallbackKey key;
        Callback fn;
        float interval; // repeating: seconds between calls
        float delay;    // one-shot: seconds until the call
        float elapsed;
        bool once;
        bool removed;
        bool fresh; // added during the current tick
    };
    Entry* find(const Node* target, const CallbackKey& key);
    const Entry* find(const Node* target, const CallbackKey& key) const;
    using Hook = std::pair<int, std::shared_ptr<const std::function<void(float)>>>;
    // Drops the removed entries and hooks once no walk over the lists is in progress, in place and only
    // when something was removed.
    void compact();
    void markRemoved(Entry& e) {
        e.removed = true;
        dirty_ = true;
    }

    std::vector<Entry> entries_, dead_;
    std::vector<Hook> hooks_, deadHooks_;
    int nextHook_ = 1;
    bool updating_ = false, dirty_ = false, compacting_ = false;
};

} // namespace eng
