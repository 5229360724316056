// The asset pack's zip writer: local header, data, then the central directory and its end record;
// no data descriptors, no zip64.
#include "zip_writer.h"

#include <zlib.h>

#include <algorithm>

namespace zipwriter {
namespace {

constexpr size_t kAlignment = 4;          // what zipalign gives stored entries
// Bits 0-4 hold the day, 5-8 the month and 9 up the years since 1980, so 1 << 5 | 1 is 0x0021.
constexpr uint16_t kDosDate1980 = 0x0021; // 1980-01-01, the earliest a zip can say; time 00:00
constexpr uint16_t kVersion = 20;         // 2.0: deflate
constexpr uint16_t kMadeByUnix = 3 << 8 | kVersion;
// Unix mode bits sit in the upper half of the external attributes.
constexpr uint32_t kRegularFile0644 = 0100644u << 16;

// Points into the caller's files, which must outlive it; offset is where the local header starts.
struct Entry {
    const File* file;
    bool stored;
    uint32_t crc, compressedSize, offset;
};

// Low byte first, as zip wants; bits above 16 are dropped.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// Negative window bits give raw deflate without zlib's header and trailer, as zip requires. The
// output is first sized to deflateBound, so a single Z_FINISH call can complete, then cut to the
// bytes produced.
bool deflateRaw(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    out.resize(deflateBound(&z, uLong(in.size())));
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = uInt(in.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return result == Z_STREAM_END;
}

// Both header kinds share the middle fields. `extra` is only the declared length: the caller must
// append that many bytes straight after the name.
void header(std::vector<uint8_t>& out, const Entry& e, bool central, uint16_t extra) {
    const std::string& name = e.file->name;
    put32(out, central ? 0x02014b50 : 0x04034b50);
    if (central) put16(out, kMadeByUnix);
    put16(out, kVersion);
    put16(out, 0); // flags: no data descriptor, no encryption
    put16(out, e.stored ? 0 : Z_DEFLATED);
    put16(out, 0); // time
    put16(out, kDosDate1980);
    put32(out, e.crc);
    put32(out, e.compressedSize);
    put32(out, uint32_t(e.file->bytes.size()));
    put16(out, uint16_t(name.size()));
    put16(out, extra);
    if (central) {
        put16(out, 0); // comment
        put16(out, 0); // disk
        put16(out, 0); // internal attributes
        put32(out, kRegularFile0644);
        put32(out, e.offset);
    }
    out.insert(out.end(), name.begin(), name.end());
}

} // namespace

// Without a dot, find_last_of returns npos and min turns it into the name's length, so the
// extension is empty and the file is deflated. "a/B.PNG" gives ".png" and is stored.
bool keptStored(const std::string& name) {
    std::string ext = name.substr(std::min(name.size(), name.find_last_of('.')));
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".mp3";
}

std::vector<uint8_t> write(const std::vector<File>& files, std::string& error, Layout* layout) {
    std::vector<uint8_t> out;
    std::vector<Entry> entries;
    uint64_t total = 0;
    // The name appears in both headers; 100 covers their fixed 30 and 46 bytes plus at most 3 of
    // padding. Checked before the loop because sizes are cast to 32 bits there.
    for (const File& f : files) total += f.bytes.size() + f.name.size() * 2 + 100;
    if (files.size() > 0xffff || total > 0xffff0000u) {
        error = "the pack needs zip64, which this writer does not write";
        return {};
    }
    std::vector<uint8_t> deflated;
    for (const File& f : files) {
        // The CRC covers the uncompressed bytes. The offset is taken before the header is
        // appended; compressedSize stays 0 until the data is ready.
        Entry e{&f, keptStored(f.name),
                uint32_t(crc32(crc32(0L, nullptr, 0), f.bytes.data(), uInt(f.bytes.size()))), 0,
                uint32_t(out.size())};
        if (!e.stored && !deflateRaw(f.bytes, deflated)) {
            error = "cannot deflate " + f.name;
            return {};
        }
        const std::vector<uint8_t>& data = e.stored ? f.bytes : deflated;
        e.compressedSize = uint32_t(data.size());
        // zipalign's padding: zero bytes in the local header's extra field, so the data starts aligned.
        const size_t dataAt = out.size() + 30 + f.name.size();
        // With out empty and a 12-byte name, data would start at 42, so 2 bytes move it to 44. The
        // outer modulo turns a pad of 4 into 0.
        const uint16_t pad = e.stored ? uint16_t((kAlignment - dataAt % kAlignment) % kAlignment) : 0;
        if (layout) layout->localHeader.push_back(uint32_t(out.size()));
        header(out, e, false, pad);
        out.insert(out.end(), pad, 0);
        out.insert(out.end(), data.begin(), data.end());
        entries.push_back(e);
    }
    const uint32_t directoryAt = uint32_t(out.size());
    for (const Entry& e : entries) {
        if (layout) layout->centralHeader.push_back(uint32_t(out.size()));
        // No extra here, since the padding belongs to the local header alone.
        header(out, e, true, 0);
    }
    // Taken before the end record is appended, which must not count towards it.
    const uint32_t directorySize = uint32_t(out.size()) - directoryAt;
    put32(out, 0x06054b50);
    put16(out, 0); // this disk
    put16(out, 0); // the directory's disk
    // Entries on this disk, then in total: equal in a one-disk archive. With no files the 22-byte
    // end record is still written, so an empty result always means failure.
    put16(out, uint16_t(entries.size()));
    put16(out, uint16_t(entries.size()));
    put32(out, directorySize);
    put32(out, directoryAt);
    put16(out, 0); // comment
    return out;
}

} // namespace zipwriter
