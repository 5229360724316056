// Textured triangles into 32-bit pixels by the software renderer's rules (see the header). Coordinates
// are kept in half pixels so that pixel centres are whole numbers; the edge functions step by constant
// increments, and the texel of a pixel is the integer quotient of its interpolated texture coordinate.
#include "soft_triangles.h"

#include <algorithm>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::soft {
namespace {

struct Point {
    int x, y;
};

// Positions are cut toward zero to whole pixels, then doubled (half-pixel units).
Point halfPixels(Vec2 p) {
    return {int(p.x) * 2, int(p.y) * 2};
}

int64_t cross(Point a, Point b, int64_t cx, int64_t cy) {
    return int64_t(b.x - a.x) * (cy - a.y) - int64_t(b.y - a.y) * (cx - a.x);
}

bool isTopLeft(Point a, Point b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// x / 255 cut toward zero, for x in 0..65535.
inline uint32_t div255(uint32_t x) {
    return (x * 0x8081u) >> 23;
}

// The renderer's blend: the texel's colour weighted by its alpha, over the pixel weighted by the rest,
// each product cut toward zero.
inline uint32_t blendAlpha(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const uint32_t na = 255 - a;
    const uint32_t outA = a + div255(na * (d >> 24));
    const uint32_t r = div255(((s >> 16) & 255) * a) + div255(na * ((d >> 16) & 255));
    const uint32_t g = div255(((s >> 8) & 255) * a) + div255(na * ((d >> 8) & 255));
    const uint32_t b = div255((s & 255) * a) + div255(na * (d & 255));
    return (outA << 24) | (r << 16) | (g << 8) | b;
}

// Additive: the texel's colour weighted by its alpha, added with saturation; the pixel's alpha stays.
inline uint32_t blendAdd(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    uint32_t r = (s >> 16) & 255, g = (s >> 8) & 255, b = s & 255;
    if (a < 255) r = div255(r * a), g = div255(g * a), b = div255(b * a);
    r = std::min(255u, r + ((d >> 16) & 255));
    g = std::min(255u, g + ((d >> 8) & 255));
    b = std::min(255u, b + (d & 255));
    return (d & 0xff000000u) | (r << 16) | (g << 8) | b;
}

// The texel tinted by the vertex colour (truncating, as the renderer does).
inline uint32_t modulate(uint32_t t, Color4B c) {
    return (div255((t >> 24) * c.a) << 24) | (div255(((t >> 16) & 255) * c.r) << 16) |
           (div255(((t >> 8) & 255) * c.g) << 8) | div255((t & 255) * c.b);
}

// floor(a / b) for b > 0.
inline int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return q - ((a % b != 0) && (a < 0));
}

// Narrows [first, last] to the x where value + x * step >= 0; false when nothing is left.
inline bool clampSpan(int64_t value, int64_t step, int64_t& first, int64_t& last) {
    if (step > 0)
        first = std::max(first, -floorDiv(value, step)); // ceil(-value / step)
    else if (step < 0)
        last = std::min(last, floorDiv(value, -step));
    else if (value < 0)
        return false;
    return first <= last;
}

// A constant step of a quotient by the area, split into whole and remainder.
struct Step {
    int64_t whole, rest;
    static Step of(int64_t d, int64_t area) {
        const int64_t q = floorDiv(d, area);
        return {q, d - q * area};
    }
};

// The quotient of a growing numerator by the area, kept exact with its remainder (0 <= r < area).
struct Walker {
    int64_t q, r;
    static Walker at(int64_t n, int64_t area) {
        const int64_t q = floorDiv(n, area);
        return {q, n - q * area};
    }
    // Without a branch: along a turned particle's row the carries come irregularly, and a mispredicted
    // jump for each costs more than the arithmetic.
    void step(const Step& s, int64_t area) {
        r += s.rest;
        const int64_t carry = -int64_t(r >= area); // all ones when the remainder reached the area
        q += s.whole - carry;
        r -= carry & area;
    }
};

} // namespace

#if defined(__SSE2__)
// n texels tinted by colour and blended over n pixels, two at a time, channels as 16-bit lanes. As
// blendAlpha and blendAdd would: x / 255 is the high half of x * 0x8081 shifted by 7, exact for every
// product of two bytes, and the formulas need no special case (a clear texel gives the pixel back, an
// opaque one itself).
void blendSpan(uint32_t* out, const uint32_t* texels, int n, Color4B c, BlendMode mode) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint = _mm_setr_epi16(c.b, c.g, c.r, c.a, c.b, c.g, c.r, c.a);
    const __m128i k8081 = _mm_set1_epi16(short(0x8081));
    const __m128i k255 = _mm_set1_epi16(255);
    // The alpha lanes of the weights: 255 (alpha is kept whole) when blending, 0 (alpha stays) when adding.
    const __m128i colourLanes = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
    const __m128i alphaLane = mode == BlendMode::Additive ? zero : _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    auto div255 = [&](__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, k8081), 7); };
    auto blend2 = [&](__m128i t8, __m128i d8) {
        const __m128i m = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(t8, zero), tint));
        const __m128i a =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(m, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i p = div255(_mm_mullo_epi16(m, _mm_or_si128(_mm_and_si128(a, colourLanes), alphaLane)));
        const __m128i d = _mm_unpacklo_epi8(d8, zero);
        if (mode == BlendMode::Additive) return _mm_adds_epu8(_mm_packus_epi16(p, zero), d8);
        const __m128i q = div255(_mm_mullo_epi16(d, _mm_sub_epi16(k255, a)));
        return _mm_packus_epi16(_mm_add_epi16(p, q), zero);
    };
    int k = 0;
    for (; k + 2 <= n; k += 2) {
        const __m128i r = blend2(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + k)),
                                 _mm_loadl_epi64(reinterpret_cast<const __m128i*>(out + k)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), r);
    }
    if (k < n)
        out[k] = uint32_t(
            _mm_cvtsi128_si32(blend2(_mm_cvtsi32_si128(int(texels[k])), _mm_cvtsi32_si128(int(out[k])))));
}
#else
// n texels tinted by colour and blended over n pixels, each as blendAlpha or blendAdd would.
void blendSpan(uint32_t* out, const uint32_t* texels, int n, Color4B colour, BlendMode mode) {
    for (int k = 0; k < n; ++k) {
        if ((texels[k] >> 24) == 0) continue; // a clear texel leaves the pixel in both blends
        const uint32_t t = modulate(texels[k], colour);
        out[k] = mode == BlendMode::Additive ? blendAdd(t, out[k]) : blendAlpha(t, out[k]);
    }
}
#endif

PixelBox visibleBox(const uint32_t* pixels, int width, int height, int pitch) {
    PixelBox box{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels + size_t(y) * size_t(pitch);
        int x0 = 0, x1 = width;
        while (x0 < width && (row[x0] >> 24) == 0) ++x0;
        if (x0 == width) continue;
        while ((row[x1 - 1] >> 24) == 0) --x1;
        box.x0 = std::min(box.x0, x0), box.x1 = std::max(box.x1, x1);
        box.y0 = std::min(box.y0, y), box.y1 = y + 1;
    }
    return box.empty() ? PixelBox{} : box;
}

namespace {

// The first of the pixels 0, 1, 2... whose 16.16 texel position (inc / 2 + i * inc) reaches texel t, or
// n when none of the n pixels does.
int firstPixelAt(int t, uint32_t inc, int n) {
    const int64_t from = (int64_t(t) << 16) - int64_t(inc / 2);
    return from <= 0 ? 0 : int(std::min<int64_t>(n, (from + int64_t(inc) - 1) / int64_t(inc)));
}

} // namespace

void blendStretched(const PixelArea& dst, const Texels& tex, int srcW, int srcH, int x, int y, int w, int h,
                    Color4B colour, BlendMode mode) {
    if (w <= 0 || h <= 0 || srcW <= 0 || srcH <= 0) return;
    const uint32_t incX = stretchStep(srcW, w), incY = stretchStep(srcH, h);
    // Only the pixels whose texels lie in the visible box change.
    const int i0 = firstPixelAt(tex.visible.x0, incX, w), i1 = firstPixelAt(tex.visible.x1, incX, w);
    const int j0 = firstPixelAt(tex.visible.y0, incY, h), j1 = firstPixelAt(tex.visible.y1, incY, h);
    constexpr int kChunk = 64;
    uint32_t texels[kChunk];
    uint32_t posY = incY / 2 + uint32_t(j0) * incY;
    for (int j = j0; j < j1; ++j, posY += incY) {
        const uint32_t* row = tex.pixels + size_t(posY >> 16) * size_t(tex.width);
        uint32_t* out =
            dst.pixels + size_t(y + j - dst.originY) * size_t(dst.pitch) + size_t(x - dst.originX);
        uint32_t posX = incX / 2 + uint32_t(i0) * incX;
        for (int i = i0; i < i1;) {
            const int n = std::min(kChunk, i1 - i);
            for (int k = 0; k < n; ++k, posX += incX) texels[k] = row[posX >> 16];
            blendSpan(out + i, texels, n, colour, mode);
            i += n;
        }
    }
}

PixelBox triangleBox(const Vertex& a, const Vertex& b, const Vertex& c, int targetWidth, int targetHeight) {
    const Point p[3] = {halfPixels(a.pos), halfPixels(b.pos), halfPixels(c.pos)};
    const int minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
    const int minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
    PixelBox box{minX >> 1, minY >> 1, (minX >> 1) + ((maxX - minX) >> 1),
                 (minY >> 1) + ((maxY - minY) >> 1)};
    box.x0 = std::max(box.x0, 0), box.y0 = std::max(box.y0, 0);
    box.x1 = std::min(box.x1, targetWidth), box.y1 = std::min(box.y1, targetHeight);
    return box;
}

void blendTriangle(const PixelArea& dst, const Texels& tex, const Vertex& va, const Vertex& vb,
                   const Vertex& vc, BlendMode mode) {
    const Point d0 = halfPixels(va.pos), d1 = halfPixels(vb.pos), d2 = halfPixels(vc.pos);
    int64_t area = cross(d0, d1, d2.x, d2.y);
    if (area == 0) return;
    PixelBox box = triangleBox(va, vb, vc, dst.targetWidth, dst.targetHeight);
    if (box.empty()) return;

    // Texel corners; the interpolation reaches its far ends, so those are pulled in by one texel.
    Point s0{int(va.uv.x * float(tex.width)), int(va.uv.y * float(tex.height))};
    Point s1{int(vb.uv.x * float(tex.width)), int(vb.uv.y * float(tex.height))};
    Point s2{int(vc.uv.x * float(tex.width)), int(vc.uv.y * float(tex.height))};
    const int sMinX = std::min({s0.x, s1.x, s2.x}), sMaxX = std::max({s0.x, s1.x, s2.x});
    const int sMinY = std::min({s0.y, s1.y, s2.y}), sMaxY = std::max({s0.y, s1.y, s2.y});
    if (sMaxX > sMinX)
        for (Point* s : {&s0, &s1, &s2})
            if (s->x == sMaxX) --s->x;
    if (sMaxY > sMinY)
        for (Point* s : {&s0, &s1, &s2})
            if (s->y == sMaxY) --s->y;

    const bool clockwise = area > 0;
    area = std::llabs(area);
    const int sign = clockwise ? 1 : -1;
    // Steps of the three edge functions per pixel to the right and per row down.
    const int64_t stepX0 = int64_t(d1.y - d2.y) * 2 * sign, stepY0 = int64_t(d2.x - d1.x) * 2 * sign;
    const int64_t stepX1 = int64_t(d2.y - d0.y) * 2 * sign, stepY1 = int64_t(d0.x - d2.x) * 2 * sign;
    const int64_t stepX2 = int64_t(d0.y - d1.y) * 2 * sign, stepY2 = int64_t(d1.x - d0.x) * 2 * sign;
    const int64_t px = int64_t(box.x0) * 2 + 1, py = int64_t(box.y0) * 2 + 1;
    int64_t row0 = cross(d1, d2, px, py) * sign, row1 = cross(d2, d0, px, py) * sign,
            row2 = cross(d0, d1, px, py) * sign;
    const int64_t bias0 = isTopLeft(d1, d2, clockwise) ? 0 : -1;
    const int64_t bias1 = isTopLeft(d2, d0, clockwise) ? 0 : -1;
    const int64_t bias2 = isTopLeft(d0, d1, clockwise) ? 0 : -1;
    const int64_t su0 = s0.x - s2.x, su1 = s1.x - s2.x, sv0 = s0.y - s2.y, sv1 = s1.y - s2.y;
    const int64_t su2 = int64_t(s2.x) * area, sv2 = int64_t(s2.y) * area;
    const Color4B colour = va.color;
    // Per pixel to the right, the interpolated texture coordinates (times the area) grow by these.
    const int64_t du = stepX0 * su0 + stepX1 * su1, dv = stepX0 * sv0 + stepX1 * sv1;
    const Step stepU = Step::of(du, area), stepV = Step::of(dv, area);
    // Where the picture has clear margins, a row's span is narrowed to the pixels whose texels lie in the
    // visible box: the texel's column is floor(U / area) for U linear along the row, so u >= x0 and
    // u < x1 are two more half-planes, exact as the edges are (and likewise for the rows).
    const PixelBox& seen = tex.visible;
    if (seen.empty()) return;
    const bool narrowed = seen.x0 > 0 || seen.y0 > 0 || seen.x1 < tex.width || seen.y1 < tex.height;

    for (int y = box.y0; y < box.y1; ++y, row0 += stepY0, row1 += stepY1, row2 += stepY2) {
        // The row's pixels inside all three edges, from the edge functions solved for x.
        int64_t first = 0, last = box.x1 - box.x0 - 1;
        if (!clampSpan(row0 + bias0, stepX0, first, last) || !clampSpan(row1 + bias1, stepX1, first, last) ||
            !clampSpan(row2 + bias2, stepX2, first, last))
            continue;
        if (narrowed) {
            const int64_t u0 = row0 * su0 + row1 * su1 + su2, v0 = row0 * sv0 + row1 * sv1 + sv2;
            if (!clampSpan(u0 - seen.x0 * area, du, first, last) ||
                !clampSpan(int64_t(seen.x1) * area - 1 - u0, -du, first, last) ||
                !clampSpan(v0 - seen.y0 * area, dv, first, last) ||
                !clampSpan(int64_t(seen.y1) * area - 1 - v0, -dv, first, last))
                continue;
        }
        uint32_t* out = dst.pixels + size_t(y - dst.originY) * size_t(dst.pitch) - dst.originX + box.x0;
#if defined(__SSE2__)
        // A cloud's pixels are scattered over a screen far larger than the caches: the row below is
        // fetched while this one blends.
        if (y + 1 < box.y1)
            for (int64_t x = first; x <= last + 15; x += 16)
                _mm_prefetch(reinterpret_cast<const char*>(out + dst.pitch + x), _MM_HINT_T0);
#endif
        const int64_t w0 = row0 + first * stepX0, w1 = row1 + first * stepX1;
        Walker u = Walker::at(w0 * su0 + w1 * su1 + su2, area),
               v = Walker::at(w0 * sv0 + w1 * sv1 + sv2, area);
        // The span's texels are gathered a chunk at a time and blended together.
        constexpr int kChunk = 64;
        uint32_t texels[kChunk];
        for (int64_t x = first; x <= last;) {
            const int n = int(std::min<int64_t>(kChunk, last - x + 1));
            for (int k = 0; k < n; ++k, u.step(stepU, area), v.step(stepV, area))
                texels[k] = tex.pixels[size_t(v.q) * size_t(tex.width) + size_t(u.q)];
            blendSpan(out + x, texels, n, colour, mode);
            x += n;
        }
    }
}

} // namespace eng::soft
