// The desktop player's command line.
#pragma once

#include "monkey.h"
#include "sdl/sdl_platform.h"
#include "state/road.h"

#include <cstdint>
#include <string>
#include <vector>

namespace player {

struct Options {
    eng::PlatformConfig platform; // size, headless, frames, screenshot
    std::string language;         // --lang: the device language code, empty for the system's
    std::string assets;           // --assets
    std::string dataDir;          // --data-dir
    bool trace = false;           // --trace
    solvane::SceneId scene = solvane::SceneId::Title; // --scene
    int style = 0;                                    // --style, or from a hair scene's class name
    MonkeyOptions monkey;                             // --monkey SEED --events N (headless)
    bool help = false;
    // The played session (app/play_session.h).
    bool fast = false;          // --fast, headless only
    bool stats = false;         // --stats
    std::string statsJson;      // --stats-json FILE
    std::string record, replay; // --record FILE, --replay FILE
    std::string shots;          // --shots DIR
    std::vector<int> autoplay;  // --autoplay 1..5|all: the styles in play order
    int repeat = 1;             // --repeat N: the autoplay round played N times
    std::string stateText;      // --state-text FILE: what the state hash is taken over
    uint64_t seed = 1;          // --seed N: the game's random source and the autoplay's finger
};

// False, with the reason in error, when an argument is unknown or malformed.
bool parse(int argc, const char* const* argv, Options& out, std::string& error);
const char* usage();

} // namespace player
