// A player's hands in the hair salon: takes a tool from the bar and works it over the hair, traces the
// stroke the guides show, drops a band or clip where the marker pulses, swipes the bar. Everything is a
// touch at design points through the scene fixture; what is checked is what a player sees and hears.
// Depends on the scene fixture and the hair scenes.
#pragma once

#include "core/render_texture.h"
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
    Finger& wiggle(Finger& f, Vec2 a, Vec2 b, int n) { return f.rub(b, a, n); }

    // --- washing ------------------------------------------------------------------------------------
    // Takes a washing tool from the bar, leaves the bar straight up in one movement (to y `offBar`) and
    // works `moves` movements over the hair in all, the finger still down.
    Finger work(Vec2 item, float offBar, int moves) {
        Finger f = finger();
        f.press(item);
        moveOnce(f, {item.x, offBar});
        wiggle(f, {item.x, offBar}, kOverHair, moves - 1);
        return f;
    }
    Finger rubShampoo(int moves) { return work(kBottle, 300, moves); }
    Finger rinse(int moves) { return work(kShower, 300, moves); }
    Finger dry(int moves) { return work(kDryer, 400, moves); }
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

    // Pink pixels of the finger trace.
    int tracePixels() const {
        auto* target = named<eng::RenderTexture>("traceTarget");
        if (!target) return -1;
        eng::Image img = target->newImage();
        int n = 0;
        for (size_t i = 3; i < img.rgba.size(); i += 4) n += img.rgba[i] != 0;
        return n;
    }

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

    // --- style 1 up to a point ----------------------------------------------------------------------
    // Washed, dried and combed to stroke `last` (odd), with the finger lifted.
    void style1StrokesTo(int last) {
        openHair(1);
        washAndDry();
        for (int n = 1; n <= last; n += 2) {
            if (n == 1)
                stroke(kComb);
            else
                stroke();
        }
        step(0.6f);
    }
    // All bands and the finger stroke after them: the first clip is awaited.
    void style1ToClips() {
        style1StrokesTo(25);
        drop(kRubberBand, {270, 325});
        drop(kRubberBand, {419, 437});
        drop(kRubber, {402, 589});
        stroke();
        step(0.6f);
    }
    // The hair finished and page 3 open by itself.
    void style1ToPage3() {
        style1ToClips();
        for (Vec2 target : {Vec2{464, 520}, Vec2{384, 635}, Vec2{411, 457}, Vec2{266, 475}})
            drop(kHairPin, target);
        step(1.2f);
    }
    // Sprayed, with page 4 open and the first bow placed (it opened page 4).
    void style1ToWeddingBows() {
        style1ToPage3();
        finger().press(kSpray).moveAlong({{kSpray.x, 300}, {381, 600}}).release();
        step(0.6f);
        swipe(300, 600);
        drop(kBows[0], {388, 555});
        step(1.0f);
    }
};

// The picture numbers of style 1's hair in play order.
inline std::string style1Picture(int n) {
    return "Hair_style1_" + std::to_string(n) + ".png";
}

} // namespace hairtest
