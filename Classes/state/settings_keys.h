// The persistent settings keys the library and the Java side share; every write is flushed at once.
#pragma once

namespace solvane::keys {

// bool: the player chose a language in the popup.
inline constexpr const char* kIsLocalAppLanguage = "IsLocalAppLanguage";
// int: that choice, a language index 0..10.
inline constexpr const char* kMyMultiLanguageID = "MyMultiLanguageID";
// float: the running scene's vertical squeeze for a banner advertisement.
inline constexpr const char* kScaleRatio = "Scale_Ratio";
// bool: the banner sits at the bottom (written only by the Java side; start-up writes false).
inline constexpr const char* kAdGravityBottom = "Ad_Gravity_Bottom";
// bool: a video advertisement is available.
inline constexpr const char* kIsAdColonyAdAvailable = "isAdColonyAdAvailable";
// bool: the title's sound switch, so that a muted game starts muted. Absent (a file from before it was
// kept) leaves the switch as a fresh start has it.
inline constexpr const char* kIsSoundOn = "IsSoundOn";

} // namespace solvane::keys
