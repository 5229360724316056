// The player's command line as a user types it: values reach their options, and a flag whose value is
// missing (at the end, or followed by another flag) is refused with a reason that names it.
#include "player_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool parseLine(std::vector<const char*> args, player::Options& out, std::string& error) {
    args.insert(args.begin(), "solvane");
    return player::parse(int(args.size()), args.data(), out, error);
}

} // namespace

TEST(PlayerOptions, ValuesReachTheirOptions) {
    player::Options o;
    std::string error;
    ASSERT_TRUE(
        parseLine({"--lang", "de", "--size", "300x400", "--data-dir", "/tmp/x", "--style", "3"}, o, error))
        << error;
    EXPECT_EQ(o.language, "de");
    EXPECT_EQ(o.platform.width, 300);
    EXPECT_EQ(o.platform.height, 400);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.style, 3);
}

// --paced waits for each frame's time headless; a window waits anyway and --fast never does.
TEST(PlayerOptions, PacedIsAHeadlessRunThatWaits) {
    player::Options paced;
    std::string error;
    ASSERT_TRUE(parseLine({"--headless", "--paced", "--autoplay", "1"}, paced, error)) << error;
    EXPECT_TRUE(paced.platform.paced);
    EXPECT_TRUE(paced.platform.fixedStep) << "an autoplay advances by the same step paced or not";
    struct Case {
        std::vector<const char*> args;
        const char* reason;
    };
    const Case cases[] = {
        {{"--paced"}, "--paced paces a headless run (a window always is); add --headless"},
        {{"--headless", "--paced", "--fast"}, "--paced waits for every frame; --fast waits for none"},
    };
    for (const Case& c : cases) {
        player::Options o;
        EXPECT_FALSE(parseLine(c.args, o, error));
        EXPECT_EQ(error, c.reason);
    }
}

TEST(PlayerOptions, AFlagWithoutItsValueIsAnErrorNamingIt) {
    struct Case {
        std::vector<const char*> args;
        const char* reason;
    };
    const Case cases[] = {
        {{"--lang", "--size", "300x400"}, "--lang needs a value, not the flag '--size'"},
        {{"--size", "300x400", "--assets", "--trace"}, "--assets needs a value, not the flag '--trace'"},
        {{"--data-dir", "--lang", "de"}, "--data-dir needs a value, not the flag '--lang'"},
        {{"--scene", "spa", "--seed"}, "--seed needs a value"},
        {{"--lang"}, "--lang needs a value"},
        {{"--lang", ""}, "--lang needs a non-empty value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        player::Options o;
        std::string error;
        EXPECT_FALSE(parseLine(c.args, o, error));
        EXPECT_EQ(error, c.reason);
        EXPECT_TRUE(o.language.empty()) << "no flag taken for a language";
    }
}
