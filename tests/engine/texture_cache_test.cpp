// The texture cache across scene changes and within a scene: the pictures only the old scene showed are
// dropped with it, those the new scene shows (or something else still holds) stay decoded once, and a
// picture swapped out mid-scene goes once it has been idle for a while.
#include "core/director.h"
#include "core/layer.h"
#include "core/render_texture.h"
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

// Within a scene: a picture a sprite swapped for another stays decoded for a while (a swap back finds
// it), and goes once nothing but the cache has held it for that long.
TEST(TextureCache, APictureSwappedOutGoesOnceIdleForAWhile) {
    testsupport::HeadlessEngine engine;
    auto& d = Director::instance();
    auto& cache = d.textureCache();
    cache.removeAllTextures();
    auto scene = sceneShowing({"Main_Screenbg.png"});
    auto sprite = Sprite::create("play-button.png");
    scene->addChild(sprite);
    d.runWithScene(scene);
    engine.driver.frame();
    ASSERT_EQ(cache.size(), 2u) << "needs the generated asset pack";
    Texture* button = cache.addImage("play-button.png");

    sprite->setTextureFile("multi_btn1.png");
    for (int i = 0; i < 60; ++i) engine.driver.frame();
    EXPECT_EQ(cache.size(), 3u) << "swapped out a second ago: still there";
    sprite->setTextureFile("play-button.png");
    EXPECT_EQ(sprite->texture(), button) << "swapped back: the same picture, not decoded again";

    for (int i = 0; i < 200; ++i) engine.driver.frame();
    EXPECT_EQ(cache.size(), 2u) << "the button swapped out for over two seconds is gone";
    EXPECT_EQ(sprite->texture(), button);
    d.reset();
}

// What the software device says its pictures take: a picture decoded ahead counts as such until its
// first draw uploads it, then as a picture; a render target as a target; each goes from the count with
// its texture.
TEST(TextureCache, TheDeviceCountsWhatItsPicturesAndTargetsTake) {
    testsupport::HeadlessEngine engine;
    auto& d = Director::instance();
    auto& cache = d.textureCache();
    cache.removeAllTextures();
    engine.device()->setDecodeAhead(true);
    const RenderDevice::Memory before = engine.device()->memoryUse();
    EXPECT_EQ(before.screen, size_t(768) * 1024 * 4);

    auto sprite = Sprite::create("Main_Screenbg.png");
    ASSERT_TRUE(sprite->texture()) << "needs the generated asset pack";
    const size_t bytes = size_t(sprite->texture()->width()) * size_t(sprite->texture()->height()) * 4;
    RenderDevice::Memory m = engine.device()->memoryUse();
    EXPECT_EQ(m.waiting - before.waiting, bytes) << "decoding ahead, not drawn yet";
    EXPECT_EQ(m.pictures, before.pictures);

    auto scene = Scene::create();
    scene->addChild(sprite);
    auto target = RenderTexture::create(64, 32);
    d.runWithScene(scene);
    engine.driver.frame();
    m = engine.device()->memoryUse();
    EXPECT_EQ(m.waiting, before.waiting) << "uploaded at its first draw";
    EXPECT_EQ(m.pictures - before.pictures, bytes);
    EXPECT_EQ(m.targets - before.targets, size_t(64) * 32 * 4);

    target = nullptr;
    d.replaceScene(Scene::create());
    sprite = nullptr;
    scene = nullptr;
    engine.driver.frame();
    m = engine.device()->memoryUse();
    EXPECT_EQ(m.pictures, before.pictures);
    EXPECT_EQ(m.targets, before.targets);
    engine.device()->setDecodeAhead(false);
    d.reset();
}
