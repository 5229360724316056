// The spa's treatments: cucumber slices laid on the eyes and taken off by the shower, under-eye patches
// with the clock, pimples popped with the acne remover and stray eyebrow hairs plucked with the tweezers.
// Depends on the frame and its effects, the engine's actions, audio, menus, random source and trace, the
// globals' sound switch, the shared sound names, the design space and the spa's constants.
#include "spa/spa_view.h"

#include "core/action.h"
#include "core/audio.h"
#include "core/log.h"
#include "core/random.h"
#include "core/trace.h"
#include "frame/effects.h"
#include "frame/layout_rows.h"
#include "state/design.h"
#include "state/globals.h"
#include "state/sound_names.h"

#include <initializer_list>
#include <string>

namespace solvane {
using namespace spa;

namespace {

constexpr int kPlacedZ = 30; // a slice or patch laid on the face
// Hair 1 of family A is parked, so seven can be plucked.
constexpr int kReachableHairs = 7;
// Touches stay off this long after the remover or the tweezers are let go.
constexpr float kTouchPause = 1.0f;

// Where a placed slice or patch lies: on the left eye and on the right eye.
constexpr eng::Vec2 kLeftSliceOnLeftEye{310, 630}, kLeftSliceOnRightEye{454, 630};
constexpr eng::Vec2 kRightSliceOnRightEye{454, 630}, kRightSliceOnLeftEye{308, 630};
constexpr eng::Vec2 kLeftPatchOnFace{314, 585}, kRightPatchOnFace{457, 585};
constexpr int kBowlBurstZ = 100;
// A slice or a patch laid on its spot.
constexpr const char* kLaidOnSound = "Cucumber pik out.mp3";

// The clock: three handler-less menu items and two hands; the hands turn while it shows.
constexpr float kClockDelay = 0.5f;      // after both patches lie
constexpr float kClockSeconds = 4.0f;    // on screen
constexpr float kPatchesOffDelay = 0.5f; // after the clock
constexpr float kHandsTurnSeconds = 3.0f;
constexpr float kHourHandTurn = 360, kMinuteHandTurn = 30; // degrees
constexpr int kClockTag = 1000;
constexpr int kClockBackgroundZ = 100, kClockFaceZ = 101, kClockCentreZ = 102, kClockHandZ = 101;

// The remover's acting point is this far from the finger; the tweezers' drawn tips are this far from
// their centre, and the held tweezers ride kPluckerRide above the finger. Design units, y up.
constexpr eng::Vec2 kRemoverTipOffset{-110, -20};
constexpr eng::Vec2 kPluckerTipOffset{-80, 80};
constexpr float kPluckerRide = 70;
constexpr float kPopDelay = 0.1f;    // the tip on a pimple: it pops this long after (renewed meanwhile)
constexpr float kMarkerDelay = 0.1f; // the markers come this long after the remover moves
constexpr float kPluckDelay = 0.5f;  // the tips on a hair: it is pulled this long after
constexpr int kPimpleBurstZ = 31;
constexpr int kPimpleRemovedTag = 10;
// The picks that make the bride complain: pimple 1 to 10, hair 1 to 6 (only 1 to 4 exist).
constexpr unsigned kPimplePicks = 10, kHairPicks = 6;
// A plucked hair is marked by its opacity and falls out of the screen.
constexpr uint8_t kPluckedOpacity = 250;
constexpr float kHairFallSeconds = 1.0f;
constexpr float kHairFall = 1500; // window units down, unscaled: out of any window

int randomPickOf(unsigned picks) {
    return int(eng::Random::instance().next32() % picks) + 1;
}

} // namespace

// --- pairs laid on the face
// ---------------------------------------------------------------------------------

// The cucumber slices or the patches, left then right: the pieces on the panel, their copies that are carried
// and laid on the face, the spots they must touch and whether they lie.
struct Spa_view::FacePair {
    std::array<eng::Sprite * Spa_view::*, 2> pieces;
    std::array<eng::Sprite * Spa_view::*, 2> copies;
    std::array<Target Spa_view::*, 2> targets;
    std::array<int Spa_view::*, 2> placed;
    static const FacePair kSlices, kPatches;
};

constexpr Spa_view::FacePair Spa_view::FacePair::kSlices{
    {&Spa_view::cucumberLeft, &Spa_view::cucumberRight},
    {&Spa_view::cucumberLeftOnFace, &Spa_view::cucumberRightOnFace},
    {&Spa_view::leftEyeTarget, &Spa_view::rightEyeTarget},
    {&Spa_view::leftCucumberPlaced, &Spa_view::rightCucumberPlaced}};
constexpr Spa_view::FacePair Spa_view::FacePair::kPatches{
    {&Spa_view::patchLeft, &Spa_view::patchRight},
    {&Spa_view::patchLeftOnFace, &Spa_view::patchRightOnFace},
    {&Spa_view::leftPatchTarget, &Spa_view::rightPatchTarget},
    {&Spa_view::leftPatchPlaced, &Spa_view::rightPatchPlaced}};

bool Spa_view::letGoLoose(const FacePair& pair, bool left) {
    const size_t side = left ? 0 : 1;
    if (this->*pair.placed[side] != 0) return false;
    park(this->*pair.copies[side], kCopyParked);
    sendHome(pair.pieces[side]);
    return true;
}

void Spa_view::putPairBack(const FacePair& pair, Target left, Target right) {
    for (auto copy : pair.copies) park(this->*copy, kCopyParked);
    this->*pair.targets[0] = designRect(left);
    this->*pair.targets[1] = designRect(right);
    for (auto piece : pair.pieces) sendHome(piece);
    for (auto placed : pair.placed) this->*placed = 0;
}

// --- cucumber slices ---------------------------------------------------------------------------------------

void Spa_view::moveCucumber(bool left) {
    stop_hand();
    hintStep = SpaHint::Shower;
    hintPending = 0;
    if (leftEyeCovered != 0 && rightEyeCovered != 0) return;

    Eye_Close();
    int& placed = left ? leftCucumberPlaced : rightCucumberPlaced;
    eng::Sprite* slice = left ? cucumberLeft : cucumberRight;
    eng::Sprite* copy = left ? cucumberLeftOnFace : cucumberRightOnFace;
    if (placed == 0) {
        park(slice);
        copy->setPosition(touchPoint);
        copy->setZOrder(kCarriedZ);
    }
    struct Eye {
        Target& target;
        int& covered;
        eng::Vec2 place;
    };
    // The slice's own eye first; a covered eye's target has moved away, so the other one is left.
    Eye ownEye = left ? Eye{leftEyeTarget, leftEyeCovered, kLeftSliceOnLeftEye}
                      : Eye{rightEyeTarget, rightEyeCovered, kRightSliceOnRightEye};
    Eye otherEye = left ? Eye{rightEyeTarget, rightEyeCovered, kLeftSliceOnRightEye}
                        : Eye{leftEyeTarget, leftEyeCovered, kRightSliceOnLeftEye};
    for (Eye* eye : {&ownEye, &otherEye}) {
        if (placed != 0 || !overlaps(copy, eye->target)) continue;
        if (!left) ENG_LOG("Interect Rite");
        playInto(eyeVoiceId, kLaidOnSound);
        eye->covered = 1;
        placed = 1;
        eye->target = kEyeTaken;
        copy->setPosition(design(eye->place));
        copy->setZOrder(kPlacedZ);
        park(slice);
    }
}

void Spa_view::releaseCucumber(bool left) {
    if (letGoLoose(FacePair::kSlices, left)) stopEffectId(eyeVoiceId);
    if (leftCucumberPlaced == 0 && rightCucumberPlaced == 0 && eyeState != EyeState::CreamMaskOn)
        Eye_animation();
    // Both slices on: the shower takes them off, and the hand and the voice say so.
    if (leftCucumberPlaced != 0 && rightCucumberPlaced != 0 && cucumbersDone == 0)
        askForHint(SpaHint::Shower, kHintDelay, false);
}

void Spa_view::putCucumbersBack() {
    putPairBack(FacePair::kSlices, kLeftEyeAgain, kRightEyeAgain);
    leftEyeCovered = rightEyeCovered = 0;
}

void Spa_view::removeCucumber() {
    playInto(eyeVoiceId, kFeelingFresh);
    setTouchEnabled(true);
    putCucumbersBack();
    eyeItemBusy = 0;
    // The puffy bags under the eyes are gone.
    park(eyePouch2);
    hintPending = 0;
    cucumbersDone = 1;
    // The hint a carried slice chose.
    if (creamMaskDone == 0) askForHint(hintStep, kHintDelay, true);
    if (eyeState == EyeState::OpenAndBlinking) Eye_animation();
    eng::ParticleSystem* burst = addBurst(particles::kPop, design(kEyeMaskBowlPlace), kBowlBurstZ);
    burst->setName("popParticles");
    if (music == 1) audio().playEffect(sounds::kBurst);
}

// --- under-eye patches and the clock -----------------------------------------------------------------------

void Spa_view::movePatch(bool left) {
    stop_hand();
    int& placed = left ? leftPatchPlaced : rightPatchPlaced;
    if (placed == 0) {
        eng::Sprite* copy = left ? patchLeftOnFace : patchRightOnFace;
        Target& target = left ? leftPatchTarget : rightPatchTarget;
        park(left ? patchLeft : patchRight);
        copy->setPosition(touchPoint);
        copy->setZOrder(kPlacedZ);
        if (overlaps(copy, target)) {
            if (!left) ENG_LOG("Interect Rite");
            playInto(patchSoundId, kLaidOnSound);
            placed = 1;
            target = kPatchTaken;
            copy->setPosition(design(left ? kLeftPatchOnFace : kRightPatchOnFace));
        }
    }
    if (leftPatchPlaced != 0 && rightPatchPlaced != 0) plantPatches();
}

// Both patches lie: the tool is dropped (the buttons stay hidden) and the clock comes.
void Spa_view::plantPatches() {
    isToolHeld = 0;
    eyeItemBusy = 1;
    scheduleOnce(&Spa_view::Timer_Display, kClockDelay);
}

void Spa_view::releasePatch(bool left) {
    letGoLoose(FacePair::kPatches, left);
}

void Spa_view::putPatchesBack(Target left, Target right) {
    putPairBack(FacePair::kPatches, left, right);
}

void Spa_view::Timer_Display() {
    const float bx = baseScaleX();
    // Items without handlers: their menus take the touches, so no tool is used through the clock.
    auto clockItem = [this, bx](const char* picture, const char* name, eng::Menu*& menu, eng::Vec2 place,
                                int z) -> eng::MenuItemImage* {
        if (menu) removeChild(menu);
        auto item = eng::MenuItemImage::create(picture, picture, nullptr);
        item->setName(name);
        item->setScale(bx, bx);
        item->setTag(kClockTag);
        eng::MenuItemImage* plain = item.get();
        menu = addChild(eng::Menu::create({item}), z);
        menu->setName(std::string(name) + "Menu");
        menu->setPosition(design(place));
        return plain;
    };
    clockBackground =
        clockItem("PopUp_Bg.png", "clockBackground", clockBackgroundMenu, {384, 512}, kClockBackgroundZ);
    clockFace = clockItem("Clock.png", "clockFace", clockFaceMenu, {384, 512}, kClockFaceZ);
    clockCentre = clockItem("Middle_Circle.png", "clockCentre", clockCentreMenu, {384, 490}, kClockCentreZ);

    auto hand = [this](const char* picture, const char* name, eng::Sprite*& member, eng::Vec2 place) {
        if (member) removeChild(member);
        auto sprite = eng::Sprite::create(picture);
        sprite->setName(name);
        sprite->setPosition(design(place));
        setBaseScale(sprite.get());
        sprite->setAnchorPoint({0.5f, 0});
        member = addChild(sprite, kClockHandZ);
    };
    hand("Minute_hand.png", "minuteHand", minuteHand, {415, 477});
    hand("Hour_hand.png", "hourHand", hourHand, {384, 485});
    hourHand->runAction(eng::rotateBy(kHandsTurnSeconds, kHourHandTurn));
    minuteHand->runAction(eng::rotateBy(kHandsTurnSeconds, kMinuteHandTurn));
    scheduleOnce(&Spa_view::Hide_Display, kClockSeconds);
}

void Spa_view::Hide_Display() {
    for (eng::Node* node : std::initializer_list<eng::Node*>{clockBackgroundMenu, clockFaceMenu,
                                                             clockCentreMenu, minuteHand, hourHand})
        if (node) park(node);
    heldTool = SpaTool::None;
    scheduleOnce(&Spa_view::removepach, kPatchesOffDelay);
}

void Spa_view::removepach() {
    setTouchEnabled(true);
    putPatchesBack(kLeftPatchAgain, kRightPatchAgain);
    // The dark circles under the eyes are gone.
    park(eyePouch1);
    if (currentPage == 3) Partical();
    patchesDone = 1;
    Display_btn_all();
    pulsePageArrow();
}

// --- pimples -----------------------------------------------------------------------------------------------

void Spa_view::moveAcneRemover() {
    const float bx = baseScaleX(), by = baseScaleY();
    acneRemover->setZOrder(kCarriedZ);
    randomPick = randomPickOf(kPimplePicks);
    stop_hand();
    hintPending = 0;
    if (pimpleMarkersShown == 0) {
        scheduleOnce(&Spa_view::Display_Pimple, kMarkerDelay);
        scheduleOnce(&Spa_view::pimple_IDication, kMarkerDelay);
        pimpleMarkersShown = 1;
    }
    // The pick-up jump would pull the remover back to the panel while the finger carries it.
    acneRemover->stopAllActions();
    acneRemover->setPosition(touchPoint);
    acneRemoverTip->setPosition(touchPoint.x + kRemoverTipOffset.x * bx,
                                touchPoint.y + kRemoverTipOffset.y * by);
    for (size_t i = 0; i < pimples.size(); ++i) {
        if (!overlaps(acneRemoverTip, pimples[i])) continue;
        pimpleTouched = 1;
        treatedIndex = int(i) + 1;
        pimplePoint = pimples[i]->position();
        // Renewed while the tip stays on the pimple: it pops once.
        scheduleOnce(&Spa_view::PimpleRemover, kPopDelay);
    }
    if (stepCelebrated == 0 && pimplesRemoved == kPimpleCount) {
        Partical();
        stepCelebrated = 1;
        pimplesRemoved = 0;
        stopEffectId(pimpleSoundId);
        playInto(cheerVoiceId, kMuchBetter);
        pimplesDone = 1;
    }
}

void Spa_view::Display_Pimple() {
    for (size_t i = 0; i < pimples.size(); ++i)
        if (isOnScreen(pimples[i])) pimpleMarkers[i]->setPosition(pimples[i]->position());
}

void Spa_view::pimple_IDication() {
    for (size_t i = 0; i < pimples.size(); ++i)
        if (isOnScreen(pimples[i])) startMarkerPulse(pimpleMarkers[i], kPimplePlaces[i]);
}

void Spa_view::Hide_Pimple() {
    for (size_t i = 0; i < pimples.size(); ++i) {
        if (!isOnScreen(pimples[i])) continue;
        eng::Sprite* marker = pimpleMarkers[i];
        if (marker->numberOfRunningActions() > 0) eng::trace::still(marker);
        marker->stopAllActions();
        park(marker);
    }
}

void Spa_view::PimpleRemover() {
    if (treatedIndex < 1 || treatedIndex > kPimpleCount) return;
    eng::ParticleSystem* burst = addBurst("delete_pimple.plist", pimplePoint, kPimpleBurstZ);
    burst->setName("pimple_Partical");
    setBaseScale(burst);
    if (music == 1) audio().playEffect("pimple pik.mp3");

    eng::Sprite* pimple = pimples[size_t(treatedIndex - 1)];
    eng::Sprite* marker = pimpleMarkers[size_t(treatedIndex - 1)];
    park(pimple);
    if (marker->numberOfRunningActions() > 0) eng::trace::still(marker);
    marker->stopAllActions();
    park(marker);
    pimple->setTag(kPimpleRemovedTag);

    playInto(pimpleSoundId, "pimple pop.mp3");
    if (treatedIndex == randomPick) {
        stopEffectId(pimpleSoundId);
        playInto(pimpleSoundId, "ouch thats painful.mp3");
    }
    ++pimplesRemoved;
}

void Spa_view::releaseAcneRemover() {
    setTouchEnabled(false);
    // Markers asked for by a movement just before the release would otherwise come after it.
    unschedule(&Spa_view::Display_Pimple);
    unschedule(&Spa_view::pimple_IDication);
    Hide_Pimple();
    scheduleOnce(&PlayScene::SetTouchOn, kTouchPause);
    sendHome(&Spa_view::acneRemover);
    acneRemover->setZOrder(kPutDownZ);
    sendHome(&Spa_view::acneRemoverTip);
    isToolHeld = 0;
    heldTool = SpaTool::None;
    hintPending = 0;
    if (pimplesDone == 1 && patchesDone == 0) askForHint(SpaHint::Patches, kHintDelay, true);
}

// --- eyebrow hairs -----------------------------------------------------------------------------------------

void Spa_view::movePlucker() {
    const float bx = baseScaleX(), by = baseScaleY();
    const float x = touchPoint.x, y = touchPoint.y;
    pluckerInUse = 1;
    stop_hand();
    randomPick = randomPickOf(kHairPicks);
    // The pick-up jump would pull the tweezers back to the panel while the finger carries them.
    plucker->stopAllActions();
    plucker->setPosition(touchPoint);
    // The drawn tips of the tweezers riding above the finger: where they pull.
    pluckerTip->setPosition(x + kPluckerTipOffset.x * bx, y + (kPluckerRide + kPluckerTipOffset.y) * by);

    for (size_t k = 0; k < browHairsA.size(); ++k) {
        eng::Sprite* a = browHairsA[k];
        eng::Sprite* b = browHairsB[k];
        const bool onA = overlaps(pluckerTip, a), onB = overlaps(pluckerTip, b);
        if (onA || onB) {
            pluckerOnHair = 1;
            treatedIndex = int(k) + 1;
        }
        // Off a hair the tweezers ride a little above the finger.
        if (onA && pluckerOnHair == 1 && a->opacity() == 255) {
            scheduleOnce(&Spa_view::Eye_hair_removerL, kPluckDelay);
        } else {
            plucker->setPosition(x, y + kPluckerRide * by);
            park(pluckerPinching);
        }
        if (onB && pluckerOnHair == 1 && b->opacity() == 255) {
            scheduleOnce(&Spa_view::Eye_hair_removerR, kPluckDelay);
        } else {
            plucker->setPosition(x, y + kPluckerRide * by);
            park(pluckerPinching);
        }
        if (stepCelebrated == 0 && hairsPlucked == kReachableHairs) {
            for (size_t j = 0; j < browHairsA.size(); ++j) {
                park(browHairsA[j]);
                park(browHairsB[j]);
            }
            Partical();
            stepCelebrated = 1;
            pimpleTouched = 0;
            hairsPlucked = 0;
            stopEffectId(cheerVoiceId);
            browsDone = 1;
        }
    }
}

void Spa_view::Eye_hair_removerL() {
    pluckHair(browHairsA);
}

void Spa_view::Eye_hair_removerR() {
    pluckHair(browHairsB);
}

void Spa_view::pluckHair(std::array<eng::Sprite*, kBrowHairsPerSide>& family) {
    if (pluckerInUse != 1) {
        // Released meanwhile.
        sendHome(&Spa_view::plucker);
        park(pluckerPinching);
        return;
    }
    if (treatedIndex < 1 || treatedIndex > int(family.size())) return;
    eng::Sprite* hair = family[size_t(treatedIndex - 1)];
    // A hair already plucked, or the parked one, is not plucked (nor counted) again.
    if (hair->opacity() != 255 || !isOnScreen(hair)) return;
    if (treatedIndex == randomPick) {
        stopEffectId(browSoundId);
        playInto(browSoundId, "slowly plz.mp3");
    }
    hair->setOpacity(kPluckedOpacity);
    park(plucker);
    // Where the open tweezers rode, so that they close on the hair their tips were on.
    pluckerPinching->setPosition(touchPoint.x, touchPoint.y + kPluckerRide * baseScaleY());
    playInto(browSoundId, "eyebrow pluking.mp3");
    hair->runAction(eng::moveBy(kHairFallSeconds, {0, -kHairFall}));
    ++hairsPlucked;
    ENG_LOG("hair:%d", hairsPlucked);
}

void Spa_view::releasePlucker() {
    setTouchEnabled(false);
    scheduleOnce(&PlayScene::SetTouchOn, kTouchPause);
    sendHome(&Spa_view::plucker);
    sendHome(&Spa_view::pluckerTip);
    park(pluckerPinching);
    pluckerInUse = 0;
    isToolHeld = 0;
    heldTool = SpaTool::None;
}

} // namespace solvane
