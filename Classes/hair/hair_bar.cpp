// The hair scene's tool bar: the three touch handlers and the order of their clauses, the pick-up rules,
// swipe tracking, the end-of-touch bar rules and the page changes. Depends on the frame, the maker's
// layer calls, the globals and the design space.
#include "hair/hair_scene.h"
#include "hair/scene_box.h"

#include "core/audio.h"
#include "core/log.h"
#include "kyr/kyr_layer.h"
#include "state/design.h"
#include "state/sound_names.h"

#include <algorithm>

namespace solvane {
namespace {

// Turns touches on a four-page tool bar into held tools, swipes and page changes. A touch that
// begins on the bar records its start and may pick up a tool of the page in layerCount; moves then
// measure a swipe or carry the held tool; the end of the touch applies the bar rules, then
// releases the tool. Swipes reach the page changes through swipeDistance and two pending flags,
// and the Layer_next methods fill the same fields to open a page without a finger. layerCount and
// the strip's position change separately, so a page change has to update both.
constexpr int kSwipeForwardPixels = 150;
// Scaled by baseScaleX() before use: at a scale of 2 a back swipe must cover 300 window units,
// while a forward swipe needs 150 at any scale.
constexpr float kSwipeBackDesign = 150;

// An empty list gives false, so a style that lists no phases for a band or clip keeps it from
// being picked up.
bool isOneOf(int value, std::span<const int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

// A diagnostic line, where the style writes them. A macro, so that the log call's printf check sees each
// format as the literal it is.
#define HAIR_DIAGNOSTIC(...)                                                                                 \
    do {                                                                                                     \
        if (traits_.writesDiagnostics) ENG_LOG(__VA_ARGS__);                                                 \
    } while (false)

// --- touch handlers ---------------------------------------------------------------------------------

void HairScene::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    noteChildActs();
    touchPoint = touches.front()->location;
    if (!touchOnBar()) return;
    barTouchStart();
}

void HairScene::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    noteChildActs();
    const eng::Touch& touch = *touches.front();
    touchPoint = touch.location;
    HAIR_DIAGNOSTIC("X Location = %f, X Location =%f", double(touchPoint.x), double(touchPoint.y));
    // Ends swipe tracking for a held tool that leaves the bar. With nothing held the state stays
    // as it was, so an empty-handed swipe goes on even when the finger strays off the strip.
    if (currentTool != 0 && !touchOnBar()) barTouchState = BarTouch::DraggedOff;

    // These five are left out while a swipe is tracked; the tools in moveOtherTools still move
    // then, unless the style is SwipeOnly.
    auto moveBarTools = [&] {
        moveBottle();
        moveShower();
        moveDryer();
        moveSpray();
        moveBow();
    };
    auto moveOtherTools = [&] {
        moveWeddingBow();
        moveStroke(touch);
        moveBandOrClip(tool::RubberBand);
        moveBandOrClip(tool::Rubber);
        moveBandOrClip(tool::HairPin);
    };
    // A touch that began on the bar tracks the swipe; where the style lets it, a held tool then
    // follows the finger over the bar too.
    const bool tracksSwipe = barTouchState == BarTouch::OnBar &&
                             (traits_.barDrag != BarDrag::ToolFollowsOnBar || currentTool == 0);
    if (tracksSwipe) {
        trackSwipe(touchPoint.x);
        if (traits_.barDrag != BarDrag::SwipeOnly) moveOtherTools();
        return;
    }
    // From here the touch no longer counts as a swipe, even if the finger returns to the bar:
    // barTouchStart sets OnBar again when a new touch begins there.
    barTouchState = BarTouch::Elsewhere;
    moveBarTools();
    moveOtherTools();
}

void HairScene::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    touchPoint = touches.front()->location;
    // Comes before the releases, so the page 4 rule still sees the tool in currentTool and ignores
    // a back swipe made while holding it.
    endOfTouchBarRules();
    // Reads the fields afresh on each call, so a release that changes toolInUse or currentTool
    // decides which of the later lines still run.
    auto holding = [&](int value) { return toolInUse == 1 && currentTool == value; };
    if (holding(tool::Bottle)) releaseBottle();
    if (holding(tool::Shower)) releaseShower();
    if (holding(tool::Dryer)) releaseDryer();
    if (holding(tool::Spray)) releaseSpray();
    if (holding(tool::Bow)) releaseBow();
    if (holding(tool::WeddingBow)) releaseWeddingBow();
    if (holding(tool::Comb)) releaseStroke();
    if (holding(tool::RubberBand)) releaseBandOrClip(tool::RubberBand);
    if (holding(tool::Rubber)) releaseBandOrClip(tool::Rubber);
    if (holding(tool::HairPin)) releaseBandOrClip(tool::HairPin);
    finishCheck();
}

// Tests the stored touchPoint, so the handlers must save the new location before they ask.
bool HairScene::touchOnBar() const {
    return sceneBox(toolStrip.layer()).containsPoint(touchPoint);
}

// --- picking up -------------------------------------------------------------------------------------

void HairScene::barTouchStart() {
    barTouchState = BarTouch::OnBar;
    // Clearing both flags lets this touch choose its own swipe direction; trackSwipe locks
    // whichever comes first.
    swipedRight = 0;
    swipedLeft = 0;
    swipeStartX = int(touchPoint.x);
    if (hintStep == 5) {
        stop_hand();
        hintStep = 6;
    }
    pickUp();
}

// Opacity doubles as the lock on a tool: with needsFullOpacity set, an item at 254 or less is
// refused even when the finger is on it.
bool HairScene::takes(eng::Sprite* item, bool needsFullOpacity) const {
    return sceneBox(item).containsPoint(touchPoint) && (!needsFullOpacity || item->opacity() == 255);
}

void HairScene::startHolding(int toolValue) {
    hide_btn_all();
    toolEffectId = playIf(sounds::kTap);
    // Both fields are needed: onTouchesEnded releases a tool when toolInUse is 1 and currentTool
    // names it.
    toolInUse = 1;
    currentTool = toolValue;
}

// The page in layerCount decides which tools can be taken. The tests on a page don't exclude each
// other, so where two item boxes overlap, the one tested last ends up in currentTool.
void HairScene::pickUp() {
    const bool strict = traits_.pickUpNeedsFullOpacity;
    const bool washedAndDried = isDried == 1 && isWashed == 1;
    switch (layerCount) {
    case 1:
        if (takes(creamBottle, true)) {
            startHolding(tool::Bottle);
            foamSprite->setOpacity(0);
            foamSprite->setZOrder(11);
            foamAlpha = 0;
            // The tag limits the texture change to the first pick-up; later ones find FoamRenewed
            // and skip it, until Layer1 sets Fresh again.
            if (foamSprite->tag() == tag::Fresh) {
                foamSprite->setTextureFile("flow_Creem.png");
                foamSprite->setTag(tag::FoamRenewed);
            }
            particlesShown = 0;
        }
        if (takes(showerItem, false)) {
            startHolding(tool::Shower);
            particlesShown = 0;
        }
        if (takes(dryerItem, strict)) {
            startHolding(tool::Dryer);
            particlesShown = 0;
            dryerSwayStarted = 0;
        }
        break;
    case 2: {
        if (washedAndDried && takes(combItem, strict)) startHolding(tool::Comb);
        auto bandOrClip = [&](eng::Sprite* item, std::span<const int> phases, int toolValue) {
            if (!isOneOf(bandClipPhase, phases) || !washedAndDried || !takes(item, strict)) return;
            // Has to come before startHolding, which plays the tap sound; stopping all effects
            // afterwards would cut the tap off.
            if (traits_.pickUpStopsSounds) audio().stopAllEffects();
            startHolding(toolValue);
            isToolSnapped = 0;
            scheduleOnce(&HairScene::indicator, 0);
        };
        bandOrClip(rubberBandItem, style_.pickUps.rubberBand, tool::RubberBand);
        bandOrClip(rubberItem, style_.pickUps.rubber, tool::Rubber);
        bandOrClip(hairPinItem, style_.pickUps.hairPin, tool::HairPin);
        break;
    }
    case 3:
        if ((sprayState == SprayState::ReachedHair || sprayState == SprayState::NotSprayed) &&
            isHairDone == 1 && takes(sprayItem, strict))
            startHolding(tool::Spray);
        for (int i = 1; i <= 5; ++i) {
            if (isWeddingBowPlaced != 0 || isHairDone != 1 ||
                !(sprayState == SprayState::DecorationClosed || sprayState == SprayState::Accepted))
                break;
            if (!takes(bowItems[size_t(i - 1)], false)) continue;
            audio().stopEffect(decorVoiceId);
            startHolding(tool::Bow);
            // Remembers the bow chosen before this one, once per held decoration. With selectedBow
            // 2 and isDecorHeld 0, taking bow 4 stores 2 as previousBow; taking bow 5 while
            // isDecorHeld is still 1 leaves that 2 in place.
            if (isDecorHeld == 0) previousBow = selectedBow;
            selectedBow = i;
            isDecorHeld = 1;
        }
        break;
    case 4:
        // Unlike the page 3 bows, these can be taken while isWeddingBowPlaced is set, so a placed
        // bow can be exchanged for another.
        for (int k = 1; k <= 7; ++k) {
            if (isHairDone != 1 ||
                !(sprayState == SprayState::DecorationClosed || sprayState == SprayState::Accepted))
                break;
            if (!takes(weddingBowItems[size_t(k - 1)], false)) continue;
            audio().stopEffect(decorVoiceId);
            startHolding(tool::WeddingBow);
            if (isDecorHeld == 0) previousWeddingBow = selectedWeddingBow;
            selectedWeddingBow = k;
            isDecorHeld = 1;
            weddingBowSoundPlayed = 0;
        }
        break;
    default:
        break;
    }
}

// --- swiping ----------------------------------------------------------------------------------------

void HairScene::trackSwipe(float x) {
    // Left of the start gives a positive swipeDistance, right of it a negative one: from 600, a
    // finger at 400 gives 200 and one at 800 gives -200. The first direction holds for the touch,
    // and coming back towards the start shrinks the distance, so a swipe can be taken back before
    // the finger lifts.
    if (x < float(swipeStartX)) {
        if (swipedRight != 1) {
            swipeDistance = int(float(swipeStartX) - x);
            pageForwardPending = true;
            swipedLeft = 1;
        }
    } else if (x > float(swipeStartX)) {
        if (swipedLeft != 1) {
            swipeDistance = int(float(swipeStartX) - x);
            pageBackPending = true;
            swipedRight = 1;
            // The strip follows an empty-handed back swipe on page 4. 2304 is three pages of 768,
            // page 4's own place, so at scale 1 a finger 100 to the right puts the strip at -2204.
            if (layerCount == 4 && currentTool == 0)
                KyrLayer::applyPosition(toolStrip.layer(),
                                        {baseScaleX() * (x - float(swipeStartX) - 2304), 0});
        }
    }
}

// Moves the strip and nothing else; a caller that changes page must also change layerCount, which
// pickUp and the touch-end rules go by.
void HairScene::slideToPage(int page) {
    toolStrip.turnTo(page, PageTurn::RunsAlongside);
}

void HairScene::stopSounds(std::initializer_list<unsigned*> ids) {
    for (unsigned* id : ids) audio().stopEffect(*id);
}

void HairScene::endOfTouchBarRules() {
    // 1. Styling waits for washing and drying.
    if (!(isDried == 1 && isWashed == 1))
        for (eng::Sprite* item : {combItem, rubberBandItem, rubberItem, hairPinItem}) dim(item);
    // 2. Decoration waits for the hair.
    if (isHairDone == 1) {
        // May be reached at the end of many touches; Layer_next2 checks nextPanelStage and opens
        // page 3 once, so the repeats do nothing.
        if (traits_.hairDoneAtTouchEnd == HairDoneAtTouchEnd::CallsLayerNext2)
            Layer_next2();
        else if (traits_.hairDoneAtTouchEnd == HairDoneAtTouchEnd::SchedulesLayerNext2)
            scheduleOnce(&HairScene::Layer_next2, 1.0f);
    } else {
        dim(sprayItem);
        for (eng::Sprite* bow : bowItems) dim(bow);
    }
    // 3. Forward swipes open pages 3 and 4 only.
    if (pageForwardPending) {
        // On pages 1 and 2 a forward swipe is dropped here without moving the strip; those pages
        // are left through Layer_next1 and Layer_next2.
        if (layerCount == 3)
            Layer3();
        else if (layerCount == 4 && traits_.forwardSwipeOnPage4StopsSounds)
            Layer4();
        pageForwardPending = false;
        barTouchState = BarTouch::Elsewhere;
    }
    // 4. Back swipes, judged in design units.
    if (pageBackPending) {
        // Back swipes store negative distances, hence the reversed comparison: at scale 1, -150 is
        // far enough and -149 is not.
        const bool farEnough = float(swipeDistance) <= -kSwipeBackDesign * baseScaleX();
        switch (layerCount) {
        case 1:
            if (farEnough) {
                stop_hand();
                hintStep = 0;
                stopSounds({&finishVoiceId, &showerSoundId, &dryerSoundId, &voiceEffectId, &openingVoiceId,
                            &toolEffectId, &spraySoundId, &decorVoiceId});
                if (isHairDone == 0) scheduleHint(kHintDelay);
            }
            slideToPage(1);
            break;
        case 2:
            slideToPage(2);
            break;
        case 3:
            slideToPage(3);
            if (traits_.backSwipeOnPage3ClearsHint) hintStep = 0;
            break;
        case 4:
            // Leaves just the switch, so the pending flag is still cleared below and the swipe
            // isn't applied at a later touch.
            if (currentTool != 0) break;
            if (farEnough) {
                // Keeps the next pick-up from overwriting previousBow and previousWeddingBow,
                // which the loops below take from the bows tagged Placed.
                isDecorHeld = 1;
                slideToPage(3);
                layerCount -= 1;
                stop_hand();
                audio().stopAllEffects();
                isWeddingBowStepDone = 0;
                isWeddingBowPlaced = 0;
                for (int k = 1; k <= 7; ++k) {
                    eng::Sprite* bow = placedWeddingBows[size_t(k - 1)];
                    park(bow);
                    if (bow->tag() == tag::Placed) previousWeddingBow = k;
                }
                for (int i = 1; i <= 5; ++i)
                    if (placedBows[size_t(i - 1)]->tag() == tag::Placed) previousBow = i;
            } else {
                // Too short a swipe: brings the strip back from wherever trackSwipe dragged it.
                slideToPage(4);
            }
            break;
        default:
            break;
        }
        pageBackPending = false;
        barTouchState = BarTouch::Elsewhere;
    }
}

// --- page changes -----------------------------------------------------------------------------------

void HairScene::Layer1() {
    if (layerCount != 1) return;
    // A distance of 149 slides back to page 1 and 150 goes on; Layer2 and Layer3 use the same
    // limit.
    if (swipeDistance < kSwipeForwardPixels) {
        HAIR_DIAGNOSTIC("x:%d", swipeDistance);
        slideToPage(1);
        return;
    }
    stop_hand();
    slideToPage(2);
    layerCount += 1;
    HAIR_DIAGNOSTIC("LayerCount:%d", layerCount);
    // What washing left behind.
    isFoamApplied = 0;
    foamSprite->setZOrder(-1);
    foamSprite->setTag(tag::Fresh);
    rinseAlpha = 0;
    dropsShown = 0;
    for (eng::Sprite* drop : waterDrops) drop->setZOrder(-1);
    hintStep = 6;
    particlesShown = 0;
    if (isDried == 1 && isWashed == 1) {
        scheduleHint(kHintDelay);
        placeGuides(1);
        sayStep("comb the hair.mp3");
    }
    pulse(combItem);
    // voiceEffectId is left off this list, so a voice playing under that id is not cut off by the
    // page change.
    stopSounds({&finishVoiceId, &showerSoundId, &dryerSoundId, &openingVoiceId, &toolEffectId, &spraySoundId,
                &decorVoiceId});
}

void HairScene::Layer2() {
    if (layerCount != 2) return;
    if (swipeDistance < kSwipeForwardPixels) {
        slideToPage(2);
        return;
    }
    slideToPage(3);
    layerCount += 1;
    stop_hand();
    if (isHairDone == 1) {
        hintStep = traits_.hintPage3;
        scheduleHint(kHintDelay);
    }
    Restart_Hair_Style();
    park(arrowDownGuide);
    stopSounds({&finishVoiceId, &showerSoundId, &dryerSoundId, &voiceEffectId, &openingVoiceId, &toolEffectId,
                &decorVoiceId});
    pulse(sprayItem);
    setTouchEnabled(true);
    // Layer_next2 arrives with swipeDistance at 150 and leaves pageForwardPending set, so the
    // touch-end rules can call Layer3 next. At 0 that call falls short of the limit and the strip
    // stays on page 3; at 150 it would go on to page 4.
    if (traits_.clipsResetSwipeOnPage3) swipeDistance = 0;
}

void HairScene::Layer3() {
    if (layerCount != 3) return;
    // Stands before the distance check, so in these styles even a swipe too short to turn the page
    // clears the hint.
    if (traits_.page4ClearsHintFirst) hintStep = 0;
    if (swipeDistance < kSwipeForwardPixels) {
        slideToPage(3);
        return;
    }
    slideToPage(4);
    layerCount += 1;
    stop_hand();
    isWeddingBowStepDone = 0;
    // With no earlier wedding bow, 0 lets the next pick-up record the selection it replaces;
    // otherwise 1 protects the number already stored.
    if (previousWeddingBow < 1) {
        isDecorHeld = 0;
    } else {
        for (int k = 1; k <= 7; ++k) {
            eng::Sprite* bow = placedWeddingBows[size_t(k - 1)];
            if (bow->tag() != tag::Placed) continue;
            // Brings back a bow that the back swipe from page 4 parked.
            bow->setPosition(design(390, 460));
            if (traits_.page4ClearsHintFirst) previousWeddingBow = k;
        }
        isDecorHeld = 1;
    }
    if (isWeddingBowStepDone == 0 && sprayState == SprayState::Accepted && isWeddingBowPlaced == 0) {
        hintStep = traits_.hintPage4;
        scheduleHint(kHintDelay);
    }
    stopSounds({&finishVoiceId, &showerSoundId, &dryerSoundId, &voiceEffectId, &openingVoiceId, &toolEffectId,
                &spraySoundId, &decorVoiceId});
}

// There is no page after this one, so layerCount stays 4 and the strip returns to its place
// however long the swipe was; a full swipe also silences the effects.
void HairScene::Layer4() {
    if (layerCount != 4) return;
    if (swipeDistance >= kSwipeForwardPixels) audio().stopAllEffects();
    slideToPage(4);
}

void HairScene::Layer_next1() {
    HAIR_DIAGNOSTIC("only one time:%d", int(nextPanelStage));
    // Lets the call through once: the stage moves on from Start below, and later calls return
    // here.
    if (nextPanelStage != PanelStage::Start) return;
    HAIR_DIAGNOSTIC("LayerCount:%d", layerCount);
    combItem->setOpacity(255);
    nextPanelStage = PanelStage::Page2Opened;
    // Stands in for a finger's swipe: Layer1 turns back anything under this limit, so the exact
    // value is just enough. Setting layerCount to 1 passes its page check, and Layer1 then raises
    // it to 2.
    swipeDistance = kSwipeForwardPixels;
    HAIR_DIAGNOSTIC("x:%d", swipeDistance);
    layerCount = 1;
    pageForwardPending = true;
    Layer1();
}

void HairScene::Layer_next2() {
    if (nextPanelStage != PanelStage::Page3Scheduled) return;
    sprayItem->setOpacity(255);
    // Set before Layer2 runs, so a repeated call from the touch-end rules or the scheduler finds
    // the stage changed and returns.
    nextPanelStage = PanelStage::Page3Opened;
    swipeDistance = kSwipeForwardPixels;
    layerCount = 2;
    pageForwardPending = true;
    Layer2();
}

void HairScene::Layer_next3() {
    if (nextPanelStage != PanelStage::Page4Scheduled) return;
    nextPanelStage = PanelStage::Page4Opened;
    swipeDistance = kSwipeForwardPixels;
    layerCount = 3;
    // The flag outlives this call: layerCount is 4 by the next touch end, which then runs Layer4
    // where the style allows it and clears the flag.
    pageForwardPending = true;
    Layer3();
}

} // namespace solvane
