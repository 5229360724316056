// Hit-area geometry of the pack, checked against the stroke, target and tool places the scenes use.
// Depends on guides.h; the picture sizes come from the manifest. All numbers are design points, y up.
#include "geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "guides.h"

namespace artgen {
namespace {

constexpr double kGuideScale = 0.7; // checkpoints and the trace dot are drawn at 0.7 x the mean base scale

double cheb(Pt a, Pt b) {
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

struct Checker {
    const std::map<std::string, Size>& sizes;
    std::ostream& out;
    bool ok = true;

    Size size(const std::string& name) {
        auto it = sizes.find(name);
        if (it == sizes.end()) {
            out << "FAIL missing " << name << "\n";
            ok = false;
            return {1, 1};
        }
        return it->second;
    }
    void expect(bool cond, const std::string& what) {
        out << (cond ? "ok   " : "FAIL ") << what << "\n";
        ok = ok && cond;
    }
};

// The strokes of one style in play order: the common ones, then the style's own.
std::vector<Stroke> strokesOf(const StyleGuides& s) {
    std::vector<Stroke> all(std::begin(kCommonStrokes), std::end(kCommonStrokes));
    all.insert(all.end(), s.strokes.begin(), s.strokes.end());
    return all;
}

void checkStrokes(Checker& c) {
    const Size dot = c.size("dot.png"), trace = c.size("VaccumeDot.png"),
               band = c.size("arrow_intersect.png");
    const double d = kGuideScale * std::max(dot.w, dot.h), t = kGuideScale * std::max(trace.w, trace.h);
    double minSeparation = 1e9, minSlack = 1e9, maxExcess = 0;
    int bad = 0;
    for (const StyleGuides& style : kStyles) {
        double rotation = 0, sx = 0.8, sy = 1.0;
        for (const Stroke& s : strokesOf(style)) {
            if (s.rotation) rotation = *s.rotation;
            if (s.scale) sx = sy = *s.scale;
            // Checkpoint boxes apart; the end out of reach from anywhere in the start box; the middle
            // out of reach from the start point itself.
            double sm = cheb(s.start, s.mid), me = cheb(s.mid, s.end), se = cheb(s.start, s.end);
            minSeparation = std::min({minSeparation, sm, me});
            if (sm < d || me < d || se < d + t / 2 || sm < (d + t) / 2) {
                c.out << "FAIL style " << style.style << " stroke " << s.number
                      << ": checkpoints too close\n";
                ++bad;
            }
            // The corridor's enclosing box must meet the trace dot all along start -> middle -> end.
            double r = rotation * M_PI / 180, cw = band.w * sx, ch = band.h * sy;
            double aw = std::abs(cw * std::cos(r)) + std::abs(ch * std::sin(r));
            double ah = std::abs(cw * std::sin(r)) + std::abs(ch * std::cos(r));
            double slack = 1e9;
            for (auto [p, q] : {std::pair{s.start, s.mid}, std::pair{s.mid, s.end}}) {
                for (int i = 0; i <= 20; ++i) {
                    double x = p.x + (q.x - p.x) * i / 20, y = p.y + (q.y - p.y) * i / 20;
                    slack = std::min({slack, aw / 2 + t / 2 - std::abs(x - s.corridor.x),
                                      ah / 2 + t / 2 - std::abs(y - s.corridor.y)});
                }
            }
            double x0 = std::min({s.start.x, s.mid.x, s.end.x}), x1 = std::max({s.start.x, s.mid.x, s.end.x});
            double y0 = std::min({s.start.y, s.mid.y, s.end.y}), y1 = std::max({s.start.y, s.mid.y, s.end.y});
            double excess = std::max({s.corridor.x + aw / 2 - x1, x0 - (s.corridor.x - aw / 2),
                                      s.corridor.y + ah / 2 - y1, y0 - (s.corridor.y - ah / 2)});
            minSlack = std::min(minSlack, slack);
            maxExcess = std::max(maxExcess, excess);
            if (slack < 4) {
                c.out << "FAIL style " << style.style << " stroke " << s.number
                      << ": corridor misses the path by " << -slack << "\n";
                ++bad;
            }
        }
    }
    c.out << "     checkpoint box " << d << ", trace dot box " << t << ", closest checkpoints "
          << minSeparation << ", corridor slack at least " << minSlack
          << ", corridor box beyond the path at most " << maxExcess << "\n";
    c.expect(bad == 0, "every stroke: separate checkpoints, corridor encloses the path");
    c.expect(band.h <= 80 && maxExcess <= 110, "corridors enclose their paths and not much more");
}

void checkWalls(Checker& c) {
    const Size band = c.size("arrow_intersect.png");
    // showerLimit: (3, 502), scale (10, 1), turned 90 degrees; dryerLimit: (545, 1024), scale (10, 1).
    double showerRight = 3 + band.h / 2, showerBottom = 502 - 5 * band.w, showerTop = 502 + 5 * band.w;
    double dryerBottom = 1024 - band.h / 2, dryerLeft = 545 - 5 * band.w, dryerRight = 545 + 5 * band.w;
    c.expect(showerRight <= 40 && showerBottom <= 0 && showerTop >= 1024,
             "shower wall is a strip along the left edge");
    c.expect(dryerBottom >= 980 && dryerLeft <= 0 && dryerRight >= 768,
             "dryer wall is a strip along the top edge");

    // The held shower head reaches the wall only when the finger is near the left edge.
    Size head = c.size("Shower2Bignew.png");
    double xMax = showerRight - 200 + head.w / 2; // head at finger x + 200
    c.out << "     hair shower snaps with the finger at x <= " << xMax << "\n";
    c.expect(xMax >= 20 && xMax <= 150, "hair shower wall reachable and not always hit");
    Size spaHead = c.size("Shower2Big.png");
    double spaMax = showerRight - 150 + spaHead.w / 2; // shower at finger x + 150
    c.out << "     spa shower snaps with the finger at x <= " << spaMax << "\n";
    c.expect(spaMax >= 20 && spaMax <= 150, "spa shower wall reachable and not always hit");

    Size dryer = c.size("long_Dryer.png");
    double yMin = dryerBottom + 280 - dryer.h / 2; // dryer at finger y - 280
    c.out << "     dryer snaps with the finger at y >= " << yMin << "\n";
    c.expect(yMin >= 900 && yMin <= 1010, "dryer wall reachable and not always hit");
}

void checkHair(Checker& c) {
    for (const StyleGuides& style : kStyles) {
        std::vector<Pt> points;
        for (const Stroke& s : strokesOf(style)) points.insert(points.end(), {s.start, s.mid, s.end});
        points.insert(points.end(), style.dropTargets.begin(), style.dropTargets.end());
        Size first{};
        bool sameSize = true;
        double margin = 1e9;
        for (int n : style.pictures) {
            Size sz = c.size("Hair_style" + std::to_string(style.style) + "_" + std::to_string(n) + ".png");
            if (n == style.pictures.front()) first = sz;
            sameSize = sameSize && sz.w == first.w && sz.h == first.h;
        }
        for (const HairPlace& place : style.places) {
            for (Pt p : points) {
                margin = std::min({margin, first.w / 2 - std::abs(p.x - place.place.x),
                                   first.h / 2 - std::abs(p.y - place.place.y)});
            }
        }
        c.out << "     style " << style.style << " hair " << first.w << " x " << first.h
              << ", guide points at least " << margin << " inside\n";
        c.expect(sameSize && margin >= 15, "style " + std::to_string(style.style) +
                                               " hair pictures share a size covering every guide point");
    }
}

void checkSpa(Checker& c) {
    // Pimples 1 (437, 710, base) and 10 (399, 710, half) must not both meet the remover tip (base).
    Size pimple = c.size("Spa_pimple.png");
    double s = std::max(pimple.w, pimple.h);
    c.expect(s / 2 + s / 4 < 38 && s >= 24, "remover tip reaches one pimple at a time");
    // The water and air box (anchor 0.6, 0.85) must be finger-sized, not the whole face.
    Size water = c.size("dumy1.png");
    c.expect(water.w >= 60 && water.w <= 200 && water.h >= 80 && water.h <= 240,
             "shower water box is about a jet wide");
    Size spray = c.size("shop.png");
    c.expect(spray.w / 2 <= 200 && spray.h / 2 <= 200 && spray.w / 2 >= 80,
             "spray target covers the head, not the screen");
}

} // namespace

bool checkGeometry(const std::map<std::string, Size>& sizes, std::ostream& report) {
    Checker c{sizes, report};
    checkStrokes(c);
    checkWalls(c);
    checkHair(c);
    checkSpa(c);
    return c.ok;
}

} // namespace artgen
