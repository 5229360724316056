// The spa's creation: the analytics and host calls, the frame's start, and every sprite of the scene in
// creation order, laid out as rows (the face, the pouches, the shelf, the tools on the panel's pages, the
// page arrows) with the pimples, the brow hairs, the panel and the shower's water between them. A tool
// that goes home goes to its row's place. Depends on the frame's layout rows and tool strip, the host and
// analytics bridges, the design space and the spa's constants.
#include "spa/spa_view.h"

#include "bridge/demo_class.h"
#include "bridge/google_analytics.h"
#include "core/log.h"
#include "frame/layout_rows.h"
#include "state/design.h"

#include <string>

namespace solvane {
using namespace spa;

namespace {

constexpr float kPanelHeight = 270; // design units
constexpr size_t kBigPimples = 4;
constexpr uint8_t kSmallPimpleOpacity = 170;
constexpr float kSmallPimpleScale = 0.5f; // times the base scale
constexpr float kMarkerScale = 0.5f;      // times the base scale

// Stray eyebrow hairs 1 to 4 of each family; A 1 is parked, so only seven can be plucked.
constexpr eng::Vec2 kBrowHairPlacesA[kBrowHairsPerSide] = {kParked, {300, 647}, {308, 661}, {334, 655}};
constexpr eng::Vec2 kBrowHairPlacesB[kBrowHairsPerSide] = {{477, 658}, {467, 647}, {455, 660}, {431, 654}};
constexpr const char* kBrowHairPicturesA[kBrowHairsPerSide] = {
    "Spa_Eye_Right_hair1.png", "Spa_Eye_Right_hair2.png", "Spa_Eye_Right_hair3.png",
    "Spa_Eye_Right_hair4.png"};
constexpr const char* kBrowHairPicturesB[kBrowHairsPerSide] = {
    "Spa_Eye_left_hair1.png", "Spa_Eye_left_hair2.png", "Spa_Eye_left_hair3.png", "Spa_Eye_left_hair4.png"};

// The shower's water area hangs from this point of its box: where the drawn water leaves the head.
constexpr eng::Vec2 kShowerWaterAnchor{0.6f, 0.85f};
constexpr int kShowerWaterZ = 31;

} // namespace

// --- the rows ----------------------------------------------------------------------------------------------

// A row's page is the panel page that holds the sprite (0 the scene); rows are in creation order.
struct Spa_view::Layout {
    using S = Spa_view;
    using Row = SpriteRow<S>;
    static constexpr Row kFaceRows[] = {
        {&S::background, "background", "Spa_bg1.png", {384, 512}, {1, 1}, 0},
        {&S::body, "body", "char1_body.png", {386, 285}, {1, 0.8f}, 0},
        {&S::eyeBack, "eyeBack", "char1_eyeback.png", {385, 610}, {1, 0.9f}, 0},
        {&S::eyeballLeft, "eyeballLeft", "char1_eyeball_L.png", {315, 615}, {1, 0.9f}, 0},
        {&S::eyeballRight, "eyeballRight", "char1_eyeball_R.png", {452, 615}, {1, 1}, 0},
        {&S::earLeft, "earLeft", "char1_ear_L.png", {244, 595}, {1, 0.9f}, 0},
        {&S::earRight, "earRight", "char1_ear_R.png", {520, 595}, {1, 0.9f}, 0},
        {&S::face, "face", "char1_face.png", {384, 630}, {1, 0.85f}, 0},
        {&S::faceHitArea, "faceHitArea", "char1_face.png", {382, 624}, {0.6f, 0.6f}, -12},
        {&S::eyes, "eyes", kEyesOpen, {384, 613}, {1, 0.9f}, 15},
        {&S::lips, "lips", "char1_lips.png", {385, 503}, {1, 0.8f}, 12},
        {&S::eyebrows, "eyebrows", "char1_eyebrow.png", {387, 645}, {1, 0.8f}, 15},
        {&S::headTowel, "headTowel", "Charecter_Towel.png", {381, 744}, {1, 0.87f}, 12},
        {&S::nextButton, "nextButton", "next-button.png", kNextButtonPlace, {1, 1}, 200, 0, 0, RowFit::Mean},
        {&S::dirtLayer2, "dirtLayer2", "Spa_dirty_face2.png", {396, 664}, {1, 1}, 0},
        {&S::dirtLayer1, "dirtLayer1", "Spa_dirt_face1.png", {377, 590}, {1, 1}, 0},
    };
    static constexpr Row kPouchRows[] = {
        {&S::eyePouch1, "eyePouch1", "Spa_pouch1.png", {383, 605}, {1, 1}, 0},
        {&S::eyePouch2, "eyePouch2", "Spa_pouch2.png", {383, 605}, {1, 1}, 0},
    };
    static constexpr Row kShelfRows[] = {
        {&S::foamHitArea, "foamHitArea", "Spa_foam.png", {374, 637}, {0.7f, 0.7f}, -11},
        {&S::panelBackground, "panelBackground", "Spa_view_pannel1.png", {385, 88}, {1, 1}, 0},
    };
    // The tools rest on their pages; what the hand carries or lays on the face starts parked.
    static constexpr Row kToolRows[] = {
        {&S::showerHead, "showerHead", "Shower2small (2).png", {695, -90}, {1, 1}, 32},
        {&S::showerInHand, "showerInHand", "Shower2Big.png", kParked, {1, 1}, 32},
        {&S::showerWaterArea, "showerWaterArea", "dumy1.png", kWaterParked, {1, 1}, -100},
        {&S::washBottle, "washBottle", "spa_bottle_1.png", {80, 196}, {1, 1}, 21, 1},
        {&S::sponge, "sponge", "spongue.png", kSpongePlace, {1, 1}, 21, 1},
        {&S::spongeInHand, "spongeInHand", "spongue.png", kParked, {1, 1}, 21},
        {&S::faceMask, "faceMask", kFoamMask, {384, 600}, {1, 1}, -11, 0, 0, RowFit::Picture},
        {&S::creamJar, "creamJar", "Spa_Cream_1.png", {100, 155}, {1, 1}, 0, 2},
        {&S::creamApplier, "creamApplier", "Cream_applier.png", {215, 170}, {1, 1}, 0, 2, 45},
        {&S::creamApplierInHand, "creamApplierInHand", "Cream_applier.png", kParked, {1, 1}, 0, 0, 45},
        {&S::eyeMaskBowl, "eyeMaskBowl", "Eye_mask_Bowl.png", kEyeMaskBowlPlace, {1, 1}, 0, 2},
        {&S::cucumberLeft, "cucumberLeft", "Spa_eye_Mask_left.png", {393, 190}, {1, 1}, 21, 2},
        {&S::cucumberRight, "cucumberRight", "Spa_eye_Mask_right.png", {459, 185}, {1, 1}, 21, 2},
        {&S::cucumberLeftOnFace, "cucumberLeftOnFace", "Spa_eye_Mask_left.png", kCopyParked, {1, 1}, 21},
        {&S::cucumberRightOnFace, "cucumberRightOnFace", "Spa_eye_Mask_right.png", kCopyParked, {1, 1}, 21},
        {&S::patchBowl, "patchBowl", "Pach_Bowl.png", {658, 144}, {1, 1}, 0, 3},
        {&S::patchLeft, "patchLeft", "Spa_Pach_left.png", {622, 154}, {1, 1}, 21, 3},
        {&S::patchRight, "patchRight", "Spa_Pach_right.png", {707, 155}, {1, 1}, 21, 3},
        {&S::patchLeftOnFace, "patchLeftOnFace", "Spa_Pach_left.png", kCopyParked, {1, 1}, 21},
        {&S::patchRightOnFace, "patchRightOnFace", "Spa_Pach_right.png", kCopyParked, {1, 1}, 21},
        {&S::towel, "towel", "Spa_Towel_Unuse.png", {95, 128}, {1, 1}, 0, 3},
        {&S::towelInHand, "towelInHand", "Spa_Towel_Use.png", kParked, {1, 1}, 22},
        {&S::waterDrops, "waterDrops", "Spa_water_drops.png", kParked, {1, 1}, 11},
        {&S::acneRemover, "acneRemover", "Spa_Acne_Remover.png", {390, 122}, {1, 1}, 0, 3},
        {&S::acneRemoverTip, "acneRemoverTip", "Spa_pimple.png", {286, 97}, {1, 1}, 0, 3},
        {&S::plucker, "plucker", "Spa_Hair_Plucker_Unuse.png", {404, 130}, {1, 1}, 0, 4},
        {&S::pluckerPinching, "pluckerPinching", "Spa_Hair_Plucker_Inuse.png", kParked, {1, 1}, 0, 4},
        {&S::pluckerTip, "pluckerTip", "Spa_pimple.png", {50, 135}, {0.8f, 0.8f}, 0, 4},
        {&S::showerSnapStrip, "showerSnapStrip", "arrow_intersect.png", {3, 502}, {10, 1}, -11, 0, 90},
    };
    static constexpr Row kArrowRows[] = {
        {&S::nextArrow, "nextArrow", "next.png", kNextArrowPlace, {1, 1}, 100},
        {&S::prevArrow, "prevArrow", "pre.png", kParked, {1, 1}, 100},
    };
};

// --- creation ----------------------------------------------------------------------------------------------

Spa_view::Spa_view() : PlayScene(kSpaFrame) {}

eng::RefPtr<eng::Scene> Spa_view::scene() {
    return eng::Scene::createWith(create());
}

eng::RefPtr<Spa_view> Spa_view::create() {
    auto layer = eng::makeRef<Spa_view>();
    layer->build();
    return layer;
}

void Spa_view::build() {
    GoogleAnalytics::sendScreen("Solvane_Spa_view");
    demoClass::KyrPromotion_ShowHomeScreenPopup(false);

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

void Spa_view::createSprites() {
    createRows<Spa_view>(*this, Layout::kFaceRows);
    // The eyes blink from the start.
    Eye_animation();
    createPimples();
    createRows<Spa_view>(*this, Layout::kPouchRows);
    createBrowHairs();
    createRows<Spa_view>(*this, Layout::kShelfRows);
    createToolPanel();
    createRows<Spa_view>(*this, Layout::kToolRows, &panel);
    // The points where the remover and the tweezers act are hit areas, not drawn: the tools' own pictures
    // show their tips.
    acneRemoverTip->setOpacity(0);
    pluckerTip->setOpacity(0);
    createShowerWater();
    faceMask->setOpacity(0);
    faceMask->setTag(kMaskFreeTag);

    // The hint hand, the back button and its menu; the next button hides with them.
    applySoundSwitch();
    createFrameNodes();
    addFrameButton(nextButton);

    createRows<Spa_view>(*this, Layout::kArrowRows);
}

// Pimple i and its marker, then the places.
void Spa_view::createPimples() {
    for (size_t i = 0; i < pimples.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        pimples[i] = addChild(eng::Sprite::create("Spa_pimple.png"), 0, 1);
        pimples[i]->setName("pimples" + number);
        eng::Sprite* marker = pimpleMarkers[i] = addChild(eng::Sprite::create("Indication.png"), 0, 1);
        marker->setName("pimpleMarkers" + number);
        setBaseScale(marker, kMarkerScale);
        park(marker);
    }
    for (size_t i = 0; i < pimples.size(); ++i) {
        eng::Sprite* pimple = pimples[i];
        pimple->setPosition(design(kPimplePlaces[i]));
        if (i < kBigPimples) {
            setBaseScale(pimple);
        } else {
            setBaseScale(pimple, kSmallPimpleScale);
            pimple->setOpacity(kSmallPimpleOpacity);
        }
    }
}

// Hair A i then B i, then the places.
void Spa_view::createBrowHairs() {
    for (size_t i = 0; i < browHairsA.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        browHairsA[i] = addChild(eng::Sprite::create(kBrowHairPicturesA[i]));
        browHairsA[i]->setName("browHairsA" + number);
        browHairsB[i] = addChild(eng::Sprite::create(kBrowHairPicturesB[i]));
        browHairsB[i]->setName("browHairsB" + number);
    }
    for (size_t i = 0; i < browHairsA.size(); ++i) {
        browHairsA[i]->setPosition(placeOf(kBrowHairPlacesA[i]));
        setBaseScale(browHairsA[i]);
        browHairsB[i]->setPosition(placeOf(kBrowHairPlacesB[i]));
        setBaseScale(browHairsB[i]);
    }
}

void Spa_view::createToolPanel() {
    panel.create(this, {.name = "toolPanel", .pageName = "panelPage", .height = kPanelHeight});
    // Page 1 slides in from the left while touches are still off.
    panel.slideIn();
}

void Spa_view::createShowerWater() {
    showerWaterArea->setAnchorPoint(kShowerWaterAnchor);
    auto water = eng::ParticleSystem::create("my_Shower.plist");
    water->setName("showerWater");
    setBaseScale(water.get());
    park(water.get());
    showerWater = addChild(water, kShowerWaterZ);
}

// --- going home --------------------------------------------------------------------------------------------

void Spa_view::sendHome(eng::Sprite* Spa_view::*member) {
    for (std::span<const Layout::Row> rows : {std::span<const Layout::Row>(Layout::kToolRows),
                                              std::span<const Layout::Row>(Layout::kArrowRows)}) {
        if (const Layout::Row* row = findRow(rows, member)) {
            placeHome(*this, *row);
            return;
        }
    }
    ENG_WARN("spa: a sprite without a layout row was sent home");
}

} // namespace solvane
