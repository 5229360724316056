// A sound file's bytes in memory, and the one place they are read from the asset pack. A decoder keeps
// the owner alive for as long as it reads the view.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace eng {

struct SoundBytes {
    std::shared_ptr<const void> owner; // keeps `bytes` valid
    std::span<const uint8_t> bytes;
    explicit operator bool() const { return owner != nullptr; }
};

// The asset's bytes; empty (false) when the pack has no such file.
SoundBytes readSoundBytes(const std::string& name);

} // namespace eng
