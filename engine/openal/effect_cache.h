// Decoded effects kept for their next play, within a memory bound: the least recently used entry that
// nothing plays is dropped first; one that plays is never dropped, so the total may stand above the
// bound while more than the bound plays at once. Holds opaque handles (a device's sound buffers) and
// hands each dropped one to the release function. Not thread-safe: the main thread's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace eng {

class EffectCache {
  public:
    struct Entry {
        unsigned handle = 0;
        size_t bytes = 0;
        int users = 0;        // voices playing it now
        uint64_t lastUse = 0; // the use counter at its last play
    };

    EffectCache(size_t boundBytes, std::function<void(unsigned handle)> release);
    ~EffectCache();
    EffectCache(const EffectCache&) = delete;
    EffectCache& operator=(const EffectCache&) = delete;

    // The entry for name, marked as just used; nullptr when not cached.
    Entry* find(const std::string& name);
    // Adds a decoded sound as just used and drops others while over the bound. The entry pointer stays
    // valid until the entry is dropped.
    Entry* insert(const std::string& name, unsigned handle, size_t bytes);
    // Drops every entry nothing plays.
    void purge();
    // Drops while over the bound (after users went away).
    void trim();

    size_t bytes() const { return bytes_; }
    size_t peakBytes() const { return peak_; }
    size_t entries() const { return entries_.size(); }
    size_t bound() const { return bound_; }

  private:
    void drop(std::unordered_map<std::string, Entry>::iterator it);

    size_t bound_;
    std::function<void(unsigned)> release_;
    std::unordered_map<std::string, Entry> entries_;
    size_t bytes_ = 0;
    size_t peak_ = 0;
    uint64_t useCounter_ = 0;
};

} // namespace eng
