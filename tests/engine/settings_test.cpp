// UserDefault: values survive a restart, a flush cut short by a crash never costs the saved values,
// a damaged file is kept aside and replaced, and two threads may write at once.
#include "core/files.h"
#include "core/log.h"
#include "core/settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Checks the settings store by writing values, reopening its file as a restart would, and
// comparing what is read back with what was set. The store is one instance per process, so each
// fixture test points it at a file in a directory of its own before using it. Tests reach past the
// store to the file itself, to damage, remove or replace it between a flush and the next open. A
// captured log shows whether the store reported a problem, and how often; a normal open has to be
// silent.
std::string freshDir(const std::string& name) {
    static int counter = 0;
    // Process id and counter keep parallel test processes, and repeated calls within one, out of
    // each other's directories.
    fs::path p = fs::temp_directory_path() / ("solvane-settings-" + name + "-" + std::to_string(::getpid()) +
                                              "-" + std::to_string(++counter));
    // A process id can come round again, so files left under the same name by an earlier run are
    // cleared first.
    fs::remove_all(p);
    fs::create_directories(p);
    // Ends in a slash because callers append file names directly.
    return p.string() + "/";
}

// A file that cannot be opened reads as an empty string, which the interrupted-flush test relies
// on when there was no old file. Binary mode keeps every byte as it is on disk.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole content. The stream is a temporary, so the file is written and closed before
// the function returns.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Stricter than ==, which takes -0.0 and 0.0 for equal; it also lets a NaN match itself.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = freshDir("t");
        file = dir + "UserDefault.txt";
        // Opening the new path also drops the values the shared instance still holds from the test
        // before.
        ud().open(file);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Static, so that the thread functions below can call it without capturing the fixture.
    static eng::UserDefault& ud() { return eng::UserDefault::instance(); }
    // What a restart of the application sees.
    void reopen() { ud().open(file); }

    std::string dir;
    std::string file;
};

// Declared first: in a process where nothing opened the settings yet, the first use picks the file.
TEST(SettingsDefaultLocation, FirstUseOpensUserDefaultInTheWritableDirectory) {
    std::string dir = freshDir("default");
    // Has to come before the first use of the settings, since that use settles the path.
    eng::FileUtils::instance().setWritablePath(dir);
    eng::UserDefault::instance().setInt("MyMultiLanguageID", 7);
    ASSERT_TRUE(eng::UserDefault::instance().flush());
    EXPECT_EQ(eng::UserDefault::instance().path(), dir + "UserDefault.txt");
    EXPECT_TRUE(fs::exists(dir + "UserDefault.txt"));
    fs::remove_all(dir);
}

TEST_F(SettingsTest, FirstRunReadsDefaultsQuietly) {
    eng::LogCapture log;
    // The fixture opened the file before the log was captured, so it is opened again here: a
    // missing file is a normal first run, not damage worth a log line.
    reopen();
    EXPECT_FALSE(ud().getBool("IsLocalAppLanguage"));
    EXPECT_EQ(ud().getInt("MyMultiLanguageID"), 0);
    EXPECT_EQ(ud().getFloat("Scale_Ratio"), 0.0f);
    EXPECT_EQ(ud().getInt("MyMultiLanguageID", 10), 10);
    EXPECT_TRUE(ud().getBool("Ad_Gravity_Bottom", true));
    EXPECT_TRUE(log.lines().empty());
}

// ---- Round trip ----

struct BoolCase {
    const char* key;
    bool value;
};
struct IntCase {
    const char* key;
    int value;
};
struct FloatCase {
    const char* key;
    float value;
};

TEST_F(SettingsTest, EveryTypeSurvivesAReopen) {
    const BoolCase bools[] = {
        {"IsLocalAppLanguage", true}, {"Ad_Gravity_Bottom", false}, {"key with spaces", true}};
    // Both ends of the int range, and keys holding a tab, a newline and a backslash, which must be
    // escaped so they do not break up the text. The empty string is a valid key too.
    const IntCase ints[] = {
        {"MyMultiLanguageID", 10}, {"min", INT_MIN}, {"max", INT_MAX},   {"minus one", -1},
        {"tab\tin key", 3},        {"new\nline", 4}, {"back\\slash", 5}, {"", 6}};
    // The extremes are the smallest normal and the largest finite float. A third has no short
    // decimal form, so writing too few digits would change its bits.
    const FloatCase floats[] = {{"Scale_Ratio", 0.9f},    {"one", 1.0f},
                                {"negative zero", -0.0f}, {"tiny", 1.17549435e-38f},
                                {"huge", 3.40282347e38f}, {"third", 1.0f / 3.0f}};
    for (auto& c : bools) ud().setBool(c.key, c.value);
    for (auto& c : ints) ud().setInt(c.key, c.value);
    for (auto& c : floats) ud().setFloat(c.key, c.value);
    ASSERT_TRUE(ud().flush());

    eng::LogCapture log;
    reopen();
    // The default passed is the opposite of the stored value, so a lost key cannot pass for a kept
    // one. The defaults 12345 and 42 below do the same.
    for (auto& c : bools) EXPECT_EQ(ud().getBool(c.key, !c.value), c.value) << c.key;
    for (auto& c : ints) EXPECT_EQ(ud().getInt(c.key, 12345), c.value) << c.key;
    for (auto& c : floats) EXPECT_PRED2(sameBits, ud().getFloat(c.key, 42.0f), c.value) << c.key;
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsTest, UnflushedValuesAreLostOnRestartAndLaterWritesReplaceEarlierOnes) {
    ud().setInt("MyMultiLanguageID", 3);
    ASSERT_TRUE(ud().flush());
    // These two change memory only; the reopen must bring back 3 and forget the bool.
    ud().setInt("MyMultiLanguageID", 4);
    ud().setBool("IsLocalAppLanguage", true);
    reopen();
    EXPECT_EQ(ud().getInt("MyMultiLanguageID"), 3);
    EXPECT_FALSE(ud().getBool("IsLocalAppLanguage"));
}

// A flush of the very bytes the file holds writes nothing (start-up stores values that are mostly there
// already); a file that is gone, or was changed by someone else since it was read or written, is
// written again. A write shows as a new file in place (the temp file renamed over it).
struct FlushOfTheSameValues {
    const char* what;
    bool reopened;                              // read back by a restart before the flush
    void (*meanwhile)(const std::string& file); // done to the file before the flush
    bool written;
};

TEST_F(SettingsTest, AFlushOfTheValuesOnDiskWritesNothingUnlessTheFileChanged) {
    // In the last case the bytes are the same but the file is another one, so comparing content
    // alone would not be enough to expect a write.
    const FlushOfTheSameValues cases[] = {
        {"flushed again", false, [](const std::string&) {}, false},
        {"read back and flushed", true, [](const std::string&) {}, false},
        {"removed", false, [](const std::string& f) { fs::remove(f); }, true},
        {"edited by someone else", true, [](const std::string& f) { writeText(f, readText(f) + "\n"); },
         true},
        {"replaced by a copy", false,
         [](const std::string& f) {
             const std::string same = readText(f);
             fs::remove(f);
             writeText(f, same);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts every case on the same footing: both values set and the file in step with them.
        ud().setInt("MyMultiLanguageID", 3);
        ud().setBool("IsLocalAppLanguage", true);
        ASSERT_TRUE(ud().flush());
        if (c.reopened) reopen();
        c.meanwhile(file);
        // The removed case leaves no file to compare with, so the file being there after the flush
        // counts as written.
        const bool existed = fs::exists(file);
        struct stat before {};
        if (existed) {
            ASSERT_EQ(::stat(file.c_str(), &before), 0);
        }
        // The value already stored, so the text to flush does not change and only the state of the
        // file decides.
        ud().setInt("MyMultiLanguageID", 3);
        ASSERT_TRUE(ud().flush());
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0) << "the settings file is there after the flush";
        // The temp file exists beside the old one until the rename, so the two cannot share an
        // inode number; an unchanged number means nothing was renamed into place.
        EXPECT_EQ(!existed || after.st_ino != before.st_ino, c.written);
        // In the edited case this also shows that the extra newline is gone.
        EXPECT_EQ(readText(file), ud().text());
        reopen();
        EXPECT_EQ(ud().getInt("MyMultiLanguageID"), 3);
        EXPECT_TRUE(ud().getBool("IsLocalAppLanguage"));
    }
}

// ---- A flush cut short ----

struct InterruptedFlush {
    int step; // 1 temp written, 2 temp synced, 3 renamed, 4 directory synced
    bool hadOldFile;
    bool newValuesOnDisk; // what a restart must read
};

TEST_F(SettingsTest, AFlushCutShortLeavesTheOldOrTheNewValues) {
    // The rename after step 2 is the dividing line: before it a restart reads the old state, from
    // step 3 on the new one, with or without an earlier file.
    const InterruptedFlush cases[] = {
        {1, true, false},  {2, true, false},  {3, true, true},  {4, true, true},
        {1, false, false}, {2, false, false}, {3, false, true}, {4, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step) + (c.hadOldFile ? " over an old file" : " first save"));
        // Without the file, the reopen starts from no values, so nothing from the previous case
        // can satisfy the checks.
        fs::remove(file);
        reopen();
        if (c.hadOldFile) {
            ud().setFloat("Scale_Ratio", 1.0f);
            ud().setInt("MyMultiLanguageID", 2);
            ASSERT_TRUE(ud().flush());
        }
        ud().setFloat("Scale_Ratio", 0.9f);
        ud().setInt("MyMultiLanguageID", 5);
        ud().setBool("IsLocalAppLanguage", true);
        const std::string before = c.hadOldFile ? readText(file) : std::string();
        // Armed after the flush that saved the old values, so that the second flush is the one cut
        // short.
        ud().setFlushFaultForTesting(c.step);
        // False even at steps 3 and 4, where the new values are already in place: a failed flush
        // does not mean the old file is still there.
        EXPECT_FALSE(ud().flush());
        // On disk: the old file byte for byte, or a complete new one.
        if (!c.newValuesOnDisk) {
            EXPECT_EQ(fs::exists(file), c.hadOldFile);
            EXPECT_EQ(readText(file), before);
        }

        eng::LogCapture log;
        reopen();
        EXPECT_EQ(log.count("damaged"), 0);
        // Whatever the cut flush left beside the file must not be taken for a damaged settings
        // file.
        EXPECT_FALSE(fs::exists(file + ".corrupt-1"));
        if (c.newValuesOnDisk) {
            EXPECT_EQ(ud().getFloat("Scale_Ratio"), 0.9f);
            EXPECT_EQ(ud().getInt("MyMultiLanguageID"), 5);
            EXPECT_TRUE(ud().getBool("IsLocalAppLanguage"));
        } else {
            EXPECT_EQ(ud().getFloat("Scale_Ratio"), c.hadOldFile ? 1.0f : 0.0f);
            EXPECT_EQ(ud().getInt("MyMultiLanguageID"), c.hadOldFile ? 2 : 0);
            EXPECT_FALSE(ud().getBool("IsLocalAppLanguage"));
        }
        // The fault was for one flush only: the restarted application saves normally.
        ud().setInt("MyMultiLanguageID", 8);
        ASSERT_TRUE(ud().flush());
        reopen();
        EXPECT_EQ(ud().getInt("MyMultiLanguageID"), 8);
        EXPECT_EQ(log.count("damaged"), 0);
    }
}

// ---- Damaged files ----

TEST_F(SettingsTest, ADamagedFileIsKeptAsideReadsDefaultsAndIsReplacedByTheNextFlush) {
    ud().setBool("IsLocalAppLanguage", true);
    ud().setInt("MyMultiLanguageID", 6);
    ud().setFloat("Scale_Ratio", 0.9f);
    ASSERT_TRUE(ud().flush());
    const std::string good = readText(file);
    ASSERT_GT(good.size(), 20u);
    // The search starts before the final newline and finds the one ending the line above; the next
    // character opens the last line. In "a\nb\n" it starts at 2, finds 1 and gives 2.
    const size_t lastLine = good.rfind('\n', good.size() - 2) + 1;

    std::string flipped = good;
    flipped[good.find("\t6\n") + 1] = '7'; // a plausible value the checksum must catch
    std::string wrongCount = good.substr(0, lastLine);
    // Three values were saved, so the count is raised to 4. The search starts past "end" and its
    // tab, so the rest of the line from the tab after the count is kept as it was.
    wrongCount += "end\t4" + good.substr(good.find('\t', lastLine + 4));

    struct Damage {
        const char* what;
        std::string content;
    };
    // An existing but empty file is damage, unlike a missing one. The garbage string is given its
    // length because the zero bytes in it would end it early.
    const Damage cases[] = {
        {"empty", ""},
        {"one byte", good.substr(0, 1)},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"last newline missing", good.substr(0, good.size() - 1)},
        {"end line missing", good.substr(0, lastLine)},
        {"value changed", flipped},
        {"record count changed", wrongCount},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"another format", "<?xml version=\"1.0\"?><userDefaultRoot/>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The set-aside copy takes the first free number, so the last case's copy has to go for
        // this one to be number 1 again.
        fs::remove(file + ".corrupt-1");
        writeText(file, c.content);

        eng::LogCapture log;
        reopen();
        EXPECT_EQ(log.count("damaged"), 1);
        EXPECT_TRUE(log.contains(file + ".corrupt-1"));
        // The damaged file is moved, not copied, which leaves the path free for the next flush.
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(readText(file + ".corrupt-1"), c.content);
        EXPECT_FALSE(ud().getBool("IsLocalAppLanguage"));
        EXPECT_EQ(ud().getInt("MyMultiLanguageID"), 0);
        EXPECT_EQ(ud().getFloat("Scale_Ratio"), 0.0f);

        ud().setInt("MyMultiLanguageID", 1);
        ASSERT_TRUE(ud().flush());
        // Drops the line about the damage, so the check after the reopen sees only what reading
        // the new file logs.
        log.clear();
        reopen();
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(ud().getInt("MyMultiLanguageID"), 1);
    }
}

TEST_F(SettingsTest, AnEarlierDamagedCopyIsNeverOverwritten) {
    // With 1 and 2 taken, the new copy must become number 3.
    writeText(file + ".corrupt-1", "first");
    writeText(file + ".corrupt-2", "second");
    writeText(file, "third");
    eng::LogCapture log;
    reopen();
    EXPECT_EQ(readText(file + ".corrupt-1"), "first");
    EXPECT_EQ(readText(file + ".corrupt-2"), "second");
    EXPECT_EQ(readText(file + ".corrupt-3"), "third");
    EXPECT_TRUE(log.contains(file + ".corrupt-3"));
}

TEST_F(SettingsTest, AFlushThatCannotWriteSaysSoOnce) {
    // The directory does not exist, so the flush has nowhere to write. Opened before the log is
    // captured, so the single line counted below comes from the flush.
    ud().open(dir + "missing-dir/UserDefault.txt");
    ud().setInt("MyMultiLanguageID", 3);
    eng::LogCapture log;
    EXPECT_FALSE(ud().flush());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(ud().getInt("MyMultiLanguageID"), 3); // the value stays for a later flush
}

// ---- Values that are no value of the type asked for ----

// Every read goes through one checked conversion: a float that is not a finite number, or does not fit
// an int, reads as the default with one line per key, however often it is read.
TEST_F(SettingsTest, ValuesThatDoNotFitTheTypeAskedForReadAsTheDefault) {
    struct Case {
        const char* name;
        float stored;
        // Whether the stored float can be read as each type; where it cannot, the caller's default
        // is expected.
        bool intFits, floatFits, boolFits;
        int asInt;
    };
    // INT_MAX has no exact float and rounds up to 2^31, so a check against it as a float could let
    // 2^31 through, one too many. -2^31 is exactly INT_MIN and fits. Fractions are cut toward
    // zero: 2.9 reads as 2, and -0.5 as 0 although it is true as a bool.
    const Case cases[] = {
        {"nan", std::nanf(""), false, false, false, 0},
        {"inf", INFINITY, false, false, false, 0},
        {"-inf", -INFINITY, false, false, false, 0},
        {"1e30", 1e30f, false, true, true, 0},
        {"-1e30", -1e30f, false, true, true, 0},
        {"2^31", 2147483648.0f, false, true, true, 0},
        {"-2^31", -2147483648.0f, true, true, true, INT_MIN},
        {"2.9", 2.9f, true, true, true, 2},
        {"-0.5", -0.5f, true, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ud().setFloat("MyMultiLanguageID", c.stored);
        ASSERT_TRUE(ud().flush());
        eng::LogCapture log;
        // The value goes through the file first, so NaN and the infinities must survive being
        // written as text.
        reopen();
        // Nine reads in all, three of each type, to show that the log line is not repeated.
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(ud().getInt("MyMultiLanguageID", -7), c.intFits ? c.asInt : -7);
            EXPECT_EQ(ud().getBool("MyMultiLanguageID", false), c.boolFits ? c.stored != 0.0f : false);
            if (c.floatFits)
                EXPECT_TRUE(sameBits(ud().getFloat("MyMultiLanguageID", -7.0f), c.stored));
            else
                EXPECT_EQ(ud().getFloat("MyMultiLanguageID", -7.0f), -7.0f);
        }
        // A NaN is unfit for all three types and still gives one line, since lines are counted by
        // key and not by type.
        const int unfit = int(!c.intFits) + int(!c.floatFits) + int(!c.boolFits);
        EXPECT_EQ(log.count("'MyMultiLanguageID' holds"), unfit > 0 ? 1 : 0) << "one line per key";
        // A new value is read again.
        ud().setInt("MyMultiLanguageID", 4);
        EXPECT_EQ(ud().getInt("MyMultiLanguageID"), 4);
    }
}

// A key holding any byte but the separators' escapes (a NUL too) is written and read back.
TEST_F(SettingsTest, EveryKeyReadsBack) {
    // The first key is built with its length, 10, because the zero byte would otherwise end it
    // after "nul". "end" is also the word that opens the closing line of the file, and as a key it
    // must not be mistaken for it.
    const std::string keys[] = {std::string("nul\0inside", 10),
                                "tab\tnew\nline\rback\\slash",
                                "\xff\xfe bytes",
                                "end",
                                "solvane-settings",
                                " "};
    // Values start at 1, so a lost key, which reads as 0, cannot match.
    for (size_t k = 0; k < std::size(keys); ++k) ud().setInt(keys[k], int(k) + 1);
    ASSERT_TRUE(ud().flush());
    eng::LogCapture log;
    reopen();
    EXPECT_TRUE(log.lines().empty());
    for (size_t k = 0; k < std::size(keys); ++k) EXPECT_EQ(ud().getInt(keys[k]), int(k) + 1) << k;
    EXPECT_EQ(ud().text().find('\0'), std::string::npos) << "the text holds no NUL";
}

// ---- Threads ----

TEST_F(SettingsTest, TwoThreadsWritingAndFlushingLoseNothing) {
    constexpr int kWrites = 200;
    std::thread game([] {
        for (int i = 0; i < kWrites; ++i) {
            ud().setInt("game " + std::to_string(i), i);
            // Every tenth write is flushed here and every write on the other thread, so flushes
            // overlap with sets and with each other.
            if (i % 10 == 0) ud().flush();
        }
    });
    std::thread host([] {
        for (int i = 0; i < kWrites; ++i) {
            ud().setBool("isAdColonyAdAvailable", i % 2 == 0);
            // Quarters are exact in binary, so the values can be compared with == after the round
            // trip.
            ud().setFloat("host " + std::to_string(i), float(i) / 4);
            ud().flush();
            ud().getInt("game 0");
        }
    });
    game.join();
    host.join();
    // This thread's own last flush is at i = 190, so the values for 191 to 199 may still be in
    // memory only.
    ASSERT_TRUE(ud().flush());

    eng::LogCapture log;
    reopen();
    EXPECT_TRUE(log.lines().empty());
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(ud().getInt("game " + std::to_string(i), -1), i);
        EXPECT_EQ(ud().getFloat("host " + std::to_string(i), -1.0f), float(i) / 4);
    }
    // The last write is i = 199, which is odd and so false; the default of true would give away a
    // lost key.
    EXPECT_FALSE(ud().getBool("isAdColonyAdAvailable", true));
}

} // namespace
