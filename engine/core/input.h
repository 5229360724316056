// One way in for every input event: touches, the back key, going to the background and coming back.
// The window loop, the Android host's natives, the test driver, the autoplay and the replay all deliver
// through here, so a recorder watching this one place sees each event exactly as the game received it.
//
// A new platform provides, on the main thread and through deliverInput: every touch phase in engine
// coordinates (its view pixels converted with the director's projection) with one id per finger from its
// press to its lift, every pressed finger ended or cancelled, the fingers a host reports together as one
// set, the back key, and going to the background and coming back. A platform without input (the headless
// runs) delivers nothing, and the game simply waits.
#pragma once

#include "geometry.h"

#include <functional>
#include <span>
#include <string_view>

namespace eng {

struct InputEvent {
    enum Kind { Began, Moved, Ended, Cancelled, Back, Pause, Resume };
    Kind kind = Began;
    int id = 0;    // the finger (touches)
    Vec2 location; // engine coordinates (touches)
    // Delivered in one touch set with the event before it (a host reports every finger of a move at
    // once, and a layer sees them together).
    bool inSet = false;
};

// Began, Moved, Ended and Cancelled: the kinds that carry a finger and a place.
bool isTouchKind(InputEvent::Kind kind);
// "began", "moved", "ended", "cancelled", "back", "pause", "resume"
std::string_view inputKindName(InputEvent::Kind kind);
// False when the word names no kind.
bool inputKindFromName(std::string_view name, InputEvent::Kind& out);

// Touch coordinates from outside the game (a host's report, a recording) beyond this many pixels or
// points, or not numbers at all, are broken.
inline constexpr float kFarOffView = 100000;
// Takes broken coordinates as far off the view, where a touch reaches nothing, so that every phase still
// arrives (a lifted finger must end its touch) and no scene sees an infinity or a NaN. True, after one
// log line "touch <id> at <x>, <y> from <from> is taken as off the view", when it changed them.
bool clampOutsideTouch(int id, Vec2& at, const char* from);

// Hands the event to the touch dispatcher or the application, after telling the watcher. Going to the
// background and coming back reach the application only once it has launched.
void deliverInput(const InputEvent& event);
// Touches of one phase that arrived together, dispatched as one set; the watcher sees each in turn, every
// one after the first marked inSet. Events of other kinds, or of mixed phases, go one by one.
void deliverInput(std::span<const InputEvent> events);
// One watcher at a time (the recorder); an empty function removes it.
void setInputWatcher(std::function<void(const InputEvent&)> watcher);

} // namespace eng
