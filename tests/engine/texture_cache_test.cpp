// The texture cache across scene changes: the pictures only the old scene showed are dropped with it,
// those the new scene shows (or something else still holds) stay decoded once.
#include "core/director.h"
#include "core/layer.h"
#include "core/sprite.h"
#include "support/headless.h"
#include "support/pack.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

RefPtr<Scene> sceneShowing(std::initializer_list<const char*> pictures) {
    auto scene = Scene::create();
    for (const char* p : pictures) scene->addChild(Sprite::create(p));
    return scene;
}

} // namespace

TEST(TextureCache, ASceneChangeDropsWhatOnlyTheOldSceneShowed) {
    testsupport::HeadlessEngine engine;
    auto& d = Director::instance();
    auto& cache = d.textureCache();
    cache.removeAllTextures();
    d.runWithScene(sceneShowing({"Main_Screenbg.png", "play-button.png"}));
    engine.driver.frame();
    ASSERT_EQ(cache.size(), 2u) << "needs the generated asset pack";
    // Kept by a node outside any scene (a test, a popup made ahead).
    RefPtr<Sprite> kept = Sprite::create("multi_btn1.png");
    Texture* background = cache.addImage("Main_Screenbg.png");

    d.replaceScene(sceneShowing({"Main_Screenbg.png", "Hair_design_bg.png"}));
    engine.driver.frame();
    EXPECT_EQ(cache.size(), 3u) << "the two backgrounds and the kept button; the play button is gone";
    EXPECT_EQ(cache.addImage("Main_Screenbg.png"), background) << "shown by both scenes: decoded once";
    EXPECT_EQ(cache.size(), 3u);

    kept = nullptr;
    d.replaceScene(sceneShowing({}));
    engine.driver.frame();
    EXPECT_EQ(cache.size(), 0u);
    d.reset();
}
