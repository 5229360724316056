// The zip reader over any bytes: an archive is refused with a reason or indexed; every entry it keeps
// has a name that stays inside it and data inside the bytes, and reads or is refused with a reason.
#include "archive/zip_archive.h"
#include "fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::vector<std::string> refused;
    auto archive = eng::zip::Archive::fromBytes(std::vector<uint8_t>(data, data + size), error, refused);
    if (!archive) {
        if (error.empty()) std::abort(); // a refusal always says why
        return 0;
    }
    const eng::zip::Bytes whole = archive->mapped();
    for (const auto& entry : archive->entries()) {
        if (eng::zip::refusalOfName(entry.name) || archive->find(entry.name) != &entry) std::abort();
        eng::zip::Bytes bytes;
        std::string why;
        uint64_t offset = 0;
        if (archive->dataOffset(entry, offset, why) && offset + entry.compressedSize > whole.size)
            std::abort();
        if (!archive->read(entry, bytes, why)) {
            if (why.empty()) std::abort();
            continue;
        }
        if (bytes.size != entry.size) std::abort();
        if (entry.stored && (bytes.data < whole.data || bytes.data + bytes.size > whole.data + whole.size))
            std::abort();
        // Every byte is readable (ASan reports a read outside).
        unsigned sum = 0;
        for (size_t i = 0; i < bytes.size; ++i) sum += bytes.data[i];
        (void)sum;
    }
    return 0;
}
