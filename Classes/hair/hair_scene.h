// The hair salon scene of one hairstyle, written once for all five: washing and drying, comb and finger
// strokes that change the hair picture stage by stage, bands and clips, spray, bows, wedding bows and the
// finish, on a four-page tool bar, guided by the hint hand and voice lines. What differs between the
// styles is data and a few traits (hair_style.h). Depends on the play-scene frame, the trace painter,
// the engine and the design space.
#pragma once

#include "core/layer.h"
#include "core/particle_system.h"
#include "core/sprite.h"
#include "frame/layout_rows.h"
#include "frame/play_scene.h"
#include "frame/tool_strip.h"
#include "frame/trace_painter.h"
#include "hair/hair_constants.h"
#include "hair/hair_style.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace solvane {

class HairScene : public PlayScene {
  public:
    // The scene and its layer; null when the layer cannot be initialised.
    template <class View> static eng::RefPtr<eng::Scene> sceneOf() {
        auto layer = eng::makeRef<View>();
        if (!layer->init()) return nullptr;
        return eng::Scene::createWith(layer);
    }

    const HairStyle& style() const { return style_; }

    // --- touches ----------------------------------------------------------------------------------
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;

    // --- the scene's members, as the play calls and schedules them -------------------------------
    void Layer1();
    void Layer2();
    void Layer3();
    void Layer4();
    void Layer_next1();
    void Layer_next2();
    void Layer_next3();
    void woter_drop_Pos();
    void hari_Change();
    void hend_move() override;
    bool guideAgainWanted() const override;
    void indicator();
    void shampoo_sound();
    void Restart_Hair_Style();
    void finsh_Hair_view();
    // Parks the drop marker; its pulse goes on unseen.
    void Hide_indcator();

  protected:
    explicit HairScene(const HairStyle& style);
    // Initialisation steps 1 to 10 in order: analytics, host calls, the frame's schedules, every node,
    // the saved bar places, the shampoo request, the sound switch, the dimmed items, the back button.
    bool init();

    PopBurst popBurstPlace() const override;

  private:
    // --- layout (hair_layout.cpp) ------------------------------------------------------------------
    void createNodes();
    void createToolBar();
    void createWashingTools();
    void createStylingTools();
    void createGuides();
    void createDecorations();
    void createLimits();
    // The tools on the bar's pages as layout rows, in creation order; a tool goes home to its row's place.
    static std::span<const SpriteRow<HairScene>> barRows();
    static std::span<const SpriteRow<HairScene>> barPage(int page);
    // A bar tool (or its shadow) back at the place its row gave it; other sprites stay.
    void placeHome(eng::Sprite* sprite);
    // One of a numbered set of sprites (the drops, bows, placed bands and clips...), at a design point or
    // a parking point.
    eng::Sprite* addNumbered(eng::Node* parent, const std::string& name, const char* picture, eng::Vec2 place,
                             int z, float baseScaleFactor = 1.0f);
    eng::ParticleSystem* addParticles(const char* name, const char* file, int z);

    // --- bar (hair_bar.cpp) ------------------------------------------------------------------------
    void slideToPage(int page);
    void barTouchStart();
    void pickUp();
    bool takes(eng::Sprite* item, bool needsFullOpacity) const;
    void startHolding(int toolValue);
    void trackSwipe(float x);
    void endOfTouchBarRules();
    void stopSounds(std::initializer_list<unsigned*> ids);

    // --- washing and drying (hair_washing.cpp) -----------------------------------------------------
    void moveBottle();
    void moveShower();
    void moveDryer();
    void releaseBottle();
    void releaseShower();
    void releaseDryer();

    // --- bands, clips, spray, bows (hair_tools.cpp) ------------------------------------------------
    void moveBandOrClip(int toolValue);
    void releaseBandOrClip(int toolValue);
    void moveSpray();
    void releaseSpray();
    void moveBow();
    void releaseBow();
    void moveWeddingBow();
    void releaseWeddingBow();
    // toolValue: the band, rubber or clip the step is about.
    void applyStep(const StepEffects& e, int toolValue);
    void finishHair();
    eng::Sprite* heldItem(int toolValue) const;
    eng::Sprite* shadowOf(int toolValue) const;
    void putItemHome(int toolValue);
    eng::Sprite* barItem(BarItem item) const;
    eng::Sprite* placed(Placed which) const;
    eng::Rect* target(Target which);
    eng::Rect targetBox(Target which);

    // --- strokes (hair_strokes.cpp) ----------------------------------------------------------------
    void moveStroke(const eng::Touch& touch);
    void releaseStroke();
    void placeGuides(int strokeNumber);
    void hideGuides();
    void combBack();
    const guides::Stroke* strokeGuides(int number) const;

    // --- hints (hair_hints.cpp) --------------------------------------------------------------------
    const HintRow* hintRow(int step) const;

    // --- finish (hair_finish.cpp) ------------------------------------------------------------------
    void finishCheck();
    // The photo of the finished hairstyle: the camera button next to the bride, and what it does.
    void showCameraButton();
    void takePhoto();

    // --- shared helpers (hair_scene.cpp) ------------------------------------------------------------
    // The held item follows the finger: at the touch point in its parent, drawn on top.
    void follow(eng::Sprite* item);
    void pulse(eng::Sprite* item);
    void pulseBetween(eng::Sprite* item, float bigFactor, float smallFactor);
    void stopPulse(eng::Sprite* item);
    void dim(eng::Sprite* item);
    void highlight(eng::Sprite* item);
    void park(eng::Node* node);
    void showHairPicture(const char* picture);
    void sayStep(const char* voice);
    unsigned& voiceSlot(Voice slot);
    unsigned playIf(const char* file, bool loop = false);
    bool touchOnBar() const;

    const HairStyle& style_;
    const HairTraits& traits_;
    TracePainter trace_;

  protected:
    // --- play state -------------------------------------------------------------------------------
    int layerCount = 1;
    BarTouch barTouchState = BarTouch::Elsewhere;
    int swipeStartX = 0;
    int swipeDistance = 0;
    int swipedLeft = 0, swipedRight = 0;
    bool pageForwardPending = false, pageBackPending = false;
    int toolInUse = 0;
    int currentTool = 0;
    int lastReleasedTool = 0;
    eng::Vec2 touchPoint;
    int isFoamApplied = 0;
    int foamAlpha = 0;
    int rinseAlpha = 255;
    int dropsShown = 0;
    int isWashed = 0, isDried = 0;
    int particlesShown = 0;
    int toolSoundStarted = 0;
    int dryerSoundStarted = 0;
    int dryerSwayStarted = 0;
    int isHairDone = 0;
    int bandClipPhase = 0;
    int clipCount = 0;
    int isToolSnapped = 0;
    SprayState sprayState = SprayState::NotSprayed;
    int selectedBow = 0, previousBow = 0;
    int selectedWeddingBow = 0, previousWeddingBow = 0;
    int isDecorHeld = 0;
    int isWeddingBowPlaced = 0;
    int isWeddingBowStepDone = 0;
    int weddingBowSoundPlayed = 0;
    int isFinishPending = 0;
    PanelStage nextPanelStage = PanelStage::Start;
    int hintStep = 1;
    int strokeCounter = 0;
    int midReachedStroke = 0;
    int completedStroke = 0;
    int isStrokeDone = 0;
    int isFingerStroke = 0;

    // --- effect ids --------------------------------------------------------------------------------
    unsigned showerSoundId = 0;
    unsigned dryerSoundId = 0;
    unsigned spraySoundId = 0;
    unsigned voiceEffectId = 0;
    unsigned toolEffectId = 0;
    unsigned decorVoiceId = 0;
    unsigned bandSoundId = 0;
    unsigned finishVoiceId = 0;

    // --- drop rectangles (window units) ------------------------------------------------------------
    eng::Rect bandTarget1, bandTarget2;
    eng::Rect clipTarget1, clipTarget2, clipTarget3, clipTarget4;
    eng::Rect clipTarget;
    eng::Rect decorTarget;

    // --- saved bar places (window units, page coordinates) -----------------------------------------
    std::array<eng::Vec2, 5> bowItemHomes{};
    std::array<eng::Vec2, 5> bowShadowHomes{};
    std::array<eng::Vec2, 7> weddingBowItemHomes{};

    // --- nodes, in creation order ------------------------------------------------------------------
    eng::Sprite* backgroundSprite = nullptr;
    eng::Sprite* characterBackSprite = nullptr;
    eng::Sprite* hairSprite = nullptr;
    eng::Sprite* sprayTarget = nullptr;
    eng::Sprite* toolBarFrame = nullptr;
    ToolStrip toolStrip; // the bar, "toolBar", and its pages "toolPage1" to "toolPage4"
    eng::Sprite* creamBottleShadow = nullptr;
    eng::Sprite* creamBottle = nullptr;
    eng::Sprite* showerItem = nullptr;
    eng::Sprite* dryerItem = nullptr;
    eng::Sprite* foamSprite = nullptr;
    eng::Sprite* showerHitArea = nullptr;
    eng::ParticleSystem* showerParticles = nullptr;
    eng::Sprite* showerHead = nullptr;
    std::array<eng::Sprite*, 30> waterDrops{};
    eng::Sprite* dryerSprite = nullptr;
    eng::ParticleSystem* dryerParticles = nullptr;
    eng::Sprite* combShadow = nullptr;
    eng::Sprite* combItem = nullptr;
    eng::Sprite* combInHand = nullptr;
    eng::Sprite* rubberBandShadow = nullptr;
    eng::Sprite* rubberBandItem = nullptr;
    eng::Sprite* rubberShadow = nullptr;
    eng::Sprite* rubberItem = nullptr;
    eng::Sprite* hairPinShadow = nullptr;
    eng::Sprite* hairPinItem = nullptr;
    eng::Sprite* arrowDownGuide = nullptr;
    eng::Sprite* arrowLeftGuide = nullptr;
    std::vector<eng::Sprite*> placedBands;
    std::vector<eng::Sprite*> placedClips;
    eng::Sprite* placedRubber = nullptr;
    eng::Sprite* strokeStartDot = nullptr;
    eng::Sprite* strokeMidDot = nullptr;
    eng::Sprite* strokeEndDot = nullptr;
    eng::Sprite* strokeCorridor = nullptr;
    eng::Sprite* sprayShadow = nullptr;
    eng::Sprite* sprayItem = nullptr;
    eng::ParticleSystem* sprayParticles = nullptr;
    std::array<eng::Sprite*, 5> bowShadows{};
    std::array<eng::Sprite*, 5> bowItems{};
    std::array<eng::Sprite*, 5> placedBows{};
    std::array<eng::Sprite*, 7> placedWeddingBows{};
    std::array<eng::Sprite*, 7> weddingBowItems{};
    eng::Sprite* showerLimit = nullptr;
    eng::Sprite* dryerLimit = nullptr;

    // --- the photo at the finish (hair_finish.cpp) -----------------------------------------------------
    eng::Menu* cameraMenu = nullptr;
    eng::MenuItemImage* cameraButton = nullptr;
};

// The scene of hair style 1 to 5; null for a style that has no scene.
eng::RefPtr<eng::Scene> hairSceneFor(int style);

} // namespace solvane
