// Small effects every scene shares: the jelly bounce of a pressed button and the idle voice prompt.
#pragma once

#include "core/action.h"

namespace solvane {

// Five 0.1 s scalings around the mean base scale m: (1.1m, m), (m, 1.1m), (1.1m, m), (m, 1.1m), (m, m).
eng::ActionPtr jellyBounce();

// One idle voice prompt, chosen at random among five, when the sound is on and the scene is not busy.
void playIdlePrompt(bool sceneBusy);

} // namespace solvane
