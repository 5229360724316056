// In-place removal for the engine's callback and action lists, which are walked by index while their
// callbacks run and compacted afterwards.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

// Moves the entries for which removed(entry) holds out of list into graveyard, keeping the order of the
// rest, without allocating once both vectors have grown. The caller clears the graveyard once list is
// consistent again, since destroying an entry may come back to the list.
template <class T, class Removed>
void moveOutRemoved(std::vector<T>& list, std::vector<T>& graveyard, Removed removed) {
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (removed(list[i]))
            graveyard.push_back(std::move(list[i]));
        else if (kept++ != i)
            list[kept - 1] = std::move(list[i]);
    }
    list.erase(list.begin() + std::ptrdiff_t(kept), list.end());
}

} // namespace eng
