// What every part of the hair scene uses: held items following the finger, pulses and their trace,
// dimming, the hair picture, voice lines and their id members. Depends on the frame, the engine's trace,
// the globals and the design space.
#include "hair/hair_scene.h"

#include "core/action.h"
#include "core/audio.h"
#include "core/trace.h"
#include "state/design.h"
#include "state/globals.h"

#include <string_view>

namespace solvane {
namespace {

constexpr float kPulseHalfSeconds = 0.5f;

// A node's place in design points, from its place in its parent.
eng::Vec2 designPlaceOf(const eng::Node* n) {
    return {n->position().x / baseScaleX(), n->position().y / baseScaleY()};
}

} // namespace

void HairScene::follow(eng::Sprite* item) {
    if (!item) return;
    item->setPosition(item->parent() ? item->parent()->convertToNodeSpace(touchPoint) : touchPoint);
    item->setZOrder(100);
}

void HairScene::pulseBetween(eng::Sprite* item, float bigFactor, float smallFactor) {
    if (!item) return;
    const float bx = baseScaleX(), by = baseScaleY();
    item->runAction(eng::repeatForever(
        eng::sequence({eng::scaleTo(kPulseHalfSeconds, bigFactor * bx, bigFactor * by),
                       eng::scaleTo(kPulseHalfSeconds, smallFactor * bx, smallFactor * by)})));
    eng::trace::pulse(item, designPlaceOf(item));
}

void HairScene::pulse(eng::Sprite* item) {
    pulseBetween(item, 1.1f, 1.0f);
}

void HairScene::stopPulse(eng::Sprite* item) {
    if (!item || item->numberOfRunningActions() == 0) return;
    item->stopAllActions();
    eng::trace::still(item);
}

void HairScene::dim(eng::Sprite* item) {
    if (item) item->setOpacity(kDimmed);
}

void HairScene::highlight(eng::Sprite* item) {
    if (!item) return;
    item->setOpacity(255);
    pulse(item);
}

void HairScene::showHairPicture(const char* picture) {
    hairSprite->setTextureFile(picture);
    // Some styles move the hair when a later picture comes.
    for (size_t i = 1; i < style_.hairPlaces.size(); ++i) {
        const guides::HairPlace& p = style_.hairPlaces[i];
        if (std::string_view(p.pictureName) == picture)
            hairSprite->setPosition(design(float(p.place.x), float(p.place.y)));
    }
}

unsigned HairScene::playIf(const char* file, bool loop) {
    if (music != 1 || !file) return 0;
    return eng::AudioEngine::instance().playEffect(file, loop);
}

void HairScene::sayStep(const char* voice) {
    eng::AudioEngine::instance().stopEffect(voiceEffectId);
    voiceEffectId = playIf(voice);
}

unsigned& HairScene::voiceSlot(Voice slot) {
    static unsigned unused = 0;
    switch (slot) {
    case Voice::Opening:
        return openingVoiceId;
    case Voice::Shower:
        return showerSoundId;
    case Voice::Dryer:
        return dryerSoundId;
    case Voice::Spray:
        return spraySoundId;
    case Voice::Step:
        return voiceEffectId;
    case Voice::Tool:
        return toolEffectId;
    case Voice::Decor:
        return decorVoiceId;
    case Voice::Band:
        return bandSoundId;
    case Voice::Finish:
        return finishVoiceId;
    case Voice::None:
        break;
    }
    unused = 0;
    return unused;
}

} // namespace solvane
