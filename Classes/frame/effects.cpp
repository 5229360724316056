// Shared effects: the jelly bounce and the idle voice prompt.
#include "effects.h"

#include "core/audio.h"
#include "core/random.h"
#include "state/design.h"
#include "state/globals.h"

namespace solvane {

eng::ActionPtr jellyBounce() {
    float m = meanScale();
    return eng::sequence({eng::scaleTo(0.1f, 1.1f * m, m), eng::scaleTo(0.1f, m, 1.1f * m),
                          eng::scaleTo(0.1f, 1.1f * m, m), eng::scaleTo(0.1f, m, 1.1f * m),
                          eng::scaleTo(0.1f, m, m)});
}

void playIdlePrompt(bool sceneBusy) {
    static const char* const kPrompts[5] = {"aa aaa.mp3", "getting late.mp3", "friend waiting for you.mp3",
                                            "hurry up.mp3", "where are you.mp3"};
    if (music != 1 || sceneBusy) return;
    eng::AudioEngine::instance().playEffect(kPrompts[eng::Random::instance().next32() % 5]);
}

} // namespace solvane
