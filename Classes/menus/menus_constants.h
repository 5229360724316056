// Values the menus (the title, the style selection and the language popup) share.
#pragma once

#include "core/geometry.h"

namespace solvane::menus {

// The music volume while a menu shows (the sound switch on).
inline constexpr float kMusicVolume = 0.2f;
// Particle bursts stand above every other node of a menu.
inline constexpr int kParticlesZ = 100;
// The middle of the design area, where the cards fly out from and the backgrounds stand.
inline constexpr eng::Vec2 kCentre{384, 512};

} // namespace solvane::menus
