// The settings reader over any bytes. The first byte picks the shape: the raw bytes as a file, or the
// bytes as the body of a file whose end line (record count and checksum) is made to match, so that the
// records themselves are read. A file that reads is opened for real, written back, and must read back.
#include "core/settings.h"
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <zlib.h>

namespace {

std::string withEndLine(std::string body) {
    if (body.empty() || body.back() != '\n') body += '\n';
    size_t lines = 0;
    for (char c : body) lines += c == '\n';
    char end[64];
    std::snprintf(end, sizeof end, "end\t%zu\t%08lx\n", lines - 1,
                  crc32(0L, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
    return body + end;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) text = withEndLine("solvane-settings\t1\n" + text);
    std::string why;
    if (!eng::UserDefault::fileReads(text, &why)) {
        if (why.empty()) std::abort(); // a refusal always says why
        return 0;
    }

    static const std::string dir = testsupport::freshDir("settings-fuzz");
    const std::string path = dir + "UserDefault.txt";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    auto& u = eng::UserDefault::instance();
    u.open(path);
    (void)u.getInt("LanguageID", -1);
    (void)u.getFloat("Scale_Ratio", 1);
    u.setBool("fuzz", true);
    if (!u.flush()) std::abort();
    std::string written = readFile(path);
    if (!eng::UserDefault::fileReads(written, &why)) {
        eng::setLogToStderr(true);
        ENG_ERROR("a written settings file does not read back: %s", why.c_str());
        std::abort();
    }
    return 0;
}
