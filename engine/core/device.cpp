// The device language: the override (player flag, host report) or LANGUAGE, LC_ALL, LC_MESSAGES, LANG.
// Depends on the log only.
#include "device.h"

#include "log.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace eng {
namespace {

std::mutex overrideMutex;
std::string overrideCode;

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// "de_DE.UTF-8" -> "de"; empty for the C and POSIX locales and for values without two leading letters.
std::string twoLetters(const std::string& locale) {
    if (locale.rfind("POSIX", 0) == 0) return {};
    if (locale.size() < 2 || !isLetter(locale[0]) || !isLetter(locale[1])) return {};
    return {lower(locale[0]), lower(locale[1])};
}

} // namespace

void setDeviceLanguageOverride(const std::string& code) {
    std::string two = code.empty() ? std::string() : twoLetters(code);
    if (!code.empty() && two.empty()) {
        ENG_WARN("Device: language override '%s' is not a language code; ignored", code.c_str());
        return;
    }
    std::lock_guard lock(overrideMutex);
    overrideCode = two;
}

std::string deviceLanguageCode() {
    {
        std::lock_guard lock(overrideMutex);
        if (!overrideCode.empty()) return overrideCode;
    }
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string value(v);
        // LANGUAGE is a priority list ("de:en"); its first entry is the one in use.
        value.resize(std::min(value.size(), value.find(':')));
        if (value.empty()) continue;
        std::string two = twoLetters(value);
        return two.empty() ? "en" : two;
    }
    return "en";
}

} // namespace eng
