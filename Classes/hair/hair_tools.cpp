// The styling tools besides the comb: bands and clips dropped on their targets (the style's drop and
// release tables), the spray, the bows and the wedding bows, the pop burst's place, and the one
// interpreter of a step's effects that the stroke stages share. Depends on the frame, the globals and
// the design space.
#include "hair/hair_scene.h"
#include "hair/scene_box.h"

#include "core/audio.h"
#include "core/trace.h"
#include "state/design.h"
#include "state/globals.h"

namespace solvane {
namespace {

// Turns movement and release of a held tool into changes of the scene. For bands and clips the
// methods only pick matching rows of the style's tables and hand their effects to one interpreter;
// the spray and the bows are written out in code. The move methods act only while toolInUse is 1
// and currentTool is their own tool. The later tools are chained through sprayState: a release
// after reaching the finished hair makes it Accepted, and a wedding bow dropped after that closes
// it and leaves the finish pending.
constexpr const char* kBandSound = "rubber band drag on hair.mp3";
constexpr const char* kBowSound = "pink bow hair pin drag sound.mp3";
// Stands in for a target that is missing or used up, far enough outside the design area that an
// item under the finger does not meet it.
const eng::Rect kTargetAway{-500, -500, 0, 0};
constexpr float kPlacedBowScale = 1.3f; // times the mean base scale

} // namespace

// --- lookups ----------------------------------------------------------------------------------------

eng::Sprite* HairScene::heldItem(int toolValue) const {
    switch (toolValue) {
    case tool::RubberBand:
        return rubberBandItem;
    case tool::Rubber:
        return rubberItem;
    case tool::HairPin:
        return hairPinItem;
    default:
        return nullptr;
    }
}

eng::Sprite* HairScene::shadowOf(int toolValue) const {
    switch (toolValue) {
    case tool::RubberBand:
        return rubberBandShadow;
    case tool::Rubber:
        return rubberShadow;
    case tool::HairPin:
        return hairPinShadow;
    default:
        return nullptr;
    }
}

// A tool other than band, rubber or clip has no item in heldItem, and the call then does nothing.
void HairScene::putItemHome(int toolValue) {
    eng::Sprite* item = heldItem(toolValue);
    if (!item) return;
    placeHome(shadowOf(toolValue));
    placeHome(item);
    item->setZOrder(kItemZ);
}

eng::Sprite* HairScene::barItem(BarItem item) const {
    switch (item) {
    case BarItem::Comb:
        return combItem;
    case BarItem::RubberBand:
        return rubberBandItem;
    case BarItem::Rubber:
        return rubberItem;
    case BarItem::HairPin:
        return hairPinItem;
    case BarItem::Spray:
        return sprayItem;
    case BarItem::None:
        break;
    }
    return nullptr;
}

// Bands and clips are looked up with a bounds check, so a style with fewer of them gets null for
// the rest.
eng::Sprite* HairScene::placed(Placed which) const {
    auto at = [](const std::vector<eng::Sprite*>& v, size_t i) { return i < v.size() ? v[i] : nullptr; };
    switch (which) {
    case Placed::Band1:
        return at(placedBands, 0);
    case Placed::Band2:
        return at(placedBands, 1);
    case Placed::Rubber:
        return placedRubber;
    case Placed::Clip1:
    case Placed::Clip2:
    case Placed::Clip3:
    case Placed::Clip4:
    case Placed::Clip5:
    case Placed::Clip6:
        // Relies on Clip1 to Clip6 being consecutive enumerators: Clip3 minus Clip1 is 2, the
        // third entry of placedClips.
        return at(placedClips, size_t(int(which) - int(Placed::Clip1)));
    case Placed::None:
        break;
    }
    return nullptr;
}

// Hands out the member's address because applyStep overwrites the box through it. The placed bands
// have no stored box and give null here.
eng::Rect* HairScene::target(Target which) {
    switch (which) {
    case Target::BandTarget1:
        return &bandTarget1;
    case Target::BandTarget2:
        return &bandTarget2;
    case Target::ClipTarget1:
        return &clipTarget1;
    case Target::ClipTarget2:
        return &clipTarget2;
    case Target::ClipTarget3:
        return &clipTarget3;
    case Target::ClipTarget4:
        return &clipTarget4;
    case Target::ClipTarget:
        return &clipTarget;
    default:
        return nullptr;
    }
}

// A placed band is itself a target: its box is worked out from the sprite at each call, so it
// follows the band.
eng::Rect HairScene::targetBox(Target which) {
    if (which == Target::PlacedBand1 || which == Target::PlacedBand2) {
        eng::Sprite* band = placed(which == Target::PlacedBand1 ? Placed::Band1 : Placed::Band2);
        return band ? sceneBox(band) : kTargetAway;
    }
    eng::Rect* r = target(which);
    return r ? *r : kTargetAway;
}

// --- one step's effects -----------------------------------------------------------------------------

void HairScene::applyStep(const StepEffects& e, int toolValue) {
    // The effects run in this fixed order, whatever the row. For phase and hint the mark of an
    // unset field is kKeep. Changes to phase, clip count and snapping are written at once, so the
    // caller's next row already sees them.
    if (e.soundInto != Voice::None) {
        audio().stopEffect(toolEffectId);
        voiceSlot(e.soundInto) = playIf(kBandSound);
    }
    if (e.hidesIndicator) scheduleOnce(&HairScene::Hide_indcator, 0);
    if (e.snaps) isToolSnapped = 1;
    if (e.countsClip) clipCount += 1;
    if (e.pops) partical1();
    if (eng::Sprite* shown = placed(e.shows.which)) {
        shown->setPosition(design(e.shows.at));
        if (e.shows.upsideDown) shown->setFlippedY(true);
        if (e.shows.scale > 0) shown->setScale(e.shows.scale * meanScale());
    }
    for (Placed p : e.hides) park(placed(p));
    // Clearing comes before setting, so a row that names the same target in both ends up with the
    // new box.
    if (eng::Rect* away = target(e.clears)) *away = kTargetAway;
    if (eng::Rect* set = target(e.sets.which)) *set = designRect(e.sets.rect);
    if (e.picture) showHairPicture(e.picture);
    if (e.voice) sayStep(e.voice);
    if (e.stopsVoice) audio().stopEffect(voiceEffectId);
    if (e.phase != kKeep) bandClipPhase = e.phase;
    if (e.dimsHeldItem) {
        dim(heldItem(toolValue));
        stopPulse(heldItem(toolValue));
    }
    if (e.stopsHeldItemPulse) stopPulse(heldItem(toolValue));
    if (eng::Sprite* item = barItem(e.highlights)) highlight(item);
    // One block serves both ways of putting an item back: dims leaves it faded and still,
    // backToBar leaves it pulsing. If a row names both, dims wins.
    if (e.backToBar != BarItem::None || e.dims != BarItem::None) {
        const bool dims = e.dims != BarItem::None;
        const BarItem which = dims ? e.dims : e.backToBar;
        // Anything that is not the clip or the band is taken as the rubber, so a row must not name
        // the comb or the spray in these two fields.
        const int value = which == BarItem::HairPin      ? tool::HairPin
                          : which == BarItem::RubberBand ? tool::RubberBand
                                                         : tool::Rubber;
        putItemHome(value);
        if (dims) {
            dim(heldItem(value));
            stopPulse(heldItem(value));
        } else {
            pulse(heldItem(value));
        }
    }
    if (e.hint != kKeep) hintStep = e.hint;
    if (e.hidesGuides) hideGuides();
    if (e.guidesFor != 0) placeGuides(e.guidesFor);
    if (e.combBack) combBack();
    if (e.combInHandAgain) {
        isFingerStroke = 0;
        highlight(combItem);
    }
    if (e.putsItemHome) putItemHome(toolValue);
    if (e.clearsCurrentTool) currentTool = 0;
    if (e.endsToolUse) toolInUse = 0;
    // Comes after the two lines that clear the tool, so a row that does both leaves the comb
    // active.
    if (e.rearmsStrokes) {
        currentTool = tool::Comb;
        toolInUse = 1;
    }
    if (e.finishesHair) finishHair();
    if (e.callsLayerNext2) Layer_next2();
    if (e.asksHint) scheduleHint(kHintDelay);
}

// The decoration target opens even when a burst is already showing. Only without one are touches
// blocked and page 3 scheduled, so a second call during the burst does not schedule it again.
void HairScene::finishHair() {
    decorTarget = designRect(style_.decoration.target);
    isHairDone = 1;
    if (particlesShown != 0) return;
    Partical();
    // Touches come back when page 3 has slid in.
    setTouchEnabled(false);
    particlesShown = 1;
    nextPanelStage = PanelStage::Page3Scheduled;
    scheduleOnce(&HairScene::Layer_next2, 1.0f);
}

void HairScene::Hide_indcator() {
    PlayScene::Hide_indcator();
    eng::trace::still(indicatorSprite);
}

// --- bands and clips --------------------------------------------------------------------------------

void HairScene::moveBandOrClip(int toolValue) {
    // More than one row can fire in a movement, so the order of the drop table matters: if a row
    // for phase 1 sets phase 2, a later row for phase 2 runs too when the item also meets its
    // target.
    if (toolInUse != 1 || currentTool != toolValue || isHairDone != 0) return;
    eng::Sprite* item = heldItem(toolValue);
    follow(item);
    park(shadowOf(toolValue));
    stop_hand();
    // Each row tests the state the rows before it left, within this one movement.
    for (const DropRow& row : style_.drops)
        if (row.tool == toolValue && row.phase == bandClipPhase &&
            sceneBox(item).intersectsRect(targetBox(row.target)))
            applyStep(row.effects, toolValue);
    if (traits_.heldClipStopsPulse && toolValue == tool::HairPin) stopPulse(item);
    // Comes after the loop, which needs the item's box at the finger.
    if (isToolSnapped == 1) park(item);
}

// Rows are tried in table order against the state of that moment: one that raises clipCount from 1
// to 2 lets a later row waiting for 2 apply in the same release. The method itself leaves
// toolInUse and currentTool alone, so the table needs rows that clear them.
void HairScene::releaseBandOrClip(int toolValue) {
    Display_btn_all();
    for (const ReleaseRow& row : style_.releases) {
        if (row.tool != toolValue) continue;
        bool applies = false;
        switch (row.when) {
        case When::Always:
            applies = true;
            break;
        case When::PhaseIs:
            applies = bandClipPhase == row.value;
            break;
        case When::ClipCountIs:
            applies = clipCount == row.value;
            break;
        case When::Snapped:
            applies = isToolSnapped == 1;
            break;
        case When::NotSnapped:
            applies = isToolSnapped != 1;
            break;
        case When::SnappedInPhase:
            applies = isToolSnapped == 1 && bandClipPhase == row.value;
            break;
        case When::HairDone:
            applies = isHairDone == 1;
            break;
        }
        if (applies) applyStep(row.effects, toolValue);
    }
}

// --- the spray --------------------------------------------------------------------------------------

void HairScene::moveSpray() {
    if (toolInUse != 1 || currentTool != tool::Spray ||
        !(sprayState == SprayState::ReachedHair || sprayState == SprayState::NotSprayed))
        return;
    follow(sprayItem);
    stop_hand();
    hintStep = traits_.hintBows;
    park(sprayShadow);
    sprayParticles->setVisible(true);
    // Lets the looped sound start once per hold. The flag is set with music off too, so turning
    // music on in mid-hold starts nothing; releaseSpray resets it.
    if (toolSoundStarted == 0) {
        if (music == 1) {
            audio().stopEffect(spraySoundId);
            spraySoundId = audio().playEffect("hair spray.mp3", true);
        }
        toolSoundStarted = 1;
    }
    // The can's position is relative to its bar page, so it is converted to scene coordinates
    // before the scaled design offset is added.
    const eng::Vec2 can = sprayItem->parent()->convertToWorldSpace(sprayItem->position());
    sprayParticles->setPosition(can.x + 20 * baseScaleX(), can.y + 70 * baseScaleY());
    if (boxesMeet(sprayItem, sprayTarget)) sprayState = SprayState::ReachedHair;
}

void HairScene::releaseSpray() {
    Display_btn_all();
    placeHome(sprayShadow);
    placeHome(sprayItem);
    sprayItem->setZOrder(kItemZ);
    park(sprayParticles);
    hintStep = traits_.hintBows;
    startFaceSound();
    isDecorHeld = 0;
    toolSoundStarted = 0;
    // Reaching the hair counts only once the hair is done. Sprayed earlier, the state stays at
    // ReachedHair and a later release can still accept it.
    if (isHairDone == 1 && sprayState == SprayState::ReachedHair) {
        sprayState = SprayState::Accepted;
        scheduleOnce(&PlayScene::partical1, 0);
    }
    // Comes after the step above so that the release that accepts the spray also dims the can and
    // shows the bows at full opacity.
    if (isWeddingBowPlaced == 0 && sprayState == SprayState::Accepted) {
        stopPulse(sprayItem);
        for (eng::Sprite* bow : bowItems) bow->setOpacity(255);
        scheduleHint(kHintDelay);
        dim(sprayItem);
    }
    toolInUse = 0;
    lastReleasedTool = tool::Spray;
    currentTool = 0;
}

// --- bows -------------------------------------------------------------------------------------------

void HairScene::moveBow() {
    // A dropped bow clears isDecorHeld, so the remaining movements of that touch stop here and the
    // drop runs once.
    if (toolInUse != 1 || currentTool != tool::Bow || isDecorHeld != 1 || isWeddingBowPlaced != 0) return;
    if (selectedBow < 1 || selectedBow > 5) return;
    const size_t s = size_t(selectedBow - 1);
    stop_hand();
    follow(bowItems[s]);
    park(bowShadows[s]);
    if (!sceneBox(bowItems[s]).intersectsRect(decorTarget)) return;
    toolEffectId = playIf(kBowSound);
    placedBows[s]->setScale(kPlacedBowScale * meanScale());
    placedBows[s]->setPosition(design(style_.decoration.bowPlace));
    // Tells releaseBow that the bow was dropped: the parked item no longer meets the target, and
    // without the tag it would be sent back to the bar.
    placedBows[s]->setTag(tag::Placed);
    park(bowItems[s]);
    isDecorHeld = 0;
    if (nextPanelStage == PanelStage::Page3Opened) {
        nextPanelStage = PanelStage::Page4Scheduled;
        scheduleOnce(&HairScene::Layer_next3, 1.0f);
    }
    partical1();
    // With previousBow 1 and selectedBow 3, placedBows[0] is parked and untagged, and bowItems[0]
    // returns to the bar with its shadow.
    if (previousBow > 0 && previousBow <= 5) {
        // One bow at a time: the one placed before goes back to the bar.
        const size_t p = size_t(previousBow - 1);
        park(placedBows[p]);
        bowItems[p]->setPosition(bowItemHomes[p]);
        bowShadows[p]->setPosition(bowShadowHomes[p]);
        placedBows[p]->setTag(tag::None);
    }
}

void HairScene::releaseBow() {
    if (isWeddingBowStepDone != 0) return;
    Display_btn_all();
    if (selectedBow >= 1 && selectedBow <= 5) {
        const size_t s = size_t(selectedBow - 1);
        if (!sceneBox(bowItems[s]).intersectsRect(decorTarget) && placedBows[s]->tag() != tag::Placed) {
            bowItems[s]->setPosition(bowItemHomes[s]);
            bowItems[s]->setZOrder(kItemZ);
            bowShadows[s]->setPosition(bowShadowHomes[s]);
        }
    }
    toolInUse = 0;
    lastReleasedTool = tool::Bow;
    currentTool = 0;
    if (traits_.bowReleaseAsksVeil && isWeddingBowStepDone == 0 && sprayState == SprayState::Accepted &&
        isWeddingBowPlaced == 0) {
        hintStep = traits_.hintPage4;
        scheduleHint(kHintDelay);
    }
}

// --- wedding bows -----------------------------------------------------------------------------------

void HairScene::moveWeddingBow() {
    // Here the sprite from placedWeddingBows itself follows the finger. After the drop its tag
    // stops it from following, but the steps below the target test run again at each further
    // movement, so they have to stand repetition.
    if (toolInUse != 1 || currentTool != tool::WeddingBow || isHairDone != 1) return;
    if (selectedWeddingBow < 1 || selectedWeddingBow > 7) return;
    const size_t k = size_t(selectedWeddingBow - 1);
    eng::Sprite* bow = placedWeddingBows[k];
    if (bow->tag() != tag::Placed) {
        park(weddingBowItems[k]);
        bow->setZOrder(100);
        bow->setPosition(touchPoint);
    }
    if (!sceneBox(bow).intersectsRect(decorTarget)) return;
    if (weddingBowSoundPlayed == 0) {
        weddingBowSoundPlayed = 1;
        toolEffectId = playIf(traits_.weddingBowDropSound);
    }
    bow->setPosition(design(style_.decoration.weddingBowPlace));
    bow->setTag(tag::Placed);
    isDecorHeld = 0;
    isWeddingBowStepDone = 1;
    isWeddingBowPlaced = 1;
    if (previousWeddingBow > 0 && previousWeddingBow <= 7) {
        const size_t p = size_t(previousWeddingBow - 1);
        park(placedWeddingBows[p]);
        weddingBowItems[p]->setPosition(weddingBowItemHomes[p]);
        placedWeddingBows[p]->setTag(tag::None);
    }
    // Moving the state on to DecorationClosed makes later movements skip this block and keeps
    // moveSpray from taking the can again.
    if (sprayState == SprayState::Accepted) {
        // The finish starts at the end of this touch.
        isFinishPending = 1;
        sprayState = SprayState::DecorationClosed;
    }
}

void HairScene::releaseWeddingBow() {
    Display_btn_all();
    if (selectedWeddingBow >= 1 && selectedWeddingBow <= 7) {
        const size_t k = size_t(selectedWeddingBow - 1);
        eng::Sprite* bow = placedWeddingBows[k];
        // A dropped bow stays, with a burst only if previousWeddingBow is set. One let go
        // elsewhere is parked and its bar item returns.
        if (sceneBox(bow).intersectsRect(decorTarget) || bow->tag() == tag::Placed) {
            if (previousWeddingBow > 0) partical1();
        } else {
            bow->setZOrder(kItemZ);
            park(bow);
            weddingBowItems[k]->setPosition(weddingBowItemHomes[k]);
        }
    }
    toolInUse = 0;
    lastReleasedTool = tool::WeddingBow;
    currentTool = 0;
}

// --- the pop burst ----------------------------------------------------------------------------------

PopBurst HairScene::popBurstPlace() const {
    // The first row whose tested value matches gives the place, so the order of popPlaces decides
    // between several. Without a match the burst appears at the touch point.
    const bool silent = lastReleasedTool == tool::WeddingBow;
    for (const PopRow& row : style_.popPlaces) {
        const int value = row.test == PopTest::LastReleasedTool ? lastReleasedTool
                          : row.test == PopTest::CurrentTool    ? currentTool
                                                                : bandClipPhase;
        if (value == row.value) return {design(row.at), silent};
    }
    return {touchPoint, silent};
}

} // namespace solvane
