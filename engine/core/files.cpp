// Files: resolves asset names against the search places (directories and zip archives) and owns the
// writable directory. POSIX only (stat, mkdir); no SDL; archives through the zip reader. Asset names are
// relative and may not leave their directory.
#include "files.h"

#include "archive/zip_archive.h"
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

// The size and change time of a file together, so that an archive replaced on disk is opened again.
int64_t fileStamp(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return -1;
    return int64_t(st.st_size) * 1000003 + int64_t(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

// The separator Android writes between an archive's path and a folder inside it.
constexpr const char* kInsideArchive = "!/";
// The folder an APK keeps its assets in; a bare archive path reads from it when the archive has it.
constexpr const char* kApkAssetFolder = "assets/";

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

AssetBytes::AssetBytes(std::vector<uint8_t> bytes) {
    auto owned = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    data_ = owned->data();
    size_ = owned->size();
    keeper_ = std::move(owned);
}

FileUtils& FileUtils::instance() {
    static FileUtils* f = new FileUtils; // used by other singletons until the process ends
    return *f;
}

FileUtils::FileUtils() {
    configureFromEnvironment();
}

FileUtils::Place FileUtils::placeFor(const std::string& given) const {
    Place place{given, {}, nullptr, {}, {}};
    const size_t inside = given.find(kInsideArchive);
    if (inside == std::string::npos && !isRegularFile(given)) {
        place.name = place.dir = withSlash(given);
        return place;
    }
    place.archivePath = given.substr(0, inside);
    if (inside != std::string::npos) {
        place.folder = withSlash(given.substr(inside + 2));
        place.name = place.archivePath + kInsideArchive + place.folder;
    }
    place.archiveStamp = fileStamp(place.archivePath);
    // The archive already open at this place is kept while the file is unchanged: no second mapping,
    // no second report of its refused entries.
    for (const Place& old : places_)
        if (old.archive && old.archivePath == place.archivePath && old.archiveStamp == place.archiveStamp)
            place.archive = old.archive;
    if (!place.archive) {
        std::string error;
        std::vector<std::string> refused;
        place.archive = zip::Archive::open(place.archivePath, error, refused);
        if (!place.archive)
            ENG_WARN("FileUtils: asset archive '%s' %s; it is skipped", place.archivePath.c_str(),
                     error.c_str());
        for (const std::string& why : refused)
            ENG_WARN("FileUtils: asset archive '%s': %s; left out", place.archivePath.c_str(), why.c_str());
    }
    if (place.archive && inside == std::string::npos && place.archive->hasFolder(kApkAssetFolder))
        place.folder = kApkAssetFolder;
    return place;
}

void FileUtils::setSearchPaths(std::vector<std::string> dirs) {
    std::vector<Place> places;
    for (auto& d : dirs)
        if (!d.empty()) places.push_back(placeFor(d));
    places_ = std::move(places);
    searchPaths_.clear();
    for (const Place& p : places_) searchPaths_.push_back(p.name);
}

const std::vector<std::string>& FileUtils::searchPaths() const {
    return searchPaths_;
}

void FileUtils::configureFromEnvironment() {
    if (const char* assets = std::getenv("SOLVANE_ASSETS")) setSearchPaths(splitPathList(assets));
    writable_ = defaultWritableDir();
}

const FileUtils::Place* FileUtils::locate(const std::string& name, std::string& path,
                                          const zip::Entry*& entry) const {
    entry = nullptr;
    path.clear();
    if (name.empty()) return nullptr;
    if (!isSafeAssetName(name)) {
        if (reported().firstTime("refused:" + name))
            ENG_WARN("FileUtils: asset name '%s' is absolute or leaves its directory; treated as missing",
                     name.c_str());
        return nullptr;
    }
    for (const Place& place : places_) {
        if (!place.archivePath.empty()) {
            // An archive that could not be opened holds nothing (and is no directory to look in).
            if (place.archive && (entry = place.archive->find(place.folder + name))) {
                path = place.archivePath + kInsideArchive + entry->name;
                return &place;
            }
        } else if (isRegularFile(place.dir + name)) {
            path = place.dir + name;
            return &place;
        }
    }
    return nullptr;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    std::string path;
    const zip::Entry* entry;
    locate(name, path, entry);
    return path;
}

std::optional<AssetBytes> FileUtils::readEntry(const Place& place, const zip::Entry& entry,
                                               const std::string& path) const {
    zip::Bytes bytes;
    std::string error;
    if (place.archive->read(entry, bytes, error))
        return AssetBytes(std::move(bytes.keeper), bytes.data, bytes.size, bytes.idle);
    if (reported().firstTime("entry:" + std::to_string(place.archiveStamp) + path))
        ENG_WARN("FileUtils: archive entry '%s' %s; treated as missing", path.c_str(), error.c_str());
    return std::nullopt;
}

std::optional<AssetBytes> FileUtils::openAsset(const std::string& name) const {
    std::string path;
    const zip::Entry* entry;
    const Place* place = locate(name, path, entry);
    if (!place) return std::nullopt;
    if (entry) return readEntry(*place, *entry, path);
    auto bytes = readFile(path);
    if (!bytes) return std::nullopt;
    return AssetBytes(std::move(*bytes));
}

std::optional<std::vector<uint8_t>> FileUtils::readAsset(const std::string& name) const {
    std::string path;
    const zip::Entry* entry;
    const Place* place = locate(name, path, entry);
    if (!place) return std::nullopt;
    if (!entry) return readFile(path);
    auto bytes = readEntry(*place, *entry, path);
    if (!bytes) return std::nullopt;
    return bytes->toVector();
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
