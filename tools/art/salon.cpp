// Pictures of the hair salon: background, the bride from behind, the tool shelf and its tools with their
// shadows, foam and drops, guide arrows, bows and wedding headpieces, and the invisible hit areas.
// Depends on paint.h.
#include <cmath>
#include <string>

#include "paint.h"

namespace artgen {

// The bride from behind in design points (y up); `full` adds the whole gown, otherwise the upper body.
void drawCharacterBack(cairo_t* cr, bool full) {
    // arms
    for (int side = -1; side <= 1; side += 2) {
        // Both arms come from one outline mirrored by `side`, around x = 150 and x = 600. They are
        // painted first, so that the back and the gown cover their upper ends.
        double x = 375 + side * 225;
        cairo_move_to(cr, x - side * 20, 450);
        cairo_curve_to(cr, x + side * 20, 430, x + side * 30, 300, x + side * 22, full ? 40 : 200);
        cairo_line_to(cr, x - side * 26, full ? 40 : 200);
        cairo_curve_to(cr, x - side * 26, 300, x - side * 40, 380, x - side * 60, 420);
        cairo_close_path(cr);
        // With y pointing up, the smaller y is the lower end, so the colour passed as top appears
        // at the bottom here. The same holds for the other gradients of this figure.
        sticker(cr, 40, 450, pal::skinShade, pal::skin, 3);
    }
    // shoulders and upper back
    cairo_move_to(cr, 205, 380);
    cairo_curve_to(cr, 200, 450, 300, 470, 338, 480);
    cairo_line_to(cr, 412, 480);
    cairo_curve_to(cr, 450, 470, 550, 450, 545, 380);
    cairo_close_path(cr);
    sticker(cr, 380, 480, pal::skinShade, pal::skin, 3);
    // neck
    roundedRect(cr, 337, 455, 76, 120, 30);
    sticker(cr, 455, 575, pal::skinShade, pal::skin, 3);
    // gown: bodice with a lace-up back and a flared skirt
    cairo_move_to(cr, 190, 392);
    cairo_curve_to(cr, 280, 410, 470, 410, 560, 392);
    cairo_curve_to(cr, 548, 300, 520, 230, 500, 170);
    // The full gown flares down to y -80 and the short one stops at 100. The two hem corners and
    // the arm ends depend on `full`; the bodice is the same in both.
    cairo_curve_to(cr, 560, 90, 620, 0, 640, full ? -80 : 100);
    cairo_line_to(cr, 110, full ? -80 : 100);
    cairo_curve_to(cr, 130, 0, 190, 90, 250, 170);
    cairo_curve_to(cr, 230, 230, 202, 300, 190, 392);
    cairo_close_path(cr);
    sticker(cr, -80, 410, hex(0xf3e4f2), pal::white, 4);
    // Six crosses, 30 high and 36 apart, start at y 370. The last one, from 190 to 160, lies
    // largely under the sash painted next, so the lacing seems to run on behind it.
    for (int i = 0; i < 6; ++i) {
        double y = 370 - i * 36;
        cairo_move_to(cr, 355, y);
        cairo_line_to(cr, 395, y - 30);
        cairo_move_to(cr, 395, y);
        cairo_line_to(cr, 355, y - 30);
    }
    setColor(cr, pal::rose);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // sash and bow at the waist
    cairo_move_to(cr, 240, 190);
    cairo_curve_to(cr, 320, 200, 430, 200, 510, 190);
    cairo_line_to(cr, 505, 155);
    cairo_curve_to(cr, 430, 165, 320, 165, 245, 155);
    cairo_close_path(cr);
    sticker(cr, 155, 200, pal::pink, pal::rose, 3);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, 375, 175);
        cairo_curve_to(cr, 375 + side * 40, 215, 375 + side * 75, 200, 375 + side * 70, 160);
        cairo_curve_to(cr, 375 + side * 60, 140, 375 + side * 30, 160, 375, 175);
        sticker(cr, 140, 215, pal::pink, pal::rose, 3);
    }
    // lace scallops along the neckline
    for (int i = 0; i < 14; ++i) {
        // t goes from 0 to 1 over 14 scallops, which lie 27.7 apart and are 28 wide, so neighbours
        // just touch. The sine lifts the row by 14 in the middle and by nothing at the ends.
        double t = i / 13.0, x = 195 + 360 * t, y = 392 + std::sin(t * M_PI) * 14;
        ellipse(cr, x, y, 14, 9);
    }
    setColor(cr, withAlpha(pal::white, 0.95));
    cairo_fill_preserve(cr);
    setColor(cr, withAlpha(pal::lavender, 0.8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // head (covered by the hair pictures) and the ears with pearl drops
    for (int side = -1; side <= 1; side += 2) {
        // The ears are centred 138 from the middle with a half width of 16, while the head's half
        // width is 128. Their inner 6 units therefore go under the head, which has to be painted
        // after them.
        double x = 375 + side * 138;
        ellipse(cr, x, 640, 16, 28);
        sticker(cr, 612, 668, pal::skin, pal::skinShade, 3);
        ellipse(cr, x + side * 2, 604, 6, 7);
        sticker(cr, 597, 611, pal::white, pal::lilac, 2);
    }
    ellipse(cr, 375, 665, 128, 150);
    sticker(cr, 515, 815, hex(0x8a4b28), hex(0x5e2f16), 3);
}

namespace {

// ---- Backgrounds and the shelf ---------------------------------------------------------------------

void salonBackground(Canvas& c) {
    cairo_t* cr = c.cr;
    // The wall gradient ends at y 860, where the floor begins. The paint covers the whole canvas,
    // and floorTiles covers the part below again at the end. Positions are fixed numbers laid out
    // around x = 384, while the stripes and the floor follow the canvas size.
    setVertical(cr, 0, 860, hex(0xfff0e0), hex(0xffd9c8));
    cairo_paint(cr);
    setColor(cr, withAlpha(pal::white, 0.35));
    for (int x = 0; x < c.w; x += 56) cairo_rectangle(cr, x, 0, 20, 860);
    cairo_fill(cr);
    // the big mirror behind the chair, with bulbs
    roundedRect(cr, 134, 80, 500, 560, 250);
    // A radius of 250 is half the frame's width, so its ends are half circles, the upper one
    // centred on (384, 330). The glass is inset by 26 on each side and its radius shrinks by the
    // same 26 to 224, which keeps the frame evenly wide.
    sticker(cr, 80, 640, hex(0xffe39a), hex(0xe0a94a), 5);
    roundedRect(cr, 160, 106, 448, 508, 224);
    setVertical(cr, 106, 614, hex(0xe4f6ff), hex(0xbfe0f2));
    cairo_fill(cr);
    setColor(cr, withAlpha(pal::white, 0.6));
    cairo_move_to(cr, 220, 300);
    cairo_line_to(cr, 300, 180);
    cairo_line_to(cr, 330, 180);
    cairo_line_to(cr, 250, 300);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Thirteen angles, 15 degrees apart, run over the upper half circle, and the two at the ends
    // are skipped, leaving eleven bulbs. The middle one, at 270 degrees, sits at y = 340 - 262 =
    // 78, right on the frame's upper edge.
    for (int i = 0; i < 13; ++i) {
        double a = M_PI + i * M_PI / 12, x = 384 + std::cos(a) * 262, y = 340 + std::sin(a) * 262;
        if (i == 0 || i == 12) continue;
        ellipse(cr, x, y, 13, 13);
        radialSticker(cr, x - 3, y - 3, 14, pal::white, hex(0xffe08a), 2, hex(0xc9902f));
    }
    // shelves with bottles at the sides
    for (int side = 0; side < 2; ++side) {
        // The left shelf spans x 14 to 118 and the right one 650 to 754, mirror images about x =
        // 384.
        double x0 = side ? 650 : 14;
        roundedRect(cr, x0, 420, 104, 14, 6);
        sticker(cr, 420, 434, pal::wood, darker(pal::wood, 0.2), 3);
        const Rgba colours[] = {pal::pink, pal::mint, pal::lavender};
        for (int k = 0; k < 3; ++k) {
            // Heights alternate 46, 62, 46. The top edge is 420 - h, so the bottles stand on the
            // shelf at 420 whatever their height. Adding `side` to the colour index shifts the
            // order, so the two shelves do not look alike.
            double bx = x0 + 18 + k * 34, h = 46 + (k % 2) * 16;
            roundedRect(cr, bx - 12, 420 - h, 24, h, 8);
            sticker(cr, 420 - h, 420, lighter(colours[(k + side) % 3], 0.3), colours[(k + side) % 3], 2.5);
            // The cap is 12 high but starts 10 above the bottle, so it overlaps by 2 and no gap
            // shows between them.
            roundedRect(cr, bx - 5, 420 - h - 10, 10, 12, 3);
            sticker(cr, 0, 1, pal::white, pal::white, 2);
        }
    }
    // plant bottom left, towels bottom right
    for (int i = 0; i < 7; ++i) leafShape(cr, 70, 760, 90, -M_PI / 2 - 0.9 + i * 0.3, pal::leaf);
    roundedRect(cr, 36, 760, 70, 80, 12);
    sticker(cr, 760, 840, pal::blush, pal::pink, 3);
    for (int k = 0; k < 3; ++k) {
        // Towels are 30 high and stacked every 28, from the bottom up, so each new one overlaps
        // the one below by 2.
        roundedRect(cr, 640, 800 - k * 28, 110, 30, 12);
        sticker(cr, 800 - k * 28, 830 - k * 28, pal::white, k % 2 ? pal::lilac : pal::sky, 3);
    }
    // Comes last because it paints over everything from y 860 down. c.h is passed as the bottom
    // edge, not as a height.
    floorTiles(cr, 860, c.w, c.h, hex(0xfff6ef), hex(0xf4c9b5));
}

void shelf(Canvas& c, Rgba top, Rgba bottom) {
    cairo_t* cr = c.cr;
    shelfPanel(c, top, bottom, hex(0xfff3f8), lighter(top, 0.2));
    // The number of hearts follows the width: a shelf 500 wide gets them at 40, 160, 280 and 400.
    for (int x = 40; x < c.w; x += 120) {
        heartPath(cr, x, c.h - 28, 20);
        setColor(cr, withAlpha(pal::white, 0.45));
        cairo_fill(cr);
    }
}

// ---- Silhouettes for shadows ------------------------------------------------------------------------

void silhouette(Canvas& c, const DrawFn& item) {
    // The item is drawn into a group, an off-screen layer, and just its coverage is used later, so
    // its colours do not matter. Opening a group saves the context state and closing it restores
    // it, so an item that moves the origin does not displace the shadow.
    cairo_push_group(c.cr);
    item(c);
    cairo_pattern_t* shape = cairo_pop_group(c.cr);
    // The shape is stamped five times with small offsets at an opacity of 0.09. Where all five
    // overlap they add up to 1 - 0.91^5, about 0.38; near the edge fewer stamps meet, which
    // softens the outline.
    const double offsets[][2] = {{0, 0}, {2, 1}, {-2, 1}, {1, -2}, {-1, 2}};
    for (auto& o : offsets) {
        cairo_save(c.cr);
        cairo_translate(c.cr, o[0], o[1]);
        cairo_set_source_rgba(c.cr, 0.35, 0.15, 0.3, 0.09);
        cairo_mask(c.cr, shape);
        cairo_restore(c.cr);
    }
    // The pattern returned by the group belongs to the caller, and the masks above are done with
    // it.
    cairo_pattern_destroy(shape);
}

// ---- Tools ------------------------------------------------------------------------------------------

void shampooBottle(Canvas& c) {
    cairo_t* cr = c.cr;
    double w = c.w, h = c.h;
    // Parts are placed as shares of the canvas and overlap on purpose: the body starts at 0.3 h
    // while the neck, painted next, reaches down to 0.32 h. Line widths and corner radii are
    // fixed, so they do not grow with the picture.
    roundedRect(cr, w * 0.1, h * 0.3, w * 0.8, h * 0.66, 26);
    sticker(cr, h * 0.3, h * 0.96, hex(0xb5f0ff), hex(0x45b8e6), 4);
    roundedRect(cr, w * 0.32, h * 0.15, w * 0.36, h * 0.17, 6);
    sticker(cr, h * 0.15, h * 0.32, pal::pink, pal::rose, 3.5);
    roundedRect(cr, w * 0.42, h * 0.04, w * 0.5, h * 0.08, 5);
    sticker(cr, h * 0.04, h * 0.12, pal::pink, pal::rose, 3);
    roundedRect(cr, w * 0.2, h * 0.5, w * 0.6, h * 0.28, 10);
    sticker(cr, h * 0.5, h * 0.78, pal::white, pal::cream, 3);
    for (int i = 0; i < 3; ++i) {
        ellipse(cr, w * (0.35 + 0.15 * i), h * (0.62 + 0.04 * (i % 2)), 8, 8);
        setColor(cr, withAlpha(pal::aqua, 0.8));
        // No width is set here: the rings are stroked with the 3 left in the context by the
        // label's sticker call.
        cairo_stroke(cr);
    }
    gloss(cr, w * 0.3, h * 0.42, w * 0.1, h * 0.08);
}

void handShower(cairo_t* cr, double w, double h, bool headLeft) {
    // head at one end, a handle towards the other, drawn in a w x h box
    cairo_save(cr);
    if (!headLeft) {
        // Maps x to w - x, so a head centred at 0.2 w ends up at 0.8 w. The code below can then
        // draw the head at the left in both cases.
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    double hy = handShowerBody(cr, w, h);
    // Seven nozzles on an oval ring plus one in the centre are gathered in one path. The ring,
    // 0.07 w by 0.1 h, stays inside the dark face of 0.12 w by 0.16 h drawn by handShowerBody.
    for (int i = 0; i < 7; ++i) {
        double a = i * 2 * M_PI / 7;
        ellipse(cr, w * 0.2 + std::cos(a) * w * 0.07, hy + std::sin(a) * h * 0.1, 3, 3);
    }
    ellipse(cr, w * 0.2, hy, 3, 3);
    setColor(cr, hex(0x3c6fb0));
    cairo_fill(cr);
    gloss(cr, w * 0.5, hy - h * 0.02, w * 0.1, h * 0.025);
    cairo_restore(cr);
}

// The jets start at 0.3 of their final offset, so they fan out: a spread of 120 begins 36 wide.
// The remainder cycles through 0, 1 and 2 and gives lengths of 0.7, 0.85 and 1.0 of `len`, which
// makes the lower edge ragged but the same on each run.
void showerJetDrops(cairo_t* cr, double x, double y, double spread, double len) {
    for (int i = 0; i < 9; ++i) {
        double t = i / 8.0, dx = (t - 0.5) * spread;
        cairo_move_to(cr, x + dx * 0.3, y);
        cairo_line_to(cr, x + dx, y + len * (0.7 + 0.3 * ((i * 7) % 3) / 2.0));
    }
    waterJets(cr);
}

void dryer(cairo_t* cr, double w, double h, double scale) {
    // pointing up: nozzle at the top, body, handle downwards
    cairo_save(cr);
    // The scale also applies to the outlines: a line of 4 at 0.42 comes out 1.68 wide, so a small
    // dryer keeps its proportions. w and h are the unscaled box, of which the drawing uses the
    // upper 72 percent.
    cairo_scale(cr, scale, scale);
    roundedRect(cr, w * 0.33, h * 0.02, w * 0.34, h * 0.16, 10);
    sticker(cr, 0, h * 0.18, pal::silver, hex(0x98a3b8), 4);
    ellipse(cr, w * 0.5, h * 0.3, w * 0.42, h * 0.16);
    sticker(cr, h * 0.14, h * 0.46, hex(0xffb3d0), pal::rose, 4);
    ellipse(cr, w * 0.5, h * 0.3, w * 0.18, h * 0.07);
    sticker(cr, 0, 1, pal::white, pal::blush, 3);
    roundedRect(cr, w * 0.4, h * 0.42, w * 0.2, h * 0.3, 12);
    sticker(cr, h * 0.42, h * 0.72, pal::rose, darker(pal::rose, 0.2), 4);
    roundedRect(cr, w * 0.43, h * 0.5, w * 0.14, h * 0.05, 4);
    sticker(cr, 0, 1, pal::gold, pal::gold, 2);
    gloss(cr, w * 0.36, h * 0.24, w * 0.12, h * 0.04);
    cairo_restore(cr);
}

void comb(Canvas& c) {
    cairo_t* cr = c.cr;
    double w = c.w, h = c.h;
    roundedRect(cr, 8, 8, w - 16, h * 0.36, 14);
    sticker(cr, 8, 8 + h * 0.36, hex(0xffb3d0), pal::rose, 4);
    for (int i = 0; i < 14; ++i) {
        // Fourteen teeth leave 13 gaps, so dividing by 13 puts the first tooth at 18 and the last
        // at w - 18. They start 8 units above the lower edge of the spine, so the two parts join
        // without a gap.
        double x = 18 + i * (w - 36) / 13.0;
        roundedRect(cr, x - 3.5, h * 0.36, 7, h * 0.55, 3.5);
    }
    setColor(cr, pal::rose);
    cairo_fill_preserve(cr);
    setColor(cr, pal::outline);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    gloss(cr, w * 0.4, 18, w * 0.3, 5, 0.7);
    heartPath(cr, w - 30, h * 0.2, 16);
    setColor(cr, pal::white);
    cairo_fill(cr);
}

// `flat` squeezes the ring to 0.55 of its height, for a tie seen from the side; the hole shrinks
// by the same factor.
void hairTie(cairo_t* cr, double cx, double cy, double r, Rgba colour, bool flat) {
    double ry = flat ? r * 0.55 : r;
    ellipse(cr, cx, cy, r, ry);
    ellipse(cr, cx, cy, r * 0.62, ry * 0.62);
    // Both ovals run the same way round, so the normal winding rule would fill the hole. The rule
    // is part of the context state and is set back after the ring, before other shapes are filled.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    sticker(cr, cy - ry, cy + ry, lighter(colour, 0.35), colour, 3.5);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    ellipse(cr, cx + r * 0.78, cy, r * 0.2, r * 0.24);
    sticker(cr, 0, 1, pal::gold, pal::gold, 2);
}

// Ten overlapping ovals in one path form the ruffled cloth, reaching 1.04 rx sideways. The dark
// oval painted afterwards is the opening and hides the lines crossing in the middle. The five dots
// start at 0.3 radians, so they do not line up with the folds.
void scrunchie(cairo_t* cr, double cx, double cy, double rx, double ry, Rgba colour) {
    for (int i = 0; i < 10; ++i) {
        double a = i * 2 * M_PI / 10;
        ellipse(cr, cx + std::cos(a) * rx * 0.7, cy + std::sin(a) * ry * 0.7, rx * 0.34, ry * 0.4);
    }
    radialSticker(cr, cx, cy - ry * 0.3, rx * 1.2, lighter(colour, 0.45), colour, 3);
    ellipse(cr, cx, cy, rx * 0.36, ry * 0.36);
    setColor(cr, darker(colour, 0.3));
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        double a = i * 2 * M_PI / 5 + 0.3;
        ellipse(cr, cx + std::cos(a) * rx * 0.72, cy + std::sin(a) * ry * 0.72, 3, 3);
    }
    setColor(cr, withAlpha(pal::white, 0.9));
    cairo_fill(cr);
}

// The outlines shrink with `s`, as the scale is in force while stroking. The lower prong is an
// open curve, so it gets its border from two strokes instead of a fill. The pearl takes both radii
// from h to stay round and comes last, covering the left ends of both prongs.
void hairClip(cairo_t* cr, double w, double h, double s) {
    cairo_save(cr);
    cairo_scale(cr, s, s);
    cairo_move_to(cr, w * 0.12, h * 0.5);
    cairo_curve_to(cr, w * 0.3, h * 0.15, w * 0.75, h * 0.2, w * 0.95, h * 0.38);
    cairo_curve_to(cr, w * 0.75, h * 0.42, w * 0.35, h * 0.45, w * 0.12, h * 0.5);
    cairo_close_path(cr);
    sticker(cr, h * 0.15, h * 0.5, pal::gold, hex(0xd08a1f), 3);
    cairo_move_to(cr, w * 0.12, h * 0.56);
    cairo_curve_to(cr, w * 0.35, h * 0.62, w * 0.75, h * 0.62, w * 0.95, h * 0.6);
    outlinedStroke(cr, 7, pal::gold, 3.5);
    ellipse(cr, w * 0.16, h * 0.52, h * 0.28, h * 0.28);
    radialSticker(cr, w * 0.13, h * 0.45, h * 0.3, pal::white, hex(0xf1d9ef), 3);
    cairo_restore(cr);
}

void sprayCan(Canvas& c) {
    cairo_t* cr = c.cr;
    double w = c.w, h = c.h;
    roundedRect(cr, w * 0.12, h * 0.26, w * 0.76, h * 0.7, 18);
    sticker(cr, h * 0.26, h * 0.96, hex(0xd7c4ff), hex(0x8d6ee0), 4);
    ellipse(cr, w * 0.5, h * 0.24, w * 0.36, h * 0.05);
    sticker(cr, 0, 1, pal::silver, pal::silver, 3);
    roundedRect(cr, w * 0.32, h * 0.08, w * 0.36, h * 0.14, 8);
    sticker(cr, h * 0.08, h * 0.22, pal::pink, pal::rose, 3.5);
    ellipse(cr, w * 0.3, h * 0.14, 4, 4);
    setColor(cr, pal::outline);
    cairo_fill(cr);
    starPath(cr, w * 0.5, h * 0.6, w * 0.24, w * 0.1, 5);
    sticker(cr, 0, 1, pal::gold, pal::gold, 2.5);
    gloss(cr, w * 0.3, h * 0.45, w * 0.08, h * 0.12);
    // The sparkles climb to the right from the nozzle's side. The fixed 6 added to y exceeds their
    // radius of 5, so even the highest one stays inside the picture.
    for (int i = 0; i < 3; ++i) sparkle(cr, w * (0.12 + 0.08 * i), h * (0.1 - 0.03 * i) + 6, 5, pal::aqua);
}

// ---- Bows and wedding headpieces --------------------------------------------------------------------

struct BowLook {
    Rgba colour;
    // White dots on both loops; each of the three flags adds its ornament independently, so they
    // may be combined.
    bool dots;
    // A pearl over the knot, painted last.
    bool pearl;
    // Small white circles along the outer edge of the loops.
    bool lace;
};
// The position fixes the file name: entry 0 becomes Hair_bow_1.png. Reordering the entries swaps
// pictures, and the loop in addSalonPictures counts to the same five.
const BowLook kBows[5] = {
    {hex(0xff8fb8), false, false, false}, {hex(0xb79cf0), true, false, false},
    {hex(0xffc94d), false, true, false},  {hex(0x7fdcc0), false, false, true},
    {hex(0xe8466f), false, true, false},
};

void bow(Canvas& c, const BowLook& b) {
    cairo_t* cr = c.cr;
    // The knot sits a little above the middle because the tails hang below it. On a canvas 100
    // high cy is 45 and h is 36, so the longest tail tip lies at 45 + 1.25 * 36 = 90.
    double cx = c.w / 2.0, cy = c.h * 0.45, w = c.w * 0.46, h = c.h * 0.36;
    // tails
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + side * w * 0.5, cy + h * 1.2);
        cairo_line_to(cr, cx + side * w * 0.25, cy + h * 1.05);
        cairo_line_to(cr, cx + side * w * 0.12, cy + h * 1.25);
        cairo_close_path(cr);
        sticker(cr, cy, cy + h * 1.25, b.colour, darker(b.colour, 0.2), 3);
    }
    // A second loop over the sides, so that both tails are finished before either bow loop is
    // painted over them.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx, cy);
        cairo_curve_to(cr, cx + side * w * 0.5, cy - h * 1.3, cx + side * w * 1.1, cy - h * 0.6,
                       cx + side * w, cy);
        cairo_curve_to(cr, cx + side * w * 1.1, cy + h * 0.6, cx + side * w * 0.5, cy + h * 1.1, cx, cy);
        cairo_close_path(cr);
        sticker(cr, cy - h, cy + h, lighter(b.colour, 0.35), b.colour, 3.5);
        cairo_move_to(cr, cx + side * w * 0.15, cy - h * 0.1);
        cairo_curve_to(cr, cx + side * w * 0.45, cy - h * 0.5, cx + side * w * 0.75, cy - h * 0.35,
                       cx + side * w * 0.8, cy);
        setColor(cr, withAlpha(pal::white, 0.55));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        if (b.dots) {
            for (int k = 0; k < 3; ++k) {
                // The dots form a shallow arrow: x goes 0.45, 0.63, 0.45 of w while y goes from
                // -0.35 h through 0 to 0.35 h.
                ellipse(cr, cx + side * w * (0.45 + 0.18 * (k % 2)), cy + h * (-0.35 + 0.35 * k), 4, 4);
            }
            setColor(cr, pal::white);
            cairo_fill(cr);
        }
        if (b.lace) {
            for (int k = 0; k < 5; ++k) {
                double a = -1.0 + k * 0.5;
                // Five angles from -1 to 1 radian spread the circles over the outer edge, up to
                // 0.46 h above and below the knot.
                ellipse(cr, cx + side * (w * 0.98 + std::cos(a) * 3), cy + std::sin(a) * h * 0.55, 4, 4);
            }
            setColor(cr, pal::white);
            cairo_fill(cr);
        }
    }
    ellipse(cr, cx, cy, w * 0.22, h * 0.42);
    sticker(cr, cy - h * 0.4, cy + h * 0.4, lighter(b.colour, 0.2), darker(b.colour, 0.15), 3);
    if (b.pearl) {
        // Both radii come from w, so the pearl stays round although the knot beneath it is an
        // oval.
        ellipse(cr, cx, cy, w * 0.14, w * 0.14);
        radialSticker(cr, cx - 3, cy - 3, w * 0.16, pal::white, hex(0xe9dff0), 2);
    }
}

struct HeadpieceLook {
    int kind; // 0 tiara, 1 rose crown, 2 comb
    // Colours the metal of a tiara, every second rose of a crown, or the flowers beside the white
    // middle one of a comb.
    Rgba accent;
    double veilLength; // share of the picture height
};
// Entry 0 becomes Wedding_bow_1.png and so on. The array size must match the loop in
// addSalonPictures.
const HeadpieceLook kHeadpieces[7] = {
    {0, pal::white, 1.0},   {1, pal::white, 0.95}, {2, pal::gold, 0.9},     {1, pal::pink, 0.6},
    {0, pal::silver, 0.85}, {1, pal::gold, 0.8},   {2, pal::lavender, 1.0},
};

void headpiece(Canvas& c, const HeadpieceLook& hp, int index) {
    cairo_t* cr = c.cr;
    // From here on h is the length of the veil, not the height of the picture, so a shorter veil
    // pulls up its hem, folds and sparkles together. The headpiece itself depends on `top` and
    // keeps its place.
    double cx = c.w / 2.0, top = 40, w = c.w, h = c.h * hp.veilLength;
    // the veil: translucent tulle falling from the headpiece, with a lace hem
    cairo_move_to(cr, cx - 70, top + 30);
    cairo_curve_to(cr, cx - 200, top + h * 0.3, cx - w * 0.48, top + h * 0.6, cx - w * 0.46, h - 12);
    // Twelve scallops share the hem's 0.92 w. Each begins and ends at h - 12 with both control
    // points at h + 6, which makes it sag three quarters of that 18, or 13.5 units. x1 of one
    // scallop is x0 of the next, so the hem is unbroken.
    for (int i = 0; i < 12; ++i) {
        double x0 = cx - w * 0.46 + i * w * 0.92 / 12, x1 = x0 + w * 0.92 / 12;
        cairo_curve_to(cr, x0 + 6, h + 6, x1 - 6, h + 6, x1, h - 12);
    }
    cairo_curve_to(cr, cx + w * 0.48, top + h * 0.6, cx + 200, top + h * 0.3, cx + 70, top + 30);
    cairo_close_path(cr);
    setVertical(cr, top, h, hex(0xffffff, 0.75), hex(0xf6eeff, 0.5));
    cairo_fill_preserve(cr);
    setColor(cr, withAlpha(pal::lavender, 0.85));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Six folds fan out from a strip 120 wide at the top to 0.84 w at the hem. i starts at 1 and
    // stops at 6, which keeps them off the veil's side edges.
    for (int i = 1; i < 7; ++i) {
        double t = i / 7.0;
        cairo_move_to(cr, cx - 60 + 120 * t, top + 40);
        cairo_curve_to(cr, cx - 100 + 200 * t, top + h * 0.4, cx - w * 0.4 + w * 0.8 * t, top + h * 0.7,
                       cx - w * 0.42 + w * 0.84 * t, h - 16);
    }
    setColor(cr, withAlpha(pal::lavender, 0.3));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int i = 0; i < 10; ++i) {
        // Multiples of 53 and 97, wrapped to the veil's size, look scattered yet come out the same
        // each time: i = 3 gives offsets of 159 and 291 before wrapping. The casts are needed
        // because % takes integers, and the veil must be longer than 160 for the second divisor to
        // stay positive.
        double x = cx - w * 0.4 + (i * 53) % static_cast<int>(w * 0.8),
               y = top + 90 + (i * 97) % static_cast<int>(h - 160);
        sparkle(cr, x, y, 7, withAlpha(pal::white, 0.95));
    }
    // the headpiece at the top
    double y = top + 34;
    switch (hp.kind) {
    case 0: {
        cairo_move_to(cr, cx - 100, y + 10);
        for (int i = 0; i <= 8; ++i) {
            // Nine peaks stand 25 apart from cx - 100 to cx + 100: 44 high on even steps, 22 on
            // odd ones and 64 in the middle. The gradient below starts at y - 64 to match the
            // highest tip.
            double x = cx - 100 + i * 25, peak = (i % 2 ? 22 : 44) + (i == 4 ? 20 : 0);
            cairo_line_to(cr, x - 6, y - 4);
            cairo_line_to(cr, x, y - peak);
            cairo_line_to(cr, x + 6, y - 4);
        }
        cairo_line_to(cr, cx + 100, y + 10);
        cairo_curve_to(cr, cx + 40, y + 20, cx - 40, y + 20, cx - 100, y + 10);
        cairo_close_path(cr);
        sticker(cr, y - 64, y + 20, lighter(hp.accent, 0.5), darker(hp.accent, 0.2), 3);
        // Stones sit on the five tall peaks, 8 units below the tips and 12 below the middle one.
        for (int i = 0; i <= 8; i += 2) {
            ellipse(cr, cx - 100 + i * 25, y - (i == 4 ? 52 : 36), 6, 6);
            sticker(cr, 0, 1, pal::white, index == 4 ? pal::pink : pal::aqua, 2);
        }
        if (index == 4) {
            heartPath(cr, cx, y - 20, 26);
            sticker(cr, y - 34, y - 6, pal::pink, pal::rose, 2.5);
        }
        break;
    }
    case 1:
        for (int i = 0; i < 9; ++i) {
            // Leaves and roses follow the same flat arch from left to right. The leaves come first
            // and reach a little further out, so they show around the roses.
            double a = M_PI * (0.1 + 0.8 * i / 8.0), x = cx - std::cos(a) * 110, yy = y - std::sin(a) * 24;
            leafShape(cr, x, yy, 26, -a + 0.4, pal::leaf);
        }
        for (int i = 0; i < 7; ++i) {
            double a = M_PI * (0.12 + 0.76 * i / 6.0), x = cx - std::cos(a) * 100, yy = y - std::sin(a) * 22;
            // Passing i as the turn rotates each rose by another radian, so that the seven do not
            // look like copies.
            flower(cr, x, yy, 19, i % 2 ? hp.accent : pal::white, pal::gold, 6, i);
        }
        break;
    // Also takes kind 2, the comb: a gold bar first, then the flowers on its upper edge and pearls
    // along the lower one.
    default:
        roundedRect(cr, cx - 90, y - 6, 180, 16, 8);
        sticker(cr, y - 6, y + 10, pal::gold, hex(0xd08a1f), 3);
        for (int i = 0; i < 5; ++i) {
            double x = cx - 64 + i * 32;
            // Odd flowers sit 8 units higher than even ones, and the middle one is white, with the
            // accent colour on both sides of it.
            flower(cr, x, y - 12 - (i % 2) * 8, 17, i == 2 ? pal::white : hp.accent, pal::gold, 5, i * 0.6);
        }
        for (int i = 0; i < 6; ++i) {
            ellipse(cr, cx - 80 + i * 32, y + 14, 5, 5);
            sticker(cr, 0, 1, pal::white, pal::lilac, 1.5);
        }
        break;
    }
}

// ---- Guide arrows ----------------------------------------------------------------------------------

void arrowAlong(cairo_t* cr, const double* xs, const double* ys, int n, double width) {
    // Expects two points for a straight arrow or three for a bent one, where the last point is the
    // end of the shaft and the middle one merely steers the curve. The arrow is built up from the
    // widest layer to the narrowest, so the path is needed several times.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Clears the path and builds it anew on each call, because the stroke after it uses the path
    // up. head below works the same way.
    auto body = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, xs[0], ys[0]);
        if (n == 2) {
            cairo_line_to(cr, xs[1], ys[1]);
        } else {
            // Using the middle point for both controls pulls the curve strongly towards that
            // corner, though it does not pass through it.
            cairo_curve_to(cr, xs[1], ys[1], xs[1], ys[1], xs[2], ys[2]);
        }
    };
    double ex = xs[n - 1], ey = ys[n - 1], px = xs[n - 2], py = ys[n - 2];
    // A Bezier curve arrives in the direction from its last control point to its end, so the line
    // between the last two points gives the heading for both straight and bent arrows.
    double a = std::atan2(ey - py, ex - px), hl = width * 1.6;
    auto head = [&] {
        cairo_new_path(cr);
        // The tip lies 0.6 hl beyond the shaft's end, and the back corners lie at 2.4 radians,
        // about 137 degrees, to either side. For a width of 16, hl is 25.6 and the tip reaches
        // 15.4 further than the last point; callers must leave room for it.
        cairo_move_to(cr, ex + std::cos(a) * hl * 0.6, ey + std::sin(a) * hl * 0.6);
        cairo_line_to(cr, ex + std::cos(a + 2.4) * hl, ey + std::sin(a + 2.4) * hl);
        cairo_line_to(cr, ex + std::cos(a - 2.4) * hl, ey + std::sin(a - 2.4) * hl);
        cairo_close_path(cr);
    };
    // the white halo, then the plum outline: the body `grow` wider than the arrow, the head ringed as wide
    auto edge = [&](Rgba colour, double grow) {
        body();
        setColor(cr, colour);
        // Widening the stroke by `grow` adds half of it on each side, and the head's own outline
        // of width `grow` also sticks out by half. White at 10 and plum at 4 reach 5 and 2 units
        // out, so 3 units of white remain visible around both parts.
        cairo_set_line_width(cr, width + grow);
        cairo_stroke(cr);
        head();
        cairo_set_line_width(cr, grow);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    };
    edge(pal::white, 10);
    edge(pal::outline, 4);
    body();
    setColor(cr, hex(0xffd84d));
    cairo_set_line_width(cr, width - 2);
    double dash[] = {width * 0.9, width * 0.55};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    // The dash pattern belongs to the context and would otherwise carry over into later strokes.
    cairo_set_dash(cr, nullptr, 0, 0);
    // The solid head comes last and covers the end of the shaft.
    head();
    setColor(cr, hex(0xffb300));
    cairo_fill(cr);
}

} // namespace

// Fills the registry with drawing functions under their picture names; nothing is painted here.
// The functions run after this one has returned, so the lambdas capture looks, numbers and helper
// functions by value. Registering a name twice would replace the earlier entry.
void addSalonPictures(Registry& r) {
    r["Hair_view_bg.png"] = salonBackground;
    r["Character_Back2.png"] = [](Canvas& c) {
        // Together with the flip below this maps a design point to (c.w / 2 - 373 + x, c.h / 2 +
        // 354 - y), so design point (373, 354) falls on the centre of the picture and y points up,
        // as drawCharacterBack expects.
        cairo_translate(c.cr, c.w / 2.0 - 373, c.h / 2.0 + 354);
        cairo_scale(c.cr, 1, -1);
        drawCharacterBack(c.cr, true);
    };
    r["hair_view_pannel.png"] = [](Canvas& c) { shelf(c, hex(0xffc4da), hex(0xf08ab0)); };
    // the soft shadow under a tool standing on the shelf
    auto toolShadow = [](Canvas& c) {
        shadowEllipse(c.cr, c.w / 2.0, c.h / 2.0, c.w / 2.0 - 4, c.h / 2.0 - 6, 0.4);
    };
    r["hair_view_cream_bottel.png"] = shampooBottle;
    r["hair_view_cream_bottel_sedow.png"] = toolShadow;
    r["Shower_Pannel_Updated.png"] = [](Canvas& c) {
        // A shift of 0.1 and a box of 0.8 leave the same margin above and below the box.
        cairo_translate(c.cr, 0, c.h * 0.1);
        handShower(c.cr, c.w, c.h * 0.8, true);
    };
    r["Shower2Bignew.png"] = [](Canvas& c) {
        handShower(c.cr, c.w, c.h * 0.62, true);
        // The jets start under the shower head: its centre lies at x 0.2 w and its lower edge at
        // about 0.4 of the picture height, just above the 0.45 used here. The longest jet ends at
        // 0.95.
        showerJetDrops(c.cr, c.w * 0.2, c.h * 0.45, 120, c.h * 0.5);
    };
    r["shadow panel tool.png"] = [](Canvas& c) {
        // the dryer lying on its side on the shelf, nozzle to the left
        cairo_translate(c.cr, c.w * 0.5, c.h * 0.5);
        // A quarter turn to the left lays the upright dryer down, and 0.25 radians, about 14
        // degrees, less than that leaves the nozzle slightly raised.
        cairo_rotate(c.cr, -M_PI / 2 + 0.25);
        // Moves the dryer's body, at half its width and 0.42 of its height, onto the pivot. The
        // first 0.42 in both terms is the drawing scale and must match the argument of dryer; the
        // last factor in the second term is the share of the height.
        cairo_translate(c.cr, -0.42 * 220 * 0.5, -0.42 * 440 * 0.42);
        dryer(c.cr, 220, 440, 0.42);
    };
    r["long_Dryer.png"] = [](Canvas& c) {
        dryer(c.cr, c.w, 440, 1.0);
        // a curly cord down to the bottom of the picture
        cairo_t* cr = c.cr;
        cairo_new_path(cr);
        // The handle ends at 0.72 * 440 = 316.8, so a cord starting at 320 appears to come out of
        // it. Both numbers depend on the fixed height of 440 passed above.
        cairo_move_to(cr, c.w * 0.5, 320);
        for (int i = 0; i <= 60; ++i) {
            double t = i / 60.0;
            // The sine runs through 22 radians, about three and a half waves, 16 units to either
            // side. The cord ends 20 above the bottom, where the plug drawn afterwards hides it.
            cairo_line_to(cr, c.w * 0.5 + std::sin(t * 22) * 16, 320 + t * (c.h - 340));
        }
        outlinedStroke(cr, 8, pal::pink, 4);
        roundedRect(cr, c.w * 0.5 - 14, c.h - 30, 28, 26, 6);
        sticker(cr, c.h - 30, c.h - 4, pal::silver, hex(0x8f9bb3), 3);
    };
    r["flow_Creem.png"] = [](Canvas& c) {
        cairo_t* cr = c.cr;
        // bubbles over the hair area: the picture's box is also the shower's and dryer's target
        for (int i = 0; i < 150; ++i) {
            // Wrapping uneven steps scatters the bubbles without a random source, so the picture
            // is the same on each run. Centres keep 40 units from the edges and the radius stays
            // below 38, so no bubble is cut off. The canvas must be larger than 80 both ways.
            double x = 40 + std::fmod(i * 97.31, c.w - 80),
                   y = 40 + std::fmod(i * 61.7 + (i % 7) * 13, c.h - 80);
            double rr = 16 + std::fmod(i * 13.7, 22);
            ellipse(cr, x, y, rr, rr);
            radialSticker(cr, x - rr * 0.3, y - rr * 0.3, rr * 1.2, pal::white, hex(0xdff3ff), 1.5,
                          withAlpha(hex(0x9fc9e8), 0.7));
        }
    };
    r["drop.png"] = [](Canvas& c) {
        cairo_t* cr = c.cr;
        double w = c.w, h = c.h;
        cairo_move_to(cr, w / 2, 2);
        cairo_curve_to(cr, w * 0.6, h * 0.3, w - 3, h * 0.5, w - 3, h * 0.68);
        // With y pointing down, the arc from 0 to pi passes through the bottom. It starts at (w -
        // 3, 0.68 h), where the right side ends, and finishes where the left side begins.
        cairo_arc(cr, w / 2, h * 0.68, w / 2 - 3, 0, M_PI);
        cairo_curve_to(cr, 3, h * 0.5, w * 0.4, h * 0.3, w / 2, 2);
        sticker(cr, 0, h, hex(0xe8f8ff), hex(0x5fb8ea), 2);
        gloss(cr, w * 0.38, h * 0.62, w * 0.12, h * 0.12, 0.8);
    };
    r["Hair_view_comb.png"] = comb;
    // Shadows reuse the drawing function of their tool, so a change to the tool's shape carries
    // over to its shadow.
    r["Hair_view_comb_Shadow.png"] = [](Canvas& c) { silhouette(c, comb); };
    auto tie = [](Canvas& c) { hairTie(c.cr, c.w / 2.0, c.h / 2.0, c.w * 0.38, hex(0xf25c8f), false); };
    r["Hair_Rubber_pennal.png"] = tie;
    r["Hair_Rubber_Shadow.png"] = [tie](Canvas& c) { silhouette(c, tie); };
    r["Hair_Rubber_use.png"] = [](Canvas& c) {
        hairTie(c.cr, c.w / 2.0, c.h / 2.0, c.w * 0.42, hex(0xf25c8f), true);
    };
    auto rubber = [](Canvas& c) {
        scrunchie(c.cr, c.w / 2.0, c.h / 2.0, c.w * 0.42, c.h * 0.42, hex(0xb79cf0));
    };
    r["Rubber.png"] = rubber;
    r["Rubber_Shadow.png"] = [rubber](Canvas& c) { silhouette(c, rubber); };
    r["Rubber_Use1.png"] = [](Canvas& c) {
        scrunchie(c.cr, c.w / 2.0, c.h / 2.0, c.w * 0.44, c.h * 0.4, hex(0xb79cf0));
    };
    r["Rubber_2.png"] = [](Canvas& c) {
        scrunchie(c.cr, c.w / 2.0, c.h / 2.0, c.w * 0.44, c.h * 0.4, hex(0x7fdcc0));
    };
    auto clip = [](Canvas& c) {
        // Moves the origin without restoring it; in the shadow below, the group opened by
        // silhouette undoes the move. The offset and the scale of 0.88 leave a margin for outline
        // and shadow.
        cairo_translate(c.cr, c.w * 0.04, c.h * 0.08);
        hairClip(c.cr, c.w, c.h, 0.88);
    };
    r["hair_pin_pannel.png"] = clip;
    r["Hair_pin_shadow.png"] = [clip](Canvas& c) { silhouette(c, clip); };
    r["Hair_Pin_use.png"] = clip;
    r["Sprey.png"] = sprayCan;
    r["Sprey_Shedow.png"] = toolShadow;
    for (int i = 1; i <= 5; ++i) {
        // File names count from 1 and the table from 0. The copy is made per turn, so each stored
        // function keeps its own look.
        const BowLook b = kBows[i - 1];
        r["Hair_bow_" + std::to_string(i) + ".png"] = [b](Canvas& c) { bow(c, b); };
        r["bow" + std::to_string(i) + "-shadow.png"] = [b](Canvas& c) {
            // silhouette takes a function of the canvas alone, so this wrapper supplies the look
            // that bow also needs.
            silhouette(c, [b](Canvas& cc) { bow(cc, b); });
        };
    }
    for (int i = 1; i <= 7; ++i) {
        const HeadpieceLook hp = kHeadpieces[i - 1];
        r["Wedding_bow_" + std::to_string(i) + ".png"] = [hp, i](Canvas& c) { headpiece(c, hp, i); };
    }
    r["Arrow_down.png"] = [](Canvas& c) {
        // straight, down and to the right at 30 degrees: the scenes turn it by 30 for vertical strokes
        double len = 118, a = M_PI / 2 - M_PI / 6;
        double xs[2] = {c.w / 2.0 - std::cos(a) * len / 2, c.w / 2.0 + std::cos(a) * len / 2};
        double ys[2] = {c.h / 2.0 - std::sin(a) * len / 2 - 4, c.h / 2.0 + std::sin(a) * len / 2 - 4};
        arrowAlong(c.cr, xs, ys, 2, 16);
    };
    r["Arrow_left.png"] = [](Canvas& c) {
        // The path goes down along 0.72 w and bends left near the second point. That point is
        // slightly lower than the end, so the head points left and a touch upwards.
        double xs[3] = {c.w * 0.72, c.w * 0.72, c.w * 0.22};
        double ys[3] = {c.h * 0.12, c.h * 0.78, c.h * 0.76};
        arrowAlong(c.cr, xs, ys, 3, 15);
    };
    r["Indication.png"] = [](Canvas& c) {
        cairo_t* cr = c.cr;
        double cx = c.w / 2.0, cy = c.h / 2.0, rr = c.w / 2.0 - 8;
        // The outer colour has alpha 0 and continues beyond rr, so painting the whole canvas
        // leaves the corners untouched.
        setRadial(cr, cx, cy, rr, hex(0xfff3a0, 0.8), hex(0xff8fb8, 0.0));
        cairo_paint(cr);
        ellipse(cr, cx, cy, rr * 0.75, rr * 0.75);
        // White 18 wide under rose 10 wide leaves a white edge of 4 on both sides of the ring.
        outlinedStroke(cr, 18, pal::rose, 10, pal::white);
        starPath(cr, cx, cy, rr * 0.42, rr * 0.18, 5);
        sticker(cr, cy - rr * 0.4, cy + rr * 0.4, hex(0xfff3a0), pal::gold, 6);
    };
    r["VaccumeDot.png"] = [](Canvas& c) {
        // Fades from nearly opaque white to fully transparent at the picture's half width, so the
        // dot has no visible rim.
        setRadial(c.cr, c.w / 2.0, c.h / 2.0, c.w / 2.0, hex(0xffffff, 0.95), hex(0xffffff, 0.0));
        ellipse(c.cr, c.w / 2.0, c.h / 2.0, c.w / 2.0, c.h / 2.0);
        cairo_fill(c.cr);
    };
    // Invisible hit areas: only their size matters; a faint fill would be lost behind the background.
    for (const char* name : {"dumy1.png", "shop.png", "arrow_intersect.png", "dot.png"}) {
        // The empty function still gives the name an entry, so a lookup by name finds these
        // pictures like the others.
        r[name] = [](Canvas&) {};
    }
}

} // namespace artgen
