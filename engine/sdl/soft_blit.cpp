// Upright pictures blended run by run (see the header).
#include "soft_blit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::soft {
namespace {

AlphaRuns::Kind kindOf(uint32_t p) {
    const uint32_t a = p >> 24;
    return a == 0 ? AlphaRuns::Clear : a == 255 ? AlphaRuns::Opaque : AlphaRuns::Translucent;
}

// One pixel as the per-pixel alpha blitter blends it.
inline uint32_t blendOne(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sc = (s >> shift) & 255, dc = (d >> shift) & 255;
        const uint32_t weight = shift == 24 ? 255 : a;
        out |= (((sc * weight) >> 8) + ((dc * (255 - a)) >> 8)) << shift;
    }
    return out;
}

// n pixels of a stretched row: the texels at 16.16 positions pos, pos + inc, ... A picture drawn at twice
// its width (every picture of the design size on a screen of twice it) takes each texel twice, copied
// four at a time.
void gatherStretched(uint32_t* out, const uint32_t* row, uint32_t pos, uint32_t inc, int n) {
    int k = 0;
    if (inc == 0x8000u) {
        if (n > 0 && (pos & 0x8000u)) out[k++] = row[pos >> 16], pos += inc; // the second of a pair
        const uint32_t* from = row + (pos >> 16);
#if defined(__SSE2__)
        for (; k + 8 <= n; k += 8, from += 4) {
            const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_unpacklo_epi32(t, t));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 4), _mm_unpackhi_epi32(t, t));
        }
#endif
        for (; k + 2 <= n; k += 2, ++from) out[k] = out[k + 1] = *from;
        pos = uint32_t(from - row) << 16 | (pos & 0xffffu);
    }
    for (; k < n; ++k, pos += inc) out[k] = row[pos >> 16];
}

} // namespace

void AlphaRuns::find(const uint32_t* pixels, int width, int height, int pitch) {
    // A clear or opaque run this short between two translucent ones is blended with them: a blend of a
    // clear or opaque pixel gives what skipping or copying it would, and a run more costs more.
    constexpr int kShortRun = 4;
    runs_.clear();
    rowStart_.assign(size_t(std::max(0, height)) + 1, 0);
    width_ = width, height_ = height;
    allOpaque_ = width > 0 && height > 0;
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels + size_t(y) * size_t(pitch);
        const size_t first = runs_.size();
        rowStart_[size_t(y)] = uint32_t(first);
        for (int x = 0; x < width;) {
            const Kind kind = kindOf(row[x]);
            int end = x + 1;
            while (end < width && kindOf(row[end]) == kind) ++end;
            allOpaque_ = allOpaque_ && kind == Opaque;
            const size_t n = runs_.size() - first;
            if (kind == Translucent && n >= 2 && runs_[runs_.size() - 2].kind == Translucent &&
                x - runs_.back().x < kShortRun)
                runs_.pop_back(); // the translucent run before goes on through this one
            else
                runs_.push_back({x, kind});
            x = end;
        }
    }
    rowStart_[size_t(std::max(0, height))] = uint32_t(runs_.size());
    runs_.shrink_to_fit();
}

#if defined(__SSE2__)
void blendPixelAlpha(uint32_t* out, const uint32_t* texels, int n) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i all255 = _mm_set1_epi16(255);
    const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    const __m128i alphaBytes = _mm_set1_epi32(int(0xff000000u));
    auto blend2 = [&](__m128i s8, __m128i d8) {
        const __m128i s = _mm_unpacklo_epi8(s8, zero), d = _mm_unpacklo_epi8(d8, zero);
        const __m128i a =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i p = _mm_srli_epi16(_mm_mullo_epi16(s, _mm_or_si128(a, alphaLanes)), 8);
        const __m128i q = _mm_srli_epi16(_mm_mullo_epi16(d, _mm_xor_si128(a, all255)), 8);
        return _mm_packus_epi16(_mm_add_epi16(p, q), zero);
    };
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + k));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + k));
        const __m128i lo = blend2(s, d), hi = blend2(_mm_srli_si128(s, 8), _mm_srli_si128(d, 8));
        __m128i r = _mm_unpacklo_epi64(lo, hi);
        // Clear texels leave the pixel, opaque ones replace it.
        const __m128i alpha = _mm_and_si128(s, alphaBytes);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero), opaque = _mm_cmpeq_epi32(alpha, alphaBytes);
        r = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(clear, opaque), r),
                         _mm_or_si128(_mm_and_si128(clear, d), _mm_and_si128(opaque, s)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), r);
    }
    for (; k < n; ++k) out[k] = blendOne(texels[k], out[k]);
}
#else
void blendPixelAlpha(uint32_t* out, const uint32_t* texels, int n) {
    for (int k = 0; k < n; ++k) out[k] = blendOne(texels[k], out[k]);
}
#endif

void blitPicture(const PixelArea& dst, const uint32_t* pixels, int pitch, const AlphaRuns& runs, int x, int y,
                 Color4B colour) {
    const bool tinted = !(colour == Color4B{255, 255, 255, 255});
    // The picture's part inside the target, in picture coordinates.
    const int left = std::max(0, -x), right = std::min(runs.width(), dst.targetWidth - x);
    const int top = std::max(0, -y), bottom = std::min(runs.height(), dst.targetHeight - y);
    for (int row = top; row < bottom; ++row) {
        const uint32_t* from = pixels + size_t(row) * size_t(pitch);
        uint32_t* into =
            dst.pixels + size_t(y + row - dst.originY) * size_t(dst.pitch) + ptrdiff_t(x - dst.originX);
        for (const AlphaRuns::Run *run = runs.rowBegin(row), *end = runs.rowEnd(row); run != end; ++run) {
            const int runEnd = run + 1 != end ? run[1].x : runs.width();
            const int a = std::max(left, int(run->x)), b = std::min(right, runEnd);
            if (a >= b || run->kind == AlphaRuns::Clear) continue;
            if (tinted)
                blendSpan(into + a, from + a, b - a, colour, BlendMode::Alpha);
            else if (run->kind == AlphaRuns::Opaque)
                std::memcpy(into + a, from + a, size_t(b - a) * sizeof(uint32_t));
            else
                blendPixelAlpha(into + a, from + a, b - a);
        }
    }
}

void blitStretched(const PixelArea& dst, const uint32_t* pixels, int pitch, const AlphaRuns& runs, int x,
                   int y, int w, int h, Color4B colour, BlendMode mode, const StretchedDraw& how) {
    const int srcW = runs.width(), srcH = runs.height();
    if (w <= 0 || h <= 0 || srcW <= 0 || srcH <= 0) return;
    const bool untinted = colour == Color4B{255, 255, 255, 255} && mode == BlendMode::Alpha;
    auto blend = [&](uint32_t* out, const uint32_t* texels, int n) {
        if (untinted && how.fromCopy)
            blendPixelAlpha(out, texels, n);
        else
            blendSpan(out, texels, n, colour, mode);
    };
    // The pixels inside the target, relative to (x, y).
    const int left = std::max(0, -x), right = std::min(w, dst.targetWidth - x);
    const int top = std::max(0, -y), bottom = std::min(h, dst.targetHeight - y);
    if (left >= right || top >= bottom) return;
    uint32_t gathered[64];
    auto into = [&](int j) {
        return dst.pixels + size_t(y + j - dst.originY) * size_t(dst.pitch) + ptrdiff_t(x - dst.originX);
    };
    if (how.viaW > 0 && how.viaH > 0 && (how.viaW != w || how.viaH != h)) {
        // Through a copy: each pixel's texel of the copy, and that one's of the picture. Rare (a single
        // frame of a size a hair below a whole one), so pixel by pixel.
        const uint32_t copyX = stretchStep(srcW, how.viaW), copyY = stretchStep(srcH, how.viaH);
        const uint32_t incX = stretchStep(how.viaW, w), incY = stretchStep(how.viaH, h);
        for (int j = top; j < bottom; ++j) {
            const uint32_t cy = (incY / 2 + uint32_t(j) * incY) >> 16;
            const uint32_t* row = pixels + size_t((copyY / 2 + cy * copyY) >> 16) * size_t(pitch);
            for (int done = left; done < right;) {
                const int m = std::min(int(std::size(gathered)), right - done);
                for (int k = 0; k < m; ++k) {
                    const uint32_t cx = (incX / 2 + uint32_t(done + k) * incX) >> 16;
                    gathered[k] = row[(copyX / 2 + cx * copyX) >> 16];
                }
                blend(into(j) + done, gathered, m);
                done += m;
            }
        }
        return;
    }
    const uint32_t incX = stretchStep(srcW, w), incY = stretchStep(srcH, h);
    // An opaque picture's row depends on its texels alone: a row stretched from the same texel row as
    // the one above (every other row of a picture drawn at twice its size) is that row again.
    const bool rowsRepeat = runs.allOpaque() && untinted;
    // Otherwise a row from the same texel row blends the same stretched texels as the row above: they
    // are gathered once into the row's scratch (its visible pixels) and blended onto both rows, and its
    // opaque untinted runs are copied from the row above.
    thread_local std::vector<uint32_t> stretchedRow;
    if (!rowsRepeat && stretchedRow.size() < size_t(right - left)) stretchedRow.resize(size_t(right - left));
    uint32_t* const texels = stretchedRow.data(); // from the row's first visible pixel
    const uint32_t* rowAbove = nullptr;
    int syAbove = -1;
    uint32_t posY = incY / 2 + uint32_t(top) * incY;
    for (int j = top; j < bottom; ++j, posY += incY) {
        const int sy = int(posY >> 16);
        const uint32_t* row = pixels + size_t(sy) * size_t(pitch);
        uint32_t* out = into(j);
        const bool again = sy == syAbove;
        if (rowsRepeat && again) {
            std::memcpy(out + left, rowAbove + left, size_t(right - left) * sizeof(uint32_t));
            continue;
        }
        const uint32_t* const outAbove = rowAbove;
        rowAbove = out, syAbove = sy;
        const AlphaRuns::Run *run = runs.rowBegin(sy), *end = runs.rowEnd(sy);
        uint32_t posX = incX / 2;
        for (int i = 0; i < right && run != end; ++run) {
            const int runEnd = run + 1 != end ? run[1].x : srcW;
            // The pixels whose texels lie in this run: those whose position is below its end.
            const uint64_t endPos = uint64_t(runEnd) << 16;
            int n = 0;
            if (endPos > posX) {
                // At twice the width (a step of half a texel) without a division.
                const uint64_t ahead = endPos - posX + incX - 1;
                n = int(std::min<uint64_t>(uint64_t(w - i), incX == 0x8000u ? ahead >> 15 : ahead / incX));
            }
            // Of those, the ones inside the target.
            const int a = std::max(i, left), b = std::min(i + n, right);
            if (run->kind != AlphaRuns::Clear && a < b) {
                const uint32_t first = posX + uint32_t(a - i) * incX;
                if (run->kind == AlphaRuns::Opaque && untinted) {
                    if (again)
                        std::memcpy(out + a, outAbove + a, size_t(b - a) * sizeof(uint32_t));
                    else
                        gatherStretched(out + a, row, first, incX, b - a);
                } else {
                    if (!again) gatherStretched(texels + (a - left), row, first, incX, b - a);
                    blend(out + a, texels + (a - left), b - a);
                }
            }
            i += n;
            posX += uint32_t(n) * incX;
        }
    }
}

void stretchCopy(uint32_t* out, int outPitch, int w, int h, const uint32_t* pixels, int pitch, int srcW,
                 int srcH) {
    if (w <= 0 || h <= 0 || srcW <= 0 || srcH <= 0) return;
    const uint32_t incX = stretchStep(srcW, w), incY = stretchStep(srcH, h);
    // A row stretched from the same texel row as the one above is that row again.
    const uint32_t* rowAbove = nullptr;
    int syAbove = -1;
    uint32_t posY = incY / 2;
    for (int j = 0; j < h; ++j, posY += incY) {
        const int sy = int(posY >> 16);
        uint32_t* row = out + size_t(j) * size_t(outPitch);
        if (sy == syAbove)
            std::memcpy(row, rowAbove, size_t(w) * sizeof(uint32_t));
        else
            gatherStretched(row, pixels + size_t(sy) * size_t(pitch), incX / 2, incX, w);
        rowAbove = row, syAbove = sy;
    }
}

void blendRect(const PixelArea& dst, int x, int y, int w, int h, Color4B colour, RectBlend how) {
    const int left = std::max(x, 0), right = std::min(x + w, dst.targetWidth);
    const int top = std::max(y, 0), bottom = std::min(y + h, dst.targetHeight);
    if (left >= right || top >= bottom) return;
    const uint32_t a = colour.a, inverse = 255 - a;
    if (a == 0) return; // both ways leave every pixel as it is
    const uint32_t channels[4] = {colour.b, colour.g, colour.r, a};
    // Every channel of a pixel comes out of its own value alone: a table per channel, 256 entries each.
    uint32_t table[4][256];
    for (int k = 0; k < 4; ++k)
        for (uint32_t d = 0; d < 256; ++d) {
            uint32_t out = 0;
            if (how == RectBlend::Fill)
                out = (k == 3 ? a : channels[k] * a / 255) + d * inverse / 255;
            else if (a == 255)
                out = channels[k];
            else // as blendPixelAlpha: the texel's alpha counts whole
                out = ((channels[k] * (k == 3 ? 255 : a)) >> 8) + ((d * inverse) >> 8);
            table[k][d] = out << (8 * k);
        }
#if defined(__SSE2__)
    // Four pixels at a time, each channel d weighed as the table weighs it: d * (255 - a) is at most
    // 255 * 255, whose division by 255 (x + 1 + (x >> 8)) >> 8 gives exactly. A full-screen flash fading
    // out at 1536 x 2048 is 3 million pixels a frame.
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const __m128i weight = _mm_set1_epi16(int16_t(inverse));
    uint16_t added[4];
    for (int k = 0; k < 4; ++k) added[k] = uint16_t(table[k][0] >> (8 * k)); // the colour's own part
    const __m128i colourPart =
        _mm_setr_epi16(int16_t(added[0]), int16_t(added[1]), int16_t(added[2]), int16_t(added[3]),
                       int16_t(added[0]), int16_t(added[1]), int16_t(added[2]), int16_t(added[3]));
    auto weigh = [&](__m128i d) {
        const __m128i x = _mm_mullo_epi16(d, weight);
        const __m128i part =
            how == RectBlend::Fill
                ? _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8)
                : _mm_srli_epi16(x, 8);
        return _mm_add_epi16(part, colourPart);
    };
#endif
    for (int j = top; j < bottom; ++j) {
        uint32_t* out =
            dst.pixels + size_t(j - dst.originY) * size_t(dst.pitch) + ptrdiff_t(left - dst.originX);
        const int n = right - left;
        if (a == 255) {
            std::fill(out, out + n, table[0][0] | table[1][0] | table[2][0] | table[3][0]);
            continue;
        }
        int i = 0;
#if defined(__SSE2__)
        for (; i + 4 <= n; i += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
            const __m128i r =
                _mm_packus_epi16(weigh(_mm_unpacklo_epi8(d, zero)), weigh(_mm_unpackhi_epi8(d, zero)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), r);
        }
#endif
        for (; i < n; ++i) {
            const uint32_t d = out[i];
            out[i] =
                table[0][d & 255] | table[1][(d >> 8) & 255] | table[2][(d >> 16) & 255] | table[3][d >> 24];
        }
    }
}

bool Turn::plan(float x, float y, float w, float h, double angle, int flip, int texW, int texH) {
    // The renderer cuts the rectangle to whole pixels and turns about the middle of its uncut size.
    cornerX_ = int(x), cornerY_ = int(y), w_ = int(w), h_ = int(h);
    if (w_ <= 0 || h_ <= 0 || texW <= 0 || texH <= 0 || !(std::fabs(angle) < 1e6)) return false;
    const int quarters = int(angle / 90);
    if (quarters == angle / 90) return false; // turned by whole quarters, another way
    const double cx = w / 2.0f, cy = h / 2.0f;
    const double rad = angle * (M_PI / 180.0), sn = std::sin(rad), cs = std::cos(rad);
    // The box round the turned centres of the corner pixels.
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (const double px : {0.5 - cx, w_ - 0.5 - cx})
        for (const double py : {0.5 - cy, h_ - 0.5 - cy}) {
            const double tx = px * cs - py * sn + cx, ty = px * sn + py * cs + cy;
            x0 = std::min(x0, tx), x1 = std::max(x1, tx), y0 = std::min(y0, ty), y1 = std::max(y1, ty);
        }
    offsetX_ = int(std::floor(x0)), offsetY_ = int(std::floor(y0));
    boxW_ = int(std::ceil(x1)) - offsetX_, boxH_ = int(std::ceil(y1)) - offsetY_;
    // Steps along a row stay within 32 bits on boxes up to this size, far beyond any screen.
    constexpr int kLargestBox = 1 << 14;
    if (boxW_ <= 0 || boxH_ <= 0 || boxW_ > kLargestBox || boxH_ > kLargestBox) return false;
    // Box pixels go back into the picture by the opposite turn.
    isin_ = int(-sn * 65536.0), icos_ = int(cs * 65536.0);
    centreX_ = int(cx * 65536.0), centreY_ = int(cy * 65536.0);
    halfW_ = cx, halfH_ = cy;
    // The stretch's nearest texels, stepped in 16.16 from half a step, and the mirroring.
    auto table = [](std::vector<uint32_t>& into, int texels, int n, bool mirrored) {
        const uint32_t step = stretchStep(texels, n);
        into.resize(size_t(n));
        uint32_t pos = step / 2;
        for (int i = 0; i < n; ++i, pos += step) into[size_t(mirrored ? n - 1 - i : i)] = pos >> 16;
    };
    table(columns_, texW, w_, (flip & 1) != 0);
    table(rows_, texH, h_, (flip & 2) != 0);
    return true;
}

void Turn::start(int row, int& sx, int& sy) const {
    constexpr int kHalf = 1 << 15;
    const double fromX = offsetX_ + 0.5 - halfW_, fromY = offsetY_ + row + 0.5 - halfH_;
    sx = int((icos_ * fromX - isin_ * fromY) + centreX_ - kHalf);
    sy = int((isin_ * fromX + icos_ * fromY) + centreY_ - kHalf);
}

void Turn::span(int row, int& from, int& to) const {
    int sx0, sy0;
    start(row, sx0, sy0);
    auto inside = [&](int x) {
        return unsigned((sx0 + x * icos_) >> 16) < unsigned(w_) &&
               unsigned((sy0 + x * isin_) >> 16) < unsigned(h_);
    };
    // The pixels inside the picture lie in one run along a row: the row crosses it once.
    from = 0, to = boxW_;
    while (from < to && !inside(from)) ++from;
    while (to > from && !inside(to - 1)) --to;
}

void Turn::texels(const uint32_t* pixels, int pitch, int row, int x, int n, uint32_t* out) const {
    int sx, sy;
    start(row, sx, sy);
    sx += x * icos_, sy += x * isin_;
    const uint32_t* columns = columns_.data();
    // Along a row of a slightly turned box the picture's row changes only every so many pixels: each
    // stretch of pixels on one of its rows is read from that row.
    for (int k = 0; k < n;) {
        const int rowNow = sy >> 16;
        int same = n - k;
        if (isin_ > 0)
            same = std::min(same, int(((int64_t(rowNow + 1) << 16) - sy + isin_ - 1) / isin_));
        else if (isin_ < 0)
            same = std::min(same, int((int64_t(sy) - (int64_t(rowNow) << 16)) / -isin_ + 1));
        const uint32_t* row = pixels + size_t(rows_[size_t(rowNow)]) * size_t(pitch);
        for (const int end = k + same; k < end; ++k, sx += icos_) out[k] = row[columns[sx >> 16]];
        sy += same * isin_;
    }
}

void blitTurned(const PixelArea& dst, const uint32_t* pixels, int pitch, const Turn& turn, Color4B colour) {
    const bool tinted = !(colour == Color4B{255, 255, 255, 255});
    uint32_t gathered[64]; // short enough that a translucent edge blends few opaque texels with it
    const int top = std::max(0, -turn.boxY()),
              bottom = std::min(turn.boxHeight(), dst.targetHeight - turn.boxY());
    const int left = std::max(0, -turn.boxX()),
              right = std::min(turn.boxWidth(), dst.targetWidth - turn.boxX());
    for (int row = top; row < bottom; ++row) {
        int from, to;
        turn.span(row, from, to);
        from = std::max(from, left), to = std::min(to, right);
        uint32_t* into = dst.pixels + size_t(turn.boxY() + row - dst.originY) * size_t(dst.pitch) +
                         ptrdiff_t(turn.boxX() - dst.originX);
        for (int x = from; x < to;) {
            const int n = std::min(int(std::size(gathered)), to - x);
            turn.texels(pixels, pitch, row, x, n, gathered);
            uint32_t alphas = 0xff000000u;
            if (!tinted)
                for (int k = 0; k < n; ++k) alphas &= gathered[k];
            if (tinted)
                blendSpan(into + x, gathered, n, colour, BlendMode::Alpha);
            else if (alphas == 0xff000000u) // opaque texels replace the pixels
                std::memcpy(into + x, gathered, size_t(n) * sizeof(uint32_t));
            else
                blendPixelAlpha(into + x, gathered, n);
            x += n;
        }
    }
}

} // namespace eng::soft
