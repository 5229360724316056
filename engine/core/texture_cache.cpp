// The texture cache: decode each picture once; report a missing or broken one once.
#include "texture_cache.h"

#include "files.h"
#include "log.h"

#include <unordered_set>

namespace eng {
namespace {

// Pictures reported as missing or broken in this process. Emptying the cache (the share does, a
// re-created surface may) lets them be tried again, but each is reported once: a broken picture of a
// scene visited again and again gives one line.
bool firstReport(const std::string& name) {
    static std::unordered_set<std::string> reported;
    return reported.insert(name).second;
}

} // namespace

Texture* TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    // A picture that failed once is not read again: one log line per name, no decoding per use.
    if (failed_.count(name)) return nullptr;
    auto bytes = FileUtils::instance().openAsset(name);
    if (!bytes) {
        failed_.insert(name);
        if (firstReport(name)) ENG_WARN("picture \"%s\" is missing", name.c_str());
        return nullptr;
    }
    RefPtr<Texture> tex = device_->createTexture(*bytes, name);
    if (!tex) {
        failed_.insert(name);
        if (firstReport(name)) ENG_WARN("picture \"%s\" cannot be decoded", name.c_str());
        return nullptr;
    }
    tex->setPath(name);
    return textures_.emplace(name, tex).first->second.get();
}

Texture* TextureCache::addImageData(const std::vector<uint8_t>& bytes, const std::string& key) {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    RefPtr<Texture> tex = device_->createTexture(AssetBytes(bytes), key);
    if (!tex) {
        if (firstReport(key)) ENG_WARN("picture \"%s\" cannot be decoded", key.c_str());
        return nullptr;
    }
    tex->setPath(key);
    return textures_.emplace(key, tex).first->second.get();
}

size_t TextureCache::removeUnusedTextures() {
    return std::erase_if(textures_, [](const auto& entry) { return entry.second->refCount() == 1; });
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    failed_.clear();
}

} // namespace eng
