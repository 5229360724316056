// Text labels with SDL_ttf: white text rendered once per change and tinted by the node colour.
#include "core/label.h"

#include "core/director.h"
#include "core/files.h"
#include "core/log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <set>

namespace eng {
namespace {

// Turns a label's text into a texture: create and setString both lead to render, which takes a
// font from a cache keyed by name and size, lets SDL_ttf draw the text and passes the pixels to
// the director's render device. The cache owns its fonts until closeAllFonts; a later render opens
// them again.
std::map<std::pair<std::string, int>, TTF_Font*>& fonts() {
    static std::map<std::pair<std::string, int>, TTF_Font*> f;
    return f;
}

TTF_Font* openFont(const std::string& name, int size) {
    auto key = std::make_pair(name, size);
    auto& cache = fonts();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    static std::set<std::string> reported;
    auto& files = FileUtils::instance();
    std::string path = files.fullPathForFilename(name);
    // A name without a dot gets a second try, so "Arial" also finds "Arial.ttf".
    if (path.empty() && name.find('.') == std::string::npos) path = files.fullPathForFilename(name + ".ttf");
    TTF_Font* font = path.empty() || !TTF_WasInit() ? nullptr : TTF_OpenFont(path.c_str(), size);
    if (!font && reported.insert(name).second)
        ENG_WARN("font \"%s\" is missing or unreadable%s%s", name.c_str(), path.empty() ? "" : ": ",
                 path.empty() ? "" : TTF_GetError());
    // A failure is cached as null too, so the files are not searched again for this name and size
    // until the cache is cleared.
    cache[key] = font;
    return font;
}

} // namespace

RefPtr<Label> Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    auto l = makeRef<Label>();
    l->text_ = text;
    l->fontName_ = fontName;
    l->fontSize_ = fontSize;
    l->render();
    return l;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::render() {
    RenderDevice* dev = Director::instance().renderDevice();
    // Rounded to whole points and at least 1: 23.5 opens size 24, 0.3 opens size 1.
    TTF_Font* font = openFont(fontName_, std::max(1, int(std::lround(fontSize_))));
    if (!dev || !font || text_.empty()) {
        setTexture(nullptr);
        return;
    }
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text_.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) {
        ENG_WARN("text \"%s\" cannot be rendered: %s", text_.c_str(), TTF_GetError());
        setTexture(nullptr);
        return;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return;
    Image img{rgba->w, rgba->h, std::vector<uint8_t>(size_t(rgba->w) * rgba->h * 4)};
    // Copied row by row because a surface's pitch may exceed width * 4, while Image is tightly
    // packed.
    for (int y = 0; y < rgba->h; ++y)
        memcpy(&img.rgba[size_t(y) * rgba->w * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
               size_t(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    RefPtr<Texture> tex = dev->createTexture(img);
    setTexture(tex.get());
}

void closeAllFonts() {
    for (auto& [k, f] : fonts())
        if (f) TTF_CloseFont(f);
    // Without this, openFont would return pointers to closed fonts.
    fonts().clear();
}

} // namespace eng
