// The player's start-up step by step, for the statistics' one line: what the process spent before main
// (the dynamic loader and the libraries' constructors) and the time from main to the end of each step,
// up to the end of the first frame.
#pragma once

#include <string>

namespace player {

// At main's beginning: notes the time spent before main.
void startStartupSteps();
// At the end of a step: its name (a literal, kept as given) and the time since main began.
void markStartupStep(const char* name);
// "before main 11.6 ms cpu; after main: options +0.0, assets +0.1, ..., first frame +12.2 = 20.2 ms",
// each step's time after the one before; empty before any step.
std::string startupLine();

} // namespace player
