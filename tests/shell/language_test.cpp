// The language decision: the 55 device codes and the 11 game languages as tables, and the two stages
// (start-up, title) for device languages, stored choices and stored values that name no game language.
#include "menus/menu_fixture.h"
#include "core/settings.h"
#include "bridge/language.h"

#include <cmath>

namespace {

using namespace solvane;

class Language : public menutest::MenuFixture {
  protected:
    // Stores a choice as two keys, the flag that a choice was made and the game language id. The
    // id counts only while the flag is true.
    static void storeChoice(int id) {
        auto& s = eng::UserDefault::instance();
        s.setBool("IsLocalAppLanguage", true);
        s.setInt("MyMultiLanguageID", id);
        s.flush();
    }
};

// The order is part of the contract: the start-up stage puts this index into LanguageID, and the
// game language table refers to it. An entry inserted before "de" would move German from 10 to 11.
TEST(LanguageTables, DeviceCodesInIndexOrder) {
    const char* const expected[55] = {
        "ad", "af", "ar", "be", "bg", "bn", "bs", "ca", "cs", "da", // 0..9
        "de", "el", "em", "en", "eo", "es", "et", "fa", "fi", "fr", // 10..19
        "he", "hi", "hr", "hu", "id", "it", "ja", "ka", "kn", "ko", // 20..29
        "lt", "lv", "mk", "mr", "nl", "no", "pa", "pl", "pt", "px", // 30..39
        "ro", "ru", "sk", "sl", "sq", "sr", "sv", "ta", "te", "th", // 40..49
        "tr", "uk", "ur", "vi", "zh",                               // 50..54
    };
    // Asserted first, since the loop indexes up to 54.
    ASSERT_EQ(kDeviceLanguageCodes.size(), 55u);
    for (int i = 0; i < 55; ++i) {
        EXPECT_EQ(kDeviceLanguageCodes[size_t(i)], expected[i]) << i;
        EXPECT_EQ(deviceLanguageIndex(expected[i]), i);
    }
}

// 13 is the index of "en". The entries "e" and "english" make sure that neither a prefix of a code
// nor a longer word starting with one is accepted.
TEST(LanguageTables, CodesOutsideTheListAreEnglish) {
    // The comparison is exact: a locale form or another case is not in the list.
    for (const char* code : {"", "xx", "pt_BR", "DE", "e", "english", "zh-Hans"})
        EXPECT_EQ(deviceLanguageIndex(code), 13) << '"' << code << '"';
}

// Checks the mapping in both directions. German has game id 2 and device index 10, and device
// index 10 leads back to id 2. A stored choice is such an id, so reordering the rows would change
// what saved choices mean.
TEST(LanguageTables, GameLanguagesAndTheDeviceIndexThatSelectsEach) {
    struct Row {
        const char* name;
        const char* code;
    };
    const Row expected[11] = {{"Chinese", "zh"}, {"French", "fr"}, {"German", "de"},   {"Spanish", "es"},
                              {"Russian", "ru"}, {"Korean", "ko"}, {"Japanese", "ja"}, {"Dutch", "nl"},
                              {"Arabic", "ar"},  {"Hindi", "hi"},  {"English", "en"}};
    ASSERT_EQ(kGameLanguages.size(), 11u);
    for (int id = 0; id < 11; ++id) {
        SCOPED_TRACE(expected[id].name);
        // Compares the characters; comparing the pointers would say nothing about the names.
        EXPECT_STREQ(kGameLanguages[size_t(id)].name, expected[id].name);
        EXPECT_EQ(kGameLanguages[size_t(id)].deviceIndex, deviceLanguageIndex(expected[id].code));
        EXPECT_EQ(gameLanguageForDevice(deviceLanguageIndex(expected[id].code)), id);
    }
    // Every other device index is English.
    int english = 0;
    // Adds 1 for each device index that leads to English, id 10. Ten indices belong to the other
    // game languages, so 45 remain, "en" itself among them.
    for (int i = 0; i < 55; ++i) english += gameLanguageForDevice(i) == 10;
    EXPECT_EQ(english, 55 - 10);
    // Indices below and above the table give English too, so a caller need not check the range
    // first.
    EXPECT_EQ(gameLanguageForDevice(-1), 10);
    EXPECT_EQ(gameLanguageForDevice(99), 10);
}

// LanguageID changes its meaning between the stages: first a device index, then a game language
// id. The value 10 is German after start-up but English after the title stage. Portuguese goes
// from 38 to 10 because the game has no such language.
TEST_F(Language, BothStagesFollowTheDeviceWithoutAStoredChoice) {
    struct Case {
        const char* device;
        int stage1, stage2;
    };
    const Case cases[] = {
        {"de", 10, 2},  {"pt", 38, 10}, {"zh", 54, 0}, {"fr", 19, 1}, {"hi", 21, 9},
        {"en", 13, 10}, {"xx", 13, 10}, {"ar", 2, 8},  {"nl", 34, 7}, {"ru", 41, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        eng::setDeviceLanguageOverride(c.device);
        log.clear();
        clearHostCalls();
        decideLanguageAtStart();
        EXPECT_EQ(LanguageID, c.stage1);
        // Checked before the title stage runs, so the one recorded call is the start-up stage's
        // own.
        EXPECT_EQ(hostCalls(), std::vector<std::string>{"EngineHelper.getCurrentLanguage"});
        decideLanguageAtTitle();
        EXPECT_EQ(LanguageID, c.stage2);
        EXPECT_EQ(log.count("LanguageID IsLocalAppLanguage false " + std::to_string(c.stage2)), 1);
        // The shorter text matches the line in both its true and false forms, so a count of 1
        // rules out a second decision line.
        EXPECT_EQ(log.count("LanguageID IsLocalAppLanguage"), 1);
    }
}

// With a stored choice, the start-up stage sets the game id at once: 1 is French here, not the
// device index 19. The title stage leaves it as it is.
TEST_F(Language, AStoredChoiceWinsOverTheDeviceInBothStages) {
    storeChoice(1);
    for (const char* device : {"de", "pt", "fr", "zh"}) {
        SCOPED_TRACE(device);
        eng::setDeviceLanguageOverride(device);
        log.clear();
        clearHostCalls();
        decideLanguageAtStart();
        EXPECT_EQ(LanguageID, 1);
        decideLanguageAtTitle();
        EXPECT_EQ(LanguageID, 1);
        EXPECT_EQ(log.count("LanguageID IsLocalAppLanguage true 1"), 1);
        EXPECT_EQ(hostCallCount("EngineHelper.getCurrentLanguage"), 0) << "the device is not asked";
    }
}

// A stored value that names no game language (a damaged or foreign file, a float that is no int) is no
// choice: the device decides, so the title shows its picture, until the child chooses again.
TEST_F(Language, AStoredValueThatIsNoGameLanguageIsTakenAsNoChoice) {
    eng::setDeviceLanguageOverride("de");
    struct Case {
        const char* name;
        void (*store)(eng::UserDefault&);
        // The log text expected for the row. Whole numbers outside 0 to 10 are no game language,
        // while nan, infinity and 1e30 cannot become an int at all. 54 is included because it is a
        // valid device index, that of "zh", but not a game id.
        const char* line;
    };
    const Case cases[] = {
        {"99", [](eng::UserDefault& s) { s.setInt("MyMultiLanguageID", 99); }, "is not a game language"},
        {"11", [](eng::UserDefault& s) { s.setInt("MyMultiLanguageID", 11); }, "is not a game language"},
        {"-5", [](eng::UserDefault& s) { s.setInt("MyMultiLanguageID", -5); }, "is not a game language"},
        {"54", [](eng::UserDefault& s) { s.setInt("MyMultiLanguageID", 54); }, "is not a game language"},
        {"nan", [](eng::UserDefault& s) { s.setFloat("MyMultiLanguageID", std::nanf("")); }, "no int value"},
        {"inf", [](eng::UserDefault& s) { s.setFloat("MyMultiLanguageID", INFINITY); }, "no int value"},
        {"1e30", [](eng::UserDefault& s) { s.setFloat("MyMultiLanguageID", 1e30f); }, "no int value"},
        {"no value", [](eng::UserDefault& s) { s.setInt("other", 1); }, "is not a game language"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& s = eng::UserDefault::instance();
        const std::string file = s.path();
        s.open(file);
        s.setBool("IsLocalAppLanguage", true);
        c.store(s);
        ASSERT_TRUE(s.flush());
        // Reopened so that the stages decide on what comes back from the file, not on values still
        // in memory.
        s.open(file);
        log.clear();
        decideLanguageAtStart();
        EXPECT_EQ(LanguageID, deviceLanguageIndex("de"));
        decideLanguageAtTitle();
        EXPECT_EQ(LanguageID, 2) << "German, the device's";
        EXPECT_EQ(log.count("LanguageID IsLocalAppLanguage false 2"), 1);
        EXPECT_TRUE(log.contains(c.line));
    }
}

// The id 4, Russian, is stored without its flag, so the device's "ja" decides: index 26 at
// start-up, id 6 at the title.
TEST_F(Language, AChoiceWithoutTheFlagIsIgnored) {
    auto& s = eng::UserDefault::instance();
    s.setInt("MyMultiLanguageID", 4);
    s.flush();
    eng::setDeviceLanguageOverride("ja");
    decideLanguageAtStart();
    EXPECT_EQ(LanguageID, 26);
    decideLanguageAtTitle();
    EXPECT_EQ(LanguageID, 6);
}

TEST_F(Language, TheDeviceLanguageComesFromTheHost) {
    eng::setDeviceLanguageOverride("de");
    host::setDesktopHandler(java::kEngineHelper, "getCurrentLanguage", "()Ljava/lang/String;",
                            [](const host::Call&) { return std::string("ko"); });
    // The host's "ko" wins over the override "de". The title stage is called on its own here,
    // which works because it asks for the device language itself.
    decideLanguageAtTitle();
    EXPECT_EQ(LanguageID, 5);

    // A host without the method: the desktop's own language decides.
    host::removeDesktopHandler(java::kEngineHelper, "getCurrentLanguage", "()Ljava/lang/String;");
    // With the method gone, the look-up fails with a log line and the override "de" takes over,
    // giving 2.
    decideLanguageAtTitle();
    EXPECT_EQ(LanguageID, 2);
    EXPECT_TRUE(log.contains("Failed to find static method id of getCurrentLanguage"));
}

} // namespace
