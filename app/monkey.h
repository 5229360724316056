// The monkey: the game played headless, as fast as the machine allows, by seeded random input of the
// kind a child's hands and a phone produce: taps, long drags, drags that leave the screen, two fingers
// at once, the back key, pause and resume, the surface re-created (a second nativeInit), banner
// ScaleMyView numbers, and jumps along the road to every scene that exists. Touches aim mostly at the
// items on screen, so that tools are picked up and used. After every event it checks that the game is
// sound (see monkey.cpp); at the end it prints the events per second and a one-line summary. A failed
// check names the events before it; the run is the same for the same seed, and SOLVANE_MONKEY_LOG_FROM=K
// sends the game's log to stderr from event K on.
#pragma once

#include <cstdint>

namespace player {

struct MonkeyOptions {
    uint64_t seed = 0;
    long events = 0; // 0: no monkey
};

// Plays the events on the game GameApp has started; 0 when every check held after every event, 1 at
// the first check that failed (after a line saying which).
int runMonkey(const MonkeyOptions& options);

} // namespace player
