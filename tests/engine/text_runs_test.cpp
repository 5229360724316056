// Text cut into runs for shaping: bidirectional levels, scripts given to spaces and digits, fonts
// chosen per character with marks kept on their base's font, and the runs in visual order.
#include "sdl/text_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using eng::text::Run;

namespace {

// Font 1 for Arabic, 2 for Han, 0 for the rest, as a chain of three files by script would pick.
int byScript(char32_t, const std::string& script) {
    return script == "Arab" ? 1 : script == "Hani" ? 2 : 0;
}

struct RunsCase {
    const char* name;
    const char* text;
    std::vector<Run> visual; // begin, end, right to left, script, font
};

const RunsCase kRunsCases[] = {
    {"Latin", "Hair Style 1", {{0, 12, false, "Latn", 0}}},
    // A right-to-left paragraph (its first strong letter is Arabic) that starts with a number: the number
    // stands at the right end, the words run leftwards from it.
    {"ArabicAfterANumber",
     "1 \u0627\u0644\u0634\u0639\u0631 \u0646\u0645\u0637",
     {{1, 11, true, "Arab", 1}, {0, 1, false, "Arab", 1}}},
    // A left-to-right paragraph with an Arabic word and an Arabic-context number after it.
    {"ArabicInsideLatin",
     "Style \u0646\u0645\u0637 2",
     {{0, 6, false, "Latn", 0}, {10, 11, false, "Arab", 1}, {6, 10, true, "Arab", 1}}},
    // Spaces and digits before the first letter take that letter's script.
    {"NumberBeforeHan", "1 \u53d1\u578b", {{0, 4, false, "Hani", 2}}},
    {"HanThenNumber", "\u53d1\u578b 1", {{0, 4, false, "Hani", 2}}},
    {"Empty", "", {}},
};

void PrintTo(const RunsCase& c, std::ostream* os) {
    *os << c.name;
}

class TextRuns : public ::testing::TestWithParam<RunsCase> {};

TEST_P(TextRuns, InVisualOrder) {
    const auto runs = eng::text::visualRuns(eng::text::decodeUtf8(GetParam().text), byScript);
    ASSERT_EQ(runs.size(), GetParam().visual.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        const eng::text::Run& want = GetParam().visual[i];
        EXPECT_EQ(runs[i].begin, want.begin);
        EXPECT_EQ(runs[i].end, want.end);
        EXPECT_EQ(runs[i].rightToLeft, want.rightToLeft);
        EXPECT_EQ(runs[i].script, want.script);
        EXPECT_EQ(runs[i].font, want.font);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, TextRuns, ::testing::ValuesIn(kRunsCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// A combining mark stays in its base letter's font even where another file has a glyph for it alone,
// so the two are shaped together; the next letter picks its font afresh.
TEST(TextRunsFonts, AMarkKeepsTheFontOfItsBase) {
    auto markElsewhere = [](char32_t c, const std::string&) { return c == 0x0301 || c == U'b' ? 1 : 0; };
    const auto runs = eng::text::visualRuns(U"e\u0301b", markElsewhere);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].end, 2u);
    EXPECT_EQ(runs[0].font, 0);
    EXPECT_EQ(runs[1].font, 1);
}

// UTF-8 both ways, a malformed byte read as U+FFFD.
TEST(TextRunsFonts, Utf8RoundTrip) {
    const std::string text = "Mod\u00e8le \u0422\u0438\u043f \u53d1 \U0001F600";
    EXPECT_EQ(eng::text::encodeUtf8(eng::text::decodeUtf8(text)), text);
    EXPECT_EQ(eng::text::decodeUtf8("a\xff"
                                    "b"),
              U"a\uFFFDb");
    EXPECT_EQ(eng::text::decodeUtf8("\xe4\xb8"), U"\uFFFD\uFFFD") << "a sequence cut short";
}
