// Sound files through the engine's file layer: viewed in place where the archive stores them.
#include "openal/sound_bytes.h"

#include "core/files.h"

namespace eng {

SoundBytes readSoundBytes(const std::string& name) {
    auto data = FileUtils::instance().openAsset(name);
    if (!data) return {};
    auto owner = std::make_shared<const AssetBytes>(std::move(*data));
    return {owner, std::span<const uint8_t>(owner->data(), owner->size())};
}

} // namespace eng
