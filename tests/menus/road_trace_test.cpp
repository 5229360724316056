// The road between scenes as the trace shows it: title, selection and a chosen style with the trace on give
// the scene lines, the voices and button sounds and the host calls in the order a player meets them; the
// menu scenes' members are found by name; two changes asked for in one frame make one.
#include "menu_fixture.h"

#include "core/trace.h"
#include "menus/hair_style_select_view.h"
#include "menus/main_screen.h"
#include "state/road.h"

#include <algorithm>

using namespace solvane;
using menutest::centreOf;

namespace {

// These tests drive the real scene changes, by taps and timed steps or by calling goTo directly,
// and then judge them by the trace lines left behind and by which layer is running. The class adds
// nothing to the fixture; the two helpers below it narrow the trace to some kinds of line and
// check their order, so unrelated lines in between do not matter. The last test needs no running
// scene and checks only the lookup from name to scene id and style.
class RoadTrace : public menutest::MenuFixture {};

// The lines of the trace that begin with one of the prefixes, in order.
std::vector<std::string> only(const std::vector<std::string>& lines,
                              std::initializer_list<const char*> prefixes) {
    std::vector<std::string> out;
    // Going through the lines on the outside keeps the trace's order. A line is added once per
    // matching prefix, so prefixes where one begins another would duplicate it.
    for (auto& l : lines)
        for (const char* p : prefixes)
            if (l.rfind(p, 0) == 0) out.push_back(l);
    return out;
}

// Whether want appears in lines in this order (other lines may come between).
bool inOrder(const std::vector<std::string>& lines, const std::vector<std::string>& want) {
    auto it = lines.begin();
    for (auto& w : want) {
        it = std::find(it, lines.end(), w);
        if (it == lines.end()) return false;
        // Stepping past the match makes each wanted line use up its own occurrence: wanting a, a
        // from a, b fails, since the second search starts at b.
        ++it;
    }
    return true;
}

} // namespace

TEST_F(RoadTrace, TitleToSelectionToAStyleReadsInOrder) {
    MENUS_NEED_PICTURES();
    open(SceneId::Title);
    driver().step(3.0f);
    auto* play = named<eng::Sprite>("playButton");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->pictureFile(), "play-button.png");
    for (const char* member : {"backgroundSprite", "characterSprite", "titleSprite", "languageButton",
                               "settingMenu", "settingButton", "soundButton", "shareButton"})
        EXPECT_NE(named(member), nullptr) << member;

    driver().tap(centreOf(play));
    driver().step(1.2f);
    ASSERT_NE(layer<Hair_Style_Select_View>(), nullptr);
    // The cards take 1.5 s to fly out, so the tap below meets the third card at rest.
    driver().step(2.0f);
    driver().tap(centreOf(named("styleCards3")));
    // The scene moves on about 2.3 s after the choice; 3 s covers that.
    driver().step(3.0f);

    auto scenes = trace("trace scene ");
    // The whole list is compared here, so an extra or repeated scene fails too.
    EXPECT_EQ(scenes,
              (std::vector<std::string>{"trace scene Main_Screen", "trace scene Hair_Style_Select_View",
                                        "trace scene Spa_view"}));
    auto all = trace();
    EXPECT_TRUE(inOrder(only(all, {"trace scene", "trace music", "trace host"}),
                        {"trace host GoogleAnalytics.sendScreen(Solvane_Main_Screen)",
                         "trace music mainscreen.mp3", "trace scene Main_Screen",
                         "trace host GoogleAnalytics.sendScreen(Solvane_Hair_Style_Select_View)",
                         "trace host EngineActivity.showInterstitialAd", "trace scene Hair_Style_Select_View",
                         "trace host GoogleAnalytics.sendScreen(Solvane_Spa_view)", "trace scene Spa_view"}));
    std::vector<std::string> effects;
    // The prefix is 12 characters long, so the search finds the space after the next word and
    // keeps what follows. File names with spaces, such as Play Button_2.mp3, stay whole.
    for (auto& l : only(all, {"trace sound "})) effects.push_back(l.substr(l.find(' ', 12) + 1));
    EXPECT_TRUE(inOrder(effects, {"solvane.mp3", "Play Button_2.mp3", "other Button_2.mp3", "Partical.mp3"}))
        << ::testing::PrintToString(effects);
    EXPECT_EQ(select_hair_style, 3);
}

TEST_F(RoadTrace, TwoChangesAskedForInOneFrameMakeOne) {
    open(SceneId::Title);
    // Opening the title may already have left scene lines, so the test compares against this
    // count.
    int scenesBefore = int(trace("trace scene ").size());
    EXPECT_TRUE(goTo(SceneId::Selection));
    EXPECT_TRUE(isSceneChangePending());
    EXPECT_FALSE(goTo(SceneId::Title)) << "a second change before the first happened is refused";
    driver().frame();
    EXPECT_FALSE(isSceneChangePending());
    EXPECT_NE(layer<Hair_Style_Select_View>(), nullptr);
    EXPECT_EQ(int(trace("trace scene ").size()), scenesBefore + 1);
    // A further frame shows that the refused change was not kept for later.
    driver().frame();
    EXPECT_NE(layer<Hair_Style_Select_View>(), nullptr);
}

TEST_F(RoadTrace, ScenesAreFoundByTheirNames) {
    struct Case {
        const char* name;
        SceneId id;
        int style;
    };
    // Only the numbered class names carry a style; the plain hair name gives 0.
    const Case cases[] = {{"title", SceneId::Title, 0},
                          {"Main_Screen", SceneId::Title, 0},
                          {"selection", SceneId::Selection, 0},
                          {"Hair_Style_Select_View", SceneId::Selection, 0},
                          {"spa", SceneId::Spa, 0},
                          {"Spa_view", SceneId::Spa, 0},
                          {"hair", SceneId::Hair, 0},
                          {"Hair_Style1_view", SceneId::Hair, 1},
                          {"Hair_Style5_view", SceneId::Hair, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneId id{};
        int style = 0;
        ASSERT_TRUE(sceneByName(c.name, id, style));
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(style, c.style);
    }
    SceneId id{};
    int style = 0;
    // Matching is exact: a number past 5, a different case or a trailing space finds nothing.
    for (const char* bad : {"", "Hair_Style6_view", "Title", "spa ", "hair_style1_view"})
        EXPECT_FALSE(sceneByName(bad, id, style)) << bad;
}
