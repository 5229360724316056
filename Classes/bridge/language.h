// The language decision: the device's two-letter code as an index into the 55 device codes, the eleven
// game languages, and the two stages that set LanguageID (at start-up, and each time the title is built).
// Depends on the host bridge (the device's code comes from the host), the settings and the audio engine.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace solvane {

// The device codes, in index order; a code not in the list is "en", index 13.
inline constexpr std::array<std::string_view, 55> kDeviceLanguageCodes = {
    "ad", "af", "ar", "be", "bg", "bn", "bs", "ca", "cs", "da", // 0..9
    "de", "el", "em", "en", "eo", "es", "et", "fa", "fi", "fr", // 10..19
    "he", "hi", "hr", "hu", "id", "it", "ja", "ka", "kn", "ko", // 20..29
    "lt", "lv", "mk", "mr", "nl", "no", "pa", "pl", "pt", "px", // 30..39
    "ro", "ru", "sk", "sl", "sq", "sr", "sv", "ta", "te", "th", // 40..49
    "tr", "uk", "ur", "vi", "zh",                               // 50..54
};
inline constexpr int kDeviceIndexEnglish = 13;

struct GameLanguage {
    const char* name;
    int deviceIndex; // the device index that selects it
};

// The game languages, by language index; every per-language table of the game is ordered like this.
// English (10) is also what every device index without a row selects.
inline constexpr std::array<GameLanguage, 11> kGameLanguages = {{
    {"Chinese", 54},  // 0 "zh"
    {"French", 19},   // 1 "fr"
    {"German", 10},   // 2 "de"
    {"Spanish", 15},  // 3 "es"
    {"Russian", 41},  // 4 "ru"
    {"Korean", 29},   // 5 "ko"
    {"Japanese", 26}, // 6 "ja"
    {"Dutch", 34},    // 7 "nl"
    {"Arabic", 2},    // 8 "ar"
    {"Hindi", 21},    // 9 "hi"
    {"English", 13},  // 10 "en"
}};
inline constexpr int kLanguageEnglish = 10;

// The position of code in the device list (exact comparison), 13 when it is not there.
int deviceLanguageIndex(std::string_view code);
// The device's code as the host reports it (the desktop host: the player's override or the locale).
std::string currentDeviceLanguageCode();
// The game language a device index selects: its row in kGameLanguages, else English.
int gameLanguageForDevice(int deviceIndex);

// The two-letter code of a game language ("zh" for 0 ... "en" for 10); empty outside 0..10.
std::string_view gameLanguageCode(int id);
// Tells the audio engine the voice language of LanguageID: voice lines play from the pack's folder of
// its code, and in English for an index outside the game languages. Called wherever LanguageID
// becomes a game language (stage 2, the popup's choice), so the next line is in that language.
void applyVoiceLanguage();

// Stage 1, at start-up: LanguageID = the stored choice, else the device index (0..54, not yet mapped).
void decideLanguageAtStart();
// Stage 2, called by the title scene first thing after its host calls: LanguageID = the stored choice,
// else the device's game language; logs "LanguageID IsLocalAppLanguage true|false %d" and applies the
// voice language. Afterwards LanguageID is a game language 0..10.
void decideLanguageAtTitle();

} // namespace solvane
