// The frame every play scene stands on (the spa and the five hair scenes): touch switch-on, the back
// button and back key, the hint hand, the opening voice, rub sound bursts, celebration and pop bursts,
// the sound switch and the idle prompt. Depends on the engine, the shared state's globals and design space.
#pragma once

#include "core/layer.h"
#include "core/menu.h"
#include "core/particle_system.h"
#include "core/sprite.h"

#include <array>
#include <initializer_list>
#include <span>
#include <vector>

namespace eng {
class AudioEngine;
}

namespace solvane {

// The game's one sound engine, for every scene that stands on this frame.
eng::AudioEngine& audio();

// Where the applause voice of a celebration burst comes from.
enum class ApplauseVoice {
    None,              // the spa: "Partical.mp3" only
    LowBitsOfRandom32, // the low two bits of the game's 32-bit random source
    Lrand48Modulo4,    // the never-seeded lrand48 sequence, the same at every start of the application
};

// What tells one play scene's frame from another's: each scene passes its own (the spa the row below, a hair
// scene the row of its style). Places are design points.
struct FrameTraits {
    eng::Vec2 backMenuPlace;
    eng::Vec2 hintHandPlace;
    int hintHandZ;
    float firstHintDelay; // seconds from creation to the first hend_move
    int rubSlotCount;     // rubSoundIds slots that startFaceSound stops
    bool touchesOnAtCreation;
    bool idlePrompt; // idel_Sound every kIdlePromptSeconds
    const char* openingVoice;
    float openingMusicVolume; // set with the opening voice; negative leaves the music alone
    ApplauseVoice applause;
    bool undoVerticalSqueeze;   // view_scale_Set every frame
    const char* backKeyLogLine; // null: none
};

inline constexpr int kMaxRubSlots = 4;


inline constexpr FrameTraits kSpaFrame{
    .backMenuPlace = {70, 947},
    .hintHandPlace = {213, 120},
    .hintHandZ = 33,
    .firstHintDelay = 2.0f,
    .rubSlotCount = 2,
    .touchesOnAtCreation = false,
    .idlePrompt = true,
    .openingVoice = "hey i need to have a spa.mp3",
    .openingMusicVolume = 0.2f,
    .applause = ApplauseVoice::None,
    .undoVerticalSqueeze = false,
    .backKeyLogLine = "hi am back key",
};

// Where a pop burst shows (window point) and whether it stays silent.
struct PopBurst {
    eng::Vec2 place;
    bool silent = false;
};

class PlayScene : public eng::Layer {
  public:
    // --- the frame's members, as the scenes call and schedule them ---------------------------
    void SetTouchOn();
    // The back button's handler.
    void method_level();
    void onKeyBackClicked() override;
    void hide_btn_all();
    void Display_btn_all();
    void stop_hand();
    void hide_hand2();
    void Hide_indcator();
    void startSound();
    void startFaceSound();
    void idel_Sound();
    void Partical();
    void partical1();
    void view_scale_Set();
    // The scene's hint sequence; always started through scheduleHint.
    virtual void hend_move() {}
    // Once a second: after kGuideAgainSeconds with neither a touch nor a hint, the current step's hint
    // (and its voice line) again, for a child who is stuck.
    void guideAgainTick();

    const FrameTraits& frameTraits() const { return traits_; }

  protected:
    explicit PlayScene(const FrameTraits& traits);

    // --- creation, called by the scene in its own creation order ------------------------------
    // Back key on (and touches for the hair scenes); the opening voice at once, touches on after
    // 1.3 s, the first hint, and the idle prompt where the scene has one.
    void startFrame();
    // Music resumed or paused and the effects volume 1 or 0, by the global sound switch.
    void applySoundSwitch();
    // The hint hand, the back button and its menu; the hair scenes' per-frame un-squeeze.
    void createFrameNodes();

    // --- hooks --------------------------------------------------------------------------------
    // A node that hide_btn_all hides and Display_btn_all shows with the back menu (the spa's next button).
    void addFrameButton(eng::Node* button);
    // Silences the idle prompt; the spa holds a tool.
    virtual bool idleBusy() const { return isToolHeld != 0; }
    // Whether the hint of the current step still helps: its step is open and the scene not finished.
    virtual bool guideAgainWanted() const { return false; }
    // Every touch that begins or moves: the child acts, the quiet count starts again.
    void noteChildActs() { quietTicks_ = 0; }
    // Where partical1 shows; the hair scenes choose from their tool and step state.
    virtual PopBurst popBurstPlace() const;

    // --- helpers for the scenes ---------------------------------------------------------------
    // hend_move once after delay; a pending request only has its delay renewed.
    void scheduleHint(float delay);
    // Shows the hand at the first design point, moves it 1 s to each further point, then hides it.
    void playHintPath(std::span<const eng::Vec2> designPoints);
    void playHintPath(std::initializer_list<eng::Vec2> designPoints) {
        playHintPath(std::span<const eng::Vec2>(designPoints.begin(), designPoints.size()));
    }
    // The hand along separate moves of 1 s, pairs of design points (from, to): it jumps to each from.
    void playHintMoves(std::span<const eng::Vec2> fromTo);
    // A one-shot particle burst from file at a window point with z; it leaves the scene once finished.
    eng::ParticleSystem* addBurst(const char* file, eng::Vec2 place, int z);
    // A rub burst over the bride: unless one is running, plays effect into id (when the sound is on)
    // and ends the burst with startFaceSound after burstSeconds.
    void startRubBurst(unsigned& id, const char* effect, float burstSeconds);

    // --- frame state --------------------------------------------------------------------------
    eng::MenuItemImage* backMenuItem = nullptr;
    eng::Menu* backMenu = nullptr;
    eng::Sprite* hintHand = nullptr;
    // The last bursts; they read null once the burst has finished and left the scene.
    eng::WeakPtr<eng::ParticleSystem> finishParticles;
    eng::WeakPtr<eng::ParticleSystem> popParticles;
    // The hair scenes' drop marker, parked by Hide_indcator; null in the spa.
    eng::Sprite* indicatorSprite = nullptr;
    unsigned openingVoiceId = 0;
    int rubSoundPlaying = 0;
    // The ids startFaceSound stops; a scene may point a slot at one of its own sound ids.
    std::array<unsigned*, kMaxRubSlots> rubSoundIds;
    int isToolHeld = 0;

  private:
    // The hint run behind playHintPath and playHintMoves.
    void runHint(std::span<const eng::Vec2> designPoints, bool pairs);
    // Off to a new selection scene, once.
    void leaveToSelection();

    const FrameTraits traits_;
    std::array<unsigned, kMaxRubSlots> ownRubSoundIds_{};
    std::vector<eng::WeakPtr<eng::Node>> extraButtons_;
    bool isLeaving_ = false;
    int quietTicks_ = 0; // seconds without a touch or a hint
};

} // namespace solvane
