// The face-spa scene: the bride's face, a four-page tool panel and seven treatments (foam wash, cream
// mask, cucumber slices, drying, pimples, under-eye patches with a clock, eyebrow hairs), guided by the
// hint hand, celebrated at the end, and left by the next button for the hair scene of the chosen style.
// Depends on the play-scene frame, the engine, the shared state's globals and design space, the host bridges.
#pragma once

#include "core/layer.h"
#include "core/menu.h"
#include "core/particle_system.h"
#include "core/sprite.h"
#include "frame/play_scene.h"
#include "frame/tool_strip.h"

#include <array>
#include <vector>

namespace solvane {

class Spa_view : public PlayScene {
  public:
    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<Spa_view> create();
    Spa_view();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;

    // --- scheduled members ------------------------------------------------------------------
    void hend_move() override;
    bool guideAgainWanted() const override;
    void WoterRemover();
    void removeCucumber();
    void Timer_Display();
    void Hide_Display();
    void removepach();
    void Display_Pimple();
    void pimple_IDication();
    void Hide_Pimple();
    void PimpleRemover();
    void Eye_hair_removerL();
    void Eye_hair_removerR();
    void finsh_spa_view();
    void next_btn_Partical();
    void Display_view();

    // --- the eyes -----------------------------------------------------------------------------
    void Eye_animation();
    void Eye_Close();
    void reset();
    void reset1();

    // A carried sprite that must touch a rectangle (x, y, width, height); size 0 is a point.
    using Target = eng::Rect;

  private:
    void build();
    void createSprites();
    void createToolPanel();

    // --- touch dispatch -------------------------------------------------------------------------
    void pickUpPanelTool(eng::Vec2 p);
    void pressNextButton();
    void turnForward();
    void turnBack();
    void requestPageHint(bool stepDone, int step);
    void stopStepVoices();
    void testCompletion();
    // The page arrow pulses while the page's steps are done and a later page has one open.
    void pulsePageArrow();
    void stopPageArrowPulse();

    // --- tool work while moving -----------------------------------------------------------------
    void prepareMask(bool cream);
    void rubMask(eng::Sprite* carried, bool cream);
    void moveShower();
    void rinse(eng::Sprite* waterTarget, bool cream);
    void moveCucumber(bool left);
    void moveTowel();
    void movePatch(bool left);
    void moveAcneRemover();
    void movePlucker();

    // --- releases -------------------------------------------------------------------------------
    void releaseShower();
    void releaseTool();
    void releaseCucumber(bool left);
    void releasePatch(bool left);

    // --- shared steps ---------------------------------------------------------------------------
    void putCucumbersBack();
    void putPatchesBack(Target left, Target right);
    void plantPatches();
    void pluckHair(std::array<eng::Sprite*, 4>& family);
    bool isOnScreen(const eng::Node* node) const;
    bool overlaps(const eng::Node* a, const eng::Node* b) const;
    bool overlaps(const eng::Node* a, const Target& target) const;
    void playInto(unsigned& id, const char* file);
    void stopEffectId(unsigned id);
    void tapSound();

    // --- sprites (in order of creation) ----------------------------------------------------------
    eng::Sprite* background = nullptr;
    eng::Sprite* body = nullptr;
    eng::Sprite* eyeBack = nullptr;
    eng::Sprite* eyeballLeft = nullptr;
    eng::Sprite* eyeballRight = nullptr;
    eng::Sprite* earLeft = nullptr;
    eng::Sprite* earRight = nullptr;
    eng::Sprite* face = nullptr;
    eng::Sprite* faceHitArea = nullptr;
    eng::Sprite* eyes = nullptr;
    eng::Sprite* lips = nullptr;
    eng::Sprite* eyebrows = nullptr;
    eng::Sprite* headTowel = nullptr;
    eng::Sprite* nextButton = nullptr;
    eng::Sprite* dirtLayer2 = nullptr;
    eng::Sprite* dirtLayer1 = nullptr;
    std::array<eng::Sprite*, 10> pimples{};
    std::array<eng::Sprite*, 10> pimpleMarkers{};
    eng::Sprite* eyePouch1 = nullptr;
    eng::Sprite* eyePouch2 = nullptr;
    std::array<eng::Sprite*, 4> browHairsA{};
    std::array<eng::Sprite*, 4> browHairsB{};
    eng::Sprite* foamHitArea = nullptr;
    eng::Sprite* panelBackground = nullptr;
    ToolStrip panel;
    eng::Sprite* showerHead = nullptr;
    eng::Sprite* showerInHand = nullptr;
    eng::Sprite* showerWaterArea = nullptr;
    eng::ParticleSystem* showerWater = nullptr;
    eng::Sprite* washBottle = nullptr;
    eng::Sprite* sponge = nullptr;
    eng::Sprite* spongeInHand = nullptr;
    eng::Sprite* faceMask = nullptr;
    eng::Sprite* creamJar = nullptr;
    eng::Sprite* creamApplier = nullptr;
    eng::Sprite* creamApplierInHand = nullptr;
    eng::Sprite* eyeMaskBowl = nullptr;
    eng::Sprite* cucumberLeft = nullptr;
    eng::Sprite* cucumberRight = nullptr;
    eng::Sprite* cucumberLeftOnFace = nullptr;
    eng::Sprite* cucumberRightOnFace = nullptr;
    eng::Sprite* patchBowl = nullptr;
    eng::Sprite* patchLeft = nullptr;
    eng::Sprite* patchRight = nullptr;
    eng::Sprite* patchLeftOnFace = nullptr;
    eng::Sprite* patchRightOnFace = nullptr;
    eng::Sprite* towel = nullptr;
    eng::Sprite* towelInHand = nullptr;
    eng::Sprite* waterDrops = nullptr;
    eng::Sprite* acneRemover = nullptr;
    eng::Sprite* acneRemoverTip = nullptr;
    eng::Sprite* plucker = nullptr;
    eng::Sprite* pluckerPinching = nullptr;
    eng::Sprite* pluckerTip = nullptr;
    eng::Sprite* showerSnapStrip = nullptr;
    eng::Sprite* nextArrow = nullptr;
    eng::Sprite* prevArrow = nullptr;

    // The clock shown while the patches act; made by Timer_Display.
    eng::MenuItemImage* clockBackground = nullptr;
    eng::MenuItemImage* clockFace = nullptr;
    eng::MenuItemImage* clockCentre = nullptr;
    eng::Menu* clockBackgroundMenu = nullptr;
    eng::Menu* clockFaceMenu = nullptr;
    eng::Menu* clockCentreMenu = nullptr;
    eng::Sprite* hourHand = nullptr;
    eng::Sprite* minuteHand = nullptr;

    // --- state --------------------------------------------------------------------------------
    eng::Vec2 touchPoint;
    int currentPage = 1;
    bool pageArrowPulsing = false;
    int showerState = 0; // 100 while the shower is held
    int heldTool = 0;    // 1 sponge .. 9 plucker
    int randomPick = 0;
    int maskAlpha = 0;
    int rinseAlpha = 255;
    int isMaskApplied = 0;
    int eyeState = 0; // 0 open, 1 closed by the wash, 2 cream mask on
    int stepCelebrated = 0;
    int leftEyeCovered = 0, rightEyeCovered = 0;
    int leftCucumberPlaced = 0, rightCucumberPlaced = 0;
    int eyeItemBusy = 0;
    Target leftEyeTarget, rightEyeTarget;
    int leftPatchPlaced = 0, rightPatchPlaced = 0;
    Target leftPatchTarget, rightPatchTarget;
    int waterDropsShown = 0;
    int waterDropsOpacity = 250;
    int pimpleTouched = 0;
    int treatedIndex = 0;
    int pimplesRemoved = 0;
    int pimpleMarkersShown = 0;
    eng::Vec2 pimplePoint;
    int pluckerInUse = 0;
    int pluckerOnHair = 0;
    int hairsPlucked = 0;
    int showerSoundStarted = 0;
    // A touch on a bottle hid the buttons without picking up a tool; its end shows them again.
    bool buttonsHiddenByShowOff = false;
    int hintStep = 1;
    int hintPending = 0;
    int faceWashDone = 0, creamMaskDone = 0, cucumbersDone = 0, dryingDone = 0;
    int pimplesDone = 0, patchesDone = 0, browsDone = 0;
    unsigned cheerVoiceId = 0, eyeVoiceId = 0, showerVoiceId = 0, showerSoundId = 0, towelSoundId = 0;
    unsigned pimpleSoundId = 0, patchSoundId = 0, browSoundId = 0, tapSoundId = 0;
};

} // namespace solvane
