// Base64 decoding and gzip inflation of embedded data. Depends on zlib.
#include "base64_gzip.h"

#include <array>
#include <zlib.h>

namespace eng {
namespace {

constexpr int8_t kSkip = -2, kInvalid = -1;

constexpr std::array<int8_t, 256> makeBase64Table() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = kInvalid;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) t[uint8_t(alphabet[i])] = int8_t(i);
    for (char c : {' ', '\t', '\n', '\r', '\f', '\v'}) t[uint8_t(c)] = kSkip;
    return t;
}

constexpr auto kBase64 = makeBase64Table();

} // namespace

std::optional<std::vector<uint8_t>> base64Decode(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3 + 3);
    uint32_t bits = 0;
    int nbits = 0;
    bool padding = false;
    for (char ch : text) {
        int8_t v = kBase64[uint8_t(ch)];
        if (v == kSkip) continue;
        if (ch == '=') {
            padding = true;
            continue;
        }
        // Data after padding means two streams glued together or garbage.
        if (v == kInvalid || padding) return std::nullopt;
        bits = (bits << 6) | uint32_t(v);
        nbits += 6;
        if (nbits >= 8) {
            nbits -= 8;
            out.push_back(uint8_t(bits >> nbits));
        }
    }
    // A lone 6-bit group cannot encode a byte: the text was cut.
    if (nbits >= 6) return std::nullopt;
    return out;
}

std::optional<std::vector<uint8_t>> gunzip(const std::vector<uint8_t>& compressed, size_t maxBytes) {
    if (compressed.empty()) return std::nullopt;
    z_stream zs{};
    // 32 + MAX_WBITS: detect a gzip or a zlib header.
    if (inflateInit2(&zs, 32 + MAX_WBITS) != Z_OK) return std::nullopt;
    std::vector<uint8_t> out;
    std::array<uint8_t, 16384> chunk;
    zs.next_in = const_cast<Bytef*>(compressed.data());
    zs.avail_in = uInt(compressed.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = chunk.data();
        zs.avail_out = uInt(chunk.size());
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        size_t produced = chunk.size() - zs.avail_out;
        if (out.size() + produced > maxBytes) {
            rc = Z_MEM_ERROR;
            break;
        }
        out.insert(out.end(), chunk.begin(), chunk.begin() + produced);
    }
    // A truncated stream ends in Z_BUF_ERROR: no input left and no progress possible.
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

} // namespace eng
