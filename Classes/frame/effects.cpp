// Shared effects: the jelly bounce and the idle voice prompt.
#include "effects.h"

#include "core/audio.h"
#include "core/random.h"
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

void playIdlePrompt(bool sceneBusy) {
    if (music != 1 || sceneBusy) return;
    eng::AudioEngine::instance().playEffect(sounds::kIdlePrompts[eng::Random::instance().next32() % sounds::kIdlePrompts.size()]);
}

} // namespace solvane
