// The generated asset pack as the tests see it: its directory (SOLVANE_ASSETS) and paths in it.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

inline std::string packDir() {
    const char* dir = std::getenv("SOLVANE_ASSETS");
    return dir ? dir : "";
}

inline std::string packPath(const std::string& name) {
    return packDir() + "/" + name;
}

inline bool fileExists(const std::string& path) {
    return std::ifstream(path).good();
}

// The files of a font of the pack, in chain order: those listed in "NAME-fonts.tsv", else NAME.ttf.
inline std::vector<std::string> fontChainFiles(const std::string& name) {
    std::vector<std::string> files;
    std::ifstream in(packPath(name + "-fonts.tsv"));
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') files.push_back(line.substr(0, line.find('\t')));
    if (files.empty()) files.push_back(name + ".ttf");
    return files;
}

} // namespace testsupport
