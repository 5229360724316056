// zip_pack: writes the asset pack directory as the zip an Android app ships it in, every file under
// "assets/" in byte order of its name (zip_writer.h says how each is kept). Byte-identical from run to
// run. Usage: zip_pack ASSET_DIR OUT.zip
#include "zip_writer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zip_pack ASSET_DIR OUT.zip\n");
        return 2;
    }
    const fs::path dir = argv[1];
    const fs::path outPath = argv[2];
    std::vector<fs::path> paths;
    for (const auto& f : fs::recursive_directory_iterator(dir))
        if (f.is_regular_file()) paths.push_back(fs::relative(f.path(), dir));
    std::sort(paths.begin(), paths.end(),
              [](const fs::path& a, const fs::path& b) { return a.generic_string() < b.generic_string(); });

    std::vector<zipwriter::File> files;
    for (const fs::path& p : paths) {
        std::ifstream in(dir / p, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) {
            std::fprintf(stderr, "zip_pack: cannot read %s\n", p.c_str());
            return 1;
        }
        files.push_back({"assets/" + p.generic_string(), std::move(bytes)});
    }
    std::string error;
    const std::vector<uint8_t> zip = zipwriter::write(files, error);
    if (zip.empty()) {
        std::fprintf(stderr, "zip_pack: %s\n", error.c_str());
        return 1;
    }
    // Written aside and renamed, so a run stopped halfway leaves no cut archive under the real name.
    const fs::path partial = outPath.string() + ".partial";
    {
        std::ofstream o(partial, std::ios::binary | std::ios::trunc);
        o.write(reinterpret_cast<const char*>(zip.data()), std::streamsize(zip.size()));
        if (!o) {
            std::fprintf(stderr, "zip_pack: cannot write %s\n", partial.c_str());
            return 1;
        }
    }
    fs::rename(partial, outPath);
    std::printf("zip_pack: %zu entries, %zu bytes in %s\n", files.size(), zip.size(), outPath.c_str());
    return 0;
}
