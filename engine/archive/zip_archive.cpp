// The zip reader: the end of central directory record (zip64's too) is found at the end of the bytes,
// the central directory walked in place, and each entry's local header read only when the entry is: at
// open that touches the directory's pages alone (the mapping's first touch of a page maps the 64 KiB
// around it, and local headers lie all over the file). A stored entry is a pointer into the mapping;
// deflated entries are inflated by zlib straight from the mapping into a buffer of the declared size.
#include "archive/zip_archive.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace eng::zip {
namespace {

// ---- the records ---------------------------------------------------------------------------------------

uint16_t get16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

uint32_t get32(const uint8_t* p) {
    return uint32_t(get16(p)) | uint32_t(get16(p + 2)) << 16;
}

uint64_t get64(const uint8_t* p) {
    return uint64_t(get32(p)) | uint64_t(get32(p + 4)) << 32;
}

constexpr uint32_t kEndSignature = 0x06054b50, kEnd64LocatorSignature = 0x07064b50,
                   kEnd64Signature = 0x06064b50, kCentralSignature = 0x02014b50, kLocalSignature = 0x04034b50;
constexpr size_t kEndSize = 22, kEnd64LocatorSize = 20, kEnd64Size = 56, kCentralSize = 46, kLocalSize = 30;
constexpr uint32_t kZip64Field = 0xffffffff;
constexpr uint16_t kZip64ExtraId = 0x0001;

// Where the central directory lies and how many entries it holds, from the end records.
struct Directory {
    uint64_t offset = 0, size = 0, entries = 0;
    size_t endAt = 0; // where the end record begins: the directory ends before it
};

// The last end of central directory record whose comment ends within the bytes (a comment may hold
// the signature too), with zip64's record where the plain one defers to it. False for no archive.
bool findDirectory(const uint8_t* begin, size_t size, Directory& d) {
    if (size < kEndSize) return false;
    const size_t lowest = size > kEndSize + 0xffff ? size - kEndSize - 0xffff : 0;
    for (size_t at = size - kEndSize;; --at) {
        const uint8_t* e = begin + at;
        if (get32(e) == kEndSignature && at + kEndSize + get16(e + 20) <= size) {
            // One disk only, as every archive a game ships.
            if (get16(e + 4) != 0 || get16(e + 6) != 0 || get16(e + 8) != get16(e + 10)) return false;
            d = {get32(e + 16), get32(e + 12), get16(e + 10), at};
            const bool deferred = d.entries == 0xffff || d.size == kZip64Field || d.offset == kZip64Field;
            if (!deferred) return true;
            if (at < kEnd64LocatorSize) return false;
            const uint8_t* locator = e - kEnd64LocatorSize;
            if (get32(locator) != kEnd64LocatorSignature) return false;
            const uint64_t record = get64(locator + 8);
            if (record > at - kEnd64LocatorSize || at - kEnd64LocatorSize - record < kEnd64Size) return false;
            const uint8_t* r = begin + record;
            if (get32(r) != kEnd64Signature || get64(r + 24) != get64(r + 32)) return false;
            d = {get64(r + 48), get64(r + 40), get64(r + 32), size_t(record)};
            return true;
        }
        if (at == lowest) return false;
    }
}

// One central directory header as read, zip64's sizes and offset in place.
struct CentralHeader {
    uint16_t flags = 0, method = 0;
    uint32_t crc = 0;
    uint64_t compressedSize = 0, size = 0, localHeader = 0;
    std::string_view name;
    size_t length = 0; // of the whole header
};

// The header at `at` of the directory's bytes [0, end); false where it is broken or runs past the end.
bool readCentral(const uint8_t* dir, size_t end, size_t at, CentralHeader& h) {
    if (at > end || end - at < kCentralSize) return false;
    const uint8_t* c = dir + at;
    if (get32(c) != kCentralSignature) return false;
    const size_t nameLength = get16(c + 28), extraLength = get16(c + 30), commentLength = get16(c + 32);
    h.length = kCentralSize + nameLength + extraLength + commentLength;
    if (end - at < h.length) return false;
    h.flags = get16(c + 8);
    h.method = get16(c + 10);
    h.crc = get32(c + 16);
    h.compressedSize = get32(c + 20);
    h.size = get32(c + 24);
    h.localHeader = get32(c + 42);
    h.name = {reinterpret_cast<const char*>(c + kCentralSize), nameLength};
    // Zip64's extra field holds, in this order, each of the three that is marked as too large.
    uint64_t* wide[] = {&h.size, &h.compressedSize, &h.localHeader};
    const uint8_t* extra = c + kCentralSize + nameLength;
    for (size_t x = 0; x + 4 <= extraLength;) {
        const uint16_t id = get16(extra + x), length = get16(extra + x + 2);
        if (x + 4 + length > extraLength) return false;
        if (id == kZip64ExtraId) {
            size_t field = x + 4;
            for (uint64_t* value : wide) {
                if (*value != kZip64Field) continue;
                if (field + 8 > x + 4 + length) return false;
                *value = get64(extra + field);
                field += 8;
            }
        }
        x += 4 + length;
    }
    return true;
}

constexpr uint64_t kDeflateRatio = 1032;

constexpr const char* kLocalHeaderDisagrees =
    "its local header is missing or disagrees with the central directory";
constexpr const char* kDataPastTheEnd = "its data lies past the end of the archive";

// ---- the mapping -------------------------------------------------------------------------------------

struct Mapping {
    void* address = nullptr;
    size_t size = 0;
    ~Mapping() {
        if (address) ::munmap(address, size);
    }
};

} // namespace

const char* refusalOfName(std::string_view name) {
    if (name.empty()) return "an empty name";
    if (name.find('\0') != std::string_view::npos) return "a NUL in its name";
    if (name.find('\\') != std::string_view::npos) return "a backslash in its name";
    if (name.front() == '/') return "an absolute name";
    if (name.size() >= 2 && name[1] == ':') return "a drive letter in its name";
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..") return "a name that climbs out of the archive";
        start = end + 1;
    }
    return nullptr;
}

std::shared_ptr<const Archive> Archive::open(const std::string& path, std::string& error,
                                             std::vector<std::string>& refused) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot be opened: ") + std::strerror(errno);
        return nullptr;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "is not a regular file";
        return nullptr;
    }
    auto mapping = std::make_shared<Mapping>();
    mapping->size = size_t(st.st_size);
    if (mapping->size > 0) {
        void* at = ::mmap(nullptr, mapping->size, PROT_READ, MAP_SHARED, fd, 0);
        if (at == MAP_FAILED) {
            ::close(fd);
            error = std::string("cannot be mapped: ") + std::strerror(errno);
            return nullptr;
        }
        mapping->address = at;
    }
    ::close(fd); // the mapping keeps the file
    const auto* begin = static_cast<const uint8_t*>(mapping->address);
    const size_t size = mapping->size;
    return index(std::move(mapping), begin, size, true, error, refused);
}

std::shared_ptr<const Archive> Archive::fromBytes(std::vector<uint8_t> bytes, std::string& error,
                                                  std::vector<std::string>& refused) {
    auto copy = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    const uint8_t* begin = copy->data();
    const size_t size = copy->size();
    return index(std::move(copy), begin, size, false, error, refused);
}

std::shared_ptr<const Archive> Archive::index(std::shared_ptr<const void> region, const uint8_t* begin,
                                              size_t size, bool mapped, std::string& error,
                                              std::vector<std::string>& refused) {
    Directory directory;
    if (!findDirectory(begin, size, directory) || directory.offset > directory.endAt ||
        directory.size > directory.endAt - directory.offset) {
        error = "is no zip archive (no readable end of central directory)";
        return nullptr;
    }
    std::shared_ptr<Archive> archive(new Archive);
    archive->region_ = std::move(region);
    archive->begin_ = begin;
    archive->size_ = size;
    archive->mapped_ = mapped;

    const uint8_t* dir = begin + directory.offset;
    const size_t dirSize = size_t(directory.size);
    std::unordered_set<std::string_view> seen;
    uint64_t walked = 0;
    size_t at = 0;
    CentralHeader h;
    for (; walked < directory.entries && readCentral(dir, dirSize, at, h); ++walked, at += h.length) {
        const std::string_view full = h.name;
        std::string shown(full.substr(0, std::min<size_t>(full.find('\0'), 1023)));
        auto refuse = [&](const std::string& why) { refused.push_back("entry \"" + shown + "\": " + why); };
        if (full.size() >= 1024) {
            refuse("a name longer than 1023 bytes");
            continue;
        }
        if (const char* why = refusalOfName(full)) {
            refuse(why);
            continue;
        }
        if (full.back() == '/') continue; // a folder entry holds nothing
        if (h.flags & 1) {
            refuse("encrypted");
            continue;
        }
        if (h.method != 0 && h.method != Z_DEFLATED) {
            refuse("compressed by method " + std::to_string(h.method) + ", not stored or deflated");
            continue;
        }
        if (h.size > kLargestEntry || h.compressedSize > kLargestEntry) {
            refuse("declares " + std::to_string(h.size) + " bytes, more than " +
                   std::to_string(kLargestEntry));
            continue;
        }
        const bool stored = h.method == 0;
        // Deflate gives at most about 1032 bytes per byte it reads: a larger claim is a lie that would
        // only make the reader set aside a buffer for nothing.
        if (!stored && h.size > h.compressedSize * kDeflateRatio + 64) {
            refuse("declares " + std::to_string(h.size) + " bytes from " + std::to_string(h.compressedSize) +
                   " deflated, more than deflate can give");
            continue;
        }
        if (stored && h.compressedSize != h.size) {
            refuse("stored, but its sizes differ");
            continue;
        }
        // The local header itself is read with the entry; here only whether there is room for it.
        if (h.localHeader > size || size - h.localHeader < kLocalSize) {
            refuse(kLocalHeaderDisagrees);
            continue;
        }
        if (h.compressedSize > size - h.localHeader - kLocalSize) {
            refuse(kDataPastTheEnd);
            continue;
        }
        if (!seen.insert(full).second) {
            refuse("a repeated name (the first one is kept)");
            continue;
        }
        archive->entries_.push_back(
            {std::string(full), stored, h.localHeader, h.compressedSize, h.size, h.crc, h.flags});
    }
    if (walked < directory.entries) {
        if (walked == 0) {
            error = "has a central directory that cannot be read";
            return nullptr;
        }
        refused.push_back("the entries after the first " + std::to_string(walked) +
                          " (the central directory breaks off there)");
    }
    for (size_t i = 0; i < archive->entries_.size(); ++i)
        archive->byName_.emplace(archive->entries_[i].name, i);
    // The directory is read into entries_; its pages (and all the kernel mapped around them) are not
    // needed until an entry is read.
    archive->release(dir, size - size_t(directory.offset));
    return archive;
}

bool Archive::dataOf(const Entry& entry, const uint8_t*& data, std::string& error) const {
    // Checked at the index: the fixed part of the local header lies within the archive.
    const uint8_t* local = begin_ + entry.localHeader;
    const size_t nameLength = get16(local + 26), extraLength = get16(local + 28);
    // The local header agrees with the directory on what the entry is; its sizes and checksum may
    // follow the data instead (flag 3), or be zip64's.
    if (get32(local) != kLocalSignature || get16(local + 8) != (entry.stored ? 0 : Z_DEFLATED) ||
        nameLength != entry.name.size() || ((entry.flags & 8) == 0 && get32(local + 14) != entry.crc)) {
        error = kLocalHeaderDisagrees;
        return false;
    }
    const uint64_t offset = entry.localHeader + kLocalSize + nameLength + extraLength;
    if (offset > size_ || entry.compressedSize > size_ - offset) {
        error = kDataPastTheEnd;
        return false;
    }
    data = begin_ + offset;
    return true;
}

// A read-only file mapping's pages stay in this process's resident set once touched (and the kernel maps
// up to 64 KiB around each page touched): an archive read through would count whole as resident memory.
// Read pages are dropped from the mapping instead; they stay in the page cache, and a later read of the
// same bytes (a view still alive, the music as it streams) maps them again without reading the file.
void Archive::release(const uint8_t* at, size_t size) const {
    if (!mapped_ || size == 0) return;
    constexpr uintptr_t kAround = 64 * 1024; // the kernel's fault-around window
    const auto first = reinterpret_cast<uintptr_t>(begin_);
    const uintptr_t from = std::max(first, reinterpret_cast<uintptr_t>(at) & ~(kAround - 1));
    const uintptr_t to =
        std::min(first + size_, (reinterpret_cast<uintptr_t>(at) + size + kAround - 1) & ~(kAround - 1));
    const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const uintptr_t start = from & ~(page - 1); // the mapping starts on a page, so this stays inside it
    if (to > start) ::madvise(reinterpret_cast<void*>(start), to - start, MADV_DONTNEED);
}

const Entry* Archive::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &entries_[it->second];
}

bool Archive::hasFolder(std::string_view folder) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return std::string_view(e.name).starts_with(folder); });
}

bool Archive::read(const Entry& entry, Bytes& out, std::string& error) const {
    const uint8_t* compressed = nullptr;
    if (!dataOf(entry, compressed, error)) return false;
    if (entry.stored) {
        // The view gives its pages back when its last copy goes (a decoded picture, a decoded effect).
        struct View {
            std::shared_ptr<const Archive> archive;
            const uint8_t* at;
            size_t size;
            ~View() { archive->release(at, size); }
        };
        std::shared_ptr<const View> view(new View{shared_from_this(), compressed, size_t(entry.size)});
        auto idle = [](const void* keeper) {
            const auto* v = static_cast<const View*>(keeper);
            v->archive->release(v->at, v->size);
        };
        out = {std::move(view), compressed, size_t(entry.size), idle};
        return true;
    }
    auto buffer = std::make_shared<std::vector<uint8_t>>(size_t(entry.size));
    uint8_t spare = 0; // zlib wants somewhere to write even for an empty entry
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
        error = "cannot start inflating";
        return false;
    }
    z.next_in = const_cast<Bytef*>(compressed);
    z.avail_in = uInt(entry.compressedSize);
    z.next_out = buffer->empty() ? &spare : buffer->data();
    z.avail_out = uInt(buffer->size());
    const int result = inflate(&z, Z_FINISH);
    const uLong produced = z.total_out;
    const bool full = z.avail_out == 0;
    inflateEnd(&z);
    release(compressed, size_t(entry.compressedSize));
    if (result != Z_STREAM_END) {
        if (full && result != Z_DATA_ERROR)
            error = "inflates past its declared " + std::to_string(entry.size) + " bytes";
        else if (result == Z_DATA_ERROR)
            error = "has a broken deflate stream";
        else
            error = "has a deflate stream cut short";
        return false;
    }
    if (produced != entry.size) {
        error = "inflates to " + std::to_string(produced) + " bytes, not the declared " +
                std::to_string(entry.size);
        return false;
    }
    if (uint32_t(crc32(crc32(0L, nullptr, 0), buffer->data(), uInt(buffer->size()))) != entry.crc) {
        error = "fails its checksum";
        return false;
    }
    const uint8_t* data = buffer->data();
    out = {std::move(buffer), data, size_t(entry.size)};
    return true;
}

} // namespace eng::zip
