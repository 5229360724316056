// Files: resolves asset names against the search directories and owns the writable directory.
// POSIX only (stat, mkdir); no SDL. Asset names are relative and may not leave their directory.
#include "files.h"

#include "log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <sys/stat.h>

namespace eng {
namespace {

// Names already reported, so a name asked for every frame logs once. Asset look-ups may come from
// the host's thread too, hence the lock.
struct ReportedNames {
    std::mutex mutex;
    std::set<std::string> names;
    bool firstTime(const std::string& key) {
        std::lock_guard lock(mutex);
        return names.insert(key).second;
    }
};

ReportedNames& reported() {
    static ReportedNames* r = new ReportedNames; // outlives every static destructor
    return *r;
}

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::string envValue(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::vector<std::string> splitPathList(const std::string& list) {
    std::vector<std::string> dirs;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) dirs.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return dirs;
}

// True when the name may be looked up: relative, and no component is "..".
bool isSafeAssetName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p; true when the directory exists afterwards.
bool makeDirectories(const std::string& dir) {
    if (dir.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos < dir.size()) {
        size_t next = dir.find('/', pos);
        if (next == std::string::npos) next = dir.size();
        partial = dir.substr(0, next);
        if (!partial.empty() && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
        pos = next + 1;
    }
    return isDirectory(dir);
}

std::string defaultWritableDir() {
    std::string dir = envValue("SOLVANE_DATA_DIR");
    if (!dir.empty()) return withSlash(dir);
    std::string xdg = envValue("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return withSlash(xdg) + "solvane/";
    std::string home = envValue("HOME");
    if (!home.empty()) return withSlash(home) + ".local/share/solvane/";
    return "./solvane-data/";
}

} // namespace

FileUtils& FileUtils::instance() {
    static FileUtils* f = new FileUtils; // used by other singletons until the process ends
    return *f;
}

FileUtils::FileUtils() {
    configureFromEnvironment();
}

void FileUtils::setSearchPaths(std::vector<std::string> dirs) {
    searchPaths_.clear();
    for (auto& d : dirs)
        if (!d.empty()) searchPaths_.push_back(withSlash(std::move(d)));
}

const std::vector<std::string>& FileUtils::searchPaths() const {
    return searchPaths_;
}

void FileUtils::configureFromEnvironment() {
    if (const char* assets = std::getenv("SOLVANE_ASSETS")) setSearchPaths(splitPathList(assets));
    writable_ = defaultWritableDir();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (!isSafeAssetName(name)) {
        if (reported().firstTime("refused:" + name))
            ENG_WARN("FileUtils: asset name '%s' is absolute or leaves its directory; treated as missing",
                     name.c_str());
        return {};
    }
    for (const auto& dir : searchPaths_) {
        std::string path = dir + name;
        if (isRegularFile(path)) return path;
    }
    return {};
}

std::optional<std::vector<uint8_t>> FileUtils::readAsset(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    return readFile(path);
}

std::string FileUtils::writablePath() const {
    if (!isDirectory(writable_) && !makeDirectories(writable_)) {
        if (reported().firstTime("writable:" + writable_))
            ENG_ERROR("FileUtils: cannot create the writable directory '%s': %s", writable_.c_str(),
                      std::strerror(errno));
    }
    return writable_;
}

void FileUtils::setWritablePath(std::string dir) {
    if (dir.empty()) {
        ENG_WARN("FileUtils: empty writable directory ignored; keeping '%s'", writable_.c_str());
        return;
    }
    writable_ = withSlash(std::move(dir));
}

std::optional<std::vector<uint8_t>> FileUtils::readFile(const std::string& path) {
    if (!isRegularFile(path)) return std::nullopt;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return bytes;
}

} // namespace eng
