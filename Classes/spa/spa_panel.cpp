// The spa's panel and touch dispatch: what a touch begins (the page arrows, the shower, a panel tool or
// the bottle beside it, the next button), the page turns, and which tool's work a movement and a release
// go to. Depends on the frame and its tool strip, the engine's actions and audio, the shared sound names,
// the design space and the spa's constants.
#include "spa/spa_view.h"

#include "core/action.h"
#include "core/audio.h"
#include "core/log.h"
#include "frame/effects.h"
#include "state/design.h"
#include "state/sound_names.h"

namespace solvane {
using namespace spa;

namespace {

// A tool taken from the panel (or shown off by its bottle) jumps: 3 jumps in 1 s, this high.
constexpr float kJumpSeconds = 1.0f;
constexpr float kJumpHeight = 20; // times the vertical base scale
constexpr int kPickUpJumps = 3;
// The sponge's show-off slides it here and back.
constexpr eng::Vec2 kSpongeSlideTo{150, 136};
constexpr float kNextButtonLeaveDelay = 1.0f;

} // namespace

// --- touch began: arrows, shower, the page's tools, the next button ----------------------------------------

void Spa_view::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    noteChildActs();
    // Kept as a member because the movement and release work reads the finger's place from it; p
    // is the local copy for the hit tests below.
    touchPoint = convertToNodeSpace(touches.front()->location);
    const eng::Vec2 p = touchPoint;

    // The else keeps one touch from turning two pages: leaving page 1 puts the back arrow on its
    // place at once, and a separate test could then hit it too. The next arrow also has to be
    // fully opaque to count.
    if (nextArrow->boundingBox().containsPoint(p) && nextArrow->opacity() == 255)
        turnForward();
    else if (prevArrow->boundingBox().containsPoint(p))
        turnBack();

    // The shower keeps its own state apart from heldTool, because it belongs to no single page.
    // stepCelebrated goes back to 0 so that this hold can celebrate a finished step once.
    if (showerHead->boundingBox().containsPoint(p)) {
        tapSound();
        showerState = ShowerState::Held;
        stepCelebrated = 0;
        hide_btn_all();
    }

    if (panel.layer()->boundingBox().containsPoint(p)) pickUpPanelTool(p);

    if (nextButton->boundingBox().containsPoint(p) && nextButton->opacity() == 255) pressNextButton();
}

void Spa_view::pickUp(SpaTool tool) {
    // Common start of every panel tool. isToolHeld is what lets later movements and the release
    // reach workHeldTool, and heldTool picks the branch there. Clearing stepCelebrated allows one
    // celebration per pick-up.
    hide_btn_all();
    tapSound();
    stepCelebrated = 0;
    heldTool = tool;
    isToolHeld = 1;
}

void Spa_view::pickUpPanelTool(eng::Vec2 p) {
    const float jumpHeight = kJumpHeight * baseScaleY();
    // A fresh action for each call, since showOff moves its action into runAction. The offset is
    // zero, so the tool comes down where it started.
    auto jumps = [jumpHeight] { return eng::jumpBy(kJumpSeconds, {0, 0}, jumpHeight, kPickUpJumps); };
    // Touching a bottle only shows off the tool beside it; the buttons come back when the touch ends.
    auto showOff = [this](eng::Node* tool, eng::ActionPtr action) {
        // heldTool and isToolHeld are left alone, so moving the finger afterwards does not carry
        // the tool that is shown off.
        hide_btn_all();
        tapSound();
        tool->runAction(std::move(action));
        buttonsHiddenByShowOff = true;
    };
    auto touched = [p](const eng::Node* node) { return node->boundingBox().containsPoint(p); };

    // The tests within a page are separate ifs: where two boxes overlap, both branches run and the
    // last pickUp decides heldTool.
    switch (currentPage) {
    case 1:
        if (touched(washBottle))
            // Two jumps in 1 s while sliding 0.5 s to the left and 0.5 s back: one jump each way.
            showOff(sponge, eng::sequence(
                                {eng::jumpBy(kJumpSeconds / 2, design(kSpongeSlideTo) - design(kSpongePlace),
                                             jumpHeight, 1),
                                 eng::jumpBy(kJumpSeconds / 2, design(kSpongePlace) - design(kSpongeSlideTo),
                                             jumpHeight, 1)}));
        if (touched(sponge)) {
            pickUp(SpaTool::Sponge);
            // The flag tells the two masks apart, false for the sponge's foam and true for the
            // cream, and must agree with the one workHeldTool gives rubMask.
            prepareMask(false);
        }
        break;
    case 2:
        if (touched(creamJar)) showOff(creamApplier, jumps());
        if (touched(creamApplier)) {
            pickUp(SpaTool::CreamApplier);
            prepareMask(true);
        }
        if (touched(cucumberLeft)) pickUp(SpaTool::LeftCucumber);
        if (touched(cucumberRight)) pickUp(SpaTool::RightCucumber);
        break;
    case 3:
        if (touched(towel)) pickUp(SpaTool::Towel);
        if (touched(patchLeft)) pickUp(SpaTool::LeftPatch);
        if (touched(patchRight)) pickUp(SpaTool::RightPatch);
        if (touched(acneRemover)) {
            // This jump may still be running when the finger moves; moveAcneRemover stops it
            // before it places the remover.
            acneRemover->runAction(jumps());
            // The first movement asks for the pimple markers only while this is 0, and the last
            // release hid them. Without the reset they would not come back on a second pick-up.
            pimpleMarkersShown = 0;
            pickUp(SpaTool::AcneRemover);
        }
        break;
    case 4:
        if (touched(plucker)) {
            plucker->runAction(jumps());
            pickUp(SpaTool::Plucker);
        }
        break;
    default:
        break;
    }
}

void Spa_view::pressNextButton() {
    next_btn_Partical();
    audio().playEffect(sounds::kClick);
    nextButton->runAction(jellyBounce());
    // The leave waits 1 s, so the particles, the click and the bounce are under way first.
    scheduleOnce(&Spa_view::Display_view, kNextButtonLeaveDelay);
}

// --- page turns --------------------------------------------------------------------------------------------

void Spa_view::turnForward() {
    // Each case names the page being left and sets up the one after it. currentPage has to change
    // together with panel.turnTo, because pickUpPanelTool chooses the touchable tools by it.
    stopPageArrowPulse();
    auto& a = audio();
    switch (currentPage) {
    case 1:
        prevArrow->setPosition(design(kPrevArrowPlace));
        panel.turnTo(2, PageTurn::TakesOver);
        currentPage = 2;
        // The mask does not survive the turn: it becomes invisible, its tag says free again and
        // the rinse starts over from full alpha, 255.
        isMaskApplied = 0;
        faceMask->setOpacity(0);
        faceMask->setTag(kMaskFreeTag);
        rinseAlpha = 255;
        hintPending = 0;
        stop_hand();
        Eye_animation();
        if (creamMaskDone == 0) {
            // The old sounds are stopped before the voice starts; the other way round the voice
            // would be cut off too.
            a.stopAllEffects();
            a.playEffect("can you apply the face mask.mp3");
        }
        // The flag passed is the one of the page being entered: the cream for page 2, drying for
        // 3, the brows for 4 and the face wash for 1.
        requestPageHint(creamMaskDone != 0, SpaHint::FaceWash);
        stopStepVoices();
        break;
    case 2:
        a.stopAllEffects();
        panel.turnTo(3, PageTurn::TakesOver);
        currentPage = 3;
        isMaskApplied = 0;
        waterDropsShown = 1;
        faceMask->setZOrder(kMaskHiddenZ);
        faceMask->setTag(kMaskFreeTag);
        faceMask->setOpacity(0);
        rinseAlpha = 255;
        pimpleMarkersShown = 0;
        // The mask has just been taken off, so the eyes must not stay in the cream state, in which
        // releaseCucumber would not start them blinking.
        eyeState = EyeState::OpenAndBlinking;
        // Taken from its place for pages 3 and 4; turning back to page 2 sends it home.
        park(showerHead);
        // Also gives the eye targets their places back. A covered eye's target was moved away, so
        // without this no slice could be laid there again.
        putCucumbersBack();
        eyeItemBusy = 0;
        Eye_animation();
        stop_hand();
        requestPageHint(dryingDone != 0, SpaHint::FaceWash);
        stopStepVoices();
        break;
    case 3:
        a.stopAllEffects();
        panel.turnTo(4, PageTurn::TakesOver);
        stopStepVoices();
        stopEffectId(*rubSoundIds[0]);
        currentPage = 4;
        waterDropsShown = 1;
        pimpleTouched = 1;
        pimpleMarkersShown = 0;
        // A single patch may still lie on the face when the page is left. This parks the copies,
        // sends the pieces home and clears the placed flags, with the target places meant for a
        // page turn rather than those used after the clock.
        putPatchesBack(kLeftPatchTurned, kRightPatchTurned);
        leftCucumberPlaced = rightCucumberPlaced = 0;
        leftEyeCovered = rightEyeCovered = 0;
        eyeItemBusy = 0;
        Eye_animation();
        // Stops the pulses and parks the markers of the pimples still on screen; a popped pimple's
        // marker was already parked by PimpleRemover.
        Hide_Pimple();
        stop_hand();
        requestPageHint(browsDone != 0, SpaHint::Brows);
        // There is no page 5.
        park(nextArrow);
        break;
    default:
        break;
    }
}

void Spa_view::turnBack() {
    stopPageArrowPulse();
    switch (currentPage) {
    case 2:
        // Page 1 is the first, so there is nothing to go back to; turnForward brings the arrow
        // back.
        park(prevArrow);
        rubSoundPlaying = 0;
        panel.turnTo(1, PageTurn::TakesOver);
        currentPage = 1;
        isMaskApplied = 0;
        hintPending = 0;
        Eye_animation();
        faceMask->setTag(kMaskFreeTag);
        rinseAlpha = 255;
        stop_hand();
        requestPageHint(faceWashDone != 0, SpaHint::FaceWash);
        sendHome(&Spa_view::showerHead);
        putCucumbersBack();
        eyeItemBusy = 0;
        audio().stopAllEffects();
        break;
    case 3:
        panel.turnTo(2, PageTurn::TakesOver);
        currentPage = 2;
        waterDropsShown = 0;
        rubSoundPlaying = 0;
        pimpleTouched = 0;
        hintPending = 0;
        sendHome(&Spa_view::showerHead);
        putPatchesBack(kLeftPatchTurned, kRightPatchTurned);
        Eye_animation();
        Hide_Pimple();
        stop_hand();
        requestPageHint(creamMaskDone != 0, SpaHint::FaceWash);
        audio().stopAllEffects();
        break;
    case 4:
        // Turning to page 4 parked this arrow; its layout row gives the place it returns to.
        sendHome(&Spa_view::nextArrow);
        pimpleMarkersShown = 0;
        audio().stopAllEffects();
        panel.turnTo(3, PageTurn::TakesOver);
        currentPage = 3;
        Eye_animation();
        stop_hand();
        requestPageHint(dryingDone != 0, SpaHint::FaceWash);
        break;
    default:
        break;
    }
}

// --- touch moved and ended ---------------------------------------------------------------------------------

void Spa_view::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    noteChildActs();
    touchPoint = touches.front()->location;
    ENG_LOG("X Location = %f, X Location =%f", double(touchPoint.x), double(touchPoint.y));

    if (showerState == ShowerState::Held) moveShower();
    // isToolHeld can drop to 0 in mid-touch: once both patches lie, plantPatches clears it.
    // Further movements then do nothing, and the release skips Display_btn_all, so the buttons
    // stay hidden until removepach shows them after the clock.
    if (isToolHeld == 1) workHeldTool(false);
}

void Spa_view::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    touchPoint = touches.front()->location;

    if (showerState == ShowerState::Held) releaseShower();
    if (isToolHeld == 1) {
        Display_btn_all();
        workHeldTool(true);
        // Cleared only after workHeldTool, which still needs heldTool to choose the release. The
        // remover and the tweezers have cleared both by themselves already, and doing it twice
        // changes nothing.
        isToolHeld = 0;
        heldTool = SpaTool::None;
    }
    if (buttonsHiddenByShowOff) {
        buttonsHiddenByShowOff = false;
        Display_btn_all();
    }
    // Comes after the release work, so it sees the state which that work leaves. It runs on every
    // lifted touch, with or without a tool.
    testCompletion();
    pulsePageArrow();
}

// What the held tool does while the finger moves, and when it lets go.
void Spa_view::workHeldTool(bool letGo) {
    switch (heldTool) {
    case SpaTool::Sponge:
        letGo ? releaseSponge() : rubMask(spongeInHand, false);
        break;
    case SpaTool::CreamApplier:
        letGo ? releaseCreamApplier() : rubMask(creamApplierInHand, true);
        break;
    case SpaTool::LeftCucumber:
    case SpaTool::RightCucumber:
        // Left and right share a case, and the comparison yields the side: RightCucumber gives
        // false, so the right slice is worked. The patches below do the same.
        letGo ? releaseCucumber(heldTool == SpaTool::LeftCucumber)
              : moveCucumber(heldTool == SpaTool::LeftCucumber);
        break;
    case SpaTool::Towel:
        letGo ? releaseTowel() : moveTowel();
        break;
    case SpaTool::LeftPatch:
    case SpaTool::RightPatch:
        letGo ? releasePatch(heldTool == SpaTool::LeftPatch) : movePatch(heldTool == SpaTool::LeftPatch);
        break;
    case SpaTool::AcneRemover:
        letGo ? releaseAcneRemover() : moveAcneRemover();
        break;
    case SpaTool::Plucker:
        letGo ? releasePlucker() : movePlucker();
        break;
    case SpaTool::None:
        break;
    }
}

} // namespace solvane
