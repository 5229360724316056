// The texture cache: decode each picture once; report a missing or broken one once; a placeholder for
// a picture of the pack.
#include "texture_cache.h"

#include "files.h"
#include "log.h"

#include <algorithm>
#include <charconv>
#include <string_view>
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

// Reads the pack's "picture-sizes.tsv" (name, width, height a line); rows that do not read are skipped.
std::unordered_map<std::string, Size> readPictureSizes() {
    std::unordered_map<std::string, Size> sizes;
    auto bytes = FileUtils::instance().readAsset(kPictureSizesFile);
    if (!bytes) return sizes;
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        size_t t1 = line.find('\t'), t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string_view::npos) continue;
        int w = 0, h = 0;
        auto a = std::from_chars(line.data() + t1 + 1, line.data() + t2, w);
        auto b = std::from_chars(line.data() + t2 + 1, line.data() + line.size(), h);
        if (a.ec != std::errc() || b.ec != std::errc() || w <= 0 || h <= 0 || w > kLargestPlaceholder ||
            h > kLargestPlaceholder)
            continue;
        sizes[std::string(line.substr(0, t1))] = Size{float(w), float(h)};
    }
    return sizes;
}

// Magenta diagonal stripes inside a solid frame, half see-through: plainly not a picture of the game,
// and what lies below still shows.
Image placeholderImage(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(size_t(w) * size_t(h) * 4, 0);
    const int frame = std::max(1, std::min({4, w / 8, h / 8}));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool edge = x < frame || y < frame || x >= w - frame || y >= h - frame;
            bool stripe = (x + y) % 24 < 8;
            if (!edge && !stripe) continue;
            uint8_t* p = &img.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = 230, p[1] = 0, p[2] = 160, p[3] = edge ? 255 : 150;
        }
    return img;
}

} // namespace

Texture* TextureCache::placeholder(const std::string& name) {
    if (!sizes_) sizes_ = readPictureSizes();
    auto it = sizes_->find(name);
    if (it == sizes_->end()) return nullptr;
    RefPtr<Texture> tex =
        device_->createTexture(placeholderImage(int(it->second.width), int(it->second.height)));
    if (!tex) return nullptr;
    tex->setPath(name);
    return keep(name, std::move(tex));
}

Texture* TextureCache::keep(const std::string& name, RefPtr<Texture> texture) {
    return textures_.emplace(name, Entry{std::move(texture)}).first->second.texture.get();
}

Texture* TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    if (gathering_ && std::find(gathering_->begin(), gathering_->end(), name) == gathering_->end())
        gathering_->push_back(name);
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.texture.get();
    // A picture that failed once is not read again: one log line per name, no decoding per use.
    if (failed_.count(name)) return nullptr;
    auto bytes = FileUtils::instance().openAsset(name);
    RefPtr<Texture> tex = bytes ? device_->createTexture(*bytes, name) : nullptr;
    if (!tex) {
        // A picture of the pack stands in as a placeholder of its size, so that what it shows can still be
        // seen and touched; one that the pack does not list is an empty node.
        Texture* stand = placeholder(name);
        if (!stand) failed_.insert(name);
        if (firstReport(name))
            ENG_WARN("picture \"%s\" %s%s", name.c_str(), bytes ? "cannot be decoded" : "is missing",
                     stand ? "; a placeholder of its size stands in" : "");
        return stand;
    }
    tex->setPath(name);
    return keep(name, std::move(tex));
}

Texture* TextureCache::addImageData(const std::vector<uint8_t>& bytes, const std::string& key) {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.texture.get();
    RefPtr<Texture> tex = device_->createTexture(AssetBytes(bytes), key);
    if (!tex) {
        if (firstReport(key)) ENG_WARN("picture \"%s\" cannot be decoded", key.c_str());
        return nullptr;
    }
    tex->setPath(key);
    return keep(key, std::move(tex));
}

size_t TextureCache::removeUnusedTextures() {
    return std::erase_if(textures_, [](const auto& entry) { return entry.second.texture->refCount() == 1; });
}

size_t TextureCache::removeTexturesIdleFor(uint64_t frame, uint64_t idleFrames) {
    size_t dropped = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        Entry& entry = it->second;
        if (entry.texture->refCount() > 1) {
            entry.idleSince = 0;
        } else if (entry.idleSince == 0) {
            entry.idleSince = frame;
        } else if (frame - entry.idleSince >= idleFrames) {
            it = textures_.erase(it);
            ++dropped;
            continue;
        }
        ++it;
    }
    return dropped;
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    failed_.clear();
    sizes_.reset();
}

} // namespace eng
