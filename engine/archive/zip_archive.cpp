// The zip reader: minizip walks the central directory over the mapped bytes (its file functions read
// from memory); at an entry's first read it checks the entry's local header against the directory and
// tells where its data begins, so a stored entry is a pointer into the mapping. Deflated entries are
// inflated by zlib straight from the mapping into a buffer of the declared size.
#include "archive/zip_archive.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace eng::zip {
namespace {

// ---- minizip's file functions over a region of memory ------------------------------------------------

struct Region {
    const uint8_t* data;
    size_t size;
};

struct Cursor {
    Region region;
    uint64_t at = 0;
};

voidpf ZCALLBACK memOpen(voidpf opaque, const void*, int) {
    return new Cursor{*static_cast<const Region*>(opaque)};
}

uLong ZCALLBACK memRead(voidpf, voidpf stream, void* buf, uLong size) {
    auto* c = static_cast<Cursor*>(stream);
    if (c->at >= c->region.size) return 0;
    const uLong n = uLong(std::min<uint64_t>(size, c->region.size - c->at));
    std::memcpy(buf, c->region.data + c->at, n);
    c->at += n;
    return n;
}

uLong ZCALLBACK memWrite(voidpf, voidpf, const void*, uLong) {
    return 0;
}

ZPOS64_T ZCALLBACK memTell(voidpf, voidpf stream) {
    return static_cast<Cursor*>(stream)->at;
}

long ZCALLBACK memSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* c = static_cast<Cursor*>(stream);
    uint64_t base = origin == ZLIB_FILEFUNC_SEEK_SET   ? 0
                    : origin == ZLIB_FILEFUNC_SEEK_CUR ? c->at
                                                       : c->region.size;
    if (offset > UINT64_MAX - base || base + offset > c->region.size) return -1;
    c->at = base + offset;
    return 0;
}

int ZCALLBACK memClose(voidpf, voidpf stream) {
    delete static_cast<Cursor*>(stream);
    return 0;
}

int ZCALLBACK memError(voidpf, voidpf) {
    return 0;
}

constexpr uint64_t kDeflateRatio = 1032;

// ---- the mapping -------------------------------------------------------------------------------------

struct Mapping {
    void* address = nullptr;
    size_t size = 0;
    ~Mapping() {
        if (address) ::munmap(address, size);
    }
};

// An entry's data offset before its local header was read, and the two ways that can fail.
constexpr uint64_t kUnread = UINT64_MAX, kNoLocalHeader = UINT64_MAX - 1, kPastEnd = UINT64_MAX - 2;

} // namespace

struct Archive::Directory {
    Region memory;
    zlib_filefunc64_def functions{memOpen, memRead, memWrite, memTell, memSeek, memClose, memError, &memory};
    unzFile zip = nullptr;
    std::mutex mutex; // minizip's handle has one current entry; entries are read from several threads
    std::unique_ptr<std::atomic<uint64_t>[]> offsets; // by entry: kUnread, a failure, or the offset
    ~Directory() {
        if (zip) unzClose(zip);
    }
};

Archive::~Archive() = default;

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
    auto directory = std::make_unique<Directory>();
    directory->memory = {begin, size};
    unzFile zip = size >= 22 ? unzOpen2_64("", &directory->functions) : nullptr;
    if (!zip) {
        error = "is no zip archive (no readable end of central directory)";
        return nullptr;
    }
    directory->zip = zip;
    std::shared_ptr<Archive> archive(new Archive);
    archive->region_ = std::move(region);
    archive->begin_ = begin;
    archive->size_ = size;
    archive->mapped_ = mapped;

    std::unordered_set<std::string> seen;
    int status = unzGoToFirstFile(zip);
    int walked = 0;
    for (; status == UNZ_OK; status = unzGoToNextFile(zip), ++walked) {
        unz_file_info64 info;
        char name[1024];
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            status = UNZ_BADZIPFILE;
            break;
        }
        const std::string_view full(name, std::min<size_t>(info.size_filename, sizeof name - 1));
        std::string shown(full.substr(0, full.find('\0')));
        auto refuse = [&](const std::string& why) { refused.push_back("entry \"" + shown + "\": " + why); };
        if (info.size_filename >= sizeof name) {
            refuse("a name longer than 1023 bytes");
            continue;
        }
        if (const char* why = refusalOfName(full)) {
            refuse(why);
            continue;
        }
        if (full.back() == '/') continue; // a folder entry holds nothing
        if (info.flag & 1) {
            refuse("encrypted");
            continue;
        }
        if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) {
            refuse("compressed by method " + std::to_string(info.compression_method) +
                   ", not stored or deflated");
            continue;
        }
        if (info.uncompressed_size > kLargestEntry || info.compressed_size > kLargestEntry) {
            refuse("declares " + std::to_string(info.uncompressed_size) + " bytes, more than " +
                   std::to_string(kLargestEntry));
            continue;
        }
        const bool stored = info.compression_method == 0;
        // Deflate gives at most about 1032 bytes per byte it reads: a larger claim is a lie that would
        // only make the reader set aside a buffer for nothing.
        if (!stored && info.uncompressed_size > info.compressed_size * kDeflateRatio + 64) {
            refuse("declares " + std::to_string(info.uncompressed_size) + " bytes from " +
                   std::to_string(info.compressed_size) + " deflated, more than deflate can give");
            continue;
        }
        if (stored && info.compressed_size != info.uncompressed_size) {
            refuse("stored, but its sizes differ");
            continue;
        }
        // Where its data begins (and whether its local header agrees) is read with the entry; data
        // larger than the whole archive can lie nowhere in it.
        if (info.compressed_size > size) {
            refuse("its data lies past the end of the archive");
            continue;
        }
        if (!seen.emplace(full).second) {
            refuse("a repeated name (the first one is kept)");
            continue;
        }
        archive->entries_.push_back({std::string(full), stored, unzGetOffset64(zip), info.compressed_size,
                                     info.uncompressed_size, uint32_t(info.crc)});
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) {
        if (walked == 0 && archive->entries_.empty()) {
            error = "has a central directory that cannot be read";
            return nullptr;
        }
        refused.push_back("the entries after the first " + std::to_string(walked) +
                          " (the central directory breaks off there)");
    }
    for (size_t i = 0; i < archive->entries_.size(); ++i)
        archive->byName_.emplace(archive->entries_[i].name, i);
    directory->offsets = std::make_unique<std::atomic<uint64_t>[]>(archive->entries_.size());
    for (size_t i = 0; i < archive->entries_.size(); ++i) directory->offsets[i].store(kUnread);
    archive->directory_ = std::move(directory);
    // The directory is read into entries_; the headers' pages (and all the kernel mapped around them)
    // are not needed until an entry is read.
    archive->release(begin, size);
    return archive;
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

bool Archive::dataOffset(const Entry& entry, uint64_t& offset, std::string& error) const {
    std::atomic<uint64_t>& slot = directory_->offsets[size_t(&entry - entries_.data())];
    uint64_t at = slot.load(std::memory_order_acquire);
    if (at == kUnread) {
        std::lock_guard<std::mutex> lock(directory_->mutex);
        at = slot.load(std::memory_order_relaxed);
        if (at == kUnread) {
            // Opening the entry raw reads its local header and checks it against the directory; then
            // minizip knows where the data begins.
            unzFile zip = directory_->zip;
            int method = 0, level = 0;
            at = kNoLocalHeader;
            if (unzSetOffset64(zip, entry.directoryAt) == UNZ_OK &&
                unzOpenCurrentFile3(zip, &method, &level, 1, nullptr) == UNZ_OK) {
                const uint64_t begins = unzGetCurrentFileZStreamPos64(zip);
                unzCloseCurrentFile(zip);
                at = begins > size_ || entry.compressedSize > size_ - begins ? kPastEnd : begins;
            }
            slot.store(at, std::memory_order_release);
        }
    }
    if (at == kNoLocalHeader || at == kPastEnd) {
        error = at == kPastEnd ? "has its data past the end of the archive"
                               : "has a local header that is missing or disagrees with the central directory";
        return false;
    }
    offset = at;
    return true;
}

bool Archive::read(const Entry& entry, Bytes& out, std::string& error) const {
    uint64_t offset = 0;
    if (!dataOffset(entry, offset, error)) return false;
    const uint8_t* compressed = begin_ + offset;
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
