// The sounds that several scenes play, named once: the button click, the burst, the applause voices that
// praise the player's work and the idle voice prompts.
#pragma once

#include <array>

namespace solvane::sounds {

inline constexpr const char* kClick = "other Button_2.mp3";
inline constexpr const char* kBurst = "Partical.mp3";
// The tap of a tool taken from a bar.
inline constexpr const char* kTap = "hair pin - rubber band - & spray touch_tap sound.mp3";
// The praise that follows a celebration burst, in the order the random pick indexes it.
inline constexpr std::array<const char*, 4> kApplause = {"i am sure it will look good.mp3",
                                                         "i look so doffrents.mp3", "thank you so much.mp3",
                                                         "i loved your work.mp3"};
// The idle prompts, in the order the random pick indexes them.
inline constexpr std::array<const char*, 5> kIdlePrompts = {
    "aa aaa.mp3", "getting late.mp3", "friend waiting for you.mp3", "hurry up.mp3", "where are you.mp3"};

} // namespace solvane::sounds
