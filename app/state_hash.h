// A hash of what the game is in: the running scene's node tree (kinds, names, places, scales, turns,
// visibility, opacity, pictures, texts), the settings and the game's shared switches. Two runs that
// reached the same state print the same hash; the player prints it at exit.
#pragma once

#include <cstdint>
#include <string>

namespace player {

// The canonical text the hash is taken over (also useful to see what differs).
std::string stateText();
uint64_t stateHash();

} // namespace player
