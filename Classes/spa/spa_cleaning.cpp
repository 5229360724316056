// The spa's face cleaning: the foam and the cream mask rubbed on with the sponge and the cream applier,
// rinsed off with the shower, and the water drops dried with the towel. Depends on the frame, the engine's
// log and audio, the globals' sound switch, the design space and the spa's constants.
#include "spa/spa_view.h"

#include "core/log.h"
#include "state/design.h"
#include "state/globals.h"

namespace solvane {
using namespace spa;

namespace {

constexpr int kMaskStep = 2;  // opacity per movement of a mask tool over the face
constexpr int kRinseStep = 2; // opacity per movement under the water
constexpr int kRinsedAt = 3;  // a rinse is complete at this opacity or less
constexpr int kDropsStep = 5; // opacity per frame of the towel over the drops
// The mask's stretch over the face, times the base scale: the foam a little wider than the cream.
constexpr int kPanelToolZ = 21; // the sponge's copy between uses
constexpr eng::Vec2 kWaterDropsPlace{365, 665};
constexpr const char* kCreamMask = "Cream_Mask.png";
constexpr float kFoamMaskWidth = 1.04f, kCreamMaskWidth = 1.01f, kMaskHeight = 0.9f;

// The shower in the hand stands this far right of the finger; its nozzle (the foot of its head,
// "Shower2Big.png") is this far from its centre, design units y up.
constexpr float kShowerInHandShift = 150;
constexpr eng::Vec2 kShowerNozzle{-108, 38};
// Pulled to the left edge, the shower jumps to this x (design units) and this far below the finger
// (window units, unscaled).
constexpr float kSnappedShowerX = 400;
constexpr float kSnappedShowerDrop = 40;

// The shower's water on a slice of a covered pair: the slices come off this long after.
constexpr float kSlicesOffDelay = 0.5f;

// A wipe plays to its end; the burst only keeps a new one from starting this long.
constexpr float kWipeBurstSeconds = 0.26f;

} // namespace

// --- the foam wash and the cream mask ----------------------------------------------------------------------

void Spa_view::prepareMask(bool cream) {
    faceMask->setScale(baseScaleX() * (cream ? kCreamMaskWidth : kFoamMaskWidth), baseScaleY() * kMaskHeight);
    faceMask->setOpacity(0);
    faceMask->setZOrder(kMaskShownZ);
    maskAlpha = 0;
    if (faceMask->tag() == kMaskFreeTag) {
        faceMask->setTextureFile(cream ? kCreamMask : kFoamMask);
        faceMask->setTag(kMaskLoadedTag);
        reset();
    }
}

void Spa_view::rubMask(eng::Sprite* carried, bool cream) {
    carried->setZOrder(kCarriedZ);
    park(cream ? creamApplier : sponge);
    carried->setPosition(touchPoint);
    stop_hand();

    if (!cream && overlaps(carried, faceHitArea)) eyeState = EyeState::ClosedByTheWash;
    if (overlaps(carried, face) && maskAlpha >= 0) {
        ENG_LOG("alpha:%d", maskAlpha);
        maskAlpha += kMaskStep;
        isMaskApplied = 1;
        faceMask->setOpacity(opacityOf(maskAlpha));
        rinseAlpha = maskAlpha;
        if (cream) eyeState = EyeState::CreamMaskOn;
    }
    // The 128th movement over the face completes the mask.
    if (maskAlpha > 255) {
        faceMask->setZOrder(kMaskShownZ);
        faceMask->setOpacity(255);
        rinseAlpha = maskAlpha;
        maskAlpha = -1;
        if (stepCelebrated == 0) {
            Partical();
            stepCelebrated = 1;
            faceMask->setOpacity(255);
        }
    }
}

void Spa_view::releaseSponge() {
    spongeInHand->setZOrder(kPanelToolZ);
    park(spongeInHand);
    startFaceSound();
    sendHome(&Spa_view::sponge);
    if (hintPending == 0 && eyeState == EyeState::ClosedByTheWash) {
        askForHint(SpaHint::Shower, kQuickHintDelay, true);
        eyeState = EyeState::OpenAndBlinking;
    }
}

void Spa_view::releaseCreamApplier() {
    startFaceSound();
    creamApplierInHand->setZOrder(kPutDownZ);
    park(creamApplierInHand);
    sendHome(&Spa_view::creamApplier);
    reset1();
    if (hintPending == 0 && eyeState == EyeState::CreamMaskOn && leftEyeCovered == 0 &&
        rightEyeCovered == 0 && eyeItemBusy == 0 && cucumbersDone == 0) {
        stop_hand();
        stopEffectId(eyeVoiceId);
        askForHint(SpaHint::EyeMask, kQuickHintDelay, true);
    }
    if (cucumbersDone == 1 && creamMaskDone == 0 && eyeState == EyeState::CreamMaskOn) {
        stop_hand();
        askForHint(SpaHint::Shower, kQuickHintDelay, false);
    }
}

// --- the shower --------------------------------------------------------------------------------------------

void Spa_view::moveShower() {
    const float bx = baseScaleX(), by = baseScaleY();
    const float x = touchPoint.x, y = touchPoint.y;
    park(showerHead);
    showerInHand->setPosition(x + kShowerInHandShift * bx, y);
    // The water falls from the drawn head of the shower in the hand.
    showerWaterArea->setPosition(x + (kShowerInHandShift + kShowerNozzle.x) * bx, y + kShowerNozzle.y * by);
    showerWater->setPosition(showerWaterArea->position());
    // Pulled to the left edge, the shower jumps to a fixed place and stops spraying: no water is drawn,
    // none rinses.
    if (overlaps(showerInHand, showerSnapStrip)) {
        park(showerHead);
        showerInHand->setPosition(kSnappedShowerX * bx, y - kSnappedShowerDrop);
        park(showerWaterArea);
        park(showerWater);
    }
    if (showerSoundStarted == 0) {
        stopEffectId(showerVoiceId);
        if (music == 1) playInto(showerSoundId, "SHOWER.mp3");
        showerSoundStarted = 1;
    }

    if (currentPage == 1) {
        stop_hand();
        rinse(faceMask, false);
    } else if (currentPage == 2) {
        stop_hand();
        if (leftCucumberPlaced == 1 && rightCucumberPlaced == 1) {
            if (overlaps(showerWaterArea, cucumberLeftOnFace) ||
                overlaps(showerWaterArea, cucumberRightOnFace)) {
                eyeItemBusy = 1;
                scheduleOnce(&Spa_view::removeCucumber, kSlicesOffDelay);
            }
        } else {
            putCucumbersBack();
        }
        rinse(foamHitArea, true);
    }
}

// One movement of the water over the mask; about 127 of them rinse a complete mask.
void Spa_view::rinse(eng::Sprite* waterTarget, bool cream) {
    if (!overlaps(showerWaterArea, waterTarget) || isMaskApplied != 1) return;
    eng::Sprite* dirt = cream ? dirtLayer2 : dirtLayer1;
    faceMask->setTag(kMaskFreeTag);
    if (rinseAlpha > 0) {
        rinseAlpha -= kRinseStep;
        faceMask->setOpacity(opacityOf(rinseAlpha));
        dirt->setOpacity(opacityOf(rinseAlpha));
    }
    if (rinseAlpha > kRinsedAt) return;
    faceMask->setZOrder(kMaskHiddenZ);
    if (stepCelebrated != 0) return;
    isMaskApplied = 0;
    rinseAlpha = 255;
    // Behind the background from now on.
    faceMask->setOpacity(255);
    dirt->setVisible(false);
    Partical();
    stepCelebrated = 1;
    if (!cream) {
        playInto(cheerVoiceId, kFeelingFresh);
        eyeState = EyeState::ClosedByTheWash;
        faceWashDone = 1;
        // The eyes stay closed.
        reset1();
    } else {
        waterDrops->setPosition(design(kWaterDropsPlace));
        waterDropsShown = 1;
        playInto(cheerVoiceId, "i am feeling fresh now.mp3");
        creamMaskDone = 1;
        Eye_animation();
    }
}

void Spa_view::releaseShower() {
    Display_btn_all();
    sendHome(&Spa_view::showerHead);
    park(showerInHand);
    park(showerWaterArea, kWaterParked);
    park(showerWater);
    stopEffectId(showerSoundId);
    showerSoundStarted = 0;
    showerState = ShowerState::Hanging;
    if (currentPage == 2 && cucumbersDone == 0 && leftCucumberPlaced == 0 && rightCucumberPlaced == 0)
        askForHint(SpaHint::EyeMask, kHintDelay, false);
}

// --- the towel ---------------------------------------------------------------------------------------------

void Spa_view::moveTowel() {
    stop_hand();
    park(towel);
    towelInHand->setPosition(touchPoint);
    ENG_LOG(" is WoterDropDone :%d", waterDropsShown);
    if (overlaps(towelInHand, faceHitArea))
        startRubBurst(towelSoundId, "towel wipe single.mp3", kWipeBurstSeconds);
    if (!overlaps(towelInHand, waterDrops) || waterDropsShown != 1) return;
    ENG_LOG("Towel use");
    if (waterDropsOpacity > 0) {
        scheduleOnce(&Spa_view::WoterRemover, 0);
        return;
    }
    hintPending = 0;
    Partical();
    stepCelebrated = 1;
    waterDropsShown = 0;
    park(waterDrops);
    waterDropsOpacity = 255;
    stopEffectId(towelSoundId);
    playInto(towelSoundId, kMuchBetter);
}

void Spa_view::WoterRemover() {
    if (waterDropsOpacity > 0) {
        waterDropsOpacity -= kDropsStep;
        waterDrops->setOpacity(opacityOf(waterDropsOpacity));
        return;
    }
    park(waterDrops);
    waterDrops->setOpacity(255);
    waterDropsOpacity = 0;
}

void Spa_view::releaseTowel() {
    startFaceSound();
    park(towelInHand);
    sendHome(&Spa_view::towel);
    isToolHeld = 0;
    heldTool = SpaTool::None;
    if (stepCelebrated == 1) {
        dryingDone = 1;
        if (hintPending == 0 && pimplesDone == 0) askForHint(SpaHint::Pimples, kHintDelay, true);
    }
}

} // namespace solvane
