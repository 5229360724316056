// The GLES device for tests: an EGL pbuffer context of the window's size (no display, Mesa's software
// GLES), the device on it handed to the director in place of the headless engine's software device, and
// the pixel comparison of two frames with its tolerance. Depends on the scene fixture and engine/gles.
#pragma once

#include "core/director.h"
#include "core/render_texture.h"
#include "gles/egl_offscreen.h"
#include "gles/gles_render_device.h"
#include "support/scene_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace glestest {

// How far the GLES device's pixels may stray from the software device's.
//
// Blending: the software renderer blends in 8-bit integers with truncating divisions (by 255, or by 256
// with a shift) and modulates texels by the tint the same way, while GL blends in floats and rounds once
// on the store. Each step can land one level apart, and a pixel sees at most a few steps on top of one
// another (tinted texel, blended over a blended background), so channels agree within kBlendLevels.
//
// Sampling: both sample the nearest texel, but the software stretcher steps through the picture in
// 16.16 fixed point from a rectangle cut to whole pixels, and its rotator turns about a centre rounded
// to a pixel, while GL samples at each pixel's exact centre. Where the picture is scaled or turned, a
// pixel whose centre lies within a rounding step of a texel border takes the neighbouring texel on one
// device, and a sprite's edge may fall one pixel apart. Those pixels are a thin set along texel borders
// of sharp pictures and along sprite edges: at most kResampledShare of the frame may differ by more,
// and the frame's mean difference stays within kMeanLevels.
//
// Turned pictures: the software renderer turns a copy first stretched to the drawn size in whole
// pixels, so each pixel goes through two nearest picks (the stretch, then the turn about a centre
// rounded to half a pixel) where GL makes one. A frame made mostly of turned, detailed pictures then
// has a pixel in a few along their texel borders take a neighbour: kTurnedShare and kTurnedMeanLevels.
inline constexpr int kBlendLevels = 3;
inline constexpr double kResampledShare = 0.02;
inline constexpr double kMeanLevels = 1.0;
inline constexpr double kTurnedShare = 0.08;
inline constexpr double kTurnedMeanLevels = 2.5;

struct Difference {
    int width = 0, height = 0;
    int largest = 0;        // the largest channel difference
    double beyondBlend = 0; // the share of pixels with a channel more than kBlendLevels apart
    double mean = 0;        // the mean channel difference over the frame (colour channels)
    bool sameSize() const { return width > 0; }
    bool withinTolerance() const {
        return sameSize() && beyondBlend <= kResampledShare && mean <= kMeanLevels;
    }
    bool withinTurnedTolerance() const {
        return sameSize() && beyondBlend <= kTurnedShare && mean <= kTurnedMeanLevels;
    }
};

// Colour channels only where compareAlpha is false (a screen has no alpha worth comparing).
inline Difference compare(const eng::Image& a, const eng::Image& b, bool compareAlpha = false) {
    Difference d;
    if (a.width != b.width || a.height != b.height || a.empty()) return d;
    d.width = a.width, d.height = a.height;
    const int channels = compareAlpha ? 4 : 3;
    size_t beyond = 0;
    double sum = 0;
    for (size_t p = 0; p < a.rgba.size(); p += 4) {
        int worst = 0;
        for (int c = 0; c < channels; ++c) {
            const int diff = std::abs(int(a.rgba[p + size_t(c)]) - int(b.rgba[p + size_t(c)]));
            worst = std::max(worst, diff);
            sum += diff;
        }
        d.largest = std::max(d.largest, worst);
        beyond += worst > kBlendLevels;
    }
    const double pixels = double(a.width) * a.height;
    d.beyondBlend = double(beyond) / pixels;
    d.mean = sum / (pixels * channels);
    return d;
}

inline std::string describe(const Difference& d) {
    if (!d.sameSize()) return "the frames differ in size";
    char text[200];
    std::snprintf(text, sizeof text, "largest channel difference %d, %.3f%% of pixels beyond %d, mean %.3f",
                  d.largest, d.beyondBlend * 100, kBlendLevels, d.mean);
    return text;
}

// The GLES device on its own EGL context, in the director for a fixture that made a headless engine.
class GlesSession {
  public:
    GlesSession(int w, int h) {
        egl_ = eng::EglOffscreen::create(w, h);
        if (egl_) device_ = eng::GlesRenderDevice::create(w, h);
    }
    ~GlesSession() {
        auto& d = eng::Director::instance();
        if (d.renderDevice() == device_.get()) {
            d.reset();
            d.setRenderDevice(nullptr);
        }
    }
    bool ok() const { return device_ != nullptr; }
    // In the director, with the window's size and design resolution as the fixture set them.
    void use() {
        auto& d = eng::Director::instance();
        d.setRenderDevice(device_.get());
    }
    eng::GlesRenderDevice* device() const { return device_.get(); }
    eng::EglOffscreen* egl() const { return egl_.get(); }

  private:
    std::unique_ptr<eng::EglOffscreen> egl_;
    std::unique_ptr<eng::GlesRenderDevice> device_;
};

// Written next to the test's data when a comparison fails, for a look.
inline void keepForLooking(const eng::Image& software, const eng::Image& gles, const std::string& name) {
    const std::string dir = testsupport::freshDir("gles-compare");
    eng::writePng(software, dir + name + "-software.png");
    eng::writePng(gles, dir + name + "-gles.png");
    std::fprintf(stderr, "frames kept in %s\n", dir.c_str());
}

} // namespace glestest
