// Pictures of the spa: background, the bride's face in parts (drawn in design points at their places,
// so the parts meet), dirt, pimples, pouches, brow hairs, masks, the tools and the clock.
// Depends on paint.h.
#include <cmath>
#include <string>

#include "paint.h"

namespace artgen {
namespace {

// Draw in design points (y up) for a sprite of this canvas placed at (px, py) with scale (sx, sy).
void designFrame(Canvas& c, double px, double py, double sx = 1, double sy = 1) {
    // Cairo applies these calls to a point in reverse order: (px, py) moves to the origin, the
    // division by the scale and the y flip follow, then the origin goes to the canvas centre. In
    // the face picture (py 630, sy 0.85) design y 812 lands 182 / 0.85, about 214 pixels, above
    // the centre, and placing the sprite at scale 0.85 brings that back to 182. Nothing restores
    // the matrix here, so it holds for the rest of the drawing.
    cairo_translate(c.cr, c.w / 2.0, c.h / 2.0);
    cairo_scale(c.cr, 1 / sx, -1 / sy);
    cairo_translate(c.cr, -px, -py);
}

// The eye centres and half sizes are shared by the holes in the face, the whites, lids, lashes,
// pouches and the clean zones in dirt. Changing one here moves them together, while the brows and
// lips have numbers of their own.
constexpr double kEyeY = 615, kEyeLX = 315, kEyeRX = 452, kEyeRx = 42, kEyeRy = 25;

// Leaves the closed outline as the current path for the caller to fill, stroke or clip, and drops
// any path begun before. It spans x 233 to 535, 151 either side of 384, and mask reuses it, so a
// new face shape carries over to both masks.
void facePath(cairo_t* cr) {
    // an egg: wide cheeks around the eyes, a soft chin at y 440
    cairo_new_path(cr);
    cairo_move_to(cr, 384, 812);
    cairo_curve_to(cr, 490, 812, 535, 730, 535, 630);
    cairo_curve_to(cr, 535, 530, 470, 440, 384, 440);
    cairo_curve_to(cr, 298, 440, 233, 530, 233, 630);
    cairo_curve_to(cr, 233, 730, 278, 812, 384, 812);
    cairo_close_path(cr);
}

// Appends one eye opening without clearing the path, so face can gather both eyes and clear them
// in one fill. A cubic curve reaches three quarters of the way to its control points: 25 * 1.35 *
// 0.75 puts the top about 25 above kEyeY, and 25 * 1.2 * 0.75 puts the bottom 22.5 below.
void eyePath(cairo_t* cr, double cx) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - kEyeRx, kEyeY);
    cairo_curve_to(cr, cx - kEyeRx * 0.5, kEyeY + kEyeRy * 1.35, cx + kEyeRx * 0.5, kEyeY + kEyeRy * 1.35,
                   cx + kEyeRx, kEyeY);
    cairo_curve_to(cr, cx + kEyeRx * 0.5, kEyeY - kEyeRy * 1.2, cx - kEyeRx * 0.5, kEyeY - kEyeRy * 1.2,
                   cx - kEyeRx, kEyeY);
    cairo_close_path(cr);
}

// Needs an empty current path, since the stroke at the end would also draw anything left in it.
// Closed lashes hang down from a shallow dip below kEyeY; open ones stand up from an arch as high
// as the eye.
void lashes(cairo_t* cr, double cx, bool closed) {
    const int n = 5;
    for (int i = 0; i < n; ++i) {
        // With five lashes t runs 0.1, 0.3 up to 0.9, which keeps the roots off the eye corners:
        // for the eye at 315 they lie between x 281.4 and 348.6.
        double t = (i + 0.5) / n, x = cx - kEyeRx + 2 * kEyeRx * t;
        double y = closed ? kEyeY - std::sin(t * M_PI) * 6 : kEyeY + std::sin(t * M_PI) * kEyeRy;
        // The first term fans the tips from -4 to 4, and the second leans the whole set away from
        // the face's middle at 384. The left eye's tips thus shift by -8 to 0 and the right eye's
        // by 0 to 8.
        double dx = (t - 0.5) * 10 + (cx < 384 ? -4 : 4), dy = closed ? -12 : 12;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + dx, y + dy);
    }
    setColor(cr, hex(0x3b1f2e));
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void face(Canvas& c) {
    cairo_t* cr = c.cr;
    designFrame(c, 384, 630, 1, 0.85);
    facePath(cr);
    setRadial(cr, 384, 650, 220, hex(0xffe6d6), pal::skinShade);
    // The path is kept so that the outline below follows exactly the same edge as the fill.
    cairo_fill_preserve(cr);
    setColor(cr, darker(pal::skinShade, 0.3));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    // the face is drawn over the eye whites and irises, so the eyes are holes in it
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // With the CLEAR operator the source colour doesn't matter: whatever lies inside the path
    // becomes transparent. This has to come after the skin fill, which would otherwise close the
    // holes again.
    eyePath(cr, kEyeLX);
    eyePath(cr, kEyeRX);
    cairo_fill(cr);
    // Without the return to OVER, the cheeks and nose below would cut holes too instead of
    // painting.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // The cheeks sit 92 either side of the face's middle at 384. Their gradient ends in the same
    // pink at alpha 0 rather than in another colour, so the blush melts into the skin.
    for (double x : {292.0, 476.0}) {
        ellipse(cr, x, 545, 36, 20);
        setRadial(cr, x, 545, 38, withAlpha(hex(0xff7fa0), 0.45), withAlpha(hex(0xff7fa0), 0.0));
        cairo_fill(cr);
    }
    // nose
    cairo_move_to(cr, 380, 590);
    cairo_curve_to(cr, 372, 570, 372, 556, 386, 552);
    setColor(cr, withAlpha(darker(pal::skinShade, 0.25), 0.8));
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    ellipse(cr, 392, 560, 6, 4);
    setColor(cr, withAlpha(pal::white, 0.6));
    cairo_fill(cr);
}

// The same eyePath as the holes in the face is used, so the whites fill them exactly although this
// picture has another centre and scale; designFrame cancels both out.
void eyeWhites(Canvas& c) {
    designFrame(c, 385, 610, 1, 0.9);
    for (double x : {kEyeLX, kEyeRX}) {
        eyePath(c.cr, x);
        // In the flipped frame the top is the larger y, so the gradient goes from 640 down to 590,
        // with the slightly grey tone under the upper lid. Pictures drawn in plain pixels pass the
        // smaller y first.
        setVertical(c.cr, kEyeY + kEyeRy, kEyeY - kEyeRy, hex(0xeae6f2), pal::white);
        cairo_fill(c.cr);
    }
}

void iris(Canvas& c) {
    cairo_t* cr = c.cr;
    // This picture works in pixels with y down, without designFrame. The radius comes from the
    // width alone, less 2 for the outline, so the canvas must be at least as tall as it is wide or
    // the iris is cut.
    double cx = c.w / 2.0, cy = c.h / 2.0, r = c.w / 2.0 - 2;
    ellipse(cr, cx, cy, r, r);
    radialSticker(cr, cx, cy + r * 0.3, r, hex(0x8e5cc9), hex(0x3f2266), 2, hex(0x2a1440));
    ellipse(cr, cx, cy, r * 0.45, r * 0.45);
    setColor(cr, hex(0x1a0b28));
    cairo_fill(cr);
    // Two highlights share one fill. Both eyeballs are registered with this function unmirrored,
    // so the light falls from the upper left in both.
    ellipse(cr, cx - r * 0.35, cy - r * 0.35, r * 0.25, r * 0.25);
    ellipse(cr, cx + r * 0.3, cy + r * 0.35, r * 0.1, r * 0.1);
    setColor(cr, pal::white);
    cairo_fill(cr);
}

void eyelids(Canvas& c, bool closed) {
    cairo_t* cr = c.cr;
    designFrame(c, 384, 613, 1, 0.9);
    for (double x : {kEyeLX, kEyeRX}) {
        // The closed lid fills the same opening that face leaves clear, and so hides the white and
        // iris. The lid line, lashes and shadow must follow the fill or it would cover them.
        if (closed) {
            eyePath(cr, x);
            setVertical(cr, kEyeY + kEyeRy, kEyeY - kEyeRy, pal::skin, pal::skinShade);
            cairo_fill(cr);
            // The line sags from 617 at the corners to 606.5 in the middle (617 / 4 + 603 * 3 /
            // 4), close to the middle lash root at 609, so the lashes seem to grow from it.
            cairo_move_to(cr, x - kEyeRx, kEyeY + 2);
            cairo_curve_to(cr, x - kEyeRx * 0.4, kEyeY - 12, x + kEyeRx * 0.4, kEyeY - 12, x + kEyeRx,
                           kEyeY + 2);
            setColor(cr, hex(0x3b1f2e));
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            lashes(cr, x, true);
            ellipse(cr, x, kEyeY + 10, kEyeRx * 0.7, 6);
            setColor(cr, withAlpha(hex(0xc9a6e8), 0.5));
            cairo_fill(cr);
        } else {
            // the lid line over the open eye; the opening itself stays clear
            eyePath(cr, x);
            // This thin line runs along the edge of the hole in the face; it is stroked, not
            // filled, so the iris stays visible.
            setColor(cr, withAlpha(hex(0x5a3048), 0.8));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            // The thick upper lid starts 2 outside one corner and ends 4 outside the other, and
            // peaks at about 641.5, just over the opening's top at 640. It must come after the
            // thin line to cover its upper half.
            cairo_move_to(cr, x - kEyeRx - 2, kEyeY + 1);
            cairo_curve_to(cr, x - kEyeRx * 0.5, kEyeY + kEyeRy * 1.38, x + kEyeRx * 0.5,
                           kEyeY + kEyeRy * 1.38, x + kEyeRx + 4, kEyeY + 4);
            setColor(cr, hex(0x3b1f2e));
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
            lashes(cr, x, false);
            // The crease of the lid runs from 648 to a peak of 652.5, clear of the thick line
            // below it.
            cairo_move_to(cr, x - kEyeRx * 0.6, kEyeY + kEyeRy + 8);
            cairo_curve_to(cr, x - kEyeRx * 0.2, kEyeY + kEyeRy + 14, x + kEyeRx * 0.2, kEyeY + kEyeRy + 14,
                           x + kEyeRx * 0.6, kEyeY + kEyeRy + 8);
            setColor(cr, withAlpha(darker(pal::skinShade, 0.2), 0.7));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    }
}

void eyebrows(Canvas& c) {
    cairo_t* cr = c.cr;
    designFrame(c, 387, 645, 1, 0.8);
    for (int side = -1; side <= 1; side += 2) {
        // x0 is the outer end and x1 the inner one, mirrored about 384: 112 out (272 and 496) and
        // 28 out (356 and 412). The control points are derived from these, so moving an end
        // reshapes the brow along with it.
        double x0 = side < 0 ? 272 : 496, x1 = side < 0 ? 356 : 412, xm = (x0 + x1) / 2;
        cairo_move_to(cr, x0, 648);
        // The upper and lower edges share both end points, so the brow tapers to a point at each
        // end. Their control points are 8 apart in y, which makes it 6 thick in the middle.
        cairo_curve_to(cr, x0 + (xm - x0) * 0.6, 668, xm + (x1 - xm) * 0.4, 668, x1, 654);
        cairo_curve_to(cr, xm + (x1 - xm) * 0.4, 660, x0 + (xm - x0) * 0.6, 660, x0, 648);
        cairo_close_path(cr);
        setColor(cr, hex(0x6b3a1f));
        cairo_fill_preserve(cr);
        setColor(cr, hex(0x4a2412));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

void lips(Canvas& c) {
    cairo_t* cr = c.cr;
    // The lips are centred on x 385, y 503, the same point that dirt keeps free of spots; move the
    // two together.
    designFrame(c, 385, 503, 1, 0.8);
    cairo_move_to(cr, 345, 506);
    cairo_curve_to(cr, 360, 524, 372, 522, 385, 514);
    cairo_curve_to(cr, 398, 522, 410, 524, 425, 506);
    cairo_curve_to(cr, 410, 484, 360, 484, 345, 506);
    cairo_close_path(cr);
    sticker(cr, 520, 486, hex(0xff8fb0), hex(0xe0507c), 2.5, hex(0xa83060));
    // The parting line starts and ends 3 inside the corners of the mouth and dips from 506 to
    // 501.5. It is drawn after the fill, which would hide it.
    cairo_move_to(cr, 348, 506);
    cairo_curve_to(cr, 368, 500, 402, 500, 422, 506);
    setColor(cr, hex(0xa83060));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    gloss(cr, 395, 494, 10, 3, 0.7);
}

void ear(Canvas& c, int side) {
    cairo_t* cr = c.cr;
    // side must be -1 or 1: it picks the centre here and also multiplies the x offsets below,
    // which mirrors the ear.
    double x = side < 0 ? 244 : 520;
    designFrame(c, x, 595, 1, 0.9);
    // The left ear spans x 214 to 262 and the right one 502 to 550, so both overlap the cheeks,
    // whose edges are at 233 and 535. That leaves no gap between the separate pictures.
    ellipse(cr, x + side * 6, 600, 24, 44);
    sticker(cr, 644, 556, pal::skin, pal::skinShade, 3, darker(pal::skinShade, 0.3));
    cairo_move_to(cr, x + side * 10, 630);
    cairo_curve_to(cr, x + side * 22, 612, x + side * 20, 585, x + side * 6, 570);
    setColor(cr, withAlpha(darker(pal::skinShade, 0.3), 0.7));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    ellipse(cr, x + side * 4, 562, 7, 7);
    sticker(cr, 555, 569, pal::white, pal::lilac, 2);
}

void body(Canvas& c) {
    cairo_t* cr = c.cr;
    designFrame(c, 386, 285, 1, 0.8);
    // neck, shoulders, robe with a V neckline and a little bow
    roundedRect(cr, 340, 380, 92, 130, 36);
    // With y up, the rectangle grows upwards from 380 to 510. The neck therefore reaches 70 above
    // the chin at 440 and no gap opens under the face.
    sticker(cr, 510, 380, pal::skin, pal::skinShade, 3);
    // The top edge of the shoulders runs from x 340 to 432, exactly the width of the neck, so the
    // two skin shapes join without a step.
    cairo_move_to(cr, 90, 90);
    cairo_curve_to(cr, 100, 330, 200, 390, 340, 420);
    cairo_line_to(cr, 432, 420);
    cairo_curve_to(cr, 572, 390, 672, 330, 682, 90);
    cairo_close_path(cr);
    sticker(cr, 420, 90, pal::skin, pal::skinShade, 3);
    // The robe goes over the skin, and its V from (300, 385) down to (386, 250) and up to (472,
    // 385) leaves the chest showing.
    cairo_move_to(cr, 90, 90);
    cairo_curve_to(cr, 100, 270, 160, 340, 300, 385);
    cairo_line_to(cr, 386, 250);
    cairo_line_to(cr, 472, 385);
    cairo_curve_to(cr, 612, 340, 672, 270, 682, 90);
    cairo_close_path(cr);
    sticker(cr, 385, 90, pal::white, hex(0xe8dcf6), 4);
    // towelling texture and collar piping
    for (int i = 0; i < 9; ++i) {
        double x = 130 + i * 64;
        cairo_move_to(cr, x, 110);
        cairo_line_to(cr, x + 10, 280);
    }
    setColor(cr, withAlpha(pal::lavender, 0.25));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The piping repeats the three points of the robe's V to cover its edge, so a change to the
    // neckline has to be made in both places.
    cairo_move_to(cr, 300, 385);
    cairo_line_to(cr, 386, 250);
    cairo_line_to(cr, 472, 385);
    setColor(cr, pal::pink);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    // Both loops of the bow start and end at the tip of the V, one mirrored by side, and being
    // drawn last they cover the corner of the piping.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, 386, 250);
        cairo_curve_to(cr, 386 + side * 30, 275, 386 + side * 50, 262, 386 + side * 46, 236);
        cairo_curve_to(cr, 386 + side * 40, 220, 386 + side * 20, 232, 386, 250);
        sticker(cr, 275, 220, pal::pink, pal::rose, 2.5);
    }
}

void headTowel(Canvas& c) {
    cairo_t* cr = c.cr;
    designFrame(c, 381, 744, 1, 0.87);
    // Wrapped high over the hair: its lower edge stays above the forehead's pimples (the highest at
    // y 710, 18 across) and their markers, drawn under it.
    cairo_move_to(cr, 180, 758);
    // The towel rises to 832, 20 over the top of the face at 812, and is wider than the face, 180
    // to 586 against 233 to 535, so no bare scalp shows around it. Its two lower curves meet at
    // 740, the lowest point of the edge.
    cairo_curve_to(cr, 170, 812, 260, 832, 384, 832);
    cairo_curve_to(cr, 508, 832, 598, 812, 586, 758);
    cairo_curve_to(cr, 540, 744, 460, 740, 384, 740);
    cairo_curve_to(cr, 300, 740, 226, 744, 180, 758);
    cairo_close_path(cr);
    sticker(cr, 832, 740, pal::white, hex(0xd8f0ff), 4);
    // The three folds get shorter as they go up, starting at x 200, 220 and 240 and ending at 570,
    // 556 and 542, to follow the towel as it narrows.
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 200 + i * 20, 762 + i * 20);
        cairo_curve_to(cr, 300, 756 + i * 22, 470, 762 + i * 20, 570 - i * 14, 772 + i * 18);
    }
    setColor(cr, withAlpha(hex(0x9ccbe8), 0.7));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, 380, 743);
    cairo_curve_to(cr, 410, 770, 440, 800, 430, 830);
    setColor(cr, withAlpha(pal::outline, 0.5));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void dirt(Canvas& c, double px, double py, unsigned seed, int count) {
    cairo_t* cr = c.cr;
    // The scale is 1 here, so px - c.w / 2 is the canvas's left edge in design points. px and py
    // must match the place where the sprite is put, or the clean zones below miss the eyes and
    // lips.
    designFrame(c, px, py);
    // count is the number of tries, not of spots: a try that lands in a clean zone is dropped and
    // not repeated.
    for (int i = 0; i < count; ++i) {
        // Both canvas sides must be longer than 60, since a remainder by zero is undefined. The
        // margin of 30 exceeds the largest radius, 25, so no spot is cut by the edge.
        double x = px - c.w / 2.0 + 30 + nextRandom(seed) % (c.w - 60);
        double y = py - c.h / 2.0 + 30 + nextRandom(seed) % (c.h - 60);
        // keep the eyes and lips clean
        if (std::abs(y - kEyeY) < 34 && (std::abs(x - kEyeLX) < 50 || std::abs(x - kEyeRX) < 50)) continue;
        // A skipped try has drawn two random numbers and a painted one draws three. Changing a
        // zone or the order of the draws therefore also moves and resizes the spots that come
        // later.
        if (std::abs(y - 503) < 28 && std::abs(x - 385) < 50) continue;
        double r = 10 + nextRandom(seed) % 16;
        ellipse(cr, x, y, r, r * 0.7);
        setRadial(cr, x, y, r, hex(0x8a6a4a, 0.55), hex(0x8a6a4a, 0.0));
        cairo_fill(cr);
        ellipse(cr, x + r * 0.3, y - r * 0.2, r * 0.25, r * 0.25);
        setColor(cr, hex(0x6e5238, 0.45));
        cairo_fill(cr);
    }
}

void pouches(Canvas& c, Rgba colour, bool puffy) {
    cairo_t* cr = c.cr;
    designFrame(c, 383, 605);
    for (double x : {kEyeLX, kEyeRX}) {
        // This puts y at 584, under the lower edge of the eye. Everything below is set from it, so
        // the pouches follow the eye constants.
        double y = kEyeY - kEyeRy - 6;
        cairo_move_to(cr, x - kEyeRx + 4, y + 10);
        // The crescent's corners are at 594 and its upper edge dips to 583.5. The lower edge dips
        // to 573, or to 568.5 when puffy, which makes it 10.5 or 15 thick in the middle.
        cairo_curve_to(cr, x - kEyeRx * 0.4, y - (puffy ? 24 : 18), x + kEyeRx * 0.4, y - (puffy ? 24 : 18),
                       x + kEyeRx - 4, y + 10);
        cairo_curve_to(cr, x + kEyeRx * 0.3, y - 4, x - kEyeRx * 0.3, y - 4, x - kEyeRx + 4, y + 10);
        cairo_close_path(cr);
        setColor(cr, colour);
        cairo_fill(cr);
        if (puffy) {
            // The crease of a puffy pouch dips to 569.5, just inside its lower edge, and is
            // stroked over the fill.
            cairo_move_to(cr, x - kEyeRx * 0.6, y - 4);
            cairo_curve_to(cr, x - kEyeRx * 0.2, y - 18, x + kEyeRx * 0.2, y - 18, x + kEyeRx * 0.6, y - 4);
            setColor(cr, withAlpha(hex(0x8a5a70), 0.6));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
    }
}

void browHair(Canvas& c, int side, int i) {
    cairo_t* cr = c.cr;
    // Odd and even hairs bend opposite ways, and so do the two sides: side 1 gives 3 for hair 1
    // and -3 for hair 2, and side -1 the reverse. The hair is drawn in pixels from the root at the
    // bottom to the tip at the top, 3 clear of the edges so that the round caps fit.
    double lean = (i % 2 ? 1 : -1) * side * 3;
    cairo_move_to(cr, c.w / 2.0 - lean, c.h - 3);
    cairo_curve_to(cr, c.w / 2.0 + lean * 2, c.h * 0.6, c.w / 2.0 - lean, c.h * 0.3, c.w / 2.0 + lean, 3);
    setColor(cr, hex(0x3b1f12));
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void mask(Canvas& c, double sx, Rgba top, Rgba bottom, bool foam) {
    cairo_t* cr = c.cr;
    designFrame(c, 384, 600, sx, 0.9);
    // The face outline is shrunk about (384, 640), so the mask leaves a rim of skin: y 440 to 812
    // becomes 454 to 800. Cairo stores path points already transformed and does not save the path,
    // so restore brings back the plain design frame for the gradient while the small outline
    // stays.
    cairo_save(cr);
    cairo_translate(cr, 384, 640);
    cairo_scale(cr, 0.97, 0.93);
    cairo_translate(cr, -384, -640);
    facePath(cr);
    cairo_restore(cr);
    setVertical(cr, 790, 440, top, bottom);
    // The path has to survive the fill because the clip below uses it.
    cairo_fill_preserve(cr);
    // The save is there for the clip: the bubbles of the rim further down must reach outside the
    // mask, and restore is what lifts the clip.
    cairo_save(cr);
    cairo_clip(cr);
    for (int i = 0; i < 40; ++i) {
        // Steps that don't divide the range evenly scatter the dabs without random numbers, so the
        // picture is the same every time. For i = 5, 356.5 mod 290 gives x 306.5, 239.5 mod 330
        // gives y 689.5 and 26.5 mod 14 gives r 20.5.
        double x = 240 + std::fmod(i * 71.3, 290), y = 450 + std::fmod(i * 47.9, 330),
               r = 8 + std::fmod(i * 5.3, 14);
        ellipse(cr, x, y, r, r);
        setColor(cr, foam ? withAlpha(hex(0xdff1ff), 0.9) : withAlpha(lighter(bottom, 0.35), 0.7));
        cairo_fill_preserve(cr);
        setColor(cr, foam ? withAlpha(hex(0xa9cde8), 0.8) : withAlpha(darker(bottom, 0.15), 0.6));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    if (foam) {
        // Foam gets 18 balls, one every 20 degrees, with radii 16, 21 and 26 in turn. They
        // straddle the outline: the first is centred at x 534, while the mask ends at about 530,
        // so its smooth edge is broken up.
        for (int i = 0; i < 18; ++i) {
            double a = i * 2 * M_PI / 18, x = 384 + std::cos(a) * 150, y = 625 + std::sin(a) * 180,
                   r = 16 + (i % 3) * 5;
            ellipse(cr, x, y, r, r);
            setRadial(cr, x - 4, y + 4, r, pal::white, hex(0xe3f4ff));
            cairo_fill(cr);
        }
    }
}

void waterDrops(Canvas& c) {
    cairo_t* cr = c.cr;
    for (int i = 0; i < 22; ++i) {
        // The extra (i % 4) * 19 breaks up the rows that a single step would form. Centres keep 24
        // from the edges, and s stays below 16, so even the tip, 1.5 * s above the centre, is
        // inside the canvas.
        double x = 24 + std::fmod(i * 89.7, c.w - 48), y = 24 + std::fmod(i * 53.3 + (i % 4) * 19, c.h - 48);
        double s = 9 + std::fmod(i * 3.7, 7);
        // The outline runs from the tip down the right side, round the lower half circle and back
        // up the left. With y down, an arc from 0 to pi passes through the bottom, and it begins
        // where the first curve ends, so no stray line joins them.
        cairo_move_to(cr, x, y - s * 1.5);
        cairo_curve_to(cr, x + s * 0.4, y - s * 0.6, x + s, y, x + s, y + s * 0.3);
        cairo_arc(cr, x, y + s * 0.3, s, 0, M_PI);
        cairo_curve_to(cr, x - s, y, x - s * 0.4, y - s * 0.6, x, y - s * 1.5);
        setVertical(cr, y - s * 1.5, y + s * 1.3, hex(0xeaf9ff, 0.85), hex(0x6cc8f0, 0.85));
        cairo_fill_preserve(cr);
        setColor(cr, withAlpha(hex(0x3a8fc0), 0.8));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        ellipse(cr, x - s * 0.35, y + s * 0.1, s * 0.22, s * 0.3);
        setColor(cr, withAlpha(pal::white, 0.9));
        cairo_fill(cr);
    }
}

// ---- Background and shelf ----------------------------------------------------------------------

void spaBackground(Canvas& c) {
    cairo_t* cr = c.cr;
    setVertical(cr, 0, c.h, hex(0xd4f5ea), hex(0xa8e6d4));
    cairo_paint(cr);
    setColor(cr, withAlpha(pal::white, 0.55));
    cairo_set_line_width(cr, 3);
    // The last row of uprights runs from 832 to 896, past the floor line at 880, so the floor
    // tiles have to be painted after the wall.
    for (int y = 0; y < 880; y += 64) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, c.w, y);
    }
    for (int y = 0; y < 880; y += 64) {
        // Odd rows start half a tile, 32, further right, which staggers the joints like brickwork.
        for (int x = (y / 64) % 2 ? 32 : 0; x < c.w; x += 64) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + 64);
        }
    }
    // All the joints go into one stroke, because the white is half transparent and separate
    // strokes would be brighter where they cross.
    cairo_stroke(cr);
    // round window with bamboo, pebbles, candles and plants
    ellipse(cr, 384, 230, 200, 180);
    sticker(cr, 50, 410, hex(0xfff3d6), hex(0xe7c48e), 5);
    // The pane is 22 smaller than the frame on every side, and that ring is what remains visible
    // of the frame.
    ellipse(cr, 384, 230, 178, 158);
    setVertical(cr, 72, 388, hex(0xc8ecff), hex(0xfff3fa));
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
        double x = 260 + i * 80;
        roundedRect(cr, x, 90, 18, 300, 9);
        sticker(cr, 90, 390, hex(0xa8dc8a), hex(0x6fb35a), 2.5);
        // The knots at y 165, 240 and 315 divide the 300 high stalk into four equal parts.
        for (int k = 1; k < 4; ++k) {
            cairo_move_to(cr, x, 90 + k * 75);
            cairo_line_to(cr, x + 18, 90 + k * 75);
        }
        setColor(cr, hex(0x4f8a40));
        cairo_stroke(cr);
        leafShape(cr, x + 16, 130 + i * 40, 50, -0.4, pal::leaf);
    }
    for (int side = 0; side < 2; ++side) {
        double x = side ? 690 : 78;
        // The eight leaves fan from 1.0 radian left of upright to 0.96 right of it. Their bases at
        // y 780 lie below the pot's rim at 770, so the pot must be drawn after them to hide the
        // stems.
        for (int i = 0; i < 8; ++i)
            leafShape(cr, x, 780, 110, -M_PI / 2 - 1.0 + i * 0.28,
                      i % 2 ? pal::leaf : darker(pal::leaf, 0.12));
        roundedRect(cr, x - 46, 770, 92, 100, 18);
        sticker(cr, 770, 870, hex(0xfff3f8), pal::pink, 4);
        for (int k = 0; k < 2; ++k) {
            // The candles stand on the inner side of each pot: at x 168 and 198 on the left, and
            // at 600 and 630 on the right.
            double cx = x + (side ? -90 : 90) + k * 30;
            roundedRect(cr, cx - 12, 830, 24, 40, 6);
            sticker(cr, 830, 870, pal::white, pal::cream, 2.5);
            ellipse(cr, cx, 818, 6, 10);
            setRadial(cr, cx, 818, 14, hex(0xfff8c0), hex(0xffb347));
            cairo_fill(cr);
        }
    }
    floorTiles(cr, 880, c.w, c.h, hex(0xf0fff9), hex(0xb8e8d8));
    for (int i = 0; i < 12; ++i) {
        double x = 60 + i * 60;
        sparkle(cr, x, 470 + (i % 3) * 120, 8, withAlpha(pal::white, 0.7));
    }
}

void spaShelf(Canvas& c) {
    cairo_t* cr = c.cr;
    shelfPanel(c, hex(0xe9d4b8), hex(0xc9a27a), hex(0xfff5e6), hex(0xe9d4b8));
    // wood grain below the rail
    for (int i = 0; i < 7; ++i) {
        cairo_move_to(cr, 20, 60 + i * 18);
        cairo_line_to(cr, c.w - 20, 60 + i * 18);
    }
    setColor(cr, withAlpha(hex(0xa97f55), 0.35));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// ---- Tools --------------------------------------------------------------------------------------

void pumpBottle(Canvas& c) {
    cairo_t* cr = c.cr;
    // Positions are fractions of the canvas, while corner radii and line widths stay in pixels.
    // Parts overlap slightly, such as the neck down to 0.34 over the bottle from 0.32, so the
    // drawing order decides which edge shows.
    double w = c.w, h = c.h;
    roundedRect(cr, w * 0.12, h * 0.32, w * 0.76, h * 0.64, 24);
    sticker(cr, h * 0.32, h * 0.96, hex(0xffd6e6), hex(0xf27aa6), 4);
    roundedRect(cr, w * 0.36, h * 0.2, w * 0.28, h * 0.14, 5);
    sticker(cr, h * 0.2, h * 0.34, pal::white, pal::silver, 3);
    // The stem and the spout are gathered in one path and coloured together, with one gradient
    // over both.
    roundedRect(cr, w * 0.44, h * 0.06, w * 0.12, h * 0.16, 4);
    roundedRect(cr, w * 0.44, h * 0.04, w * 0.44, h * 0.07, 4);
    sticker(cr, h * 0.04, h * 0.22, pal::white, pal::silver, 3);
    roundedRect(cr, w * 0.22, h * 0.52, w * 0.56, h * 0.26, 10);
    sticker(cr, h * 0.52, h * 0.78, pal::white, pal::cream, 3);
    flower(cr, w * 0.5, h * 0.65, w * 0.15, pal::pink, pal::gold, 5);
    gloss(cr, w * 0.3, h * 0.45, w * 0.08, h * 0.08);
}

void sponge(Canvas& c) {
    cairo_t* cr = c.cr;
    roundedRect(cr, 8, 10, c.w - 16, c.h - 20, 30);
    sticker(cr, 10, c.h - 10, hex(0xffc2d9), hex(0xf27aa6), 4);
    for (int i = 0; i < 14; ++i) {
        double x = 22 + std::fmod(i * 37.1, c.w - 44), y = 22 + std::fmod(i * 23.3, c.h - 44),
               r = 3 + std::fmod(i * 1.7, 4);
        ellipse(cr, x, y, r, r * 0.8);
    }
    // The holes are filled in one go, since with a half transparent colour separate fills would
    // darken wherever two overlap.
    setColor(cr, withAlpha(hex(0xc94f7f), 0.5));
    cairo_fill(cr);
    gloss(cr, c.w * 0.4, 22, c.w * 0.28, 7);
}

void creamJar(Canvas& c) {
    cairo_t* cr = c.cr;
    double w = c.w, h = c.h;
    roundedRect(cr, w * 0.1, h * 0.35, w * 0.8, h * 0.6, 20);
    sticker(cr, h * 0.35, h * 0.95, pal::white, hex(0xd7f2e6), 4);
    // The ellipse is centred on the jar's top edge at 0.35 and hides it, which turns a flat
    // rectangle into an open jar seen from above.
    ellipse(cr, w * 0.5, h * 0.35, w * 0.4, h * 0.12);
    sticker(cr, h * 0.23, h * 0.47, hex(0xb6f0a8), hex(0x62c06a), 3.5);
    for (int i = 0; i < 3; ++i) {
        // From pi to 2 pi with y down is the upper half of a circle. Cairo links an arc to the
        // current point with a straight line, so the three bumps join into one wavy stroke.
        cairo_arc(cr, w * (0.35 + 0.15 * i), h * 0.33, 8, M_PI, 2 * M_PI);
    }
    setColor(cr, withAlpha(pal::white, 0.7));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    leafShape(cr, w * 0.35, h * 0.68, w * 0.3, -0.3, pal::leaf);
    gloss(cr, w * 0.25, h * 0.55, w * 0.06, h * 0.12);
}

void applier(Canvas& c) {
    cairo_t* cr = c.cr;
    double w = c.w, h = c.h;
    roundedRect(cr, w * 0.36, h * 0.3, w * 0.28, h * 0.66, 10);
    sticker(cr, h * 0.3, h * 0.96, pal::lavender, darker(pal::lavender, 0.25), 3.5);
    cairo_move_to(cr, w * 0.2, h * 0.3);
    cairo_curve_to(cr, w * 0.15, h * 0.1, w * 0.4, h * 0.02, w * 0.5, h * 0.02);
    cairo_curve_to(cr, w * 0.6, h * 0.02, w * 0.85, h * 0.1, w * 0.8, h * 0.3);
    cairo_close_path(cr);
    sticker(cr, h * 0.02, h * 0.3, hex(0xb6f0a8), hex(0x62c06a), 3.5);
    roundedRect(cr, w * 0.3, h * 0.27, w * 0.4, h * 0.06, 4);
    // Both colours are the same, so the gradient range of 0 to 1 has no effect. The band covers
    // the seam at 0.3 where the head meets the handle.
    sticker(cr, 0, 1, pal::silver, pal::silver, 2.5);
}

void bowl(Canvas& c, Rgba top, Rgba bottom) {
    cairo_t* cr = c.cr;
    double w = c.w, h = c.h;
    cairo_move_to(cr, 8, h * 0.35);
    cairo_curve_to(cr, 14, h * 0.95, w - 14, h * 0.95, w - 8, h * 0.35);
    cairo_close_path(cr);
    sticker(cr, h * 0.35, h * 0.95, top, bottom, 4);
    // The opening is as wide as the bowl, 8 in from either side, and is drawn second to cover its
    // straight top edge.
    ellipse(cr, w / 2.0, h * 0.35, w / 2.0 - 8, h * 0.16);
    sticker(cr, h * 0.2, h * 0.5, lighter(top, 0.5), top, 3.5);
    for (int i = 0; i < 4; ++i) {
        heartPath(cr, w * (0.25 + 0.17 * i), h * 0.68, 14);
        setColor(cr, withAlpha(pal::white, 0.6));
        cairo_fill(cr);
    }
}

void cucumber(Canvas& c) {
    cairo_t* cr = c.cr;
    double cx = c.w / 2.0, cy = c.h / 2.0, rx = c.w / 2.0 - 4, ry = c.h / 2.0 - 4;
    ellipse(cr, cx, cy, rx, ry);
    sticker(cr, cy - ry, cy + ry, hex(0x62b04a), hex(0x3f8a34), 3);
    ellipse(cr, cx, cy, rx * 0.86, ry * 0.86);
    setRadial(cr, cx, cy, rx, hex(0xf0ffd8), hex(0xb9e69a));
    cairo_fill(cr);
    for (int i = 0; i < 8; ++i) {
        double a = i * 2 * M_PI / 8;
        // Eight seeds lie 45 degrees apart on a ring at 0.45 of the slice, which is scaled by rx
        // and ry separately so that it keeps the shape of the canvas.
        ellipse(cr, cx + std::cos(a) * rx * 0.45, cy + std::sin(a) * ry * 0.45, 4, 6);
    }
    setColor(cr, withAlpha(hex(0x8ccc6a), 0.9));
    cairo_fill(cr);
    gloss(cr, cx - rx * 0.3, cy - ry * 0.45, rx * 0.3, ry * 0.15, 0.5);
}

void patch(Canvas& c, int side) {
    cairo_t* cr = c.cr;
    double w = c.w, h = c.h;
    cairo_save(cr);
    if (side > 0) {
        // The shift by w must accompany the flip: together they take x to w - x, so 6 becomes w -
        // 6, while the flip alone would put the drawing outside the canvas on the left.
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_move_to(cr, 6, h * 0.3);
    cairo_curve_to(cr, w * 0.3, h * 0.15, w * 0.7, h * 0.1, w - 6, h * 0.2);
    cairo_curve_to(cr, w * 0.85, h * 0.85, w * 0.3, h * 0.95, 6, h * 0.3);
    cairo_close_path(cr);
    sticker(cr, h * 0.1, h * 0.95, hex(0xfff0a8), hex(0xf5c04a), 3);
    for (int i = 0; i < 4; ++i)
        sparkle(cr, w * (0.25 + 0.15 * i), h * (0.45 + 0.08 * (i % 2)), 5, withAlpha(pal::white, 0.9));
    cairo_restore(cr);
}

void towel(Canvas& c, bool inUse) {
    cairo_t* cr = c.cr;
    double w = c.w, h = c.h;
    if (inUse) {
        cairo_move_to(cr, 10, 20);
        cairo_curve_to(cr, w * 0.4, 5, w * 0.6, 30, w - 10, 14);
        cairo_curve_to(cr, w - 20, h * 0.5, w - 5, h * 0.7, w - 14, h - 10);
        cairo_curve_to(cr, w * 0.6, h - 25, w * 0.4, h - 5, 12, h - 16);
        cairo_curve_to(cr, 22, h * 0.6, 5, h * 0.4, 10, 20);
        cairo_close_path(cr);
        sticker(cr, 0, h, pal::white, pal::sky, 4);
    } else {
        for (int k = 0; k < 3; ++k) {
            // Each fold is 8 higher than the step to the next, so neighbours overlap and no gap
            // shows. With h = 204 the step is 60 and the height 68, and the last fold ends at 200,
            // 4 above the bottom.
            roundedRect(cr, 10, 12 + k * (h - 24) / 3.0, w - 20, (h - 24) / 3.0 + 8, 14);
            sticker(cr, 0, h, pal::white, k % 2 ? pal::sky : pal::blush, 4);
        }
    }
    // The stripe and hearts come after both branches, so the folded and the spread towel carry the
    // same pattern.
    cairo_rectangle(cr, 16, h * 0.72, w - 32, 8);
    setColor(cr, withAlpha(pal::pink, 0.7));
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        heartPath(cr, 30 + i * (w - 60) / 4.0, h * 0.4, 12);
        setColor(cr, withAlpha(pal::pink, 0.55));
        cairo_fill(cr);
    }
}

void acneRemover(Canvas& c) {
    cairo_t* cr = c.cr;
    // the loop tip sits 110 left and 20 below the picture centre, where the game puts the hit point
    double tipX = c.w / 2.0 - 110, tipY = c.h / 2.0 + 20;
    cairo_move_to(cr, tipX + 16, tipY - 4);
    cairo_line_to(cr, c.w - 20, c.h / 2.0 - 12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    outlinedStroke(cr, 12, pal::silver, 6);
    roundedRect(cr, c.w / 2.0 - 20, c.h / 2.0 - 30, 120, 30, 15);
    sticker(cr, c.h / 2.0 - 30, c.h / 2.0, pal::pink, pal::rose, 3.5);
    gloss(cr, c.w / 2.0 + 30, c.h / 2.0 - 22, 40, 4, 0.7);
    // The loop is centred exactly on the tip and stroked rather than filled, so the spot under it
    // can be seen through it.
    ellipse(cr, tipX, tipY, 15, 15);
    outlinedStroke(cr, 9, pal::silver, 5);
}

void plucker(Canvas& c, bool closed) {
    cairo_t* cr = c.cr;
    // tweezers from the lower right to the tips 80 left and 80 above the centre
    double tx = c.w / 2.0 - 80, ty = c.h / 2.0 - 80, bx = c.w - 22, by = c.h - 22;
    double spread = closed ? 2 : 16;
    for (int side = -1; side <= 1; side += 2) {
        // (-0.707, 0.707) is a unit vector at right angles to the diagonal, so spread is the bulge
        // of an arm in pixels. At the tip 0.4 of it is left: the tips are 12.8 apart when open (2
        // * 16 * 0.4) and 1.6 when closed.
        double nx = -0.707 * side * spread, ny = 0.707 * side * spread;
        cairo_move_to(cr, bx, by);
        cairo_curve_to(cr, bx - 40 + nx, by - 40 + ny, tx + 40 + nx, ty + 40 + ny, tx + nx * 0.4,
                       ty + ny * 0.4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        outlinedStroke(cr, 14, side < 0 ? hex(0xffb3d0) : hex(0xf27aa6), 8);
    }
    // The gold disc goes on top of both arms to cover the point where they meet.
    ellipse(cr, bx - 6, by - 6, 12, 12);
    sticker(cr, by - 18, by + 6, pal::gold, hex(0xd08a1f), 3);
    for (int i = 0; i < 3; ++i) {
        heartPath(cr, bx - 50 - i * 28, by - 50 - i * 28, 10);
        setColor(cr, withAlpha(pal::white, 0.8));
        cairo_fill(cr);
    }
    // The closed tweezers hold a plucked hair in the colour and width that browHair uses.
    if (closed) {
        cairo_move_to(cr, tx - 2, ty - 2);
        cairo_line_to(cr, tx - 12, ty - 22);
        setColor(cr, hex(0x3b1f12));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

void spaShowerHanging(Canvas& c) {
    cairo_t* cr = c.cr;
    double cx = c.w / 2.0;
    // head at the top, the handle below, the hose down out of the picture
    cairo_move_to(cr, cx, 120);
    // The hose starts at y 120, behind the handle that spans 70 to 140, and is therefore drawn
    // first. It ends at the canvas edge, so it is cut there instead of showing a rounded end.
    cairo_curve_to(cr, cx + 40, 220, cx - 40, 320, cx + 10, c.h);
    outlinedStroke(cr, 16, pal::silver, 10);
    roundedRect(cr, cx - 16, 70, 32, 70, 12);
    sticker(cr, 70, 140, pal::silver, hex(0x8f9bb3), 4);
    ellipse(cr, cx, 56, 50, 40);
    sticker(cr, 16, 96, pal::white, pal::silver, 4);
    ellipse(cr, cx, 56, 36, 28);
    setColor(cr, hex(0x9fb0c8));
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
        double a = i * M_PI / 3;
        ellipse(cr, cx + std::cos(a) * 18, 56 + std::sin(a) * 13, 3, 3);
    }
    setColor(cr, hex(0x3c6fb0));
    cairo_fill(cr);
    gloss(cr, cx - 16, 36, 16, 6);
}

// ---- Clock ----------------------------------------------------------------------------------------

void clock(Canvas& c) {
    cairo_t* cr = c.cr;
    // dial centre 22 below the picture centre: the game puts the centre cap at (384, 490)
    double cx = c.w / 2.0, cy = c.h / 2.0 + 22, r = 145;
    // The bells and legs reach under the pink rim: a leg starts about 153 from the dial centre and
    // the rim's radius is 161. They must be drawn before it so that their inner ends are hidden.
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, cx + side * 100, cy - 140, 52, 36);
        sticker(cr, cy - 176, cy - 104, pal::gold, hex(0xd08a1f), 4);
        cairo_move_to(cr, cx + side * 95, cy + 120);
        cairo_line_to(cr, cx + side * 130, cy + 178);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        outlinedStroke(cr, 14, pal::gold, 7);
    }
    roundedRect(cr, cx - 14, cy - r - 30, 28, 30, 8);
    sticker(cr, cy - r - 30, cy - r, pal::gold, hex(0xd08a1f), 3);
    ellipse(cr, cx, cy, r + 16, r + 16);
    sticker(cr, cy - r, cy + r, hex(0xffa6c9), hex(0xf0508a), 5);
    ellipse(cr, cx, cy, r - 4, r - 4);
    radialSticker(cr, cx, cy - 30, r, pal::white, hex(0xfff0f6), 3);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6, rr = r - 22;
        // The angle starts at twelve and goes clockwise, hence the sine for x and the minus cosine
        // for y, which points down. For i = 3 the mark is 123 to the right at the height of the
        // centre, where the 3 belongs.
        double x = cx + std::sin(a) * rr, y = cy - std::cos(a) * rr;
        // Quarter marks get the numerals 12, 3, 6 and 9, with index 0 written as 12; the other
        // eight are hearts.
        if (i % 3 == 0) {
            TextStyle t;
            t.family = "Noto Sans";
            t.size = 34;
            textPath(cr, std::to_string(i == 0 ? 12 : i), t, x, y, 50);
            setColor(cr, pal::outline);
            cairo_fill(cr);
        } else {
            heartPath(cr, x, y, 16);
            setColor(cr, pal::pink);
            cairo_fill(cr);
        }
    }
    gloss(cr, cx - 40, cy - 90, 60, 22, 0.5);
}

} // namespace

// Registering draws nothing; it stores a function under each picture name, to be called with a
// canvas later. Functions that take more than the canvas are wrapped in lambdas that fix the extra
// values. The names are keys exactly as spelled, so correcting a spelling would register a
// different picture.
void addSpaPictures(Registry& r) {
    r["Spa_bg1.png"] = spaBackground;
    r["char1_body.png"] = body;
    r["char1_face.png"] = face;
    r["char1_eyeback.png"] = eyeWhites;
    r["char1_eyeball_L.png"] = iris;
    r["char1_eyeball_R.png"] = iris;
    r["char1_ear_L.png"] = [](Canvas& c) { ear(c, -1); };
    r["char1_ear_R.png"] = [](Canvas& c) { ear(c, 1); };
    r["char1_eye_ani_1.png"] = [](Canvas& c) { eyelids(c, false); };
    r["char1_eye_ani_3.png"] = [](Canvas& c) { eyelids(c, true); };
    r["char1_lips.png"] = lips;
    r["char1_eyebrow.png"] = eyebrows;
    r["Charecter_Towel.png"] = headTowel;
    // The two dirt pictures have their own centres, seeds and counts. dirt takes the seed by
    // value, so a redraw starts again from the number given here.
    r["Spa_dirt_face1.png"] = [](Canvas& c) { dirt(c, 377, 590, 11u, 26); };
    r["Spa_dirty_face2.png"] = [](Canvas& c) { dirt(c, 396, 664, 23u, 20); };
    r["Spa_pimple.png"] = [](Canvas& c) {
        double cx = c.w / 2.0, cy = c.h / 2.0, rr = c.w / 2.0 - 2;
        setRadial(c.cr, cx, cy, rr, hex(0xff6f7f, 0.95), hex(0xff9aa8, 0.0));
        // The whole canvas is painted rather than a circle, because the glow has already faded to
        // alpha 0 at rr, 2 inside the edge.
        cairo_paint(c.cr);
        ellipse(c.cr, cx, cy, rr * 0.45, rr * 0.45);
        setRadial(c.cr, cx - 2, cy - 2, rr * 0.5, hex(0xfff2c0), hex(0xf05a70));
        cairo_fill(c.cr);
    };
    r["Spa_pouch1.png"] = [](Canvas& c) { pouches(c, hex(0x8a5aa8, 0.6), false); };
    r["Spa_pouch2.png"] = [](Canvas& c) { pouches(c, hex(0xb07a88, 0.7), true); };
    for (int i = 1; i <= 4; ++i) {
        // i is captured by value because the lambda is called after the loop has ended, when a
        // reference to i would be dangling. The Right names take side -1 here, unlike the ears,
        // where L does; side only sets which way the hair bends.
        r["Spa_Eye_Right_hair" + std::to_string(i) + ".png"] = [i](Canvas& c) { browHair(c, -1, i); };
        r["Spa_Eye_left_hair" + std::to_string(i) + ".png"] = [i](Canvas& c) { browHair(c, 1, i); };
    }
    r["Spa_foam.png"] = [](Canvas& c) {
        // only a hit area (drawn behind the background); faint foam in case it is ever shown
        for (int i = 0; i < 30; ++i) {
            double x = 30 + std::fmod(i * 83.1, c.w - 60), y = 30 + std::fmod(i * 57.7, c.h - 60);
            ellipse(c.cr, x, y, 18, 18);
        }
        setColor(c.cr, withAlpha(pal::white, 0.3));
        cairo_fill(c.cr);
    };
    r["Spa_view_pannel1.png"] = spaShelf;
    r["Shower2small (2).png"] = spaShowerHanging;
    r["Shower2Big.png"] = [](Canvas& c) {
        cairo_t* cr = c.cr;
        // the hand shower of the salon, head at the left spraying down
        double w = c.w, h = c.h * 0.6;
        cairo_save(cr);
        // The shower gets the upper 0.6 of the canvas, which leaves the rest for the water. The
        // height it returns is where the jets are hung from.
        double hy = handShowerBody(cr, w, h);
        for (int i = 0; i < 9; ++i) {
            double t = i / 8.0;
            // The nine jets start within 15 of x = w * 0.2 and end within 55 of it, so they fan
            // out, and i % 3 staggers their lower ends by 14.
            cairo_move_to(cr, w * 0.2 + (t - 0.5) * 30, hy + h * 0.2);
            cairo_line_to(cr, w * 0.2 + (t - 0.5) * 110, c.h - 10 - (i % 3) * 14);
        }
        waterJets(cr);
        cairo_restore(cr);
    };
    r["spa_bottle_1.png"] = pumpBottle;
    r["spongue.png"] = sponge;
    r["Foam_Mask.png"] = [](Canvas& c) { mask(c, 1.04, hex(0xffffff, 0.96), hex(0xe9f6ff, 0.96), true); };
    r["Cream_Mask.png"] = [](Canvas& c) { mask(c, 1.01, hex(0xc9f2b4, 0.95), hex(0x8fd68a, 0.95), false); };
    r["Spa_Cream_1.png"] = creamJar;
    r["Cream_applier.png"] = applier;
    r["Eye_mask_Bowl.png"] = [](Canvas& c) { bowl(c, hex(0xb9e7ff), hex(0x5fb3e0)); };
    r["Pach_Bowl.png"] = [](Canvas& c) { bowl(c, hex(0xffd6e6), hex(0xf27aa6)); };
    r["Spa_eye_Mask_left.png"] = cucumber;
    r["Spa_eye_Mask_right.png"] = cucumber;
    r["Spa_Pach_left.png"] = [](Canvas& c) { patch(c, -1); };
    r["Spa_Pach_right.png"] = [](Canvas& c) { patch(c, 1); };
    r["Spa_Towel_Unuse.png"] = [](Canvas& c) { towel(c, false); };
    r["Spa_Towel_Use.png"] = [](Canvas& c) { towel(c, true); };
    r["Spa_water_drops.png"] = waterDrops;
    r["Spa_Acne_Remover.png"] = acneRemover;
    r["Spa_Hair_Plucker_Unuse.png"] = [](Canvas& c) { plucker(c, false); };
    r["Spa_Hair_Plucker_Inuse.png"] = [](Canvas& c) { plucker(c, true); };
    r["Clock.png"] = clock;
    r["Middle_Circle.png"] = [](Canvas& c) {
        ellipse(c.cr, c.w / 2.0, c.h / 2.0, c.w / 2.0 - 3, c.h / 2.0 - 3);
        sticker(c.cr, 0, c.h, pal::gold, hex(0xd08a1f), 3);
        gloss(c.cr, c.w * 0.42, c.h * 0.35, c.w * 0.2, c.h * 0.1);
    };
    r["Hour_hand.png"] = [](Canvas& c) {
        cairo_t* cr = c.cr;
        double cx = c.w / 2.0;
        // The hand points straight up with its tip at y 6. The curve's control heights of 30 and
        // 60 are pixels, so the canvas has to be taller than that for the outline to keep its
        // shape.
        cairo_move_to(cr, cx, 6);
        cairo_curve_to(cr, cx + 12, 30, cx + 8, 60, cx + 5, c.h - 4);
        cairo_line_to(cr, cx - 5, c.h - 4);
        cairo_curve_to(cr, cx - 8, 60, cx - 12, 30, cx, 6);
        sticker(cr, 0, c.h, pal::lavender, hex(0x6b4aa8), 3);
    };
    r["Minute_hand.png"] = [](Canvas& c) {
        cairo_t* cr = c.cr;
        // pivot at the bottom centre (415, 477); the dial centre is 31 left and 13 above it
        double bx = c.w / 2.0 - 31, by = c.h - 13;
        // The hand leans slightly: its base is centred on bx and its tip on bx + 8, where the
        // heart is centred too. It narrows from 10 to 8 on the way up.
        cairo_move_to(cr, bx - 5, by);
        cairo_line_to(cr, bx + 4, 10);
        cairo_line_to(cr, bx + 12, 10);
        cairo_line_to(cr, bx + 5, by);
        cairo_close_path(cr);
        sticker(cr, 0, c.h, pal::pink, pal::rose, 3);
        heartPath(cr, bx + 8, 16, 18);
        sticker(cr, 6, 26, pal::pink, pal::rose, 2);
    };
}

} // namespace artgen
