// Bidirectional levels with fribidi, scripts with HarfBuzz's Unicode functions, runs reordered for display.
#include "text_runs.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>

namespace eng::text {

// --- UTF-8 --------------------------------------------------------------------------------------------

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the sequence length: 110xxxxx shifted by 5 is 6, so
        // two bytes. A stray continuation byte (0x80 to 0xBF) or a byte from 0xF8 up gets 0 and is
        // rejected below.
        const int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t c = length == 1 ? b : length == 2 ? b & 0x1f : length == 3 ? b & 0x0f : b & 0x07;
        // Checked before the loop, so a sequence cut off by the end of the string never has its
        // missing bytes read.
        bool ok = length > 0 && i + length <= s.size();
        for (int k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            ok = (next & 0xc0) == 0x80;
            c = (c << 6) | (next & 0x3f);
        }
        // A bad sequence yields one U+FFFD and skips a single byte, so whatever follows is decoded
        // afresh: the two bytes E2 41 give U+FFFD, then 'A'.
        out.push_back(ok ? c : U'\uFFFD');
        i += ok ? length : 1;
    }
    return out;
}

// The inverse of decodeUtf8: the lead byte carries the length mark and top bits, each later byte
// six more bits under 0x80. U+00E9 becomes C3 A9.
std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xc0 | (c >> 6));
            out += char(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += char(0xe0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3f));
            out += char(0x80 | (c & 0x3f));
        } else {
            out += char(0xf0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3f));
            out += char(0x80 | ((c >> 6) & 0x3f));
            out += char(0x80 | (c & 0x3f));
        }
    }
    return out;
}

// --- levels and scripts -------------------------------------------------------------------------------

namespace {

// Embedding levels of one paragraph whose direction is that of its first strong letter (left to right
// when it has none).
std::vector<FriBidiLevel> bidiLevels(const std::u32string& text) {
    const auto n = FriBidiStrIndex(text.size());
    std::vector<FriBidiChar> chars(text.begin(), text.end());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> levels(text.size(), 0);
    fribidi_get_bidi_types(chars.data(), n, types.data());
    // Takes the types filled in just above, so the two calls must stay in this order.
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    // Zero means fribidi failed; the text is then treated as plain left to right rather than lost.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()) == 0)
        std::fill(levels.begin(), levels.end(), FriBidiLevel(0));
    return levels;
}

bool hasOwnScript(hb_script_t s) {
    return s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN;
}

// Scripts with the neutral characters resolved: each takes the script before it, and those before the
// first letter take that letter's. Text without letters counts as Latin.
std::vector<hb_script_t> resolvedScripts(const std::u32string& text) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> scripts(text.size());
    hb_script_t first = HB_SCRIPT_LATIN;
    for (char32_t c : text)
        if (hb_script_t s = hb_unicode_script(unicode, c); hasOwnScript(s)) {
            first = s;
            break;
        }
    // Starting from the first real script covers leading neutrals without a second pass. In "(да)
    // ok" both brackets and the space come out Cyrillic, and only "ok" is Latin.
    hb_script_t current = first;
    for (size_t i = 0; i < text.size(); ++i) {
        if (hb_script_t s = hb_unicode_script(unicode, text[i]); hasOwnScript(s)) current = s;
        scripts[i] = current;
    }
    return scripts;
}

// Marks and joiners belong with the character before them.
bool attachesToPrevious(char32_t c) {
    // The zero-width non-joiner and joiner are format characters, not marks, so the category test
    // below would miss them.
    if (c == 0x200c || c == 0x200d) return true;
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        return true;
    default:
        return false;
    }
}

// The tag packs four ASCII letters, first letter in the top byte, so Latin gives "Latn".
std::string tagOf(hb_script_t script) {
    const hb_tag_t tag = hb_script_to_iso15924_tag(script);
    return {char(tag >> 24), char((tag >> 16) & 0xff), char((tag >> 8) & 0xff), char(tag & 0xff)};
}

} // namespace

// --- runs ----------------------------------------------------------------------------------------------

std::vector<Run> visualRuns(const std::u32string& text, const FontPicker& pickFont) {
    std::vector<Run> runs;
    // Past this point there is at least one run, which the dereferenced max_element below relies
    // on.
    if (text.empty()) return runs;
    const std::vector<FriBidiLevel> levels = bidiLevels(text);
    const std::vector<hb_script_t> scripts = resolvedScripts(text);

    // Runs parallel to runs, one level per run; both must be pushed and reversed together.
    std::vector<int> levelOf;
    int font = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const std::string script = tagOf(scripts[i]);
        // A mark keeps the font of its base, so the two are not split into separate runs over the
        // font. At index 0 there is no base, so even a mark is looked up.
        if (i == 0 || !attachesToPrevious(text[i])) font = pickFont(text[i], script);
        const int level = levels[i];
        // Levels are compared, not just directions: 0 and 2 both read left to right but are
        // reordered differently.
        if (!runs.empty() && levelOf.back() == level && runs.back().script == script &&
            runs.back().font == font) {
            runs.back().end = i + 1;
            continue;
        }
        runs.push_back({i, i + 1, (level & 1) != 0, script, font});
        levelOf.push_back(level);
    }

    // From the highest level down to the lowest odd one, every stretch of runs at that level or above
    // is reversed.
    const int highest = *std::max_element(levelOf.begin(), levelOf.end());
    // Without an odd level this stays above the highest, so the loop below does nothing and
    // left-to-right text keeps its order.
    int lowestOdd = highest + 1;
    for (int l : levelOf)
        if (l & 1) lowestOdd = std::min(lowestOdd, l);
    // Runs A B C D E at levels 0 1 2 1 0: level 2 reverses C alone, level 1 turns B C D into D C
    // B, giving A D C B E.
    for (int level = highest; level >= lowestOdd; --level) {
        for (size_t i = 0; i < runs.size();) {
            if (levelOf[i] < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && levelOf[j] >= level) ++j;
            std::reverse(runs.begin() + long(i), runs.begin() + long(j));
            // The next lower level finds its stretches by the new positions, so the levels must
            // move with their runs.
            std::reverse(levelOf.begin() + long(i), levelOf.begin() + long(j));
            i = j;
        }
    }
    // Only whole runs have moved; each one's range still indexes the text in its stored order.
    return runs;
}

} // namespace eng::text
