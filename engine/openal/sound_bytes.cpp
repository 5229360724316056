// Sound files read whole through the engine's file layer.
#include "openal/sound_bytes.h"

#include "core/files.h"

namespace eng {

SoundBytes readSoundBytes(const std::string& name) {
    auto data = FileUtils::instance().readAsset(name);
    if (!data) return {};
    auto owner = std::make_shared<const std::vector<uint8_t>>(std::move(*data));
    return {owner, std::span<const uint8_t>(owner->data(), owner->size())};
}

} // namespace eng
