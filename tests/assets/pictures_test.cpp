// The picture half of the asset pack as the game meets it: every picture of the manifest is in the pack,
// decodes with SDL_image as 32-bit RGBA at the size the layout was worked out for, shows something
// unless it is an invisible hit area, and the pack stays small enough to ship.
// Depends on the pack in SOLVANE_ASSETS (pictures.tsv, a copy of tools/art/manifest.tsv, and the PNGs).
#include "support/pack.h"
#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::packDir;

struct Picture {
    std::string name;
    int w = 0, h = 0;
    std::string what;
};

std::vector<Picture> manifest() {
    std::vector<Picture> rows;
    std::ifstream in(packDir() + "/pictures.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Picture p;
        std::string w, h;
        if (std::getline(fields, p.name, '\t') && std::getline(fields, w, '\t') &&
            std::getline(fields, h, '\t') && std::getline(fields, p.what)) {
            p.w = std::atoi(w.c_str());
            p.h = std::atoi(h.c_str());
            rows.push_back(p);
        }
    }
    return rows;
}

// Invisible hit areas: only their size matters, so they must not show.
const std::set<std::string> kHitAreas = {"dumy1.png", "shop.png", "arrow_intersect.png", "dot.png"};

struct Pixels {
    int w = 0, h = 0;
    bool rgba = false;
    int maxAlpha = 0;
};

bool load(const std::string& name, Pixels& out) {
    SDL_Surface* s = IMG_Load((packDir() + "/" + name).c_str());
    if (!s) return false;
    out.w = s->w;
    out.h = s->h;
    out.rgba = s->format->BytesPerPixel == 4 && s->format->Amask != 0;
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (conv) {
        SDL_LockSurface(conv);
        for (int y = 0; y < conv->h; ++y) {
            const Uint8* row = static_cast<const Uint8*>(conv->pixels) + y * conv->pitch;
            for (int x = 0; x < conv->w; ++x) out.maxAlpha = std::max<int>(out.maxAlpha, row[4 * x + 3]);
        }
        SDL_UnlockSurface(conv);
        SDL_FreeSurface(conv);
    }
    SDL_FreeSurface(s);
    return true;
}

class Pictures : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_FALSE(packDir().empty()) << "SOLVANE_ASSETS names no asset pack";
        ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG) << IMG_GetError();
    }
    static void TearDownTestSuite() { IMG_Quit(); }
};

TEST_F(Pictures, ManifestListsEveryFamilyOfTheGame) {
    std::set<std::string> names;
    for (const Picture& p : manifest()) {
        EXPECT_TRUE(names.insert(p.name).second) << p.name << " is listed twice";
        EXPECT_FALSE(p.what.empty()) << p.name << " says nothing about what it shows";
    }
    // a table of the numbered families the scenes build with %d
    struct Family {
        const char* format;
        std::vector<int> numbers;
    };
    const std::vector<Family> families = {
        {"%d_language.png", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"Language_%d.png", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"style-%d.png", {1, 2, 3, 4, 5}},
        {"Hair_bow_%d.png", {1, 2, 3, 4, 5}},
        {"bow%d-shadow.png", {1, 2, 3, 4, 5}},
        {"Wedding_bow_%d.png", {1, 2, 3, 4, 5, 6, 7}},
        {"Spa_Eye_Right_hair%d.png", {1, 2, 3, 4}},
        {"Spa_Eye_left_hair%d.png", {1, 2, 3, 4}},
        {"char1_eye_ani_%d.png", {1, 3}},
        {"Hair_style1_%d.png", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
        {"Hair_style2_%d.png",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
        {"Hair_style3_%d.png", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17}},
        {"Hair_style4_%d.png", {1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}},
        {"Hair_style5_%d.png", {1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
    };
    for (const Family& f : families) {
        for (int n : f.numbers) {
            char name[64];
            std::snprintf(name, sizeof name, f.format, n);
            EXPECT_TRUE(names.count(name)) << name << " is missing from the manifest";
        }
    }
}

TEST_F(Pictures, EveryPictureIsInThePackAndDecodesAtItsSize) {
    const std::vector<Picture> rows = manifest();
    ASSERT_GT(rows.size(), 200u) << "pictures.tsv is missing or nearly empty in " << packDir();
    for (const Picture& p : rows) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(std::filesystem::exists(packDir() + "/" + p.name)) << "not in the pack";
        Pixels px;
        ASSERT_TRUE(load(p.name, px)) << IMG_GetError();
        EXPECT_EQ(px.w, p.w);
        EXPECT_EQ(px.h, p.h);
        EXPECT_TRUE(px.rgba) << "not decoded with an alpha channel";
        if (kHitAreas.count(p.name)) {
            EXPECT_LE(px.maxAlpha, 8) << "a hit area must be invisible";
        } else {
            EXPECT_GT(px.maxAlpha, 64) << "shows nothing";
        }
    }
}

// The hint hand's fingertip, where the manifest says it is: the hint paths name points 87 to the right of
// and 50 below the one the hand means (design units, y up; pixels at base scale), and the sprite's anchor
// is the picture's centre. The drawn finger ends there, and no part of the hand is cut off by the
// picture's edges.
TEST_F(Pictures, HintHandFingertipIsWhereTheManifestSaysAndTheHandIsWhole) {
    const std::string name = "Pendrik Hand.png";
    double tx = 0, ty = 0;
    ASSERT_TRUE(testsupport::manifestPoint(name, "fingertip", tx, ty)) << "the manifest names no fingertip";
    SDL_Surface* loaded = IMG_Load((packDir() + "/" + name).c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    const int w = s->w, h = s->h;
    EXPECT_DOUBLE_EQ(tx - w / 2.0, -87) << "the fingertip is not 87 left of the centre";
    EXPECT_DOUBLE_EQ(ty - h / 2.0, -50) << "the fingertip is not 50 above the centre";
    auto alpha = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return int(static_cast<const Uint8*>(s->pixels)[y * s->pitch + 4 * x + 3]);
    };
    const int px = int(tx), py = int(ty);
    EXPECT_GE(alpha(px, py), 128) << "nothing is drawn at the fingertip";
    // The hand is the opaque region around the fingertip (the sparkles stand apart). It points up and to
    // the left: nothing of it reaches further that way than its outline beyond the tip.
    std::vector<char> seen(size_t(w * h), 0);
    std::vector<std::pair<int, int>> unvisited = {{px, py}};
    const double dx = -0.435, dy = -0.900; // the pointing direction, pixels y down
    const double tipReach = tx * dx + ty * dy;
    double farthest = -1e9;
    int border = 0;
    while (!unvisited.empty()) {
        auto [x, y] = unvisited.back();
        unvisited.pop_back();
        if (alpha(x, y) < 128 || seen[size_t(y * w + x)]) continue;
        seen[size_t(y * w + x)] = 1;
        farthest = std::max(farthest, x * dx + y * dy);
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) ++border;
        for (auto [ax, ay] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}})
            unvisited.push_back({ax, ay});
    }
    SDL_FreeSurface(s);
    EXPECT_LE(farthest - tipReach, 10) << "the finger reaches beyond the fingertip";
    EXPECT_EQ(border, 0) << "the hand touches the picture's edge: cut off";
}

// The spa's head towel is drawn above the forehead's pimples and their markers: where a pimple lies
// (with its radius and a margin for the marker) the towel picture is clear, so a child sees all ten.
TEST_F(Pictures, HeadTowelLeavesEveryPimpleInSight) {
    // The towel as the spa places it: centre (381, 744), scale (1, 0.87); the pimples' places and radii.
    constexpr double kTowelX = 381, kTowelY = 744, kTowelScaleY = 0.87;
    struct Pimple {
        double x, y, r;
    };
    constexpr Pimple kPimples[10] = {{437, 710, 18}, {400, 460, 18}, {309, 510, 18}, {326, 570, 18},
                                     {473, 550, 9},  {441, 560, 9},  {440, 500, 9},  {326, 703, 9},
                                     {368, 680, 9},  {399, 710, 9}};
    constexpr double kMarkerMargin = 6;
    SDL_Surface* loaded = IMG_Load((packDir() + "/Charecter_Towel.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 10; ++i) {
        const Pimple& p = kPimples[i];
        int worst = 0;
        const double reach = p.r + kMarkerMargin;
        for (double dy = -reach; dy <= reach; dy += 1) {
            for (double dx = -reach; dx <= reach; dx += 1) {
                // Design (y up) to the towel's pixels (y down).
                int px = int(std::lround(s->w / 2.0 + (p.x + dx - kTowelX)));
                int py = int(std::lround(s->h / 2.0 - (p.y + dy - kTowelY) / kTowelScaleY));
                if (px < 0 || py < 0 || px >= s->w || py >= s->h) continue;
                worst =
                    std::max<int>(worst, static_cast<const Uint8*>(s->pixels)[py * s->pitch + 4 * px + 3]);
            }
        }
        EXPECT_LT(worst, 16) << "the head towel covers pimple " << i + 1;
    }
    SDL_FreeSurface(s);
}

TEST_F(Pictures, PackIsSmallEnoughToShip) {
    std::uintmax_t bytes = 0;
    for (const Picture& p : manifest()) {
        std::error_code ec;
        std::uintmax_t size = std::filesystem::file_size(packDir() + "/" + p.name, ec);
        if (!ec) bytes += size;
    }
    // the whole pack, sounds included, must stay under 30 MB; the pictures get 20 of them
    EXPECT_LT(bytes, 20u * 1024 * 1024) << "pictures take " << bytes << " bytes";
}

} // namespace
