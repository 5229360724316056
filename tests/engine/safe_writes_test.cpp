// The files of the writable directory under attack and bad luck: links planted where the settings or the
// shared picture go (before the run and during it), a full disk, and many processes flushing one
// settings file while another reads it. Nothing is written through a link, a failed write leaves the
// previous complete file and no temp file, and every read sees a complete file.
#include "core/log.h"
#include "core/render_texture.h"
#include "core/safe_write.h"
#include "core/settings.h"
#include "support/headless.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Temp files of our writes left in a directory.
std::vector<std::string> tempFiles(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp") != std::string::npos) out.push_back(e.path().string());
    return out;
}

eng::UserDefault& ud() {
    return eng::UserDefault::instance();
}

// A picture that does not compress: as large as it is on disk.
eng::Image noise(int w, int h, unsigned seed) {
    eng::Image img;
    img.width = w;
    img.height = h;
    std::mt19937 random(seed);
    img.rgba.resize(size_t(w) * size_t(h) * 4);
    for (auto& b : img.rgba) b = uint8_t(random());
    return img;
}

// ---- Links ----

// The file of ours a case writes, and how the game writes it.
struct OurFile {
    const char* name;
    // Writes new content to path; the content it wrote.
    std::function<std::string(const std::string& path)> write;
    // Whatever the game does with the file at start-up (the settings are read then).
    std::function<void(const std::string& path)> start;
};

struct Link {
    const char* kind;
    bool symbolic;
    bool beforeStart; // planted before the game started, or while it ran
};

TEST(SafeWrites, ALinkWhereAFileOfOursGoesIsMovedAsideNeverWrittenThrough) {
    testsupport::HeadlessEngine engine;
    const OurFile files[] = {
        {"UserDefault.txt",
         [](const std::string&) {
             ud().setInt("MyMultiLanguageID", 4);
             EXPECT_TRUE(ud().flush());
             return ud().text();
         },
         [](const std::string& path) { ud().open(path); }},
        {"Image_Save.png",
         [](const std::string& path) {
             EXPECT_TRUE(eng::writePng(noise(8, 8, 1), path));
             return readText(path);
         },
         [](const std::string&) {}},
    };
    const Link links[] = {
        {"symbolic link", true, true},
        {"symbolic link", true, false},
        {"hard link", false, true},
        {"hard link", false, false},
    };
    for (const auto& f : files)
        for (const auto& l : links) {
            SCOPED_TRACE(std::string(f.name) + ", " + l.kind +
                         (l.beforeStart ? " before start" : " during the run"));
            const std::string dir = testsupport::freshDir("links");
            const std::string victim = testsupport::freshDir("victim") + "precious.txt";
            writeText(victim, "the parent's file");
            const std::string path = dir + f.name;
            auto plant = [&] {
                if (l.symbolic)
                    fs::create_symlink(victim, path);
                else
                    fs::create_hard_link(victim, path);
            };
            eng::LogCapture log;
            if (l.beforeStart) plant();
            f.start(path);
            if (!l.beforeStart) plant();
            const std::string written = f.write(path);

            EXPECT_EQ(readText(victim), "the parent's file");
            EXPECT_FALSE(fs::is_symlink(path));
            EXPECT_EQ(fs::hard_link_count(path), 1u);
            EXPECT_EQ(readText(path), written);
            EXPECT_TRUE(fs::exists(fs::symlink_status(path + ".moved-1"))) << "the link is kept aside";
            EXPECT_EQ(log.count("moved aside as '" + path + ".moved-1'"), 1);
            EXPECT_TRUE(tempFiles(dir).empty());
        }
}

// The temp names are the process's own and created exclusively: links planted at the next ones (and at the
// one name every process used to share) are never written through.
TEST(SafeWrites, LinksAtTheTempNamesAreNeverWrittenThrough) {
    testsupport::HeadlessEngine engine;
    const std::string dir = testsupport::freshDir("temp-links");
    const std::string victim = testsupport::freshDir("victim") + "precious.txt";
    writeText(victim, "the parent's file");
    const std::string path = dir + "UserDefault.txt";
    ud().open(path);
    fs::create_symlink(victim, path + ".tmp");
    for (int n = 0; n < 60; ++n)
        fs::create_symlink(victim, path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    for (int k = 0; k < 3; ++k) {
        ud().setInt("round", k);
        ASSERT_TRUE(ud().flush());
    }
    EXPECT_EQ(readText(victim), "the parent's file");
    EXPECT_FALSE(fs::is_symlink(path));
    ud().open(path);
    EXPECT_EQ(ud().getInt("round"), 2);
}

// A process killed mid-write (on a full disk, say) leaves its temp file: the next write removes it. Those
// of live processes are theirs and stay.
TEST(SafeWrites, TempFilesOfDeadProcessesGoAtTheNextWrite) {
    testsupport::HeadlessEngine engine;
    const std::string dir = testsupport::freshDir("dead-temps");
    const std::string picture = dir + "Image_Save.png";
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = picture + ".tmp-" + std::to_string(child) + "-0";
    const std::string live = picture + ".tmp-1-0"; // init's, always alive
    writeText(dead, std::string(100000, 'x'));
    writeText(live, "being written");
    ASSERT_TRUE(eng::writePng(noise(4, 4, 5), picture));
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));
}

// ---- A full disk ----

// A small filesystem of its own: a 64 KB tmpfs where the test may mount one (root), else nothing.
class SmallDisk {
  public:
    SmallDisk() : dir_(testsupport::freshDir("small-disk")) {
        mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& dir() const { return dir_; }

  private:
    std::string dir_;
    bool mounted_ = false;
};

struct FullDisk {
    const char* how;
    bool tmpfs; // else an injected write failure
};

TEST(SafeWrites, OnAFullDiskTheShareLeavesNoCutPictureAndTheNextChoiceIsSaved) {
    testsupport::HeadlessEngine engine;
    for (const FullDisk c : {FullDisk{"a 64 KB tmpfs", true}, FullDisk{"an injected ENOSPC", false}}) {
        SCOPED_TRACE(c.how);
        SmallDisk disk;
        if (c.tmpfs && !disk.mounted()) {
            std::cout << "no tmpfs could be mounted here (not root?); that case is skipped\n";
            continue;
        }
        const std::string settings = disk.dir() + "UserDefault.txt";
        const std::string picture = disk.dir() + "Image_Save.png";
        ud().open(settings);
        ud().setInt("MyMultiLanguageID", 3);
        ASSERT_TRUE(ud().flush());
        ASSERT_TRUE(eng::writePng(noise(16, 16, 2), picture));
        const std::string oldPicture = readText(picture);

        // 160 KB of noise does not fit the disk (or the injected limit).
        if (!c.tmpfs) eng::setWriteLimitForTesting(20000);
        eng::LogCapture log;
        EXPECT_FALSE(eng::writePng(noise(200, 200, 3), picture));
        eng::setWriteLimitForTesting(0);
        EXPECT_EQ(log.count("the picture was not saved"), 1);
        EXPECT_EQ(readText(picture), oldPicture) << "the previous picture is kept whole";
        EXPECT_TRUE(tempFiles(disk.dir()).empty()) << "the cut temp file is gone, and its space with it";

        ud().setInt("MyMultiLanguageID", 7);
        ud().setBool("IsLocalAppLanguage", true);
        EXPECT_TRUE(ud().flush()) << "the next choice finds room";
        ud().open(settings);
        EXPECT_EQ(ud().getInt("MyMultiLanguageID"), 7);

        // A flush that cannot complete keeps the settings before it.
        eng::setWriteLimitForTesting(10);
        ud().setInt("MyMultiLanguageID", 9);
        EXPECT_FALSE(ud().flush());
        eng::setWriteLimitForTesting(0);
        EXPECT_TRUE(tempFiles(disk.dir()).empty());
        ud().open(settings);
        EXPECT_EQ(ud().getInt("MyMultiLanguageID"), 7);
    }
}

// ---- Many processes on one directory ----

// A child: rounds of flushes, each a complete generation of values under its own number.
[[noreturn]] void flushRounds(const std::string& path, int writer, int rounds) {
    eng::setLogToStderr(false);
    ud().open(path);
    for (int g = 1; g <= rounds; ++g) {
        ud().setInt("writer", writer);
        ud().setInt("generation", g);
        for (int k = 0; k < 8; ++k) ud().setInt("value " + std::to_string(k), writer * 1000 + g);
        ud().setBool("IsLocalAppLanguage", true);
        ud().setInt("MyMultiLanguageID", writer % 11);
        if (!ud().flush()) ::_exit(3);
    }
    ::_exit(0);
}

TEST(SafeWrites, ManyProcessesFlushingOneDirectoryNeverLeaveAHalfWrittenFile) {
    constexpr int kRounds = 40;
    for (int processes : {2, 5, 10, 20}) {
        SCOPED_TRACE(std::to_string(processes) + " processes");
        const std::string dir = testsupport::freshDir("many-writers");
        const std::string path = dir + "UserDefault.txt";
        std::vector<pid_t> children;
        for (int w = 0; w < processes; ++w) {
            pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) flushRounds(path, w, kRounds);
            children.push_back(child);
        }
        // The reader alongside: every read of the file is a complete settings file.
        int reads = 0, bad = 0, failedChildren = 0;
        std::string why;
        std::vector<bool> done(children.size());
        for (size_t running = children.size(); running > 0;) {
            if (fs::exists(path)) {
                ++reads;
                if (!eng::UserDefault::fileReads(readText(path), &why)) ++bad;
            }
            for (size_t c = 0; c < children.size(); ++c) {
                int status = 0;
                if (done[c] || ::waitpid(children[c], &status, WNOHANG) != children[c]) continue;
                done[c] = true;
                --running;
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failedChildren;
            }
        }
        EXPECT_EQ(failedChildren, 0) << "a flush failed in a child";
        EXPECT_EQ(bad, 0) << "of " << reads << " reads; the last: " << why;
        EXPECT_GT(reads, 0);

        eng::LogCapture log;
        ud().open(path);
        EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
        // The last rename wins, and it is the last write of its process.
        const int writer = ud().getInt("writer", -1);
        EXPECT_GE(writer, 0);
        EXPECT_EQ(ud().getInt("generation"), kRounds);
        EXPECT_EQ(ud().getInt("value 5"), writer * 1000 + kRounds);
        EXPECT_EQ(ud().getInt("MyMultiLanguageID"), writer % 11);
        EXPECT_TRUE(tempFiles(dir).empty());
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().filename(), "UserDefault.txt") << "nothing kept aside as damaged";
    }
}

} // namespace
