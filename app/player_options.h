// The desktop player's command line.
#pragma once

#include "monkey.h"
#include "sdl/sdl_platform.h"
#include "state/road.h"

#include <string>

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
};

// False, with the reason in error, when an argument is unknown or malformed.
bool parse(int argc, const char* const* argv, Options& out, std::string& error);
const char* usage();

} // namespace player
