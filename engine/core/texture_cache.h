// The texture cache: pictures by asset name, decoded once. Textures in use stay alive through the
// sprites that hold them when the cache is emptied. A missing or broken picture is logged once per
// name; when the pack's "picture-sizes.tsv" lists it, a visible placeholder of that size stands in (a
// button, a tool or a patch can still be seen and touched), else it gives null and callers show an
// empty node.
#pragma once

#include "render.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
    // Called once a frame (frame numbers growing): drops the pictures nothing but the cache has held for
    // the last idleFrames frames (a picture a scene swapped for another); one swapped back sooner stays
    // decoded. The number dropped.
    size_t removeTexturesIdleFor(uint64_t frame, uint64_t idleFrames);
    size_t size() const { return textures_.size(); }
    // While a list is given, the name of every picture asked for is added to it (once): what building a
    // scene asks for, so that the next time its pictures can be asked for ahead. Null stops.
    void gatherNames(std::vector<std::string>* into) { gathering_ = into; }

  private:
    Texture* placeholder(const std::string& name);

    RenderDevice* device_;
    std::optional<std::unordered_map<std::string, Size>> sizes_;
    struct Entry {
        RefPtr<Texture> texture;
        uint64_t idleSince = 0; // the frame since which only the cache holds it; 0 while something else does
    };
    Texture* keep(const std::string& name, RefPtr<Texture> texture);
    std::unordered_map<std::string, Entry> textures_;
    std::unordered_set<std::string> failed_;
    std::vector<std::string>* gathering_ = nullptr;
};

} // namespace eng
