// Decoding of embedded binary data: base64 text and gzip (or zlib) compressed bytes, as particle
// definition files carry their texture. Depends on zlib.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace eng {

// Standard base64 (RFC 4648 alphabet, '=' padding optional). Whitespace anywhere is skipped, since
// files wrap long data into lines. Nullopt on any other character outside the alphabet.
std::optional<std::vector<uint8_t>> base64Decode(std::string_view text);

// Inflates a gzip stream (a zlib stream is recognised too). Nullopt when the data is not a complete,
// valid stream or would inflate beyond maxBytes, which keeps a hostile file from exhausting memory.
std::optional<std::vector<uint8_t>> gunzip(const std::vector<uint8_t>& compressed,
                                           size_t maxBytes = size_t(64) << 20);

} // namespace eng
