// The language popup: choosing a language (stored for good, told to the host, a new title), closing it
// from the title and from the selection, the shield over the scene below, and the two layouts.
// Depends on the menu fixture, the menu scenes, the shell's GameApp and the settings.
#include "menu_fixture.h"

#include "core/settings.h"
#include "menus/hair_style_select_view.h"
#include "menus/language_selection.h"
#include "menus/main_screen.h"
#include "core/device.h"
#include "shell/game_app.h"

#include <cmath>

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
    LanguageSelection* popup() const {
        auto all = menutest::nodesOf<LanguageSelection>(scene());
        return all.empty() ? nullptr : all.back();
    }
    eng::MenuItemImage* item(int tag) const {
        for (auto* i : menutest::nodesOf<eng::MenuItemImage>(popup()))
            if (i->tag() == tag) return i;
        return nullptr;
    }
    bool popupOnScreen() const {
        eng::Rect win{0, 0, winSize().width, winSize().height};
        return win.containsPoint(centreOf(item(1001)));
    }
};

} // namespace

TEST_F(LanguagePopup, ChoosingGermanStoresItAndRebuildsTheTitleInGerman) {
    openFromTitle();
    clearSounds();
    clearHostCalls();
    driver().tap(centreOf(item(2)));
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
    EXPECT_LT(item(2)->scaleX(), 0.6f * meanScale());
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
        driver().tap(centreOf(item(5)));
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
        driver().tap(centreOf(item(1001)));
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
    driver().tap(centreOf(item(1)));
    driver().step(0.7f);
    ASSERT_NE(layer<Main_Screen>(), nullptr);
    EXPECT_EQ(LanguageID, 1);
    EXPECT_TRUE(isMainScreen);
}

TEST_F(LanguagePopup, OnlyTheFirstOfTwoQuickChoicesCounts) {
    openFromTitle();
    clearHostCalls();
    driver().tap(centreOf(item(3)));
    driver().step(0.1f);
    driver().tap(centreOf(item(7)));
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
            EXPECT_NEAR(centreOf(item(i)).x, want.x * sx, 0.01) << i;
            EXPECT_NEAR(centreOf(item(i)).y, want.y * sy, 0.01) << i;
            EXPECT_FLOAT_EQ(item(i)->scaleX(), 0.6f * m);
        }
        eng::Vec2 close = c.landscape ? eng::Vec2{815, 725} : eng::Vec2{675, 850};
        EXPECT_NEAR(centreOf(item(1001)).x, close.x * sx, 0.01);
        EXPECT_NEAR(centreOf(item(1001)).y, close.y * sy, 0.01);
        EXPECT_FLOAT_EQ(item(1001)->scaleX(), meanScale() + (c.landscape ? 1.0f : 0.0f));

        // The backdrop pops in with a bounce in landscape and shows at once in portrait.
        eng::MenuItemImage* backdrop = item(1000);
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
    const eng::Vec2 at = centreOf(item(2));
    driver().touchBegan(at);
    driver().backKey();
    driver().step(0.1f);
    ASSERT_EQ(popup(), nullptr);
    driver().touchEnded(at);
    driver().step(0.1f);
    EXPECT_EQ(LanguageID, before);
    EXPECT_FALSE(eng::UserDefault::instance().getBool("IsLocalAppLanguage"));
}
