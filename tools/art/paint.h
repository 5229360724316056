// Drawing helpers shared by every picture of the art pack: palette, shapes, gradients, outlines and text.
// Depends on cairo (and pango-cairo when ARTGEN_HAVE_PANGO is set).
#pragma once

#include <cairo.h>

#include <functional>
#include <map>
#include <string>

namespace artgen {

// ---- Colours ------------------------------------------------------------------------------------

struct Rgba {
    double r, g, b, a;
};

constexpr Rgba hex(unsigned rgb, double alpha = 1.0) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}
Rgba mix(Rgba a, Rgba b, double t);
Rgba withAlpha(Rgba c, double alpha);
Rgba lighter(Rgba c, double t); // towards white
Rgba darker(Rgba c, double t);  // towards black

// One palette for the whole pack: soft pinks, lavender, mint, gold and cream, with a plum outline.
namespace pal {
inline constexpr Rgba outline = hex(0x6b3358);
inline constexpr Rgba pink = hex(0xff8fb8);
inline constexpr Rgba rose = hex(0xf25c8f);
inline constexpr Rgba blush = hex(0xffd3e2);
inline constexpr Rgba lavender = hex(0xb79cf0);
inline constexpr Rgba lilac = hex(0xe3d6ff);
inline constexpr Rgba mint = hex(0x7fdcc0);
inline constexpr Rgba aqua = hex(0x6cc8f0);
inline constexpr Rgba sky = hex(0xc9ecff);
inline constexpr Rgba gold = hex(0xffc94d);
inline constexpr Rgba cream = hex(0xfff6e6);
inline constexpr Rgba white = hex(0xffffff);
inline constexpr Rgba skin = hex(0xffd9c2);
inline constexpr Rgba skinShade = hex(0xf2b59a);
inline constexpr Rgba hair = hex(0x9a5a34);
inline constexpr Rgba hairDark = hex(0x643419);
inline constexpr Rgba hairLight = hex(0xd49362);
inline constexpr Rgba leaf = hex(0x7cc47a);
inline constexpr Rgba wood = hex(0xc98b5a);
inline constexpr Rgba silver = hex(0xcfd6e3);
} // namespace pal

// ---- Canvas -------------------------------------------------------------------------------------

struct Canvas {
    cairo_t* cr;
    int w;
    int h;
};

using DrawFn = std::function<void(Canvas&)>;
using Registry = std::map<std::string, DrawFn>;

// Each theme adds its pictures by name.
void addMenuPictures(Registry& r);
void addSpaPictures(Registry& r);
void addSalonPictures(Registry& r);
void addHairPictures(Registry& r);

// Writes a cairo ARGB32 surface as a straight-alpha RGBA PNG, best zlib compression, no time stamp.
bool writePng(cairo_surface_t* surface, const std::string& path);

// The pack's fixed-seed scatter: a tiny LCG keeps the output identical everywhere. Steps `seed` and
// returns its upper bits.
inline unsigned nextRandom(unsigned& seed) {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
}

// ---- Paths and fills ----------------------------------------------------------------------------

void setColor(cairo_t* cr, Rgba c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
void heartPath(cairo_t* cr, double cx, double cy, double size);
// A vertical gradient from `top` at y0 to `bottom` at y1, set as the source.
void setVertical(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom);
void setRadial(cairo_t* cr, double cx, double cy, double r, Rgba inner, Rgba outer);

// The pack's "sticker" look for the current path: gradient fill, plum outline, keeps no path.
void sticker(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom, double line = 4,
             Rgba line_color = pal::outline);
// The same look with a radial gradient from `inner` at (cx, cy) to `outer` at radius r; keeps no path.
void radialSticker(cairo_t* cr, double cx, double cy, double r, Rgba inner, Rgba outer, double line,
                   Rgba line_color = pal::outline);
// Strokes the current path twice: `outer` at `outerWidth`, then `inner` at `innerWidth` on top; keeps no
// path.
void outlinedStroke(cairo_t* cr, double outerWidth, Rgba inner, double innerWidth, Rgba outer = pal::outline);
// A soft white highlight ellipse (gloss) at the given place.
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.55);

void sparkle(cairo_t* cr, double cx, double cy, double size, Rgba c = pal::white);
void flower(cairo_t* cr, double cx, double cy, double r, Rgba petal, Rgba centre, int petals = 5,
            double turn = 0);
void leafShape(cairo_t* cr, double x, double y, double len, double angle, Rgba c);
// The tool shelf of the salon and the spa: a board over the whole canvas and a rail along its top.
void shelfPanel(Canvas& c, Rgba top, Rgba bottom, Rgba railTop, Rgba railBottom);
// The hand shower of the salon and the spa in a w x h box, head at the left: the handle, the head and
// its face, without the nozzles. Returns the y of the head's centre.
double handShowerBody(cairo_t* cr, double w, double h);
// Strokes the current path as the shower's water jets (blue, round caps); keeps no path.
void waterJets(cairo_t* cr);
// Floor of diamond tiles in perspective from y0 down to h.
void floorTiles(cairo_t* cr, double y0, double w, double h, Rgba a, Rgba b);
void shadowEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.18);

// A round game button with gradient, outline and gloss; the icon is drawn by `icon` in a box of
// side 2 x `r` centred on the button.
void roundButton(Canvas& c, Rgba top, Rgba bottom,
                 const std::function<void(cairo_t*, double cx, double cy, double r)>& icon);

// ---- Text ---------------------------------------------------------------------------------------

struct TextStyle {
    std::string family = "Lobster Two, Noto Sans CJK SC, Noto Sans Arabic, Noto Sans Devanagari, Noto Sans";
    bool bold = true;
    double size = 40;     // pixels
    std::string language; // BCP-47 tag used for shaping and font choice ("zh-cn", "ar", "hi", ...)
};

// Puts the outline of `text` into the current path, centred on (cx, cy), shrunk to fit `maxWidth`.
// Returns the width of the laid-out text after shrinking.
double textPath(cairo_t* cr, const std::string& text, const TextStyle& style, double cx, double cy,
                double maxWidth);

// Text in the pack's look: a white halo, a plum outline and a vertical gradient fill.
void fancyText(cairo_t* cr, const std::string& text, const TextStyle& style, double cx, double cy,
               double maxWidth, Rgba top, Rgba bottom, double outline = 6);

} // namespace artgen
