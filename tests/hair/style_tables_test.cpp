// What each style's tables show a player: whether the hint hand is mirrored for every hint step, in the
// order the play asks for them, where style 1's pop burst sparkles for each band and clip dropped, and how
// low each style keeps its trace dot.
// Depends on the hair fixture and the hair scene's members.
#include "hair_fixture.h"

#include "core/ref.h"
#include "hair/hair_scene.h"
#include "hair/hair_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace hairtest;

namespace {

// The hair scene's state that chooses a hint and a pop place, as member pointers (the members are
// protected).
struct StateOf : solvane::HairScene {
    using Member = int solvane::HairScene::*;
    static Member hintStepMember() { return &StateOf::hintStep; }
    static Member lastReleasedToolMember() { return &StateOf::lastReleasedTool; }
    static Member currentToolMember() { return &StateOf::currentTool; }
    static Member bandClipPhaseMember() { return &StateOf::bandClipPhase; }
};

// A hint step and how the hand is drawn while it runs.
struct Mirroring {
    int step;
    bool mirrored;
    bool upsideDown = false;
};

struct StyleMirroring {
    int style;
    std::vector<Mirroring> steps; // in play order, from a fresh scene
};

// A dash in a style's hint table keeps the mirroring of the hint before, so every style's list is read
// from its first own step on, in the order the play reaches them.
// clang-format off
const StyleMirroring kMirroring[] = {
    {1, {{11, true}, {12, false}, {13, true}, {14, false}, {15, true}, {16, false}, {17, true}, {18, false},
         {19, false}, {20, false}, {21, false}, {22, false}, {23, false}, {24, false}, {25, false}, {26, false},
         {27, false}, {28, false}, {29, false, true}}},
    {2, {{11, false}, {12, false}, {13, false}, {14, true}, {15, false}, {16, true}, {17, false}, {18, false},
         {19, false}, {20, false}, {21, true}, {22, true}, {23, false}, {24, true}, {25, true}, {26, true},
         {27, true}, {28, true}, {29, true}, {30, true}, {31, true}, {33, false}, {34, true},
         {35, false}, {36, false}, {37, false, true}}},
    // Style 3's strokes 19 and 21 run on the right and the left of the hair, and its bands on the right:
    // the hand is turned for the side its fingertip has to reach.
    {3, {{11, true}, {12, true}, {13, true}, {14, true}, {15, false}, {16, true}, {17, false}, {18, false},
         {19, false}, {20, false}, {21, false}, {22, false}, {23, false},
         {27, false}, {28, false}, {29, false, true}}},
    {4, {{11, true}, {12, false}, {13, true}, {14, false}, {15, true}, {16, false}, {17, true}, {18, true},
         {19, false}, {20, true}, {21, false}, {22, true}, {23, false}, {24, true}, {25, false},
         {27, false}, {28, false}, {29, false, true}}},
    {5, {{11, true}, {12, true}, {13, true}, {14, false}, {15, true}, {16, false}, {17, false}, {18, false},
         {19, true}, {20, false}, {21, true}, {22, false}, {23, true}, {24, false}, {25, true}, {26, false},
         {30, false}, {27, false}, {28, false}, {29, false, true}}},
};
// clang-format on

// A row of a style's pop place table: the state that chooses it and where the burst sparkles.
enum class Chooses { LastReleasedTool, CurrentTool, Phase };
struct PopPlace {
    Chooses by;
    int value;
    Vec2 at;
};
struct StylePops {
    int style;
    std::vector<PopPlace> rows;
};

// The spray (5), the bow (6) and the wedding bow (12) by the tool last released; the bands and clips by
// their phase; style 3's "Rubber.png" band (10) while it is held.
// clang-format off
const StylePops kPopPlaces[] = {
    {1, {{Chooses::LastReleasedTool, 5, {378, 545}}, {Chooses::LastReleasedTool, 6, {393, 547}},
         {Chooses::LastReleasedTool, 12, {393, 547}}, {Chooses::Phase, 1, {275, 315}}, {Chooses::Phase, 2, {400, 581}},
         {Chooses::Phase, 5, {471, 520}}, {Chooses::Phase, 6, {277, 475}}, {Chooses::Phase, 7, {391, 634}},
         {Chooses::Phase, 8, {422, 454}}}},
    {2, {{Chooses::LastReleasedTool, 5, {378, 545}}, {Chooses::LastReleasedTool, 6, {332, 564}},
         {Chooses::LastReleasedTool, 12, {393, 547}}, {Chooses::Phase, 1, {485, 678}}, {Chooses::Phase, 2, {452, 633}},
         {Chooses::Phase, 3, {399, 617}}, {Chooses::Phase, 4, {365, 572}}, {Chooses::Phase, 5, {344, 516}}}},
    {3, {{Chooses::LastReleasedTool, 5, {378, 545}}, {Chooses::LastReleasedTool, 6, {380, 545}},
         {Chooses::LastReleasedTool, 12, {393, 547}}, {Chooses::CurrentTool, 10, {357, 688}},
         {Chooses::Phase, 1, {367, 696}}, {Chooses::Phase, 2, {258, 713}}, {Chooses::Phase, 5, {333, 681}},
         {Chooses::Phase, 6, {441, 775}}, {Chooses::Phase, 7, {249, 767}}}},
    {4, {{Chooses::LastReleasedTool, 5, {378, 545}}, {Chooses::LastReleasedTool, 6, {375, 480}},
         {Chooses::LastReleasedTool, 12, {393, 547}}, {Chooses::Phase, 1, {306, 500}}, {Chooses::Phase, 3, {378, 188}}}},
    {5, {{Chooses::LastReleasedTool, 5, {378, 545}}, {Chooses::LastReleasedTool, 6, {380, 545}},
         {Chooses::LastReleasedTool, 12, {393, 547}}, {Chooses::Phase, 1, {372, 222}}}},
};
// clang-format on

class StyleTables : public HairFixture {
  protected:
    solvane::HairScene* hair() const { return layer<solvane::HairScene>(); }
    // A new scene of the style, in the state a player finds it once the bar has slid in.
    solvane::HairScene* freshScene(int style) {
        start(768, 1024);
        openHair(style);
        return hair();
    }
    eng::Sprite* hand() const { return sprite("hintHand"); }

    // The newest pop burst on the scene, or null. A caller that compares it with a later one holds it
    // (RefPtr): a burst that ended is freed, and the next one may be given its address.
    eng::Node* lastPop() const {
        eng::Node* last = nullptr;
        testsupport::walk(scene(), [&](eng::Node* n) {
            if (n->name() == "popParticles") last = n;
        });
        return last;
    }
};

} // namespace

TEST_F(StyleTables, TheHintHandIsMirroredAsEachStylesHintTableSays) {
    for (const StyleMirroring& s : kMirroring) {
        solvane::HairScene* scene = freshScene(s.style);
        ASSERT_NE(scene, nullptr) << "style " << s.style;
        for (const Mirroring& m : s.steps) {
            SCOPED_TRACE("style " + std::to_string(s.style) + ", hint step " + std::to_string(m.step));
            scene->*StateOf::hintStepMember() = m.step;
            scene->hend_move();
            EXPECT_TRUE(hand()->isVisible()) << "the hint is shown";
            EXPECT_EQ(hand()->isFlippedX(), m.mirrored);
            EXPECT_EQ(hand()->isFlippedY(), m.upsideDown);
        }
    }
}

// Every row of every style's pop table, alone: the burst at its place, with "Partical.mp3" except after a
// wedding bow.
TEST_F(StyleTables, ThePopBurstSparklesWhereEachStylesTableSays) {
    for (const StylePops& s : kPopPlaces) {
        solvane::HairScene* scene = freshScene(s.style);
        ASSERT_NE(scene, nullptr) << "style " << s.style;
        for (const PopPlace& row : s.rows) {
            SCOPED_TRACE("style " + std::to_string(s.style) + ", value " + std::to_string(row.value));
            scene->*StateOf::lastReleasedToolMember() = row.by == Chooses::LastReleasedTool ? row.value : 0;
            scene->*StateOf::currentToolMember() = row.by == Chooses::CurrentTool ? row.value : 0;
            scene->*StateOf::bandClipPhaseMember() = row.by == Chooses::Phase ? row.value : 0;
            const eng::RefPtr<eng::Node> before(lastPop());
            clearSounds();
            scene->partical1();
            const eng::Node* burst = lastPop();
            ASSERT_TRUE(burst && burst != before.get());
            EXPECT_NEAR(burst->position().x / solvane::baseScaleX(), row.at.x, 0.5f);
            EXPECT_NEAR(burst->position().y / solvane::baseScaleY(), row.at.y, 0.5f);
            const bool afterWeddingBow = row.by == Chooses::LastReleasedTool && row.value == 12;
            EXPECT_EQ(heard("Partical.mp3"), !afterWeddingBow);
        }
    }
}

// Each band and clip sparkles where it was dropped, except the second band, whose burst shows at the
// "Rubber.png" band's target. The burst comes with the drop, while the finger is still down.
TEST_F(StyleTables, Style1BandsAndClipsSparkleWhereTheyAreDropped) {
    style1StrokesTo(25);
    struct Drop {
        const char* name;
        Vec2 item, to;
        Vec2 sparkle;
    };
    const Drop drops[] = {
        {"first band", kRubberBand, {270, 325}, {275, 315}},
        {"second band", kRubberBand, {419, 437}, {400, 581}},
        {"first clip", kHairPin, {464, 520}, {471, 520}},
        {"second clip", kHairPin, {384, 635}, {391, 634}},
        {"third clip", kHairPin, {411, 457}, {422, 454}},
        {"fourth clip", kHairPin, {266, 475}, {277, 475}},
    };
    for (const Drop& d : drops) {
        SCOPED_TRACE(d.name);
        if (d.item == kHairPin && d.to == Vec2{464, 520}) {
            // Between the bands and the clips: the "Rubber.png" band and the finger stroke after it.
            drop(kRubber, {402, 589});
            stroke();
            step(0.6f);
        }
        const eng::RefPtr<eng::Node> before(lastPop());
        Finger f = carry(d.item, d.to);
        const eng::Node* burst = lastPop();
        ASSERT_TRUE(burst && burst != before.get()) << "a burst with the drop";
        EXPECT_NEAR(burst->position().x / solvane::baseScaleX(), d.sparkle.x, 0.5f);
        EXPECT_NEAR(burst->position().y / solvane::baseScaleY(), d.sparkle.y, 0.5f);
        f.release();
        step(0.6f);
    }
}

TEST(TraceDotOrder, StyleOneKeepsItsDotLowestTheOthersJustBelowTheBackground) {
    const int expected[] = {-10, -1, -1, -1, -1};
    for (int style = 1; style <= 5; ++style)
        EXPECT_EQ(solvane::hairStyle(style).traits.traceDotZ, expected[style - 1]);
}
