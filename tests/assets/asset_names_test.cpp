// Every asset name the game's code quotes is in the manifests and in the generated pack, including
// the numbered families built with %d, so a renamed or forgotten asset fails here and not on a phone;
// every voice line has its variant in each other game language.
#include "support/pack.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Family {
    const char* pattern;
    int first, last;
};
// The numbered families and the numbers the game fills in.
constexpr Family kFamilies[] = {
    {"%d_language.png", 0, 10},         {"Language_%d.png", 0, 10},        {"style-%d.png", 1, 5},
    {"Hair_bow_%d.png", 1, 5},          {"bow%d-shadow.png", 1, 5},        {"Wedding_bow_%d.png", 1, 7},
    {"Spa_Eye_Right_hair%d.png", 1, 4}, {"Spa_Eye_left_hair%d.png", 1, 4},
};

// The folders of the voice lines in the game languages other than English, whose lines are the
// pack's own names.
constexpr const char* kVoiceLanguages[] = {"zh", "fr", "de", "es", "ru", "ko", "ja", "nl", "ar", "hi"};

using testsupport::packDir;

// The names of the manifest rows of one kind.
std::set<std::string> namesOfKind(const std::string& pack, const std::string& kind) {
    std::set<std::string> names;
    std::ifstream in(pack + "/sounds.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, rowKind;
        if (std::getline(fields, name, '\t') && std::getline(fields, rowKind, '\t') && rowKind == kind)
            names.insert(name);
    }
    return names;
}

std::set<std::string> manifestNames(const std::string& pack) {
    std::set<std::string> names;
    for (const char* m : {"pictures.tsv", "sounds.tsv"}) {
        std::ifstream in(pack + "/" + m);
        EXPECT_TRUE(in.good()) << "manifest " << m << " is not in the pack";
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            names.insert(line.substr(0, line.find('\t')));
        }
    }
    return names;
}

// Quoted names ending in an asset extension, from every source file of the game.
std::set<std::string> quotedAssetNames() {
    std::set<std::string> names;
    const std::regex quoted(R"re("([^"\\\n]*\.(png|mp3|plist|ttf))")re");
    for (auto& e : fs::recursive_directory_iterator(fs::path(SOLVANE_SOURCE_DIR) / "Classes")) {
        if (!e.is_regular_file()) continue;
        auto ext = e.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(e.path());
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        for (std::sregex_iterator it(text.begin(), text.end(), quoted), end; it != end; ++it)
            names.insert((*it)[1].str());
    }
    return names;
}

} // namespace

TEST(AssetNames, EveryNameTheCodeQuotesIsInTheManifestAndThePack) {
    std::string pack = packDir();
    ASSERT_FALSE(pack.empty()) << "SOLVANE_ASSETS is not set";
    auto manifest = manifestNames(pack);
    auto quoted = quotedAssetNames();
    // A name every build of the game quotes: the scan itself works.
    ASSERT_TRUE(quoted.count("Main_Screenbg.png")) << "the scan of Classes/ found no asset names";
    // The one picture the game writes rather than reads.
    quoted.erase("Image_Save.png");
    for (const std::string& name : quoted) {
        std::vector<std::string> expanded;
        if (name.find('%') != std::string::npos) {
            const Family* f = nullptr;
            for (const auto& fam : kFamilies)
                if (name == fam.pattern) f = &fam;
            ASSERT_NE(f, nullptr) << "\"" << name
                                  << "\" is a numbered family this test does not know: add its range";
            for (int i = f->first; i <= f->last; ++i) {
                char buf[128];
                std::snprintf(buf, sizeof buf, f->pattern, i);
                expanded.push_back(buf);
            }
        } else {
            expanded.push_back(name);
        }
        for (const auto& n : expanded) {
            EXPECT_TRUE(manifest.count(n)) << "\"" << n << "\" is used by the code but not in a manifest";
            EXPECT_TRUE(fs::exists(fs::path(pack) / n))
                << "\"" << n << "\" is used by the code but not in the pack";
        }
    }
}

// Every voice line of the pack, quoted by the code or not yet, has its variants, and every variant is
// a voice line in its language's folder.
TEST(AssetNames, EveryVoiceLineIsSaidInEveryGameLanguage) {
    std::string pack = packDir();
    ASSERT_FALSE(pack.empty()) << "SOLVANE_ASSETS is not set";
    std::set<std::string> english, variants;
    for (const std::string& name : namesOfKind(pack, "voice"))
        (name.find('/') == std::string::npos ? english : variants).insert(name);
    ASSERT_FALSE(english.empty());
    std::set<std::string> expected;
    for (const std::string& line : english)
        for (const char* language : kVoiceLanguages) expected.insert(std::string(language) + "/" + line);
    EXPECT_EQ(variants, expected);
    for (const std::string& v : expected) EXPECT_TRUE(fs::exists(fs::path(pack) / v)) << v;
}

TEST(AssetNames, TheCaptionFontIsInThePack) {
    std::string pack = packDir();
    ASSERT_FALSE(pack.empty());
    EXPECT_TRUE(fs::exists(fs::path(pack) / "xeranda.ttf"));
}
