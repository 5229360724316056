// The spa played by a finger at design points: the scene opened with its panel in place, and each of the
// seven treatments as a player does it when following the hints. Depends on the scene fixture and the game.
#pragma once

#include "core/sprite.h"
#include "spa/spa_view.h"
#include "state/globals.h"
#include "state/road.h"
#include "support/pack.h"
#include "support/scene_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace spatest {

using eng::Vec2;

// Design points of the spa that a player touches.
inline constexpr Vec2 kSponge{187, 136};
inline constexpr Vec2 kWashBottle{60, 200};
inline constexpr Vec2 kShowerHead{695, 60};
inline constexpr Vec2 kCreamApplier{215, 170};
inline constexpr Vec2 kCreamJar{80, 150};
inline constexpr Vec2 kCucumberLeft{393, 190};
inline constexpr Vec2 kCucumberRight{459, 185};
inline constexpr Vec2 kLeftEye{300, 645};
inline constexpr Vec2 kRightEye{440, 645};
inline constexpr Vec2 kTowel{95, 128};
inline constexpr Vec2 kAcneRemover{390, 122};
inline constexpr Vec2 kPatchLeft{622, 154};
inline constexpr Vec2 kPatchRight{707, 155};
// Where the finger puts a carried patch onto its spot under the eye.
inline constexpr Vec2 kUnderLeftEye{305, 605};
inline constexpr Vec2 kUnderRightEye{445, 605};
inline constexpr Vec2 kPlucker{404, 130};
inline constexpr Vec2 kNextArrow{700, 300};
inline constexpr Vec2 kPrevArrow{100, 300};
inline constexpr Vec2 kNextButton{701, 947};
inline constexpr Vec2 kBackButton{70, 947};

// Two points over the face between which a mask tool is rubbed, and two for the finger holding the
// shower (its head, and the water falling from it, just to the right of and above the finger).
inline constexpr Vec2 kFaceA{330, 600}, kFaceB{440, 600};
inline constexpr Vec2 kShowerA{320, 600}, kShowerB{380, 600};
inline constexpr Vec2 kDropsA{340, 650}, kDropsB{390, 650};

inline constexpr Vec2 kPimplePlaces[10] = {{437, 710}, {400, 460}, {309, 510}, {326, 570}, {473, 550},
                                           {441, 560}, {440, 500}, {326, 703}, {368, 680}, {399, 710}};
// The acne remover's tip is 110 left of and 20 below the finger.
inline Vec2 fingerForPimple(int i) {
    return {kPimplePlaces[i].x + 110, kPimplePlaces[i].y + 20};
}

// A point for the plucker's tip (80 left of and 150 above the finger) that meets this one hair only.
struct HairAim {
    const char* hair;
    Vec2 tip;
};
inline constexpr HairAim kHairAims[7] = {
    {"browHairsA2", {290, 627}}, {"browHairsA3", {303, 683}}, {"browHairsA4", {346, 655}},
    {"browHairsB4", {416, 654}}, {"browHairsB3", {450, 685}}, {"browHairsB2", {472, 622}},
    {"browHairsB1", {492, 668}},
};
// The held tweezers ride 70 above the finger and their tips are drawn 80 left of and 80 above their centre.
inline Vec2 fingerForTip(Vec2 tip) {
    return {tip.x + 80, tip.y - 150};
}

// Movements over the face that complete a mask, and under the water that rinse it.
inline constexpr int kMaskMoves = 128;
inline constexpr int kRinseMoves = 127;

class SpaFixture : public testsupport::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ASSERT_TRUE(testsupport::fileExists(testsupport::packPath("Spa_bg1.png")))
            << "needs the generated asset pack (build target assets)";
        solvane::select_hair_style = 2;
    }

    // The spa with touches on and page 1 of the panel in place.
    void openSpa() {
        open(solvane::SceneId::Spa);
        step(1.6f);
    }
    solvane::Spa_view* spa() const { return layer<solvane::Spa_view>(); }
    eng::Sprite* spriteNamed(std::string_view name) const { return named<eng::Sprite>(name); }
    // A named node's place in whole design points, whatever the window size.
    Vec2 placeOf(std::string_view name) const {
        eng::Node* n = named(name);
        if (!n) return {-1, -1};
        return {std::round(n->position().x / solvane::baseScaleX()),
                std::round(n->position().y / solvane::baseScaleY())};
    }
    int opacityOf(std::string_view name) const {
        eng::Node* n = named(name);
        return n ? int(n->opacity()) : -1;
    }
    int burstsHeard() const { return timesPlayed("Partical.mp3"); }

    // moves single movements alternating between a and b.
    void rub(Finger& f, Vec2 a, Vec2 b, int moves) { f.rub(a, b, moves); }
    void tap(Vec2 p) { finger().tap(p); }
    void turnPage(Vec2 arrow = kNextArrow) {
        tap(arrow);
        step(0.3f);
    }

    // --- the seven treatments, as the hints ask for them ------------------------------------------
    // Page 1: foam rubbed on with the sponge, rinsed off with the shower.
    void washFace() {
        auto f = finger();
        f.press(kSponge);
        rub(f, kFaceA, kFaceB, kMaskMoves);
        f.release();
        step(0.6f);
        rinse(kRinseMoves);
    }
    void rinse(int moves, float holdSeconds = 0) {
        auto f = finger();
        f.press(kShowerHead);
        rub(f, kShowerA, kShowerB, moves);
        f.hold(holdSeconds);
        f.release();
        step(0.2f);
    }
    // Page 2: the cream mask rubbed on.
    void applyCream() {
        auto f = finger();
        f.press(kCreamApplier);
        rub(f, kFaceA, kFaceB, kMaskMoves);
        f.release();
        step(0.6f);
    }
    void placeCucumbers() {
        finger().press(kCucumberLeft).moveAlong({kLeftEye}).release();
        finger().press(kCucumberRight).moveAlong({kRightEye}).release();
    }
    // The shower takes the slices off (0.5 s after it last touched them) and rinses the cream.
    void rinseCreamAndCucumbers() { rinse(kRinseMoves, 0.6f); }
    // Page 3: the towel over the drops until they are gone, and once more.
    void dryDrops() {
        auto f = finger();
        f.press(kTowel);
        rub(f, kDropsA, kDropsB, 60);
        f.release();
        step(1.2f);
    }
    void popPimples() {
        auto f = finger();
        f.press(kAcneRemover);
        for (int i = 0; i < 10; ++i) f.moveAlong({fingerForPimple(i)}).hold(0.2f);
        f.moveTo({f.at().x + 4, f.at().y}, 1);
        f.release();
        // Touches come back 1 s after the remover is put down.
        step(1.2f);
    }
    void placePatches() {
        finger().press(kPatchLeft).moveAlong({kUnderLeftEye}).release();
        finger().press(kPatchRight).moveAlong({kUnderRightEye}).release();
    }
    // The clock shows 0.5 s after the second patch lies, for 4 s; the patches come off 0.5 s later.
    void waitForPatchClock() { step(5.2f); }
    // Page 4: the seven reachable hairs, each held 0.6 s, then one more movement.
    void pluckHairs(int count = 7) {
        auto f = finger();
        f.press(kPlucker);
        for (int i = 0; i < count; ++i) f.moveAlong({fingerForTip(kHairAims[i].tip)}).hold(0.6f);
        f.moveTo({f.at().x + 4, f.at().y}, 1);
        f.release();
        step(1.2f);
    }

    // Pages 1 to 3 done, the spa on page 3 with the pimples gone.
    void playThroughPimples() {
        openSpa();
        washFace();
        turnPage();
        applyCream();
        placeCucumbers();
        rinseCreamAndCucumbers();
        turnPage();
        dryDrops();
        popPimples();
    }

    std::vector<std::string> hints() const { return trace("trace hint "); }
};

} // namespace spatest
