// The sound half of the asset pack as a player meets it: every sound of the manifest decodes with
// the engine's MP3 decoder, is heard at an even level and is as long as its use needs; the voice lines in the
// other languages fit the time of their English line; clicks start at once, loops and the title music repeat
// without a gap; the font "xeranda" draws every style caption.
// Depends on the pack in SOLVANE_ASSETS (sounds.tsv, the MP3s, xeranda.ttf), the engine's MP3 decoder
// (mpg123) and SDL2_ttf.
#include "core/files.h"
#include "openal/mp3_decoder.h"
#include "support/pack.h"
#include <SDL.h>
#include <SDL_ttf.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// --- the pack ------------------------------------------------------------------------------------

using testsupport::fileExists;
using testsupport::packDir;
using testsupport::packPath;

struct Row {
    std::string name, kind, what;
};

std::vector<Row> manifest() {
    std::vector<Row> rows;
    std::ifstream in(packPath("sounds.tsv"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Row r;
        if (std::getline(fields, r.name, '\t') && std::getline(fields, r.kind, '\t') &&
            std::getline(fields, r.what))
            rows.push_back(r);
    }
    return rows;
}

bool isSound(const Row& r) {
    return r.kind == "voice" || r.kind == "effect" || r.kind == "loop" || r.kind == "music";
}

// --- decoded sound -------------------------------------------------------------------------------

// Mono samples in -1..1 at the file's rate.
struct Decoded {
    std::vector<float> samples;
    int rate = 0;
    double seconds() const { return samples.size() / double(rate); }
};

// Set up per test, so that a missing pack fails each test (a failed suite set-up would only skip them).
class Sounds : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(packDir().empty()) << "SOLVANE_ASSETS names no asset pack"; }

    // Decoded the way the game's audio engine loads an effect; false (with the reason in error) when
    // the file is not an MP3 of 16-bit samples.
    static bool decode(const std::string& name, Decoded& out) {
        auto data = eng::FileUtils::readFile(packPath(name));
        if (!data) {
            error = "cannot be read";
            return false;
        }
        auto owner = std::make_shared<const std::vector<uint8_t>>(std::move(*data));
        std::optional<eng::Pcm> pcm = eng::decodeMp3({owner, {owner->data(), owner->size()}}, error);
        if (!pcm) return false;
        const size_t frames = pcm->frames();
        out.rate = pcm->rate;
        out.samples.assign(frames, 0.0f);
        for (size_t i = 0; i < frames; ++i)
            for (int c = 0; c < pcm->channels; ++c)
                out.samples[i] += pcm->samples[i * pcm->channels + c] / 32768.0f / pcm->channels;
        return true;
    }
    static inline std::string error;
};

float peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

double rmsDb(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    to = std::min(to, s.size());
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return 10 * std::log10(std::max(sum / std::max<size_t>(to - from, 1), 1e-12));
}

// Loudness as heard: the loudest 50 ms of the sound (RMS, dBFS).
double loudestWindowDb(const Decoded& d) {
    const size_t window = d.rate / 20;
    double best = -120;
    for (size_t from = 0; from + window <= d.samples.size(); from += window / 4)
        best = std::max(best, rmsDb(d.samples, from, from + window));
    return best;
}

// How long each kind of sound may run: voices are short lines, effects answer a touch, loops are
// repeated while a tool is held, the title music repeats for as long as the title shows.
struct Length {
    const char* kind;
    double minSeconds, maxSeconds;
};
constexpr Length kLengths[] = {
    {"voice", 0.3, 4.0},
    {"effect", 0.03, 2.0},
    {"loop", 2.0, 8.0},
    {"music", 10.0, 20.0},
};

// --- sounds ----------------------------------------------------------------------------------------

TEST_F(Sounds, ManifestHasEveryKindAndThePackHasEveryFile) {
    const std::vector<Row> rows = manifest();
    ASSERT_FALSE(rows.empty()) << "no sounds.tsv in " << packDir();
    std::map<std::string, int> kinds;
    for (const Row& r : rows) {
        ++kinds[r.kind];
        EXPECT_FALSE(r.what.empty()) << r.name << " says nothing about what it is";
        EXPECT_TRUE(fileExists(packPath(r.name))) << r.name << " is in the manifest but not in the pack";
    }
    for (const Length& l : kLengths) EXPECT_GT(kinds[l.kind], 0) << "no sound of kind " << l.kind;
    EXPECT_EQ(kinds["music"], 1);
}

TEST_F(Sounds, EverySoundDecodesIsHeardAndFitsItsUse) {
    int checked = 0;
    for (const Row& r : manifest()) {
        if (!isSound(r)) continue;
        SCOPED_TRACE(r.name);
        Decoded d;
        ASSERT_TRUE(decode(r.name, d)) << error;
        const Length* length = std::find_if(std::begin(kLengths), std::end(kLengths),
                                            [&](const Length& l) { return r.kind == l.kind; });
        EXPECT_GE(d.seconds(), length->minSeconds);
        EXPECT_LE(d.seconds(), length->maxSeconds);
        EXPECT_GT(peak(d.samples), 0.1f) << "next to silent";
        EXPECT_LT(peak(d.samples), 0.99f) << "clips";
        ++checked;
    }
    EXPECT_GT(checked, 50);
}

TEST_F(Sounds, VoiceLinesAreEvenlyLoud) {
    double quietest = 0, loudest = -120;
    std::string quietName, loudName;
    for (const Row& r : manifest()) {
        if (r.kind != "voice") continue;
        Decoded d;
        ASSERT_TRUE(decode(r.name, d)) << r.name;
        const double db = loudestWindowDb(d);
        if (db < quietest) quietest = db, quietName = r.name;
        if (db > loudest) loudest = db, loudName = r.name;
    }
    EXPECT_LT(loudest - quietest, 3.0)
        << quietName << " at " << quietest << " dBFS, " << loudName << " at " << loudest << " dBFS";
}

// Levelled to about -15 dBFS over their loudest 50 ms (steady loops and the music a little lower),
// unless the peak had to stay below -1 dBFS.
TEST_F(Sounds, EverySoundIsAtTheCommonLevel) {
    for (const Row& r : manifest()) {
        if (!isSound(r)) continue;
        SCOPED_TRACE(r.name);
        Decoded d;
        ASSERT_TRUE(decode(r.name, d));
        const double db = loudestWindowDb(d);
        EXPECT_GT(db, -24.0);
        EXPECT_LT(db, -12.0);
    }
}

// A voice line in another language ("de/need shampoo.mp3") is said where the scenes are timed for
// the English one ("need shampoo.mp3"): it may run a little longer, not much.
TEST_F(Sounds, EveryVariantFitsTheTimeOfItsEnglishLine) {
    constexpr double kLongestShare = 1.5;
    std::map<std::string, double> englishSeconds;
    std::vector<std::string> variants;
    for (const Row& r : manifest()) {
        if (r.kind != "voice") continue;
        if (r.name.find('/') == std::string::npos) {
            Decoded d;
            ASSERT_TRUE(decode(r.name, d)) << r.name;
            englishSeconds[r.name] = d.seconds();
        } else {
            variants.push_back(r.name);
        }
    }
    ASSERT_FALSE(variants.empty()) << "the pack has no voice lines in other languages";
    for (const std::string& variant : variants) {
        SCOPED_TRACE(variant);
        const std::string english = variant.substr(variant.find('/') + 1);
        ASSERT_TRUE(englishSeconds.count(english)) << "a variant of no English voice line";
        Decoded d;
        ASSERT_TRUE(decode(variant, d));
        EXPECT_LE(d.seconds(), kLongestShare * englishSeconds[english])
            << "the English line runs " << englishSeconds[english] << " s";
    }
}

// Where the game starts its next line after a fixed time, the line in every language has ended by then.
TEST_F(Sounds, EveryVoiceLineEndsWithinItsSlot) {
    std::ifstream in(std::string(SOLVANE_SOURCE_DIR) + "/tools/sounds/voice_slots.tsv");
    ASSERT_TRUE(in) << "no slot table";
    std::vector<std::string> codes;
    for (const Row& r : manifest())
        if (auto slash = r.name.find('/'); r.kind == "voice" && slash != std::string::npos)
            if (std::string code = r.name.substr(0, slash);
                std::find(codes.begin(), codes.end(), code) == codes.end())
                codes.push_back(code);
    ASSERT_EQ(codes.size(), 10u) << "ten languages besides English";
    std::string line;
    int slots = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, seconds;
        ASSERT_TRUE(std::getline(fields, name, '\t') && std::getline(fields, seconds, '\t')) << line;
        ++slots;
        std::vector<std::string> files{name};
        for (const std::string& code : codes) files.push_back(code + "/" + name);
        for (const std::string& file : files) {
            SCOPED_TRACE(file);
            Decoded d;
            ASSERT_TRUE(decode(file, d));
            EXPECT_LE(d.seconds(), std::stod(seconds)) << "the next line comes after " << seconds << " s";
        }
    }
    EXPECT_GE(slots, 1);
}

// A touch is answered at once: the decoder drops the encoder's delay (50 ms), so even an effect that
// swells in is heard within 20 ms.
TEST_F(Sounds, EffectsStartAtOnce) {
    for (const Row& r : manifest()) {
        if (r.kind != "effect") continue;
        SCOPED_TRACE(r.name);
        Decoded d;
        ASSERT_TRUE(decode(r.name, d));
        EXPECT_GT(peak(d.samples, 0, d.rate / 50), 0.01f) << "silent for its first 20 ms";
    }
}

// A loop plays on from its end into its start: both are at full level and match each other.
TEST_F(Sounds, LoopsAndTheMusicRepeatWithoutAGap) {
    for (const Row& r : manifest()) {
        if (r.kind != "loop" && r.kind != "music") continue;
        SCOPED_TRACE(r.name);
        Decoded d;
        ASSERT_TRUE(decode(r.name, d));
        const size_t edge = d.rate / 20, n = d.samples.size();
        const double head = rmsDb(d.samples, 0, edge), tail = rmsDb(d.samples, n - edge, n);
        EXPECT_GT(head, -40.0) << "silence at the start";
        EXPECT_GT(tail, -40.0) << "silence at the end";
        if (r.kind == "loop") {
            EXPECT_NEAR(head, tail, 6.0) << "the level jumps where the loop starts over";
        }
        // No click at the seam: the step from the last sample to the first is an ordinary one.
        float largestStep = 0;
        for (size_t i = 1; i < n; ++i)
            largestStep = std::max(largestStep, std::fabs(d.samples[i] - d.samples[i - 1]));
        EXPECT_LE(std::fabs(d.samples[0] - d.samples[n - 1]), largestStep);
    }
}

// --- the font ------------------------------------------------------------------------------------

// The captions of the style selection scene by language index, and the fallback for any other index.
struct Caption {
    const char* format;
    int size;
};
constexpr Caption kCaptions[] = {
    {"发型 %d", 30},           {"Modèle de cheveux %d", 20},  {"Haar-Art %d", 30},
    {"Estilo de pelo %d", 25}, {"Тип волос %d", 30},          {"헤어 스타일 %d", 30},
    {"ヘアースタイル%d", 20},  {"Stijl %d van het haar", 20}, {"%d الشعر نمط", 30},
    {"हेयर स्टाइल %d", 30},      {"Hair Style %d", 30},         {"Hair_Style-%d", 30},
};

std::vector<Uint32> codePoints(const std::string& utf8) {
    std::vector<Uint32> out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = utf8[i];
        const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        Uint32 cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k) cp = cp << 6 | (utf8[i + k] & 0x3F);
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

class Font : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(packDir().empty()) << "SOLVANE_ASSETS names no asset pack";
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    }
    void TearDown() override { TTF_Quit(); }
};

// The fonts of the chain "xeranda", opened at one size, in chain order.
struct Chain {
    std::vector<TTF_Font*> fonts;
    explicit Chain(int size) {
        for (const std::string& file : testsupport::fontChainFiles("xeranda")) {
            TTF_Font* f = TTF_OpenFont(packPath(file).c_str(), size);
            EXPECT_NE(f, nullptr) << file << ": " << TTF_GetError();
            if (f) fonts.push_back(f);
        }
    }
    ~Chain() {
        for (TTF_Font* f : fonts) TTF_CloseFont(f);
    }
    // The first font with a glyph for every character of the text, or null.
    TTF_Font* covering(const std::string& text) const {
        for (TTF_Font* f : fonts) {
            const auto cps = codePoints(text);
            if (std::all_of(cps.begin(), cps.end(),
                            [&](Uint32 cp) { return TTF_GlyphIsProvided32(f, cp) != 0; }))
                return f;
        }
        return nullptr;
    }
};

// One file of the chain holds each caption whole, so a caption never mixes two designs.
TEST_F(Font, OneFileOfTheChainHasAGlyphForEveryCharacterOfEachCaption) {
    Chain chain(30);
    ASSERT_FALSE(chain.fonts.empty());
    for (const Caption& caption : kCaptions) {
        for (int style = 1; style <= 5; ++style) {
            char text[128];
            std::snprintf(text, sizeof text, caption.format, style);
            EXPECT_NE(chain.covering(text), nullptr) << "no file of the chain covers \"" << text << "\"";
        }
    }
}

TEST_F(Font, DrawsEveryCaptionAtItsSize) {
    for (const Caption& caption : kCaptions) {
        Chain chain(caption.size);
        char text[128];
        std::snprintf(text, sizeof text, caption.format, 3);
        SCOPED_TRACE(text);
        TTF_Font* font = chain.covering(text);
        ASSERT_NE(font, nullptr);
        SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 0, 0, 255});
        ASSERT_NE(drawn, nullptr) << TTF_GetError();
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
        ASSERT_NE(rgba, nullptr) << SDL_GetError();
        // Wide enough for all its characters (each glyph at least a third of the size), and inked.
        EXPECT_GT(rgba->w, int(codePoints(text).size()) * caption.size / 3);
        EXPECT_GE(rgba->h, caption.size * 3 / 4);
        int inked = 0;
        for (int y = 0; y < rgba->h; ++y) {
            const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x) inked += row[x * 4 + 3] > 128;
        }
        EXPECT_GT(inked, rgba->w * rgba->h / 20);
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(drawn);
    }
}

// Every file of the chain is in the pack with its source font's notice and the Open Font License;
// nothing under the GPL is left.
TEST_F(Font, ShipsWithTheLicenceOfEverySourceFont) {
    std::ifstream in(packPath("xeranda-LICENSE.txt"));
    ASSERT_TRUE(in.good()) << "no xeranda-LICENSE.txt beside the font";
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto files = testsupport::fontChainFiles("xeranda");
    for (const std::string& file : files) {
        EXPECT_TRUE(fileExists(packPath(file))) << file;
        EXPECT_NE(text.find(file + ": "), std::string::npos) << "no notice for " << file;
    }
    // The licence in full after each notice.
    size_t preambles = 0;
    for (size_t at = text.find("PREAMBLE"); at != std::string::npos; at = text.find("PREAMBLE", at + 1))
        ++preambles;
    EXPECT_EQ(preambles, files.size());
    EXPECT_NE(text.find("Open Font License"), std::string::npos);
    EXPECT_NE(text.find("Google"), std::string::npos);
    EXPECT_EQ(text.find("GNU GENERAL PUBLIC LICENSE"), std::string::npos);
    for (const std::string& file : files) {
        TTF_Font* font = TTF_OpenFont(packPath(file).c_str(), 20);
        ASSERT_NE(font, nullptr) << file;
        EXPECT_EQ(std::string(TTF_FontFaceFamilyName(font)).rfind("Noto Sans", 0), 0u) << file;
        TTF_CloseFont(font);
    }
}

} // namespace
