// Shared effects: the jelly bounce, the drop marker's pulse, the idle voice prompt and the camera flash.
#include "effects.h"

#include "core/audio.h"
#include "core/layer.h"
#include "core/log.h"
#include "core/node.h"
#include "core/random.h"
#include "core/trace.h"
#include "state/design.h"
#include "state/globals.h"
#include "state/sound_names.h"

#include <iterator>
#include <vector>

namespace solvane {

// The targets are absolute scales, not factors on the node's current one: with m = 0.5 it goes to
// (0.55, 0.5), then (0.5, 0.55), and ends at (0.5, 0.5) whatever scale it had before.
eng::ActionPtr jellyBounce() {
    float m = meanScale();
    return eng::sequence({eng::scaleTo(0.1f, 1.1f * m, m), eng::scaleTo(0.1f, m, 1.1f * m),
                          eng::scaleTo(0.1f, 1.1f * m, m), eng::scaleTo(0.1f, m, 1.1f * m),
                          eng::scaleTo(0.1f, m, m)});
}

void startMarkerPulse(eng::Node* marker, eng::Vec2 designPlace) {
    if (!marker) return;
    const float m = meanScale();
    // The first shrink starts from whatever scale the marker has now; after that it swings between
    // the two targets.
    marker->runAction(
        eng::repeatForever(eng::sequence({eng::scaleTo(0.3f, 0.1f * m), eng::scaleTo(0.3f, 0.3f * m)})));
    eng::trace::pulse(marker, designPlace);
}

void cameraFlash(eng::Node* parent) {
    if (!parent) return;
    constexpr int kFlashZ = 1 << 30; // above every layer a scene adds
    constexpr uint8_t kSteps[] = {255, 190, 120, 50};
    eng::Node* flash = parent->addChild(eng::LayerColor::create({255, 255, 255, kSteps[0]}), kFlashZ);
    flash->setName("cameraFlash");
    std::vector<eng::ActionPtr> fade;
    // Each of the four opacities is held for 0.3 / 4 = 0.075 s, so the white drops in steps and
    // goes from 50 straight to removed.
    for (uint8_t opacity : kSteps) {
        fade.push_back(eng::callFunc([flash, opacity] { flash->setOpacity(opacity); }));
        fade.push_back(eng::delayTime(kFlashSeconds / float(std::size(kSteps))));
    }
    fade.push_back(eng::callFunc([flash] { flash->removeFromParent(); }));
    flash->runAction(eng::sequence(std::move(fade)));
    ENG_LOG("camera flash");
}

void playIdlePrompt(bool sceneBusy) {
    if (music != 1 || sceneBusy) return;
    // The remainder keeps the index inside the table: with five prompts, a draw of 12 plays index
    // 2.
    eng::AudioEngine::instance().playEffect(
        sounds::kIdlePrompts[eng::Random::instance().next32() % sounds::kIdlePrompts.size()]);
}

} // namespace solvane
