// Hair scene creation: the initialisation steps in order and every node of the scene in creation order,
// each named after its member. Depends on the frame, the host and analytics bridges, the road and the
// design space.
#include "hair/hair_scene.h"
#include "hair/scene_box.h"

#include "bridge/demo_class.h"
#include "bridge/google_analytics.h"
#include "core/action.h"
#include "kyr/kyr_layer.h"
#include "state/design.h"
#include "state/road.h"

#include <string>

namespace solvane {
namespace {

constexpr eng::Vec2 kShowerHitAreaStart{112311, 44444}; // window units
constexpr eng::Vec2 kShowerHitAreaAnchor{0.6f, 0.85f};
constexpr float kShampooRequestDelay = 2.9f;

constexpr float kBarSlideSeconds = 1.5f;
constexpr float kBarSlideStartX = -6144; // design units
constexpr eng::Size kBarSize{4242, 250};
constexpr eng::Size kPageSize{768, 250};
constexpr int kBarZ = 20, kPageZ = 21;
// Invisible: the bar and its pages are transparent colour layers.
constexpr uint8_t kBarColour[3] = {100, 100, 100};
constexpr uint8_t kPageColours[4][3] = {{255, 40, 30}, {100, 255, 40}, {40, 10, 255}, {100, 80, 255}};

constexpr const char* kBowPictures[5] = {"Hair_bow_1.png", "Hair_bow_2.png", "Hair_bow_3.png",
                                         "Hair_bow_4.png", "Hair_bow_5.png"};
constexpr const char* kBowShadowPictures[5] = {"bow1-shadow.png", "bow2-shadow.png", "bow3-shadow.png",
                                               "bow4-shadow.png", "bow5-shadow.png"};
constexpr const char* kWeddingBowPictures[7] = {"Wedding_bow_1.png", "Wedding_bow_2.png", "Wedding_bow_3.png",
                                                "Wedding_bow_4.png", "Wedding_bow_5.png", "Wedding_bow_6.png",
                                                "Wedding_bow_7.png"};
constexpr eng::Vec2 kBowShadowPlaces[5] = {{160, 104}, {273, 106}, {401, 100}, {508, 103}, {600, 122}};
constexpr eng::Vec2 kBowPlaces[5] = {{147, 103}, {264, 105}, {391, 111}, {497, 104}, {599, 111}};
constexpr eng::Vec2 kWeddingBowPlaces[7] = {{59, 103},  {157, 103}, {274, 105}, {391, 111},
                                            {497, 104}, {599, 111}, {710, 105}};

constexpr eng::Vec2 kStroke1Start{224, 473}, kStroke1Mid{224, 409}, kStroke1End{224, 335};
constexpr eng::Vec2 kStroke1Corridor{224, 406};
constexpr float kStroke1CorridorRotation = -90;
constexpr float kCheckpointScale = 0.7f;     // times the mean base scale
constexpr float kCorridorLengthScale = 0.8f; // times the horizontal base scale
constexpr float kLimitLengthScale = 10;      // times the horizontal base scale

std::string numbered(const char* member, int i) {
    return std::string(member) + std::to_string(i);
}

} // namespace

HairScene::HairScene(const HairStyle& style)
    : PlayScene(style.traits.frame), style_(style), traits_(style.traits) {
    rubSoundIds = {&showerSoundId, &spraySoundId, &dryerSoundId, rubSoundIds[3]};
}

// --- initialisation ---------------------------------------------------------------------------------

bool HairScene::init() {
    GoogleAnalytics::sendScreen(std::string("Solvane_") + sceneClassName(SceneId::Hair, style_.number));
    demoClass::KyrPromotion_ShowHomeScreenPopup(false);
    // Back key and touches on, the opening voice at once, touches on again after 1.3 s, the first hint.
    startFrame();
    demoClass::KyrPromotion_HideMoreButton();

    createNodes();
    for (const TargetSet& t : style_.targetsAtCreation)
        if (eng::Rect* r = target(t.which)) *r = designRect(t.rect);

    for (int i = 0; i < 5; ++i) {
        bowItemHomes[i] = bowItems[i]->position();
        bowShadowHomes[i] = bowShadows[i]->position();
    }
    for (int k = 0; k < 7; ++k) weddingBowItemHomes[k] = weddingBowItems[k]->position();

    scheduleOnce(&HairScene::shampoo_sound, kShampooRequestDelay);

    applySoundSwitch();
    for (eng::Sprite* item : {combItem, rubberBandItem, rubberItem, hairPinItem, sprayItem}) dim(item);
    pulse(creamBottle);
    createFrameNodes();
    return true;
}

// --- nodes ------------------------------------------------------------------------------------------

eng::Sprite* HairScene::addSprite(eng::Node* parent, const char* name, const char* picture, eng::Vec2 place,
                                  int z, float baseScaleFactor) {
    eng::Sprite* s = parent->addChild(eng::Sprite::create(picture), z);
    s->setName(name);
    s->setPosition(design(place));
    setBaseScale(s, baseScaleFactor);
    return s;
}

eng::ParticleSystem* HairScene::addParticles(const char* name, const char* file, int z) {
    eng::ParticleSystem* p = addChild(eng::ParticleSystem::create(file), z);
    p->setName(name);
    p->setPosition(kParked);
    return p;
}

void HairScene::park(eng::Node* node) {
    if (node) node->setPosition(kParked);
}

void HairScene::createNodes() {
    backgroundSprite = addSprite(this, "backgroundSprite", "Hair_view_bg.png", {384, 512}, 0);
    characterBackSprite = addSprite(this, "characterBackSprite", "Character_Back2.png", {373, 354}, 0);
    const guides::Pt hairPlace = style_.hairPlaces.front().place;
    hairSprite =
        addSprite(this, "hairSprite", style_.firstHairPicture, {float(hairPlace.x), float(hairPlace.y)}, 0);
    sprayTarget = addSprite(this, "sprayTarget", "shop.png", {381, 646}, -1, 0.5f);
    toolBarFrame = addSprite(this, "toolBarFrame", "hair_view_pannel.png", {385, 88}, 0);
    createToolBar();
    createWashingTools();
    createStylingTools();
    createGuides();
    createDecorations();
    indicatorSprite = addSprite(this, "indicatorSprite", "Indication.png", {0, 0}, 27);
    park(indicatorSprite);
    createLimits();
}

void HairScene::createToolBar() {
    const eng::Vec2 scale{baseScaleX(), baseScaleY()};
    toolBar = KyrLayer::layerAdd(this, {kBarColour[0], kBarColour[1], kBarColour[2]}, 0,
                                 {kBarSize.width * scale.x, kBarSize.height * scale.y}, kBarZ);
    toolBar->setName("toolBar");
    for (int n = 0; n < 4; ++n) {
        const uint8_t* c = kPageColours[n];
        eng::LayerColor* page = KyrLayer::layerAdd(
            toolBar, {c[0], c[1], c[2]}, 0, {kPageSize.width * scale.x, kPageSize.height * scale.y}, kPageZ);
        page->setName(numbered("toolPage", n + 1));
        page->setPosition(design(768.0f * float(n), 0));
        toolPages[size_t(n)] = page;
    }
    // Styles whose bar does not slide in still run the move, to where the bar already stands.
    KyrLayer::applyPosition(toolBar, traits_.barSlidesIn ? design(kBarSlideStartX, 0) : eng::Vec2{0, 0});
    KyrLayer::applyAction(toolBar, KyrMoveTo::applyMove(kBarSlideSeconds, {0, 0}));
}

void HairScene::createWashingTools() {
    eng::Node* page1 = toolPages[0];
    creamBottleShadow =
        addSprite(page1, "creamBottleShadow", "hair_view_cream_bottel_sedow.png", kBottleShadowHome, kItemZ);
    creamBottle = addSprite(page1, "creamBottle", "hair_view_cream_bottel.png", kBottleHome, kItemZ);
    showerItem =
        addSprite(page1, "showerItem", "Shower_Pannel_Updated.png", kShowerHome, style_.showerItemZ, 0.6f);
    showerItem->setRotation(-20);
    dryerItem = addSprite(page1, "dryerItem", "shadow panel tool.png", {515, 55}, kItemZ);
    dryerItem->setTag(tag::Fresh);
    dryerItem->setOpacity(kDimmed);

    foamSprite = addSprite(this, "foamSprite", "flow_Creem.png", {370, 507}, -11);
    foamSprite->setTag(tag::Fresh);
    foamSprite->setOpacity(0);
    showerHitArea = addSprite(this, "showerHitArea", "dumy1.png", {0, 0}, -100);
    showerHitArea->setPosition(kShowerHitAreaStart);
    showerHitArea->setAnchorPoint(kShowerHitAreaAnchor);
    showerParticles = addParticles("showerParticles", "my_Shower.plist", 29);
    showerHead = addSprite(this, "showerHead", "Shower2Bignew.png", {0, 0}, 30);
    park(showerHead);
    for (int i = 0; i < 30; ++i) {
        waterDrops[size_t(i)] =
            addSprite(this, numbered("waterDrops", i + 1).c_str(), "drop.png", {0, 0}, 29);
        park(waterDrops[size_t(i)]);
    }
    dryerSprite = addSprite(this, "dryerSprite", "long_Dryer.png", {0, 0}, 30);
    park(dryerSprite);
    dryerParticles = addParticles("dryerParticles", "Dryer_Hair.plist", 29);
    setBaseScale(dryerParticles);
}

void HairScene::createStylingTools() {
    eng::Node* page2 = toolPages[1];
    combShadow = addSprite(page2, "combShadow", "Hair_view_comb_Shadow.png", kCombShadowHome, kItemZ);
    combItem = addSprite(page2, "combItem", "Hair_view_comb.png", kCombHome, 22);
    combInHand = addSprite(this, "combInHand", "Hair_view_comb.png", {0, 0}, 27);
    park(combInHand);
    rubberBandShadow =
        addSprite(page2, "rubberBandShadow", "Hair_Rubber_Shadow.png", kRubberBandHome.shadow, kItemZ);
    rubberBandItem =
        addSprite(page2, "rubberBandItem", "Hair_Rubber_pennal.png", kRubberBandHome.item, kItemZ);
    rubberShadow = addSprite(page2, "rubberShadow", "Rubber_Shadow.png", kRubberHome.shadow, kItemZ);
    rubberShadow->setTag(tag::Fresh);
    rubberItem = addSprite(page2, "rubberItem", "Rubber.png", kRubberHome.item, kItemZ);
    hairPinShadow = addSprite(page2, "hairPinShadow", "Hair_pin_shadow.png", kHairPinHome.shadow, kItemZ);
    hairPinItem = addSprite(page2, "hairPinItem", "hair_pin_pannel.png", kHairPinHome.item, kItemZ);
    hairPinItem->setTag(tag::Fresh);
}

void HairScene::createGuides() {
    arrowDownGuide = addSprite(this, "arrowDownGuide", "Arrow_down.png", {0, 0}, kItemZ);
    arrowDownGuide->setTag(tag::Fresh);
    arrowDownGuide->setRotation(30);
    park(arrowDownGuide);
    arrowLeftGuide = addSprite(this, "arrowLeftGuide", "Arrow_left.png", {0, 0}, kItemZ);
    arrowLeftGuide->setTag(tag::Fresh);
    if (!traits_.leftArrowBaseScale) arrowLeftGuide->setScale(1.0f);
    park(arrowLeftGuide);

    auto placedOnHair = [&](const char* member, const PlacedSprites& kind) {
        std::vector<eng::Sprite*> made;
        for (int i = 0; kind.picture && i < kind.count; ++i) {
            eng::Sprite* s =
                addSprite(this, numbered(member, i + 1).c_str(), kind.picture, {0, 0}, kItemZ, kind.scale);
            s->setRotation(kind.rotation);
            park(s);
            made.push_back(s);
        }
        return made;
    };
    placedBands = placedOnHair("placedBands", style_.bands);
    placedClips = placedOnHair("placedClips", style_.clips);
    if (style_.rubber.picture) {
        placedRubber =
            addSprite(this, "placedRubber", style_.rubber.picture, {0, 0}, kItemZ, style_.rubber.scale);
        park(placedRubber);
    }

    trace_.createTrace(this, traits_.traceDotZ);
    trace_.traceTarget->setName("traceTarget");
    trace_.traceDot->setName("traceDot");
    const float checkpointScale = kCheckpointScale * meanScale();
    auto checkpoint = [&](const char* name, eng::Vec2 at) {
        eng::Sprite* dot = addSprite(this, name, "dot.png", at, 100);
        dot->setScale(checkpointScale);
        dot->setVisible(false);
        return dot;
    };
    strokeStartDot = checkpoint("strokeStartDot", kStroke1Start);
    strokeMidDot = checkpoint("strokeMidDot", kStroke1Mid);
    strokeEndDot = checkpoint("strokeEndDot", kStroke1End);
    strokeCorridor = addSprite(this, "strokeCorridor", "arrow_intersect.png", kStroke1Corridor, 100);
    strokeCorridor->setRotation(kStroke1CorridorRotation);
    strokeCorridor->setScale(kCorridorLengthScale * baseScaleX(), baseScaleY());
    strokeCorridor->setVisible(false);
}

void HairScene::createDecorations() {
    eng::Node* page3 = toolPages[2];
    eng::Node* page4 = toolPages[3];
    sprayShadow = addSprite(page3, "sprayShadow", "Sprey_Shedow.png", kSprayShadowHome, kItemZ);
    sprayItem = addSprite(page3, "sprayItem", "Sprey.png", kSprayHome, kItemZ);
    sprayParticles = addParticles("sprayParticles", "My_Spary.plist", 29);
    for (int i = 0; i < 5; ++i) {
        bowShadows[size_t(i)] = addSprite(page3, numbered("bowShadows", i + 1).c_str(), kBowShadowPictures[i],
                                          kBowShadowPlaces[i], kItemZ);
        bowItems[size_t(i)] =
            addSprite(page3, numbered("bowItems", i + 1).c_str(), kBowPictures[i], kBowPlaces[i], kItemZ);
        dim(bowItems[size_t(i)]);
    }
    for (int i = 0; i < 5; ++i) {
        placedBows[size_t(i)] =
            addSprite(this, numbered("placedBows", i + 1).c_str(), kBowPictures[i], {0, 0}, kItemZ);
        park(placedBows[size_t(i)]);
    }
    for (int k = 0; k < 7; ++k) {
        placedWeddingBows[size_t(k)] = addSprite(this, numbered("placedWeddingBows", k + 1).c_str(),
                                                 kWeddingBowPictures[k], {0, 0}, kItemZ);
        park(placedWeddingBows[size_t(k)]);
    }
    for (int k = 0; k < 7; ++k)
        weddingBowItems[size_t(k)] = addSprite(page4, numbered("weddingBowItems", k + 1).c_str(),
                                               kWeddingBowPictures[k], kWeddingBowPlaces[k], kItemZ, 0.2f);
}

void HairScene::createLimits() {
    auto wall = [&](const char* name, eng::Vec2 at) {
        eng::Sprite* s = addSprite(this, name, "arrow_intersect.png", at, -11);
        s->setScale(kLimitLengthScale * baseScaleX(), baseScaleY());
        return s;
    };
    showerLimit = wall("showerLimit", {3, 502});
    showerLimit->setRotation(90);
    dryerLimit = wall("dryerLimit", {545, 1024});
}

} // namespace solvane
