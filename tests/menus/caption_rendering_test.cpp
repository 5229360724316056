// The style captions as the engine draws them, against the same strings drawn by pango and cairo with
// the same font files (pango does the bidirectional step and the shaping itself): the two ink masks,
// aligned by their bounding boxes, must overlap almost wholly. Letters laid out in the wrong order,
// unjoined Arabic, a Devanagari vowel sign on the wrong side or a missing-glyph box all fail it.
// Depends on the game's caption table, the engine's labels, the pack's font and pangocairo/fontconfig.
// SOLVANE_CAPTION_DUMP=DIR writes both renderings of every caption there as PNG.
#include "core/render_texture.h"
#include "menus/hair_style_select_view.h"
#include "support/headless.h"
#include "support/pack.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

// Fontconfig keeps for good some memory of every font file added to a configuration; not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

// A coverage mask: true where the ink is at least half opaque.
struct Mask {
    int width = 0, height = 0;
    std::vector<uint8_t> on;
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && on[size_t(y) * width + x];
    }
};

struct Box {
    int x0, y0, x1, y1; // inclusive
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

Box inkBox(const Mask& m) {
    Box b{m.width, m.height, -1, -1};
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.at(x, y)) b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
    return b;
}

// Intersection over union of the two masks with the reference's ink box stretched onto the engine's:
// the two rasterisers round advances apart by a pixel here and there (a space, a wide glyph), which
// would otherwise shift every letter after it. Best of the shifts up to one pixel.
double overlap(const Mask& ours, const Mask& reference) {
    const Box a = inkBox(ours), b = inkBox(reference);
    if (a.x1 < 0 || b.x1 < 0) return 0;
    const double sx = double(b.width()) / a.width(), sy = double(b.height()) / a.height();
    double best = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            long both = 0, either = 0;
            for (int y = -1; y <= a.height(); ++y)
                for (int x = -1; x <= a.width(); ++x) {
                    const int rx = b.x0 + int(std::floor((x + 0.5) * sx)) + dx;
                    const int ry = b.y0 + int(std::floor((y + 0.5) * sy)) + dy;
                    const bool pa = ours.at(a.x0 + x, a.y0 + y), pb = reference.at(rx, ry);
                    both += pa && pb;
                    either += pa || pb;
                }
            best = std::max(best, either ? double(both) / double(either) : 0.0);
        }
    return best;
}

Mask maskOf(const eng::Image& img) {
    Mask m{img.width, img.height, std::vector<uint8_t>(size_t(img.width) * img.height)};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) m.on[size_t(y) * img.width + x] = img.pixel(x, y).a >= 128;
    return m;
}

void dump(const Mask& m, const std::string& path) {
    eng::Image img{m.width, m.height, std::vector<uint8_t>(size_t(m.width) * m.height * 4, 255)};
    for (size_t i = 0; i < m.on.size(); ++i)
        if (m.on[i]) img.rgba[i * 4] = img.rgba[i * 4 + 1] = img.rgba[i * 4 + 2] = 0;
    eng::writePng(img, path);
}

// --- the engine's rendering ------------------------------------------------------------------------

Mask engineMask(const std::string& text, float size) {
    auto label = eng::Label::create(text, "xeranda", size);
    const eng::Size s = label->contentSize();
    if (s.width < 1 || s.height < 1) return {};
    auto target = eng::RenderTexture::create(int(s.width) + 8, int(s.height) + 8);
    label->setPosition(target->pixelsWide() * 0.5f, target->pixelsHigh() * 0.5f);
    target->begin();
    target->clear({0, 0, 0, 0});
    target->drawNode(label.get());
    target->end();
    return maskOf(target->newImage());
}

// --- the reference: pango and cairo with only the pack's font files ----------------------------------

Mask referenceMask(const std::string& text, float size, const char* language, const char* family) {
    FcConfig* config = FcConfigCreate();
    for (const std::string& file : testsupport::fontChainFiles("xeranda"))
        FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(testsupport::packPath(file).c_str()));
    PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
    FcConfigDestroy(config);
    PangoContext* context = pango_font_map_create_context(map);
    pango_context_set_language(context, pango_language_from_string(language));
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_auto_dir(layout, TRUE); // the paragraph takes the direction of its first strong letter
    PangoFontDescription* font = pango_font_description_from_string(family);
    pango_font_description_set_absolute_size(font, double(size) * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, text.c_str(), -1);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    const int w = std::max(ink.x + ink.width, logical.width) + 8,
              h = std::max(ink.y + ink.height, logical.height) + 8;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_move_to(cr, 4, 4);
    pango_cairo_show_layout(cr, layout);
    cairo_surface_flush(surface);
    Mask m{w, h, std::vector<uint8_t>(size_t(w) * h)};
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) m.on[size_t(y) * w + x] = data[y * stride + x * 4 + 3] >= 128;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    pango_font_description_free(font);
    g_object_unref(layout);
    g_object_unref(context);
    g_object_unref(map);
    return m;
}

// --- the cases ---------------------------------------------------------------------------------------

struct CaptionCase {
    int language; // the game's language index; 11 is outside the game's languages
    const char* name;
    const char* tag;    // the language as pango knows it
    const char* family; // the family of the caption's script among the pack's fonts
};

constexpr CaptionCase kCases[] = {
    {0, "Chinese", "zh-cn", "Noto Sans CJK SC Bold"},
    {1, "French", "fr", "Noto Sans Bold"},
    {2, "German", "de", "Noto Sans Bold"},
    {3, "Spanish", "es", "Noto Sans Bold"},
    {4, "Russian", "ru", "Noto Sans Bold"},
    {5, "Korean", "ko", "Noto Sans CJK SC Bold"},
    {6, "Japanese", "ja", "Noto Sans CJK SC Bold"},
    {7, "Dutch", "nl", "Noto Sans Bold"},
    {8, "Arabic", "ar", "Noto Sans Arabic Bold"},
    {9, "Hindi", "hi", "Noto Sans Devanagari Bold"},
    {10, "English", "en", "Noto Sans Bold"},
    {11, "AnyOther", "en", "Noto Sans Bold"},
};

void PrintTo(const CaptionCase& c, std::ostream* os) {
    *os << c.name;
}

// Correct renderings measure 0.87 to 1 (hinting rounds the two apart a little, most in Cyrillic); an
// unjoined or reversed Arabic word, unshaped Devanagari or boxes for missing glyphs measure 0.55 or less.
constexpr double kMinOverlap = 0.8;

class CaptionRendering : public ::testing::TestWithParam<CaptionCase> {
  protected:
    testsupport::HeadlessEngine engine;
    eng::LogCapture log;
};

TEST_P(CaptionRendering, InkMatchesPangoForEveryStyle) {
    const CaptionCase& c = GetParam();
    ASSERT_FALSE(eng::FileUtils::instance().fullPathForFilename("xeranda.ttf").empty())
        << "needs the asset pack";
    const char* dumpDir = std::getenv("SOLVANE_CAPTION_DUMP");
    for (int style = 1; style <= 5; ++style) {
        const solvane::StyleCaption caption = solvane::styleCaption(c.language, style);
        SCOPED_TRACE(caption.text);
        const Mask ours = engineMask(caption.text, caption.fontSize);
        const Mask theirs = referenceMask(caption.text, caption.fontSize, c.tag, c.family);
        const Box a = inkBox(ours), b = inkBox(theirs);
        ASSERT_GE(a.x1, 0) << "the engine drew nothing";
        ASSERT_GE(b.x1, 0) << "pango drew nothing";
        if (dumpDir) {
            const std::string stem = std::string(dumpDir) + "/" + c.name + "-" + std::to_string(style);
            dump(ours, stem + "-engine.png");
            dump(theirs, stem + "-pango.png");
        }
        EXPECT_NEAR(a.width(), b.width(), 2 + b.width() / 50) << "ink width";
        EXPECT_NEAR(a.height(), b.height(), 2) << "ink height";
        const double o = overlap(ours, theirs);
        EXPECT_GE(o, kMinOverlap);
        if (dumpDir) std::printf("%s %d overlap %.3f\n", c.name, style, o);
    }
    for (const eng::LogLine& line : log.lines())
        EXPECT_EQ(line.text.find("has no glyph"), std::string::npos) << line.text;
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionRendering, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
