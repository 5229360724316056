// The trace: when switched on, one log line per event a player would notice (scene changes, sounds,
// picture swaps, host calls, touches, hint runs and pulses), in fixed forms that tools read.
// Off by default; then every call returns after one test of a flag, formatting and allocating nothing.
#pragma once

#include "geometry.h"

#include <initializer_list>
#include <span>
#include <string_view>

namespace eng {

class Node;

namespace trace {

namespace detail {
extern bool g_on;
} // namespace detail

inline bool on() {
    return detail::g_on;
}
void setOn(bool enabled);
// True when the environment has SOLVANE_TRACE=1; the library calls this once as it starts.
bool switchOnFromEnvironment();

// Points of the hint, pulse and touch lines are written in the game's design units with y up:
// engine coordinates scaled by designSize / window size. Without a design size they stay as they are.
void setDesignSize(Size designSize);
Vec2 toDesign(Vec2 engine);

// "trace scene NAME"
void scene(std::string_view name);
// "trace sound ID FILE", "trace stop ID", "trace stopall", "trace music FILE"
void sound(unsigned id, std::string_view file);
void stop(unsigned id);
void stopAll();
void music(std::string_view file);
// "trace volume music|effects V"
void volume(bool musicVolume, float value);
// "trace picture NODE FILE"; NODE is the node's name or "-"
void picture(const Node* node, std::string_view file);
// "trace host CALL"
void host(std::string_view call);
// "trace touch began|moved|ended X Y" with an engine point
void touch(std::string_view phase, Vec2 engine);
// "trace hint NODE X1 Y1 X2 Y2 ..." with design points
void hint(const Node* node, std::span<const Vec2> designPoints);
// "trace pulse NODE X Y" with a design point; "trace still NODE"
void pulse(const Node* node, Vec2 design);
void still(const Node* node);

} // namespace trace
} // namespace eng
