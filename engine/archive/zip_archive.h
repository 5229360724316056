// A zip archive read in place: the file mapped read-only once, its central directory read by minizip,
// each entry's local header when it is first read, stored entries handed out as views into the mapping
// and deflated ones inflated into a buffer.
// Depends on minizip and zlib only (no SDL, no engine log): refusals come back as text for the caller.
// minizip rather than libzip: it tells where an entry's data begins (unzGetCurrentFileZStreamPos64),
// which libzip keeps to itself, and it reads through file functions we give it, so over the mapping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng::zip {

// Bytes that stay valid while `keeper` lives: a view into the archive's mapping, or an inflated copy.
struct Bytes {
    std::shared_ptr<const void> keeper;
    const uint8_t* data = nullptr;
    size_t size = 0;
    // For a view into the mapping: gives its pages back while it waits unread (called with keeper).
    void (*idle)(const void* keeper) = nullptr;
};

struct Entry {
    std::string name;         // as stored, e.g. "assets/de/need shampoo.mp3"
    bool stored = false;      // else deflated
    uint64_t directoryAt = 0; // where its record lies in the central directory (minizip's offset)
    uint64_t compressedSize = 0;
    uint64_t size = 0;
    uint32_t crc = 0;
};

// An entry larger than this is refused: no picture, sound or font of a game comes near it, and an
// archive declaring more is damaged or hostile (the buffer for a deflated entry is its declared size).
constexpr uint64_t kLargestEntry = uint64_t(256) << 20;

class Archive : public std::enable_shared_from_this<Archive> {
  public:
    // Maps the file and reads its directory. Null with `error` set (one line, no file name) when the file
    // is no usable archive; what is left out is in `refused`, one line each ("entry \"name\": reason").
    static std::shared_ptr<const Archive> open(const std::string& path, std::string& error,
                                               std::vector<std::string>& refused);
    // The same over bytes in memory (tests, the fuzz target).
    static std::shared_ptr<const Archive> fromBytes(std::vector<uint8_t> bytes, std::string& error,
                                                    std::vector<std::string>& refused);

    const Entry* find(std::string_view name) const;
    const std::vector<Entry>& entries() const { return entries_; }
    // True when some entry's name starts with the folder ("assets/").
    bool hasFolder(std::string_view folder) const;

    // An entry's bytes: a view into the mapping when stored, inflated once when deflated. False with
    // `error` set for a local header that is missing or disagrees with the central directory, data past
    // the archive's end, or a deflate stream that is broken, ends early, expands past the declared size
    // or fails its checksum.
    bool read(const Entry& entry, Bytes& out, std::string& error) const;
    // Where the entry's (compressed) bytes begin in the archive, from its local header, read at the
    // entry's first use; false with `error` set as read() sets it.
    bool dataOffset(const Entry& entry, uint64_t& offset, std::string& error) const;
    ~Archive();

    // The whole archive as mapped (its keeper keeps the mapping).
    Bytes mapped() const { return {region_, begin_, size_}; }

  private:
    Archive() = default;
    static std::shared_ptr<const Archive> index(std::shared_ptr<const void> region, const uint8_t* begin,
                                                size_t size, bool mapped, std::string& error,
                                                std::vector<std::string>& refused);
    // Gives the pages around a range of the mapping back to the page cache once read (see release()).
    void release(const uint8_t* at, size_t size) const;

    std::shared_ptr<const void> region_;
    const uint8_t* begin_ = nullptr;
    size_t size_ = 0;
    bool mapped_ = false; // a file mapping (pages to give back), not bytes in memory
    std::vector<Entry> entries_;
    std::unordered_map<std::string_view, size_t> byName_; // views into entries_' names
    // The directory stays open in minizip: an entry's local header is read when the entry is first
    // read, not at open (which would touch a page of every entry), and its data's offset kept.
    struct Directory;
    std::unique_ptr<Directory> directory_;
};

// Why an entry name may not be served, or nullptr when it may: absolute, a drive letter, a backslash,
// a ".." component, a NUL.
const char* refusalOfName(std::string_view name);

} // namespace eng::zip
