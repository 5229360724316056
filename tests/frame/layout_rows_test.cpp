// A scene's layout rows and the four-page tool strip on a small scene of their own, in a window that is
// not the design size (the two base scales differ): where each row's sprite lands, in which holder, at
// which scale, z and turn; a tool sent home; the strip's pages, its slide-in and its page turns.
// Depends on the frame and the headless engine.
#include "frame/layout_rows.h"
#include "frame/tool_strip.h"
#include "state/design.h"
#include "support/scene_fixture.h"

#include <gtest/gtest.h>

#include <string>

using eng::Vec2;
using solvane::PageTurn;
using solvane::RowFit;
using solvane::SpriteRow;
using solvane::ToolStrip;

namespace {

// The row table below names the sprite members by member pointer, so they have to be accessible
// from outside the class.
class RowScene : public eng::Layer {
  public:
    using Row = SpriteRow<RowScene>;

    void build();

    ToolStrip strip;
    // Filled by the rows; unlisted has no row.
    eng::Sprite *backdrop = nullptr, *button = nullptr, *mask = nullptr, *copy = nullptr;
    eng::Sprite *sponge = nullptr, *applier = nullptr, *plucker = nullptr, *unlisted = nullptr;
};

// After the z order come the strip page, the turn in degrees and the fit. Page 0, also the
// default, hangs the sprite on the scene itself; 1 to 4 hang it on that page of the strip. So the
// applier has z 4, page 2 and a turn of 45.
constexpr RowScene::Row kRows[] = {
    {&RowScene::backdrop, "backdrop", "Spa_bg1.png", {384, 512}, {1, 0.5f}, -3},
    {&RowScene::button, "button", "next-button.png", {701, 947}, {1, 1}, 200, 0, 0, RowFit::Mean},
    {&RowScene::mask, "mask", "Foam_Mask.png", {384, 600}, {1, 1}, 11, 0, 0, RowFit::Picture},
    {&RowScene::copy, "copy", "spongue.png", solvane::kParked, {1, 1}, 21},
    {&RowScene::sponge, "sponge", "spongue.png", {187, 136}, {1, 1}, 21, 1},
    {&RowScene::applier, "applier", "Cream_applier.png", {215, 170}, {2, 3}, 4, 2, 45},
    {&RowScene::plucker, "plucker", "Spa_Hair_Plucker_Unuse.png", {404, 130}, {1, 1}, 0, 4},
};

// The strip has to exist before the rows, because rows with a page number become children of its
// pages. Starting the slide first does no harm: the tools are placed relative to their page and
// travel with the strip.
void RowScene::build() {
    strip.create(this, {.name = "strip", .pageName = "stripPage", .height = 270});
    strip.slideIn();
    solvane::createRows<RowScene>(*this, kRows, &strip);
}

class LayoutRows : public testsupport::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        openRows();
    }
    // A fresh engine with the row scene running.
    void openRows() {
        // Base scales 0.5 across and 0.75 up: a row that mixes the axes up shows.
        start(384, 768);
        auto scene = eng::Scene::create();
        auto layer = eng::makeRef<RowScene>();
        layer->build();
        // A plain pointer that owns nothing: the layer lives as long as the scene it was added to.
        // Calling openRows() again replaces the scene and this pointer together, so pointers kept
        // from before that call must not be used.
        rows = layer.get();
        scene->addChild(layer);
        run(scene);
    }
    // A node's position in design units (x across, y up).
    static Vec2 designOf(const eng::Node* n) {
        // Divides out the base scales: the sponge's design place (187, 136) is stored as (93.5,
        // 102) and comes back as (187, 136). The result is relative to the node's parent, not to
        // the window.
        return {n->position().x / solvane::baseScaleX(), n->position().y / solvane::baseScaleY()};
    }
    RowScene* rows = nullptr;
};

// What one row must have become. An empty holder stands for the scene layer itself.
struct RowCase {
    const char* name;
    const char* holder; // the node the sprite hangs on
    Vec2 place;         // design units, in the holder
    Vec2 scale;         // the node's scale
    int z;
    float rotation;
};

TEST_F(LayoutRows, EachRowLandsInItsHolderAtItsPlaceScaleZAndTurn) {
    // RowFit::Mean uses the average of the two base scales, 0.625, on both axes, so the picture
    // keeps its proportions. The default fit multiplies per axis: the backdrop's (1, 0.5) becomes
    // (0.5, 0.375) and the applier's (2, 3) becomes (1, 2.25). RowFit::Picture leaves the row's
    // scale as it is.
    const float mean = (0.5f + 0.75f) * 0.5f;
    const RowCase cases[] = {
        {"backdrop", "", {384, 512}, {0.5f, 0.375f}, -3, 0},
        {"button", "", {701, 947}, {mean, mean}, 200, 0},
        {"mask", "", {384, 600}, {1, 1}, 11, 0},
        {"sponge", "stripPage1", {187, 136}, {0.5f, 0.75f}, 21, 0},
        {"applier", "stripPage2", {215, 170}, {1.0f, 2.25f}, 4, 45},
        {"plucker", "stripPage4", {404, 130}, {0.5f, 0.75f}, 0, 0},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = named<eng::Sprite>(c.name);
        ASSERT_NE(s, nullptr);
        // The holder is compared as a node, not by name, so a sprite on the wrong page fails even
        // when its place within that page is right.
        const eng::Node* holder = std::string(c.holder).empty() ? rows : named(c.holder);
        EXPECT_EQ(s->parent(), holder);
        EXPECT_FLOAT_EQ(designOf(s).x, c.place.x);
        EXPECT_FLOAT_EQ(designOf(s).y, c.place.y);
        EXPECT_FLOAT_EQ(s->scaleX(), c.scale.x);
        EXPECT_FLOAT_EQ(s->scaleY(), c.scale.y);
        EXPECT_EQ(s->zOrder(), c.z);
        EXPECT_FLOAT_EQ(s->rotation(), c.rotation);
    }
    EXPECT_EQ(rows->sponge, named("sponge")) << "the row fills its member";
    EXPECT_EQ(rows->copy->position(), solvane::kParked) << "a parking point is used unscaled";
}

TEST_F(LayoutRows, ATakenToolGoesHomeToItsRowsPlace) {
    // Rows are looked up by the member they fill. A member that no row mentions gives null, so a
    // caller has to check before using the result.
    const auto* row = solvane::findRow<RowScene>(kRows, &RowScene::applier);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->name, "applier");
    EXPECT_EQ(solvane::findRow<RowScene>(kRows, &RowScene::unlisted), nullptr);

    // The tool is moved away first; otherwise placeHome() could do nothing and the check would
    // still pass.
    rows->applier->setPosition(solvane::kParked);
    solvane::placeHome(*rows, *row);
    EXPECT_FLOAT_EQ(designOf(rows->applier).x, 215);
    EXPECT_FLOAT_EQ(designOf(rows->applier).y, 170);

    // The copy starts from a point inside the design area, so reaching the parking point proves a
    // move. That point must come back unscaled, unlike the applier's home, which goes through the
    // base scales.
    rows->copy->setPosition(solvane::design(300, 300));
    solvane::placeHome(*rows, *solvane::findRow<RowScene>(kRows, &RowScene::copy));
    EXPECT_EQ(rows->copy->position(), solvane::kParked) << "a copy's home is its parking point";
}

TEST_F(LayoutRows, TheStripHasFourPagesOneScreenApartAboveTheScene) {
    eng::Node* strip = named("strip");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->zOrder(), 20);
    // The strip's size follows the base scales per axis: 4242 * 0.5 = 2121 wide and 270 * 0.75 =
    // 202.5 high, where 270 is the height passed to create().
    EXPECT_FLOAT_EQ(strip->contentSize().width, 4242 * 0.5f);
    EXPECT_FLOAT_EQ(strip->contentSize().height, 270 * 0.75f);
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        eng::Node* page = named("stripPage" + std::to_string(n));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page, rows->strip.page(n));
        EXPECT_EQ(page->parent(), strip);
        EXPECT_EQ(page->zOrder(), 21);
        // Page n starts 768 design units after page n - 1, so page 3 is at 1536 and comes into
        // view when the strip stands at -1536.
        EXPECT_FLOAT_EQ(designOf(page).x, 768.0f * float(n - 1));
        EXPECT_EQ(int(page->opacity()), 0) << "the pages are not drawn, only their tools";
    }
    // Page numbers start at 1; numbers on either side of the range give null.
    EXPECT_EQ(rows->strip.page(0), nullptr);
    EXPECT_EQ(rows->strip.page(5), nullptr);
}

TEST_F(LayoutRows, TheStripSlidesInFromFarLeftInOneAndAHalfSeconds) {
    eng::Node* strip = rows->strip.layer();
    EXPECT_LT(designOf(strip).x, -5000) << "the slide starts at -6144";
    step(1.4f);
    EXPECT_LT(designOf(strip).x, 0) << "still sliding before 1.5 s";
    // 1.4 + 0.2 = 1.6 s in all, just past the end of the slide, and the strip must then rest at
    // exactly 0.
    step(0.2f);
    EXPECT_FLOAT_EQ(designOf(strip).x, 0);
}

// One way of turning the page while the slide-in is still running, with the place where the strip
// must finally rest.
struct TurnCase {
    const char* what;
    PageTurn how;
    float x; // design units, once the slide-in would have ended too
};

TEST_F(LayoutRows, APageTurnDuringTheSlideInTakesOverOrRunsAlongside) {
    const TurnCase cases[] = {
        {"takes over: the turn's page stays", PageTurn::TakesOver, -1536},
        {"runs alongside: the slide-in ends last, on page 1", PageTurn::RunsAlongside, 0},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases need a slide-in that has just begun, so the scene is opened anew for each.
        openRows();
        step(0.5f);
        rows->strip.turnTo(3, c.how);
        step(0.1f);
        step(0.15f);
        // At this point 0.75 s have passed and the turn is over. With RunsAlongside the slide-in
        // is still moving the strip, so there is no settled place to compare yet.
        if (c.how == PageTurn::TakesOver) {
            EXPECT_FLOAT_EQ(designOf(rows->strip.layer()).x, -1536) << "a turn takes 0.2 s";
        }
        // Brings the time to 1.75 s, past the 1.5 s of the slide-in. A slide that had survived
        // TakesOver would by now have pulled the strip back to page 1.
        step(1.0f);
        EXPECT_FLOAT_EQ(designOf(rows->strip.layer()).x, c.x);
    }
}

TEST_F(LayoutRows, PageTurnsEndOneScreenPerPageToTheLeft) {
    // Lets the slide-in finish, so the turns below are the only thing moving the strip.
    step(1.6f);
    // The sequence starts from page 1 and goes both ways, skipping pages too: 1 to 2, 2 to 4, 4 to
    // 1, 1 to 3.
    for (int page : {2, 4, 1, 3}) {
        SCOPED_TRACE(page);
        rows->strip.turnTo(page, PageTurn::TakesOver);
        step(0.1f);
        EXPECT_NE(designOf(rows->strip.layer()).x, -768.0f * float(page - 1)) << "halfway at 0.1 s";
        step(0.15f);
        EXPECT_FLOAT_EQ(designOf(rows->strip.layer()).x, -768.0f * float(page - 1));
        // placeForPage() answers in window units, so it is compared with the raw position. For
        // page 4 that is -2304 design units, or -1152 across this window.
        EXPECT_EQ(rows->strip.layer()->position(), ToolStrip::placeForPage(page));
    }
}

} // namespace
