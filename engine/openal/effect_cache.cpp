// The effects cache: a map by name with a use counter; eviction scans for the oldest idle entry, which
// is cheap for the few hundred sounds a pack holds and runs only when a new sound is decoded.
#include "openal/effect_cache.h"

namespace eng {

EffectCache::EffectCache(size_t boundBytes, std::function<void(unsigned)> release)
    : bound_(boundBytes), release_(std::move(release)) {}

EffectCache::~EffectCache() {
    for (auto& [name, e] : entries_) release_(e.handle);
}

EffectCache::Entry* EffectCache::find(const std::string& name) {
    auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    it->second.lastUse = ++useCounter_;
    return &it->second;
}

EffectCache::Entry* EffectCache::insert(const std::string& name, unsigned handle, size_t bytes) {
    if (auto it = entries_.find(name); it != entries_.end()) drop(it);
    Entry& e = entries_[name];
    e = {handle, bytes, 0, ++useCounter_};
    bytes_ += bytes;
    // The new one counts as in use while the others make room for it.
    e.users = 1;
    trim();
    e.users = 0;
    if (bytes_ > peak_) peak_ = bytes_;
    return &e;
}

void EffectCache::trim() {
    while (bytes_ > bound_) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.users == 0 &&
                (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest == entries_.end()) return; // everything left is playing
        drop(oldest);
    }
}

void EffectCache::purge() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto next = std::next(it);
        if (it->second.users == 0) drop(it);
        it = next;
    }
}

void EffectCache::drop(std::unordered_map<std::string, Entry>::iterator it) {
    bytes_ -= it->second.bytes;
    release_(it->second.handle);
    entries_.erase(it);
}

} // namespace eng
