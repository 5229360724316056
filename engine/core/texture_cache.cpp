// The texture cache: decode each picture once; report a missing one once.
#include "texture_cache.h"

#include "files.h"
#include "log.h"

namespace eng {

Texture* TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    auto bytes = FileUtils::instance().readAsset(name);
    if (!bytes) {
        if (reportedMissing_.insert(name).second) ENG_WARN("picture \"%s\" is missing", name.c_str());
        return nullptr;
    }
    RefPtr<Texture> tex = device_->createTexture(*bytes, name);
    if (!tex) {
        if (reportedMissing_.insert(name).second) ENG_WARN("picture \"%s\" cannot be decoded", name.c_str());
        return nullptr;
    }
    tex->setPath(name);
    return textures_.emplace(name, tex).first->second.get();
}

Texture* TextureCache::addImageData(const std::vector<uint8_t>& bytes, const std::string& key) {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    RefPtr<Texture> tex = device_->createTexture(bytes, key);
    if (!tex) return nullptr;
    tex->setPath(key);
    return textures_.emplace(key, tex).first->second.get();
}

void TextureCache::removeAllTextures() { textures_.clear(); }

} // namespace eng
