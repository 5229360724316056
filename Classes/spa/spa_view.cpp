// What the spa's files share: parking, target rectangles, hit tests, effect ids, the tap sound, and the
// eyes that blink, close under the wash and open again. Depends on the frame, the engine's actions and
// audio, the design space and the spa's constants.
#include "spa/spa_view.h"

#include "core/action.h"
#include "core/audio.h"
#include "frame/layout_rows.h"
#include "state/design.h"
#include "state/sound_names.h"

namespace solvane {
using namespace spa;

namespace {

// The eyes blink every 2 s: open, closed, open in 0.5 s.
constexpr float kBlinkPause = 2.0f;
constexpr float kBlinkSeconds = 0.5f;

} // namespace

// --- shared helpers ----------------------------------------------------------------------------------------

void Spa_view::park(eng::Node* node, eng::Vec2 where) {
    node->setPosition(where);
}

void Spa_view::park(eng::Node* node) {
    park(node, kParked);
}

bool Spa_view::isOnScreen(const eng::Node* node) const {
    return !isParkingPoint(node->position());
}

// Panel sprites and scene sprites are compared box to box: a page's coordinates are the screen's
// while that page is shown.
bool Spa_view::overlaps(const eng::Node* a, const eng::Node* b) const {
    return a->boundingBox().intersectsRect(b->boundingBox());
}

bool Spa_view::overlaps(const eng::Node* a, const Target& target) const {
    return a->boundingBox().intersectsRect(target);
}

void Spa_view::playInto(unsigned& id, const char* file) {
    id = audio().playEffect(file);
}

void Spa_view::stopEffectId(unsigned id) {
    if (id != 0) audio().stopEffect(id);
}

void Spa_view::tapSound() {
    playInto(tapSoundId, sounds::kTap);
}

// --- the eyes ----------------------------------------------------------------------------------------------

void Spa_view::Eye_animation() {
    eyes->stopAllActions();
    eyes->runAction(eng::repeatForever(eng::sequence(
        {eng::delayTime(kBlinkPause), eng::animate({kEyesOpen, kEyesClosed, kEyesOpen}, kBlinkSeconds)})));
    eyes->setTextureFile(kEyesOpen);
    eyeState = EyeState::OpenAndBlinking;
}

void Spa_view::Eye_Close() {
    eyes->stopAllActions();
    eyes->setTextureFile(kEyesClosed);
}

void Spa_view::reset() {
    Eye_Close();
}

void Spa_view::reset1() {
    if (eyeState == EyeState::OpenAndBlinking) {
        isMaskApplied = 0;
        faceMask->setTag(kMaskFreeTag);
        Eye_animation();
        eyes->setTextureFile(kEyesOpen);
    } else if (eyeState == EyeState::ClosedByTheWash) {
        Eye_Close();
    }
}

} // namespace solvane
