// The hair scene as it opens: the road builds the scene of each style and none for a style it does not
// know, every member node in its place, and the frame's back button hidden while a tool is held and
// leading to the selection. Depends on the hair fixture.
#include "hair_fixture.h"

#include <gtest/gtest.h>

using namespace hairtest;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own while they use its
// steps and lookups.
class HairSceneOpening : public HairFixture {};

TEST_F(HairSceneOpening, TheRoadBuildsTheSceneOfEachStyleAndNoneForAnUnknownStyle) {
    for (int style = 1; style <= 5; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        openHair(style);
        const std::string name = "Hair_Style" + std::to_string(style) + "_view";
        EXPECT_FALSE(trace("trace scene " + name).empty());
        // The screen name carries the style number, so each pass counts its own call even if calls
        // from earlier passes are still recorded.
        EXPECT_EQ(hostCallCount("GoogleAnalytics.sendScreen(Solvane_" + name + ")"), 1);
    }
    // Emptied so that the count below sees only what the refused request writes, not lines from
    // the five scenes opened before it.
    log.clear();
    // 6 is the first number past the styles opened above.
    EXPECT_FALSE(solvane::goTo(solvane::SceneId::Hair, 6));
    int why = 0;
    // Each line adds 0 or 1, so a line holding the phrase twice still counts once.
    for (auto& l : log.lines()) why += l.text.find("could not be built") != std::string::npos;
    EXPECT_EQ(why, 1) << "one log line tells why";
}

// A member node as the scene makes it: parent, picture, design place, z.
struct NodeRow {
    const char* name;
    // Compared with the name of the direct parent, so a node moved one level deeper fails its row.
    const char* parent;
    const char* picture;
    // In the parent's coordinates: an item on a tool page keeps its place here wherever the bar
    // stands.
    Vec2 place;
    int z;
};

// The bar items' places are the press points of hair_fixture.h (creamBottle at 70, 190 is kBottle,
// bowItems5 at 599, 111 is kBows[4]), so moving an item means changing both. Of the numbered bows
// only single members are listed.
constexpr NodeRow kStyle1Nodes[] = {
    {"backgroundSprite", "", "Hair_view_bg.png", {384, 512}, 0},
    {"characterBackSprite", "", "Character_Back2.png", {373, 354}, 0},
    {"hairSprite", "", "Hair_style1_1.png", {339, 477}, 0},
    {"sprayTarget", "", "shop.png", {381, 646}, -1},
    {"toolBarFrame", "", "hair_view_pannel.png", {385, 88}, 0},
    {"creamBottleShadow", "toolPage1", "hair_view_cream_bottel_sedow.png", {99, 141}, 21},
    {"creamBottle", "toolPage1", "hair_view_cream_bottel.png", {70, 190}, 21},
    {"showerItem", "toolPage1", "Shower_Pannel_Updated.png", {322, 65}, 21},
    {"dryerItem", "toolPage1", "shadow panel tool.png", {515, 55}, 21},
    {"foamSprite", "", "flow_Creem.png", {370, 507}, -11},
    {"combShadow", "toolPage2", "Hair_view_comb_Shadow.png", {100, 124}, 21},
    {"combItem", "toolPage2", "Hair_view_comb.png", {96, 140}, 22},
    {"rubberBandShadow", "toolPage2", "Hair_Rubber_Shadow.png", {285, 111}, 21},
    {"rubberBandItem", "toolPage2", "Hair_Rubber_pennal.png", {280, 119}, 21},
    {"rubberShadow", "toolPage2", "Rubber_Shadow.png", {635, 121}, 21},
    {"rubberItem", "toolPage2", "Rubber.png", {624, 125}, 21},
    {"hairPinShadow", "toolPage2", "Hair_pin_shadow.png", {465, 120}, 21},
    {"hairPinItem", "toolPage2", "hair_pin_pannel.png", {465, 118}, 21},
    {"strokeStartDot", "", "dot.png", {224, 473}, 100},
    {"strokeMidDot", "", "dot.png", {224, 409}, 100},
    {"strokeEndDot", "", "dot.png", {224, 335}, 100},
    {"strokeCorridor", "", "arrow_intersect.png", {224, 406}, 100},
    {"sprayShadow", "toolPage3", "Sprey_Shedow.png", {82, 128}, 21},
    {"sprayItem", "toolPage3", "Sprey.png", {59, 176}, 21},
    {"bowShadows1", "toolPage3", "bow1-shadow.png", {160, 104}, 21},
    {"bowItems5", "toolPage3", "Hair_bow_5.png", {599, 111}, 21},
    {"weddingBowItems7", "toolPage4", "Wedding_bow_7.png", {710, 105}, 21},
    {"showerLimit", "", "arrow_intersect.png", {3, 502}, -11},
    {"dryerLimit", "", "arrow_intersect.png", {545, 1024}, -11},
};

TEST_F(HairSceneOpening, EveryMemberNodeIsMadeInItsPlaceWithItsPicture) {
    openHair(1);
    for (const NodeRow& row : kStyle1Nodes) {
        SCOPED_TRACE(row.name);
        eng::Sprite* s = sprite(row.name);
        // Stops the whole test, not just this row, because the checks below read through the
        // pointer.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->pictureFile(), row.picture);
        EXPECT_EQ(designPlace(row.name), row.place);
        EXPECT_EQ(s->zOrder(), row.z);
        EXPECT_EQ(s->parent()->name(), *row.parent ? row.parent : "");
    }
    for (const char* parked : {"showerHead", "dryerSprite", "combInHand", "arrowDownGuide", "arrowLeftGuide",
                               "placedBands1", "placedClips3", "placedRubber", "placedBows1",
                               "placedWeddingBows7", "indicatorSprite", "waterDrops30"})
        EXPECT_FALSE(onScreen(named(parked))) << parked << " waits off screen";
    for (const char* dimmed :
         {"dryerItem", "combItem", "rubberBandItem", "rubberItem", "hairPinItem", "sprayItem", "bowItems1"})
        EXPECT_EQ(sprite(dimmed)->opacity(), 150) << dimmed;
    EXPECT_EQ(sprite("weddingBowItems1")->opacity(), 255);
    // The trace line carries the bottle's place, the same 70, 190 as in its row, and exactly one
    // such line may exist after the opening steps.
    EXPECT_EQ(trace("trace pulse creamBottle 70 190").size(), 1u) << "the bottle pulses from the start";
}

// Opens the scene by hand because openHair steps 1.6 seconds at once, which would skip the moment
// when the bar is still on its way.
TEST_F(HairSceneOpening, TheBarSlidesInOnlyInStyle1) {
    for (int style : {1, 2}) {
        SCOPED_TRACE("style " + std::to_string(style));
        solvane::select_hair_style = style;
        open(solvane::SceneId::Hair, style);
        step(0.5f);
        // One comparison checks both styles: at 0.5 seconds the bar must be left of -100 in style
        // 1 and must not be in style 2.
        EXPECT_EQ(barPosition().x < -100, style == 1);
        step(1.2f);
        // By 1.7 seconds in all, both styles must have the bar at the same resting place.
        EXPECT_EQ(barPosition(), Vec2(0, 0));
    }
}

TEST_F(HairSceneOpening, TheBackButtonHidesWhileAToolIsHeldAndLeadsToTheSelection) {
    openHair(1);
    eng::Node* back = named("backMenu");
    ASSERT_NE(back, nullptr);
    // Kept in a variable so that the press lasts over the check that follows; the release then
    // ends it.
    Finger f = finger();
    f.press(kShower);
    EXPECT_FALSE(onScreen(back));
    f.release();
    // Checked before the tap, which uses the same numbers: if the button moves, this fails first
    // and shows why the tap missed.
    EXPECT_EQ(designPlace("backMenu"), Vec2(70, 847));
    finger().tap({70, 847});
    // Gives the scene change time to run; the pointer to the old scene's button is not used after
    // this.
    step(0.1f);
    EXPECT_FALSE(trace("trace scene Hair_Style_Select_View").empty());
}

} // namespace
