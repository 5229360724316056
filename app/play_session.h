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

} // namespace player
