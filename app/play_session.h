// The player's session around the frame loop: record or replay the input, the autoplay, frame
// statistics, screenshots of every change, and the state hash printed at exit.
#pragma once

#include "player_options.h"
#include "sdl/sdl_platform.h"

#include <string>

namespace player {

// Before the platform opens and the game starts: a replay's recording is read and its start (size,
// seed, language, first scene, settings in a fresh data directory) put in the options; the random
// source is seeded. False, with the reason, when the recording is refused.
bool prepareSession(Options& options, std::string& error);

// Runs the frames in place of the platform's own loop; the exit code.
int runSession(eng::SdlPlatform& platform, const Options& options);

// The player's end once its session has run and the sound device is closed: the running scene ends
// (its exit, its pending picture writes finished), the settings a frame asked to save are written, a
// replay's scratch directory goes and the output is flushed; then the process ends with `status`
// without freeing what the system takes back anyway (the pictures, the caches, the screen, the heap,
// the idle decoding threads), some 1.5 ms of a headless start. Under LeakSanitizer its leak check runs
// first: a block nothing points to any more is reported as at a normal exit.
[[noreturn]] void endProcess(int status);

} // namespace player
