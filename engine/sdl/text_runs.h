// One line of text cut into runs for shaping: the Unicode bidirectional algorithm (fribidi) gives each
// character its embedding level, the paragraph direction coming from the first strong letter; HarfBuzz's
// Unicode tables give each character its script. A run is a stretch of one level, script and font;
// the runs come back in visual order, left to right, each holding its characters in logical order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::text {

struct Run {
    size_t begin = 0, end = 0; // character indices into the decoded text, logical order
    bool rightToLeft = false;  // shaped right to left (an odd embedding level)
    std::string script;        // ISO 15924 tag, e.g. "Arab"
    int font = 0;              // index returned by the font picker
};

// Code points of UTF-8 text; a malformed byte becomes U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);
std::string encodeUtf8(std::u32string_view text);

// Picks the font for one character of a run of the given script (ISO 15924 tag).
using FontPicker = std::function<int(char32_t c, const std::string& script)>;

// The runs of one line, in visual order. Characters without a script of their own (spaces, digits,
// punctuation, combining marks) take the script of the letters around them; a combining mark keeps the
// font of the character it sits on.
std::vector<Run> visualRuns(const std::u32string& text, const FontPicker& pickFont);

} // namespace eng::text
