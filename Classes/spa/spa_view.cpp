// The face-spa scene: layout, the panel and touch dispatch, the cleaning tools, the treatments, hints
// and completion. Depends on the play-scene frame, the engine, the shared state (globals, design space, the
// road), the host and analytics bridges and the road to the hair scene.
#include "spa_view.h"

#include "bridge/demo_class.h"
#include "bridge/google_analytics.h"
#include "core/action.h"
#include "core/audio.h"
#include "core/log.h"
#include "core/random.h"
#include "core/trace.h"
#include "frame/effects.h"
#include "frame/layout_rows.h"
#include "state/design.h"
#include "state/globals.h"
#include "state/road.h"
#include "state/sound_names.h"

#include <span>
#include <string>

namespace solvane {
namespace {

using eng::Vec2;

// --- parking and places -------------------------------------------------------------------------

// Parking points, used unscaled: far off screen (kParked is the frame's).
constexpr Vec2 kCopyParked{564564, 5664654};
// The water's hit area starts here and returns here on release. moveShower also parks it at
// kParked when the shower snaps to the edge, so the area has two resting points.
constexpr Vec2 kWaterParked{112311, 44444};

// Parking is this scene's way to take a node out of play without removing it: a parked node no
// longer meets boxes on the screen, so the touch and overlap tests skip it, and isOnScreen reports
// it as gone. The position is written without scaling.
void park(eng::Node* node, Vec2 where = kParked) {
    node->setPosition(where);
}

constexpr Vec2 kShowerHeadPlace{695, -90};
// The shower in the hand stands this far right of the finger; its nozzle (the foot of its head,
// "Shower2Big.png") is this far from its centre, design units y up.
constexpr float kShowerInHandShift = 150;
constexpr Vec2 kShowerNozzle{-108, 38};
constexpr Vec2 kSpongePlace{187, 136};
// The sponge slides from 187 to 150 and back, 37 design units each way, when the bottle beside it
// is touched.
constexpr Vec2 kSpongeSlideTo{150, 136};
constexpr Vec2 kCreamApplierPlace{215, 170};
constexpr Vec2 kCucumberLeftPlace{393, 190};
constexpr Vec2 kCucumberRightPlace{459, 185};
constexpr Vec2 kPatchLeftPlace{622, 154};
constexpr Vec2 kPatchRightPlace{707, 155};
constexpr Vec2 kTowelPlace{95, 128};
constexpr Vec2 kAcneRemoverPlace{390, 122};
constexpr Vec2 kAcneRemoverTipPlace{286, 97};
constexpr Vec2 kPluckerPlace{404, 130};
constexpr Vec2 kPluckerTipPlace{50, 135};
constexpr float kPluckerRide = 70; // design units the held tweezers ride above the finger
constexpr Vec2 kNextArrowPlace{700, 300};
constexpr Vec2 kPrevArrowPlace{100, 300};
constexpr Vec2 kNextButtonPlace{701, 947};
constexpr Vec2 kWaterDropsPlace{365, 665};
// The same place as the eyeMaskBowl row. The burst in removeCucumber uses it, so the two have to
// be changed together.
constexpr Vec2 kCucumberBowlPlace{425, 160};

// Where a placed slice or patch lies: on the left eye and on the right eye.
constexpr Vec2 kLeftSliceOnLeftEye{310, 630}, kLeftSliceOnRightEye{454, 630};
constexpr Vec2 kRightSliceOnRightEye{454, 630}, kRightSliceOnLeftEye{308, 630};
constexpr Vec2 kLeftPatchOnFace{314, 585}, kRightPatchOnFace{457, 585};

// Target rectangles (x, y, width, height) in design units; the parked ones are used unscaled.
constexpr eng::Rect kLeftEyeStart{300, 645, 0, 0}, kRightEyeStart{440, 645, 0, 0};
// These replace the start targets once putCucumbersBack has run. The size is zero, so a target
// acts as a point which the slice's box must reach, here 55 units higher than at the start.
constexpr eng::Rect kLeftEyeAgain{300, 700, 0, 0}, kRightEyeAgain{440, 700, 0, 0};
// Assigned to a target without designRect. It lies so far out that no carried slice reaches it,
// which is how an eye refuses a second slice.
constexpr eng::Rect kEyeTaken{50000, 50000, 0, 0};
constexpr eng::Rect kLeftPatchStart{300, 600, 10, 10}, kRightPatchStart{440, 600, 10, 10};
// Used when page 3 is left in either direction. The third pair, below, is used once the clock has
// run and the patches have come off.
constexpr eng::Rect kLeftPatchTurned{300, 635, 10, 10}, kRightPatchTurned{440, 635, 10, 10};
constexpr eng::Rect kLeftPatchAgain{310, 650, 5, 5}, kRightPatchAgain{455, 650, 5, 5};
constexpr eng::Rect kPatchTaken{50000, 50000, 100, 100};

// Targets are compared with bounding boxes in screen units, so origin and size are both scaled,
// each axis by its own factor. With factors 2 and 1.5, {300, 600, 10, 10} becomes {600, 900, 20,
// 15}. A parking point keeps its raw value, so that it stays recognisable as one.
eng::Rect designRect(const eng::Rect& r) {
    if (isParkingPoint(r.origin)) return r;
    return {r.origin.x * baseScaleX(), r.origin.y * baseScaleY(), r.size.width * baseScaleX(),
            r.size.height * baseScaleY()};
}

// Places of the pimples 1 to 10; 1 to 4 are big, 5 to 10 half size and paler.
constexpr Vec2 kPimplePlaces[10] = {{437, 710}, {400, 460}, {309, 510}, {326, 570}, {473, 550},
                                    {441, 560}, {440, 500}, {326, 703}, {368, 680}, {399, 710}};
constexpr int kBigPimples = 4;
constexpr uint8_t kSmallPimpleOpacity = 170;

// Stray eyebrow hairs 1 to 4 of each family; A 1 is parked, so only seven can be plucked.
constexpr Vec2 kBrowHairPlacesA[4] = {kParked, {300, 647}, {308, 661}, {334, 655}};
constexpr Vec2 kBrowHairPlacesB[4] = {{477, 658}, {467, 647}, {455, 660}, {431, 654}};
constexpr const char* kBrowHairPicturesA[4] = {"Spa_Eye_Right_hair1.png", "Spa_Eye_Right_hair2.png",
                                               "Spa_Eye_Right_hair3.png", "Spa_Eye_Right_hair4.png"};
constexpr const char* kBrowHairPicturesB[4] = {"Spa_Eye_left_hair1.png", "Spa_Eye_left_hair2.png",
                                               "Spa_Eye_left_hair3.png", "Spa_Eye_left_hair4.png"};
// Marks a hair as plucked: anything below 255 fails the opacity tests in movePlucker and
// pluckHair, while 250 still looks almost solid as the hair falls.
constexpr uint8_t kPluckedOpacity = 250;
// Four A hairs and four B hairs less the parked one. movePlucker completes the step at this count,
// so it must follow any change to the place tables.
constexpr int kReachableHairs = 7;
constexpr int kPimpleCount = 10;

// --- the panel -------------------------------------------------------------------------------------

constexpr float kPanelHeight = 270;
constexpr int kPageCount = ToolStrip::kPageCount;
constexpr int kPageArrowPulseTag = 0x5a4e; // the page arrow's pulse, stopped alone at a page turn

// --- tools, masks, sounds ---------------------------------------------------------------------------

constexpr int kShowerHeld = 100;
// Carried things lie above placed ones (30), which lie above the mask (11). The mask in turn stays
// under the lips (12) and the eyes (15), so foam and cream never cover those.
constexpr int kCarriedZ = 100;
constexpr int kPlacedZ = 30;
constexpr int kMaskShownZ = 11;
// Below the background's 0, so the mask is out of sight whatever its opacity is.
constexpr int kMaskHiddenZ = -1;
// The mask's tag tells prepareMask whether to load a picture: free means the next tool loads its
// own, loaded means a mask already begun keeps its picture.
constexpr int kMaskFreeTag = 10;
constexpr int kMaskLoadedTag = 20;
constexpr int kMaskStep = 2;  // opacity per movement of a mask tool over the face
constexpr int kRinseStep = 2; // opacity per movement under the water
// Steps of 2 need not land on 0. A complete mask starts at 256 and reaches 2 after 127 movements;
// a start at 255 reaches 3 after 126. Both count as rinsed.
constexpr int kRinsedAt = 3;  // a rinse is complete at this opacity or less
// From 255 the drops take 51 steps to reach 0.
constexpr int kDropsStep = 5; // opacity per frame of the towel over the drops
constexpr int kPimpleRemovedTag = 10;
constexpr float kJumpSeconds = 1.0f;
constexpr float kJumpHeight = 20; // times the vertical base scale

constexpr const char* kTapSound = "hair pin - rubber band - & spray touch_tap sound.mp3";
constexpr const char* kPopBurstFile = "pop.plist";
constexpr const char* kEyesOpen = "char1_eye_ani_1.png";
constexpr const char* kEyesClosed = "char1_eye_ani_3.png";

// The low 8 bits of a counter, as an opacity.
uint8_t opacityOf(int counter) {
    // Counters may leave the opacity range, and then the value wraps: 254 stays 254, 256 becomes
    // 0. rubMask therefore sets 255 outright after the step that completes the mask.
    return uint8_t(counter & 0xff);
}

} // namespace

// --- creation ---------------------------------------------------------------------------------------

Spa_view::Spa_view() : PlayScene(kSpaFrame) {}

eng::RefPtr<eng::Scene> Spa_view::scene() {
    return eng::Scene::createWith(create());
}

// Construction and build are separate steps: a view made by the constructor alone has no sprites
// and no targets, so new code should come through here.
eng::RefPtr<Spa_view> Spa_view::create() {
    auto layer = eng::makeRef<Spa_view>();
    layer->build();
    return layer;
}

void Spa_view::build() {
    GoogleAnalytics::sendScreen("Solvane_Spa_view");
    demoClass::KyrPromotion_ShowHomeScreenPopup(false);

    // Converted at run time because the base scales are not constants. These first targets hold
    // until putCucumbersBack or putPatchesBack puts others in their place.
    leftEyeTarget = designRect(kLeftEyeStart);
    rightEyeTarget = designRect(kRightEyeStart);
    leftPatchTarget = designRect(kLeftPatchStart);
    rightPatchTarget = designRect(kRightPatchStart);

    // The back key on; the opening voice now, touches on after 1.3 s, the first hint after 2 s, the idle
    // prompt every 50 s.
    startFrame();
    demoClass::KyrPromotion_HideMoreButton();

    createSprites();
}

// The order of the groups matters. The panel has to exist before the tool rows that are handed to
// it, the next button before it is registered with the frame's buttons, and the frame nodes before
// that registration.
void Spa_view::createSprites() {
    using Row = SpriteRow<Spa_view>;
    // faceHitArea repeats the face picture at 0.6 size and z -12, behind the background. It is
    // never seen; its smaller box serves as the middle of the face for the sponge and the towel.
    static constexpr Row kFaceRows[] = {
        {&Spa_view::background, "background", "Spa_bg1.png", {384, 512}, {1, 1}, 0},
        {&Spa_view::body, "body", "char1_body.png", {386, 285}, {1, 0.8f}, 0},
        {&Spa_view::eyeBack, "eyeBack", "char1_eyeback.png", {385, 610}, {1, 0.9f}, 0},
        {&Spa_view::eyeballLeft, "eyeballLeft", "char1_eyeball_L.png", {315, 615}, {1, 0.9f}, 0},
        {&Spa_view::eyeballRight, "eyeballRight", "char1_eyeball_R.png", {452, 615}, {1, 1}, 0},
        {&Spa_view::earLeft, "earLeft", "char1_ear_L.png", {244, 595}, {1, 0.9f}, 0},
        {&Spa_view::earRight, "earRight", "char1_ear_R.png", {520, 595}, {1, 0.9f}, 0},
        {&Spa_view::face, "face", "char1_face.png", {384, 630}, {1, 0.85f}, 0},
        {&Spa_view::faceHitArea, "faceHitArea", "char1_face.png", {382, 624}, {0.6f, 0.6f}, -12},
        {&Spa_view::eyes, "eyes", kEyesOpen, {384, 613}, {1, 0.9f}, 15},
        {&Spa_view::lips, "lips", "char1_lips.png", {385, 503}, {1, 0.8f}, 12},
        {&Spa_view::eyebrows, "eyebrows", "char1_eyebrow.png", {387, 645}, {1, 0.8f}, 15},
        {&Spa_view::headTowel, "headTowel", "Charecter_Towel.png", {381, 744}, {1, 0.87f}, 12},
        {&Spa_view::nextButton,
         "nextButton",
         "next-button.png",
         kNextButtonPlace,
         {1, 1},
         200,
         0,
         0,
         RowFit::Mean},
        {&Spa_view::dirtLayer2, "dirtLayer2", "Spa_dirty_face2.png", {396, 664}, {1, 1}, 0},
        {&Spa_view::dirtLayer1, "dirtLayer1", "Spa_dirt_face1.png", {377, 590}, {1, 1}, 0},
    };
    // Both layers lie on the same place and leave separately: eyePouch2 when the cucumber slices
    // come off, eyePouch1 after the patches.
    static constexpr Row kPouchRows[] = {
        {&Spa_view::eyePouch1, "eyePouch1", "Spa_pouch1.png", {383, 605}, {1, 1}, 0},
        {&Spa_view::eyePouch2, "eyePouch2", "Spa_pouch2.png", {383, 605}, {1, 1}, 0},
    };
    // foamHitArea also lies behind the background and lends only its box: it is what the water
    // must reach to rinse the cream on page 2.
    static constexpr Row kShelfRows[] = {
        {&Spa_view::foamHitArea, "foamHitArea", "Spa_foam.png", {374, 637}, {0.7f, 0.7f}, -11},
        {&Spa_view::panelBackground, "panelBackground", "Spa_view_pannel1.png", {385, 88}, {1, 1}, 0},
    };
    // The number after z is the panel page, with 0 or nothing for the scene itself. Most tools are
    // a pair: the one on the page is parked while its scene copy follows the finger. The acne
    // remover and the open tweezers have no copy and are carried themselves. The tools of a page
    // must agree with the cases of pickUpPanelTool, which tests them by currentPage.
    static constexpr Row kToolRows[] = {
        {&Spa_view::showerHead, "showerHead", "Shower2small (2).png", kShowerHeadPlace, {1, 1}, 32},
        {&Spa_view::showerInHand, "showerInHand", "Shower2Big.png", kParked, {1, 1}, 32},
        {&Spa_view::showerWaterArea, "showerWaterArea", "dumy1.png", kWaterParked, {1, 1}, -100},
        {&Spa_view::washBottle, "washBottle", "spa_bottle_1.png", {80, 196}, {1, 1}, 21, 1},
        {&Spa_view::sponge, "sponge", "spongue.png", kSpongePlace, {1, 1}, 21, 1},
        {&Spa_view::spongeInHand, "spongeInHand", "spongue.png", kParked, {1, 1}, 21},
        {&Spa_view::faceMask, "faceMask", "Foam_Mask.png", {384, 600}, {1, 1}, -11, 0, 0, RowFit::Picture},
        {&Spa_view::creamJar, "creamJar", "Spa_Cream_1.png", {100, 155}, {1, 1}, 0, 2},
        {&Spa_view::creamApplier, "creamApplier", "Cream_applier.png", kCreamApplierPlace, {1, 1}, 0, 2, 45},
        {&Spa_view::creamApplierInHand, "creamApplierInHand", "Cream_applier.png", kParked, {1, 1}, 0, 0, 45},
        {&Spa_view::eyeMaskBowl, "eyeMaskBowl", "Eye_mask_Bowl.png", {425, 160}, {1, 1}, 0, 2},
        {&Spa_view::cucumberLeft, "cucumberLeft", "Spa_eye_Mask_left.png", kCucumberLeftPlace, {1, 1}, 21, 2},
        {&Spa_view::cucumberRight,
         "cucumberRight",
         "Spa_eye_Mask_right.png",
         kCucumberRightPlace,
         {1, 1},
         21,
         2},
        {&Spa_view::cucumberLeftOnFace,
         "cucumberLeftOnFace",
         "Spa_eye_Mask_left.png",
         kCopyParked,
         {1, 1},
         21},
        {&Spa_view::cucumberRightOnFace,
         "cucumberRightOnFace",
         "Spa_eye_Mask_right.png",
         kCopyParked,
         {1, 1},
         21},
        {&Spa_view::patchBowl, "patchBowl", "Pach_Bowl.png", {658, 144}, {1, 1}, 0, 3},
        {&Spa_view::patchLeft, "patchLeft", "Spa_Pach_left.png", kPatchLeftPlace, {1, 1}, 21, 3},
        {&Spa_view::patchRight, "patchRight", "Spa_Pach_right.png", kPatchRightPlace, {1, 1}, 21, 3},
        {&Spa_view::patchLeftOnFace, "patchLeftOnFace", "Spa_Pach_left.png", kCopyParked, {1, 1}, 21},
        {&Spa_view::patchRightOnFace, "patchRightOnFace", "Spa_Pach_right.png", kCopyParked, {1, 1}, 21},
        {&Spa_view::towel, "towel", "Spa_Towel_Unuse.png", kTowelPlace, {1, 1}, 0, 3},
        {&Spa_view::towelInHand, "towelInHand", "Spa_Towel_Use.png", kParked, {1, 1}, 22},
        {&Spa_view::waterDrops, "waterDrops", "Spa_water_drops.png", kParked, {1, 1}, 11},
        {&Spa_view::acneRemover, "acneRemover", "Spa_Acne_Remover.png", kAcneRemoverPlace, {1, 1}, 0, 3},
        {&Spa_view::acneRemoverTip, "acneRemoverTip", "Spa_pimple.png", kAcneRemoverTipPlace, {1, 1}, 0, 3},
        {&Spa_view::plucker, "plucker", "Spa_Hair_Plucker_Unuse.png", kPluckerPlace, {1, 1}, 0, 4},
        {&Spa_view::pluckerPinching, "pluckerPinching", "Spa_Hair_Plucker_Inuse.png", kParked, {1, 1}, 0, 4},
        {&Spa_view::pluckerTip, "pluckerTip", "Spa_pimple.png", kPluckerTipPlace, {0.8f, 0.8f}, 0, 4},
        {&Spa_view::showerSnapStrip, "showerSnapStrip", "arrow_intersect.png", {3, 502}, {10, 1}, -11, 0, 90},
    };
    // The back arrow starts parked because page 1 has no page before it; turnForward brings it in.
    static constexpr Row kArrowRows[] = {
        {&Spa_view::nextArrow, "nextArrow", "next.png", kNextArrowPlace, {1, 1}, 100},
        {&Spa_view::prevArrow, "prevArrow", "pre.png", kParked, {1, 1}, 100},
    };

    createRows<Spa_view>(*this, kFaceRows);
    // The eyes blink from the start.
    Eye_animation();

    // Pimple i and its marker, then the places.
    for (size_t i = 0; i < pimples.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        // Pimple and marker share an index, and the other pimple methods rely on it: popping
        // pimple 3 also parks marker 3.
        pimples[i] = addChild(eng::Sprite::create("Spa_pimple.png"), 0, 1);
        pimples[i]->setName("pimples" + number);
        eng::Sprite* marker = pimpleMarkers[i] = addChild(eng::Sprite::create("Indication.png"), 0, 1);
        marker->setName("pimpleMarkers" + number);
        setBaseScale(marker, 0.5f);
        // Markers wait off screen until the remover is first moved; Display_Pimple then puts them
        // on the pimples that are left.
        park(marker);
    }
    for (int i = 0; i < kPimpleCount; ++i) {
        eng::Sprite* pimple = pimples[size_t(i)];
        pimple->setPosition(design(kPimplePlaces[i]));
        // Indices 0 to 3 are the big ones; 4 to 9 get half size and the paler opacity.
        if (i < kBigPimples) {
            setBaseScale(pimple);
        } else {
            setBaseScale(pimple, 0.5f);
            pimple->setOpacity(kSmallPimpleOpacity);
        }
    }

    createRows<Spa_view>(*this, kPouchRows);

    // Hair A i then B i, then the places.
    for (size_t i = 0; i < browHairsA.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        browHairsA[i] = addChild(eng::Sprite::create(kBrowHairPicturesA[i]));
        browHairsA[i]->setName("browHairsA" + number);
        browHairsB[i] = addChild(eng::Sprite::create(kBrowHairPicturesB[i]));
        browHairsB[i]->setName("browHairsB" + number);
    }
    for (size_t i = 0; i < browHairsA.size(); ++i) {
        // Entry A 1 is a parking point and must still be one after placing, because pluckHair
        // refuses a hair that isOnScreen calls gone.
        browHairsA[i]->setPosition(placeOf(kBrowHairPlacesA[i]));
        setBaseScale(browHairsA[i]);
        browHairsB[i]->setPosition(placeOf(kBrowHairPlacesB[i]));
        setBaseScale(browHairsB[i]);
    }

    createRows<Spa_view>(*this, kShelfRows);
    createToolPanel();
    createRows<Spa_view>(*this, kToolRows, &panel);
    // The points where the remover and the tweezers act are hit areas, not drawn: the tools' own pictures
    // show their tips.
    acneRemoverTip->setOpacity(0);
    pluckerTip->setOpacity(0);

    // The position set in moveShower is the nozzle. With this anchor it lies 85 percent up the
    // box, so most of the hit area hangs below the nozzle, where the water falls.
    showerWaterArea->setAnchorPoint({0.6f, 0.85f});
    auto water = eng::ParticleSystem::create("my_Shower.plist");
    water->setName("showerWater");
    setBaseScale(water.get());
    park(water.get());
    // One below the shower's 32, so the spray is drawn behind the shower head.
    showerWater = addChild(water, 31);
    // Invisible and free at the start, so the first sponge or cream applier loads its picture and
    // builds the mask up from nothing.
    faceMask->setOpacity(0);
    faceMask->setTag(kMaskFreeTag);

    // The hint hand, the back button and its menu; the next button hides with them.
    applySoundSwitch();
    createFrameNodes();
    addFrameButton(nextButton);

    createRows<Spa_view>(*this, kArrowRows);
}

void Spa_view::createToolPanel() {
    panel.create(this, {.name = "toolPanel", .pageName = "panelPage", .height = kPanelHeight});
    // Page 1 slides in from the left while touches are still off.
    panel.slideIn();
}

// --- small helpers ------------------------------------------------------------------------------------

bool Spa_view::isOnScreen(const eng::Node* node) const {
    // Asks only whether the node is parked, not whether it lies inside the window. A plucked hair
    // that has fallen 1500 units still counts as on screen, which is why pluckHair tests its
    // opacity as well.
    return !isParkingPoint(node->position());
}

// Panel sprites and scene sprites are compared box to box: a page's coordinates are the screen's
// while that page is shown.
bool Spa_view::overlaps(const eng::Node* a, const eng::Node* b) const {
    return a->boundingBox().intersectsRect(b->boundingBox());
}

bool Spa_view::overlaps(const eng::Node* a, const Target& target) const {
    // The target must already be in screen units, as designRect gives it; a raw design rectangle
    // would match only at scale 1.
    return a->boundingBox().intersectsRect(target);
}

void Spa_view::playInto(unsigned& id, const char* file) {
    // Overwrites the id without stopping the sound it named. Callers that want the earlier sound
    // to end must call stopEffectId first, since afterwards it can no longer be stopped by id.
    id = audio().playEffect(file);
}

void Spa_view::stopEffectId(unsigned id) {
    // Id 0 stands for no sound played yet, so an unused id can be passed freely.
    if (id != 0) audio().stopEffect(id);
}

void Spa_view::tapSound() {
    playInto(tapSoundId, kTapSound);
}

// --- touch began: arrows, shower, the page's tools, the next button -------------------------------------

void Spa_view::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    // Only the first touch of a set is looked at, here and in the moved and ended handlers.
    if (touches.empty()) return;
    noteChildActs();
    touchPoint = convertToNodeSpace(touches.front()->location);
    const Vec2 p = touchPoint;

    // The arrow answers only at full opacity. The two arrows share one if and else, so a touch
    // turns at most one page; the tests after them are independent and run for the same point as
    // well.
    if (nextArrow->boundingBox().containsPoint(p) && nextArrow->opacity() == 255)
        turnForward();
    else if (prevArrow->boundingBox().containsPoint(p))
        turnBack();

    // On pages 3 and 4 the shower is parked, so this can only succeed on pages 1 and 2.
    if (showerHead->boundingBox().containsPoint(p)) {
        tapSound();
        showerState = kShowerHeld;
        // Rearms the celebration. rinse completes a step only while this is 0, so without the
        // reset a second step in the same visit would never be counted.
        stepCelebrated = 0;
        hide_btn_all();
    }

    if (panel.layer()->boundingBox().containsPoint(p)) pickUpPanelTool(p);

    // testCompletion raises the opacity to 255 once all steps are done, and this test makes that
    // the condition for leaving.
    if (nextButton->boundingBox().containsPoint(p) && nextButton->opacity() == 255) pressNextButton();
}

// Only records which tool is held and prepares it. Nothing follows the finger until onTouchesMoved
// runs, yet a tap without movement still ends in releaseTool, so each release has to cope with a
// tool that never left the panel.
void Spa_view::pickUpPanelTool(Vec2 p) {
    const float jumpHeight = kJumpHeight * baseScaleY();
    // The number given here is the key of the whole gesture: onTouchesMoved and releaseTool switch
    // on the same values, 1 to 9.
    auto pickUp = [this](int tool) {
        hide_btn_all();
        tapSound();
        stepCelebrated = 0;
        heldTool = tool;
        isToolHeld = 1;
    };
    // Touching a bottle only shows off the tool beside it; the buttons come back when the touch ends.
    auto showOff = [this](eng::Node* tool, eng::ActionPtr action) {
        hide_btn_all();
        tapSound();
        tool->runAction(std::move(action));
        buttonsHiddenByShowOff = true;
    };

    // Every page's boxes share the same screen coordinates, so only the tools of the shown page
    // may be tested.
    switch (currentPage) {
    case 1:
        if (washBottle->boundingBox().containsPoint(p))
            // Two jumps in 1 s while sliding 0.5 s to the left and 0.5 s back: one jump each way.
            showOff(sponge,
                    eng::sequence(
                        {eng::jumpBy(0.5f, design(kSpongeSlideTo) - design(kSpongePlace), jumpHeight, 1),
                         eng::jumpBy(0.5f, design(kSpongePlace) - design(kSpongeSlideTo), jumpHeight, 1)}));
        if (sponge->boundingBox().containsPoint(p)) {
            hide_btn_all();
            tapSound();
            // The sponge and the applier do not go through pickUp because the mask must be made
            // ready too: its counter is back at 0 before the first movement adds to it.
            prepareMask(false);
            stepCelebrated = 0;
            heldTool = 1;
            isToolHeld = 1;
        }
        break;
    case 2:
        if (creamJar->boundingBox().containsPoint(p))
            showOff(creamApplier, eng::jumpBy(kJumpSeconds, {0, 0}, jumpHeight, 3));
        if (creamApplier->boundingBox().containsPoint(p)) {
            hide_btn_all();
            tapSound();
            prepareMask(true);
            stepCelebrated = 0;
            heldTool = 2;
            isToolHeld = 1;
        }
        // A slice lying on an eye has its panel sprite parked, so it cannot be picked up a second
        // time until putCucumbersBack returns it.
        if (cucumberLeft->boundingBox().containsPoint(p)) pickUp(3);
        if (cucumberRight->boundingBox().containsPoint(p)) pickUp(4);
        break;
    case 3:
        if (towel->boundingBox().containsPoint(p)) pickUp(5);
        if (patchLeft->boundingBox().containsPoint(p)) pickUp(6);
        if (patchRight->boundingBox().containsPoint(p)) pickUp(7);
        if (acneRemover->boundingBox().containsPoint(p)) {
            acneRemover->runAction(eng::jumpBy(kJumpSeconds, {0, 0}, jumpHeight, 3));
            // Makes the first movement of this hold schedule the markers again; the last release
            // hid them.
            pimpleMarkersShown = 0;
            pickUp(8);
        }
        break;
    case 4:
        if (plucker->boundingBox().containsPoint(p)) {
            plucker->runAction(eng::jumpBy(kJumpSeconds, {0, 0}, jumpHeight, 3));
            pickUp(9);
        }
        break;
    default:
        break;
    }
}

void Spa_view::pressNextButton() {
    next_btn_Partical();
    audio().playEffect(sounds::kClick);
    nextButton->runAction(jellyBounce());
    // The second of delay lets the burst and the bounce be seen before the scene changes.
    scheduleOnce(&Spa_view::Display_view, 1.0f);
}

// --- page turns -----------------------------------------------------------------------------------------

void Spa_view::requestPageHint(bool stepDone, int step) {
    // Step 0 has no row in hend_move and guideAgainWanted answers false for it, so a finished page
    // neither shows a hint nor repeats one.
    if (stepDone) {
        hintStep = 0;
        return;
    }
    hintStep = step;
    scheduleHint(1.0f);
}

void Spa_view::stopStepVoices() {
    // Stops the sounds that have an id here. The running shower, the tap and any effect played
    // without keeping its id are left alone.
    for (unsigned id : {cheerVoiceId, eyeVoiceId, showerVoiceId, towelSoundId, pimpleSoundId, patchSoundId,
                        browSoundId, openingVoiceId})
        stopEffectId(id);
}

// Resets both slices as one: sprites, targets and flags have to agree. A target still at kEyeTaken
// with its flag at 0 would leave an eye that looks free but accepts nothing.
void Spa_view::putCucumbersBack() {
    park(cucumberLeftOnFace, kCopyParked);
    park(cucumberRightOnFace, kCopyParked);
    leftEyeTarget = designRect(kLeftEyeAgain);
    rightEyeTarget = designRect(kRightEyeAgain);
    cucumberLeft->setPosition(design(kCucumberLeftPlace));
    cucumberRight->setPosition(design(kCucumberRightPlace));
    // Covered belongs to an eye and placed to a slice. They differ when a slice lies on the other
    // eye, so both pairs are cleared.
    leftEyeCovered = rightEyeCovered = 0;
    leftCucumberPlaced = rightCucumberPlaced = 0;
}

// The targets are parameters because a page turn and the end of the clock put the patches back
// with different ones; the rest of the reset is the same.
void Spa_view::putPatchesBack(Target left, Target right) {
    park(patchLeftOnFace, kCopyParked);
    park(patchRightOnFace, kCopyParked);
    leftPatchTarget = designRect(left);
    rightPatchTarget = designRect(right);
    patchLeft->setPosition(design(kPatchLeftPlace));
    patchRight->setPosition(design(kPatchRightPlace));
    leftPatchPlaced = rightPatchPlaced = 0;
}

void Spa_view::turnForward() {
    // The child has followed the pulsing arrow, or no longer needs it; pulsePageArrow decides
    // afresh after the touch ends.
    stopPageArrowPulse();
    auto& a = audio();
    switch (currentPage) {
    case 1:
        prevArrow->setPosition(design(kPrevArrowPlace));
        panel.turnTo(2, PageTurn::TakesOver);
        currentPage = 2;
        // A foam mask left half done is dropped: the shower finds nothing to rinse on page 2, and
        // the free tag makes the applier load the cream picture instead of reusing the foam.
        isMaskApplied = 0;
        faceMask->setOpacity(0);
        faceMask->setTag(kMaskFreeTag);
        rinseAlpha = 255;
        hintPending = 0;
        stop_hand();
        Eye_animation();
        if (creamMaskDone == 0) {
            hintStep = 1;
            a.stopAllEffects();
            // The cream is asked for here because hend_move speaks for step 1 only on page 1. It
            // follows stopAllEffects so that it is not cut off at once.
            a.playEffect("can you apply the face mask.mp3");
            scheduleHint(1.0f);
        } else {
            hintStep = 0;
        }
        // The question about the face mask was played without keeping its id, so this call ends
        // the older voices and leaves it running.
        stopStepVoices();
        break;
    case 2:
        a.stopAllEffects();
        panel.turnTo(3, PageTurn::TakesOver);
        currentPage = 3;
        isMaskApplied = 0;
        // Lets the towel work, but there is something to wipe only once the cream has been rinsed,
        // since that is what places the drops. Until then they are parked and the towel meets
        // nothing.
        waterDropsShown = 1;
        faceMask->setZOrder(kMaskHiddenZ);
        faceMask->setTag(kMaskFreeTag);
        faceMask->setOpacity(0);
        rinseAlpha = 255;
        pimpleMarkersShown = 0;
        eyeState = 0;
        // The shower is not used on the last two pages; turning back from page 3 to page 2 brings
        // it in again.
        park(showerHead);
        putCucumbersBack();
        eyeItemBusy = 0;
        Eye_animation();
        stop_hand();
        requestPageHint(dryingDone != 0, 1);
        stopStepVoices();
        break;
    case 3:
        a.stopAllEffects();
        panel.turnTo(4, PageTurn::TakesOver);
        stopStepVoices();
        stopEffectId(*rubSoundIds[0]);
        currentPage = 4;
        waterDropsShown = 1;
        pimpleTouched = 1;
        pimpleMarkersShown = 0;
        putPatchesBack(kLeftPatchTurned, kRightPatchTurned);
        leftCucumberPlaced = rightCucumberPlaced = 0;
        leftEyeCovered = rightEyeCovered = 0;
        eyeItemBusy = 0;
        Eye_animation();
        Hide_Pimple();
        stop_hand();
        // The done flag is tested against 0, not 1, because testCompletion later sets browsDone to
        // 2 and the step still counts as done.
        requestPageHint(browsDone != 0, 7);
        // There is no page 5.
        park(nextArrow);
        break;
    default:
        break;
    }
}

void Spa_view::turnBack() {
    // The pulse belongs to the page it was started on, so it ends on turning back too.
    stopPageArrowPulse();
    switch (currentPage) {
    case 2:
        // Page 1 has nothing before it. The parked arrow is what stops a further turn back, as
        // onTouchesBegan tests no opacity for it.
        park(prevArrow);
        rubSoundPlaying = 0;
        panel.turnTo(1, PageTurn::TakesOver);
        currentPage = 1;
        isMaskApplied = 0;
        hintPending = 0;
        Eye_animation();
        faceMask->setTag(kMaskFreeTag);
        rinseAlpha = 255;
        stop_hand();
        requestPageHint(faceWashDone != 0, 1);
        showerHead->setPosition(design(kShowerHeadPlace));
        putCucumbersBack();
        eyeItemBusy = 0;
        // Comes after the hint request without harming it: that hint's voice starts a second
        // later.
        audio().stopAllEffects();
        break;
    case 3:
        panel.turnTo(2, PageTurn::TakesOver);
        currentPage = 2;
        waterDropsShown = 0;
        rubSoundPlaying = 0;
        pimpleTouched = 0;
        hintPending = 0;
        showerHead->setPosition(design(kShowerHeadPlace));
        putPatchesBack(kLeftPatchTurned, kRightPatchTurned);
        Eye_animation();
        Hide_Pimple();
        stop_hand();
        requestPageHint(creamMaskDone != 0, 1);
        audio().stopAllEffects();
        break;
    case 4:
        // turnForward parked the arrow on entering page 4; without this page 4 could not be
        // reached again.
        nextArrow->setPosition(design(kNextArrowPlace));
        pimpleMarkersShown = 0;
        audio().stopAllEffects();
        panel.turnTo(3, PageTurn::TakesOver);
        currentPage = 3;
        Eye_animation();
        stop_hand();
        requestPageHint(dryingDone != 0, 1);
        break;
    default:
        break;
    }
}

// --- touch moved and ended --------------------------------------------------------------------------------

void Spa_view::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    noteChildActs();
    touchPoint = touches.front()->location;
    ENG_LOG("X Location = %f, X Location =%f", double(touchPoint.x), double(touchPoint.y));

    // The shower has its own state beside isToolHeld, so it is moved before the test that leaves
    // when no panel tool is held.
    if (showerState == kShowerHeld) moveShower();
    // plantPatches clears this flag in the middle of a gesture; further movements of the same
    // finger then do nothing.
    if (isToolHeld != 1) return;
    switch (heldTool) {
    case 1:
        rubMask(spongeInHand, false);
        break;
    case 2:
        rubMask(creamApplierInHand, true);
        break;
    case 3:
        moveCucumber(true);
        break;
    case 4:
        moveCucumber(false);
        break;
    case 5:
        moveTowel();
        break;
    case 6:
        movePatch(true);
        break;
    case 7:
        movePatch(false);
        break;
    case 8:
        moveAcneRemover();
        break;
    case 9:
        movePlucker();
        break;
    default:
        break;
    }
}

// The order is shower, tool, shown-off bottle, then completion. The tool branch is skipped after
// plantPatches has dropped the tool, so the buttons stay hidden until removepach shows them again.
void Spa_view::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    touchPoint = touches.front()->location;

    if (showerState == kShowerHeld) releaseShower();
    if (isToolHeld == 1) {
        Display_btn_all();
        releaseTool();
        isToolHeld = 0;
        heldTool = 0;
    }
    if (buttonsHiddenByShowOff) {
        buttonsHiddenByShowOff = false;
        Display_btn_all();
    }
    // The release has set the last flags by now, for example dryingDone. Completion is tested only
    // here, so a step that a timer finishes is noticed at the next release.
    testCompletion();
    pulsePageArrow();
}

void Spa_view::releaseTool() {
    switch (heldTool) {
    case 1:
        spongeInHand->setZOrder(21);
        park(spongeInHand);
        startFaceSound();
        sponge->setPosition(design(kSpongePlace));
        // eyeState is 1 only if the sponge reached the middle of the face. In that case the shower
        // is the next thing to point at, and hintPending keeps a second release from scheduling
        // the same hint again.
        if (hintPending == 0 && eyeState == 1) {
            hintStep = 2;
            scheduleHint(0.5f);
            hintPending = 1;
            eyeState = 0;
        }
        break;
    case 2:
        startFaceSound();
        creamApplierInHand->setZOrder(1);
        park(creamApplierInHand);
        creamApplier->setPosition(design(kCreamApplierPlace));
        // If the cream never touched the face, eyeState is still 0 and reset1 frees the mask and
        // lets the eyes blink again. Once it has, the state is 2, reset1 does nothing and the eyes
        // stay closed.
        reset1();
        // With cream on, no slice lying and the slices not yet done, the slices are next. If they
        // are already done, the later test points at the shower to rinse the cream.
        if (hintPending == 0 && eyeState == 2 && leftEyeCovered == 0 && rightEyeCovered == 0 &&
            eyeItemBusy == 0 && cucumbersDone == 0) {
            stop_hand();
            hintStep = 3;
            stopEffectId(eyeVoiceId);
            scheduleHint(0.5f);
            hintPending = 1;
        }
        if (cucumbersDone == 1 && creamMaskDone == 0 && eyeState == 2) {
            stop_hand();
            hintStep = 2;
            scheduleHint(0.5f);
        }
        break;
    case 3:
        releaseCucumber(true);
        break;
    case 4:
        releaseCucumber(false);
        break;
    case 5:
        startFaceSound();
        park(towelInHand);
        towel->setPosition(design(kTowelPlace));
        isToolHeld = 0;
        heldTool = 0;
        // moveTowel sets this when the last of the drops is gone, and picking the towel up cleared
        // it, so a wipe broken off early does not count as drying.
        if (stepCelebrated == 1) {
            dryingDone = 1;
            if (hintPending == 0 && pimplesDone == 0) {
                hintStep = 4;
                scheduleHint(1.0f);
                hintPending = 1;
            }
        }
        break;
    case 6:
        releasePatch(true);
        break;
    case 7:
        releasePatch(false);
        break;
    case 8:
        setTouchEnabled(false);
        // Markers asked for by a movement just before the release would otherwise come after it.
        unschedule(&Spa_view::Display_Pimple);
        unschedule(&Spa_view::pimple_IDication);
        Hide_Pimple();
        scheduleOnce(&PlayScene::SetTouchOn, 1.0f);
        acneRemover->setPosition(design(kAcneRemoverPlace));
        acneRemover->setZOrder(1);
        acneRemoverTip->setPosition(design(kAcneRemoverTipPlace));
        isToolHeld = 0;
        heldTool = 0;
        hintPending = 0;
        // The patches are offered only when the pimples are done, so releasing the remover halfway
        // gives no new hint.
        if (pimplesDone == 1 && patchesDone == 0) {
            hintStep = 5;
            scheduleHint(1.0f);
            hintPending = 1;
        }
        break;
    case 9:
        setTouchEnabled(false);
        scheduleOnce(&PlayScene::SetTouchOn, 1.0f);
        plucker->setPosition(design(kPluckerPlace));
        pluckerTip->setPosition(design(kPluckerTipPlace));
        park(pluckerPinching);
        // A pluck may still be waiting in its 0.5 s delay; pluckHair reads this flag and puts the
        // tweezers back instead of plucking.
        pluckerInUse = 0;
        isToolHeld = 0;
        heldTool = 0;
        break;
    default:
        break;
    }
}

// --- the foam wash and the cream mask
// ------------------------------------------------------------------------

void Spa_view::prepareMask(bool cream) {
    faceMask->setScale(baseScaleX() * (cream ? 1.01f : 1.04f), baseScaleY() * 0.9f);
    // Every pick-up starts the mask from nothing, even one begun before. The loaded tag preserves
    // only the picture, not how far the rubbing had come.
    faceMask->setOpacity(0);
    faceMask->setZOrder(kMaskShownZ);
    // A completed mask leaves the counter at -1, which rubMask refuses, so without this a tool
    // could be used only once.
    maskAlpha = 0;
    if (faceMask->tag() == kMaskFreeTag) {
        faceMask->setTextureFile(cream ? "Cream_Mask.png" : "Foam_Mask.png");
        faceMask->setTag(kMaskLoadedTag);
        reset();
    }
}

void Spa_view::rubMask(eng::Sprite* carried, bool cream) {
    carried->setZOrder(kCarriedZ);
    park(cream ? creamApplier : sponge);
    carried->setPosition(touchPoint);
    stop_hand();

    // The sponge has to reach the middle of the face to close the eyes for good, while any contact
    // with the face adds foam. With the cream, the first contact sets the state.
    if (!cream && overlaps(carried, faceHitArea)) eyeState = 1;
    if (overlaps(carried, face) && maskAlpha >= 0) {
        ENG_LOG("alpha:%d", maskAlpha);
        // Three movements over the face give opacity 6, 127 give 254, and the next passes 255 and
        // completes the mask.
        maskAlpha += kMaskStep;
        isMaskApplied = 1;
        faceMask->setOpacity(opacityOf(maskAlpha));
        // The rinse starts from what is on the face: a mask at 100 is rinsed in 49 movements, a
        // complete one in 127.
        rinseAlpha = maskAlpha;
        if (cream) eyeState = 2;
    }
    // The 128th movement over the face completes the mask.
    if (maskAlpha > 255) {
        faceMask->setZOrder(kMaskShownZ);
        // The last step brought the counter to 256, whose low 8 bits are 0. Without this line the
        // finished mask would vanish.
        faceMask->setOpacity(255);
        rinseAlpha = maskAlpha;
        // Closes the mask to further rubbing until prepareMask sets the counter to 0 again, so the
        // rest of the gesture cannot restart it.
        maskAlpha = -1;
        if (stepCelebrated == 0) {
            Partical();
            stepCelebrated = 1;
            faceMask->setOpacity(255);
        }
    }
}

// --- the shower
// ---------------------------------------------------------------------------------------------

void Spa_view::moveShower() {
    const float bx = baseScaleX(), by = baseScaleY();
    const float x = touchPoint.x, y = touchPoint.y;
    park(showerHead);
    // The finger at (300, 400) with scale 1 puts the shower at (450, 400) and the water at (342,
    // 438), so the finger hides neither.
    showerInHand->setPosition(x + kShowerInHandShift * bx, y);
    // The water falls from the drawn head of the shower in the hand.
    showerWaterArea->setPosition(x + (kShowerInHandShift + kShowerNozzle.x) * bx, y + kShowerNozzle.y * by);
    showerWater->setPosition(showerWaterArea->position());
    // Pulled to the left edge, the shower jumps to a fixed place (the 40 is window units) and stops
    // spraying: no water is drawn, none rinses.
    if (overlaps(showerInHand, showerSnapStrip)) {
        park(showerHead);
        showerInHand->setPosition(400 * bx, y - 40);
        // A parked area meets nothing, so the rinse and the slice test below fail for this
        // movement without a test of their own.
        park(showerWaterArea);
        park(showerWater);
    }
    // Movements arrive many times a second; the flag makes the sound start once for each hold,
    // until releaseShower clears it.
    if (showerSoundStarted == 0) {
        stopEffectId(showerVoiceId);
        if (music == 1) playInto(showerSoundId, "SHOWER.mp3");
        showerSoundStarted = 1;
    }

    if (currentPage == 1) {
        stop_hand();
        rinse(faceMask, false);
    } else if (currentPage == 2) {
        stop_hand();
        if (leftCucumberPlaced == 1 && rightCucumberPlaced == 1) {
            if (overlaps(showerWaterArea, cucumberLeftOnFace) ||
                overlaps(showerWaterArea, cucumberRightOnFace)) {
                // Set during the half second before the slices come off, so that releasing the
                // cream applier does not ask for slices. Each further movement over them renews
                // the delay.
                eyeItemBusy = 1;
                scheduleOnce(&Spa_view::removeCucumber, 0.5f);
            }
        } else {
            // A single slice cannot be rinsed off: as soon as the shower moves, it goes back to
            // the bowl and both eyes are free again.
            putCucumbersBack();
        }
        rinse(foamHitArea, true);
    }
}

// One movement of the water over the mask; about 127 of them rinse a complete mask.
void Spa_view::rinse(eng::Sprite* waterTarget, bool cream) {
    // isMaskApplied is cleared on completion and on a page turn, so water over a clean face
    // changes nothing and no step is finished twice.
    if (!overlaps(showerWaterArea, waterTarget) || isMaskApplied != 1) return;
    eng::Sprite* dirt = cream ? dirtLayer2 : dirtLayer1;
    faceMask->setTag(kMaskFreeTag);
    if (rinseAlpha > 0) {
        rinseAlpha -= kRinseStep;
        faceMask->setOpacity(opacityOf(rinseAlpha));
        // The dirt takes the mask's opacity instead of counting on its own, so both fade together
        // and are gone at the same moment.
        dirt->setOpacity(opacityOf(rinseAlpha));
    }
    if (rinseAlpha > kRinsedAt) return;
    faceMask->setZOrder(kMaskHiddenZ);
    // Reached at low opacity only. One hold of the shower celebrates at most once; the reset when
    // it is picked up allows the next.
    if (stepCelebrated != 0) return;
    isMaskApplied = 0;
    rinseAlpha = 255;
    // Behind the background from now on.
    faceMask->setOpacity(255);
    // Hidden for good; no page turn shows it again, so a repeated wash starts from a clean face.
    dirt->setVisible(false);
    Partical();
    stepCelebrated = 1;
    if (!cream) {
        playInto(cheerVoiceId, "feeling fresh.mp3");
        // Must come before reset1, which reads this state to choose between closed and blinking
        // eyes.
        eyeState = 1;
        faceWashDone = 1;
        // The eyes stay closed.
        reset1();
    } else {
        // The cream rinse leaves the face wet. This is the only place that puts the drops on the
        // face, so drying on page 3 depends on it.
        waterDrops->setPosition(design(kWaterDropsPlace));
        waterDropsShown = 1;
        playInto(cheerVoiceId, "i am feeling fresh now.mp3");
        creamMaskDone = 1;
        Eye_animation();
    }
}

void Spa_view::releaseShower() {
    Display_btn_all();
    showerHead->setPosition(design(kShowerHeadPlace));
    park(showerInHand);
    park(showerWaterArea, kWaterParked);
    park(showerWater);
    // The sound was started by the first movement of the hold and has to be ended by id here.
    stopEffectId(showerSoundId);
    showerSoundStarted = 0;
    showerState = 0;
    // Points at the slices only if none is lying. A single placed slice is left to the child to
    // complete.
    if (currentPage == 2 && cucumbersDone == 0 && leftCucumberPlaced == 0 && rightCucumberPlaced == 0) {
        hintStep = 3;
        scheduleHint(1.0f);
    }
}

// --- the towel
// -----------------------------------------------------------------------------------------------

void Spa_view::moveTowel() {
    stop_hand();
    park(towel);
    towelInHand->setPosition(touchPoint);
    ENG_LOG(" is WoterDropDone :%d", waterDropsShown);
    // The wipe plays to its end; the burst only keeps a new one from starting for 0.26 s.
    if (overlaps(towelInHand, faceHitArea)) startRubBurst(towelSoundId, "towel wipe single.mp3", 0.26f);
    // The drops must be both shown and under the towel; everything after this line is the wiping
    // itself.
    if (!overlaps(towelInHand, waterDrops) || waterDropsShown != 1) return;
    ENG_LOG("Towel use");
    if (waterDropsOpacity > 0) {
        // A movement only asks for a step and WoterRemover does the fading. After at least 51
        // steps the opacity is 0, and the next movement over the drops falls through to the
        // celebration.
        scheduleOnce(&Spa_view::WoterRemover, 0);
        return;
    }
    hintPending = 0;
    Partical();
    stepCelebrated = 1;
    waterDropsShown = 0;
    park(waterDrops);
    waterDropsOpacity = 255;
    stopEffectId(towelSoundId);
    playInto(towelSoundId, "its much better now.mp3");
}

void Spa_view::WoterRemover() {
    if (waterDropsOpacity > 0) {
        waterDropsOpacity -= kDropsStep;
        waterDrops->setOpacity(opacityOf(waterDropsOpacity));
        return;
    }
    park(waterDrops);
    waterDrops->setOpacity(255);
    waterDropsOpacity = 0;
}

// --- the eyes
// ------------------------------------------------------------------------------------------------

void Spa_view::Eye_animation() {
    // The method is called from many places, also while the eyes already blink. Without the stop,
    // several loops would run on one sprite.
    eyes->stopAllActions();
    eyes->runAction(eng::repeatForever(
        eng::sequence({eng::delayTime(2.0f), eng::animate({kEyesOpen, kEyesClosed, kEyesOpen}, 0.5f)})));
    // The loop begins with a two second pause, so closed eyes would stay closed that long if the
    // open picture were not set at once.
    eyes->setTextureFile(kEyesOpen);
    // A side effect callers must know: blinking always means state 0. Code that needs 1 or 2 has
    // to set it after this call.
    eyeState = 0;
}

void Spa_view::Eye_Close() {
    // Leaves eyeState alone, unlike Eye_animation, so callers can close the eyes while the state
    // still tells why.
    eyes->stopAllActions();
    eyes->setTextureFile(kEyesClosed);
}

void Spa_view::reset() {
    Eye_Close();
}

void Spa_view::reset1() {
    // State 0 means no tool has taken hold of the face, so the mask is given up. State 1 keeps the
    // eyes closed after the foam, and state 2, cream, passes through unchanged.
    if (eyeState == 0) {
        isMaskApplied = 0;
        faceMask->setTag(kMaskFreeTag);
        Eye_animation();
        eyes->setTextureFile(kEyesOpen);
    } else if (eyeState == 1) {
        Eye_Close();
    }
}

// --- cucumber slices
// -----------------------------------------------------------------------------------------

void Spa_view::moveCucumber(bool left) {
    stop_hand();
    hintStep = 2;
    hintPending = 0;
    // With both eyes covered there is no target left, so a further movement must not pull a slice
    // along.
    if (leftEyeCovered != 0 && rightEyeCovered != 0) return;

    Eye_Close();
    int& placed = left ? leftCucumberPlaced : rightCucumberPlaced;
    eng::Sprite* slice = left ? cucumberLeft : cucumberRight;
    eng::Sprite* copy = left ? cucumberLeftOnFace : cucumberRightOnFace;
    // The copy follows the finger only until it is placed; from then on it stays on the eye though
    // the finger may still move.
    if (placed == 0) {
        park(slice);
        copy->setPosition(touchPoint);
        copy->setZOrder(kCarriedZ);
    }
    struct Eye {
        // References, so taking an eye in the loop changes the view's own target and flag, not a
        // copy.
        Target& target;
        int& covered;
        Vec2 place;
    };
    // The slice's own eye first; a covered eye's target has moved away, so the other one is left.
    Eye ownEye = left ? Eye{leftEyeTarget, leftEyeCovered, kLeftSliceOnLeftEye}
                      : Eye{rightEyeTarget, rightEyeCovered, kRightSliceOnRightEye};
    Eye otherEye = left ? Eye{rightEyeTarget, rightEyeCovered, kLeftSliceOnRightEye}
                        : Eye{leftEyeTarget, leftEyeCovered, kRightSliceOnLeftEye};
    // The left slice dropped on the right eye sets leftCucumberPlaced and rightEyeCovered. The
    // right slice then finds its own target far away and lands on the left eye. Because placed is
    // tested in each round, one slice never takes both.
    for (Eye* eye : {&ownEye, &otherEye}) {
        if (placed != 0 || !overlaps(copy, eye->target)) continue;
        if (!left) ENG_LOG("Interect Rite");
        playInto(eyeVoiceId, "Cucumber pik out.mp3");
        eye->covered = 1;
        placed = 1;
        eye->target = kEyeTaken;
        copy->setPosition(design(eye->place));
        copy->setZOrder(kPlacedZ);
        park(slice);
    }
}

void Spa_view::releaseCucumber(bool left) {
    // A slice that missed goes back to its bowl; a placed one is left lying.
    if ((left ? leftCucumberPlaced : rightCucumberPlaced) == 0) {
        park(left ? cucumberLeftOnFace : cucumberRightOnFace, kCopyParked);
        (left ? cucumberLeft : cucumberRight)
            ->setPosition(design(left ? kCucumberLeftPlace : kCucumberRightPlace));
        stopEffectId(eyeVoiceId);
    }
    // moveCucumber closed the eyes, so they must open again if no slice lies, except under cream.
    if (leftCucumberPlaced == 0 && rightCucumberPlaced == 0 && eyeState != 2) Eye_animation();
    // Both slices on: the shower takes them off, and the hand and the voice say so.
    if (leftCucumberPlaced != 0 && rightCucumberPlaced != 0 && cucumbersDone == 0) {
        hintStep = 2;
        scheduleHint(1.0f);
    }
}

void Spa_view::removeCucumber() {
    playInto(eyeVoiceId, "feeling fresh.mp3");
    setTouchEnabled(true);
    putCucumbersBack();
    eyeItemBusy = 0;
    // The puffy bags under the eyes are gone.
    park(eyePouch2);
    hintPending = 0;
    cucumbersDone = 1;
    // The slices can come off before the cream is finished. The hint still in hintStep is shown
    // again so that the page does not end without a pointer.
    if (creamMaskDone == 0) {
        scheduleHint(1.0f);
        hintPending = 1;
    }
    // Under foam or cream the state is not 0 and the eyes remain closed.
    if (eyeState == 0) Eye_animation();
    eng::ParticleSystem* burst = addBurst(kPopBurstFile, design(kCucumberBowlPlace), 100);
    burst->setName("popParticles");
    if (music == 1) audio().playEffect(sounds::kBurst);
}

// --- under-eye patches and the clock -----------------------------------------------------------------------

void Spa_view::movePatch(bool left) {
    stop_hand();
    int& placed = left ? leftPatchPlaced : rightPatchPlaced;
    // Unlike a slice, a patch has one target only, under its own eye.
    if (placed == 0) {
        eng::Sprite* copy = left ? patchLeftOnFace : patchRightOnFace;
        Target& target = left ? leftPatchTarget : rightPatchTarget;
        park(left ? patchLeft : patchRight);
        copy->setPosition(touchPoint);
        copy->setZOrder(kPlacedZ);
        if (overlaps(copy, target)) {
            if (!left) ENG_LOG("Interect Rite");
            playInto(patchSoundId, "Cucumber pik out.mp3");
            placed = 1;
            target = kPatchTaken;
            copy->setPosition(design(left ? kLeftPatchOnFace : kRightPatchOnFace));
        }
    }
    // Tested on every movement, but it can succeed only once: plantPatches clears isToolHeld and
    // onTouchesMoved stops calling here.
    if (leftPatchPlaced != 0 && rightPatchPlaced != 0) plantPatches();
}

// Both patches lie: the tool is dropped (the buttons stay hidden) and the clock comes.
void Spa_view::plantPatches() {
    // With no tool held, the release skips releaseTool and Display_btn_all. From here timers run
    // the rest: 0.5 s to the clock, 4 s of clock, and 0.5 s until the patches come off.
    isToolHeld = 0;
    eyeItemBusy = 1;
    scheduleOnce(&Spa_view::Timer_Display, 0.5f);
}

void Spa_view::releasePatch(bool left) {
    if ((left ? leftPatchPlaced : rightPatchPlaced) != 0) return;
    park(left ? patchLeftOnFace : patchRightOnFace, kCopyParked);
    (left ? patchLeft : patchRight)->setPosition(design(left ? kPatchLeftPlace : kPatchRightPlace));
}

void Spa_view::Timer_Display() {
    const float bx = baseScaleX();
    // Items without handlers: their menus take the touches, so no tool is used through the clock.
    auto clockItem = [this, bx](const char* picture, const char* name, eng::Menu*& menu, Vec2 place,
                                int z) -> eng::MenuItemImage* {
        // Hide_Display only parks the old nodes, so a second run has to remove them before the
        // members are overwritten.
        if (menu) removeChild(menu);
        auto item = eng::MenuItemImage::create(picture, picture, nullptr);
        item->setName(name);
        item->setScale(bx, bx);
        item->setTag(1000);
        eng::MenuItemImage* plain = item.get();
        menu = addChild(eng::Menu::create({item}), z);
        menu->setName(std::string(name) + "Menu");
        menu->setPosition(design(place));
        return plain;
    };
    clockBackground = clockItem("PopUp_Bg.png", "clockBackground", clockBackgroundMenu, {384, 512}, 100);
    clockFace = clockItem("Clock.png", "clockFace", clockFaceMenu, {384, 512}, 101);
    clockCentre = clockItem("Middle_Circle.png", "clockCentre", clockCentreMenu, {384, 490}, 102);

    auto hand = [this](const char* picture, const char* name, eng::Sprite*& member, Vec2 place) {
        if (member) removeChild(member);
        auto sprite = eng::Sprite::create(picture);
        sprite->setName(name);
        sprite->setPosition(design(place));
        setBaseScale(sprite.get());
        // The foot of the picture becomes its turning point, so the hand sweeps around its end
        // instead of spinning about its middle.
        sprite->setAnchorPoint({0.5f, 0});
        member = addChild(sprite, 101);
    };
    hand("Minute_hand.png", "minuteHand", minuteHand, {415, 477});
    hand("Hour_hand.png", "hourHand", hourHand, {384, 485});
    // In the same 3 s hourHand makes a full turn and minuteHand 30 degrees, one twelfth of it.
    hourHand->runAction(eng::rotateBy(3.0f, 360));
    minuteHand->runAction(eng::rotateBy(3.0f, 30));
    // One second longer than the hands turn, so they are seen at rest before the clock goes.
    scheduleOnce(&Spa_view::Hide_Display, 4.0f);
}

void Spa_view::Hide_Display() {
    for (eng::Node* node : std::initializer_list<eng::Node*>{clockBackgroundMenu, clockFaceMenu,
                                                             clockCentreMenu, minuteHand, hourHand})
        if (node) park(node);
    // plantPatches cleared only isToolHeld, so the number of the patch tool is still stored until
    // here.
    heldTool = 0;
    scheduleOnce(&Spa_view::removepach, 0.5f);
}

void Spa_view::removepach() {
    setTouchEnabled(true);
    putPatchesBack(kLeftPatchAgain, kRightPatchAgain);
    // The dark circles under the eyes are gone.
    park(eyePouch1);
    // The celebration belongs to the patch page; the step itself is marked done whatever page is
    // shown.
    if (currentPage == 3) Partical();
    patchesDone = 1;
    Display_btn_all();
    // The step ends in a timer with no finger on the screen, so the arrow test that normally
    // follows a release is made here.
    pulsePageArrow();
}

// --- pimples
// -------------------------------------------------------------------------------------------------

void Spa_view::moveAcneRemover() {
    const float bx = baseScaleX(), by = baseScaleY();
    acneRemover->setZOrder(kCarriedZ);
    // Drawn anew on every movement, from 1 to 10. A pimple that pops hurts if its number matches
    // the last draw, a chance of one in ten.
    randomPick = int(eng::Random::instance().next32() % 10) + 1;
    stop_hand();
    hintPending = 0;
    // Only the first movement after a pick-up schedules the markers; later ones would keep
    // renewing the delay.
    if (pimpleMarkersShown == 0) {
        scheduleOnce(&Spa_view::Display_Pimple, 0.1f);
        scheduleOnce(&Spa_view::pimple_IDication, 0.1f);
        pimpleMarkersShown = 1;
    }
    // The pick-up jump would pull the remover back to the panel while the finger carries it.
    acneRemover->stopAllActions();
    acneRemover->setPosition(touchPoint);
    // The hit point lies left of and below the finger: at scale 1 a finger at (500, 600) works at
    // (390, 580).
    acneRemoverTip->setPosition(touchPoint.x - 110 * bx, touchPoint.y - 20 * by);
    for (int i = 0; i < kPimpleCount; ++i) {
        if (!overlaps(acneRemoverTip, pimples[size_t(i)])) continue;
        pimpleTouched = 1;
        // The loop does not stop at the first match, so of several pimples under the tip the
        // highest number is treated. The others follow on later movements.
        treatedIndex = i + 1;
        pimplePoint = pimples[size_t(i)]->position();
        // Renewed while the tip stays on the pimple: it pops once.
        scheduleOnce(&Spa_view::PimpleRemover, 0.1f);
    }
    // The timer does the counting, so the celebration comes with the first movement after the
    // tenth pop, in this hold or a later one.
    if (stepCelebrated == 0 && pimplesRemoved == kPimpleCount) {
        Partical();
        stepCelebrated = 1;
        pimplesRemoved = 0;
        stopEffectId(pimpleSoundId);
        playInto(cheerVoiceId, "its much better now.mp3");
        pimplesDone = 1;
    }
}

void Spa_view::Display_Pimple() {
    for (int i = 0; i < kPimpleCount; ++i)
        if (isOnScreen(pimples[size_t(i)]))
            pimpleMarkers[size_t(i)]->setPosition(pimples[size_t(i)]->position());
}

void Spa_view::pimple_IDication() {
    for (int i = 0; i < kPimpleCount; ++i)
        if (isOnScreen(pimples[size_t(i)])) startMarkerPulse(pimpleMarkers[size_t(i)], kPimplePlaces[i]);
}

void Spa_view::Hide_Pimple() {
    for (int i = 0; i < kPimpleCount; ++i) {
        // A popped pimple's marker was already parked by PimpleRemover, so only those of the
        // remaining pimples need clearing.
        if (!isOnScreen(pimples[size_t(i)])) continue;
        eng::Sprite* marker = pimpleMarkers[size_t(i)];
        if (marker->numberOfRunningActions() > 0) eng::trace::still(marker);
        marker->stopAllActions();
        park(marker);
    }
}

void Spa_view::PimpleRemover() {
    // treatedIndex is shared with the eyebrow hairs and counts from 1, so it is checked before it
    // is used as an index.
    if (treatedIndex < 1 || treatedIndex > kPimpleCount) return;
    eng::ParticleSystem* burst = addBurst("delete_pimple.plist", pimplePoint, 31);
    burst->setName("pimple_Partical");
    setBaseScale(burst);
    if (music == 1) audio().playEffect("pimple pik.mp3");

    eng::Sprite* pimple = pimples[size_t(treatedIndex - 1)];
    eng::Sprite* marker = pimpleMarkers[size_t(treatedIndex - 1)];
    // Once parked, the pimple can no longer meet the remover's tip, which keeps it from being
    // counted twice.
    park(pimple);
    if (marker->numberOfRunningActions() > 0) eng::trace::still(marker);
    marker->stopAllActions();
    park(marker);
    pimple->setTag(kPimpleRemovedTag);

    playInto(pimpleSoundId, "pimple pop.mp3");
    if (treatedIndex == randomPick) {
        // The voice replaces the pop. The stop has to come first because playInto overwrites the
        // id.
        stopEffectId(pimpleSoundId);
        playInto(pimpleSoundId, "ouch thats painful.mp3");
    }
    ++pimplesRemoved;
}

// --- eyebrow hairs
// -------------------------------------------------------------------------------------------

void Spa_view::movePlucker() {
    const float bx = baseScaleX(), by = baseScaleY();
    const float x = touchPoint.x, y = touchPoint.y;
    pluckerInUse = 1;
    stop_hand();
    // From 1 to 6, while hairs are numbered 1 to 4, so a given hair matches one draw in six.
    randomPick = int(eng::Random::instance().next32() % 6) + 1;
    // The pick-up jump would pull the tweezers back to the panel while the finger carries them.
    plucker->stopAllActions();
    plucker->setPosition(touchPoint);
    // The drawn tips of the tweezers riding above the finger (their picture's tips are 80 left of and 80
    // above its centre): where they pull.
    pluckerTip->setPosition(x - 80 * bx, y + (kPluckerRide + 80) * by);

    // One number serves both families; which of them loses the hair depends on whether
    // Eye_hair_removerL or Eye_hair_removerR was scheduled.
    for (size_t k = 0; k < browHairsA.size(); ++k) {
        eng::Sprite* a = browHairsA[k];
        eng::Sprite* b = browHairsB[k];
        const bool onA = overlaps(pluckerTip, a), onB = overlaps(pluckerTip, b);
        if (onA || onB) {
            pluckerOnHair = 1;
            treatedIndex = int(k) + 1;
        }
        // Off a hair the tweezers ride a little above the finger.
        if (onA && pluckerOnHair == 1 && a->opacity() == 255) {
            // The tweezers must rest on the hair: each movement that still touches it renews the
            // half second.
            scheduleOnce(&Spa_view::Eye_hair_removerL, 0.5f);
        } else {
            plucker->setPosition(x, y + kPluckerRide * by);
            // Closed tweezers left from the last pluck give way to the open ones at the next
            // movement.
            park(pluckerPinching);
        }
        if (onB && pluckerOnHair == 1 && b->opacity() == 255) {
            scheduleOnce(&Spa_view::Eye_hair_removerR, 0.5f);
        } else {
            plucker->setPosition(x, y + kPluckerRide * by);
            park(pluckerPinching);
        }
        // As with the pimples, the timer counts and the next movement notices. Parking all hairs
        // also removes those that are still falling.
        if (stepCelebrated == 0 && hairsPlucked == kReachableHairs) {
            for (size_t j = 0; j < browHairsA.size(); ++j) {
                park(browHairsA[j]);
                park(browHairsB[j]);
            }
            Partical();
            stepCelebrated = 1;
            pimpleTouched = 0;
            hairsPlucked = 0;
            stopEffectId(cheerVoiceId);
            browsDone = 1;
        }
    }
}

void Spa_view::Eye_hair_removerL() {
    // Each family has its own timer method, so a pending pluck on one side is not replaced by one
    // on the other.
    pluckHair(browHairsA);
}

void Spa_view::Eye_hair_removerR() {
    pluckHair(browHairsB);
}

void Spa_view::pluckHair(std::array<eng::Sprite*, 4>& family) {
    if (pluckerInUse != 1) {
        // Released meanwhile.
        plucker->setPosition(design(kPluckerPlace));
        park(pluckerPinching);
        return;
    }
    // The number may come from a pimple, up to 10, and a family has only four hairs.
    if (treatedIndex < 1 || treatedIndex > int(family.size())) return;
    eng::Sprite* hair = family[size_t(treatedIndex - 1)];
    // A hair already plucked, or the parked one, is not plucked (nor counted) again.
    if (hair->opacity() != 255 || !isOnScreen(hair)) return;
    if (treatedIndex == randomPick) {
        stopEffectId(browSoundId);
        playInto(browSoundId, "slowly plz.mp3");
    }
    // Set before the fall begins, so that the hair cannot be plucked again on its way down.
    hair->setOpacity(kPluckedOpacity);
    park(plucker);
    // Where the open tweezers rode, so that they close on the hair their tips were on.
    pluckerPinching->setPosition(touchPoint.x, touchPoint.y + kPluckerRide * baseScaleY());
    playInto(browSoundId, "eyebrow pluking.mp3");
    // Far enough to leave the screen. The hair is moved, not parked, until the whole step is
    // complete.
    hair->runAction(eng::moveBy(1.0f, {0, -1500}));
    ++hairsPlucked;
    ENG_LOG("hair:%d", hairsPlucked);
}

// --- hints
// -----------------------------------------------------------------------------------------------------

void Spa_view::hend_move() {
    // One hint run by hintStep: the voice (its id kept where the row says), then the hand along one or
    // two moves of 1 s, jumping to the start of each move first.
    struct HintRow {
        int step;
        const char* voice;
        // A pointer to a member lets each row name the id its voice is kept in, so stopStepVoices
        // can end it on a page turn.
        unsigned Spa_view::*voiceId;
        std::array<Vec2, 4> path; // from, to, and for two moves from, to
        int moves;
    };
    // The points are places of the hand sprite, whose fingertip is drawn 87 left of and 50 above it: each
    // run starts with the fingertip on its tool and ends with it on the spot the tool is for (the sponge
    // and the cream applier share step 1; on page 3 step 1 starts on the towel instead).
    static constexpr HintRow kHints[] = {
        {1, "can you apply the face wash.mp3", &Spa_view::openingVoiceId, {{{302, 100}, {477, 550}}}, 1},
        {2, "shower plz.mp3", &Spa_view::showerVoiceId, {{{765, 40}, {477, 550}}}, 1},
        {3,
         "can i have the eye mask plz.mp3",
         &Spa_view::eyeVoiceId,
         {{{546, 135}, {527, 595}, {480, 140}, {387, 595}}},
         2},
        {4, "remove the pimples.mp3", &Spa_view::pimpleSoundId, {{{477, 72}, {447, 550}}}, 1},
        {5, nullptr, nullptr, {{{709, 104}, {401, 535}, {767, 105}, {544, 535}}}, 2},
        {7, "remove the unwanted hair.mp3", &Spa_view::browSoundId, {{{491, 80}, {407, 605}}}, 1},
    };
    // Less 87 and plus 50, the start (182, 78) puts the fingertip at (95, 128), exactly the
    // towel's place. The other paths are worked out the same way.
    static constexpr std::array<Vec2, 4> kTowelPath = {{{182, 78}, {452, 615}}};
    const HintRow* row = nullptr;
    for (const HintRow& r : kHints)
        if (r.step == hintStep) row = &r;
    // Steps without a row, such as 0 for nothing left to do, show no hand and play no voice.
    if (!row) return;

    if (row->step == 1) {
        // Step 1 also serves the cream and the towel, for which the face wash request would be
        // wrong.
        if (hintPending == 0 && faceWashDone == 0 && currentPage == 1) {
            stopEffectId(openingVoiceId);
            playInto(openingVoiceId, row->voice);
        }
    } else if (row->voice) {
        // Step 5 has no voice and moves the hand only.
        playInto(this->*row->voiceId, row->voice);
    }
    stop_hand();
    const std::array<Vec2, 4>& path = row->step == 1 && currentPage == 3 ? kTowelPath : row->path;
    // Each move needs two points, so one move hands over the first two and two moves all four; the
    // unused points of a row are never read.
    playHintMoves(std::span<const Vec2>(path.data(), size_t(row->moves) * 2));
}

// The step a repeated hint would show is still open on the page the child is on.
bool Spa_view::guideAgainWanted() const {
    // The same step number means different work on different pages, so the page is tested with it.
    // Step 2 is the shower: foam on page 1, slices or cream on page 2.
    switch (hintStep) {
    case 1:
        return (currentPage == 1 && faceWashDone == 0) || (currentPage == 2 && creamMaskDone == 0) ||
               (currentPage == 3 && dryingDone == 0);
    case 2:
        return (currentPage == 1 && faceWashDone == 0) ||
               (currentPage == 2 && (cucumbersDone == 0 || creamMaskDone == 0));
    case 3:
        return currentPage == 2 && cucumbersDone == 0;
    case 4:
        return currentPage == 3 && pimplesDone == 0;
    case 5:
        return currentPage == 3 && patchesDone == 0;
    case 7:
        return currentPage == 4 && browsDone == 0;
    default:
        return false;
    }
}

// --- completion and the way out ----------------------------------------------------------------------------

void Spa_view::testCompletion() {
    // Asks for exactly 1, while the other tests of these flags ask for anything but 0. That lets
    // browsDone become 2 below and stop this test without reopening the eyebrow step.
    if (faceWashDone != 1 || creamMaskDone != 1 || cucumbersDone != 1 || dryingDone != 1 ||
        patchesDone != 1 || pimplesDone != 1 || browsDone != 1)
        return;
    // Full opacity is also what onTouchesBegan requires before it accepts the next button.
    nextButton->setOpacity(255);
    nextButton->runAction(eng::repeatForever(jellyBounce()));
    eng::trace::pulse(nextButton, kNextButtonPlace);
    scheduleOnce(&Spa_view::finsh_spa_view, 2.0f);
    // The test fails from now on.
    browsDone = 2;
}

void Spa_view::pulsePageArrow() {
    const bool pageDone[4] = {faceWashDone != 0, creamMaskDone != 0 && cucumbersDone != 0,
                              dryingDone != 0 && pimplesDone != 0 && patchesDone != 0, browsDone != 0};
    // The range is tested before the array is read, which keeps the index between 0 and 2. The
    // last page is left out because no page follows it.
    if (pageArrowPulsing || currentPage < 1 || currentPage >= kPageCount || !pageDone[currentPage - 1])
        return;
    bool laterOpen = false;
    // Index currentPage is the page after the shown one, as the array counts from 0. On page 1
    // with only page 4 open the arrow pulses; on page 3 with only page 1 open it does not, since
    // forward would be the wrong way.
    for (int p = currentPage; p < kPageCount; ++p) laterOpen = laterOpen || !pageDone[p];
    if (!laterOpen) return;
    pageArrowPulsing = true;
    auto bounce = eng::repeatForever(eng::sequence({jellyBounce(), eng::delayTime(0.5f)}));
    bounce->setTag(kPageArrowPulseTag);
    nextArrow->runAction(std::move(bounce));
    eng::trace::pulse(nextArrow, kNextArrowPlace);
}

void Spa_view::stopPageArrowPulse() {
    if (!pageArrowPulsing) return;
    pageArrowPulsing = false;
    nextArrow->stopActionByTag(kPageArrowPulseTag);
    // The bounce changes the scale and may be stopped halfway, so the arrow's normal size is
    // restored.
    setBaseScale(nextArrow);
    eng::trace::still(nextArrow);
}

void Spa_view::finsh_spa_view() {
    // The cheer of the last step may still be speaking, and its id is about to be reused.
    stopEffectId(cheerVoiceId);
    playInto(cheerVoiceId, "thanks for all the help.mp3");
}

void Spa_view::next_btn_Partical() {
    // One above the next button's 200, so the burst is drawn over it.
    eng::ParticleSystem* burst = addBurst(kPopBurstFile, design(kNextButtonPlace), 201);
    burst->setName("popParticles");
    setBaseScale(burst);
    if (music == 1) audio().playEffect(sounds::kBurst);
}

void Spa_view::Display_view() {
    // The hair scene is opened with a style from 1 to 5; with any other value the spa stays on the
    // screen.
    if (select_hair_style < 1 || select_hair_style > 5) return;
    audio().stopAllEffects();
    goTo(SceneId::Hair, select_hair_style);
}

} // namespace solvane
