// The generated asset pack as the tests see it: its directory (SOLVANE_ASSETS) and paths in it.
#pragma once

#include <cstdio>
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

// A point a picture's manifest row names in its text as "WORD at (X, Y)", in picture pixels from the top
// left (pictures.tsv, the pack's copy of tools/art/manifest.tsv); false where the row or the point is
// missing.
inline bool manifestPoint(const std::string& picture, const std::string& word, double& x, double& y) {
    std::ifstream in(packPath("pictures.tsv"));
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, picture.size() + 1, picture + "\t") != 0) continue;
        size_t at = line.find(word + " at (");
        if (at == std::string::npos) return false;
        return std::sscanf(line.c_str() + at + word.size(), " at (%lf, %lf)", &x, &y) == 2;
    }
    return false;
}

} // namespace testsupport
