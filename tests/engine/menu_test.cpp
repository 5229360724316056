// Menus take touches that begin on their visible, enabled items before any layer sees them, and
// activate an item when the touch ends on it; handlers may tear the tree down mid-dispatch.
#include "core/layer.h"
#include "core/menu.h"
#include "support/headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace eng;

namespace {

struct RecordingLayer : Layer {
    std::vector<std::string> events;
    void onTouchesBegan(const std::vector<Touch*>& t) override { events.push_back("began"); }
    void onTouchesMoved(const std::vector<Touch*>& t) override { events.push_back("moved"); }
    void onTouchesEnded(const std::vector<Touch*>& t) override { events.push_back("ended"); }
};

struct MenuFixture : ::testing::Test {
    testsupport::HeadlessEngine engine;
    RefPtr<Scene> scene = Scene::create();
    RecordingLayer* layer = nullptr;
    Menu* menu = nullptr;
    MenuItemImage* item = nullptr;
    int activations = 0;

    void SetUp() override {
        layer = scene->addChild(makeRef<RecordingLayer>());
        layer->setTouchEnabled(true);
        auto it = MenuItemImage::create("", "", [this](MenuItemImage*) { ++activations; });
        it->setContentSize({100, 100});
        item = it.get();
        menu = layer->addChild(Menu::create({it}));
        menu->setPosition(200, 300); // the item's centre is at (200, 300) in the world
        Director::instance().runWithScene(scene);
    }
};

} // namespace

TEST_F(MenuFixture, TouchOnItemIsSwallowedAndActivatesOnEnd) {
    engine.driver.touchBegan({210, 310});
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(activations, 0);
    engine.driver.touchEnded({210, 310});
    EXPECT_EQ(activations, 1);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(layer->events.empty()) << "the layer saw a touch the menu took";
}

TEST_F(MenuFixture, TouchLeavingTheItemDoesNotActivate) {
    engine.driver.touchBegan({200, 300});
    engine.driver.touchMoved({600, 800});
    EXPECT_FALSE(item->isSelected());
    engine.driver.touchEnded({600, 800});
    EXPECT_EQ(activations, 0);
    EXPECT_TRUE(layer->events.empty());
}

TEST_F(MenuFixture, TouchesTheMenuCannotTakeGoToLayers) {
    struct Case {
        const char* name;
        std::function<void(MenuFixture&)> setup;
    };
    const Case cases[] = {
        {"outside the item", [](MenuFixture&) {}},
        {"disabled item", [](MenuFixture& f) { f.item->setEnabled(false); }},
        {"hidden item", [](MenuFixture& f) { f.item->setVisible(false); }},
        {"hidden ancestor", [](MenuFixture& f) { f.layer->setVisible(false); }},
        {"disabled menu", [](MenuFixture& f) { f.menu->setEnabled(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        item->setEnabled(true);
        item->setVisible(true);
        layer->setVisible(true);
        menu->setEnabled(true);
        layer->events.clear();
        c.setup(*this);
        Vec2 p = std::string(c.name) == "outside the item" ? Vec2{500, 500} : Vec2{200, 300};
        engine.driver.touchBegan(p);
        engine.driver.touchEnded(p);
        EXPECT_EQ(layer->events, (std::vector<std::string>{"began", "ended"}));
        EXPECT_EQ(activations, 0);
    }
}

TEST_F(MenuFixture, HandlerThatRemovesItsOwnMenuAndReplacesTheScene) {
    auto popup = Layer::create();
    auto doomed = MenuItemImage::create("", "", [&](MenuItemImage* self) {
        self->parent()->removeFromParent();
        Director::instance().replaceScene(Scene::create());
    });
    doomed->setContentSize({50, 50});
    auto* popupLayer = layer->addChild(popup, 100);
    auto* m = popupLayer->addChild(Menu::create({doomed}));
    m->setPosition(600, 600);
    engine.driver.touchBegan({600, 600});
    engine.driver.touchEnded({600, 600});
    EXPECT_EQ(popupLayer->children().size(), 0u);
    engine.driver.frame();
    EXPECT_NE(Director::instance().runningScene(), scene.get());
}

TEST_F(MenuFixture, TopMostMenuTakesTheTouch) {
    int top = 0;
    auto over = MenuItemImage::create("", "", [&](MenuItemImage*) { ++top; });
    over->setContentSize({100, 100});
    auto* m = layer->addChild(Menu::create({over}), 10);
    m->setPosition(200, 300);
    engine.driver.tap({200, 300});
    EXPECT_EQ(top, 1);
    EXPECT_EQ(activations, 0);
}

TEST_F(MenuFixture, LayerThatRemovesAnotherLayerDuringDispatch) {
    struct Remover : Layer {
        Node* victim = nullptr;
        void onTouchesBegan(const std::vector<Touch*>&) override {
            if (victim) victim->removeFromParent();
            victim = nullptr;
        }
    };
    auto* remover = scene->addChild(makeRef<Remover>(), 50);
    remover->setTouchEnabled(true);
    remover->victim = layer;
    RefPtr<RecordingLayer> keep(layer);
    engine.driver.touchBegan({500, 500});
    engine.driver.touchEnded({500, 500});
    // The removed layer is no longer running and must not hear the touch.
    EXPECT_EQ(keep->parent(), nullptr);
    EXPECT_TRUE(keep->events.empty());
}

// An item fires only when the finger lifts on it while it can still be touched there.
TEST_F(MenuFixture, ReleaseFiresOnlyWhereTheFingerLiftsOnAUsableItem) {
    struct Case {
        const char* name;
        Vec2 lift;
        std::function<void(MenuFixture&)> beforeLift;
        int activations;
    };
    const Case cases[] = {
        {"lifted on the item", {230, 330}, [](MenuFixture&) {}, 1},
        {"lifted elsewhere with no move between", {600, 800}, [](MenuFixture&) {}, 0},
        {"lifted just outside the item's edge", {251, 300}, [](MenuFixture&) {}, 0},
        {"item disabled under the finger", {200, 300}, [](MenuFixture& f) { f.item->setEnabled(false); }, 0},
        {"item hidden under the finger", {200, 300}, [](MenuFixture& f) { f.item->setVisible(false); }, 0},
        {"menu hidden under the finger", {200, 300}, [](MenuFixture& f) { f.menu->setVisible(false); }, 0},
        {"menu disabled under the finger", {200, 300}, [](MenuFixture& f) { f.menu->setEnabled(false); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        item->setEnabled(true);
        item->setVisible(true);
        menu->setVisible(true);
        menu->setEnabled(true);
        activations = 0;
        engine.driver.touchBegan({200, 300});
        ASSERT_TRUE(item->isSelected());
        c.beforeLift(*this);
        engine.driver.touchEnded(c.lift);
        EXPECT_EQ(activations, c.activations);
        EXPECT_FALSE(item->isSelected());
    }
}

// A finger held on an item while its menu leaves the scene (a popup closed by the back key, a scene
// replaced): lifting it there activates nothing, since the item's owner may be gone.
TEST_F(MenuFixture, AMenuThatLeftTheSceneDuringATouchActivatesNothing) {
    struct Case {
        const char* label;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"menu removed", [this] { layer->removeChild(menu, true); }},
        {"owner layer removed", [this] { scene->removeChild(layer, true); }},
        {"scene replaced", [] { Director::instance().replaceScene(Scene::create()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        scene = Scene::create();
        activations = 0;
        SetUp();
        engine.driver.frame();
        engine.driver.touchBegan({200, 300});
        ASSERT_TRUE(item->isSelected());
        c.leave();
        engine.driver.frame();
        engine.driver.touchMoved({201, 301});
        engine.driver.touchEnded({201, 301});
        EXPECT_EQ(activations, 0);
    }
}

// A modal layer added over the menu's layer takes every new touch from it and from the menu, wherever
// the touch lands; a touch already down when it opened still ends where it began; the back key still
// reaches the layers beneath. Hidden or switched off, it gives them their touches back.
TEST_F(MenuFixture, AModalLayerTakesNewTouchesFromEverythingBeneathIt) {
    struct KeyLayer : RecordingLayer {
        int backKeys = 0;
        void onKeyBackClicked() override { ++backKeys; }
    };
    auto* keys = scene->addChild(makeRef<KeyLayer>(), -1);
    keys->setKeypadEnabled(true);
    keys->setTouchEnabled(true);

    engine.driver.touchBegan({500, 500}); // down before the popup opens
    auto* popup = scene->addChild(makeRef<RecordingLayer>(), 10);
    popup->setTouchEnabled(true);
    popup->setModal(true);
    engine.driver.touchEnded({500, 500});
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began", "ended"}));

    engine.driver.tap({200, 300}); // on the menu's item
    engine.driver.tap({600, 800}); // on the layer
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(layer->events.size(), 2u) << "the layer beneath saw a touch that began on the popup";
    EXPECT_EQ(std::count(keys->events.begin(), keys->events.end(), "began"), 1)
        << "only the touch from before";
    EXPECT_EQ(std::count(popup->events.begin(), popup->events.end(), "began"), 2);
    engine.driver.backKey();
    EXPECT_EQ(keys->backKeys, 1);

    for (bool hide : {true, false}) {
        if (hide)
            popup->setVisible(false);
        else {
            popup->setVisible(true);
            popup->setModal(false);
        }
        const int before = activations;
        engine.driver.tap({200, 300});
        EXPECT_EQ(activations, before + 1) << (hide ? "hidden" : "switched off");
    }
}

// The dispatcher keeps its list of menus and layers between touches; every change of the tree between
// two touches must show in the next one. The steps build on each other.
TEST_F(MenuFixture, TouchTargetsFollowTheTreeBetweenTouches) {
    engine.driver.tap({500, 500}); // the dispatcher's list is built
    auto over = MenuItemImage::create("", "", [](MenuItemImage*) {});
    over->setContentSize({100, 100});
    RefPtr<Menu> overMenu = Menu::create({over});
    overMenu->setPosition(200, 300);
    auto layerAt = [](Node* parent, int z) {
        auto* l = parent->addChild(makeRef<RecordingLayer>(), z);
        l->setTouchEnabled(true);
        return l;
    };
    RecordingLayer* added = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        int activationsAfter; // after a tap on the item
        bool layerHearsItemTap;
    };
    const Step steps[] = {
        {"a layer added", [&] { added = layerAt(scene.get(), 0); }, 1, false},
        {"a layer added deep in the tree", [&] { added = layerAt(layer->addChild(Node::create()), 0); }, 2,
         false},
        {"a menu added over the old one", [&] { layer->addChild(overMenu, 10); }, 2, false},
        {"the old menu raised above it", [&] { menu->setZOrder(20); }, 3, false},
        {"both menus removed", [&] { menu->removeFromParent(), overMenu->removeFromParent(); }, 3, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        layer->events.clear();
        engine.driver.tap({200, 300});
        EXPECT_EQ(activations, step.activationsAfter);
        EXPECT_EQ(!layer->events.empty(), step.layerHearsItemTap);
        added->events.clear();
        engine.driver.tap({500, 500});
        EXPECT_EQ(added->events, (std::vector<std::string>{"began", "ended"})) << "the added layer hears";
    }
}
