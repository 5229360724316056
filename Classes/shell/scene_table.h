// Every scene of the game, given to the road between scenes. Depends on every scene folder.
#pragma once

namespace solvane {

// Gives the road its factories; the start-up calls it before the first scene, tests before theirs.
void registerScenes();

} // namespace solvane
