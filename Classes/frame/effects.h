// Small effects every scene shares: the jelly bounce of a pressed button, the drop marker's pulse, the
// idle voice prompt and the flash of a picture taken. Depends on the engine's actions, layers, audio and
// trace, the design space and the sound switch.
#pragma once

#include "core/action.h"

namespace solvane {

// The particle file of the pop burst (the title's, the frame's, the spa's slices and next button).
namespace particles {
inline constexpr const char* kPop = "pop.plist";
}

// Five 0.1 s scalings around the mean base scale m: (1.1m, m), (m, 1.1m), (1.1m, m), (m, 1.1m), (m, m).
eng::ActionPtr jellyBounce();

// The drop marker's pulse: between 0.1 and 0.3 times the mean base scale, 0.3 s each way, forever. Traced
// as a pulse at the design point where the marker stands.
void startMarkerPulse(eng::Node* marker, eng::Vec2 designPlace);

// How often the title, the selection and the spa schedule their idle prompt.
inline constexpr float kIdlePromptSeconds = 50.0f;

// One idle voice prompt, chosen at random among five, when the sound is on and the scene is not busy.
void playIdlePrompt(bool sceneBusy);

// The flash of a picture taken: the window goes white over everything of parent and fades back within
// kFlashSeconds; the flash leaves parent afterwards. Added after the capture, it is never in the picture.
inline constexpr float kFlashSeconds = 0.3f;
void cameraFlash(eng::Node* parent);

} // namespace solvane
