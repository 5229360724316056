// Safe whole-file writes. Depends on the log and POSIX file calls.
#include "safe_write.h"

#include "log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {
namespace {

std::atomic<size_t> g_writeLimit{0};
// Numbers the temp files of this process, so that two threads never share one either.
std::atomic<unsigned> g_tempCounter{0};

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeAll(int fd, std::string_view bytes) {
    const size_t limit = g_writeLimit.load();
    size_t done = 0;
    while (done < bytes.size()) {
        size_t want = bytes.size() - done;
        if (limit) {
            if (done >= limit) {
                errno = ENOSPC;
                return false;
            }
            want = std::min(want, limit - done);
        }
        ssize_t n = ::write(fd, bytes.data() + done, want);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// A fresh temp file beside path, opened for writing; -1 when none could be made.
int createTemp(const std::string& path, std::string& temp) {
    for (int tries = 0; tries < 100; ++tries) {
        temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(g_tempCounter++);
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

std::string moveAside(const std::string& path, const char* suffix) {
    for (int n = 1; n < 10000; ++n) {
        std::string aside = path + suffix + std::to_string(n);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return {};
        // Filesystems without RENAME_NOREPLACE: check, then rename.
        struct stat st;
        if (::lstat(aside.c_str(), &st) == 0) continue;
        if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        return {};
    }
    return {};
}

bool moveAsideUnlessOwnFile(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return false;
    // A directory stays: nothing is written into it, and a write over it fails and says so.
    const char* what = nullptr;
    if (S_ISLNK(st.st_mode))
        what = "a symbolic link";
    else if (S_ISREG(st.st_mode) && st.st_nlink > 1)
        what = "a second name of another file (a hard link)";
    else if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        what = "not a plain file";
    if (!what) return false;
    std::string aside = moveAside(path, ".moved-");
    if (aside.empty())
        ENG_ERROR("'%s' is %s and could not be moved aside: %s; it is not written through", path.c_str(),
                  what, std::strerror(errno));
    else
        ENG_ERROR("'%s' is %s; moved aside as '%s', never written through", path.c_str(), what,
                  aside.c_str());
    return true;
}

namespace {

// The temp files beside path of dead processes, and with ours too those of this process.
void removeTempFiles(const std::string& path, bool ours) {
    const std::string dir = directoryOf(path);
    const std::string prefix = baseOf(path) + ".tmp-";
    // The temp name of earlier versions, shared by every process.
    if (ours) ::unlink((path + ".tmp").c_str());
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        bool dead = pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
        if (dead || (ours && pid == ::getpid())) ::unlinkat(::dirfd(d), name.c_str(), 0);
    }
    ::closedir(d);
}

} // namespace

void removeStaleTempFiles(const std::string& path) {
    removeTempFiles(path, true);
}

bool writeFileSafely(const std::string& path, std::string_view bytes, const char* what, int faultStep) {
    auto stop = [&](int step) { return faultStep == step; };
    std::string temp;
    auto fail = [&](const char* doing, const std::string& file, bool removeTemp) {
        int saved = errno;
        if (removeTemp) ::unlink(temp.c_str());
        ENG_ERROR("cannot %s '%s': %s; %s not saved, the previous file is kept", doing, file.c_str(),
                  std::strerror(saved), what);
        return false;
    };

    moveAsideUnlessOwnFile(path);
    // What a process that died mid-write left (a cut picture on a full disk) goes before this write.
    removeTempFiles(path, false);
    int fd = createTemp(path, temp);
    if (fd < 0) return fail("create a temp file beside", path, false);
    if (!writeAll(fd, bytes)) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        return fail("write", temp, true);
    }
    if (stop(int(WriteStep::WriteTemp))) return ::close(fd), false;
    bool synced = ::fsync(fd) == 0;
    int saved = errno;
    // Some filesystems report a full disk only at close.
    bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        errno = synced ? errno : saved;
        return fail("sync", temp, true);
    }
    if (stop(int(WriteStep::SyncTemp))) return false;
    // Something planted at the file's place since the check above is replaced, not written through: the
    // rename swaps the name itself.
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("replace", path, true);
    if (stop(int(WriteStep::RenameOver))) return false;
    const std::string dir = directoryOf(path);
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return fail("open the directory", dir, false);
    // Some filesystems cannot sync a directory (EINVAL); the rename is as durable as they allow.
    bool dirSynced = ::fsync(dfd) == 0 || errno == EINVAL;
    saved = errno;
    ::close(dfd);
    errno = saved;
    if (!dirSynced) return fail("sync the directory", dir, false);
    return !stop(int(WriteStep::SyncDirectory));
}

void setWriteLimitForTesting(size_t bytes) {
    g_writeLimit = bytes;
}

} // namespace eng
