// The texture cache: pictures by asset name, decoded once. Textures in use stay alive through the
// sprites that hold them when the cache is emptied. A missing or broken picture is logged once per
// name and gives null; callers show an empty node.
#pragma once

#include "render.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace eng {

class TextureCache {
  public:
    explicit TextureCache(RenderDevice* device) : device_(device) {}
    Texture* addImage(const std::string& name);
    // Decodes picture bytes (an embedded image, say) under a key.
    Texture* addImageData(const std::vector<uint8_t>& bytes, const std::string& key);
    void removeAllTextures();
    // Drops the pictures nothing but the cache holds; the number dropped.
    size_t removeUnusedTextures();
    size_t size() const { return textures_.size(); }

  private:
    RenderDevice* device_;
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::unordered_set<std::string> failed_;
};

} // namespace eng
