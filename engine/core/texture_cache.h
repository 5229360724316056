// The texture cache: pictures by asset name, decoded once. Textures in use stay alive through the
// sprites that hold them when the cache is emptied. A missing or broken picture is logged once per
// name; when the pack's "picture-sizes.tsv" lists it, a visible placeholder of that size stands in (a
// button, a tool or a patch can still be seen and touched), else it gives null and callers show an
// empty node.
#pragma once

#include "render.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace eng {

// The pack's list of its pictures' sizes: one "name<TAB>width<TAB>height" a line. Its presence is also
// what tells a folder holds a pack.
inline constexpr const char* kPictureSizesFile = "picture-sizes.tsv";
// No placeholder is made larger than this on either side.
inline constexpr int kLargestPlaceholder = 4096;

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
    Texture* placeholder(const std::string& name);

    RenderDevice* device_;
    std::optional<std::unordered_map<std::string, Size>> sizes_;
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::unordered_set<std::string> failed_;
};

} // namespace eng
