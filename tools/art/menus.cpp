// Pictures of the menu scenes and the play-scene frame: backgrounds, the title bride, the eleven titles,
// buttons and their icons, the language popup and its eleven buttons, the style cards, the hint hand.
// Depends on paint.h; the style cards reuse the finished hair pictures of hair.cpp.
#include <cmath>
#include <string>
#include <vector>

#include "paint.h"

namespace artgen {

// Registers the menu pictures under their file names and paints them with cairo, in picture pixels
// with y running down. addMenuPictures is the way in: it draws nothing itself but stores one
// function per picture, which paints when it is later called with a Canvas. Button pictures go
// through button, which joins a pair of colours to an icon function taking a centre and a radius;
// the larger pictures are composed from helpers for panels, windows, flowers and text. The helpers
// share the cairo context, so the current path, colour, line cap, dash and clip carry over from
// one step to the next. Within a picture later shapes cover earlier ones, which makes the order of
// the calls part of the drawing.
void drawFinishedHairCard(cairo_t* cr, int style, double cx, double cy, double scale); // hair.cpp

namespace {

// ---- Icons (drawn white with a plum outline inside a button of radius r) -----------------------

// Outlines the current path with round joins, then fills it; keeps no path.
void outlineThenFill(cairo_t* cr, Rgba line, double width, Rgba fill) {
    // The stroke is centred on the path and the fill then covers its inner half, so only half of
    // `width` stays visible: the subtitle of the title picture passes 5 and shows a rim of 2.5.
    setColor(cr, line);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    setColor(cr, fill);
    cairo_fill(cr);
}

// The outline is 12 percent of the radius but at least 3, a floor that takes over below a radius
// of 25. Callers pass r * 0.8 for small parts to get a thinner line there.
void iconStroke(cairo_t* cr, double r) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    outlineThenFill(cr, pal::outline, std::max(3.0, r * 0.12), pal::white);
}

// An X of half-size s centred on (cx, cy): a plum line under a `colour` one.
void crossMark(cairo_t* cr, double cx, double cy, double s, Rgba colour, double outerWidth,
               double innerWidth) {
    // Both arms go into one path so that the dark line of one arm cannot run across the coloured
    // line of the other. The line cap is not set here: both callers choose round caps first.
    cairo_move_to(cr, cx - s, cy - s);
    cairo_line_to(cr, cx + s, cy + s);
    cairo_move_to(cr, cx + s, cy - s);
    cairo_line_to(cr, cx - s, cy + s);
    outlinedStroke(cr, outerWidth, colour, innerWidth);
}

// The triangle reaches 0.65r to the right but only 0.35r to the left, because that puts its centre
// of mass almost on cx: (-0.35 - 0.35 + 0.65) / 3 is about -0.02r. Equal reaches would look
// shifted to the left.
void playIcon(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx - r * 0.35, cy - r * 0.6);
    cairo_line_to(cr, cx + r * 0.65, cy);
    cairo_line_to(cr, cx - r * 0.35, cy + r * 0.6);
    cairo_close_path(cr);
    iconStroke(cr, r);
}

void arrowIcon(cairo_t* cr, double cx, double cy, double r, bool right) {
    // The sign d mirrors the x offsets, so one outline serves both directions: the tip lies at cx
    // + 0.7r for right and at cx - 0.7r for left.
    double d = right ? 1 : -1;
    cairo_move_to(cr, cx + d * r * 0.7, cy);
    cairo_line_to(cr, cx + d * r * 0.05, cy - r * 0.62);
    cairo_line_to(cr, cx + d * r * 0.05, cy - r * 0.25);
    cairo_line_to(cr, cx - d * r * 0.65, cy - r * 0.25);
    cairo_line_to(cr, cx - d * r * 0.65, cy + r * 0.25);
    cairo_line_to(cr, cx + d * r * 0.05, cy + r * 0.25);
    cairo_line_to(cr, cx + d * r * 0.05, cy + r * 0.62);
    cairo_close_path(cr);
    iconStroke(cr, r);
}

// A single outline runs from the roof peak round the walls. The door is no separate shape but a
// notch in that outline, 0.28r wide and open at the bottom, so the background shows through it.
void homeIcon(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx, cy - r * 0.7);
    cairo_line_to(cr, cx + r * 0.72, cy - r * 0.02);
    cairo_line_to(cr, cx + r * 0.48, cy - r * 0.02);
    cairo_line_to(cr, cx + r * 0.48, cy + r * 0.62);
    cairo_line_to(cr, cx + r * 0.14, cy + r * 0.62);
    cairo_line_to(cr, cx + r * 0.14, cy + r * 0.22);
    cairo_line_to(cr, cx - r * 0.14, cy + r * 0.22);
    cairo_line_to(cr, cx - r * 0.14, cy + r * 0.62);
    cairo_line_to(cr, cx - r * 0.48, cy + r * 0.62);
    cairo_line_to(cr, cx - r * 0.48, cy - r * 0.02);
    cairo_line_to(cr, cx - r * 0.72, cy - r * 0.02);
    cairo_close_path(cr);
    iconStroke(cr, r);
    heartPath(cr, cx, cy - r * 0.2, r * 0.28);
    setColor(cr, pal::rose);
    cairo_fill(cr);
}

void gearIcon(cairo_t* cr, double cx, double cy, double r) {
    const int teeth = 8;
    // With no current point, the first cairo_line_to of the loop acts as a move, so the outline
    // starts on the gear's edge without a line leading to it.
    cairo_new_sub_path(cr);
    for (int i = 0; i < teeth * 4; ++i) {
        // Four points make one tooth, two on the outer radius and two on the inner one. With 32
        // points each step is 11.25 degrees, so the tooth top, its two slopes and the gap below
        // each take one step, 45 degrees together.
        double a = i * M_PI * 2 / (teeth * 4), rr = (i % 4 < 2) ? r * 0.72 : r * 0.52;
        cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    iconStroke(cr, r);
    // The hub is painted over the finished gear as a lavender disc; it is not a hole.
    ellipse(cr, cx, cy, r * 0.22, r * 0.22);
    setColor(cr, pal::lavender);
    cairo_fill_preserve(cr);
    setColor(cr, pal::outline);
    cairo_set_line_width(cr, std::max(2.0, r * 0.08));
    cairo_stroke(cr);
}

void speakerIcon(cairo_t* cr, double cx, double cy, double r, bool on) {
    // The speaker body sits a quarter radius left of the centre to leave room on the right for the
    // sound waves or the cross.
    double x = cx - r * 0.25;
    cairo_move_to(cr, x - r * 0.45, cy - r * 0.22);
    cairo_line_to(cr, x - r * 0.15, cy - r * 0.22);
    cairo_line_to(cr, x + r * 0.22, cy - r * 0.55);
    cairo_line_to(cr, x + r * 0.22, cy + r * 0.55);
    cairo_line_to(cr, x - r * 0.15, cy + r * 0.22);
    cairo_line_to(cr, x - r * 0.45, cy + r * 0.22);
    cairo_close_path(cr);
    iconStroke(cr, r);
    // The round cap is set for both branches below, since neither the arcs nor crossMark set one.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (on) {
        for (int i = 0; i < 2; ++i) {
            // The arcs have radii 0.45r and 0.72r around cx - 0.15r, so the outer one reaches cx +
            // 0.57r, plus half of its line width.
            double rr = r * (0.45 + 0.27 * i);
            // cairo_arc draws a line from the current point if there is one, so the path is
            // emptied before each arc.
            cairo_new_path(cr);
            cairo_arc(cr, x + r * 0.1, cy, rr, -0.8, 0.8);
            outlinedStroke(cr, r * 0.2, pal::white, r * 0.1);
        }
    } else {
        crossMark(cr, cx + r * 0.25, cy, r * 0.28, hex(0xff4d5e), r * 0.25, r * 0.13);
    }
}

void shareIcon(cairo_t* cr, double cx, double cy, double r) {
    // The left point stands in the middle of the array because the link line visits the points in
    // order: top right, left, bottom right.
    double pts[3][2] = {{cx + r * 0.38, cy - r * 0.42}, {cx - r * 0.4, cy}, {cx + r * 0.38, cy + r * 0.42}};
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, pts[0][0], pts[0][1]);
    cairo_line_to(cr, pts[1][0], pts[1][1]);
    cairo_line_to(cr, pts[2][0], pts[2][1]);
    outlinedStroke(cr, r * 0.24, pal::white, r * 0.12);
    // The dots come after the links and cover the line's ends and its corner.
    for (auto& p : pts) {
        ellipse(cr, p[0], p[1], r * 0.2, r * 0.2);
        iconStroke(cr, r * 0.8);
    }
}

// A little camera: the body with its shutter button on top, a big lens with a glint, a flash window.
void cameraIcon(cairo_t* cr, double cx, double cy, double r) {
    // The shutter button goes first, because it reaches down to 0.42r above the centre while the
    // body starts at 0.46r. The body drawn next hides the button's lower edge, so it seems to
    // stick out from behind.
    roundedRect(cr, cx - r * 0.32, cy - r * 0.62, r * 0.34, r * 0.2, r * 0.06);
    iconStroke(cr, r * 0.8);
    roundedRect(cr, cx - r * 0.72, cy - r * 0.46, r * 1.44, r * 1.0, r * 0.2);
    iconStroke(cr, r);
    ellipse(cr, cx, cy + r * 0.04, r * 0.36, r * 0.36);
    radialSticker(cr, cx - r * 0.1, cy - r * 0.06, r * 0.5, hex(0x9fd8ff), hex(0x4a6fd0), r * 0.07);
    ellipse(cr, cx, cy + r * 0.04, r * 0.17, r * 0.17);
    setColor(cr, hex(0x2c3470));
    cairo_fill(cr);
    ellipse(cr, cx - r * 0.08, cy - r * 0.04, r * 0.07, r * 0.07);
    setColor(cr, withAlpha(pal::white, 0.9));
    cairo_fill(cr);
    roundedRect(cr, cx + r * 0.36, cy - r * 0.36, r * 0.22, r * 0.14, r * 0.04);
    setColor(cr, hex(0xfff3a0));
    cairo_fill(cr);
}

void crossIcon(cairo_t* cr, double cx, double cy, double r) {
    // The cap must be set before crossMark, which uses whatever cap is current. The widths 0.38r
    // and 0.22r leave a dark rim of 0.08r on each side of the white.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    crossMark(cr, cx, cy, r * 0.45, pal::white, r * 0.38, r * 0.22);
}

// The globe itself has radius 0.7r, but the speech bubble reaches about 0.93r to the right and
// 0.85r up. Callers have to allow for this lopsided extent when they place the icon.
void globeIcon(cairo_t* cr, double cx, double cy, double r) {
    ellipse(cr, cx, cy, r * 0.7, r * 0.7);
    radialSticker(cr, cx - r * 0.2, cy - r * 0.2, r, hex(0x9fe3ff), hex(0x3aa6e0), r * 0.1);
    // continents
    cairo_save(cr);
    // The clip is a little smaller than the globe's 0.7r, so the land patches stop short of its
    // rim. The save and restore around it matter because a clip can only be narrowed, not widened
    // again, by further clip calls.
    ellipse(cr, cx, cy, r * 0.66, r * 0.66);
    cairo_clip(cr);
    setColor(cr, pal::leaf);
    ellipse(cr, cx - r * 0.3, cy - r * 0.2, r * 0.3, r * 0.22);
    ellipse(cr, cx + r * 0.25, cy + r * 0.28, r * 0.28, r * 0.2);
    ellipse(cr, cx + r * 0.35, cy - r * 0.4, r * 0.18, r * 0.12);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_set_line_width(cr, r * 0.05);
    setColor(cr, withAlpha(pal::white, 0.8));
    ellipse(cr, cx, cy, r * 0.3, r * 0.68);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - r * 0.68, cy);
    cairo_line_to(cr, cx + r * 0.68, cy);
    cairo_stroke(cr);
    // speech bubble with "A"
    double bx = cx + r * 0.55, by = cy - r * 0.55;
    roundedRect(cr, bx - r * 0.38, by - r * 0.3, r * 0.76, r * 0.56, r * 0.2);
    cairo_move_to(cr, bx - r * 0.2, by + r * 0.24);
    cairo_line_to(cr, bx - r * 0.35, by + r * 0.45);
    cairo_line_to(cr, bx, by + r * 0.24);
    setColor(cr, pal::white);
    cairo_fill_preserve(cr);
    setColor(cr, pal::outline);
    cairo_set_line_width(cr, r * 0.07);
    cairo_stroke(cr);
    cairo_new_path(cr);
    TextStyle t;
    t.family = "Noto Sans";
    t.size = r * 0.42;
    textPath(cr, "Aa", t, bx, by - r * 0.02, r * 0.6);
    setColor(cr, pal::rose);
    cairo_fill(cr);
}

// ---- Backgrounds ---------------------------------------------------------------------------------

void archWindow(cairo_t* cr, double cx, double top, double w, double h) {
    // Traces the window outline shrunk by `inset` on all sides. The arch radius shrinks by the
    // same amount as its top moves down, so both arches share one centre: the window 300 wide with
    // its top at 110 has radius 150 around y 260, and with inset 12 radius 138 around the same
    // point.
    auto path = [&](double inset) {
        double x0 = cx - w / 2 + inset, x1 = cx + w / 2 - inset, r = (x1 - x0) / 2;
        cairo_new_path(cr);
        cairo_move_to(cr, x0, top + h - inset);
        cairo_line_to(cr, x0, top + r + inset);
        cairo_arc(cr, cx, top + r + inset, r, M_PI, 2 * M_PI);
        cairo_line_to(cr, x1, top + h - inset);
        cairo_close_path(cr);
    };
    // The full outline is painted as the frame and the glass is laid over it, which leaves a frame
    // 12 wide.
    path(0);
    sticker(cr, top, top + h, hex(0xfff1d6), hex(0xf0c98e), 4);
    path(12);
    setVertical(cr, top, top + h, hex(0xbfe8ff), hex(0xfff0f6));
    cairo_fill(cr);
    // window bars and a few clouds
    cairo_save(cr);
    // The fill above used up the path, so the glass outline is traced again, this time as a clip
    // that keeps the clouds off the frame.
    path(12);
    cairo_clip(cr);
    setColor(cr, withAlpha(pal::white, 0.85));
    ellipse(cr, cx - w * 0.15, top + h * 0.45, w * 0.22, w * 0.08);
    ellipse(cr, cx + w * 0.12, top + h * 0.42, w * 0.18, w * 0.1);
    ellipse(cr, cx + w * 0.2, top + h * 0.7, w * 0.2, w * 0.07);
    cairo_fill(cr);
    cairo_restore(cr);
    // The bars are drawn after the clip is lifted and over the clouds, in the frame's lower
    // colour. They start and end 12 inside the outline, where the frame begins.
    setColor(cr, hex(0xf0c98e));
    cairo_set_line_width(cr, 6);
    cairo_move_to(cr, cx, top + 12);
    cairo_line_to(cr, cx, top + h - 12);
    cairo_move_to(cr, cx - w / 2 + 12, top + h * 0.55);
    cairo_line_to(cr, cx + w / 2 - 12, top + h * 0.55);
    cairo_stroke(cr);
}

void curtain(cairo_t* cr, double x0, double x1, double top, double bottom, bool left) {
    // The tie point lies at 30 percent of the width from the wall side. For the title curtains
    // that is x 51 for 0 to 170 and x 717 for 598 to 768, which mirror each other in a picture 768
    // wide.
    double gather = left ? x0 + (x1 - x0) * 0.3 : x1 - (x1 - x0) * 0.3;
    cairo_move_to(cr, x0, top);
    cairo_line_to(cr, x1, top);
    if (left) {
        cairo_curve_to(cr, x1 - 10, top + (bottom - top) * 0.35, gather + 20, top + (bottom - top) * 0.55,
                       gather, top + (bottom - top) * 0.62);
        cairo_curve_to(cr, gather + 30, top + (bottom - top) * 0.8, x1 * 0.8 + x0 * 0.2, bottom,
                       x1 * 0.7 + x0 * 0.3, bottom);
        cairo_line_to(cr, x0, bottom);
    } else {
        // Both branches start at the top right corner, so the right curtain has to go down its
        // straight wall side first and come back up along the open edge. The numbers are those of
        // the left curtain mirrored, traced in the opposite direction.
        cairo_line_to(cr, x1, bottom);
        cairo_line_to(cr, x0 * 0.7 + x1 * 0.3, bottom);
        cairo_curve_to(cr, x0 * 0.8 + x1 * 0.2, bottom, gather - 30, top + (bottom - top) * 0.8, gather,
                       top + (bottom - top) * 0.62);
        cairo_curve_to(cr, gather - 20, top + (bottom - top) * 0.55, x0 + 10, top + (bottom - top) * 0.35, x0,
                       top);
    }
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    // Seven stops alternate between the light and the darker pink, beginning and ending light.
    // This gives three soft dark folds across the width.
    for (int i = 0; i <= 6; ++i) {
        Rgba c = i % 2 ? hex(0xf7a1c0) : hex(0xfcc6da);
        cairo_pattern_add_color_stop_rgba(p, i / 6.0, c.r, c.g, c.b, 1);
    }
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern once it is the source, so releasing ours
    // here leaves the fill below intact.
    cairo_pattern_destroy(p);
    cairo_fill_preserve(cr);
    setColor(cr, pal::outline);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // tie-back
    roundedRect(cr, gather - 22, top + (bottom - top) * 0.6, 44, 14, 7);
    // The two gradient colours are the same gold, so the range 0 to 1 has no effect on the result.
    sticker(cr, 0, 1, pal::gold, pal::gold, 2.5);
}

void chandelier(cairo_t* cr, double cx, double top) {
    setColor(cr, pal::outline);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, cx, top);
    cairo_line_to(cr, cx, top + 50);
    cairo_stroke(cr);
    for (int i = -2; i <= 2; ++i) {
        // The arms end 38 apart, and each step away from the middle ends 8 higher. With the top at
        // 40, the middle arm ends at y 118 and the outermost at y 102.
        double x = cx + i * 38, y = top + 78 - std::abs(i) * 8;
        cairo_move_to(cr, cx, top + 70);
        cairo_curve_to(cr, cx + i * 10, top + 100, x, y + 20, x, y);
        setColor(cr, hex(0xe0a94a));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        shadowEllipse(cr, x, y - 14, 26, 26, 0.0);
        ellipse(cr, x, y - 12, 9, 14);
        setRadial(cr, x, y - 16, 16, hex(0xffffff), hex(0xffe08a));
        cairo_fill(cr);
        ellipse(cr, x, y + 26, 6, 9);
        sticker(cr, y + 17, y + 35, pal::white, pal::sky, 2);
    }
    // The hub is painted last because the arms all start at top + 70, inside the hub's height of
    // top + 54 to top + 78, so it hides where they meet.
    ellipse(cr, cx, top + 66, 30, 12);
    sticker(cr, top + 54, top + 78, pal::gold, hex(0xd99a2b), 3);
}

void hearts(cairo_t* cr, int w, int h, unsigned seed, int count, double alpha) {
    for (int i = 0; i < count; ++i) {
        // Each random number is drawn in its own statement. As arguments of one call their order
        // would be left to the compiler, and the layout could differ between builds. Both w and h
        // must be above zero for the remainders.
        double x = nextRandom(seed) % w;
        double y = nextRandom(seed) % h;
        double s = 16 + nextRandom(seed) % 20;
        // One in three is a sparkle and is a little more opaque, the rest are hearts in white or
        // pink. A count of 26 gives 9 sparkles and 17 hearts, with sizes from 16 to 35 before the
        // sparkles are scaled down.
        if (i % 3 == 0) {
            sparkle(cr, x, y, s * 0.45, withAlpha(pal::white, alpha + 0.2));
        } else {
            heartPath(cr, x, y, s);
            setColor(cr, withAlpha(i % 2 ? pal::white : pal::pink, alpha));
            cairo_fill(cr);
        }
    }
}

void wallpaper(Canvas& c, Rgba top, Rgba bottom, Rgba stripe, double floorY) {
    cairo_t* cr = c.cr;
    // The gradient ends at floorY but the paint covers the whole canvas, so the area below keeps
    // the bottom colour until the caller lays the floor. floorTiles therefore has to come after
    // this function.
    setVertical(cr, 0, floorY, top, bottom);
    cairo_paint(cr);
    // The stripes are collected in one path and filled once with this colour; nothing in the loop
    // may change the source.
    setColor(cr, stripe);
    for (int x = 0; x < c.w; x += 64) {
        cairo_rectangle(cr, x, 0, 26, floorY);
    }
    cairo_fill(cr);
    // wainscot
    setVertical(cr, floorY - 170, floorY, hex(0xffffff, 0.55), hex(0xffe7f0, 0.9));
    cairo_rectangle(cr, 0, floorY - 170, c.w, 170);
    cairo_fill(cr);
    setColor(cr, withAlpha(pal::outline, 0.35));
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 0, floorY - 170);
    cairo_line_to(cr, c.w, floorY - 170);
    cairo_stroke(cr);
    // The panels are 120 wide at steps of 150, which leaves gaps of 30. The last one may run past
    // the right edge and is cut off by the canvas.
    for (int x = 24; x < c.w; x += 150) {
        roundedRect(cr, x, floorY - 150, 120, 130, 14);
        setColor(cr, withAlpha(pal::outline, 0.18));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

void titleBackground(Canvas& c) {
    cairo_t* cr = c.cr;
    // With the floor at 820 the panelling starts at y 650, clear of the windows, which end at 540
    // and 530. Curtains, pelmet and chandelier follow in that order, each hanging in front of what
    // came before.
    wallpaper(c, hex(0xffd6e6), hex(0xffb9d3), hex(0xffffff, 0.18), 820);
    archWindow(cr, 384, 110, 300, 430);
    archWindow(cr, 120, 200, 150, 330);
    archWindow(cr, 648, 200, 150, 330);
    floorTiles(cr, 820, c.w, c.h, hex(0xfff0f5), hex(0xf7b8cf));
    curtain(cr, 0, 170, 0, 700, true);
    curtain(cr, 598, 768, 0, 700, false);
    // pelmet with scallops
    cairo_move_to(cr, 0, 0);
    // The lower edge is a chain of half circles from right to left, and each ends exactly where
    // the next begins: number 3 runs from x 256 to 192, and number 2 starts at 192. Changing the
    // spacing of 64 means changing the radius of 32 as well.
    cairo_line_to(cr, c.w, 0);
    cairo_line_to(cr, c.w, 60);
    for (int i = 12; i >= 0; --i) cairo_arc(cr, i * 64 + 32, 60, 32, 0, M_PI);
    cairo_close_path(cr);
    sticker(cr, 0, 92, hex(0xf25c8f), hex(0xd8437a), 3);
    for (int i = 0; i < 12; ++i) {
        // The pearls use the same spacing as the scallops, so each one hangs at the lowest point
        // of a scallop, which is y 92.
        ellipse(cr, i * 64 + 32, 96, 7, 7);
        sticker(cr, 89, 103, pal::white, pal::gold, 2);
    }
    chandelier(cr, 384, 40);
    hearts(cr, c.w, 780, 7u, 26, 0.45);
}

// ---- The title bride ----------------------------------------------------------------------------

void faceFront(cairo_t* cr, double cx, double cy, double r, bool wink) {
    // hair behind, face, hair bangs, eyes, cheeks, smile
    ellipse(cr, cx, cy + r * 0.05, r * 1.12, r * 1.15);
    // The hair goes under the face and is wider, 1.12r against 0.86r, so a rim of 0.26r stays
    // visible at each side. The fringe is painted after the face to overlap the forehead.
    sticker(cr, cy - r, cy + r, pal::hairLight, pal::hair, 3);
    ellipse(cr, cx, cy + r * 0.12, r * 0.86, r * 0.92);
    sticker(cr, cy - r, cy + r, pal::skin, pal::skinShade, 3);
    // The fringe goes over the head in one curve and comes back in two. These meet at a point 0.1r
    // left of the centre, and that makes the parting.
    cairo_move_to(cr, cx - r * 0.95, cy + r * 0.05);
    cairo_curve_to(cr, cx - r * 0.9, cy - r * 0.9, cx + r * 0.9, cy - r * 1.0, cx + r * 0.95, cy + r * 0.05);
    cairo_curve_to(cr, cx + r * 0.6, cy - r * 0.35, cx + r * 0.1, cy - r * 0.45, cx - r * 0.1, cy - r * 0.62);
    cairo_curve_to(cr, cx - r * 0.3, cy - r * 0.3, cx - r * 0.7, cy - r * 0.25, cx - r * 0.95, cy + r * 0.05);
    cairo_close_path(cr);
    sticker(cr, cy - r, cy, pal::hairLight, pal::hair, 3);
    for (int side = -1; side <= 1; side += 2) {
        double ex = cx + side * r * 0.36, ey = cy + r * 0.18;
        // Only the eye on the viewer's right can wink. It becomes a downward bulging arc, since y
        // runs down and the angles from 0.2 to 0.8 pi lie below the centre.
        if (wink && side == 1) {
            cairo_new_path(cr);
            cairo_arc(cr, ex, ey, r * 0.15, 0.2 * M_PI, 0.8 * M_PI);
            setColor(cr, pal::outline);
            cairo_set_line_width(cr, r * 0.06);
            cairo_stroke(cr);
        } else {
            ellipse(cr, ex, ey, r * 0.14, r * 0.19);
            setVertical(cr, ey - r * 0.2, ey + r * 0.2, hex(0x7a4a9e), hex(0x3b1f52));
            cairo_fill(cr);
            // The highlight is offset to the left in both eyes and is not mirrored with `side`, so
            // the light seems to come from one direction.
            ellipse(cr, ex - r * 0.05, ey - r * 0.07, r * 0.05, r * 0.06);
            setColor(cr, pal::white);
            cairo_fill(cr);
        }
        ellipse(cr, cx + side * r * 0.55, cy + r * 0.45, r * 0.16, r * 0.09);
        setColor(cr, withAlpha(pal::rose, 0.35));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + r * 0.48, r * 0.18, 0.15 * M_PI, 0.85 * M_PI);
    setColor(cr, hex(0xd1406e));
    cairo_set_line_width(cr, r * 0.06);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void titleBride(Canvas& c) {
    cairo_t* cr = c.cr;
    // The x positions are relative to this centre line while the y positions are absolute, so the
    // figure can be moved sideways here but not up or down.
    double cx = 200;
    shadowEllipse(cr, cx, 570, 170, 26, 0.25);
    // veil behind
    cairo_move_to(cr, cx - 20, 90);
    cairo_curve_to(cr, cx - 190, 200, cx - 200, 420, cx - 160, 560);
    cairo_line_to(cr, cx + 160, 560);
    cairo_curve_to(cr, cx + 200, 420, cx + 190, 200, cx + 20, 90);
    cairo_close_path(cr);
    setVertical(cr, 90, 560, hex(0xffffff, 0.75), hex(0xf4e8ff, 0.55));
    cairo_fill_preserve(cr);
    setColor(cr, withAlpha(pal::lavender, 0.8));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // ball gown
    cairo_move_to(cr, cx - 50, 250);
    cairo_curve_to(cr, cx - 60, 330, cx - 170, 430, cx - 175, 565);
    cairo_curve_to(cr, cx - 60, 585, cx + 60, 585, cx + 175, 565);
    cairo_curve_to(cr, cx + 170, 430, cx + 60, 330, cx + 50, 250);
    cairo_close_path(cr);
    sticker(cr, 250, 580, pal::white, hex(0xf6dced), 4);
    // Seven folds fan out from 8 apart at the waist to 48 apart at the hem. They are stroked as
    // one path, so the half transparent colour does not darken where lines come close together.
    for (int i = -3; i <= 3; ++i) {
        cairo_move_to(cr, cx + i * 8, 300);
        cairo_curve_to(cr, cx + i * 18, 400, cx + i * 35, 480, cx + i * 48, 570);
    }
    setColor(cr, withAlpha(pal::lavender, 0.45));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // frills along the hem
    for (int i = 0; i < 9; ++i) {
        // The frill centres are 40 apart with a radius of 22, so neighbours overlap by 4 and leave
        // no gap. They are painted after the gown to cover its hem.
        double x = cx - 160 + i * 40;
        // Starting a new subpath keeps cairo_arc from joining this frill to the previous one with
        // a straight line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, 566, 22, 0, M_PI);
    }
    sticker(cr, 560, 590, pal::white, pal::blush, 3);
    // bodice
    cairo_move_to(cr, cx - 48, 185);
    cairo_curve_to(cr, cx - 20, 175, cx + 20, 175, cx + 48, 185);
    cairo_line_to(cr, cx + 42, 262);
    cairo_curve_to(cr, cx + 10, 275, cx - 10, 275, cx - 42, 262);
    cairo_close_path(cr);
    sticker(cr, 175, 275, pal::white, pal::blush, 4);
    // The sash hides the seam where the bodice, which ends around y 262 to 275, overlaps the top
    // of the gown at y 250.
    ellipse(cr, cx, 262, 55, 10);
    sticker(cr, 250, 274, pal::pink, pal::rose, 3);
    // arms: left holds the bouquet, right waves
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Both arms are separate curves in one path and get their outline together. Only the raised
    // arm gets a hand; the other ends at (cx - 18, 300), where the bouquet painted next covers it.
    cairo_move_to(cr, cx - 45, 195);
    cairo_curve_to(cr, cx - 75, 240, cx - 60, 285, cx - 18, 300);
    cairo_move_to(cr, cx + 45, 195);
    cairo_curve_to(cr, cx + 80, 180, cx + 100, 140, cx + 110, 100);
    outlinedStroke(cr, 24, pal::skin, 17);
    ellipse(cr, cx + 112, 92, 17, 20);
    sticker(cr, 72, 112, pal::skin, pal::skinShade, 3);
    // bouquet
    for (int i = 0; i < 5; ++i) leafShape(cr, cx - 5, 305, 42, M_PI * (0.15 + i * 0.17), pal::leaf);
    flower(cr, cx - 22, 296, 20, pal::pink, pal::gold, 6);
    flower(cr, cx + 14, 300, 18, pal::white, pal::gold, 6);
    flower(cr, cx - 4, 276, 18, pal::lavender, pal::gold, 6);
    flower(cr, cx - 30, 320, 14, pal::rose, pal::gold, 5);
    flower(cr, cx + 20, 322, 13, pal::lilac, pal::gold, 5);
    // neck and head
    roundedRect(cr, cx - 14, 150, 28, 40, 10);
    // The neck spans y 150 to 190, over the neckline of the bodice. The face follows and covers
    // its upper part, because the chin reaches about y 171.
    sticker(cr, 150, 190, pal::skin, pal::skinShade, 3);
    faceFront(cr, cx, 100, 68, true);
    // bun and tiara
    ellipse(cr, cx, 30, 40, 28);
    sticker(cr, 2, 58, pal::hairLight, pal::hair, 3);
    starPath(cr, cx, 44, 18, 8, 5);
    sticker(cr, 26, 62, pal::white, pal::gold, 2.5);
    // The middle pearl sits lowest and each step outwards rises by 2, so the row bends up at its
    // ends.
    for (int i = -2; i <= 2; ++i) {
        ellipse(cr, cx + i * 16, 54 - std::abs(i) * 2, 5, 5);
        sticker(cr, 48, 60, pal::white, pal::lilac, 1.5);
    }
}

void titleGarland(Canvas& c) {
    cairo_t* cr = c.cr;
    // The scene puts the picture's centre 90 below the screen, so only its top 110 rows show: roses
    // and leaves along the top edge, a hedge of leaves below them.
    setVertical(cr, 120, c.h, darker(pal::leaf, 0.2), darker(pal::leaf, 0.4));
    cairo_rectangle(cr, 0, 120, c.w, c.h - 120);
    cairo_fill(cr);
    // From here on y values are 250 larger than the picture's rows: flowers at y 330 land on row
    // 80, and the band at 360 lands on row 110, just above the hedge. The shift is not undone, so
    // anything added below it moves too.
    cairo_translate(cr, 0, -250);
    for (int i = 0; i < 26; ++i) {
        // The leaves lie along a gentle wave that climbs 2 per leaf to the right. Their angles
        // repeat in fives, from 0.6 before to 0.6 past -pi / 2.
        double x = 20 + i * 21, y = 330 - std::sin(i * 0.4) * 14 - i * 2;
        leafShape(cr, x, y + 40, 60, -M_PI / 2 - 0.6 + (i % 5) * 0.3,
                  i % 2 ? pal::leaf : darker(pal::leaf, 0.15));
    }
    cairo_rectangle(cr, 0, 360, c.w, 40);
    setColor(cr, darker(pal::leaf, 0.25));
    cairo_fill(cr);
    const Rgba colours[] = {pal::pink, pal::white, pal::rose, pal::lilac, pal::blush};
    for (int i = 0; i < 15; ++i) {
        // The roses cycle through three heights 18 apart and three sizes, 22, 26 and 30, and climb
        // by 2.2 each. The last one, i = 14, gets y 263.2, which is row 13 after the shift.
        double x = 30 + i * 36, y = 330 - (i % 3) * 18 - i * 2.2;
        flower(cr, x, y, 22 + (i % 3) * 4, colours[i % 5], pal::gold, 6, i * 0.4);
    }
    for (int i = 0; i < 9; ++i)
        sparkle(cr, 40 + i * 60, 250 - (i % 2) * 30 - i * 4, 9, withAlpha(pal::white, 0.9));
}

// ---- Titles and language buttons ----------------------------------------------------------------

struct Language {
    // The tag selects the font in familyFor, decides the size of the big title and is handed to
    // the text style as its language, so a new entry needs a tag that familyFor handles.
    const char* tag;
    const char* title;
    const char* subtitle;
    // Shown on the language button; title and subtitle appear only in the title picture.
    const char* name;
};

// Ordered by the language index: 0 Chinese ... 10 English.
const Language kLanguages[] = {
    {"zh-cn", "索尔瓦妮", "婚礼沙龙", "中文"},
    {"fr", "Solvane", "Salon de la Mariée", "Français"},
    {"de", "Solvane", "Brautsalon", "Deutsch"},
    {"es", "Solvane", "Salón de Novias", "Español"},
    {"ru", "Солване", "Свадебный салон", "Русский"},
    {"ko", "솔바네", "웨딩 살롱", "한국어"},
    {"ja", "ソルヴァーネ", "ウェディングサロン", "日本語"},
    {"nl", "Solvane", "Bruidssalon", "Nederlands"},
    {"ar", "سولفاني", "صالون الأعراس", "العربية"},
    {"hi", "सोल्वाने", "शादी सैलून", "हिन्दी"},
    {"en", "Solvane", "Wedding Salon", "English"},
};

std::string familyFor(const std::string& tag, bool display) {
    // The tags with their own script return before `display` is looked at, so these languages use
    // one family for both the title and the small text. The rest, Russian included, change to the
    // decorative face for the title.
    if (tag == "zh-cn") return "Noto Sans CJK SC";
    if (tag == "ja") return "Noto Sans CJK JP";
    if (tag == "ko") return "Noto Sans CJK KR";
    if (tag == "ar") return "Noto Naskh Arabic, Noto Sans Arabic";
    if (tag == "hi") return "Noto Sans Devanagari";
    return display ? "Lobster Two" : "Noto Sans";
}

void titlePicture(Canvas& c, const Language& lang) {
    cairo_t* cr = c.cr;
    // a ribbon banner behind the subtitle, hearts and sparkles around the name
    double by = 228;
    // The two notched ribbon ends are painted first and reach in to x 110, while the band on top
    // starts at 90, so it covers their inner edges by 20 on each side.
    cairo_move_to(cr, 40, by - 30);
    cairo_line_to(cr, 110, by - 34);
    cairo_line_to(cr, 110, by + 34);
    cairo_line_to(cr, 40, by + 30);
    cairo_line_to(cr, 62, by);
    cairo_close_path(cr);
    cairo_move_to(cr, c.w - 40, by - 30);
    cairo_line_to(cr, c.w - 110, by - 34);
    cairo_line_to(cr, c.w - 110, by + 34);
    cairo_line_to(cr, c.w - 40, by + 30);
    cairo_line_to(cr, c.w - 62, by);
    cairo_close_path(cr);
    sticker(cr, by - 34, by + 34, hex(0xd8437a), hex(0xb52d63), 4);
    cairo_move_to(cr, 90, by - 36);
    // The lower edge repeats the upper curve 66 further down, which keeps the band equally high
    // along its bend. The control points 250 and 370 are fixed numbers, symmetric only around x
    // 310, so they must change with the width of the picture.
    cairo_curve_to(cr, 250, by - 52, 370, by - 52, c.w - 90, by - 36);
    cairo_line_to(cr, c.w - 90, by + 30);
    cairo_curve_to(cr, 370, by + 14, 250, by + 14, 90, by + 30);
    cairo_close_path(cr);
    sticker(cr, by - 50, by + 30, hex(0xff8fb8), hex(0xf25c8f), 4);
    TextStyle sub;
    sub.family = familyFor(lang.tag, false);
    sub.size = 40;
    sub.language = lang.tag;
    cairo_new_path(cr);
    textPath(cr, lang.subtitle, sub, c.w / 2.0, by - 12, 400);
    outlineThenFill(cr, darker(pal::rose, 0.35), 5, pal::white);

    TextStyle name;
    name.family = familyFor(lang.tag, true);
    // The string holds two-letter tags run together: fr, de, es, ru, nl and en get size 150. None
    // of ko, ja, ar and hi occurs in it, even across two neighbouring pairs, and zh-cn fails the
    // length test, so these five get 118.
    name.size =
        std::string(lang.tag).size() == 2 && std::string("frdeesrunlen").find(lang.tag) != std::string::npos
            ? 150
            : 118;
    name.language = lang.tag;
    fancyText(cr, lang.title, name, c.w / 2.0, 108, 540, hex(0xfff1a8), hex(0xff7fae), 7);
    heartPath(cr, 52, 70, 46);
    sticker(cr, 45, 95, pal::pink, pal::rose, 3);
    heartPath(cr, c.w - 52, 150, 36);
    sticker(cr, 130, 170, pal::pink, pal::rose, 3);
    sparkle(cr, c.w - 70, 48, 18, pal::gold);
    sparkle(cr, 80, 160, 12, pal::gold);
    sparkle(cr, c.w - 28, 98, 9, pal::white);
}

// A panel of the menus: a rounded box in the sticker look over its shadow, offset by (dx, dy).
void raisedPanel(cairo_t* cr, double x, double y, double w, double h, double r, double dx, double dy,
                 Rgba shadow, Rgba top, Rgba bottom, double line) {
    // The shadow is the same box shifted, and the panel painted over it leaves only a strip of it
    // visible. Callers must leave room for the shift: the language button ends at c.h - 14 and its
    // shadow at c.h - 6.
    roundedRect(cr, x + dx, y + dy, w, h, r);
    setColor(cr, shadow);
    cairo_fill(cr);
    roundedRect(cr, x, y, w, h, r);
    sticker(cr, y, y + h, top, bottom, line);
}

void flagBadge(cairo_t* cr, int index, double cx, double cy, double r) {
    // The save has to come before the clip, because the restore at the end is what lifts it for
    // the outline.
    cairo_save(cr);
    ellipse(cr, cx, cy, r, r);
    cairo_clip_preserve(cr);
    // The preserved circle must be dropped, or the first band would be filled together with it.
    cairo_new_path(cr);
    auto band = [&](double x, double y, double w, double h, unsigned colour) {
        cairo_rectangle(cr, x, y, w, h);
        setColor(cr, hex(colour));
        cairo_fill(cr);
    };
    // The bounding square of the badge. The bands are laid out over this square and the circular
    // clip cuts off their corners.
    double x0 = cx - r, y0 = cy - r, d = 2 * r;
    // three equal bands, side by side or one above the other
    auto tricolour = [&](bool upright, unsigned first, unsigned second, unsigned third) {
        const unsigned colours[3] = {first, second, third};
        for (int k = 0; k < 3; ++k) {
            if (upright) {
                // For the badge at x 58 with r 36 the square starts at 22 and is 72 wide, so the
                // third upright band covers x 46 to 70 - that is k * d / 3 = 48 from the left
                // edge, less the part the clip removes.
                band(x0 + k * d / 3, y0, d / 3, d, colours[k]);
            } else {
                band(x0, y0 + k * d / 3, d, d / 3, colours[k]);
            }
        }
    };
    // The index is the position in kLanguages, so the order of the cases has to follow that table.
    // Index 10 is drawn by the default case, and so is any number outside 0 to 9.
    switch (index) {
    case 0:
        band(x0, y0, d, d, 0xde2910);
        starPath(cr, cx - r * 0.35, cy - r * 0.3, r * 0.38, r * 0.15, 5);
        setColor(cr, hex(0xffde00));
        cairo_fill(cr);
        break;
    case 1:
        tricolour(true, 0x0055a4, 0xffffff, 0xef4135);
        break;
    case 2:
        tricolour(false, 0x222222, 0xdd0000, 0xffce00);
        break;
    case 3:
        band(x0, y0, d, d, 0xc60b1e);
        band(x0, y0 + d / 4, d, d / 2, 0xffc400);
        break;
    case 4:
        tricolour(false, 0xffffff, 0x0039a6, 0xd52b1e);
        break;
    case 5:
        band(x0, y0, d, d, 0xffffff);
        // With y running down, the angles from pi to 2 pi are the upper half of the disc. The fill
        // clears the path, so the second arc starts afresh for the lower half.
        cairo_arc(cr, cx, cy, r * 0.45, M_PI, 2 * M_PI);
        setColor(cr, hex(0xcd2e3a));
        cairo_fill(cr);
        cairo_arc(cr, cx, cy, r * 0.45, 0, M_PI);
        setColor(cr, hex(0x0047a0));
        cairo_fill(cr);
        break;
    case 6:
        band(x0, y0, d, d, 0xffffff);
        ellipse(cr, cx, cy, r * 0.5, r * 0.5);
        setColor(cr, hex(0xbc002d));
        cairo_fill(cr);
        break;
    case 7:
        tricolour(false, 0xae1c28, 0xffffff, 0x21468b);
        break;
    case 8:
        band(x0, y0, d, d, 0x0f8a4a);
        ellipse(cr, cx - r * 0.05, cy, r * 0.5, r * 0.5);
        setColor(cr, pal::white);
        cairo_fill(cr);
        // The crescent is a white disc partly covered by a smaller one in the background green,
        // moved to the right. Its right edge at 0.54r lies past the white disc's 0.45r, which
        // opens the crescent on that side. The two greens must stay equal.
        ellipse(cr, cx + r * 0.12, cy - r * 0.05, r * 0.42, r * 0.42);
        setColor(cr, hex(0x0f8a4a));
        cairo_fill(cr);
        starPath(cr, cx + r * 0.42, cy - r * 0.05, r * 0.2, r * 0.08, 5);
        setColor(cr, pal::white);
        cairo_fill(cr);
        break;
    case 9:
        tricolour(false, 0xff9933, 0xffffff, 0x138808);
        ellipse(cr, cx, cy, r * 0.24, r * 0.24);
        setColor(cr, hex(0x000080));
        cairo_set_line_width(cr, r * 0.08);
        cairo_stroke(cr);
        break;
    default:
        band(x0, y0, d, d, 0x012169);
        // The layers go from the white diagonals to the white cross to the red one. The red bars
        // are 0.24r wide on white ones of 0.44r, which leaves a white border of 0.1r on both
        // sides.
        cairo_set_line_width(cr, r * 0.35);
        setColor(cr, pal::white);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x0 + d, y0 + d);
        cairo_move_to(cr, x0 + d, y0);
        cairo_line_to(cr, x0, y0 + d);
        cairo_stroke(cr);
        band(x0, cy - r * 0.22, d, r * 0.44, 0xffffff);
        band(cx - r * 0.22, y0, r * 0.44, d, 0xffffff);
        band(x0, cy - r * 0.12, d, r * 0.24, 0xc8102e);
        band(cx - r * 0.12, y0, r * 0.24, d, 0xc8102e);
        break;
    }
    cairo_restore(cr);
    // The ring is stroked after the clip is lifted; inside the clip its outer half would be cut
    // away.
    ellipse(cr, cx, cy, r, r);
    setColor(cr, pal::outline);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    gloss(cr, cx - r * 0.2, cy - r * 0.5, r * 0.5, r * 0.25, 0.5);
}

void languageButton(Canvas& c, int index) {
    cairo_t* cr = c.cr;
    const Language& lang = kLanguages[index];
    raisedPanel(cr, 6, 6, c.w - 12, c.h - 20, 40, 0, 8, darker(pal::lavender, 0.3), hex(0xfff7fb),
                hex(0xffc7dc), 5);
    gloss(cr, c.w / 2.0, 30, c.w * 0.38, 16, 0.6);
    // The panel runs from y 6 to c.h - 14, so its middle is c.h / 2 - 4, and the badge and the
    // text both use that height. The badge covers x 22 to 94.
    flagBadge(cr, index, 58, c.h / 2.0 - 4, 36);
    TextStyle t;
    t.family = familyFor(lang.tag, false);
    t.size = 44;
    t.language = lang.tag;
    cairo_new_path(cr);
    // The name is centred in the space right of the badge, from x 104 to 18 before the right edge.
    // In a picture 300 wide that is 104 to 282, with the middle at 193.
    textPath(cr, lang.name, t, 104 + (c.w - 104 - 18) / 2.0, c.h / 2.0 - 4, c.w - 134);
    // Here the outline is the light part: a white halo showing 4 around dark letters.
    outlineThenFill(cr, pal::white, 8, pal::outline);
}

// ---- Popup --------------------------------------------------------------------------------------

void popupBox(Canvas& c) {
    cairo_t* cr = c.cr;
    raisedPanel(cr, 10, 10, c.w - 28, c.h - 30, 48, 4, 12, withAlpha(pal::outline, 0.35), hex(0xfff9fc),
                hex(0xffe1ee), 6);
    // scalloped lace inside the border
    for (int i = 0; i < 22; ++i) {
        // The number of lace dots is fixed and does not follow the size of the canvas: the rows
        // end at x 591.5 and the columns at y 723. A different box size needs other counts.
        double x = 56 + i * 25.5;
        ellipse(cr, x, 34, 9, 9);
        ellipse(cr, x, c.h - 44, 9, 9);
    }
    for (int i = 0; i < 27; ++i) {
        double y = 60 + i * 25.5;
        ellipse(cr, 34, y, 9, 9);
        ellipse(cr, c.w - 52, y, 9, 9);
    }
    setColor(cr, withAlpha(pal::pink, 0.35));
    cairo_fill(cr);
    roundedRect(cr, 50, 52, c.w - 118, c.h - 122, 30);
    setColor(cr, withAlpha(pal::rose, 0.45));
    cairo_set_line_width(cr, 3);
    double dash[] = {10, 8};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    // The dash pattern stays in the context until it is changed, so without this reset the
    // outlines of the header would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
    // header: a globe in a ribbon (the popup's buttons start 100 points below the top)
    double hy = 70;
    roundedRect(cr, c.w / 2.0 - 170, hy - 34, 340, 68, 34);
    sticker(cr, hy - 34, hy + 34, pal::pink, pal::rose, 4);
    globeIcon(cr, c.w / 2.0 - 115, hy, 36);
    for (int i = 0; i < 3; ++i) {
        heartPath(cr, c.w / 2.0 - 30 + i * 62, hy, 34);
        sticker(cr, hy - 17, hy + 17, pal::white, pal::blush, 2.5);
    }
}

// ---- Style cards --------------------------------------------------------------------------------

void styleCard(Canvas& c, int style) {
    cairo_t* cr = c.cr;
    // `style` runs from 1 to 5. It indexes the five background colours below as style - 1 and is
    // passed on to the hair drawing, so other values are not allowed.
    raisedPanel(cr, 8, 8, c.w - 20, c.h - 20, 30, 2, 6, withAlpha(pal::outline, 0.35), hex(0xfffbea),
                hex(0xffe4a3), 5);
    roundedRect(cr, 22, 22, c.w - 48, c.h - 70, 20);
    const Rgba backs[] = {pal::sky, pal::lilac, pal::blush, hex(0xd9f7ea), hex(0xfff0c2)};
    setVertical(cr, 22, c.h - 48, lighter(backs[style - 1], 0.4), backs[style - 1]);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    // The path kept by the fill becomes the clip, so hearts and hair cannot spill over the picture
    // window. It is then cleared so that it does not join the next shape.
    cairo_clip(cr);
    cairo_new_path(cr);
    // The seed depends on the style, which gives the cards different scatters of hearts.
    hearts(cr, c.w, c.h, 31u * style, 8, 0.5);
    // The hair drawing puts its design point (375, 600) at the given spot, scaled by 0.28 and with
    // y turned over. The head's centre at design height 665 thus lands at 118 - 65 * 0.28, about y
    // 100, and the ends of long hair at 318 land near y 197.
    drawFinishedHairCard(cr, style, c.w / 2.0 - 6, 118, 0.28);
    cairo_restore(cr);
    // caption ribbon: the game writes the red style caption 84 points above the bottom edge
    double ry = c.h - 84;
    // The ribbon is painted outside the clip and after the hair, so hair that hangs low cannot
    // cover the space for the caption.
    roundedRect(cr, 40, ry - 22, c.w - 76, 44, 22);
    sticker(cr, ry - 22, ry + 22, pal::white, hex(0xffeef4), 3);
    ellipse(cr, c.w - 40, 38, 22, 22);
    sticker(cr, 16, 60, pal::pink, pal::rose, 3);
    TextStyle t;
    t.family = "Noto Sans";
    t.size = 26;
    textPath(cr, std::to_string(style), t, c.w - 40, 38, 30);
    setColor(cr, pal::white);
    cairo_fill(cr);
}

void selectionBackground(Canvas& c) {
    cairo_t* cr = c.cr;
    wallpaper(c, hex(0xeadfff), hex(0xd6c6ff), hex(0xffffff, 0.22), 880);
    floorTiles(cr, 880, c.w, c.h, hex(0xfff4fa), hex(0xd9c2f5));
    // bunting across the top
    const Rgba flags[] = {pal::pink, pal::gold, pal::mint, pal::aqua, pal::lavender};
    for (int row = 0; row < 2; ++row) {
        double y0 = 30 + row * 40;
        cairo_move_to(cr, -10, y0);
        cairo_curve_to(cr, 250, y0 + 70, 520, y0 + 70, 780, y0);
        setColor(cr, pal::outline);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        for (int i = 0; i < 11; ++i) {
            // The second row is shifted by half a flag step, 0.5 / 11.5 of 790 or about 34 points,
            // so its flags hang between those of the first. The colours are shifted by one as
            // well, which avoids equal colours under each other.
            double t = (i + 0.5 + row * 0.5) / 11.5, x = -10 + 790 * t, y = y0 + 93 * t * (1 - t) * 1.0;
            cairo_move_to(cr, x - 20, y);
            cairo_line_to(cr, x + 20, y);
            cairo_line_to(cr, x, y + 38);
            cairo_close_path(cr);
            sticker(cr, y, y + 38, lighter(flags[(i + row) % 5], 0.3), flags[(i + row) % 5], 2.5);
        }
    }
    hearts(cr, c.w, 860, 99u, 22, 0.4);
}

// ---- Hint hand ----------------------------------------------------------------------------------

// The fingertip in picture pixels from the top left; the manifest row of "Pendrik Hand.png" names the
// same point and the picture test checks the drawing against it.
constexpr double kHintFingertipX = 33, kHintFingertipY = 70;

void hintHand(Canvas& c) {
    cairo_t* cr = c.cr;
    // The fingertip (the end of the skin, where the finger touches) at the manifest's pixel, 87 left of
    // and 50 above the centre: the sprite's anchor is its centre and the scenes' hint paths name points
    // that far to the lower right of the one meant. The hand and its cuff reach to the lower right,
    // wholly inside the picture.
    double tx = kHintFingertipX, ty = kHintFingertipY;
    cairo_save(cr);
    // The origin moves to the fingertip before the turn, so the hand pivots around the touching
    // point. The hand is drawn straight down from there, and the negative angle swings it towards
    // the lower right.
    cairo_translate(cr, tx, ty);
    cairo_rotate(cr, -0.45);
    // The top of the curve is 0.25 * 2 + 0.75 * -10 = -7, so this shift brings it exactly to the
    // origin. It comes after the rotation in order to act along the finger.
    cairo_translate(cr, 0, 7); // the nail's curve peaks 7 above its start
    auto handPath = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, -9, 2);
        cairo_curve_to(cr, -10, -10, 10, -10, 10, 2);
        cairo_line_to(cr, 11, 44);
        cairo_curve_to(cr, 22, 38, 32, 44, 32, 54);
        cairo_curve_to(cr, 42, 50, 52, 56, 50, 66);
        cairo_curve_to(cr, 60, 64, 68, 72, 64, 84);
        cairo_curve_to(cr, 62, 110, 46, 124, 20, 124);
        cairo_curve_to(cr, -6, 124, -24, 110, -28, 88);
        cairo_curve_to(cr, -32, 70, -22, 58, -10, 64);
        cairo_close_path(cr);
    };
    // The outline is traced twice because the stroke uses up the path. The white halo reaches 6
    // beyond the edge and the dark outline of width 4 covers the inner 2 of that, so 4 stay white.
    handPath();
    setColor(cr, withAlpha(pal::white, 1));
    cairo_set_line_width(cr, 12);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    handPath();
    sticker(cr, -10, 124, pal::skin, pal::skinShade, 4);
    setColor(cr, withAlpha(pal::outline, 0.6));
    cairo_set_line_width(cr, 2.5);
    cairo_move_to(cr, 11, 60);
    cairo_curve_to(cr, 14, 56, 20, 56, 24, 62);
    cairo_move_to(cr, 32, 62);
    cairo_curve_to(cr, 36, 60, 42, 62, 44, 68);
    cairo_stroke(cr);
    ellipse(cr, 0, -1, 6, 4);
    setColor(cr, withAlpha(pal::white, 0.8));
    cairo_fill(cr);
    // The cuff is painted last and covers the lower end of the hand, which stops at y 124.
    roundedRect(cr, -16, 118, 62, 24, 8);
    sticker(cr, 118, 142, pal::pink, pal::rose, 4);
    cairo_restore(cr);
    // The sparkles are placed after the restore, so their offsets are plain picture pixels from
    // the fingertip and do not turn with the hand.
    sparkle(cr, tx - 12, ty - 40, 9, pal::gold);
    sparkle(cr, tx + 22, ty - 48, 7, pal::gold);
}

// ---- Small helpers for buttons -------------------------------------------------------------------

DrawFn button(Rgba top, Rgba bottom, std::function<void(cairo_t*, double, double, double)> icon) {
    // The colours and the icon are captured by value because the returned function runs after this
    // call has ended; references to the parameters would dangle.
    return [=](Canvas& c) { roundButton(c, top, bottom, icon); };
}

} // namespace

// The file names are the keys, so they must match the names used elsewhere exactly, including odd
// spellings and spaces. Assigning the same name again replaces the earlier drawing.
void addMenuPictures(Registry& r) {
    const Rgba pinkTop = hex(0xffa6c9), pinkBottom = hex(0xf0508a);
    const Rgba lilacTop = hex(0xd7c4ff), lilacBottom = hex(0x9a7be6);
    const Rgba mintTop = hex(0xa6f0d6), mintBottom = hex(0x3fbf98);
    const Rgba skyTop = hex(0xb5e8ff), skyBottom = hex(0x4aa8e8);
    const Rgba goldTop = hex(0xffe39a), goldBottom = hex(0xf5a623);

    r["Main_Screenbg.png"] = titleBackground;
    r["main_Screen_character.png"] = titleBride;
    r["Top.png"] = titleGarland;
    // The count must equal the number of entries in kLanguages. The index is captured by value, as
    // the loop variable is gone when the pictures are painted.
    for (int i = 0; i < 11; ++i) {
        r[std::to_string(i) + "_language.png"] = [i](Canvas& c) { titlePicture(c, kLanguages[i]); };
        r["Language_" + std::to_string(i) + ".png"] = [i](Canvas& c) { languageButton(c, i); };
    }
    r["play-button.png"] = button(pinkTop, pinkBottom, playIcon);
    r["multi_btn1.png"] = button(skyTop, skyBottom, [](cairo_t* cr, double x, double y, double rr) {
        // The bubble makes the globe icon reach 0.85r up but only 0.7r down. Moving it down by a
        // tenth of the radius balances that at the larger scale of 1.15.
        globeIcon(cr, x, y + rr * 0.1, rr * 1.15);
    });
    r["setting-button.png"] = button(lilacTop, lilacBottom, gearIcon);
    // Icons with an extra parameter are wrapped in a lambda that fixes it, since button takes only
    // functions of a context, a centre and a radius.
    r["sound-on-button.png"] = button(mintTop, mintBottom, [](cairo_t* cr, double x, double y, double rr) {
        speakerIcon(cr, x, y, rr, true);
    });
    r["sound-off-button.png"] =
        button(hex(0xe6e0ee), hex(0xa99bbd),
               [](cairo_t* cr, double x, double y, double rr) { speakerIcon(cr, x, y, rr, false); });
    r["share-button.png"] = button(goldTop, goldBottom, shareIcon);
    r["camera-button.png"] = button(pinkTop, pinkBottom, cameraIcon);
    r["PopUp_Close.png"] = button(hex(0xff9a9a), hex(0xe63e5c), crossIcon);
    r["previous.png"] = button(lilacTop, lilacBottom, [](cairo_t* cr, double x, double y, double rr) {
        arrowIcon(cr, x, y, rr, false);
    });
    r["menu-button.png"] = button(lilacTop, lilacBottom, homeIcon);
    r["next-button.png"] = button(mintTop, mintBottom, [](cairo_t* cr, double x, double y, double rr) {
        arrowIcon(cr, x, y, rr, true);
    });
    r["next.png"] = button(goldTop, goldBottom,
                           [](cairo_t* cr, double x, double y, double rr) { arrowIcon(cr, x, y, rr, true); });
    r["pre.png"] = button(goldTop, goldBottom,
                          [](cairo_t* cr, double x, double y, double rr) { arrowIcon(cr, x, y, rr, false); });
    r["PopUp_Bg.png"] = [](Canvas& c) {
        // Both colours are partly transparent, 0.55 at the top and 0.6 at the bottom, so the
        // picture dims what it is laid over without hiding it.
        setVertical(c.cr, 0, c.h, hex(0x3b1f52, 0.55), hex(0x6b3358, 0.6));
        cairo_paint(c.cr);
    };
    r["PopUp_Box.png"] = popupBox;
    r["Hair_design_bg.png"] = selectionBackground;
    for (int s = 1; s <= 5; ++s)
        r["style-" + std::to_string(s) + ".png"] = [s](Canvas& c) { styleCard(c, s); };
    r["Pendrik Hand.png"] = hintHand;
}

} // namespace artgen
