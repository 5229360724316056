// Files: the asset search path and the writable directory.
// Assets come from SOLVANE_ASSETS (or a place set by the player): each place a directory, a zip archive
// ("pack.zip", read from its "assets/" folder when it has one) or a folder inside one
// ("app.apk!/assets/", as Android names a path inside an APK). The writable directory is
// SOLVANE_DATA_DIR, else $XDG_DATA_HOME/solvane, else ~/.local/share/solvane.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

namespace zip {
class Archive;
struct Entry;
} // namespace zip

// An asset's bytes that keep what they view alive: a stored archive entry is a view into the archive's
// read-only mapping (no copy), anything else owns its buffer. Copies share the bytes.
class AssetBytes {
  public:
    AssetBytes() = default;
    explicit AssetBytes(std::vector<uint8_t> bytes);
    AssetBytes(std::shared_ptr<const void> keeper, const uint8_t* data, size_t size,
               void (*idle)(const void*) = nullptr)
        : keeper_(std::move(keeper)), data_(data), size_(size), idle_(idle) {}

    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const uint8_t* begin() const { return data_; }
    const uint8_t* end() const { return data_ + size_; }
    std::vector<uint8_t> toVector() const { return {begin(), end()}; }
    // The bytes will not be read for a while (a picture waiting for its first draw): a view into the
    // archive's mapping gives its pages back to the page cache, and a later read maps them again.
    void idle() const {
        if (idle_) idle_(keeper_.get());
    }

  private:
    std::shared_ptr<const void> keeper_;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    void (*idle_)(const void*) = nullptr;
};

class FileUtils {
  public:
    static FileUtils& instance();

    void setSearchPaths(std::vector<std::string> dirs);
    const std::vector<std::string>& searchPaths() const;
    // Reads SOLVANE_ASSETS and SOLVANE_DATA_DIR again.
    void configureFromEnvironment();

    // The full path of an asset, or empty when no search place holds it. An archived asset's path is
    // "archive!/folder/name": it names the entry but is no file to open (read it with openAsset).
    std::string fullPathForFilename(const std::string& name) const;
    // An asset's bytes, viewed in place where the archive stores them; nullopt when missing (no log
    // line: the caller says what was missing) or when its archive entry is broken (one line per entry).
    std::optional<AssetBytes> openAsset(const std::string& name) const;
    // The same as a copy of its own.
    std::optional<std::vector<uint8_t>> readAsset(const std::string& name) const;

    // Ends with '/'; created when missing.
    std::string writablePath() const;
    void setWritablePath(std::string dir);

    static std::optional<std::vector<uint8_t>> readFile(const std::string& path);

  private:
    FileUtils();
    // A search place: a directory ("dir/"), or a folder ("" for the root) of an opened archive.
    struct Place {
        std::string name; // the place as searchPaths() returns it (a folder ends with a slash)
        std::string dir;
        std::shared_ptr<const zip::Archive> archive;
        std::string archivePath, folder;
        int64_t archiveStamp = 0; // size and change time of the file when it was opened
    };
    Place placeFor(const std::string& given) const;
    // The place holding name and where in it (path, or the archive entry); null when none does.
    const Place* locate(const std::string& name, std::string& path, const zip::Entry*& entry) const;
    std::optional<AssetBytes> readEntry(const Place& place, const zip::Entry& entry,
                                        const std::string& path) const;
    std::vector<Place> places_;
    std::vector<std::string> searchPaths_;
    std::string writable_;
};

} // namespace eng
