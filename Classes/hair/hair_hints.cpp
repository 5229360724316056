// Guidance: hend_move plays the hint row of the current step (voice, mirroring, the hand's path) and
// indicator marks where the held band or clip must go. Depends on the frame, the engine's trace and the
// design space.
#include "hair/hair_scene.h"

#include "core/audio.h"
#include "frame/effects.h"
#include "state/design.h"

namespace solvane {

const HintRow* HairScene::hintRow(int step) const {
    for (const HintRow& row : style_.hints)
        if (row.step == step) return &row;
    for (const HintAlias& alias : style_.hintAliases)
        if (alias.step == step) step = alias.showsStep;
    for (const HintRow& row : sharedHintRows())
        if (row.step == step) return &row;
    return nullptr;
}

void HairScene::hend_move() {
    const HintRow* row = hintRow(hintStep);
    if (!row) return; // step 0 and steps without a row show nothing
    stop_hand();
    if (row->voice) {
        eng::AudioEngine::instance().stopEffect(voiceSlot(row->stops));
        voiceSlot(row->keeps) = playIf(row->voice);
    }
    if (row->mirrored != Flip::Keep) hintHand->setFlippedX(row->mirrored == Flip::On);
    if (row->rotation) hintHand->setRotation(*row->rotation);
    if (row->upsideDown) hintHand->setFlippedY(true); // never cleared afterwards
    if (row->pointCount == 0) return;
    playHintPath(std::span<const eng::Vec2>(row->points.data(), size_t(row->pointCount)));
}

// Until the last wedding bow: every step but the hidden hand's (5) and the cleared one (0) has a hint.
bool HairScene::guideAgainWanted() const {
    return hintStep != 0 && hintStep != 5 && isWeddingBowStepDone == 0 && isFinishPending == 0;
}

void HairScene::indicator() {
    for (const PhasePoint& p : style_.indicatorPoints) {
        if (p.phase != bandClipPhase) continue;
        indicatorSprite->setPosition(design(p.at));
        // Earlier pulses are not stopped: each pick-up adds one.
        startMarkerPulse(indicatorSprite, p.at);
        return;
    }
}

} // namespace solvane
