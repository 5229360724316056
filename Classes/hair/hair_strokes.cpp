// The stroke mechanic: a drag from the start checkpoint through the middle to the end without leaving
// the corridor, traced in pink; hari_Change shows the stage of a completed stroke and places the guides
// of the next one. Depends on the frame's trace painter, the stroke guides and the design space.
#include "hair/hair_scene.h"
#include "hair/scene_box.h"

#include "core/audio.h"
#include "state/design.h"

namespace solvane {
namespace {

constexpr float kCombShiftX = 30; // design units to the right of the finger
constexpr int kLastClosedStroke = 43;

eng::Vec2 at(guides::Pt p) {
    return design(float(p.x), float(p.y));
}

} // namespace

const guides::Stroke* HairScene::strokeGuides(int number) const {
    std::span<const guides::Stroke> rows =
        number <= 9 ? std::span<const guides::Stroke>(guides::kCommonStrokes) : style_.strokes;
    for (const guides::Stroke& s : rows)
        if (s.number == number) return &s;
    return nullptr;
}

// --- tracking ---------------------------------------------------------------------------------------

void HairScene::moveStroke(const eng::Touch& touch) {
    if (toolInUse != 1 || currentTool != tool::Comb || isHairDone != 0) return;
    const eng::Vec2 finger = touch.location;
    if (isFingerStroke == 0) {
        park(combItem);
        park(combShadow);
        combInHand->setPosition(finger.x + kCombShiftX * baseScaleX(), finger.y);
        combInHand->setZOrder(100);
        stop_hand();
    }
    stop_hand();
    // A stroke begun on the start checkpoint counts even when the first movement already left it.
    const eng::Rect startBox = sceneBox(strokeStartDot);
    if (strokeCounter % 2 == 0 &&
        (startBox.containsPoint(finger) || startBox.containsPoint(touch.previous))) {
        eng::AudioEngine::instance().stopEffect(voiceEffectId);
        toolEffectId = playIf("Fingure hair touch tap.mp3");
        strokeCounter += 1;
    }
    eng::Sprite* dot = trace_.traceDot.get();
    if (strokeCounter % 2 == 1) {
        const int n = strokeCounter;
        dot->setPosition(finger);
        if (!boxesMeet(dot, strokeCorridor)) {
            // Off the corridor: the stroke is lost and must be started again.
            trace_.wipeTrace();
            strokeCounter = n - 1;
            midReachedStroke = 0;
        } else {
            // Stamped back from the finger towards where it was; the dot stays at the last stamp.
            trace_.drow(finger, touch.previous);
            if (boxesMeet(dot, strokeMidDot)) midReachedStroke = n;
        }
    }
    if (boxesMeet(dot, strokeEndDot) && strokeCounter % 2 == 1 && midReachedStroke == strokeCounter) {
        completedStroke = strokeCounter;
        isStrokeDone = 1;
    }
    if (isStrokeDone == 1) hari_Change();
}

void HairScene::releaseStroke() {
    Display_btn_all();
    // A lifted finger keeps the stroke under way; only its trace goes.
    if (isStrokeDone != 1) trace_.wipeTrace();
}

// --- stages -----------------------------------------------------------------------------------------

void HairScene::hari_Change() {
    trace_.wipeTrace();
    if (strokeCounter % 2 == 1 && strokeCounter >= 1 && strokeCounter <= kLastClosedStroke)
        strokeCounter -= 1;
    isStrokeDone = 0;
    const StageRow* stage = nullptr;
    for (const StageRow& row : style_.stages)
        if (row.stroke == completedStroke) stage = &row;
    if (!stage) return;
    const int done = completedStroke;
    strokeCounter = done + 1;
    midReachedStroke = 0;
    completedStroke = 0;
    applyStep(stage->effects, tool::Comb);
    if (!stage->effects.hidesGuides) placeGuides(done + 2);
    if (stage->effects.hint != kKeep) scheduleHint(kHintDelay);
}

// --- guides -----------------------------------------------------------------------------------------

void HairScene::placeGuides(int number) {
    const guides::Stroke* s = strokeGuides(number);
    if (!s) return;
    strokeStartDot->setPosition(at(s->start));
    strokeMidDot->setPosition(at(s->mid));
    strokeEndDot->setPosition(at(s->end));
    strokeCorridor->setPosition(at(s->corridor));
    if (s->rotation) strokeCorridor->setRotation(float(*s->rotation));
    if (s->scale) strokeCorridor->setScale(float(*s->scale) * meanScale());

    const guides::ArrowPlace& a = s->arrow;
    eng::Sprite* shown = a.arrow == guides::Arrow::Down ? arrowDownGuide : arrowLeftGuide;
    park(a.arrow == guides::Arrow::Down ? arrowLeftGuide : arrowDownGuide);
    shown->setPosition(at(a.at));
    if (a.rotation) shown->setRotation(float(*a.rotation));
    if (a.mirrored) shown->setFlippedX(*a.mirrored);
    if (a.upsideDown) shown->setFlippedY(*a.upsideDown);
    if (a.scale) shown->setScale(float(*a.scale) * meanScale());
    if (number == 1 && traits_.stroke1ArrowResets) {
        arrowDownGuide->setScale(meanScale());
        arrowDownGuide->setFlippedY(false);
    }
}

void HairScene::hideGuides() {
    for (eng::Node* guide : {static_cast<eng::Node*>(arrowDownGuide), static_cast<eng::Node*>(arrowLeftGuide),
                             static_cast<eng::Node*>(strokeStartDot), static_cast<eng::Node*>(strokeMidDot),
                             static_cast<eng::Node*>(strokeEndDot), static_cast<eng::Node*>(strokeCorridor)})
        park(guide);
}

void HairScene::combBack() {
    placeHome(combShadow);
    placeHome(combItem);
    dim(combItem);
    stopPulse(combItem);
    park(combInHand);
    isFingerStroke = 1;
}

} // namespace solvane
