// Files: the asset search path and the writable directory.
// Assets come from SOLVANE_ASSETS (or a directory set by the player); the writable directory is
// SOLVANE_DATA_DIR, else $XDG_DATA_HOME/solvane, else ~/.local/share/solvane.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {

class FileUtils {
  public:
    static FileUtils& instance();

    void setSearchPaths(std::vector<std::string> dirs);
    const std::vector<std::string>& searchPaths() const;
    // Reads SOLVANE_ASSETS and SOLVANE_DATA_DIR again.
    void configureFromEnvironment();

    // The full path of an asset, or empty when no search directory holds it.
    std::string fullPathForFilename(const std::string& name) const;
    // An asset's bytes; nullopt when missing (no log line: the caller says what was missing).
    std::optional<std::vector<uint8_t>> readAsset(const std::string& name) const;

    // Ends with '/'; created when missing.
    std::string writablePath() const;
    void setWritablePath(std::string dir);

    static std::optional<std::vector<uint8_t>> readFile(const std::string& path);

  private:
    FileUtils();
    std::vector<std::string> searchPaths_;
    std::string writable_;
};

} // namespace eng
