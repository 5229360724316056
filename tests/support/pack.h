// The generated asset pack as the tests see it: its directory (SOLVANE_ASSETS) and paths in it.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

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

} // namespace testsupport
