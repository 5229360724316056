// Shared effects: the jelly bounce, the drop marker's pulse and the idle voice prompt.
#include "effects.h"

#include "core/audio.h"
#include "core/node.h"
#include "core/random.h"
#include "core/trace.h"
#include "state/design.h"
#include "state/globals.h"
#include "state/sound_names.h"

namespace solvane {

eng::ActionPtr jellyBounce() {
    float m = meanScale();
    return eng::sequence({eng::scaleTo(0.1f, 1.1f * m, m), eng::scaleTo(0.1f, m, 1.1f * m),
                          eng::scaleTo(0.1f, 1.1f * m, m), eng::scaleTo(0.1f, m, 1.1f * m),
                          eng::scaleTo(0.1f, m, m)});
}

void startMarkerPulse(eng::Node* marker, eng::Vec2 designPlace) {
    if (!marker) return;
    const float m = meanScale();
    marker->runAction(
        eng::repeatForever(eng::sequence({eng::scaleTo(0.3f, 0.1f * m), eng::scaleTo(0.3f, 0.3f * m)})));
    eng::trace::pulse(marker, designPlace);
}

void playIdlePrompt(bool sceneBusy) {
    if (music != 1 || sceneBusy) return;
    eng::AudioEngine::instance().playEffect(
        sounds::kIdlePrompts[eng::Random::instance().next32() % sounds::kIdlePrompts.size()]);
}

} // namespace solvane
