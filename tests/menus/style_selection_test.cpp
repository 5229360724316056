// The style selection scene: the cards flying out with their captions, the attention cycle, the
// choice of a style, back (button and key), the language popup and the idle prompt.
// Depends on the menu fixture, the menu scenes and the scene that follows a choice.
#include "menu_fixture.h"

#include "state/road.h"
#include "menus/hair_style_select_view.h"
#include "menus/language_selection.h"
#include "menus/main_screen.h"

#include <cmath>
#include <map>

using namespace solvane;
using menutest::centreOf;
using menutest::idlePromptsPlayed;

namespace {

constexpr eng::Vec2 kCardPlaces[5] = {{176, 777}, {583, 777}, {384, 512}, {176, 275}, {600, 275}};

class StyleSelection : public menutest::MenuFixture {
  public: // the case tables reach these through the fixture
    void runSelection() { open(solvane::SceneId::Selection); }
    void runSelectionAtRest() {
        runSelection();
        driver().step(2.0f);
    }
    // A picture shown twice: the visible node, and the half-size touch copy behind it (z -1).
    eng::Sprite* shown(const std::string& picture, bool touchCopy) const {
        for (auto* s : menutest::spritesShowing(scene(), picture))
            if ((s->zOrder() < 0) == touchCopy) return s;
        return nullptr;
    }
    eng::Sprite* card(int style) const { return shown("style-" + std::to_string(style) + ".png", false); }
    eng::Sprite* touchCard(int style) const { return shown("style-" + std::to_string(style) + ".png", true); }
    // The captions, one per card in style order (found without the pictures).
    eng::Label* caption(int style) const {
        auto labels = menutest::nodesOf<eng::Label>(scene());
        return style <= int(labels.size()) ? labels[style - 1] : nullptr;
    }
    eng::Sprite* backButton() const { return shown("previous.png", false); }
    eng::Sprite* backRegion() const { return shown("previous.png", true); }
    eng::Sprite* languageButton() const { return sprite("multi_btn1.png"); }
};

} // namespace

TEST_F(StyleSelection, CardsFlyOutAndTouchingStyleTwoLeadsOn) {
    MENUS_NEED_PICTURES();
    runSelection();
    EXPECT_EQ(hostCallCount("GoogleAnalytics.sendScreen(Solvane_Hair_Style_Select_View)"), 1);
    EXPECT_EQ(hostCallCount("EngineActivity.showInterstitialAd"), 1);
    EXPECT_FLOAT_EQ(eng::AudioEngine::instance().backgroundMusicVolume(), 0.2f);

    // The five cards grow out of the centre to their places in 1.5 s, captions in red.
    EXPECT_LT(card(1)->scaleX(), 0.1f);
    driver().step(1.5f);
    for (int style = 1; style <= 5; ++style) {
        SCOPED_TRACE(style);
        EXPECT_NEAR(card(style)->position().x, kCardPlaces[style - 1].x, 0.01);
        EXPECT_NEAR(card(style)->position().y, kCardPlaces[style - 1].y, 0.01);
        EXPECT_FLOAT_EQ(card(style)->scaleX(), 1.0f);
        EXPECT_FLOAT_EQ(touchCard(style)->scaleX(), 0.5f);
        EXPECT_EQ(caption(style)->string(), "Hair Style " + std::to_string(style));
        EXPECT_EQ(caption(style)->color(), (eng::Color3B{255, 0, 0}));
    }

    clearSounds();
    driver().tap(centreOf(card(2)));
    EXPECT_EQ(select_hair_style, 2);
    EXPECT_EQ(timesPlayed("other Button_2.mp3"), 1);
    EXPECT_EQ(timesPlayed("Partical.mp3"), 1);
    auto* sparkles = menutest::nodesOf<eng::ParticleSystem>(scene()).front();
    EXPECT_TRUE(sparkles->isActive());
    EXPECT_EQ(sparkles->position(), card(2)->position());

    // The chosen card flies to the centre and bounces while the others shrink away.
    driver().step(1.6f);
    EXPECT_NEAR(card(2)->position().x, 384, 0.01);
    EXPECT_NEAR(card(2)->position().y, 512, 0.01);
    EXPECT_FLOAT_EQ(card(1)->scaleX(), 0.0f);
    EXPECT_GT(card(2)->scaleX(), 1.05f) << "bouncing";
    driver().tap(centreOf(card(2)));
    EXPECT_EQ(timesPlayed("Partical.mp3"), 1) << "touches stay off after the choice";

    // About 2.3 s after the choice the game goes on, or stays while there is no scene to go to.
    driver().step(1.0f);
    if (layer<Hair_Style_Select_View>()) {
        EXPECT_TRUE(log.contains("spa scene not available yet"));
    } else {
        EXPECT_EQ(layer<Main_Screen>(), nullptr);
    }
    EXPECT_EQ(select_hair_style, 2);
}

TEST_F(StyleSelection, CaptionsFollowTheLanguage) {
    struct Case {
        int language;
        const char* styleThree;
        float size;
    };
    const Case cases[] = {
        {0, "发型 3", 30},          {1, "Modèle de cheveux 3", 20},  {3, "Estilo de pelo 3", 25},
        {6, "ヘアースタイル3", 20}, {7, "Stijl 3 van het haar", 20}, {8, "3 الشعر نمط", 30},
        {10, "Hair Style 3", 30},   {11, "Hair_Style-3", 30},        {-1, "Hair_Style-3", 30},
        {54, "Hair_Style-3", 30}, // a device index the language decision never mapped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        start(768, 1024);
        LanguageID = c.language;
        runSelection();
        ASSERT_NE(caption(3), nullptr);
        EXPECT_EQ(caption(3)->string(), c.styleThree);
        for (int style = 1; style <= 5; ++style) EXPECT_FLOAT_EQ(caption(style)->fontSize(), c.size);
        EXPECT_EQ(caption(3)->fontName(), "xeranda");
        EXPECT_EQ(hostCallCount("Solvane.call_multilang(" + std::to_string(c.language) + ")"), 1);
        EXPECT_EQ(log.contains("has no captions"), c.language < 0 || c.language > 10);
        log.clear();
    }
}

TEST_F(StyleSelection, BackAndLanguageRegionsSitFiftyUnitsBelowTheirButtons) {
    MENUS_NEED_PICTURES();
    struct Case {
        const char* name;
        std::function<eng::Vec2(StyleSelection&)> at;
        bool back, language;
    };
    auto regionOf = [](StyleSelection& s, bool back) {
        return menutest::worldBox(back ? s.backRegion() : s.languageButton());
    };
    const Case cases[] = {
        {"just above the drawn back button",
         [](StyleSelection& s) {
             auto b = menutest::worldBox(s.backButton());
             return eng::Vec2{b.midX(), b.maxY() + 2};
         },
         false, false},
        {"just below the drawn back button",
         [](StyleSelection& s) {
             auto b = menutest::worldBox(s.backButton());
             return eng::Vec2{b.midX(), b.minY() - 2};
         },
         true, false},
        {"top of the back region as drawn",
         [&](StyleSelection& s) {
             auto b = regionOf(s, true);
             return eng::Vec2{b.midX(), b.maxY() - 45};
         },
         false, false},
        {"bottom of the back region, moved down",
         [&](StyleSelection& s) {
             auto b = regionOf(s, true);
             return eng::Vec2{b.midX(), b.minY() - 45};
         },
         true, false},
        {"top of the language button as drawn",
         [&](StyleSelection& s) {
             auto b = regionOf(s, false);
             return eng::Vec2{b.midX(), b.maxY() - 45};
         },
         false, false},
        {"just below the drawn language button",
         [&](StyleSelection& s) {
             auto b = regionOf(s, false);
             return eng::Vec2{b.midX(), b.minY() - 2};
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(768, 1024);
        runSelectionAtRest();
        driver().tap(c.at(*this));
        EXPECT_EQ(select_hair_style == -1, c.back);
        EXPECT_EQ(lang_LevelScreen.get() != nullptr, c.language);
        driver().step(1.1f);
        EXPECT_EQ(layer<Main_Screen>() != nullptr, c.back) << "back leads to the title one second later";
    }
}

TEST_F(StyleSelection, AttentionCycleStartsWithTheMiddleCard) {
    MENUS_NEED_PICTURES();
    runSelection();
    // The first moment each node starts turning in the cycle (the buttons are still turning in until 2 s).
    std::map<std::string, float> firstTurn;
    auto note = [&](const std::string& name, eng::Node* n, float t, bool turning) {
        if (turning && !firstTurn.count(name)) firstTurn[name] = t;
    };
    for (int f = 2; f <= 17 * 60; ++f) {
        driver().frame();
        const float t = f / 60.0f;
        for (int style = 1; style <= 5; ++style)
            note("card " + std::to_string(style), card(style), t, std::fabs(card(style)->rotation()) > 0.5f);
        if (t > 2.1f) {
            note("back", backButton(), t, backButton()->numberOfRunningActions() > 0);
            note("language", languageButton(), t, languageButton()->numberOfRunningActions() > 0);
        }
    }
    // Card wiggles start 1.2 s after their tick (a short wait and the scale come first).
    const std::pair<const char*, float> expected[] = {
        {"card 3", 3.2f},    {"card 4", 5.2f},  {"card 5", 7.2f}, {"back", 8.0f},
        {"language", 10.0f}, {"card 1", 13.2f}, {"card 2", 15.2f}};
    for (auto [name, t] : expected) {
        ASSERT_TRUE(firstTurn.count(name)) << name;
        EXPECT_NEAR(firstTurn[name], t, 0.05) << name;
    }
}

TEST_F(StyleSelection, BackKeyClosesThePopupFirstThenLeavesForTheTitle) {
    MENUS_NEED_PICTURES();
    runSelectionAtRest();
    driver().tap(centreOf(languageButton()) - eng::Vec2{0, 20});
    ASSERT_NE(lang_LevelScreen.get(), nullptr);
    EXPECT_TRUE(log.contains("multilang"));
    EXPECT_EQ(flag_set, 0);
    clearHostCalls();

    driver().backKey();
    EXPECT_EQ(lang_LevelScreen.get(), nullptr) << "the popup is removed";
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"Solvane.showMore"}));
    driver().step(0.5f);
    EXPECT_NE(layer<Hair_Style_Select_View>(), nullptr) << "the scene stays";

    clearSounds();
    clearHostCalls();
    driver().backKey();
    driver().backKey(); // a second press before the swap builds no second title
    auto& events = eng::AudioEngine::instance().events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].kind, eng::AudioEvent::EffectStopAll);
    EXPECT_EQ(events[1].file, "other Button_2.mp3");
    driver().frame();
    EXPECT_NE(layer<Main_Screen>(), nullptr) << "the title at once";
    EXPECT_EQ(hostCallCount("GoogleAnalytics.sendScreen(Solvane_Main_Screen)"), 1);
}

TEST_F(StyleSelection, OpeningThePopupSilencesTheIdlePromptForGood) {
    MENUS_NEED_PICTURES();
    struct Case {
        const char* name;
        bool openPopup;
        int music;
        int prompts;
    };
    const Case cases[] = {
        {"nothing touched", false, 1, 2},
        {"popup opened and closed", true, 1, 0},
        {"sound off", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(768, 1024);
        music = c.music;
        runSelectionAtRest();
        if (c.openPopup) {
            driver().tap(centreOf(languageButton()) - eng::Vec2{0, 20});
            ASSERT_NE(lang_LevelScreen.get(), nullptr);
            driver().step(0.5f);
            auto closes = menutest::nodesOf<eng::MenuItemImage>(lang_LevelScreen.get());
            for (auto* i : closes)
                if (i->tag() == 1001) driver().tapNode(i);
            ASSERT_FALSE(isMultiLanguagePopupOpen);
        }
        clearSounds();
        driver().step(99.0f);
        EXPECT_EQ(idlePromptsPlayed(), c.prompts);
    }
}

// The choice decides where Display_view goes: a style to the spa, back to the title, nothing to nowhere.
TEST_F(StyleSelection, TheChoiceDecidesTheNextScene) {
    struct Case {
        int choice;
        const char* next; // the class name of the scene that follows, null for staying
    };
    const Case cases[] = {{4, "Spa_view"}, {1, "Spa_view"}, {-1, "Main_Screen"}, {0, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        runSelectionAtRest();
        select_hair_style = c.choice;
        log.clear();
        layer<Hair_Style_Select_View>()->Display_view();
        driver().frame();
        auto scenes = trace("trace scene ");
        if (c.next) {
            EXPECT_EQ(scenes, std::vector<std::string>{std::string("trace scene ") + c.next});
        } else {
            EXPECT_TRUE(scenes.empty());
            EXPECT_NE(layer<Hair_Style_Select_View>(), nullptr);
        }
    }
}

// Every card leads to its own style, found by its member name as a player finds it by its picture.
TEST_F(StyleSelection, EveryCardChoosesItsOwnStyle) {
    MENUS_NEED_PICTURES();
    for (int style = 1; style <= 5; ++style) {
        SCOPED_TRACE("card " + std::to_string(style));
        select_hair_style = 0;
        runSelectionAtRest();
        auto* chosen = named<eng::Sprite>("styleCards" + std::to_string(style));
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->pictureFile(), "style-" + std::to_string(style) + ".png");
        EXPECT_EQ(named("styleTouchCards" + std::to_string(style))->parent(), chosen->parent());
        driver().tap(centreOf(chosen));
        EXPECT_EQ(select_hair_style, style);
        driver().step(1.6f);
        EXPECT_NEAR(chosen->position().x, 384, 0.01) << "the chosen card flies to the centre";
        for (int other = 1; other <= 5; ++other) {
            if (other == style) continue;
            EXPECT_FLOAT_EQ(named("styleCards" + std::to_string(other))->scaleX(), 0.0f);
        }
    }
}

namespace {

// The caption ribbon of a card picture, card-local: the run of light pixels across the row 84 points
// above the bottom edge, where the captions sit.
struct Span {
    float left = 0, right = 0;
};
Span ribbonOf(const std::string& picture) {
    const eng::Image img = menutest::readPng(eng::FileUtils::instance().fullPathForFilename(picture));
    Span best;
    if (img.empty()) return best;
    const int row = img.height - 84;
    for (int x = 0; x < img.width;) {
        auto light = [&](int at) {
            const eng::Color4B p = img.pixel(at, row);
            return p.a > 200 && p.r > 245 && p.g > 225 && p.b > 240; // white to pale pink, not the cream card
        };
        int end = x;
        while (end < img.width && light(end)) ++end;
        if (float(end - x) > best.right - best.left) best = {float(x), float(end)};
        x = end + 1;
    }
    return best;
}

} // namespace

// Every caption of every language, the long French and Hindi ones included, stays on its card's ribbon
// at each card scale the scene shows: cards at rest on windows of several shapes, and the chosen card
// at the top of its bounce.
TEST_F(StyleSelection, EveryCaptionFitsItsRibbonAtEveryCardScale) {
    MENUS_NEED_PICTURES();
    const eng::Size windows[] = {{768, 1024}, {576, 768}, {1536, 2048}, {1024, 768}, {480, 854}};
    for (eng::Size window : windows) {
        for (int language = 0; language <= kLanguageCount; ++language) {
            SCOPED_TRACE(testing::Message()
                         << window.width << "x" << window.height << " language " << language);
            start(int(window.width), int(window.height));
            LanguageID = language;
            runSelectionAtRest();
            auto fits = [&](int style) {
                eng::Sprite* c = card(style);
                const Span ribbon = ribbonOf(c->pictureFile());
                ASSERT_GT(ribbon.right - ribbon.left, 150) << "no ribbon found on " << c->pictureFile();
                const eng::Rect box = menutest::worldBox(caption(style));
                const float left = c->convertToWorldSpace({ribbon.left, 84}).x;
                const float right = c->convertToWorldSpace({ribbon.right, 84}).x;
                EXPECT_GE(box.minX(), left) << caption(style)->string();
                EXPECT_LE(box.maxX(), right) << caption(style)->string();
                EXPECT_GT(caption(style)->drawnFontSize(), caption(style)->fontSize() * 0.6f);
            };
            for (int style = 1; style <= 5; ++style) fits(style);
            // Style 2 chosen: it gathers at the centre, then swells to 1.2 times the mean scale.
            driver().tap(centreOf(card(2)));
            driver().step(1.3f + 0.2f + 0.2f);
            EXPECT_GT(card(2)->scaleX(), 1.1f * meanScale());
            fits(2);
        }
    }
}
