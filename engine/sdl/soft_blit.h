// Upright, unscaled pictures blended into 32-bit pixels as the software renderer's blitters blend them,
// with the picture's clear, opaque and translucent runs found once, at load: clear runs are skipped,
// opaque ones copied and only the rest blended. Pure pixel code: no SDL calls.
#pragma once

#include "core/render.h"
#include "soft_triangles.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng::soft {

// Where each row of a picture is clear (alpha 0), opaque (alpha 255) or in between.
class AlphaRuns {
  public:
    enum Kind : uint8_t { Clear, Opaque, Translucent };
    struct Run {
        int32_t x = 0; // first pixel; the run ends where the next one starts, or at the row's end
        Kind kind = Clear;
    };
    // ARGB8888 pixels, pitch in pixels.
    void find(const uint32_t* pixels, int width, int height, int pitch);
    bool empty() const { return rowStart_.empty(); }
    bool allOpaque() const { return allOpaque_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const Run* rowBegin(int y) const { return runs_.data() + rowStart_[size_t(y)]; }
    const Run* rowEnd(int y) const { return runs_.data() + rowStart_[size_t(y) + 1]; }
    size_t bytes() const { return runs_.capacity() * sizeof(Run) + rowStart_.capacity() * sizeof(uint32_t); }

  private:
    std::vector<Run> runs_;
    std::vector<uint32_t> rowStart_; // height + 1 entries into runs_
    int width_ = 0, height_ = 0;
    bool allOpaque_ = false;
};

// A picture drawn turned (and mirrored) on a rectangle as the renderer turns it: stretched by nearest
// texels to the rectangle's size cut to whole pixels, then turned about the rectangle's centre into a
// box round the turned rectangle, each of whose pixels takes the texel its centre falls back on (16.16
// fixed-point steps along the box's rows) or none. The box's pixels land at the cut corner of the
// rectangle plus the box's offset; those without a texel are clear.
class Turn {
  public:
    // False where the renderer takes other paths (an angle of a whole multiple of 90 degrees), where
    // nothing shows and for boxes larger than any screen. A Turn planned again keeps its tables' room: a
    // picture turning every frame plans without allocating.
    bool plan(float x, float y, float w, float h, double angle, int flip, int texW, int texH);
    int boxX() const { return cornerX_ + offsetX_; } // on the target
    int boxY() const { return cornerY_ + offsetY_; }
    int offsetX() const { return offsetX_; } // from the rectangle's cut corner
    int offsetY() const { return offsetY_; }
    int boxWidth() const { return boxW_; }
    int boxHeight() const { return boxH_; }
    // The columns [from, to) of a row of the box that take texels (to <= from: none).
    void span(int row, int& from, int& to) const;
    // The texels of n pixels of a row from column x, all inside its span, of the picture's pixels (pitch
    // in pixels).
    void texels(const uint32_t* pixels, int pitch, int row, int x, int n, uint32_t* out) const;

  private:
    // Where a box row's first pixel falls in the stretched picture, in 16.16; each pixel along the row
    // steps by (icos_, isin_).
    void start(int row, int& sx, int& sy) const;
    int cornerX_ = 0, cornerY_ = 0, offsetX_ = 0, offsetY_ = 0, boxW_ = 0, boxH_ = 0;
    int w_ = 0, h_ = 0; // the stretched picture
    int isin_ = 0, icos_ = 0, centreX_ = 0, centreY_ = 0;
    double halfW_ = 0, halfH_ = 0;
    // The texel column and row of each column and row of the stretched picture, mirrored as drawn.
    std::vector<uint32_t> columns_, rows_;
};

// The turned picture blended (Alpha) into the area's target, clipped to it, as the renderer blends its
// turned box: untinted by the per-pixel alpha blitter, tinted by the modulating one.
void blitTurned(const PixelArea& dst, const uint32_t* pixels, int pitch, const Turn& turn, Color4B colour);

// n pixels blended as the renderer's per-pixel alpha blitter does for an untinted picture: clear texels
// leave the pixel, opaque ones replace it, the rest weigh texel and pixel by alpha and 255 - alpha, each
// product shifted down by 8 (the texel's alpha counts whole).
void blendPixelAlpha(uint32_t* out, const uint32_t* texels, int n);

// The picture (its pixels, pitch in pixels, and their runs) with its top-left corner at (x, y) of the
// area, clipped to the area's target, blended (Alpha) as the renderer's blitters do: untinted by the
// per-pixel alpha blitter, tinted by the modulating one.
void blitPicture(const PixelArea& dst, const uint32_t* pixels, int pitch, const AlphaRuns& runs, int x, int y,
                 Color4B colour);

// How the renderer comes to a stretched picture's pixels: its nearest-texel stretch (texels stepped in
// 16.16 fixed point from half a step, the stepping of SDL_SoftStretch and of its stretching blitters
// alike), perhaps first into a copy of another size, then blended.
struct StretchedDraw {
    // The picture first stretched into a copy of this size, which is stretched in turn to the drawn
    // size (a kept copy of a whole size drawn a hair smaller); 0: straight to the drawn size.
    int viaW = 0, viaH = 0;
    // The stretched pixels blended unscaled, from a copy (a kept one, or the scratch one the renderer
    // stretches into over an edge): untinted, alpha blended, by the per-pixel alpha blitter. Otherwise
    // by the stretching blitter, which rounds as the modulating one does.
    bool fromCopy = false;
};

// The picture stretched over the w x h pixels at (x, y), clipped to the area's target, and blended
// (Alpha or Additive) as the renderer does it (see StretchedDraw); tinted or additive by the modulating
// blitter. Run by run where the picture is stretched straight: pixels from clear texels are skipped and,
// untinted and alpha blended, those from opaque ones copied.
void blitStretched(const PixelArea& dst, const uint32_t* pixels, int pitch, const AlphaRuns& runs, int x,
                   int y, int w, int h, Color4B colour, BlendMode mode, const StretchedDraw& how);

// The picture (its srcW x srcH pixels, pitch in pixels) stretched by nearest texels over the w x h
// pixels of out (pitch in pixels), replacing them: the renderer's plain stretched copy (unblended, onto a
// target), a kept scaled copy made without a target, the renderer's stretch or a read-back.
void stretchCopy(uint32_t* out, int outPitch, int w, int h, const uint32_t* pixels, int pitch, int srcW,
                 int srcH);

// How the renderer blends a rectangle of one colour (two triangles of it): filled, the colour
// premultiplied by its alpha and each pixel weighed by 255 - alpha, both divided by 255; or, where its
// triangles meet along the other diagonal, as triangles, through the per-pixel alpha blitter.
enum class RectBlend : uint8_t { Fill, Triangles };

// The w x h pixels at (x, y) of the area, clipped to its target, with the colour blended over them
// (alpha blending) as the renderer blends them for a rectangle.
void blendRect(const PixelArea& dst, int x, int y, int w, int h, Color4B colour, RectBlend how);

} // namespace eng::soft
