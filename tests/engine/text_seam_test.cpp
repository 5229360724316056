// Labels draw through the platform's text backend: what the backend draws is what the label shows, a
// width limit is met by asking for smaller sizes, and with the null backend (no platform set one) or a
// font the backend cannot open every label is empty.
#include "core/director.h"
#include "core/label.h"
#include "core/text_renderer.h"
#include "support/null_render_device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Draws a line 10 pixels per point size wide and one point size high, of the one font "sans".
class FakeText : public eng::TextRenderer {
  public:
    bool hasFont(const std::string& font, int) override { return font == "sans"; }
    eng::Image drawLine(const std::string&, int size, const std::string& utf8) override {
        asked.push_back(size);
        lines.push_back(utf8);
        const int w = 10 * size;
        return {w, size, std::vector<uint8_t>(size_t(w) * size_t(size) * 4, 255)};
    }
    void closeFonts() override { ++closed; }
    std::vector<int> asked;
    std::vector<std::string> lines;
    int closed = 0;
};

class TextSeam : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Director::instance().reset();
        eng::Director::instance().setRenderDevice(&device);
        eng::setTextRenderer(&text);
    }
    void TearDown() override {
        eng::setTextRenderer(nullptr);
        eng::Director::instance().reset();
        eng::Director::instance().setRenderDevice(nullptr);
    }
    testsupport::NullRenderDevice device;
    FakeText text;
};

TEST_F(TextSeam, ALabelShowsWhatTheBackendDrewAndDrawsAgainOnlyOnAChange) {
    auto label = eng::Label::create("Hair Style 1", "sans", 30);
    ASSERT_NE(label->texture(), nullptr);
    EXPECT_EQ(label->texture()->width(), 300);
    EXPECT_EQ(label->texture()->height(), 30);
    label->setString("Hair Style 1");
    label->setString("Hair Style 2");
    EXPECT_EQ(text.lines, (std::vector<std::string>{"Hair Style 1", "Hair Style 2"}));
    eng::closeAllFonts();
    EXPECT_EQ(text.closed, 1);
}

// The first smaller size scales the width to the limit; each later one is a point less.
TEST_F(TextSeam, AWidthLimitIsMetBySmallerSizes) {
    struct Case {
        float size, maxWidth;
        std::vector<int> asked;
        float drawn;
    };
    const Case cases[] = {
        {30, 0, {30}, 30},       // no limit
        {30, 300, {30}, 30},     // fits exactly
        {30, 100, {30, 10}, 10}, // 300 wide: 30 * 100 / 300
        {30, 299, {30, 29}, 29}, // scaled to 29.9, one less than 30 at least
        {3, 15, {3, 1}, 1},      // 30 wide: down to 1 at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " limited to " << c.maxWidth);
        text.asked.clear();
        auto label = eng::Label::create("", "sans", c.size);
        label->setMaxWidth(c.maxWidth);
        label->setString("x");
        EXPECT_EQ(text.asked, c.asked);
        EXPECT_EQ(label->drawnFontSize(), c.drawn);
    }
}

TEST_F(TextSeam, NoBackendOrNoFontGivesAnEmptyLabel) {
    EXPECT_EQ(eng::Label::create("Hair Style 1", "serif", 30)->texture(), nullptr);
    eng::setTextRenderer(nullptr);
    EXPECT_EQ(eng::Label::create("Hair Style 1", "sans", 30)->texture(), nullptr);
    EXPECT_TRUE(text.lines.empty());
}

} // namespace
