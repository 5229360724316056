// Washing and drying on page 1: the shampoo bottle fills the foam, the shower rinses it into water drops,
// the dryer blows them away. Depends on the frame, the globals and the design space.
#include "hair/hair_scene.h"
#include "hair/scene_box.h"

#include "core/action.h"
#include "core/audio.h"
#include "core/log.h"
#include "state/design.h"
#include "state/globals.h"

namespace solvane {
namespace {

// Drives washing as three held tools that pass an alpha counter along. Contact with the bottle
// raises foamAlpha and copies it to rinseAlpha, the shower counts rinseAlpha down by 2, and the
// dryer counts a fresh 255 down by 1. The shower needs isFoamApplied and the dryer needs
// dropsShown, so the order is bottle, shower, dryer. A step completes only while particlesShown is
// 0 and then sets it to 1, which the release methods read as the sign to lead on.
constexpr eng::Vec2 kWaterDropPlaces[30] = {
    {296, 312}, {447, 300}, {509, 339}, {525, 379}, {488, 406}, {508, 489}, // 1-6
    {210, 419}, {272, 481}, {341, 453}, {373, 238}, {256, 225}, {517, 250}, // 7-12
    {289, 746}, {443, 741}, {503, 628}, {528, 557}, {213, 537}, {372, 468}, // 13-18
    {513, 522}, {582, 395}, {244, 666}, {277, 554}, {428, 644}, {347, 376}, // 19-24
    {441, 313}, {452, 461}, {453, 199}, {272, 481}, {406, 794}, {472, 575}, // 25-30
};

// The held shower stands this far from the finger; the foot of its head ("Shower2Bignew.png") is this
// far from its centre, design units y up.
constexpr eng::Vec2 kShowerHeadShift{200, -40};
constexpr eng::Vec2 kShowerNozzle{-132, 20};
constexpr eng::Vec2 kDryerPutBack{570, 88}; // not where it was created

// Rotations to 1, -2 and 1 degrees, forever.
eng::RefPtr<eng::Action> sway(float first, float second, float third) {
    return eng::repeatForever(
        eng::sequence({eng::rotateTo(first, 1), eng::rotateTo(second, -2), eng::rotateTo(third, 1)}));
}

} // namespace

// The list has 30 places, so waterDrops must not hold more than 30 sprites.
void HairScene::woter_drop_Pos() {
    for (size_t i = 0; i < waterDrops.size(); ++i) {
        waterDrops[i]->setZOrder(29);
        waterDrops[i]->setPosition(design(kWaterDropPlaces[i]));
    }
}

// --- the bottle -------------------------------------------------------------------------------------

void HairScene::moveBottle() {
    if (toolInUse != 1 || currentTool != tool::Bottle || isHairDone != 0 || creamBottle->opacity() != 255)
        return;
    park(creamBottleShadow);
    follow(creamBottle);
    stop_hand();
    if (traits_.bottleStopsAllEffects) audio().stopAllEffects();
    if (!boxesMeet(creamBottle, hairSprite)) return;
    // Counts the movements that touch the hair; -1 means full. The step from 255 to 256 first
    // writes opacity 256 % 256 = 0, and the block below puts 255 back in the same call. From then
    // on the bottle no longer changes the foam.
    if (foamAlpha >= 0) {
        ENG_LOG("alpha:%d", foamAlpha);
        isFoamApplied = 1;
        foamAlpha += 1;
        foamSprite->setOpacity(uint8_t(foamAlpha % 256));
        rinseAlpha = foamAlpha;
    }
    if (foamAlpha > 255) {
        // Full: shown at full opacity in the very movement that fills it.
        foamSprite->setZOrder(11);
        foamSprite->setOpacity(255);
        rinseAlpha = foamAlpha;
        foamAlpha = -1;
        if (particlesShown == 0) {
            Partical();
            particlesShown = 1;
            foamSprite->setOpacity(255);
        }
    }
}

void HairScene::releaseBottle() {
    Display_btn_all();
    creamBottle->setZOrder(kItemZ);
    startFaceSound();
    placeHome(creamBottleShadow);
    placeHome(creamBottle);
    toolInUse = 0;
    // A value of 1 is taken as the foam being full: the bottle is dimmed and the pulse moves to
    // the shower. Otherwise the bottle stays ready for another go.
    if (particlesShown == 1) {
        stopPulse(creamBottle);
        pulseBetween(showerItem, 0.7f, 0.6f);
        dim(creamBottle);
    }
    rubSoundPlaying = 0;
    currentTool = 0;
}

// --- the shower -------------------------------------------------------------------------------------

void HairScene::moveShower() {
    if (toolInUse != 1 || currentTool != tool::Shower || isHairDone != 0) return;
    const float bx = baseScaleX(), by = baseScaleY();
    const float x = touchPoint.x, y = touchPoint.y;
    showerHead->setZOrder(100);
    park(showerItem);
    showerHead->setPosition(x + kShowerHeadShift.x * bx, y + kShowerHeadShift.y * by);
    // The head must already stand at the finger for this test; its place is then replaced before
    // the nozzle is worked out from it.
    if (boxesMeet(showerHead, showerLimit)) {
        // At the left edge the head stops and only follows the finger up and down.
        const float headDrop = traits_.showerEdgeOffsetUnscaled ? 40 : 40 * by;
        showerHead->setZOrder(100);
        park(showerItem);
        showerHead->setPosition(400 * bx, y - headDrop);
    }
    // The water falls from the drawn head, wherever the shower is.
    const eng::Vec2 nozzle{showerHead->position().x + kShowerNozzle.x * bx,
                           showerHead->position().y + kShowerNozzle.y * by};
    showerHitArea->setPosition(nozzle);
    showerParticles->setPosition(nozzle);
    // Set even with music off, so the loop starts at most once per hold; releaseShower clears it.
    if (toolSoundStarted == 0) {
        if (music == 1) {
            audio().stopEffect(showerSoundId);
            showerSoundId = audio().playEffect("SHOWER.mp3", true);
        }
        toolSoundStarted = 1;
    }
    stop_hand();
    if (!boxesMeet(showerHitArea, foamSprite) || isFoamApplied != 1) return;
    foamSprite->setTag(tag::Fresh);
    // Foam filled to 256 goes to 254, 252 and so on, and reaches 2, the first value under 4, after
    // 127 movements. The double modulo keeps a negative remainder out of the cast: -1 gives 255.
    if (rinseAlpha > 0) {
        rinseAlpha -= 2;
        foamSprite->setOpacity(uint8_t(((rinseAlpha % 256) + 256) % 256));
    }
    if (rinseAlpha < 4) {
        foamSprite->setZOrder(-1);
        // While an earlier burst still has particlesShown set, the foam is only moved behind, and
        // a later movement tries again to finish.
        if (particlesShown == 0) {
            isFoamApplied = 0;
            // Becomes the starting value of the dryer's countdown.
            rinseAlpha = 255;
            foamSprite->setOpacity(255);
            // Only hidden, not moved: moveDryer still uses the box of foamSprite as the area to
            // blow on.
            foamSprite->setVisible(false);
            stopPulse(showerItem);
            Partical();
            particlesShown = 1;
            woter_drop_Pos();
            dropsShown = 1;
            hintStep = 4;
            isWashed = 1;
            audio().stopEffect(showerSoundId);
            highlight(dryerItem);
        }
    }
}

void HairScene::releaseShower() {
    Display_btn_all();
    showerHead->setZOrder(kItemZ);
    placeHome(showerItem);
    park(showerHead);
    park(showerHitArea);
    park(showerParticles);
    audio().stopEffect(showerSoundId);
    // Ends whatever effect is playing, so it has to come before startFaceSound.
    audio().stopAllEffects();
    toolSoundStarted = 0;
    startFaceSound();
    toolInUse = 0;
    currentTool = 0;
    if (particlesShown == 1) scheduleHint(kHintDelay);
}

// --- the dryer --------------------------------------------------------------------------------------

void HairScene::moveDryer() {
    if (toolInUse != 1 || currentTool != tool::Dryer || isHairDone != 0) return;
    if (dryerItem->opacity() != 255) return;
    const float bx = baseScaleX(), by = baseScaleY();
    const float x = touchPoint.x, y = touchPoint.y;
    dryerSprite->setZOrder(100);
    park(dryerItem);
    dryerSprite->setPosition(x + 40 * bx, y - 280 * by);
    eng::Vec2 d = dryerSprite->position();
    // The 75 and 100 (45 at the top edge) are window units.
    showerHitArea->setPosition(d.x + bx - 75, d.y + 460 * by);
    dryerParticles->setVisible(true);
    dryerParticles->setPosition(d.x + bx - 100, d.y + 620 * by);
    // At the limit the height is fixed at 400 design units, and the hit area and particles are
    // worked out again from the new place.
    if (boxesMeet(dryerSprite, dryerLimit)) {
        dryerSprite->setZOrder(100);
        park(dryerItem);
        dryerSprite->setPosition(x + 40 * by, 400 * by);
        d = dryerSprite->position();
        showerHitArea->setPosition(d.x + bx - 75, d.y + 600 * by);
        dryerParticles->setVisible(true);
        dryerParticles->setPosition(d.x + bx - 45, d.y + 620 * by);
    }
    if (dryerSoundStarted == 0) {
        if (music == 1) {
            audio().stopEffect(showerSoundId);
            audio().stopEffect(dryerSoundId);
            dryerSoundId = audio().playEffect("HAIR DRYER.mp3", true);
        }
        dryerSoundStarted = 1;
    }
    // Without the flag each movement would add another endless rotation to the hair and the drops.
    if (dryerSwayStarted == 0) {
        const float s = traits_.hairSwaySeconds;
        hairSprite->runAction(sway(s, s, s));
        for (eng::Sprite* drop : waterDrops) drop->runAction(sway(1.5f, 1.5f, 1.0f));
        dryerSwayStarted = 1;
    }
    stop_hand();
    if (!boxesMeet(showerHitArea, foamSprite) || dropsShown != 1) return;
    // From the 255 set by moveShower it takes 255 touching movements to reach 0.
    if (rinseAlpha > 0) {
        rinseAlpha -= 1;
        for (eng::Sprite* drop : waterDrops) drop->setOpacity(uint8_t(rinseAlpha % 256));
    }
    if (rinseAlpha == 0) {
        for (eng::Sprite* drop : waterDrops) drop->setZOrder(-1);
        if (particlesShown == 0) {
            dropsShown = 0;
            rinseAlpha = 255;
            for (eng::Sprite* drop : waterDrops) {
                drop->setOpacity(255);
                drop->setVisible(false);
            }
            Partical();
            particlesShown = 1;
            isDried = 1;
            hintStep = 5;
            stopPulse(dryerItem);
        }
    }
}

void HairScene::releaseDryer() {
    Display_btn_all();
    dryerItem->setPosition(design(kDryerPutBack));
    park(dryerSprite);
    dryerSprite->setZOrder(kItemZ);
    park(dryerParticles);
    park(showerHitArea);
    audio().stopEffect(dryerSoundId);
    audio().stopAllEffects();
    startFaceSound();
    hairSprite->stopAllActions();
    // Stopping the sway leaves the hair at the angle it had, so it is set upright again.
    hairSprite->setRotation(0);
    for (eng::Sprite* drop : waterDrops) drop->stopAllActions();
    dryerSoundStarted = 0;
    toolInUse = 0;
    currentTool = 0;
    if (particlesShown == 1) scheduleHint(kHintDelay);
    // Both flags are needed: isWashed is set when the rinse ends and isDried when the drops are
    // gone, so letting go of the dryer early does not move on.
    if (isDried == 1 && isWashed == 1) Layer_next1();
}

} // namespace solvane
