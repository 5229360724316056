// Textured triangles blended straight into 32-bit pixels, with the software renderer's own rules:
// corners cut to whole pixels, pixel centres inside by the top-left rule, the nearest texel by its
// integer interpolation, colour and alpha modulation and the blend rounding of its blitters. Drawing
// a particle cloud this way gives the renderer's pixels at a fraction of its cost (it builds and frees
// a scratch surface per triangle). Pure pixel code: no SDL calls.
#pragma once

#include "core/render.h"

#include <cstdint>

namespace eng::soft {

// ARGB8888 pixels (alpha in the top byte; an XRGB surface keeps whatever lands there), pitch in pixels.
// origin is where the area's first pixel lies on the whole target, whose size clips the triangles.
struct PixelArea {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
    int originX = 0, originY = 0;
    int targetWidth = 0, targetHeight = 0;
};

// A box of whole pixels or texels (x0, y0 inclusive; x1, y1 exclusive), empty when x1 <= x0 or y1 <= y0.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// The box round a picture's texels that are not clear (alpha above 0); empty when all are clear. The
// pitch is in pixels.
PixelBox visibleBox(const uint32_t* pixels, int width, int height, int pitch);

// A texture's ARGB8888 texels, rows packed.
struct Texels {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    // Every texel outside this box is clear, so a pixel that would take one is left as it is: the
    // blenders draw only the pixels whose texels lie inside. A particle's picture is often mostly clear
    // margin round a small shape. The default holds every texel.
    PixelBox visible{0, 0, 1 << 30, 1 << 30};
};

// The whole-pixel box a triangle can touch, clipped to the target; empty when it touches nothing.
PixelBox triangleBox(const Vertex& a, const Vertex& b, const Vertex& c, int targetWidth, int targetHeight);

// n texels tinted by colour and blended over n pixels (Alpha or Additive), as the renderer's stretching
// blitter does.
void blendSpan(uint32_t* out, const uint32_t* texels, int n, Color4B colour, BlendMode mode);

// The 16.16 fixed-point step between the texels of neighbouring pixels when src texels are stretched
// over dst pixels, as the renderer's stretching blitter takes it; the first pixel takes the texel half
// a step in.
inline uint32_t stretchStep(int src, int dst) {
    return (uint32_t(src) << 16) / uint32_t(dst);
}

// The texture's top-left srcW x srcH texels stretched over the w x h pixels at (x, y) of the target,
// tinted and blended as the renderer's stretching blitter does (nearest texels stepped in 16.16 fixed
// point from half a step); the area must hold the rectangle.
void blendStretched(const PixelArea& dst, const Texels& tex, int srcW, int srcH, int x, int y, int w, int h,
                    Color4B colour, BlendMode mode);

// One triangle of uniform colour (a's colour), Alpha or Additive blending; the area must hold the
// triangle's box.
void blendTriangle(const PixelArea& dst, const Texels& tex, const Vertex& a, const Vertex& b, const Vertex& c,
                   BlendMode mode);

} // namespace eng::soft
