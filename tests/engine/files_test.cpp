// FileUtils and the device language: assets found in search-path order, names that would leave
// their directory refused, the writable directory chosen from the environment and created.
#include "core/device.h"
#include "core/files.h"
#include "core/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Creates the parent directories first, so a test can name a nested path directly. An empty text
// still leaves an empty file behind.
void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The marker keeps a missing file apart from an empty one, which gives an empty string, and it
// reads well in a failed comparison.
std::string asText(const std::optional<std::vector<uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
}

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnv {
  public:
    void set(const char* name, const char* value) {
        // Only the first change of a name saves its value. HOME is set six times in one table
        // below; saving each time would put back the test's own value instead of the original.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // An empty optional means the variable was not set at all, which differs from set but
            // empty. The text is copied because a later setenv may invalidate the pointer from
            // getenv.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    void restore() {
        for (auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        // Makes a second restore harmless: TearDown calls it, and the destructor calls it again.
        saved_.clear();
    }
    ~ScopedEnv() { restore(); }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together give each test its own directory, even when several
        // test processes run at once.
        root = fs::temp_directory_path() / ("solvane-files-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        first = (root / "first").string();
        second = (root / "second").string();
        writeText(root / "first" / "both.png", "from first");
        writeText(root / "first" / "only first.png", "first only");
        writeText(root / "second" / "both.png", "from second");
        writeText(root / "second" / "particles" / "Partical.plist", "plist");
        writeText(root / "second" / "aa aaa.mp3", "voice");
        // Lies in the parent of both search directories, so a name with ".." could reach it if it
        // were not refused.
        writeText(root / "secret.txt", "outside the asset directories");
        saved = files().searchPaths();
        files().setSearchPaths({first, second});
    }
    // The order matters. The environment goes back first, because configureFromEnvironment reads
    // it again to undo the writable directory. That call also sets the search paths, so the saved
    // ones are put back after it.
    void TearDown() override {
        env.restore();
        files().configureFromEnvironment();
        files().setSearchPaths(saved);
        fs::remove_all(root);
    }
    static eng::FileUtils& files() { return eng::FileUtils::instance(); }

    fs::path root;
    std::string first, second;
    std::vector<std::string> saved;
    ScopedEnv env;
};

// ---- Assets ----

TEST_F(FilesTest, AssetsAreLookedUpInSearchPathOrder) {
    struct Case {
        const char* name;
        const char* content;
    };
    const Case cases[] = {
        {"both.png", "from first"}, {"only first.png", "first only"}, {"particles/Partical.plist", "plist"},
        {"aa aaa.mp3", "voice"},    {"./aa aaa.mp3", "voice"},
    };
    for (auto& c : cases) EXPECT_EQ(asText(files().readAsset(c.name)), c.content) << c.name;
    EXPECT_EQ(files().fullPathForFilename("both.png"), first + "/both.png");

    // Same files, reversed order: the result changes with the list, so nothing found earlier may
    // be kept.
    files().setSearchPaths({second, first});
    EXPECT_EQ(asText(files().readAsset("both.png")), "from second");
    EXPECT_EQ(files().fullPathForFilename("both.png"), second + "/both.png");
}

// A 32-bit processor's stat() without large-file support fails on a file past 2 GiB (and on a 64-bit
// inode number), and the file would read as missing.
TEST_F(FilesTest, AFilePastTwoGibibytesIsFound) {
    const fs::path big = root / "second" / "big.png";
    writeText(big, "");
    // 3 shifted by 30 is 3221225472 bytes, above the signed 32-bit limit of 2147483647. The cast
    // is needed because the shift would overflow a plain int. The test only looks the file up;
    // reading it would take 3 GiB of memory.
    fs::resize_file(big, (uintmax_t(3) << 30)); // sparse: no disk space taken
    EXPECT_EQ(files().fullPathForFilename("big.png"), second + "/big.png");
}

TEST_F(FilesTest, MissingAssetsAreEmptyWithoutALogLine) {
    eng::LogCapture log;
    // "particles" exists in the second directory but is no file, and the empty name would stand
    // for the search directory itself. Both count as missing, and a missing asset is an ordinary
    // result that is not logged.
    for (const char* name : {"nothing.png", "", "particles", "particles/", "first"}) {
        EXPECT_EQ(files().fullPathForFilename(name), "") << name;
        EXPECT_FALSE(files().readAsset(name).has_value()) << name;
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FilesTest, NamesThatLeaveTheirDirectoryAreRefusedAndLoggedOnce) {
    const std::string absolute = (root / "first" / "both.png").string(); // exists, still refused
    // "particles/.." would stay inside the search directory and is refused all the same: the
    // component ".." decides, not where the path ends up.
    const std::string refused[] = {
        "../secret.txt", "particles/../../secret.txt", "..", "particles/..", "/etc/hostname", absolute};
    eng::LogCapture log;
    for (const auto& name : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(files().fullPathForFilename(name), "");
        EXPECT_FALSE(files().readAsset(name).has_value());
        // Both calls above refuse the name, but only one line is written. The quotes matter for
        // "..", which would otherwise also match the line for "particles/..".
        EXPECT_EQ(log.count("'" + name + "'"), 1);
    }
    // Dots that are not a whole path component are ordinary names.
    writeText(root / "first" / "..hidden" / "a..b.png", "dots");
    EXPECT_EQ(asText(files().readAsset("..hidden/a..b.png")), "dots");
}

TEST_F(FilesTest, SearchPathsComeFromSolvaneAssets) {
    // Empty parts at the start, in the middle and at the end of the list are dropped. The first
    // directory gains a closing slash, and the second, which has one already, gets no other.
    const std::string list = ":" + first + "::" + second + "/:";
    env.set("SOLVANE_ASSETS", list.c_str());
    files().configureFromEnvironment();
    EXPECT_EQ(files().searchPaths(), (std::vector<std::string>{first + "/", second + "/"}));
    EXPECT_EQ(asText(files().readAsset("both.png")), "from first");
    EXPECT_EQ(asText(files().readAsset("aa aaa.mp3")), "voice");
}

TEST_F(FilesTest, ReadFileReadsAnyPathAndRefusesDirectories) {
    // readFile takes the path as it is, without the search paths or their refusal of names, so it
    // reaches the file that readAsset must not.
    EXPECT_EQ(asText(eng::FileUtils::readFile((root / "secret.txt").string())),
              "outside the asset directories");
    EXPECT_FALSE(eng::FileUtils::readFile(first).has_value());
    EXPECT_FALSE(eng::FileUtils::readFile((root / "none").string()).has_value());
    writeText(root / "empty.bin", "");
    auto empty = eng::FileUtils::readFile((root / "empty.bin").string());
    // An empty file is a success with no bytes, unlike a directory or a missing file, which give
    // no value.
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

// ---- Writable directory ----

TEST_F(FilesTest, TheWritableDirectoryFollowsTheEnvironmentAndIsCreated) {
    const std::string r = root.string();
    struct Case {
        const char* what;
        std::optional<std::string> dataDir, xdg, home;
        std::string expected;
    };
    // SOLVANE_DATA_DIR is used as it stands, XDG_DATA_HOME gets "solvane/" added, and HOME gets
    // ".local/share/solvane/". An empty or relative value is passed over for the next one. Every
    // row expects a different directory, so none can pass thanks to one that an earlier row
    // created.
    const Case cases[] = {
        {"SOLVANE_DATA_DIR", r + "/data/deep", r + "/xdg", r + "/home", r + "/data/deep/"},
        {"SOLVANE_DATA_DIR with slash", r + "/data2/", std::nullopt, r + "/home", r + "/data2/"},
        {"XDG_DATA_HOME", std::nullopt, r + "/xdg", r + "/home", r + "/xdg/solvane/"},
        {"empty SOLVANE_DATA_DIR", "", r + "/xdg2", r + "/home", r + "/xdg2/solvane/"},
        {"relative XDG_DATA_HOME", std::nullopt, "relative", r + "/home", r + "/home/.local/share/solvane/"},
        {"HOME", std::nullopt, std::nullopt, r + "/home2", r + "/home2/.local/share/solvane/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All three are set or removed in every row, so no value from the row before can take part
        // in the choice.
        env.set("SOLVANE_DATA_DIR", c.dataDir ? c.dataDir->c_str() : nullptr);
        env.set("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
        env.set("HOME", c.home ? c.home->c_str() : nullptr);
        files().configureFromEnvironment();
        EXPECT_EQ(files().writablePath(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST_F(FilesTest, SetWritablePathAddsTheSlashAndCreatesTheDirectory) {
    const std::string dir = (root / "set" / "by" / "player").string();
    files().setWritablePath(dir);
    EXPECT_EQ(files().writablePath(), dir + "/");
    EXPECT_TRUE(fs::is_directory(dir));

    eng::LogCapture log;
    // An empty path is refused with one log line, and the directory set before stays in force.
    files().setWritablePath("");
    EXPECT_EQ(files().writablePath(), dir + "/");
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(FilesTest, AWritableDirectoryThatCannotBeCreatedIsLoggedOnce) {
    // A plain file in the place of a parent directory makes the creation fail whatever rights the
    // user has.
    writeText(root / "a file", "not a directory");
    files().setWritablePath((root / "a file" / "data").string());
    // Opened after the path is set, so the one line counted comes from the first writablePath
    // call, and the second stays silent.
    eng::LogCapture log;
    files().writablePath();
    files().writablePath();
    EXPECT_EQ(log.count("cannot create the writable directory"), 1);
}

// ---- Device language ----

TEST(DeviceLanguage, ComesFromTheOverrideElseTheLocaleVariables) {
    struct Case {
        const char *language, *lcAll, *lcMessages, *lang;
        const char* expected;
    };
    // The first variable that is not empty decides, in the order of the columns, and its language
    // part is cut out and put in lower case: "pt_BR:pt" gives "pt", "ZH_cn.GB2312" gives "zh".
    // "POSIX" in LC_ALL also decides, so that row gives "en" and does not fall through to the
    // German LANG.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", "de"},
        {nullptr, nullptr, "fr_FR", "de_DE.UTF-8", "fr"},
        {nullptr, "es_ES.UTF-8", "fr_FR", "de_DE", "es"},
        {"pt_BR:pt", "es_ES", nullptr, "de_DE", "pt"},
        {"", "", "", "ZH_cn.GB2312", "zh"},
        {nullptr, nullptr, nullptr, "ru", "ru"},
        {nullptr, nullptr, nullptr, "C", "en"},
        {nullptr, nullptr, nullptr, "C.UTF-8", "en"},
        {nullptr, "POSIX", nullptr, "de_DE", "en"},
        {nullptr, nullptr, nullptr, "", "en"},
        {nullptr, nullptr, nullptr, nullptr, "en"},
    };
    ScopedEnv env;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("LANG=") + (c.lang ? c.lang : "(unset)"));
        env.set("LANGUAGE", c.language);
        env.set("LC_ALL", c.lcAll);
        env.set("LC_MESSAGES", c.lcMessages);
        env.set("LANG", c.lang);
        EXPECT_EQ(eng::deviceLanguageCode(), c.expected);
    }

    // The last row left all four variables unset, so LANG alone is the fallback that the override
    // is tested against.
    env.set("LANG", "de_DE.UTF-8");
    eng::setDeviceLanguageOverride("ja");
    EXPECT_EQ(eng::deviceLanguageCode(), "ja");
    eng::setDeviceLanguageOverride("pt_BR");
    EXPECT_EQ(eng::deviceLanguageCode(), "pt");
    {
        eng::LogCapture log;
        eng::setDeviceLanguageOverride("1x");
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(eng::deviceLanguageCode(), "pt"); // a refused code leaves the override as it was
    }
    // An empty code removes the override, and LANG shows through again. It also keeps the override
    // from reaching later tests in the same process.
    eng::setDeviceLanguageOverride("");
    EXPECT_EQ(eng::deviceLanguageCode(), "de");
}

} // namespace
