// zip_pack: writes the asset pack directory as the zip an Android app ships it in: every file under
// "assets/", in byte order of its name, PNG, JPEG and MP3 stored with their data 4-byte aligned (as
// zipalign aligns them, so the engine can hand out views into the mapped archive) and the rest deflated.
// Byte-identical from run to run: fixed times and attributes, no extra fields but the alignment padding.
// Depends on zlib only. Usage: zip_pack ASSET_DIR OUT.zip
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolder = "assets/";
constexpr size_t kAlignment = 4;          // what zipalign gives stored entries
constexpr uint16_t kDosDate1980 = 0x0021; // 1980-01-01, the earliest a zip can say; time 00:00
constexpr uint16_t kVersion = 20;         // 2.0: deflate
constexpr uint16_t kMadeByUnix = 3 << 8 | kVersion;
constexpr uint32_t kRegularFile0644 = 0100644u << 16;

struct Entry {
    std::string name;
    bool stored = false;
    uint32_t crc = 0;
    uint32_t size = 0;
    uint32_t compressedSize = 0;
    std::vector<uint8_t> data; // as written (stored or deflated), until written
    uint32_t offset = 0;       // of its local header
};

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

bool storedKind(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".mp3";
}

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

void header(std::vector<uint8_t>& out, const Entry& e, bool central, uint16_t extra) {
    put32(out, central ? 0x02014b50 : 0x04034b50);
    if (central) put16(out, kMadeByUnix);
    put16(out, kVersion);
    put16(out, 0); // flags: no data descriptor, no encryption
    put16(out, e.stored ? 0 : Z_DEFLATED);
    put16(out, 0); // time
    put16(out, kDosDate1980);
    put32(out, e.crc);
    put32(out, e.compressedSize);
    put32(out, e.size);
    put16(out, uint16_t(e.name.size()));
    put16(out, extra);
    if (central) {
        put16(out, 0); // comment
        put16(out, 0); // disk
        put16(out, 0); // internal attributes
        put32(out, kRegularFile0644);
        put32(out, e.offset);
    }
    out.insert(out.end(), e.name.begin(), e.name.end());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zip_pack ASSET_DIR OUT.zip\n");
        return 2;
    }
    const fs::path dir = argv[1];
    const fs::path outPath = argv[2];
    std::vector<Entry> entries;
    for (const auto& f : fs::recursive_directory_iterator(dir)) {
        if (!f.is_regular_file()) continue;
        Entry e;
        e.name = kFolder + fs::relative(f.path(), dir).generic_string();
        e.stored = storedKind(f.path());
        entries.push_back(std::move(e));
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });

    std::vector<uint8_t> out;
    for (Entry& e : entries) {
        std::ifstream in(dir / e.name.substr(std::string(kFolder).size()), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "zip_pack: cannot read %s\n", e.name.c_str());
            return 1;
        }
        if (bytes.size() > UINT32_MAX / 2) {
            std::fprintf(stderr, "zip_pack: %s is too large for a zip without zip64\n", e.name.c_str());
            return 1;
        }
        e.size = uint32_t(bytes.size());
        e.crc = uint32_t(crc32(crc32(0L, nullptr, 0), bytes.data(), uInt(bytes.size())));
        if (e.stored) {
            e.data = std::move(bytes);
        } else if (!deflateRaw(bytes, e.data)) {
            std::fprintf(stderr, "zip_pack: cannot deflate %s\n", e.name.c_str());
            return 1;
        }
        e.compressedSize = uint32_t(e.data.size());
        e.offset = uint32_t(out.size());
        // zipalign's padding: zero bytes in the local header's extra field, so the data starts aligned.
        const size_t dataAt = out.size() + 30 + e.name.size();
        const uint16_t pad = e.stored ? uint16_t((kAlignment - dataAt % kAlignment) % kAlignment) : 0;
        header(out, e, false, pad);
        out.insert(out.end(), pad, 0);
        out.insert(out.end(), e.data.begin(), e.data.end());
        e.data = {};
    }
    const uint32_t directoryAt = uint32_t(out.size());
    for (const Entry& e : entries) header(out, e, true, 0);
    const uint32_t directorySize = uint32_t(out.size()) - directoryAt;
    put32(out, 0x06054b50);
    put16(out, 0); // this disk
    put16(out, 0); // the directory's disk
    put16(out, uint16_t(entries.size()));
    put16(out, uint16_t(entries.size()));
    put32(out, directorySize);
    put32(out, directoryAt);
    put16(out, 0); // comment

    if (entries.size() > 0xffff || out.size() > UINT32_MAX) {
        std::fprintf(stderr, "zip_pack: the pack needs zip64, which this writer does not write\n");
        return 1;
    }
    const fs::path partial = outPath.string() + ".partial";
    {
        std::ofstream o(partial, std::ios::binary | std::ios::trunc);
        o.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
        if (!o) {
            std::fprintf(stderr, "zip_pack: cannot write %s\n", partial.c_str());
            return 1;
        }
    }
    fs::rename(partial, outPath);
    std::printf("zip_pack: %zu entries, %zu bytes in %s\n", entries.size(), out.size(), outPath.c_str());
    return 0;
}
