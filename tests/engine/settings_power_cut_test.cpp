// Settings under a dead battery: a child process writes the settings in a loop, every write a new
// generation of every value, and is killed with SIGKILL at a random moment, 200 times over one file.
// After each kill the file reads back whole, as the last complete write or the one before it: the
// write the kill interrupted may have reached the disk before the child could report it, and nothing
// older may come back, nor a mix of two writes.
#include "core/log.h"
#include "core/settings.h"
#include "support/headless.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kKills = 200;
constexpr int kKeys = 12;

std::string key(int k) {
    return "key " + std::to_string(k) + (k % 3 == 0 ? "\twith\\escapes" : "");
}

// The child: from the generation on disk onwards, one generation per flush, each reported on the pipe
// once the flush returned. Never returns; the parent kills it.
[[noreturn]] void writeForever(const std::string& path, int report) {
    eng::setLogToStderr(false);
    auto& u = eng::UserDefault::instance();
    u.open(path);
    for (int g = u.getInt("generation") + 1;; ++g) {
        for (int k = 0; k < kKeys; ++k) u.setInt(key(k), g);
        u.setFloat("half", float(g) / 2);
        u.setBool("odd", g % 2 == 1);
        u.setInt("generation", g);
        if (u.flush() && ::write(report, &g, sizeof g) != sizeof g) ::_exit(3);
    }
}

} // namespace

TEST(SettingsPowerCut, AKillAtAnyMomentLeavesTheLastOrThePreviousCompleteWrite) {
    const std::string path = testsupport::freshDir("power-cut") + "UserDefault.txt";
    std::mt19937 random(16);
    int onDisk = 0;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            writeForever(path, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        // The kill lands from before the child has opened the file to a few writes in. The child's
        // progress is waited for, not the clock's: on a loaded machine a flush may take milliseconds.
        int last = onDisk, g = 0;
        const int reportsFirst = std::uniform_int_distribution<int>(0, 3)(random);
        for (int n = 0; n < reportsFirst && ::read(pipeFds[0], &g, sizeof g) == sizeof g; ++n) last = g;
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 4000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: status " << status;
        while (::read(pipeFds[0], &g, sizeof g) == sizeof g) last = g;
        ::close(pipeFds[0]);

        eng::LogCapture log;
        auto& u = eng::UserDefault::instance();
        u.open(path);
        EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
        const int found = u.getInt("generation");
        EXPECT_TRUE(found == last || found == last + 1) << "found " << found << ", last complete " << last;
        for (int k = 0; k < kKeys; ++k) EXPECT_EQ(u.getInt(key(k)), found) << key(k);
        EXPECT_EQ(u.getFloat("half"), float(found) / 2);
        EXPECT_EQ(u.getBool("odd"), found % 2 == 1);
        onDisk = found;
    }
    EXPECT_GT(onDisk, kKills) << "the children hardly wrote: the kills tested little";
}
