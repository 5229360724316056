// The device's language as a two-letter code: an override set by the player or the host, else the
// POSIX locale variables. No SDL; the host's thread may set the override.
#pragma once

#include <string>

namespace eng {

// The lowercase two-letter code, e.g. "de"; "en" when nothing usable is known.
std::string deviceLanguageCode();
// Wins over the environment; an empty code clears it. A code of a locale form ("pt_BR") is cut to two
// letters; one without two leading letters is refused with a log line.
void setDeviceLanguageOverride(const std::string& code);

} // namespace eng
