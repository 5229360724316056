// Drawing helpers of the art pack and the PNG writer.
// Depends on cairo, zlib and, when ARTGEN_HAVE_PANGO is set, pango-cairo for shaped text.
#include "paint.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#ifdef ARTGEN_HAVE_PANGO
#include <pango/pangocairo.h>
#endif

namespace artgen {

// ---- Colours ------------------------------------------------------------------------------------

Rgba mix(Rgba a, Rgba b, double t) {
    // Interpolates each channel, alpha included, without clamping t: 0 gives a, 1 gives b, and
    // values outside that range run past the end colours. Red 0.2 and 0.6 at t = 0.25 give 0.3.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Rgba withAlpha(Rgba c, double alpha) {
    return {c.r, c.g, c.b, alpha};
}
Rgba lighter(Rgba c, double t) {
    // The white target carries c's own alpha, so mix leaves the opacity as it was and moves only
    // the three colour channels. darker relies on the same trick with black.
    return mix(c, {1, 1, 1, c.a}, t);
}
Rgba darker(Rgba c, double t) {
    return mix(c, {0, 0, 0, c.a}, t);
}

// ---- PNG ----------------------------------------------------------------------------------------

namespace {

// Appends the most significant byte first, the order PNG uses for its integers, whatever the byte
// order of the machine: 258 becomes 0, 0, 1, 2.
void putU32(std::vector<unsigned char>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
}

// Appends one PNG chunk: length, four-letter type, data, checksum. The length counts the data
// alone, while the checksum covers type and data. `type` must point to at least four characters,
// since exactly four are copied.
void chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    putU32(out, static_cast<uint32_t>(data.size()));
    // Taken after the length has been written, so that the checksum range begins at the type.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    putU32(out, static_cast<uint32_t>(crc));
}

// Predicts a byte from its left (a), upper (b) and upper-left (c) neighbours by taking the one
// closest to a + b - c. With 10, 20 and 12 the estimate is 18, the distances are 8, 2 and 6, and
// 20 wins. Ties must go to a, then b, then c, because a decoder repeats the same choice.
int paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

} // namespace

// Builds the complete file in memory in three passes (straight RGBA, row filters, deflate) and
// then writes it in one go. Pixels are read as 32-bit ARGB words with premultiplied colour, so the
// surface must be an ARGB32 image surface. The result is false when packing, opening, writing or
// closing fails.
bool writePng(cairo_surface_t* surface, const std::string& path) {
    // Pending drawing has to reach the pixel memory before the loops below read it directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const size_t rowBytes = static_cast<size_t>(w) * 4;

    // Straight RGBA rows; fully transparent pixels become 0 so that they compress to nothing.
    std::vector<unsigned char> rgba(rowBytes * h);
    for (int y = 0; y < h; ++y) {
        // Source rows are `stride` bytes apart, which may be more than w * 4, while the output
        // rows are packed tightly. Reading whole words lets the shifts below pick the right
        // channels on either byte order.
        const uint32_t* src = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        unsigned char* dst = rgba.data() + rowBytes * y;
        for (int x = 0; x < w; ++x) {
            uint32_t p = src[x];
            unsigned a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // This branch also keeps a zero alpha away from the divisions below.
            if (a == 0) {
                r = g = b = 0;
            } else if (a < 255) {
                // Undoes cairo's premultiplication; adding a / 2 rounds to the nearest value
                // instead of down. With a = 128 a stored 64 becomes (16320 + 64) / 128 = 128.
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            // A stored colour larger than its alpha would come out above 255, and the cast alone
            // would wrap it to a dark value.
            dst[4 * x] = static_cast<unsigned char>(std::min(r, 255u));
            dst[4 * x + 1] = static_cast<unsigned char>(std::min(g, 255u));
            dst[4 * x + 2] = static_cast<unsigned char>(std::min(b, 255u));
            dst[4 * x + 3] = static_cast<unsigned char>(a);
        }
    }

    // Each row takes the filter with the smallest sum of absolute residuals.
    std::vector<unsigned char> filtered;
    filtered.reserve((rowBytes + 1) * h);
    std::vector<unsigned char> trial[5];
    for (auto& t : trial) t.resize(rowBytes);
    // Stands in for the row above the first one, which PNG filters take as zeros.
    std::vector<unsigned char> zero(rowBytes, 0);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = rgba.data() + rowBytes * y;
        const unsigned char* up = y > 0 ? row - rowBytes : zero.data();
        long best = -1;
        int bestType = 0;
        // The loop index is also the PNG filter number: none, left, up, average and Paeth. It is
        // written in front of the row later, so the order of the cases cannot change freely.
        for (int type = 0; type < 5; ++type) {
            long sum = 0;
            for (size_t i = 0; i < rowBytes; ++i) {
                // The left neighbour is four bytes back, the same channel of the previous pixel,
                // and counts as 0 for the first pixel. Neighbours come from the unfiltered rows
                // because a decoder has those rebuilt by the time it needs them.
                int a = i >= 4 ? row[i - 4] : 0, b = up[i], c = i >= 4 ? up[i - 4] : 0, v = row[i], pred = 0;
                switch (type) {
                case 1:
                    pred = a;
                    break;
                case 2:
                    pred = b;
                    break;
                case 3:
                    pred = (a + b) / 2;
                    break;
                case 4:
                    pred = paeth(a, b, c);
                    break;
                default:
                    break;
                }
                // The difference wraps modulo 256 and the decoder's addition wraps back. A value
                // of 3 predicted as 5 is stored as 254, which the sum below counts as a distance
                // of 2.
                unsigned char res = static_cast<unsigned char>(v - pred);
                trial[type][i] = res;
                sum += res < 128 ? res : 256 - res;
            }
            // The strict comparison keeps the lower filter number on a tie, so a fully transparent
            // row stays with filter 0. The negative start value lets the first filter in
            // unconditionally.
            if (best < 0 || sum < best) {
                best = sum;
                bestType = type;
            }
        }
        // The filter number precedes its row, which is the extra byte per row counted in the
        // reserve above.
        filtered.push_back(static_cast<unsigned char>(bestType));
        filtered.insert(filtered.end(), trial[bestType].begin(), trial[bestType].end());
    }

    // packedSize goes in as the capacity of the buffer and comes back as the number of bytes used,
    // hence the worst-case bound here and the trim after the call.
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()), 9) !=
        Z_OK) {
        return false;
    }
    packed.resize(packedSize);

    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> ihdr;
    putU32(ihdr, static_cast<uint32_t>(w));
    putU32(ihdr, static_cast<uint32_t>(h));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, adaptive filters, no interlace
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // Closing comes first in the expression, so the file is closed even after a short write.
    // Buffered data may fail to reach the disk only at this point, so the result of the close
    // counts too.
    return std::fclose(f) == 0 && ok;
}

// ---- Paths and fills ----------------------------------------------------------------------------

void setColor(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Adds a closed rounded rectangle to the path without painting it, so several shapes can be
// collected for one fill. The radius is cut to half the shorter side: a height of 34 with radius
// 17 gives fully round ends, and a larger radius would give the same.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path the first arc would be joined by a line to whatever point the path
    // ended on.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

// Draws a unit circle under a scaled matrix, then restores the matrix before anyone strokes, so
// that the outline keeps an even width instead of being stretched too. Neither radius may be zero,
// as cairo cannot work with a matrix that has no inverse.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_close_path(cr);
}

// Places points * 2 corners, even ones at `outer` and odd ones at `inner`, beginning straight up
// when y points down. Five points give a corner every 36 degrees. `turn` is in radians.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = turn - M_PI / 2 + i * M_PI / points, r = i % 2 ? inner : outer;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Starts at the tip 0.42 s below the centre, runs up the left lobe to the notch 0.22 s above it,
// and mirrors that on the right. A size of 20 puts the tip 8.4 below and the notch 4.4 above.
void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + 0.42 * s);
    cairo_curve_to(cr, cx - 0.2 * s, cy + 0.25 * s, cx - 0.55 * s, cy + 0.05 * s, cx - 0.5 * s, cy - 0.2 * s);
    cairo_curve_to(cr, cx - 0.45 * s, cy - 0.5 * s, cx - 0.08 * s, cy - 0.5 * s, cx, cy - 0.22 * s);
    cairo_curve_to(cr, cx + 0.08 * s, cy - 0.5 * s, cx + 0.45 * s, cy - 0.5 * s, cx + 0.5 * s, cy - 0.2 * s);
    cairo_curve_to(cr, cx + 0.55 * s, cy + 0.05 * s, cx + 0.2 * s, cy + 0.25 * s, cx, cy + 0.42 * s);
    cairo_close_path(cr);
}

namespace {

// Gives the gradient `p` its two colours, sets it as the source and lets the context own it.
void setTwoStops(cairo_t* cr, cairo_pattern_t* p, Rgba from, Rgba to) {
    cairo_pattern_add_color_stop_rgba(p, 0, from.r, from.g, from.b, from.a);
    cairo_pattern_add_color_stop_rgba(p, 1, to.r, to.g, to.b, to.a);
    cairo_set_source(cr, p);
    // cairo_set_source holds its own reference, so this drops the creator's. Callers hand over a
    // fresh pattern and must not use it afterwards.
    cairo_pattern_destroy(p);
}

} // namespace

// Outside y0..y1 the end colours simply continue, as cairo pads gradients by default. Many callers
// use this with 0, 1 and two equal colours to get a flat fill through sticker.
void setVertical(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom) {
    setTwoStops(cr, cairo_pattern_create_linear(0, y0, 0, y1), top, bottom);
}

void setRadial(cairo_t* cr, double cx, double cy, double r, Rgba inner, Rgba outer) {
    setTwoStops(cr, cairo_pattern_create_radial(cx, cy, 0, cx, cy, r), inner, outer);
}

// The fill keeps the path so that the stroke can follow the same edge. The line is centred on that
// edge, so a width of 4 sticks out 2 units beyond the shape; leave that much margin.
void sticker(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom, double line, Rgba lineColor) {
    setVertical(cr, y0, y1, top, bottom);
    cairo_fill_preserve(cr);
    if (line > 0) {
        setColor(cr, lineColor);
        cairo_set_line_width(cr, line);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        // With no stroke to consume the path it has to be dropped here, or the next shape would be
        // painted together with this one.
        cairo_new_path(cr);
    }
}

void radialSticker(cairo_t* cr, double cx, double cy, double r, Rgba inner, Rgba outer, double line,
                   Rgba lineColor) {
    setRadial(cr, cx, cy, r, inner, outer);
    cairo_fill_preserve(cr);
    setColor(cr, lineColor);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

// What shows of the outer colour is half the difference of the widths on either side: 8 under 4
// leaves a border of 2. The wide stroke must come first and keep the path for the narrow one.
void outlinedStroke(cairo_t* cr, double outerWidth, Rgba inner, double innerWidth, Rgba outer) {
    setColor(cr, outer);
    cairo_set_line_width(cr, outerWidth);
    cairo_stroke_preserve(cr);
    setColor(cr, inner);
    cairo_set_line_width(cr, innerWidth);
    cairo_stroke(cr);
}

void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    ellipse(cr, cx, cy, rx, ry);
    setVertical(cr, cy - ry, cy + ry, withAlpha(pal::white, alpha), withAlpha(pal::white, alpha * 0.15));
    cairo_fill(cr);
}

// Both control points of a side sit close to the centre, at 0.12 s, which pulls the four sides
// inwards into thin rays.
void sparkle(cairo_t* cr, double cx, double cy, double s, Rgba c) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - s);
    cairo_curve_to(cr, cx + s * 0.12, cy - s * 0.12, cx + s * 0.12, cy - s * 0.12, cx + s, cy);
    cairo_curve_to(cr, cx + s * 0.12, cy + s * 0.12, cx + s * 0.12, cy + s * 0.12, cx, cy + s);
    cairo_curve_to(cr, cx - s * 0.12, cy + s * 0.12, cx - s * 0.12, cy + s * 0.12, cx - s, cy);
    cairo_curve_to(cr, cx - s * 0.12, cy - s * 0.12, cx - s * 0.12, cy - s * 0.12, cx, cy - s);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill(cr);
}

// The petals are circles of radius 0.5 r set 0.55 r from the centre, so the flower reaches 1.05 r
// before its outline. They share one path and fill as one shape; the disc painted last hides the
// lines that meet in the middle.
void flower(cairo_t* cr, double cx, double cy, double r, Rgba petal, Rgba centre, int petals, double turn) {
    for (int i = 0; i < petals; ++i) {
        double a = turn + i * 2 * M_PI / petals;
        ellipse(cr, cx + std::cos(a) * r * 0.55, cy + std::sin(a) * r * 0.55, r * 0.5, r * 0.5);
    }
    setRadial(cr, cx, cy, r, lighter(petal, 0.5), petal);
    cairo_fill_preserve(cr);
    setColor(cr, withAlpha(darker(petal, 0.35), 0.9));
    cairo_set_line_width(cr, std::max(1.0, r * 0.08));
    cairo_stroke(cr);
    ellipse(cr, cx, cy, r * 0.3, r * 0.3);
    setRadial(cr, cx - r * 0.08, cy - r * 0.08, r * 0.3, lighter(centre, 0.5), centre);
    cairo_fill(cr);
}

// The leaf lies along the x axis from its stalk at (x, y) and is turned by `angle` radians; -pi/2
// points it up when y points down. The gradient is set in the turned space, so its light side
// turns with the leaf.
void leafShape(cairo_t* cr, double x, double y, double len, double angle, Rgba c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -len * 0.35, len * 0.75, -len * 0.3, len, 0);
    cairo_curve_to(cr, len * 0.75, len * 0.3, len * 0.3, len * 0.35, 0, 0);
    cairo_close_path(cr);
    setVertical(cr, -len * 0.3, len * 0.3, lighter(c, 0.25), darker(c, 0.15));
    cairo_fill_preserve(cr);
    setColor(cr, withAlpha(darker(c, 0.45), 0.8));
    cairo_set_line_width(cr, std::max(1.0, len * 0.05));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void shadowEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // The gradient is a unit circle under the same scale as the shape, so it fades to nothing
    // exactly at the rim of the ellipse, also when rx and ry differ.
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.25, 0.1, 0.2, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.25, 0.1, 0.2, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void roundButton(Canvas& c, Rgba top, Rgba bottom,
                 const std::function<void(cairo_t*, double, double, double)>& icon) {
    cairo_t* cr = c.cr;
    // The 5 units off the radius leave room for the rim's offset and the outline. A 200 x 200
    // canvas gives r = 95 and hands the icon a radius of 58.9.
    double cx = c.w / 2.0, cy = c.h / 2.0, r = std::min(c.w, c.h) / 2.0 - 5;
    // a darker rim below gives the button its depth
    ellipse(cr, cx, cy + r * 0.06, r, r * 0.97);
    setColor(cr, darker(bottom, 0.3));
    cairo_fill(cr);
    // The face ends 0.91 r below the centre and the rim 1.03 r, so a crescent of 0.12 r stays
    // visible at the bottom, while at the top the face covers the rim.
    ellipse(cr, cx, cy - r * 0.03, r * 0.97, r * 0.94);
    sticker(cr, cy - r, cy + r, top, bottom, std::max(3.0, r * 0.06));
    ellipse(cr, cx, cy - r * 0.03, r * 0.8, r * 0.78);
    setColor(cr, withAlpha(pal::white, 0.35));
    cairo_set_line_width(cr, std::max(2.0, r * 0.04));
    cairo_stroke(cr);
    gloss(cr, cx - r * 0.15, cy - r * 0.55, r * 0.55, r * 0.25, 0.6);
    icon(cr, cx, cy, r * 0.62);
}

// The board runs from y 24 to 2 units above the canvas bottom. The rail, from 14 to 48, is painted
// second so that it hides the board's upper edge.
void shelfPanel(Canvas& c, Rgba top, Rgba bottom, Rgba railTop, Rgba railBottom) {
    cairo_t* cr = c.cr;
    roundedRect(cr, 4, 24, c.w - 8, c.h - 26, 30);
    sticker(cr, 24, c.h, top, bottom, 5);
    roundedRect(cr, 4, 14, c.w - 8, 34, 17);
    sticker(cr, 14, 48, railTop, railBottom, 4);
}

double handShowerBody(cairo_t* cr, double w, double h) {
    double hy = h * 0.42;
    cairo_move_to(cr, w * 0.3, hy - h * 0.06);
    cairo_curve_to(cr, w * 0.55, hy - h * 0.1, w * 0.75, hy + h * 0.05, w * 0.96, hy + h * 0.25);
    cairo_line_to(cr, w * 0.9, hy + h * 0.36);
    cairo_curve_to(cr, w * 0.7, hy + h * 0.15, w * 0.55, hy + h * 0.06, w * 0.3, hy + h * 0.08);
    cairo_close_path(cr);
    sticker(cr, hy - h * 0.1, hy + h * 0.36, pal::silver, hex(0x8f9bb3), 4);
    ellipse(cr, w * 0.2, hy, w * 0.17, h * 0.22);
    sticker(cr, hy - h * 0.22, hy + h * 0.22, pal::white, pal::silver, 4);
    ellipse(cr, w * 0.2, hy, w * 0.12, h * 0.16);
    setColor(cr, hex(0x9fb0c8));
    cairo_fill(cr);
    return hy;
}

void waterJets(cairo_t* cr) {
    setColor(cr, withAlpha(hex(0x6cc8f0), 0.75));
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Here `h` is the y of the bottom edge, not a height, which is why the rectangle uses h - y0.
void floorTiles(cairo_t* cr, double y0, double w, double h, Rgba a, Rgba b) {
    setVertical(cr, y0, h, a, darker(a, 0.08));
    cairo_rectangle(cr, 0, y0, w, h - y0);
    cairo_fill(cr);
    // diamonds in perspective
    setColor(cr, withAlpha(b, 0.55));
    for (int row = 0; row < 6; ++row) {
        double t0 = row / 6.0, t1 = (row + 1) / 6.0;
        // Squaring makes the rows deeper towards the viewer: a floor 360 deep has its edges at 0,
        // 10, 40, 90, 160, 250 and 360.
        double ya = y0 + (h - y0) * t0 * t0, yb = y0 + (h - y0) * t1 * t1;
        for (int col = -6; col < 14; ++col) {
            // Leaves out alternate tiles for the checker pattern. For negative columns the
            // remainder is -1, which also counts as true, so the pattern runs on unbroken.
            if ((row + col) % 2) continue;
            // Columns are 70 wide before being scaled about the middle, by 0.6 at the far edge up
            // to 1.2 at the near one. The lower edge of a row uses the same factor as the upper
            // edge of the next, so the tiles meet.
            double xa = w / 2 + (col * 70 - w / 2) * (0.6 + 0.6 * t0),
                   xb = w / 2 + ((col + 1) * 70 - w / 2) * (0.6 + 0.6 * t0);
            double xc = w / 2 + ((col + 1) * 70 - w / 2) * (0.6 + 0.6 * t1),
                   xd = w / 2 + (col * 70 - w / 2) * (0.6 + 0.6 * t1);
            cairo_move_to(cr, xa, ya);
            cairo_line_to(cr, xb, ya);
            cairo_line_to(cr, xc, yb);
            cairo_line_to(cr, xd, yb);
            cairo_close_path(cr);
        }
    }
    cairo_fill(cr);
}

// ---- Text ---------------------------------------------------------------------------------------

#ifdef ARTGEN_HAVE_PANGO
double textPath(cairo_t* cr, const std::string& text, const TextStyle& style, double cx, double cy,
                double maxWidth) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_from_string(style.family.c_str());
    pango_font_description_set_weight(desc, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // The absolute size is in device units, independent of any resolution setting, and Pango
    // counts in 1/PANGO_SCALE steps.
    pango_font_description_set_absolute_size(desc, style.size * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    if (!style.language.empty()) {
        PangoContext* ctx = pango_layout_get_context(layout);
        pango_context_set_language(ctx, pango_language_from_string(style.language.c_str()));
        // The layout has to be told that its context changed, otherwise it could keep using
        // results worked out for the earlier language.
        pango_layout_context_changed(layout);
    }
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout, text.c_str(), -1);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // Measures the ink, not the logical box, and shrinks but does not enlarge: ink 600 wide in a
    // limit of 400 gets 2/3. Empty text has ink width 0, which stays clear of the division for a
    // limit of zero or more.
    double scale = ink.width > maxWidth ? maxWidth / ink.width : 1.0;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, scale, scale);
    // Transforms act on the text in reverse order of the calls: the ink centre moves to the
    // origin, is scaled there and then moves to (cx, cy). Restoring afterwards keeps the path but
    // frees later line widths from the scale.
    cairo_translate(cr, -(ink.x + ink.width / 2.0), -(ink.y + ink.height / 2.0));
    pango_cairo_layout_path(cr, layout);
    cairo_restore(cr);
    pango_font_description_free(desc);
    g_object_unref(layout);
    return ink.width * scale;
}
#else
// The variant without Pango reads neither `family` nor `language`: it uses one fixed font, and
// cairo's simple text calls do no complex shaping.
double textPath(cairo_t* cr, const std::string& text, const TextStyle& style, double cx, double cy,
                double maxWidth) {
    cairo_select_font_face(cr, "Noto Sans CJK SC", CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, style.size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    double scale = ext.width > maxWidth ? maxWidth / ext.width : 1.0;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, scale, scale);
    // The bearings lead from the text origin to the ink's corner. An ink 100 wide with a bearing
    // of 4 starts at -54, which centres the ink rather than the advance width.
    cairo_move_to(cr, -(ext.x_bearing + ext.width / 2), -(ext.y_bearing + ext.height / 2));
    cairo_text_path(cr, text.c_str());
    cairo_restore(cr);
    return ext.width * scale;
}
#endif

void fancyText(cairo_t* cr, const std::string& text, const TextStyle& style, double cx, double cy,
               double maxWidth, Rgba top, Rgba bottom, double outline) {
    // The extents and the copy below must hold the text alone, so anything left in the path is
    // dropped first.
    cairo_new_path(cr);
    textPath(cr, text, style, cx, cy, maxWidth);
    double ext[4];
    cairo_path_extents(cr, &ext[0], &ext[1], &ext[2], &ext[3]);
    // Each stroke or clip below uses up the path, so the later layers append this copy instead of
    // laying the text out again. It must be destroyed at the end.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // halo, outline, drop shadow, fill, then a light inner line for shine
    cairo_set_line_width(cr, outline * 2.6);
    setColor(cr, pal::white);
    cairo_stroke(cr);
    cairo_save(cr);
    // The copy is appended in the shifted space and so lands lower. With an outline of 6 the
    // shadow reaches 4.2 + 3.6 = 7.8 below the letters, exactly as far as the halo.
    cairo_translate(cr, 0, outline * 0.6);
    cairo_append_path(cr, path);
    cairo_set_line_width(cr, outline * 1.4);
    setColor(cr, pal::outline);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_append_path(cr, path);
    cairo_set_line_width(cr, outline);
    setColor(cr, pal::outline);
    cairo_stroke_preserve(cr);
    // The gradient fill comes after the outline and covers its inner half, so the strokes do not
    // make the letters thinner.
    setVertical(cr, ext[1], ext[3], top, bottom);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_append_path(cr, path);
    // Clipping to the letters lets a plain rectangle lighten just their upper 45 percent. A clip
    // can only shrink, so the surrounding save and restore are what remove it.
    cairo_clip(cr);
    cairo_rectangle(cr, ext[0], ext[1], ext[2] - ext[0], (ext[3] - ext[1]) * 0.45);
    setColor(cr, withAlpha(pal::white, 0.28));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_path_destroy(path);
}

} // namespace artgen
