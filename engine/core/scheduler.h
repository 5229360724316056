// The scheduler: one-shot, repeating and per-frame callbacks of nodes, keyed by target and member.
// Callbacks of nodes that are not running wait; callbacks added during a tick first run on the next one.
#pragma once

#include "node.h"

#include <functional>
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
    struct Entry {
        Node* target;
        CallbackKey key;
        std::function<void()> fn;
        float interval; // repeating: seconds between calls
        float delay;    // one-shot: seconds until the call
        float elapsed;
        bool once;
        bool removed;
        bool fresh; // added during the current tick
    };
    Entry* find(const Node* target, const CallbackKey& key);
    const Entry* find(const Node* target, const CallbackKey& key) const;
    // Drops the removed entries and hooks once no walk over the lists is in progress.
    void compact();

    std::vector<Entry> entries_;
    std::vector<std::pair<int, std::function<void(float)>>> hooks_;
    int nextHook_ = 1;
    bool updating_ = false;
};

} // namespace eng
