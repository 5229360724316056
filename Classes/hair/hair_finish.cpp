// The ends of the play: the delayed shampoo request, the reset of the styling page when the decoration
// pages open, the finish once the wedding bow crowns the hairstyle, and the photo of it the camera
// button then takes. Depends on the frame, its effects and share capture, and the design space.
#include "hair/hair_scene.h"

#include "core/action.h"
#include "core/audio.h"
#include "core/menu.h"
#include "frame/effects.h"
#include "frame/share_capture.h"
#include "state/design.h"

#include <iterator>

namespace solvane {
namespace {

constexpr float kFinishVoiceDelay = 2.0f;

// The camera button: right of the bride's shoulder, between the shelf and the towels; above the bar and
// the placed decorations, under the frame's back button.
constexpr const char* kCameraPicture = "camera-button.png";
constexpr const char* kShutterSound = "camera shutter.mp3";
constexpr eng::Vec2 kCameraPlace{690, 470};
constexpr int kCameraZ = 49;
// After a photo the button rests while the picture is written and the flash fades.
constexpr float kPhotoRestSeconds = 1.0f;

} // namespace

void HairScene::shampoo_sound() {
    if (currentTool >= 1) return; // a tool is held: the request is not repeated later
    eng::AudioEngine::instance().stopEffect(openingVoiceId);
    openingVoiceId = playIf("need shampoo.mp3");
}

void HairScene::Restart_Hair_Style() {
    placeHome(combShadow);
    placeHome(combItem);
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
    showCameraButton();
}

void HairScene::showCameraButton() {
    if (cameraMenu) return;
    auto item = eng::MenuItemImage::create(kCameraPicture, kCameraPicture,
                                           [this](eng::MenuItemImage*) { takePhoto(); });
    item->setScale(0.0f);
    cameraButton = item.get();
    cameraButton->setName("cameraButton");
    cameraMenu = addChild(eng::Menu::create({item}), kCameraZ);
    cameraMenu->setName("cameraMenu");
    cameraMenu->setPosition(design(kCameraPlace));
    // Hidden with the back button while a decoration is held.
    addFrameButton(cameraMenu);
    cameraButton->runAction(eng::easeBackOut(eng::scaleTo(0.4f, meanScale())));
}

void HairScene::takePhoto() {
    if (!cameraButton || !cameraButton->isEnabled()) return;
    cameraButton->setEnabled(false);
    cameraButton->runAction(eng::sequence(
        {eng::delayTime(kPhotoRestSeconds), eng::callFunc([this] { cameraButton->setEnabled(true); })}));
    // The bride as she is, without the buttons and the hand over her.
    eng::Node* const hidden[] = {backMenu, cameraMenu, hintHand};
    bool shown[std::size(hidden)];
    for (size_t i = 0; i < std::size(hidden); ++i) {
        shown[i] = hidden[i] && hidden[i]->isVisible();
        if (hidden[i]) hidden[i]->setVisible(false);
    }
    // Through the same share as the title's: the picture file, then the host's share sheet.
    shareScene(parent() ? parent() : this);
    for (size_t i = 0; i < std::size(hidden); ++i)
        if (hidden[i]) hidden[i]->setVisible(shown[i]);
    cameraFlash(this);
    playIf(kShutterSound);
    cameraButton->runAction(jellyBounce());
}

} // namespace solvane
