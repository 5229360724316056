// The ends of the play: the delayed shampoo request, the reset of the styling page when the decoration
// pages open, and the finish once the wedding bow crowns the hairstyle. Depends on the frame, the
// shared effects and the design space.
#include "hair/hair_scene.h"

#include "core/action.h"
#include "core/audio.h"
#include "frame/effects.h"
#include "state/design.h"

namespace solvane {
namespace {

constexpr eng::Vec2 kCombHome{96, 140}, kCombShadowHome{100, 124};
constexpr float kFinishVoiceDelay = 2.0f;

} // namespace

void HairScene::shampoo_sound() {
    if (currentTool >= 1) return; // a tool is held: the request is not repeated later
    eng::AudioEngine::instance().stopEffect(openingVoiceId);
    openingVoiceId = playIf("need shampoo.mp3");
}

void HairScene::Restart_Hair_Style() {
    combShadow->setPosition(design(kCombShadowHome));
    combItem->setPosition(design(kCombHome));
    park(combInHand);
    if (isHairDone == 0) showHairPicture(style_.firstHairPicture);
    for (eng::Sprite* band : placedBands) park(band);
    park(placedRubber);
    for (eng::Sprite* clip : placedClips) park(clip);
    const guides::Stroke& first = guides::kCommonStrokes[0];
    strokeStartDot->setPosition(design(float(first.start.x), float(first.start.y)));
    strokeMidDot->setPosition(design(float(first.mid.x), float(first.mid.y)));
    strokeEndDot->setPosition(design(float(first.end.x), float(first.end.y)));
    strokeCorridor->setPosition(design(float(first.corridor.x), float(first.corridor.y)));
    strokeCorridor->setRotation(float(*first.rotation));
    park(arrowLeftGuide);
    completedStroke = 0;
    strokeCounter = 0;
    isFingerStroke = 0;
}

void HairScene::finishCheck() {
    if (isFinishPending != 1) return;
    Partical();
    scheduleOnce(&HairScene::finsh_Hair_view, kFinishVoiceDelay);
    isFinishPending = 0;
}

void HairScene::finsh_Hair_view() {
    eng::AudioEngine::instance().stopEffect(finishVoiceId);
    finishVoiceId = playIf("i am sure it will look good.mp3");
    // The back button wobbles until the scene is left.
    backMenuItem->runAction(eng::repeatForever(jellyBounce()));
}

} // namespace solvane
