// The particle files of the asset pack: each is an XML property list of the particle designers'
// format with every key an emitter needs and values that make sense where the game shows it, and its
// picture decodes, whether a file of the pack or embedded (base64 of gzip).
// Depends on the pack in SOLVANE_ASSETS (sounds.tsv, the plists, their pictures), pugixml, SDL2_image
// and the engine's base64 and gzip readers.
#include "support/pack.h"
#include "core/base64_gzip.h"

#include <SDL.h>
#include <SDL_image.h>
#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::fileExists;
using testsupport::packDir;
using testsupport::packPath;

std::vector<std::string> particleFiles() {
    std::vector<std::string> names;
    std::ifstream in(packPath("sounds.tsv"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, kind;
        if (std::getline(fields, name, '\t') && std::getline(fields, kind, '\t') && kind == "particle")
            names.push_back(name);
    }
    return names;
}

// Where each file is shown in the scenes, and what that asks of it in the 768 x 1024 design
// space at scale 1: a one-shot burst or an endless stream, how far a typical particle travels in its
// life, and whether it must head downwards (water and the dryer's air fall onto the bride).
struct Use {
    const char* file;
    bool endless;
    double minReach, maxReach; // design points
    bool falls;
};
constexpr Use kUses[] = {
    {"pop.plist", false, 40, 250, false},                    // buttons, bowl, bands, clips and bows
    {"blue_particle.plist", false, 50, 300, false},          // over a chosen style card
    {"PressView_Finish1Par.plist", false, 300, 3000, false}, // the whole screen, from its centre
    {"my_Shower.plist", true, 150, 500, true},               // from the shower head onto the face or hair
    {"Dryer_Hair.plist", true, 80, 300, true},               // from the dryer onto the hair
    {"My_Spary.plist", true, 40, 250, false},                // from the spray nozzle
    {"delete_pimple.plist", false, 15, 120, false},          // on a popped pimple
};

const Use* useOf(const std::string& file) {
    for (const Use& u : kUses)
        if (file == u.file) return &u;
    return nullptr;
}

// A plist's root dictionary as key -> (element name, text).
struct Plist {
    std::map<std::string, std::pair<std::string, std::string>> values;
    bool has(const std::string& key) const { return values.count(key) != 0; }
    double number(const std::string& key) const { return std::atof(values.at(key).second.c_str()); }
    const std::string& text(const std::string& key) const { return values.at(key).second; }
};

bool readPlist(const std::string& path, Plist& out, std::string& error) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    if (!parsed) {
        error = parsed.description();
        return false;
    }
    const pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        error = "no <plist><dict>";
        return false;
    }
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        const pugi::xml_node value = key.next_sibling();
        out.values[key.text().get()] = {value.name(), value.text().get()};
    }
    return true;
}

const char* const kRealKeys[] = {
    "duration",
    "particleLifespan",
    "particleLifespanVariance",
    "speed",
    "speedVariance",
    "angle",
    "angleVariance",
    "startParticleSize",
    "startParticleSizeVariance",
    "finishParticleSize",
    "finishParticleSizeVariance",
    "rotationStart",
    "rotationStartVariance",
    "rotationEnd",
    "rotationEndVariance",
    "gravityx",
    "gravityy",
    "radialAcceleration",
    "radialAccelVariance",
    "tangentialAcceleration",
    "tangentialAccelVariance",
    "sourcePositionx",
    "sourcePositiony",
    "sourcePositionVariancex",
    "sourcePositionVariancey",
    "maxRadius",
    "maxRadiusVariance",
    "minRadius",
    "rotatePerSecond",
    "rotatePerSecondVariance",
};
const char* const kIntegerKeys[] = {"maxParticles", "emitterType", "blendFuncSource", "blendFuncDestination"};
const char* const kColours[] = {"startColor", "startColorVariance", "finishColor", "finishColorVariance"};
const char* const kChannels[] = {"Red", "Green", "Blue", "Alpha"};

class Particles : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(packDir().empty()) << "SOLVANE_ASSETS names no asset pack";
        ASSERT_NE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, 0) << IMG_GetError();
    }
    void TearDown() override { IMG_Quit(); }
};

TEST_F(Particles, EveryFileOfTheManifestHasAUseAndIsInThePack) {
    const std::vector<std::string> files = particleFiles();
    EXPECT_EQ(files.size(), std::size(kUses)) << "sounds.tsv and the table of uses disagree";
    for (const std::string& f : files) {
        EXPECT_NE(useOf(f), nullptr) << f << " has no use in this test";
        EXPECT_TRUE(fileExists(packPath(f))) << f;
    }
}

TEST_F(Particles, EveryFileHasTheKeysOfAnEmitterWithSaneValues) {
    for (const std::string& f : particleFiles()) {
        SCOPED_TRACE(f);
        Plist p;
        std::string error;
        ASSERT_TRUE(readPlist(packPath(f), p, error)) << error;
        for (const char* key : kRealKeys) {
            ASSERT_TRUE(p.has(key)) << key;
            EXPECT_EQ(p.values[key].first, "real") << key;
            EXPECT_TRUE(std::isfinite(p.number(key))) << key;
        }
        for (const char* key : kIntegerKeys) {
            ASSERT_TRUE(p.has(key)) << key;
            EXPECT_EQ(p.values[key].first, "integer") << key;
        }
        for (const char* colour : kColours)
            for (const char* channel : kChannels) {
                const std::string key = std::string(colour) + channel;
                ASSERT_TRUE(p.has(key)) << key;
                EXPECT_GE(p.number(key), 0.0) << key;
                EXPECT_LE(p.number(key), 1.0) << key;
            }
        ASSERT_TRUE(p.has("textureFileName"));
        EXPECT_EQ(p.values["textureFileName"].first, "string");

        EXPECT_GE(p.number("maxParticles"), 1);
        EXPECT_LE(p.number("maxParticles"), 1000) << "more particles than a phone should draw";
        EXPECT_TRUE(p.number("emitterType") == 0 || p.number("emitterType") == 1);
        EXPECT_TRUE(p.number("duration") == -1 || (p.number("duration") > 0 && p.number("duration") <= 5));
        EXPECT_GT(p.number("particleLifespan") - p.number("particleLifespanVariance"), 0)
            << "some particles would never live";
        EXPECT_GT(p.number("startParticleSize") - p.number("startParticleSizeVariance"), 0);
        EXPECT_TRUE(p.number("finishParticleSize") >= 0 || p.number("finishParticleSize") == -1);
        if (p.number("emitterType") == 1) {
            EXPECT_GT(p.number("maxRadius"), 0);
        }
        for (const char* key : {"blendFuncSource", "blendFuncDestination"}) {
            const int gl = int(p.number(key));
            EXPECT_TRUE(gl == 0 || gl == 1 || (gl >= 0x300 && gl <= 0x308))
                << key << " " << gl << " is no GL blend factor";
        }
    }
}

// The particles behave as the scene that shows them needs (see kUses).
TEST_F(Particles, EachFileFitsWhereTheGameShowsIt) {
    for (const std::string& f : particleFiles()) {
        SCOPED_TRACE(f);
        const Use* use = useOf(f);
        ASSERT_NE(use, nullptr);
        Plist p;
        std::string error;
        ASSERT_TRUE(readPlist(packPath(f), p, error)) << error;
        ASSERT_EQ(p.number("emitterType"), 0) << "the uses below are worked out for gravity emitters";

        const double life = p.number("particleLifespan"), duration = p.number("duration");
        const double perSecond = p.number("maxParticles") / life;
        if (use->endless) {
            EXPECT_EQ(duration, -1) << "must flow for as long as the tool is held";
        } else {
            EXPECT_GT(duration, 0) << "must end by itself";
            EXPECT_GE(std::min(perSecond * duration, p.number("maxParticles")), 15)
                << "too few for a visible burst";
        }

        // Where a particle of average speed and acceleration is at the end of an average life.
        const double a = p.number("angle") * M_PI / 180, t = life;
        const double along = p.number("speed") * t + 0.5 * p.number("radialAcceleration") * t * t;
        const double x = std::cos(a) * along + 0.5 * p.number("gravityx") * t * t;
        const double y = std::sin(a) * along + 0.5 * p.number("gravityy") * t * t;
        EXPECT_GE(std::hypot(x, y), use->minReach) << "stays too close to where it is emitted";
        EXPECT_LE(std::hypot(x, y), use->maxReach) << "flies too far";
        if (use->falls) {
            EXPECT_LT(y, -std::fabs(x)) << "does not head downwards";
        }
    }
}

// The picture: pack file if it has one, else the embedded copy. Nullptr when neither decodes.
SDL_Surface* loadPicture(const Plist& p, bool& embedded) {
    const std::string& name = p.text("textureFileName");
    embedded = !fileExists(packPath(name));
    if (!embedded) return IMG_Load(packPath(name).c_str());
    if (!p.has("textureImageData")) return nullptr;
    auto packed = eng::base64Decode(p.text("textureImageData"));
    auto png = packed ? eng::gunzip(*packed) : std::nullopt;
    if (!png) return nullptr;
    return IMG_Load_RW(SDL_RWFromConstMem(png->data(), int(png->size())), 1);
}

TEST_F(Particles, EveryPictureDecodesAndIsClearAtItsCorners) {
    int embeddedCount = 0;
    for (const std::string& f : particleFiles()) {
        SCOPED_TRACE(f);
        Plist p;
        std::string error;
        ASSERT_TRUE(readPlist(packPath(f), p, error)) << error;
        bool embedded = false;
        SDL_Surface* picture = loadPicture(p, embedded);
        ASSERT_NE(picture, nullptr) << p.text("textureFileName") << ": " << IMG_GetError();
        embeddedCount += embedded;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
        ASSERT_NE(rgba, nullptr) << SDL_GetError();
        EXPECT_GE(rgba->w, 8);
        EXPECT_LE(rgba->w, 256);
        EXPECT_EQ(rgba->w, rgba->h) << "particles are drawn as square quads";
        auto alpha = [&](int x, int y) {
            return static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
        };
        // Clear corners, so that no particle shows as a square; something opaque in between.
        const int last = rgba->w - 1;
        for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}}) EXPECT_LT(alpha(x, y), 16);
        int opaque = 0;
        for (int y = 0; y < rgba->h; ++y)
            for (int x = 0; x < rgba->w; ++x) opaque += alpha(x, y) > 128;
        EXPECT_GT(opaque, 0);
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(picture);
    }
    EXPECT_GE(embeddedCount, 1) << "no particle file carries its picture as textureImageData";
}

} // namespace
