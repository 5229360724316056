// The text backend on SDL_ttf and its HarfBuzz shaping: the text is cut into runs (bidirectional level,
// script, font of the chain), each run is shaped with its script and direction, and the runs are set
// side by side on one baseline, white.
#include "sdl/sdl_text.h"

#include "core/files.h"
#include "core/log.h"
#include "sdl/text_runs.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

namespace eng {
namespace {

// --- font chains ------------------------------------------------------------------------------------

struct ChainFile {
    std::string file;
    std::vector<std::string> scripts; // ISO 15924 tags this file serves before the others
};

// The files behind a font name: the chain file "NAME-fonts.tsv" when the pack has one, else the one
// file NAME (or NAME.ttf).
std::vector<ChainFile> chainFiles(const std::string& name) {
    auto& files = FileUtils::instance();
    if (name.find('.') == std::string::npos) {
        if (auto bytes = files.readAsset(name + "-fonts.tsv")) {
            std::vector<ChainFile> chain;
            std::istringstream in(std::string(bytes->begin(), bytes->end()));
            for (std::string line; std::getline(in, line);) {
                if (line.empty() || line[0] == '#') continue;
                const size_t tab = line.find('\t');
                ChainFile f{line.substr(0, tab), {}};
                std::istringstream scripts(tab == std::string::npos ? "" : line.substr(tab + 1));
                for (std::string s; scripts >> s;) f.scripts.push_back(s);
                chain.push_back(std::move(f));
            }
            if (!chain.empty()) return chain;
            ENG_WARN("font chain \"%s-fonts.tsv\" lists no file", name.c_str());
        }
        return {{name + ".ttf", {}}};
    }
    return {{name, {}}};
}

struct OpenFont {
    TTF_Font* font;
    std::vector<std::string> scripts;
    AssetBytes file; // SDL_ttf reads the font from these bytes while it is open
};

struct FontChain {
    std::string name;
    std::vector<OpenFont> fonts; // empty: nothing could be opened

    // The font for a character of a run of the given script: the files serving that script first, then
    // the rest in chain order; the first one with a glyph for it.
    int pick(char32_t c, const std::string& script) {
        std::vector<int> order;
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < int(fonts.size()); ++i) {
                const auto& s = fonts[size_t(i)].scripts;
                if ((std::find(s.begin(), s.end(), script) != s.end()) == (pass == 0)) order.push_back(i);
            }
        for (int i : order)
            if (TTF_GlyphIsProvided32(fonts[size_t(i)].font, c)) return i;
        // Controls and spaces draw nothing whatever the font; anything else shows as a box.
        static std::set<std::pair<std::string, char32_t>> reported; // once per font name, at any size
        if (c > 0x20 && reported.insert({name, c}).second)
            ENG_WARN("font \"%s\" has no glyph for U+%04X", name.c_str(), unsigned(c));
        return order.front();
    }
};

std::map<std::pair<std::string, int>, FontChain>& chains() {
    static std::map<std::pair<std::string, int>, FontChain> c;
    return c;
}

FontChain& openChain(const std::string& name, int size) {
    auto key = std::make_pair(name, size);
    auto& cache = chains();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    static std::set<std::string> reported;
    FontChain chain{name, {}};
    auto& files = FileUtils::instance();
    for (const ChainFile& f : chainFiles(name)) {
        // From memory, wherever the pack keeps the file: a directory or an archive entry.
        const std::optional<AssetBytes> bytes = files.openAsset(f.file);
        TTF_Font* font = nullptr;
        if (bytes && TTF_WasInit() && bytes->size() <= size_t(INT_MAX))
            if (SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size())))
                font = TTF_OpenFontRW(rw, 1, size);
        if (font)
            chain.fonts.push_back({font, f.scripts, *bytes});
        else if (reported.insert(f.file).second)
            ENG_WARN("font \"%s\" is missing or unreadable%s%s", f.file.c_str(), bytes ? ": " : "",
                     bytes ? TTF_GetError() : "");
    }
    return cache[key] = std::move(chain);
}

// --- layout and drawing -------------------------------------------------------------------------------

// One shaped run drawn by SDL_ttf, and where its baseline lies in it.
struct DrawnRun {
    SDL_Surface* surface; // RGBA32
    int baseline;
};

DrawnRun drawRun(TTF_Font* font, const std::u32string& text, const text::Run& run) {
    const std::u32string chars = text.substr(run.begin, run.end - run.begin);
    const bool shaped =
        TTF_SetFontScriptName(font, run.script.c_str()) == 0 &&
        TTF_SetFontDirection(font, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR) == 0;
    static bool reported = false;
    if (!shaped && !reported) {
        reported = true;
        ENG_WARN("SDL_ttf was built without HarfBuzz: text is drawn unshaped (%s)", TTF_GetError());
    }
    SDL_Surface* s =
        TTF_RenderUTF8_Blended(font, text::encodeUtf8(chars).c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return {nullptr, 0};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return {nullptr, 0};
    // SDL_ttf puts the baseline at the font's ascent and grows the surface at the top for glyphs that
    // rise above it; the tallest glyph tells by how much.
    int top = 0;
    for (char32_t c : chars) {
        int minX, maxX, minY, maxY, advance;
        if (TTF_GlyphMetrics32(font, c, &minX, &maxX, &minY, &maxY, &advance) == 0) top = std::max(top, maxY);
    }
    const int ascent = TTF_FontAscent(font);
    const int grown = std::max(0, rgba->h - TTF_FontHeight(font));
    return {rgba, ascent + std::clamp(top - ascent, 0, grown)};
}

// The whole line as a white picture; empty when nothing can be drawn.
Image drawChainLine(FontChain& chain, const std::string& utf8) {
    const std::u32string text = text::decodeUtf8(utf8);
    const auto runs =
        text::visualRuns(text, [&](char32_t c, const std::string& s) { return chain.pick(c, s); });
    std::vector<DrawnRun> drawn;
    int width = 0, baseline = 0, below = 0;
    for (const text::Run& run : runs) {
        DrawnRun d = drawRun(chain.fonts[size_t(run.font)].font, text, run);
        if (!d.surface) {
            ENG_WARN("text \"%s\" cannot be rendered: %s", utf8.c_str(), TTF_GetError());
            continue;
        }
        width += d.surface->w;
        baseline = std::max(baseline, d.baseline);
        below = std::max(below, d.surface->h - d.baseline);
        drawn.push_back(d);
    }
    Image img;
    if (width > 0 && baseline + below > 0)
        img = Image{width, baseline + below,
                    std::vector<uint8_t>(size_t(width) * size_t(baseline + below) * 4)};
    int x = 0;
    for (const DrawnRun& d : drawn) {
        const int y0 = baseline - d.baseline;
        for (int y = 0; y < d.surface->h; ++y) {
            const auto* src = static_cast<const uint8_t*>(d.surface->pixels) + y * d.surface->pitch;
            uint8_t* dst = &img.rgba[(size_t(y0 + y) * size_t(width) + size_t(x)) * 4];
            for (int i = 0; i < d.surface->w; ++i, src += 4, dst += 4) {
                // White over white: only the coverage adds up.
                const unsigned a = dst[3] + src[3] * (255u - dst[3]) / 255u;
                dst[0] = dst[1] = dst[2] = 255;
                dst[3] = uint8_t(a);
            }
        }
        x += d.surface->w;
        SDL_FreeSurface(d.surface);
    }
    return img;
}

// --- the backend --------------------------------------------------------------------------------------

class SdlTextRenderer : public TextRenderer {
  public:
    bool hasFont(const std::string& font, int pointSize) override {
        return !openChain(font, pointSize).fonts.empty();
    }
    Image drawLine(const std::string& font, int pointSize, const std::string& utf8) override {
        FontChain& chain = openChain(font, pointSize);
        return chain.fonts.empty() ? Image{} : drawChainLine(chain, utf8);
    }
    void closeFonts() override {
        for (auto& [k, chain] : chains())
            for (const OpenFont& f : chain.fonts) TTF_CloseFont(f.font);
        chains().clear();
    }
};

} // namespace

TextRenderer& sdlTextRenderer() {
    static SdlTextRenderer r;
    return r;
}

} // namespace eng
