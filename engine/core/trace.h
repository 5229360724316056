// The trace: when switched on, one log line per event a player would notice (scene changes, sounds,
// picture swaps, host calls, touches, hint runs and pulses), in fixed forms that tools read.
// Off by default; then every call returns after one test of a flag, formatting and allocating nothing.
#pragma once

#include "geometry.h"

#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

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

// --- reading a line back (the autoplay, the shots, tools) ---

// One trace line as its parts, viewing the text it was read from. kind is the word after "trace"
// ("scene", "sound", "picture", "pulse"...), empty for a line that is not a trace line; subject is the
// scene of a scene line, the node of picture, hint, pulse and still lines, the phase of a touch line, the
// call of a host line and the channel of a volume line; file is the file of sound, music and picture
// lines; id the id of sound and stop lines; value the volume; points the design points of hint, pulse and
// touch lines.
struct Line {
    std::string_view kind, subject, file;
    unsigned id = 0;
    float value = 0;
    std::vector<Vec2> points;
};
Line parse(std::string_view text);

} // namespace trace
} // namespace eng
