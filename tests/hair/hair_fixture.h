// A player's hands in the hair salon: takes a tool from the bar and works it over the hair, traces the
// stroke the guides show, drops a band or clip where the marker pulses, swipes the bar. Everything is a
// touch at design points through the scene fixture; what is checked is what a player sees and hears.
// Depends on the scene fixture and the hair scenes.
#pragma once

#include "core/sprite.h"
#include "hair/hair_views.h"
#include "state/design.h"
#include "state/road.h"
#include "support/scene_fixture.h"

#include <string>
#include <vector>

namespace hairtest {

using eng::Vec2;

// Where the bar items and the hair's drop targets are, design points.
inline constexpr Vec2 kBottle{70, 190}, kShower{322, 65}, kDryer{515, 55};
inline constexpr Vec2 kComb{96, 140}, kRubberBand{280, 119}, kRubber{624, 125}, kHairPin{465, 118};
inline constexpr Vec2 kSpray{59, 176};
inline constexpr Vec2 kBows[5] = {{147, 103}, {264, 105}, {391, 111}, {497, 104}, {599, 111}};
inline constexpr Vec2 kWeddingBows[7] = {{59, 103},  {157, 103}, {274, 105}, {391, 111},
                                         {497, 104}, {599, 111}, {710, 105}};
// A point over the hair where every washing tool works.
inline constexpr Vec2 kOverHair{380, 420};

class HairFixture : public testsupport::SceneFixture {
  protected:
    // The hair scene of a style with the bar slid in.
    void openHair(int style) {
        solvane::select_hair_style = style;
        open(solvane::SceneId::Hair, style);
        step(1.6f);
    }

    eng::Sprite* sprite(const std::string& name) const { return named<eng::Sprite>(name); }
    // A node's place in design points (its parent's coordinates scaled back).
    Vec2 designPlace(const std::string& name) const {
        eng::Node* n = named(name);
        if (!n) return {-1, -1};
        Vec2 p = n->position();
        return {p.x / solvane::baseScaleX(), p.y / solvane::baseScaleY()};
    }
    Vec2 barPosition() const { return designPlace("toolBar"); }
    std::string hairPicture() const { return sprite("hairSprite")->pictureFile(); }
    std::string lastPicture() const {
        auto all = picturesOf("hairSprite");
        return all.empty() ? "" : all.back();
    }
    // The last hint run: "x1 y1 x2 y2 ..." of the hand's path.
    std::string lastHint() const {
        auto all = trace("trace hint hintHand ");
        return all.empty() ? "" : all.back().substr(std::string("trace hint hintHand ").size());
    }
    size_t hintRuns() const { return trace("trace hint hintHand ").size(); }

    // One touch movement to p (a frame follows).
    Finger& moveOnce(Finger& f, Vec2 p) { return f.moveTo(p, 1); }
    // n single movements back and forth between a and b, starting towards b.
    Finger& wiggle(Finger& f, Vec2 a, Vec2 b, int n) {
        for (int i = 0; i < n; ++i) moveOnce(f, i % 2 == 0 ? b : a);
        return f;
    }

    // --- washing ------------------------------------------------------------------------------------
    // Takes the bottle, leaves the bar in one movement and rubs `moves` movements over the hair in all.
    Finger rubShampoo(int moves) {
        Finger f = finger();
        f.press(kBottle);
        moveOnce(f, {70, 300});
        wiggle(f, {70, 300}, kOverHair, moves - 1);
        return f;
    }
    Finger rinse(int moves) {
        Finger f = finger();
        f.press(kShower);
        moveOnce(f, {kShower.x, 300});
        wiggle(f, {kShower.x, 300}, kOverHair, moves - 1);
        return f;
    }
    Finger dry(int moves) {
        Finger f = finger();
        f.press(kDryer);
        moveOnce(f, {kDryer.x, 400});
        wiggle(f, {kDryer.x, 400}, kOverHair, moves - 1);
        return f;
    }
    // Shampoo, shower and dryer to the end, each put back; page 2 opens.
    void washAndDry() {
        rubShampoo(256).release();
        step(0.6f);
        rinse(127).release();
        step(0.6f);
        dry(255).release();
        step(0.6f);
    }

    // --- strokes ------------------------------------------------------------------------------------
    // The checkpoints the scene has placed, design points.
    Vec2 startDot() const { return designPlace("strokeStartDot"); }
    Vec2 midDot() const { return designPlace("strokeMidDot"); }
    Vec2 endDot() const { return designPlace("strokeEndDot"); }
    // From `from` (the bar item for the first stroke of the comb, else the start checkpoint) along the
    // guides to the end; the finger stays down.
    Finger traceStroke(Vec2 from) {
        Finger f = finger();
        Vec2 start = startDot(), mid = midDot(), end = endDot();
        f.press(from);
        if (!(from == start)) f.moveAlong({start});
        f.moveAlong({mid, end});
        return f;
    }
    void stroke(Vec2 from) { traceStroke(from).release(); }
    void stroke() { stroke(startDot()); }

    // --- bands, clips, decoration -------------------------------------------------------------------
    // Takes the item from the bar and drags it to the design point, finger still down.
    Finger carry(Vec2 item, Vec2 to) {
        Finger f = finger();
        f.press(item);
        f.moveAlong({to});
        return f;
    }
    void drop(Vec2 item, Vec2 to) {
        carry(item, to).release();
        step(0.6f);
    }
    // A swipe along the bar from x0 to x1 above the items (pixels are design units in the fixture's window).
    void swipe(float x0, float x1, float y = 220) {
        Finger f = finger();
        f.press({x0, y});
        f.moveAlong({{x1, y}}, 10);
        f.release();
        step(0.3f);
    }
};

// The picture numbers of style 1's hair in play order.
inline std::string style1Picture(int n) {
    return "Hair_style1_" + std::to_string(n) + ".png";
}

} // namespace hairtest
