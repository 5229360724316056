// The spa's guidance and completion: the hint table (voice, when it is heard, the hand's path, while the
// hint still helps), the hint requests, the step voices a page turn stops, the page arrow's pulse, the
// completion test and the way out through the next button. Depends on the frame and its effects, the
// engine's actions, audio and trace, the globals, the road, the shared sound names and the spa's constants.
#include "spa/spa_view.h"

#include "core/action.h"
#include "core/audio.h"
#include "core/trace.h"
#include "frame/effects.h"
#include "state/design.h"
#include "state/globals.h"
#include "state/road.h"
#include "state/sound_names.h"

#include <span>

namespace solvane {
using namespace spa;

namespace {

// When a hint's voice line is heard.
enum class HintVoiceWhen {
    Always,
    // Only while page 1's face wash is asked for and no other hint is pending; the opening voice stops
    // first.
    FaceWashOpenOnPage1,
};

// While a hint still helps a child who is stuck: its step is open on the page the child is on.
enum class HintOpenWhile {
    FirstStepOfPage, // the face wash on page 1, the cream mask on page 2, the drying on page 3
    RinseAhead,      // the face wash on page 1; the cream mask or the slices on page 2
    SlicesOpen,      // page 2
    PimplesOpen,     // page 3
    PatchesOpen,     // page 3
    BrowsOpen,       // page 4
};

// The hand's path: moves of 1 s, each a pair (from, to) of places of the hand sprite.
struct HintPath {
    std::array<eng::Vec2, 4> points;
    int moves;
};

constexpr float kCompletionThanksDelay = 2.0f;
constexpr int kNextButtonBurstZ = 201;
constexpr int kPageArrowPulseTag = 0x5a4e; // the page arrow's pulse, stopped alone at a page turn
constexpr float kPageArrowPulsePause = 0.5f;

} // namespace

// --- hints -------------------------------------------------------------------------------------------------

struct Spa_view::HintRow {
    SpaHint step;
    const char* voice; // null: none
    unsigned Spa_view::*voiceId;
    HintVoiceWhen voiceWhen;
    HintOpenWhile openWhile;
    HintPath path;
    HintPath pathOnPage3{}; // no moves: path on every page
};

const Spa_view::HintRow* Spa_view::hintRow(SpaHint step) {
    // The points are places of the hand sprite, whose fingertip is drawn 87 left of and 50 above it: each
    // run starts with the fingertip on its tool and ends with it on the spot the tool is for (the sponge
    // and the cream applier share the face wash's path; on page 3 it starts on the towel instead).
    static constexpr HintRow kHints[] = {
        {.step = SpaHint::FaceWash,
         .voice = "can you apply the face wash.mp3",
         .voiceId = &Spa_view::openingVoiceId,
         .voiceWhen = HintVoiceWhen::FaceWashOpenOnPage1,
         .openWhile = HintOpenWhile::FirstStepOfPage,
         .path = {{{{302, 100}, {477, 550}}}, 1},
         .pathOnPage3 = {{{{182, 78}, {452, 615}}}, 1}},
        {.step = SpaHint::Shower,
         .voice = "shower plz.mp3",
         .voiceId = &Spa_view::showerVoiceId,
         .voiceWhen = HintVoiceWhen::Always,
         .openWhile = HintOpenWhile::RinseAhead,
         .path = {{{{765, 40}, {477, 550}}}, 1}},
        {.step = SpaHint::EyeMask,
         .voice = "can i have the eye mask plz.mp3",
         .voiceId = &Spa_view::eyeVoiceId,
         .voiceWhen = HintVoiceWhen::Always,
         .openWhile = HintOpenWhile::SlicesOpen,
         .path = {{{{546, 135}, {527, 595}, {480, 140}, {387, 595}}}, 2}},
        {.step = SpaHint::Pimples,
         .voice = "remove the pimples.mp3",
         .voiceId = &Spa_view::pimpleSoundId,
         .voiceWhen = HintVoiceWhen::Always,
         .openWhile = HintOpenWhile::PimplesOpen,
         .path = {{{{477, 72}, {447, 550}}}, 1}},
        {.step = SpaHint::Patches,
         .voice = nullptr,
         .voiceId = nullptr,
         .voiceWhen = HintVoiceWhen::Always,
         .openWhile = HintOpenWhile::PatchesOpen,
         .path = {{{{709, 104}, {401, 535}, {767, 105}, {544, 535}}}, 2}},
        {.step = SpaHint::Brows,
         .voice = "remove the unwanted hair.mp3",
         .voiceId = &Spa_view::browSoundId,
         .voiceWhen = HintVoiceWhen::Always,
         .openWhile = HintOpenWhile::BrowsOpen,
         .path = {{{{491, 80}, {407, 605}}}, 1}},
    };
    for (const HintRow& row : kHints)
        if (row.step == step) return &row;
    return nullptr;
}

// One hint run by hintStep: the voice (its id kept where the row says), then the hand along one or two
// moves of 1 s, jumping to the start of each move first.
void Spa_view::hend_move() {
    const HintRow* row = hintRow(hintStep);
    if (!row) return;

    switch (row->voiceWhen) {
    case HintVoiceWhen::FaceWashOpenOnPage1:
        if (hintPending == 0 && faceWashDone == 0 && currentPage == 1) {
            stopEffectId(this->*row->voiceId);
            playInto(this->*row->voiceId, row->voice);
        }
        break;
    case HintVoiceWhen::Always:
        if (row->voice) playInto(this->*row->voiceId, row->voice);
        break;
    }
    stop_hand();
    const HintPath& path = currentPage == 3 && row->pathOnPage3.moves > 0 ? row->pathOnPage3 : row->path;
    playHintMoves(std::span<const eng::Vec2>(path.points.data(), size_t(path.moves) * 2));
}

// The step a repeated hint would show is still open on the page the child is on.
bool Spa_view::guideAgainWanted() const {
    const HintRow* row = hintRow(hintStep);
    if (!row) return false;
    switch (row->openWhile) {
    case HintOpenWhile::FirstStepOfPage:
        return (currentPage == 1 && faceWashDone == 0) || (currentPage == 2 && creamMaskDone == 0) ||
               (currentPage == 3 && dryingDone == 0);
    case HintOpenWhile::RinseAhead:
        return (currentPage == 1 && faceWashDone == 0) ||
               (currentPage == 2 && (cucumbersDone == 0 || creamMaskDone == 0));
    case HintOpenWhile::SlicesOpen:
        return currentPage == 2 && cucumbersDone == 0;
    case HintOpenWhile::PimplesOpen:
        return currentPage == 3 && pimplesDone == 0;
    case HintOpenWhile::PatchesOpen:
        return currentPage == 3 && patchesDone == 0;
    case HintOpenWhile::BrowsOpen:
        return currentPage == 4 && browsDone == 0;
    }
    return false;
}

void Spa_view::askForHint(SpaHint step, float delay, bool markPending) {
    hintStep = step;
    scheduleHint(delay);
    if (markPending) hintPending = 1;
}

void Spa_view::requestPageHint(bool stepDone, SpaHint step) {
    if (stepDone) {
        hintStep = SpaHint::None;
        return;
    }
    askForHint(step, kHintDelay, false);
}

void Spa_view::stopStepVoices() {
    for (unsigned id : {cheerVoiceId, eyeVoiceId, showerVoiceId, towelSoundId, pimpleSoundId, patchSoundId,
                        browSoundId, openingVoiceId})
        stopEffectId(id);
}

// --- the page arrow ----------------------------------------------------------------------------------------

void Spa_view::pulsePageArrow() {
    const bool pageDone[ToolStrip::kPageCount] = {faceWashDone != 0, creamMaskDone != 0 && cucumbersDone != 0,
                                                  dryingDone != 0 && pimplesDone != 0 && patchesDone != 0,
                                                  browsDone != 0};
    if (pageArrowPulsing || currentPage < 1 || currentPage >= ToolStrip::kPageCount ||
        !pageDone[currentPage - 1])
        return;
    bool laterOpen = false;
    for (int p = currentPage; p < ToolStrip::kPageCount; ++p) laterOpen = laterOpen || !pageDone[p];
    if (!laterOpen) return;
    pageArrowPulsing = true;
    auto bounce = eng::repeatForever(eng::sequence({jellyBounce(), eng::delayTime(kPageArrowPulsePause)}));
    bounce->setTag(kPageArrowPulseTag);
    nextArrow->runAction(std::move(bounce));
    eng::trace::pulse(nextArrow, kNextArrowPlace);
}

void Spa_view::stopPageArrowPulse() {
    if (!pageArrowPulsing) return;
    pageArrowPulsing = false;
    nextArrow->stopActionByTag(kPageArrowPulseTag);
    setBaseScale(nextArrow);
    eng::trace::still(nextArrow);
}

// --- completion and the way out ----------------------------------------------------------------------------

void Spa_view::testCompletion() {
    if (completionShown) return;
    if (faceWashDone != 1 || creamMaskDone != 1 || cucumbersDone != 1 || dryingDone != 1 ||
        patchesDone != 1 || pimplesDone != 1 || browsDone != 1)
        return;
    nextButton->setOpacity(255);
    nextButton->runAction(eng::repeatForever(jellyBounce()));
    eng::trace::pulse(nextButton, kNextButtonPlace);
    scheduleOnce(&Spa_view::finsh_spa_view, kCompletionThanksDelay);
    completionShown = true;
}

void Spa_view::finsh_spa_view() {
    stopEffectId(cheerVoiceId);
    playInto(cheerVoiceId, "thanks for all the help.mp3");
}

void Spa_view::next_btn_Partical() {
    eng::ParticleSystem* burst = addBurst(particles::kPop, design(kNextButtonPlace), kNextButtonBurstZ);
    burst->setName("popParticles");
    setBaseScale(burst);
    if (music == 1) audio().playEffect(sounds::kBurst);
}

void Spa_view::Display_view() {
    if (select_hair_style < 1 || select_hair_style > 5) return;
    audio().stopAllEffects();
    goTo(SceneId::Hair, select_hair_style);
}

} // namespace solvane
