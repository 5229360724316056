// Hair scene creation: the initialisation steps in order and every node of the scene in creation order,
// each named after its member. Depends on the frame, the host and analytics bridges, the road and the
// design space.
#include "hair/hair_scene.h"
#include "hair/scene_box.h"

#include "frame/layout_rows.h"

#include "bridge/demo_class.h"
#include "bridge/google_analytics.h"
#include "core/action.h"
#include "kyr/kyr_layer.h"
#include "state/design.h"
#include "state/road.h"

#include <string>

namespace solvane {
namespace {

constexpr eng::Vec2 kShowerHitAreaStart{112311, 44444}; // a parking point, window units
// Once set as the anchor, a position given to showerHitArea places this inner point of the sprite,
// 0.6 of its width and 0.85 of its height, rather than its middle.
constexpr eng::Vec2 kShowerHitAreaAnchor{0.6f, 0.85f};
// Seconds counted from init. shampoo_sound runs once at that moment and stays silent if a tool is
// already held.
constexpr float kShampooRequestDelay = 2.9f;

constexpr ToolStripLook kBarLook{.name = "toolBar", .pageName = "toolPage", .height = 250};

// Used twice with the same index: for the bow on the bar and for its copy on the hair. Reordering
// the list changes both together, but the shadow pictures and both place lists must then follow.
constexpr const char* kBowPictures[5] = {"Hair_bow_1.png", "Hair_bow_2.png", "Hair_bow_3.png",
                                         "Hair_bow_4.png", "Hair_bow_5.png"};
constexpr const char* kBowShadowPictures[5] = {"bow1-shadow.png", "bow2-shadow.png", "bow3-shadow.png",
                                               "bow4-shadow.png", "bow5-shadow.png"};
// Shared by the small bows on page 4 and the placed ones, so index k has to mean the same bow in
// both sets.
constexpr const char* kWeddingBowPictures[7] = {"Wedding_bow_1.png", "Wedding_bow_2.png", "Wedding_bow_3.png",
                                                "Wedding_bow_4.png", "Wedding_bow_5.png", "Wedding_bow_6.png",
                                                "Wedding_bow_7.png"};
// Places on page 3, matched by index with kBowPlaces. The offset differs per bow: the first shadow
// lies 13 right of and 1 above its bow, the fifth 1 right and 11 above.
constexpr eng::Vec2 kBowShadowPlaces[5] = {{160, 104}, {273, 106}, {401, 100}, {508, 103}, {600, 122}};
constexpr eng::Vec2 kBowPlaces[5] = {{147, 103}, {264, 105}, {391, 111}, {497, 104}, {599, 111}};
constexpr eng::Vec2 kWeddingBowPlaces[7] = {{59, 103},  {157, 103}, {274, 105}, {391, 111},
                                            {497, 104}, {599, 111}, {710, 105}};

// The first stroke runs straight down at x 224, from y 473 to 335. The middle checkpoint at 409 is
// 64 below the start and 74 above the end.
constexpr eng::Vec2 kStroke1Start{224, 473}, kStroke1Mid{224, 409}, kStroke1End{224, 335};
constexpr eng::Vec2 kStroke1Corridor{224, 406};
// A quarter turn, so that the corridor picture's own x axis runs along the vertical stroke.
constexpr float kStroke1CorridorRotation = -90;
constexpr float kCheckpointScale = 0.7f;     // times the mean base scale
constexpr float kCorridorLengthScale = 0.8f; // times the horizontal base scale
constexpr float kLimitLengthScale = 10;      // times the horizontal base scale

// Callers pass the array index plus one, so waterDrops[0] is named "waterDrops1" and
// waterDrops[29] "waterDrops30".
std::string numbered(const char* member, int i) {
    return std::string(member) + std::to_string(i);
}

} // namespace

// Both style_ and traits_ are references into the caller's object, so the style must outlive the
// scene.
HairScene::HairScene(const HairStyle& style)
    : PlayScene(style.traits.frame), style_(style), traits_(style.traits) {
    // The frame gets the addresses of this scene's own id members, so it sees whatever id they
    // hold later. The fourth entry is read before the assignment and keeps the value the base
    // class gave it.
    rubSoundIds = {&showerSoundId, &spraySoundId, &dryerSoundId, rubSoundIds[3]};
}

// --- initialisation ---------------------------------------------------------------------------------

bool HairScene::init() {
    GoogleAnalytics::sendScreen(std::string("Solvane_") + sceneClassName(SceneId::Hair, style_.number));
    demoClass::KyrPromotion_ShowHomeScreenPopup(false);
    // Back key and touches on, the opening voice at once, touches on again after 1.3 s, the first hint.
    startFrame();
    demoClass::KyrPromotion_HideMoreButton();

    // Everything below works on the nodes: the loops that save the bow places dereference them
    // without a null check, so this call has to come first.
    createNodes();
    // Only the rectangles the style lists are set here, converted from design units. A name for
    // which target gives null is skipped.
    for (const TargetSet& t : style_.targetsAtCreation)
        if (eng::Rect* r = target(t.which)) *r = designRect(t.rect);

    // Bows have no row in barRows, so placeHome cannot return them. Their places are saved here,
    // while they still stand where they were created and before a touch can drag them.
    for (int i = 0; i < 5; ++i) {
        bowItemHomes[i] = bowItems[i]->position();
        bowShadowHomes[i] = bowShadows[i]->position();
    }
    for (int k = 0; k < 7; ++k) weddingBowItemHomes[k] = weddingBowItems[k]->position();

    scheduleOnce(&HairScene::shampoo_sound, kShampooRequestDelay);

    applySoundSwitch();
    // The dryer and the five bows were dimmed as they were created. With these five, the bottle
    // and the shower are the tools of the first three pages left at full opacity.
    for (eng::Sprite* item : {combItem, rubberBandItem, rubberItem, hairPinItem, sprayItem}) dim(item);
    // The bottle is the first tool wanted. Its pulse repeats forever, until stopPulse ends it.
    pulse(creamBottle);
    createFrameNodes();
    return true;
}

// --- nodes ------------------------------------------------------------------------------------------

using Row = SpriteRow<HairScene>;

// The tools on the bar, each on its page at the place it goes home to, in creation order by page.
std::span<const Row> HairScene::barRows() {
    // Rows of one page must stay together, because barPage returns a single unbroken run. The
    // comb's shadow and the comb must stay the first two of page 2, where createStylingTools
    // splits the page. The table is static, so the returned span stays valid after the call.
    static constexpr Row kRows[] = {
        {&HairScene::creamBottleShadow,
         "creamBottleShadow",
         "hair_view_cream_bottel_sedow.png",
         {99, 141},
         {1, 1},
         kItemZ,
         1},
        {&HairScene::creamBottle, "creamBottle", "hair_view_cream_bottel.png", {70, 190}, {1, 1}, kItemZ, 1},
        // The style's z is set once the row has made it.
        {&HairScene::showerItem,
         "showerItem",
         "Shower_Pannel_Updated.png",
         {322, 65},
         {0.6f, 0.6f},
         kItemZ,
         1,
         -20},
        {&HairScene::dryerItem, "dryerItem", "shadow panel tool.png", {515, 55}, {1, 1}, kItemZ, 1},
        {&HairScene::combShadow, "combShadow", "Hair_view_comb_Shadow.png", {100, 124}, {1, 1}, kItemZ, 2},
        {&HairScene::combItem, "combItem", "Hair_view_comb.png", {96, 140}, {1, 1}, 22, 2},
        {&HairScene::rubberBandShadow,
         "rubberBandShadow",
         "Hair_Rubber_Shadow.png",
         {285, 111},
         {1, 1},
         kItemZ,
         2},
        {&HairScene::rubberBandItem,
         "rubberBandItem",
         "Hair_Rubber_pennal.png",
         {280, 119},
         {1, 1},
         kItemZ,
         2},
        {&HairScene::rubberShadow, "rubberShadow", "Rubber_Shadow.png", {635, 121}, {1, 1}, kItemZ, 2},
        {&HairScene::rubberItem, "rubberItem", "Rubber.png", {624, 125}, {1, 1}, kItemZ, 2},
        {&HairScene::hairPinShadow, "hairPinShadow", "Hair_pin_shadow.png", {465, 120}, {1, 1}, kItemZ, 2},
        {&HairScene::hairPinItem, "hairPinItem", "hair_pin_pannel.png", {465, 118}, {1, 1}, kItemZ, 2},
        {&HairScene::sprayShadow, "sprayShadow", "Sprey_Shedow.png", {82, 128}, {1, 1}, kItemZ, 3},
        {&HairScene::sprayItem, "sprayItem", "Sprey.png", {59, 176}, {1, 1}, kItemZ, 3},
    };
    return kRows;
}

// The rows of the bar from the first on a page to the last before the next page, as they are created.
std::span<const Row> HairScene::barPage(int page) {
    const std::span<const Row> rows = barRows();
    // For a page without rows, first runs to the end of the table, end stays equal to it and the
    // result is empty.
    size_t first = 0;
    while (first < rows.size() && rows[first].page != page) ++first;
    size_t end = first;
    while (end < rows.size() && rows[end].page == page) ++end;
    // Page 2, for example, starts at index 4 and ends before index 12, which gives eight rows.
    return rows.subspan(first, end - first);
}

void HairScene::placeHome(eng::Sprite* sprite) {
    // Without this check a null argument would match any row whose member is still null.
    if (!sprite) return;
    // A row is found by comparing the pointer its member holds now, so this works only after the
    // row's sprite has been made. The solvane:: prefix is needed because this method hides the
    // free function of the same name.
    for (const Row& row : barRows())
        if (this->*row.member == sprite) solvane::placeHome(*this, row);
}

eng::Sprite* HairScene::addNumbered(eng::Node* parent, const std::string& name, const char* picture,
                                    eng::Vec2 place, int z, float baseScaleFactor) {
    eng::Sprite* s = parent->addChild(eng::Sprite::create(picture), z);
    s->setName(name);
    // The place is relative to the parent, so a bow added to a page is positioned in that page's
    // coordinates.
    s->setPosition(placeOf(place));
    setBaseScale(s, baseScaleFactor);
    return s;
}

// No scale is set here; a caller that wants the particles to follow the window's base scale has to
// set it, as is done for the dryer.
eng::ParticleSystem* HairScene::addParticles(const char* name, const char* file, int z) {
    eng::ParticleSystem* p = addChild(eng::ParticleSystem::create(file), z);
    p->setName(name);
    p->setPosition(kParked);
    return p;
}

void HairScene::park(eng::Node* node) {
    // Null is accepted because some nodes are optional: placedRubber stays null in a style without
    // a rubber picture, yet Restart_Hair_Style parks it unconditionally.
    if (node) node->setPosition(kParked);
}

void HairScene::createNodes() {
    // The style must list at least one hair place. The first is the starting place;
    // showHairPicture looks only at the later ones.
    const guides::Pt hairPlace = style_.hairPlaces.front().place;
    // Built on each call, unlike the static tables below, because the hair's picture and place
    // come from the style.
    const Row rows[] = {
        {&HairScene::backgroundSprite, "backgroundSprite", "Hair_view_bg.png", {384, 512}},
        {&HairScene::characterBackSprite, "characterBackSprite", "Character_Back2.png", {373, 354}},
        {&HairScene::hairSprite,
         "hairSprite",
         style_.firstHairPicture,
         {float(hairPlace.x), float(hairPlace.y)}},
        {&HairScene::sprayTarget, "sprayTarget", "shop.png", {381, 646}, {0.5f, 0.5f}, -1},
        {&HairScene::toolBarFrame, "toolBarFrame", "hair_view_pannel.png", {385, 88}},
    };
    createRows<HairScene>(*this, rows);
    // The bar's pages must exist before the washing tools, styling tools and decorations are put
    // on them.
    createToolBar();
    createWashingTools();
    createStylingTools();
    createGuides();
    createDecorations();
    static constexpr Row kMarkerRows[] = {
        {&HairScene::indicatorSprite, "indicatorSprite", "Indication.png", kParked, {1, 1}, 27},
    };
    createRows<HairScene>(*this, kMarkerRows);
    createLimits();
}

void HairScene::createToolBar() {
    toolStrip.create(this, kBarLook);
    // Styles whose bar does not slide in still run the move, to where the bar already stands.
    toolStrip.slideIn(traits_.barSlidesIn);
}

void HairScene::createWashingTools() {
    createRows<HairScene>(*this, barPage(1), &toolStrip);
    // Replaces the kItemZ from the row, since the depth of the shower on the bar differs by style.
    showerItem->setZOrder(style_.showerItemZ);
    dryerItem->setTag(tag::Fresh);
    dryerItem->setOpacity(kDimmed);

    static constexpr Row kSceneRows[] = {
        {&HairScene::foamSprite, "foamSprite", "flow_Creem.png", {370, 507}, {1, 1}, -11},
        {&HairScene::showerHitArea, "showerHitArea", "dumy1.png", kShowerHitAreaStart, {1, 1}, -100},
    };
    createRows<HairScene>(*this, kSceneRows);
    foamSprite->setTag(tag::Fresh);
    // Invisible at first, in step with foamAlpha, which also starts at 0.
    foamSprite->setOpacity(0);
    showerHitArea->setAnchorPoint(kShowerHitAreaAnchor);
    // One z below the shower head (30), so the water is drawn beneath it. The dryer and its
    // particles are layered the same way.
    showerParticles = addParticles("showerParticles", "my_Shower.plist", 29);
    static constexpr Row kHeadRows[] = {
        {&HairScene::showerHead, "showerHead", "Shower2Bignew.png", kParked, {1, 1}, 30},
    };
    createRows<HairScene>(*this, kHeadRows);
    // The count must match the size of the waterDrops array.
    for (int i = 0; i < 30; ++i)
        waterDrops[size_t(i)] = addNumbered(this, numbered("waterDrops", i + 1), "drop.png", kParked, 29);
    static constexpr Row kDryerRows[] = {
        {&HairScene::dryerSprite, "dryerSprite", "long_Dryer.png", kParked, {1, 1}, 30},
    };
    createRows<HairScene>(*this, kDryerRows);
    dryerParticles = addParticles("dryerParticles", "Dryer_Hair.plist", 29);
    setBaseScale(dryerParticles);
}

void HairScene::createStylingTools() {
    // Eight rows: the comb's shadow and the comb, then shadow and tool for the band, the rubber
    // and the pin.
    const std::span<const Row> page2 = barPage(2);
    // The comb in hand comes between the comb on the bar and the bands.
    createRows<HairScene>(*this, page2.first(2), &toolStrip);
    // A second sprite with the comb's picture, added to the scene rather than to a page, so it
    // does not move with the bar. It stays parked until the comb is taken up.
    static constexpr Row kCombInHandRows[] = {
        {&HairScene::combInHand, "combInHand", "Hair_view_comb.png", kParked, {1, 1}, 27},
    };
    createRows<HairScene>(*this, kCombInHandRows);
    createRows<HairScene>(*this, page2.subspan(2), &toolStrip);
    rubberShadow->setTag(tag::Fresh);
    hairPinItem->setTag(tag::Fresh);
}

void HairScene::createGuides() {
    static constexpr Row kArrowRows[] = {
        {&HairScene::arrowDownGuide, "arrowDownGuide", "Arrow_down.png", kParked, {1, 1}, kItemZ, 0, 30},
        {&HairScene::arrowLeftGuide, "arrowLeftGuide", "Arrow_left.png", kParked, {1, 1}, kItemZ},
    };
    createRows<HairScene>(*this, kArrowRows);
    arrowDownGuide->setTag(tag::Fresh);
    arrowLeftGuide->setTag(tag::Fresh);
    // Styles without this trait show the arrow at its picture's own size, whatever the window's
    // scale.
    if (!traits_.leftArrowBaseScale) arrowLeftGuide->setScale(1.0f);

    // Makes count parked sprites of one kind. The picture is tested in the loop condition, so a
    // style without that kind gets an empty vector, which the loops in Restart_Hair_Style simply
    // pass over.
    auto placedOnHair = [&](const char* member, const PlacedSprites& kind) {
        std::vector<eng::Sprite*> made;
        for (int i = 0; kind.picture && i < kind.count; ++i) {
            eng::Sprite* s =
                addNumbered(this, numbered(member, i + 1), kind.picture, kParked, kItemZ, kind.scale);
            s->setRotation(kind.rotation);
            made.push_back(s);
        }
        return made;
    };
    placedBands = placedOnHair("placedBands", style_.bands);
    placedClips = placedOnHair("placedClips", style_.clips);
    // Otherwise placedRubber stays null, so code that uses it has to allow for that.
    if (style_.rubber.picture) {
        const Row rubberRows[] = {{&HairScene::placedRubber,
                                   "placedRubber",
                                   style_.rubber.picture,
                                   kParked,
                                   {style_.rubber.scale, style_.rubber.scale},
                                   kItemZ}};
        createRows<HairScene>(*this, rubberRows);
    }

    trace_.createTrace(this, traits_.traceDotZ);
    trace_.traceTarget->setName("traceTarget");
    trace_.traceDot->setName("traceDot");
    static constexpr Row kCheckpointRows[] = {
        {&HairScene::strokeStartDot, "strokeStartDot", "dot.png", kStroke1Start, {1, 1}, 100},
        {&HairScene::strokeMidDot, "strokeMidDot", "dot.png", kStroke1Mid, {1, 1}, 100},
        {&HairScene::strokeEndDot, "strokeEndDot", "dot.png", kStroke1End, {1, 1}, 100},
        {&HairScene::strokeCorridor,
         "strokeCorridor",
         "arrow_intersect.png",
         kStroke1Corridor,
         {1, 1},
         100,
         0,
         kStroke1CorridorRotation},
    };
    createRows<HairScene>(*this, kCheckpointRows);
    // Replaces the separate x and y scales from the rows with one mean scale, so the dots keep
    // their proportions in a window of another shape.
    for (eng::Sprite* dot : {strokeStartDot, strokeMidDot, strokeEndDot}) {
        dot->setScale(kCheckpointScale * meanScale());
        dot->setVisible(false);
    }
    // Scaling acts on the sprite's own axes: the 0.8 shortens its length, which the -90 degree
    // rotation then lays along the stroke.
    strokeCorridor->setScale(kCorridorLengthScale * baseScaleX(), baseScaleY());
    strokeCorridor->setVisible(false);
}

void HairScene::createDecorations() {
    createRows<HairScene>(*this, barPage(3), &toolStrip);
    sprayParticles = addParticles("sprayParticles", "My_Spary.plist", 29);
    // Bow items become children of the pages and slide with them, while the placed copies below
    // belong to the scene and stay with the hair.
    eng::Node* page3 = toolStrip.page(3);
    eng::Node* page4 = toolStrip.page(4);
    for (int i = 0; i < 5; ++i) {
        bowShadows[size_t(i)] = addNumbered(page3, numbered("bowShadows", i + 1), kBowShadowPictures[i],
                                            kBowShadowPlaces[i], kItemZ);
        bowItems[size_t(i)] =
            addNumbered(page3, numbered("bowItems", i + 1), kBowPictures[i], kBowPlaces[i], kItemZ);
        dim(bowItems[size_t(i)]);
    }
    // Full-size copies that wait parked. Index i is the same bow as bowItems[i], as both take
    // their picture from kBowPictures[i].
    for (int i = 0; i < 5; ++i)
        placedBows[size_t(i)] =
            addNumbered(this, numbered("placedBows", i + 1), kBowPictures[i], kParked, kItemZ);
    for (int k = 0; k < 7; ++k)
        placedWeddingBows[size_t(k)] =
            addNumbered(this, numbered("placedWeddingBows", k + 1), kWeddingBowPictures[k], kParked, kItemZ);
    // The factor 0.2 shows each wedding bow on the bar at a fifth of the scale of its placed copy.
    // Unlike the bows on page 3, these get no shadow and are not dimmed here.
    for (int k = 0; k < 7; ++k)
        weddingBowItems[size_t(k)] = addNumbered(page4, numbered("weddingBowItems", k + 1),
                                                 kWeddingBowPictures[k], kWeddingBowPlaces[k], kItemZ, 0.2f);
}

void HairScene::createLimits() {
    // Walls the shower and the dryer stop at: long thin strips, never drawn over the scene.
    static constexpr Row kLimitRows[] = {
        {&HairScene::showerLimit,
         "showerLimit",
         "arrow_intersect.png",
         {3, 502},
         {kLimitLengthScale, 1},
         -11,
         0,
         90},
        {&HairScene::dryerLimit,
         "dryerLimit",
         "arrow_intersect.png",
         {545, 1024},
         {kLimitLengthScale, 1},
         -11},
    };
    // The shower's wall is turned 90 degrees and stands upright at x 3; the dryer's lies level at
    // y 1024. Their stretch of 10 applies to the length only.
    createRows<HairScene>(*this, kLimitRows);
}

} // namespace solvane
