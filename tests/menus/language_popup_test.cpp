// The language popup: choosing a language (stored for good, told to the host, a new title), closing it
// from the title and from the selection, the shield over the scene below, and the two layouts.
// Depends on the menu fixture, the menu scenes, the shell's GameApp and the settings.
#include "menu_fixture.h"

#include "core/render_texture.h"
#include "core/settings.h"
#include "menus/hair_style_select_view.h"
#include "menus/language_selection.h"
#include "menus/main_screen.h"
#include "core/device.h"
#include "shell/game_app.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace solvane;
using menutest::centreOf;

namespace {

class LanguagePopup : public menutest::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        MENUS_NEED_PICTURES();
    }
    // The title at rest with the popup opened by its language button.
    void openFromTitle() {
        runTitleAtRest();
        driver().tap(centreOf(sprite("multi_btn1.png")));
        ASSERT_NE(popup(), nullptr);
    }
    // The selection at rest with the popup opened by its language button.
    void openFromSelection() {
        open(solvane::SceneId::Selection);
        driver().step(2.0f);
        eng::Sprite* button = sprite("multi_btn1.png");
        driver().tap(centreOf(button) - eng::Vec2{0, 20}); // the region sits a little below the button
        ASSERT_NE(popup(), nullptr);
    }
    bool popupOnScreen() const {
        eng::Rect win{0, 0, winSize().width, winSize().height};
        return win.containsPoint(centreOf(popupItem(1001)));
    }
};

} // namespace

TEST_F(LanguagePopup, ChoosingGermanStoresItAndRebuildsTheTitleInGerman) {
    openFromTitle();
    clearSounds();
    clearHostCalls();
    driver().tap(centreOf(popupItem(2)));
    EXPECT_EQ(timesPlayed("other Button_2.mp3"), 1);
    EXPECT_EQ(LanguageID, 2);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"Solvane.call_multilang(2)"}));
    EXPECT_FALSE(isMultiLanguagePopupOpen);

    // Stored for good, on disk.
    eng::UserDefault::instance().open(engine->dataDir() + "UserDefault.txt");
    EXPECT_TRUE(eng::UserDefault::instance().getBool("IsLocalAppLanguage"));
    EXPECT_EQ(eng::UserDefault::instance().getInt("MyMultiLanguageID"), 2);

    // The chosen button shrinks and grows back, then the new title comes.
    driver().step(0.3f);
    EXPECT_LT(popupItem(2)->scaleX(), 0.6f * meanScale());
    Main_Screen* oldTitle = layer<Main_Screen>();
    driver().step(0.35f);
    ASSERT_NE(layer<Main_Screen>(), nullptr);
    EXPECT_NE(layer<Main_Screen>(), oldTitle) << "a new title scene";
    EXPECT_EQ(menutest::spritesShowing(scene(), "2_language.png").size(), 2u);
    EXPECT_TRUE(log.contains("LanguageID IsLocalAppLanguage true 2"));
}

TEST_F(LanguagePopup, AChoiceIsUsedByTheNextRunWithoutAskingTheDevice) {
    const std::string dataDir = engine->dataDir();
    // The device speaks Dutch in both runs.
    eng::setDeviceLanguageOverride("nl");
    {
        GameApp firstRun(engine->device());
        ASSERT_TRUE(firstRun.run());
        driver().frame();
        EXPECT_EQ(LanguageID, 7) << "the first run follows the device";
        driver().step(3.0f);
        driver().tap(centreOf(sprite("multi_btn1.png")));
        ASSERT_NE(popup(), nullptr);
        driver().tap(centreOf(popupItem(5)));
        driver().step(1.0f);
        eng::Director::instance().reset();
    }

    // The second run of the application, on the same data directory.
    resetGlobals();
    clearHostCalls();
    eng::UserDefault::instance().open(dataDir + "UserDefault.txt");
    GameApp secondRun(engine->device());
    ASSERT_TRUE(secondRun.run());
    driver().frame();
    EXPECT_EQ(LanguageID, 5) << "Korean, as chosen";
    EXPECT_EQ(hostCallCount("Solvane.call_multilang(5)"), 2) << "start-up and the title";
    EXPECT_EQ(hostCallCount("EngineHelper.getCurrentLanguage"), 0) << "the device is not asked";
    ASSERT_NE(layer<Main_Screen>(), nullptr);
    EXPECT_EQ(menutest::spritesShowing(scene(), "5_language.png").size(), 2u);
}

TEST_F(LanguagePopup, ClosingTellsTheHostWhatTheSceneBelowNeeds) {
    struct Case {
        const char* from;
        bool fromTitle;
        std::vector<std::string> hostCalls;
    };
    const Case cases[] = {
        {"title", true, {"Solvane.showMore", "Solvane.mainScreenTrue"}},
        {"selection", false, {"Solvane.showMore"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        start(768, 1024);
        if (c.fromTitle)
            openFromTitle();
        else
            openFromSelection();
        clearHostCalls();
        driver().tap(centreOf(popupItem(1001)));
        EXPECT_EQ(hostCalls(), c.hostCalls);
        EXPECT_FALSE(isMultiLanguagePopupOpen);
        EXPECT_NE(popup(), nullptr) << "closed popups wait off screen";
        EXPECT_FALSE(popupOnScreen());
        driver().step(1.0f);
        EXPECT_EQ(c.fromTitle, layer<Main_Screen>() != nullptr) << "the scene below stays";
    }
}

TEST_F(LanguagePopup, NothingBelowTheOpenPopupReactsToItsTouches) {
    openFromTitle();
    driver().step(1.0f);
    clearSounds();
    clearHostCalls();
    // The backdrop covers the whole window: touches on the title's regions (between the popup's
    // buttons) and on empty corners all land on it.
    for (eng::Vec2 at : {design(340, 480), design(400, 830), design(280, 204), design(20, 20)})
        driver().tap(at);
    driver().step(1.5f);
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_TRUE(hostCalls().empty());
    EXPECT_NE(layer<Main_Screen>(), nullptr);
    EXPECT_TRUE(popupOnScreen());
    EXPECT_TRUE(isMultiLanguagePopupOpen);
}

TEST_F(LanguagePopup, ChoosingFromTheSelectionLeadsToANewTitle) {
    openFromSelection();
    driver().tap(centreOf(popupItem(1)));
    driver().step(0.7f);
    ASSERT_NE(layer<Main_Screen>(), nullptr);
    EXPECT_EQ(LanguageID, 1);
    EXPECT_TRUE(isMainScreen);
}

TEST_F(LanguagePopup, OnlyTheFirstOfTwoQuickChoicesCounts) {
    openFromTitle();
    clearHostCalls();
    driver().tap(centreOf(popupItem(3)));
    driver().step(0.1f);
    driver().tap(centreOf(popupItem(7)));
    driver().step(1.0f);
    EXPECT_EQ(LanguageID, 3);
    EXPECT_EQ(eng::UserDefault::instance().getInt("MyMultiLanguageID"), 3);
    EXPECT_EQ(hostCallCount("GoogleAnalytics.sendScreen(Solvane_Main_Screen)"), 1) << "one new title";
}

TEST_F(LanguagePopup, LayoutFollowsTheWindowsShape) {
    struct Case {
        int w, h;
        bool landscape;
    };
    const Case cases[] = {{768, 1024, false}, {1536, 2048, false}, {720, 1280, false}, {1024, 768, true}};
    // Column places of the two layouts, in the popup's own design points (portrait 768 x 1024,
    // landscape 1024 x 768).
    const eng::Vec2 portrait[11] = {{180, 740}, {380, 740}, {580, 740}, {180, 570}, {380, 570}, {580, 570},
                                    {180, 400}, {380, 400}, {580, 400}, {180, 240}, {380, 240}};
    const eng::Vec2 landscape[11] = {{310, 620}, {510, 620}, {710, 620}, {310, 450}, {510, 450}, {710, 450},
                                     {310, 280}, {510, 280}, {710, 280}, {310, 120}, {510, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        start(c.w, c.h);
        auto host = eng::Scene::create();
        host->addChild(LanguageSelection::create());
        run(host);
        const float sx = c.w / (c.landscape ? 1024.0f : 768.0f), sy = c.h / (c.landscape ? 768.0f : 1024.0f);
        const float m = (sx + sy) * 0.5f;
        for (int i = 0; i < 11; ++i) {
            eng::Vec2 want = c.landscape ? landscape[i] : portrait[i];
            EXPECT_NEAR(centreOf(popupItem(i)).x, want.x * sx, 0.01) << i;
            EXPECT_NEAR(centreOf(popupItem(i)).y, want.y * sy, 0.01) << i;
            EXPECT_FLOAT_EQ(popupItem(i)->scaleX(), 0.6f * m);
        }
        eng::Vec2 close = c.landscape ? eng::Vec2{815, 725} : eng::Vec2{675, 850};
        EXPECT_NEAR(centreOf(popupItem(1001)).x, close.x * sx, 0.01);
        EXPECT_NEAR(centreOf(popupItem(1001)).y, close.y * sy, 0.01);
        EXPECT_FLOAT_EQ(popupItem(1001)->scaleX(), meanScale() + (c.landscape ? 1.0f : 0.0f));

        // The backdrop pops in with a bounce in landscape and shows at once in portrait.
        eng::MenuItemImage* backdrop = popupItem(1000);
        EXPECT_EQ(centreOf(backdrop), (eng::Vec2{c.w * 0.5f, c.h * 0.5f}));
        float largest = 0, smallest = 1e9f;
        for (int f = 0; f < 60; ++f) {
            driver().frame();
            largest = std::max(largest, backdrop->scaleX() / sx);
            smallest = std::min(smallest, backdrop->scaleX() / sx);
        }
        if (c.landscape) {
            EXPECT_NEAR(largest, 1.1f, 0.02);
            EXPECT_NEAR(smallest, 0.8f, 0.02);
        } else {
            EXPECT_FLOAT_EQ(largest, 1.0f);
            EXPECT_FLOAT_EQ(smallest, 1.0f);
        }
        EXPECT_FLOAT_EQ(backdrop->scaleX(), sx);
        EXPECT_FLOAT_EQ(backdrop->scaleY(), sy);
    }
}

TEST_F(LanguagePopup, BackdropTouchDoesNothing) {
    openFromTitle();
    clearHostCalls();
    clearSounds();
    const eng::Rect box = menutest::worldBox(sprite("PopUp_Box.png"));
    driver().tap({box.minX() + 10, box.minY() + 10}); // on the box, away from every button
    driver().step(1.0f);
    EXPECT_TRUE(hostCalls().empty());
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_TRUE(popupOnScreen());
    EXPECT_EQ(LanguageID, 10);
}

// A finger on a language when the back key closes the popup: lifting it chooses nothing and touches
// nothing of the closed popup.
TEST_F(LanguagePopup, AFingerHeldWhileTheBackKeyClosesThePopupChoosesNothing) {
    openFromTitle();
    driver().step(1.0f);
    const int before = LanguageID;
    const eng::Vec2 at = centreOf(popupItem(2));
    driver().touchBegan(at);
    driver().backKey();
    driver().step(0.1f);
    ASSERT_EQ(popup(), nullptr);
    driver().touchEnded(at);
    driver().step(0.1f);
    EXPECT_EQ(LanguageID, before);
    EXPECT_FALSE(eng::UserDefault::instance().getBool("IsLocalAppLanguage"));
}

// --- the popup is modal ------------------------------------------------------------------------------

namespace {

// Where the title's settings button shows, in engine coordinates: its picture (120 x 120) under the
// panel's scale (the base scale, squeezed to 0.8 in height) at (150, 290) in the design space.
eng::Rect settingsButtonBox() {
    const eng::Vec2 c = design(150, 290);
    const float w = 120 * baseScaleX(), h = 120 * 0.8f * baseScaleY();
    return {c.x - w / 2, c.y - h / 2, w, h};
}

// A grid of points just inside a box.
std::vector<eng::Vec2> gridIn(eng::Rect box, int n = 7) {
    std::vector<eng::Vec2> out;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            out.push_back({box.minX() + 1 + (box.size.width - 2) * float(i) / float(n - 1),
                           box.minY() + 1 + (box.size.height - 2) * float(j) / float(n - 1)});
    return out;
}

struct ModalCase {
    const char* name;
    bool onTitle;
    int w, h;
};
constexpr ModalCase kModalCases[] = {
    {"TitlePortrait", true, 768, 1024},
    {"TitleLandscape", true, 1024, 768}, // the backdrop leaves the window's sides uncovered
    {"SelectionPortrait", false, 768, 1024},
    {"SelectionLandscape", false, 1024, 768},
};

void PrintTo(const ModalCase& c, std::ostream* os) {
    *os << c.name;
}

class ModalPopup : public LanguagePopup, public ::testing::WithParamInterface<ModalCase> {
  protected:
    void SetUp() override {
        LanguagePopup::SetUp();
        start(GetParam().w, GetParam().h);
        if (GetParam().onTitle)
            openFromTitle();
        else
            openFromSelection();
        driver().step(1.0f); // the popup has settled, the title's buttons are in place
    }
    eng::Image capture(std::initializer_list<eng::Node*> hidden) {
        for (eng::Node* n : hidden) n->setVisible(false);
        auto target = eng::RenderTexture::create(int(winSize().width), int(winSize().height));
        target->begin();
        target->clear({0, 0, 0, 255});
        target->drawNode(scene());
        target->end();
        for (eng::Node* n : hidden) n->setVisible(true);
        return target->newImage();
    }
};

} // namespace

// While the popup is open, a touch anywhere in the settings button's box is the popup's: on a language
// button (Hindi in portrait, Japanese in landscape) it chooses that language, elsewhere nothing happens;
// the settings panel never opens. Nothing of the scene beneath shows over the popup's card.
TEST_P(ModalPopup, TouchesInTheSettingsButtonsBoxArePopupTouches) {
    Main_Screen* title = layer<Main_Screen>();
    eng::Sprite* settings = sprite("setting-button.png");
    eng::Sprite* sound = sprite("sound-on-button.png");
    ASSERT_EQ(settings != nullptr, GetParam().onTitle);

    if (settings) {
        // Beneath the popup the panel may show only through the card's transparent corners.
        eng::Sprite* card = sprite("PopUp_Box.png");
        const eng::Rect box = menutest::worldBox(card);
        const eng::Image picture =
            menutest::readPng(eng::FileUtils::instance().fullPathForFilename("PopUp_Box.png"));
        ASSERT_FALSE(picture.empty());
        const eng::Image shown = capture({}), withoutPanel = capture({settings->parent()});
        int overCard = 0;
        for (int y = std::max(0, int(box.minY())); y < std::min(shown.height, int(box.maxY())); ++y)
            for (int x = std::max(0, int(box.minX())); x < std::min(shown.width, int(box.maxX())); ++x) {
                const int row = shown.height - 1 - y;
                if (shown.pixel(x, row) == withoutPanel.pixel(x, row)) continue;
                const int u = std::clamp(int((x + 0.5f - box.minX()) / box.size.width * picture.width), 0,
                                         picture.width - 1);
                const int v = std::clamp(int((box.maxY() - y - 0.5f) / box.size.height * picture.height), 0,
                                         picture.height - 1);
                overCard += picture.pixel(u, v).a == 255;
            }
        EXPECT_EQ(overCard, 0) << "the panel shows over the popup's card";
    }

    // The popup's own buttons (languages 0 to 10, close 1001) under a point, -1 for none.
    auto popupButtonAt = [&](eng::Vec2 at) {
        for (int tag = 0; tag <= 1001; tag = tag + 1 == kLanguageCount ? 1001 : tag + 1)
            if (menutest::worldBox(popupItem(tag)).containsPoint(at)) return tag;
        return -1;
    };
    std::map<int, std::vector<eng::Vec2>> onButtons;
    const eng::Vec2 soundRest = sound ? sound->position() : eng::Vec2{};
    clearSounds();
    clearHostCalls();
    // The settings button's box, and the scene's own buttons (their regions sit 20 units lower on the
    // selection), which stick out of the backdrop at the sides of a landscape window.
    std::vector<eng::Vec2> points = gridIn(settingsButtonBox());
    for (const char* picture :
         {"play-button.png", "multi_btn1.png", "previous.png", "style-1.png", "style-5.png"})
        if (eng::Sprite* button = sprite(picture)) {
            points.push_back(centreOf(button));
            points.push_back(centreOf(button) - eng::Vec2{0, 20});
        }
    for (eng::Vec2 at : points) {
        if (int tag = popupButtonAt(at); tag >= 0)
            onButtons[tag].push_back(at);
        else
            driver().tap(at);
    }
    driver().step(1.5f);
    EXPECT_TRUE(effectsPlayed().empty()) << "a touch reached the scene beneath";
    EXPECT_TRUE(hostCalls().empty());
    EXPECT_TRUE(isMultiLanguagePopupOpen);
    EXPECT_TRUE(popupOnScreen());
    EXPECT_EQ(select_hair_style, 0);
    if (sound) {
        EXPECT_EQ(sound->position(), soundRest) << "the settings panel opened";
    }
    EXPECT_EQ(layer<Main_Screen>(), title);

    // The language button lying over the settings button chooses its language.
    const int expected = GetParam().w < GetParam().h ? 9 : 6;
    ASSERT_EQ(onButtons.count(expected), 1u);
    const auto& onExpected = onButtons[expected];
    driver().tap(onExpected[onExpected.size() / 2]);
    driver().step(0.7f);
    EXPECT_EQ(LanguageID, expected);
    EXPECT_EQ(eng::UserDefault::instance().getInt("MyMultiLanguageID", -1), expected);
    EXPECT_NE(layer<Main_Screen>(), nullptr);
    EXPECT_NE(layer<Main_Screen>(), title) << "a new title follows the choice";
    EXPECT_EQ(timesPlayed("other Button_2.mp3"), 1) << "only the language button sounded";
}

// Closed, the popup gives the title its touches back: the settings button slides the panel out.
TEST_P(ModalPopup, AfterClosingTheSceneBeneathTakesTouchesAgain) {
    driver().tap(centreOf(popupItem(1001)));
    driver().step(0.5f);
    ASSERT_FALSE(isMultiLanguagePopupOpen);
    if (GetParam().onTitle) {
        eng::Sprite* settings = sprite("setting-button.png");
        eng::Sprite* sound = sprite("sound-on-button.png");
        const eng::Vec2 rest = sound->position();
        driver().tap(centreOf(settings));
        driver().step(1.1f);
        EXPECT_GT(sound->position().x, rest.x + settings->boundingBox().size.width)
            << "the panel did not open";
    } else {
        driver().tap(centreOf(sprite("style-3.png")));
        EXPECT_EQ(select_hair_style, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, ModalPopup, ::testing::ValuesIn(kModalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The play button, then the language button before the selection comes: the popup leaves with the
// title, and so does its "open" state. The first back key on the selection goes to the title, as it
// does when no popup was ever opened.
TEST_F(LanguagePopup, APopupLeftWithItsSceneIsNoLongerOpen) {
    runTitleAtRest();
    driver().tap(centreOf(sprite("play-button.png")));
    driver().step(0.3f);
    driver().tap(centreOf(sprite("multi_btn1.png")));
    ASSERT_NE(popup(), nullptr);
    ASSERT_TRUE(stepUntil([this] { return layer<Hair_Style_Select_View>() != nullptr; }, 3.0f));
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    driver().step(2.0f);
    driver().backKey();
    EXPECT_TRUE(stepUntil([this] { return layer<Main_Screen>() != nullptr; }, 2.0f));
}
