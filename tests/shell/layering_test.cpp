// The source tree's layers: no two folders of the game include each other, directly or through a third;
// the engine includes nothing of the game; the engine's core includes no SDL.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = SOLVANE_SOURCE_DIR;

struct Include {
    fs::path file;
    std::string target; // as written between the quotes or brackets
};

std::vector<Include> includesUnder(const fs::path& dir) {
    static const std::regex kLine(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<Include> out;
    for (auto& e : fs::recursive_directory_iterator(dir)) {
        auto ext = e.path().extension();
        if (ext != ".h" && ext != ".cpp" && ext != ".c") continue;
        std::ifstream in(e.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_search(line, m, kLine)) out.push_back({e.path(), m[1]});
    }
    return out;
}

// The folder of Classes a quoted include names ("frame/play_scene.h" -> frame), or "" for others.
std::string gameFolderOf(const std::string& target, const std::set<std::string>& folders) {
    auto slash = target.find('/');
    if (slash == std::string::npos) return "";
    std::string first = target.substr(0, slash);
    return folders.count(first) ? first : "";
}

} // namespace

TEST(Layering, NoTwoGameFoldersIncludeEachOther) {
    std::set<std::string> folders;
    for (auto& e : fs::directory_iterator(kSource / "Classes"))
        if (e.is_directory()) folders.insert(e.path().filename().string());
    ASSERT_GE(folders.size(), 5u);

    std::map<std::string, std::set<std::string>> uses;
    for (auto& inc : includesUnder(kSource / "Classes")) {
        std::string from = fs::relative(inc.file, kSource / "Classes").begin()->string();
        std::string to = gameFolderOf(inc.target, folders);
        if (!to.empty() && to != from) uses[from].insert(to);
    }
    // A depth-first search for a way back to the folder it starts from.
    std::function<bool(const std::string&, const std::string&, std::set<std::string>&,
                       std::vector<std::string>&)>
        reaches = [&](const std::string& at, const std::string& goal, std::set<std::string>& seen,
                      std::vector<std::string>& path) {
            for (auto& next : uses[at]) {
                path.push_back(next);
                if (next == goal) return true;
                if (seen.insert(next).second && reaches(next, goal, seen, path)) return true;
                path.pop_back();
            }
            return false;
        };
    for (auto& folder : folders) {
        std::set<std::string> seen;
        std::vector<std::string> path{folder};
        if (reaches(folder, folder, seen, path)) {
            std::string cycle;
            for (auto& p : path) cycle += (cycle.empty() ? "" : " -> ") + p;
            ADD_FAILURE() << "include cycle: " << cycle;
        }
    }
}

TEST(Layering, TheEngineKnowsNothingOfTheGameAndItsCoreNoSdl) {
    for (auto& inc : includesUnder(kSource / "engine")) {
        for (const char* game : {"state/", "bridge/", "frame/", "menus/", "spa/", "hair/", "shell/", "kyr/"})
            EXPECT_NE(inc.target.rfind(game, 0), 0u) << inc.file << " includes " << inc.target;
        bool inCore = fs::relative(inc.file, kSource / "engine").begin()->string() == "core";
        if (inCore) {
            EXPECT_EQ(inc.target.find("SDL"), std::string::npos) << inc.file << " includes " << inc.target;
        }
    }
}
