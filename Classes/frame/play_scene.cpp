// The play-scene frame shared by the spa and the hair scenes.
// Depends on the engine, the shared state's globals and design space, the shared effects and the road between
// scenes.
#include "play_scene.h"

#include "core/audio.h"
#include "core/director.h"
#include "core/log.h"
#include "core/random.h"
#include "frame/effects.h"
#include "frame/layout_rows.h"
#include "state/design.h"
#include "core/trace.h"
#include "state/globals.h"
#include "state/sound_names.h"
#include "state/road.h"

#include <vector>

namespace solvane {
namespace {

constexpr float kTouchOnDelay = 1.3f;
// Seconds without a touch or a hint after which the current step's hint shows again.
constexpr int kGuideAgainSeconds = 10;
// Above the spa's hint hand (33) and the finish burst (22), below the pop burst (100).
constexpr int kBackMenuZ = 50;
constexpr int kBackMenuItemTag = 1001;
constexpr float kBackItemHeightFactor = 0.8f;
// Parking points, window units.
constexpr eng::Vec2 kButtonsParked{1e10f, 1e10f};
constexpr float kHintMoveSeconds = 1.0f;

constexpr const char* kBackButtonPicture = "menu-button.png";
constexpr const char* kHintHandPicture = "Pendrik Hand.png";

constexpr const char* kFinishBurstFile = "PressView_Finish1Par.plist";
constexpr eng::Vec2 kFinishBurstPlace{384, 512};
constexpr int kFinishBurstZ = 22;
constexpr int kPopBurstZ = 100;

// A burst scaled by width / 768 and then by height / 1024: the second scale is the one that stays.
eng::RefPtr<eng::ParticleSystem> makeBurst(const char* file) {
    auto burst = eng::ParticleSystem::create(file);
    burst->setScale(baseScaleX());
    burst->setScale(baseScaleY());
    // A scene where bursts keep coming must not collect the finished ones.
    burst->setAutoRemoveOnFinish(true);
    return burst;
}

} // namespace

eng::AudioEngine& audio() {
    return eng::AudioEngine::instance();
}

PlayScene::PlayScene(const FrameTraits& traits) : traits_(traits) {
    // Every slot points at an id of the frame's own from the start, so startFaceSound can read
    // through it without a null check; a scene that repoints a slot must keep it non-null.
    for (size_t i = 0; i < rubSoundIds.size(); ++i) rubSoundIds[i] = &ownRubSoundIds_[i];
}

// --- creation -------------------------------------------------------------------------------

void PlayScene::startFrame() {
    setKeypadEnabled(true);
    if (traits_.touchesOnAtCreation) setTouchEnabled(true);
    scheduleOnce(&PlayScene::startSound, 0);
    scheduleOnce(&PlayScene::SetTouchOn, kTouchOnDelay);
    scheduleHint(traits_.firstHintDelay);
    if (traits_.idlePrompt) schedule(&PlayScene::idel_Sound, kIdlePromptSeconds);
    // guideAgainTick counts its calls as seconds, so this interval and kGuideAgainSeconds belong
    // together.
    schedule(&PlayScene::guideAgainTick, 1.0f);
}

// Only 1 and 0 act; with another value of music the engine stays as it was.
void PlayScene::applySoundSwitch() {
    if (music == 1) {
        audio().resumeBackgroundMusic();
        audio().setEffectsVolume(1);
    } else if (music == 0) {
        audio().pauseBackgroundMusic();
        audio().setEffectsVolume(0);
    }
}

void PlayScene::createFrameNodes() {
    hintHand = addChild(eng::Sprite::create(kHintHandPicture), traits_.hintHandZ);
    hintHand->setName("hintHand");
    setBaseScale(hintHand);
    hintHand->setPosition(design(traits_.hintHandPlace));
    hintHand->setVisible(false);

    auto item = eng::MenuItemImage::create(kBackButtonPicture, kBackButtonPicture,
                                           [this](eng::MenuItemImage*) { method_level(); });
    item->setTag(kBackMenuItemTag);
    item->setScale(baseScaleX(), baseScaleY() * kBackItemHeightFactor);
    backMenuItem = item.get();
    backMenuItem->setName("backMenuItem");
    backMenu = addChild(eng::Menu::create({item}), kBackMenuZ);
    backMenu->setName("backMenu");
    backMenu->setPosition(design(traits_.backMenuPlace));

    // An interval of 0 runs the callback every frame.
    if (traits_.undoVerticalSqueeze) schedule(&PlayScene::view_scale_Set, 0);
}

// The list holds weak pointers: a button destroyed in the meantime reads null and is skipped when
// the buttons are hidden or shown.
void PlayScene::addFrameButton(eng::Node* button) {
    if (button) extraButtons_.push_back(button);
}

// --- touches and leaving --------------------------------------------------------------------

void PlayScene::SetTouchOn() {
    setTouchEnabled(true);
}

void PlayScene::method_level() {
    if (isLeaving_) return;
    if (backMenuItem) backMenuItem->setEnabled(false);
    leaveToSelection();
}

void PlayScene::onKeyBackClicked() {
    if (isLeaving_) return;
    if (traits_.backKeyLogLine) ENG_LOG("%s", traits_.backKeyLogLine);
    if (backMenuItem) backMenuItem->setEnabled(false);
    leaveToSelection();
}

void PlayScene::leaveToSelection() {
    // The swap waits for the next frame: until then a second press must not start a second one.
    isLeaving_ = true;
    // Stopping comes before the click, which would otherwise be cut off with the rest.
    audio().stopAllEffects();
    audio().playEffect(sounds::kClick);
    setTouchEnabled(false);
    setKeypadEnabled(false);
    goTo(SceneId::Selection);
}

void PlayScene::hide_btn_all() {
    if (backMenu) {
        backMenu->setVisible(false);
        // Display_btn_all undoes both the hiding and the move, while the extra buttons are only
        // hidden and keep their place.
        backMenu->setPosition(kButtonsParked);
    }
    for (auto& b : extraButtons_)
        if (eng::Node* node = b.get()) node->setVisible(false);
}

void PlayScene::Display_btn_all() {
    if (backMenu) {
        backMenu->setVisible(true);
        backMenu->setPosition(design(traits_.backMenuPlace));
    }
    for (auto& b : extraButtons_)
        if (eng::Node* node = b.get()) node->setVisible(true);
}

// --- hints ----------------------------------------------------------------------------------

void PlayScene::stop_hand() {
    if (!hintHand) return;
    hintHand->setVisible(false);
    // Dropping the actions also drops the hide_hand2 call at the end of the run, so an interrupted
    // hint cannot hide a later one.
    hintHand->stopAllActions();
}

// Unlike stop_hand this leaves the actions alone: runHint calls it as the last step of its own
// sequence.
void PlayScene::hide_hand2() {
    if (hintHand) hintHand->setVisible(false);
}

void PlayScene::Hide_indcator() {
    if (indicatorSprite) indicatorSprite->setPosition(kParked);
}

void PlayScene::guideAgainTick() {
    // Leaving, a held tool or a hand still on show keeps the count at zero, so the quiet time
    // starts only once all three are over.
    if (isLeaving_ || isToolHeld != 0 || (hintHand && hintHand->isVisible())) {
        quietTicks_ = 0;
        return;
    }
    // Ticks 1 to 9 return here and the tenth goes on. The count restarts before guideAgainWanted
    // is asked, so a refusal also waits another ten ticks.
    if (++quietTicks_ < kGuideAgainSeconds) return;
    quietTicks_ = 0;
    if (guideAgainWanted()) hend_move();
}

void PlayScene::scheduleHint(float delay) {
    scheduleOnce(&PlayScene::hend_move, delay);
}

void PlayScene::playHintPath(std::span<const eng::Vec2> designPoints) {
    runHint(designPoints, false);
}

void PlayScene::playHintMoves(std::span<const eng::Vec2> fromTo) {
    runHint(fromTo, true);
}

// With points A, B, C, D a path jumps to A and then moves to B, C and D in 3 s; as pairs it jumps
// to A, moves to B, jumps to C and moves to D in 2 s.
void PlayScene::runHint(std::span<const eng::Vec2> designPoints, bool pairs) {
    if (!hintHand || designPoints.empty()) return;
    // A hint counts as activity, so guideAgainTick waits its full time after this one.
    quietTicks_ = 0;
    eng::trace::hint(hintHand, designPoints);
    eng::Vec2 start = design(designPoints.front());
    hintHand->setPosition(start);
    hintHand->setVisible(true);
    std::vector<eng::ActionPtr> moves;
    for (size_t i = 0; i < designPoints.size(); ++i) {
        // Every point of a path after the first is a move; in pairs, every first of a pair is a jump.
        const bool jump = pairs ? i % 2 == 0 : i == 0;
        moves.push_back(eng::moveTo(jump ? 0 : kHintMoveSeconds, design(designPoints[i])));
    }
    hintHand->runAction(eng::sequence(
        {eng::repeat(eng::sequence(std::move(moves)), 1), eng::callFunc([this] { hide_hand2(); })}));
}

// --- sounds ---------------------------------------------------------------------------------

void PlayScene::startSound() {
    // Muted, no volume comes up until the switch is turned on again.
    if (traits_.openingMusicVolume >= 0 && music == 1)
        audio().setBackgroundMusicVolume(traits_.openingMusicVolume);
    if (music == 1) openingVoiceId = audio().playEffect(traits_.openingVoice);
}

// The id is taken by reference because startFaceSound stops sounds through rubSoundIds: one of the
// slots in use must point at the same variable for this effect to be cut.
void PlayScene::startRubBurst(unsigned& id, const char* effect, float burstSeconds) {
    if (rubSoundPlaying != 0) return;
    // Set even when the sound is off, so that a burst lasts equally long either way;
    // startFaceSound clears it.
    rubSoundPlaying = 1;
    if (music == 1) id = audio().playEffect(effect);
    scheduleOnce(&PlayScene::startFaceSound, burstSeconds);
}

void PlayScene::startFaceSound() {
    // The count from the traits is capped at the array's size, and an id of 0, the value the
    // frame's own slots start with, means there is nothing to stop.
    for (int i = 0; i < traits_.rubSlotCount && i < kMaxRubSlots; ++i)
        if (unsigned id = *rubSoundIds[size_t(i)]; id != 0) audio().stopEffect(id);
    rubSoundPlaying = 0;
}

void PlayScene::idel_Sound() {
    playIdlePrompt(idleBusy());
}

// --- bursts ---------------------------------------------------------------------------------

eng::ParticleSystem* PlayScene::addBurst(const char* file, eng::Vec2 place, int z) {
    auto burst = makeBurst(file);
    // The place is used as it is, in window units; callers with a design point convert it first,
    // as Partical does.
    burst->setPosition(place);
    return addChild(burst, z);
}

void PlayScene::Partical() {
    finishParticles = addBurst(kFinishBurstFile, design(kFinishBurstPlace), kFinishBurstZ);
    // The burst shows with the sound off too; only the sounds below depend on the switch.
    if (music != 1) return;
    audio().playEffect(sounds::kBurst);
    unsigned r = 0;
    switch (traits_.applause) {
    case ApplauseVoice::None:
        return;
    case ApplauseVoice::LowBitsOfRandom32:
        // The mask keeps the two lowest bits, so r is 0 to 3: a draw of 14 gives 2.
        r = eng::Random::instance().next32() & 3u;
        break;
    case ApplauseVoice::Lrand48Modulo4:
        // lrand48 is never negative, so the remainder is a valid index from 0 to 3.
        r = unsigned(eng::Random::instance().lrand48() % 4);
        break;
    }
    audio().playEffect(sounds::kApplause[r]);
}

PopBurst PlayScene::popBurstPlace() const {
    // The middle of the 768 x 1024 design space, with sound, unless a scene overrides the hook.
    return {design(384, 512)};
}

void PlayScene::partical1() {
    // Asked once, so that place and silence come from the same state of the scene.
    PopBurst where = popBurstPlace();
    popParticles = addBurst(particles::kPop, where.place, kPopBurstZ);
    popParticles->setName("popParticles");
    if (music == 1 && !where.silent) audio().playEffect(sounds::kBurst);
}

// --- every frame ----------------------------------------------------------------------------

void PlayScene::view_scale_Set() {
    // The scale is set on the director's running scene, not on this layer, and nothing happens
    // while none runs.
    if (eng::Scene* running = eng::Director::instance().runningScene()) running->setScaleY(1.0f);
}

} // namespace solvane
