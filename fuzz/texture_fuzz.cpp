// The embedded-picture path of particle files: base64 text, then gzip, then a picture for the texture
// cache. The first byte picks where the bytes enter: as base64 text, as the compressed stream, or as
// the picture itself.
#include "core/base64_gzip.h"
#include "core/texture_cache.h"
#include "fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLog();
    fuzzsupport::engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::vector<uint8_t> rest(data + 1, data + size);
    std::optional<std::vector<uint8_t>> packed, image;
    switch (data[0] % 3) {
    case 0:
        packed = eng::base64Decode({reinterpret_cast<const char*>(rest.data()), rest.size()});
        if (packed) image = eng::gunzip(*packed, size_t(4) << 20);
        break;
    case 1:
        image = eng::gunzip(rest, size_t(4) << 20);
        break;
    default:
        image = rest;
    }
    if (image && image->size() > (size_t(4) << 20)) std::abort(); // the limit holds
    if (!image) return 0;
    fuzzsupport::engine();
    auto& cache = eng::Director::instance().textureCache();
    if (eng::Texture* t = cache.addImageData(*image, "fuzz#textureImageData")) {
        (void)t;
        cache.removeAllTextures();
    }
    return 0;
}
