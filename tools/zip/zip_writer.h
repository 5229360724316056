// The zip writer of the asset pack: files laid out as an APK holds them. PNG, JPEG and MP3 stored with
// their data 4-byte aligned (zipalign's padding, so a reader can hand out views into the mapped
// archive), everything else deflated; fixed times and attributes, so the same files give the same
// bytes. Depends on zlib only; used by zip_pack and by the tests that make archives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zipwriter {

struct File {
    std::string name; // the whole name inside the archive, e.g. "assets/de/need shampoo.mp3"
    std::vector<uint8_t> bytes;
};

// Where the writer put each file's headers, for tests that damage them.
struct Layout {
    std::vector<uint32_t> localHeader, centralHeader;
};

// Byte offsets of the fields the tests damage, from the start of each header.
namespace field {
constexpr uint32_t kLocalFlags = 6, kLocalCrc = 14, kLocalCompressedSize = 18, kLocalSize = 22;
constexpr uint32_t kCentralFlags = 8, kCentralCrc = 16, kCentralCompressedSize = 20, kCentralSize = 24,
                   kCentralLocalOffset = 42;
} // namespace field

// True for the files an APK keeps stored: PNG, JPEG and MP3, by extension.
bool keptStored(const std::string& name);

// The archive of the files in the order given; empty with `error` set when it would need zip64.
std::vector<uint8_t> write(const std::vector<File>& files, std::string& error, Layout* layout = nullptr);

} // namespace zipwriter
