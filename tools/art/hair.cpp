// The hair pictures of the five styles: one renderer of a "look" (combed sections, braids, twists,
// buns, pins) and per-style tables of which look each picture shows, drawn in design points around
// the bride's head seen from behind. Depends on paint.h and guides.h (sprite places, stroke paths).
#include <cmath>
#include <string>
#include <vector>

#include "guides.h"
#include "paint.h"

namespace artgen {

void drawCharacterBack(cairo_t* cr, bool full); // salon.cpp

namespace {

// ---- Geometry of the head and the long hair (design points, y up) --------------------------------

constexpr Pt kHead{375, 665};
constexpr double kCrownRx = 134, kCrownRy = 158;
constexpr double kNapeY = 560, kHairEndY = 318;
// The long hair hangs in five sections, one per comb stroke (strokes 1 to 9 at x 224 ... 561).
constexpr double kSectionTop[6] = {262, 305, 350, 400, 445, 488};
constexpr double kSectionBottom[6] = {178, 271, 352, 441, 528, 598};

double hash(int a, int b) {
    unsigned h = static_cast<unsigned>(a) * 374761393u + static_cast<unsigned>(b) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0;
}

enum class Plait { Braid, Twist, Fishtail };

struct PlaitLook {
    std::vector<Pt> path;
    double progress = 1; // share of the path already plaited; the rest hangs loose
    Plait kind = Plait::Braid;
    double width = 46;
    bool loose = true; // draw the unplaited rest as a loose lock
};

struct BunLook {
    Pt centre;
    double radius;
    double coil = 1; // 0 a loose knot, 1 a neat coil
};

struct TailLook {
    Pt from, to;
    double width;
};

struct Look {
    int straight = 0; // sections combed straight: bit i for section i
    bool section[5] = {true, true, true, true, true};
    double crownTidy = 0; // 0 frizzy crown, 1 smooth
    bool sweep = false;   // crown strands run to `sweepTo` instead of down to the nape
    Pt sweepTo{375, 560};
    std::vector<PlaitLook> plaits;
    std::vector<BunLook> buns;
    std::vector<TailLook> tails;
    std::vector<std::vector<Pt>> rolls; // rolled-up hair, drawn as thick smooth ropes
    std::vector<Pt> pins;
    std::vector<Pt> flowers;
    std::vector<BunLook> volumes; // extra hair volume beside the head, under the twists
    bool finished = false;
};

// ---- Drawing primitives ----------------------------------------------------------------------------

const Rgba kHairTop = hex(0xb06a3c), kHairBottom = hex(0x7a4020), kHairLine = hex(0x4e2410);
const Rgba kShine = hex(0xf2b27a);

void hairFill(cairo_t* cr, double y0, double y1) {
    setVertical(cr, y1, y0, kHairTop, kHairBottom); // y up: y1 is the top
    cairo_fill_preserve(cr);
    setColor(cr, kHairLine);
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void strand(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2, double x3,
            double y3, Rgba c, double w) {
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x1, y1, x2, y2, x3, y3);
    setColor(cr, c);
    cairo_set_line_width(cr, w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// A strand with a dark edge: the curve in the line colour, then narrower in the top colour.
void edgedStrand(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                 double y3, double edgeWidth, double width) {
    strand(cr, x0, y0, x1, y1, x2, y2, x3, y3, kHairLine, edgeWidth);
    strand(cr, x0, y0, x1, y1, x2, y2, x3, y3, kHairTop, width);
}

// Point and direction along a polyline at arc length s.
struct PathPos {
    Pt p;
    double dx, dy;
};
double pathLength(const std::vector<Pt>& path) {
    double len = 0;
    for (size_t i = 1; i < path.size(); ++i)
        len += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
    return len;
}
PathPos pathAt(const std::vector<Pt>& path, double s) {
    for (size_t i = 1; i < path.size(); ++i) {
        double dx = path[i].x - path[i - 1].x, dy = path[i].y - path[i - 1].y, l = std::hypot(dx, dy);
        if (s <= l || i + 1 == path.size()) {
            double t = l > 0 ? std::min(1.0, s / l) : 0;
            return {{path[i - 1].x + dx * t, path[i - 1].y + dy * t}, dx / l, dy / l};
        }
        s -= l;
    }
    return {path.front(), 0, -1};
}

// A smooth tube of hair along a polyline from s0 to s1 (a loose lock, a ponytail or a roll).
void lock(cairo_t* cr, const std::vector<Pt>& path, double s0, double s1, double w0, double w1, bool wavy,
          int seed) {
    const int n = 24;
    std::vector<Pt> left, right;
    for (int i = 0; i <= n; ++i) {
        double s = s0 + (s1 - s0) * i / n;
        PathPos pp = pathAt(path, s);
        double w = (w0 + (w1 - w0) * i / n) / 2;
        double wob = wavy ? std::sin(i * 1.3 + seed) * 5 : 0;
        left.push_back({pp.p.x - pp.dy * w + wob, pp.p.y + pp.dx * w});
        right.push_back({pp.p.x + pp.dy * w + wob, pp.p.y - pp.dx * w});
    }
    cairo_new_path(cr);
    cairo_move_to(cr, left[0].x, left[0].y);
    for (auto& p : left) cairo_line_to(cr, p.x, p.y);
    for (int i = n; i >= 0; --i) cairo_line_to(cr, right[i].x, right[i].y);
    cairo_close_path(cr);
    double e[4];
    cairo_path_extents(cr, &e[0], &e[1], &e[2], &e[3]);
    hairFill(cr, e[1], e[3]);
    for (int k = -1; k <= 1; ++k) {
        cairo_new_path(cr);
        for (int i = 0; i <= n; ++i) {
            double s = s0 + (s1 - s0) * i / n;
            PathPos pp = pathAt(path, s);
            double w = (w0 + (w1 - w0) * i / n) / 2 * 0.5 * k;
            double wob = wavy ? std::sin(i * 1.7 + seed + k) * 4 : 0;
            cairo_line_to(cr, pp.p.x - pp.dy * w + wob, pp.p.y + pp.dx * w);
        }
        setColor(cr, k == 0 ? withAlpha(kShine, 0.7) : withAlpha(kHairLine, 0.45));
        cairo_set_line_width(cr, k == 0 ? 3 : 2);
        cairo_stroke(cr);
    }
}

// One lobe of a braid or twist: an ellipse along the path direction, tilted to one side.
void lobe(cairo_t* cr, Pt c, double dx, double dy, double len, double wid, double tilt) {
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_rotate(cr, std::atan2(dy, dx) + tilt);
    ellipse(cr, 0, 0, len / 2, wid / 2);
    setVertical(cr, wid / 2, -wid / 2, kShine, kHairBottom);
    cairo_fill_preserve(cr);
    setColor(cr, kHairLine);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_move_to(cr, -len * 0.3, wid * 0.12);
    cairo_curve_to(cr, -len * 0.1, wid * 0.28, len * 0.1, wid * 0.28, len * 0.32, wid * 0.1);
    setColor(cr, withAlpha(hex(0xffd7a8), 0.75));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void plait(cairo_t* cr, const PlaitLook& p, int seed) {
    double len = pathLength(p.path), done = len * p.progress;
    double step = p.kind == Plait::Fishtail ? p.width * 0.32 : p.width * 0.55;
    if (p.loose && p.progress < 1)
        lock(cr, p.path, std::max(0.0, done - step), len, p.width * 0.9, p.width * 0.55, true, seed);
    if (p.loose && p.progress >= 1 && p.kind != Plait::Twist) {
        // a small tail below the last lobe
        PathPos e = pathAt(p.path, len);
        std::vector<Pt> tail = {e.p, {e.p.x + e.dx * 40, e.p.y + e.dy * 40}};
        lock(cr, tail, 0, 40, p.width * 0.5, p.width * 0.2, false, seed);
    }
    int count = static_cast<int>(done / step);
    if (done > 1) lock(cr, p.path, 0, done, p.width * 0.72, p.width * 0.6, false, seed);
    for (int i = count; i >= 0; --i) {
        PathPos pp = pathAt(p.path, std::min(done, i * step));
        double side = (i % 2 ? 1 : -1);
        // braid and fishtail lobes alternate to the sides of the path, `shift` widths across it
        auto sideLobe = [&](double shift, double len, double wid, double tilt) {
            Pt c{pp.p.x - pp.dy * side * p.width * shift, pp.p.y + pp.dx * side * p.width * shift};
            lobe(cr, c, pp.dx, pp.dy, p.width * len, p.width * wid, side * tilt);
        };
        switch (p.kind) {
        case Plait::Braid:
            sideLobe(0.2, 0.9, 0.62, 0.6);
            break;
        case Plait::Twist:
            lobe(cr, pp.p, pp.dx, pp.dy, p.width * 1.0, p.width * 0.6, 0.55);
            break;
        case Plait::Fishtail:
            sideLobe(0.22, 0.75, 0.34, 0.9);
            break;
        }
    }
}

void pearlPin(cairo_t* cr, Pt p) {
    strand(cr, p.x - 4, p.y + 4, p.x + 4, p.y + 10, p.x + 12, p.y + 12, p.x + 20, p.y + 14, hex(0xd9a441), 4);
    ellipse(cr, p.x, p.y, 9, 9);
    radialSticker(cr, p.x - 3, p.y + 3, 10, pal::white, hex(0xe9dff0), 2);
}

void bun(cairo_t* cr, const BunLook& b) {
    ellipse(cr, b.centre.x, b.centre.y, b.radius, b.radius * 0.92);
    hairFill(cr, b.centre.y - b.radius, b.centre.y + b.radius);
    // coil: a spiral of strands, tighter as the coil progresses
    int turns = 2 + static_cast<int>(b.coil * 2);
    cairo_new_path(cr);
    for (int i = 0; i <= 120; ++i) {
        double t = i / 120.0, a = t * turns * 2 * M_PI, r = b.radius * (0.15 + 0.75 * t);
        cairo_line_to(cr, b.centre.x + std::cos(a) * r, b.centre.y + std::sin(a) * r * 0.92);
    }
    setColor(cr, withAlpha(kHairLine, 0.6));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, b.centre.x - b.radius * 0.15, b.centre.y + b.radius * 0.1, b.radius * 0.62, 0.6, 2.2);
    setColor(cr, withAlpha(kShine, 0.8));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

// ---- The crown and the long hair ----------------------------------------------------------------

void crown(cairo_t* cr, const Look& look) {
    const int flyaways = static_cast<int>((1 - look.crownTidy) * 14);
    for (int i = 0; i < flyaways; ++i) {
        double a = M_PI * (0.1 + 0.8 * hash(i, 3)), r = kCrownRy;
        double x = kHead.x + std::cos(a) * kCrownRx * 0.98, y = kHead.y + std::sin(a) * r * 0.98;
        double ox = std::cos(a) * (18 + 20 * hash(i, 4)), oy = std::sin(a) * (18 + 20 * hash(i, 4));
        edgedStrand(cr, x, y, x + ox * 1.4 + 10, y + oy * 0.6, x + ox * 0.2 - 12, y + oy * 1.5, x + ox,
                    y + oy, 5, 2.5);
    }
    // the head and any side volume as one silhouette: outline them all, then fill them all
    auto shapes = [&] {
        cairo_new_path(cr);
        ellipse(cr, kHead.x, kHead.y, kCrownRx, kCrownRy);
        for (const BunLook& v : look.volumes) ellipse(cr, v.centre.x, v.centre.y, v.radius, v.radius * 1.1);
    };
    shapes();
    setColor(cr, kHairLine);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    shapes();
    setVertical(cr, kHead.y + kCrownRy, kHead.y - kCrownRy, kHairTop, kHairBottom);
    cairo_fill(cr);
    for (const BunLook& v : look.volumes) {
        for (int k = 0; k < 4; ++k) {
            double r = v.radius * (0.35 + 0.17 * k);
            cairo_new_path(cr);
            cairo_arc(cr, v.centre.x, v.centre.y, r, 1.3, 3.9);
            setColor(cr, withAlpha(k == 2 ? kShine : kHairLine, k == 2 ? 0.55 : 0.35));
            cairo_set_line_width(cr, k == 2 ? 4 : 2);
            cairo_stroke(cr);
        }
    }
    cairo_save(cr);
    ellipse(cr, kHead.x, kHead.y, kCrownRx - 2, kCrownRy - 2);
    cairo_clip(cr);
    // strands from the crown of the head down to the nape, or into the gather point
    const int n = 15;
    for (int i = 0; i < n; ++i) {
        double t = (i + 0.5) / n, x0 = kHead.x + (t - 0.5) * 40, y0 = kHead.y + kCrownRy - 6;
        double xe = kHead.x + (t - 0.5) * 2 * kCrownRx * 0.95, ye = kHead.y - kCrownRy * 0.9;
        if (look.sweep) {
            xe = look.sweepTo.x + (t - 0.5) * 30;
            ye = look.sweepTo.y;
        }
        double bulge = (t - 0.5) * 2 * kCrownRx * 1.25;
        double wob = (1 - look.crownTidy) * (hash(i, 7) - 0.5) * 40;
        strand(cr, x0, y0, kHead.x + bulge + wob, kHead.y + 90, kHead.x + bulge * 0.9 - wob, kHead.y - 60, xe,
               ye, withAlpha(kHairLine, 0.4), 2.2);
    }
    // the shine band, brighter on a tidy crown
    cairo_new_path(cr);
    cairo_arc(cr, kHead.x - 18, kHead.y + 10, kCrownRx * 0.78, 0.35 * M_PI, 0.75 * M_PI);
    setColor(cr, withAlpha(kShine, 0.35 + 0.45 * look.crownTidy));
    cairo_set_line_width(cr, 14 + 8 * look.crownTidy);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void sectionPath(cairo_t* cr, int i, bool straight) {
    double xt0 = kSectionTop[i], xt1 = kSectionTop[i + 1], xb0 = kSectionBottom[i],
           xb1 = kSectionBottom[i + 1];
    cairo_new_path(cr);
    cairo_move_to(cr, xt0, kNapeY);
    cairo_curve_to(cr, xt0 - (xt0 - xb0) * 0.6, kNapeY - 60, xb0, kHairEndY + 120, xb0, kHairEndY + 10);
    if (straight) {
        cairo_curve_to(cr, xb0 + 10, kHairEndY - 6, xb1 - 10, kHairEndY - 6, xb1, kHairEndY + 10);
    } else {
        // a ragged, curly end
        int teeth = 3;
        for (int k = 0; k < teeth; ++k) {
            double a = xb0 + (xb1 - xb0) * k / teeth, b = xb0 + (xb1 - xb0) * (k + 1) / teeth;
            double dip = 22 + 18 * hash(i, k);
            cairo_curve_to(cr, a + 5, kHairEndY - dip, b - 5, kHairEndY - dip, b,
                           kHairEndY + 10 + 8 * hash(k, i));
        }
    }
    cairo_curve_to(cr, xb1, kHairEndY + 120, xt1 - (xt1 - xb1) * 0.6, kNapeY - 60, xt1, kNapeY);
    cairo_close_path(cr);
}

void section(cairo_t* cr, int i, bool straight) {
    sectionPath(cr, i, straight);
    hairFill(cr, kHairEndY - 40, kNapeY);
    cairo_save(cr);
    sectionPath(cr, i, straight);
    cairo_clip(cr);
    double xt0 = kSectionTop[i], xt1 = kSectionTop[i + 1], xb0 = kSectionBottom[i],
           xb1 = kSectionBottom[i + 1];
    const int n = 7;
    for (int k = 0; k <= n; ++k) {
        double t = static_cast<double>(k) / n;
        double xt = xt0 + (xt1 - xt0) * t, xb = xb0 + (xb1 - xb0) * t;
        if (straight) {
            strand(cr, xt, kNapeY, xt + (xb - xt) * 0.5, kNapeY - 90, xb, kHairEndY + 100, xb, kHairEndY - 10,
                   withAlpha(kHairLine, 0.45), 2);
        } else {
            double w = 18 + 14 * hash(i * 9 + k, 1);
            strand(cr, xt, kNapeY, xt + w, kNapeY - 80, xb - w, kHairEndY + 150, xb + w * 0.6, kHairEndY - 10,
                   withAlpha(kHairLine, 0.55), 2.5);
            strand(cr, xt + 6, kNapeY, xt - w, kNapeY - 100, xb + w, kHairEndY + 120, xb - w * 0.4, kHairEndY,
                   withAlpha(kShine, 0.45), 2);
        }
    }
    if (straight) {
        // the combed, glossy look: a bright band and a neat rounded end
        double xm0 = (xt0 + xb0) / 2, xm1 = (xt1 + xb1) / 2, xm = (xm0 + xm1) / 2;
        cairo_move_to(cr, xm0 + 4, 440);
        cairo_curve_to(cr, xm - 10, 452, xm + 10, 452, xm1 - 4, 440);
        setColor(cr, withAlpha(hex(0xffd8ae), 0.8));
        cairo_set_line_width(cr, 9);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_move_to(cr, xm0 + 10, 420);
        cairo_curve_to(cr, xm - 10, 430, xm + 10, 430, xm1 - 10, 420);
        setColor(cr, withAlpha(pal::white, 0.45));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    if (!straight) {
        // frizz and curls sticking out of an uncombed section
        for (int k = 0; k < 3; ++k) {
            double x = xb0 + (xb1 - xb0) * (0.2 + 0.3 * k), y = kHairEndY - 8 - 10 * hash(i, k + 5);
            cairo_new_path(cr);
            cairo_arc(cr, x, y, 9, 0, 1.7 * M_PI);
            outlinedStroke(cr, 4, kHairTop, 2, kHairLine);
        }
        double side = i < 2 ? -1 : (i > 2 ? 1 : (hash(i, 9) < 0.5 ? -1 : 1));
        double x = side < 0 ? (xt0 + xb0) / 2 : (xt1 + xb1) / 2, y = 430 + 40 * hash(i, 2);
        edgedStrand(cr, x, y, x + side * 30, y + 20, x + side * 20, y - 30, x + side * 44, y - 14, 4.5, 2);
    }
}

void drawLook(cairo_t* cr, const Look& look) {
    // long hair behind the head first, outer sections before the middle ones
    const int order[5] = {0, 4, 1, 3, 2};
    for (int i : order) {
        if (look.section[i]) section(cr, i, (look.straight >> i) & 1);
    }
    for (const auto& roll : look.rolls) lock(cr, roll, 0, pathLength(roll), 92, 80, false, 3);
    crown(cr, look);
    for (const TailLook& t : look.tails) {
        std::vector<Pt> p = {t.from, t.to};
        lock(cr, p, 0, pathLength(p), t.width, t.width * 0.55, false, 5);
    }
    int seed = 0;
    for (const PlaitLook& p : look.plaits) plait(cr, p, ++seed);
    for (const BunLook& b : look.buns) bun(cr, b);
    for (Pt p : look.pins) pearlPin(cr, p);
    for (Pt f : look.flowers) flower(cr, f.x, f.y, 13, pal::white, pal::gold, 5, f.x * 0.1);
    if (look.finished) {
        const Pt glints[] = {{300, 760}, {455, 700}, {250, 420}, {520, 380}};
        for (Pt g : glints) sparkle(cr, g.x, g.y, 12, withAlpha(pal::white, 0.95));
    }
}

// ---- Per-style looks, picture by picture -----------------------------------------------------------

// The comb strokes straighten the sections in order, one per stroke; `strokes` is how many so far. The
// crown gets tidier with each stroke and is smooth once `tidy`.
Look combed(int strokes, bool tidy) {
    Look look;
    look.straight = (1 << std::min(strokes, 5)) - 1;
    look.crownTidy = tidy ? 1 : std::min(strokes, 5) / 5.0 * 0.8;
    return look;
}

// Styles 4 and 5 have no pictures 4 and 5 (strokes 5, 7, 9 show pictures 6, 7, 8); their crown is smooth
// from picture 8 on.
Look combedWithoutPictures4And5(int pic) {
    return combed(pic <= 3 ? pic - 1 : pic - 3, pic >= 8);
}

std::vector<Pt> strokePath(const Stroke& s, double extend = 0.25) {
    auto ext = [&](Pt a, Pt b) { return Pt{a.x + (a.x - b.x) * extend, a.y + (a.y - b.y) * extend}; };
    return {ext(s.start, s.mid), s.mid, ext(s.end, s.mid)};
}

const Stroke& strokeOf(std::span<const Stroke> strokes, int number) {
    for (const Stroke& s : strokes) {
        if (s.number == number) return s;
    }
    return strokes.front();
}

Look style1(int pic) {
    Look look = combed(pic - 1, pic >= 6);
    const std::vector<Pt> sideBraid = {{252, 640}, {222, 575}, {200, 510}, {186, 445},
                                       {196, 380}, {228, 338}, {268, 316}, {286, 282}};
    look.volumes.push_back({{248, 668}, 70, 1});
    if (pic >= 7) {
        look.section[0] = false;
        look.plaits.push_back({sideBraid, std::min(1.0, (pic - 6) / 8.0), Plait::Braid, 52, true});
    }
    if (pic == 15) {
        look.sweep = true;
        look.sweepTo = {400, 590};
        look.tails.push_back({{400, 592}, {406, 470}, 62});
    }
    if (pic >= 16) {
        look.sweep = true;
        look.sweepTo = {395, 600};
        look.buns.push_back({{395, 615}, 52, 1});
    }
    if (pic >= 17) {
        for (bool& s : look.section) s = false;
        look.rolls.push_back({{282, 520}, {330, 478}, {400, 462}, {462, 474}, {500, 515}});
        look.pins = {{471, 520}, {391, 634}, {422, 454}};
    }
    if (pic >= 18) {
        look.plaits[0].path = {{252, 640}, {226, 580}, {214, 522}, {236, 482}, {277, 470}, {330, 468}};
        look.pins.push_back({277, 475});
        look.flowers = {{350, 640}, {440, 640}, {395, 668}};
        look.finished = true;
    }
    return look;
}

Look style2(int pic) {
    Look look = combed(pic - 1, pic >= 7);
    // style 2 is swept to the left: a mass of hair beside the head carries the twists
    look.volumes.push_back({{250, 676}, 118, 1});
    // every finger stroke from 13 on leaves a twist where it was drawn; the clip pins show once hidden
    const int strokeForPicture[] = {0,  0,  0,  0,  0,  0,  0,  0,  13, 15, 17, 19, 21,
                                    23, 25, 27, 29, 31, 33, 35, 37, 39, 41, 43, 45, 47};
    for (int p = 8; p <= pic; ++p) {
        // from picture 16 on, the twists of the crown are gathered into the diagonal braid
        if (pic >= 16 && p <= 13) continue;
        if (p >= 16) continue;
        const Stroke& s = strokeOf(kStyle2Strokes, strokeForPicture[p]);
        look.plaits.push_back({strokePath(s, 0.1), 1, Plait::Twist, 30, false});
    }
    if (pic >= 16) {
        // each clip and its pair of strokes (pictures 16 to 25) braids the diagonal further down
        const std::vector<Pt> diagonal = {{512, 726}, {478, 676}, {438, 636}, {400, 606},
                                          {366, 566}, {338, 514}, {330, 470}};
        look.plaits.insert(look.plaits.begin(), {diagonal, (pic - 15) / 10.0, Plait::Braid, 62, true});
    }
    const Pt clipPins[] = {{485, 678}, {452, 633}, {399, 617}, {365, 572}, {344, 516}};
    for (int k = 0; k < 5; ++k) {
        if (pic >= 17 + 2 * k) look.pins.push_back(clipPins[k]);
    }
    if (pic >= 25) {
        look.flowers = {{470, 700}, {300, 560}, {420, 600}};
        look.finished = true;
    }
    return look;
}

Look style3(int pic) {
    Look look = combed(pic - 1, pic >= 6);
    if (pic >= 7) {
        for (bool& s : look.section) s = false;
        look.sweep = true;
        look.sweepTo = {360, 760};
        // the lifted hair: a ponytail that coils into a high bun over pictures 8 to 12
        double coil = std::min(1.0, std::max(0.0, (pic - 7) / 5.0));
        if (coil < 1) look.tails.push_back({{360, 790}, {368, 470 + 250 * coil}, 96 - 30 * coil});
        look.buns.push_back({{358, 806}, 46 + 44 * coil, coil});
    }
    if (pic >= 13)
        look.plaits.push_back(
            {{{300, 745}, {268, 725}, {258, 705}, {280, 690}, {318, 700}}, 1, Plait::Twist, 30, false});
    if (pic >= 14)
        look.plaits.push_back({{{412, 760}, {445, 770}, {452, 745}, {425, 720}}, 1, Plait::Twist, 30, false});
    if (pic >= 16) look.plaits.push_back({{{300, 736}, {358, 768}, {428, 738}}, 1, Plait::Braid, 34, false});
    if (pic >= 17) {
        look.pins = {{333, 681}, {441, 775}, {249, 767}};
        look.flowers = {{330, 800}, {392, 812}, {300, 720}};
        look.finished = true;
    }
    return look;
}

Look style4(int pic) {
    Look look = combedWithoutPictures4And5(pic);
    const std::vector<Pt> leftTwist = {{258, 735}, {268, 665}, {292, 590}, {318, 530}, {352, 496}};
    const std::vector<Pt> rightTwist = {{494, 728}, {484, 660}, {460, 592}, {432, 530}, {400, 496}};
    if (pic >= 9) look.plaits.push_back({leftTwist, std::min(1.0, (pic - 8) / 4.0), Plait::Twist, 34, true});
    if (pic >= 13) look.pins.push_back({306, 500});
    if (pic >= 14)
        look.plaits.push_back({rightTwist, std::min(1.0, (pic - 13) / 4.0), Plait::Twist, 34, true});
    if (pic >= 18) {
        for (bool& s : look.section) s = false;
        const std::vector<Pt> centre = {{378, 505}, {374, 430}, {370, 350}, {369, 270}, {374, 212}};
        look.plaits.insert(look.plaits.begin(), {centre, (pic - 18) / 4.0, Plait::Braid, 58, true});
    }
    if (pic >= 22) {
        look.flowers = {{352, 498}, {400, 498}, {306, 515}};
        look.finished = true;
    }
    return look;
}

Look style5(int pic) {
    Look look = combedWithoutPictures4And5(pic);
    // pictures 9 to 17 twist the sides along the finger strokes 11 to 27
    const int strokes[] = {11, 13, 15, 17, 19, 21, 23, 25, 27};
    for (int p = 9; p <= std::min(pic, 17); ++p) {
        look.plaits.push_back(
            {strokePath(strokeOf(kStyle5Strokes, strokes[p - 9])), 1, Plait::Twist, 28, false});
    }
    if (pic >= 18) {
        // strokes 29 to 41 come in pairs and grow a fishtail down the middle: pictures 18 to 21
        const std::vector<Pt> centre = {{385, 700}, {385, 600}, {378, 480}, {374, 350}, {373, 232}};
        look.plaits.insert(look.plaits.begin(), {centre, (pic - 17) / 4.0, Plait::Fishtail, 62, true});
    }
    if (pic >= 21) {
        look.flowers = {{330, 690}, {440, 690}, {385, 722}};
        look.finished = true;
    }
    return look;
}

Look lookFor(int style, int pic) {
    switch (style) {
    case 1:
        return style1(pic);
    case 2:
        return style2(pic);
    case 3:
        return style3(pic);
    case 4:
        return style4(pic);
    default:
        return style5(pic);
    }
}

Pt placeFor(const StyleGuides& s, int pic) {
    Pt place = s.places.front().place;
    for (const HairPlace& p : s.places) {
        if (pic >= p.firstPicture) place = p.place;
    }
    return place;
}

} // namespace

// The last picture of each style, drawn on the style cards of the selection scene.
void drawFinishedHairCard(cairo_t* cr, int style, double cx, double cy, double scale) {
    const StyleGuides& s = kStyles[style - 1];
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, scale, -scale);
    cairo_translate(cr, -375, -600);
    drawCharacterBack(cr, false);
    drawLook(cr, lookFor(style, s.pictures.back()));
    cairo_restore(cr);
}

void addHairPictures(Registry& r) {
    for (const StyleGuides& s : kStyles) {
        for (int pic : s.pictures) {
            const int style = s.style;
            const Pt place = placeFor(s, pic);
            r["Hair_style" + std::to_string(style) + "_" + std::to_string(pic) + ".png"] =
                [style, pic, place](Canvas& c) {
                    // design points, y up, with the sprite's centre at its place in the scene
                    cairo_translate(c.cr, c.w / 2.0 - place.x, c.h / 2.0 + place.y);
                    cairo_scale(c.cr, 1, -1);
                    drawLook(c.cr, lookFor(style, pic));
                };
        }
    }
}

} // namespace artgen
