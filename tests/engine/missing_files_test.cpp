// Missing and broken pictures and fonts: one clear log line each and an empty node; nothing crashes.
#include "core/files.h"
#include "core/label.h"
#include "core/layer.h"
#include "core/render_texture.h"
#include "core/menu.h"
#include "core/sprite.h"
#include "support/headless.h"
#include "support/pack.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace eng;

TEST(MissingFiles, MissingOrBrokenPictureGivesAnEmptySpriteAndOneLogLine) {
    testsupport::HeadlessEngine engine;
    std::string dir = testsupport::freshDir("assets");
    std::ofstream(dir + "broken.png") << "this is not a picture";
    FileUtils::instance().setSearchPaths({dir});
    for (const char* name : {"nothing-here.png", "broken.png"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        auto a = Sprite::create(name);
        auto b = Sprite::create(name);
        EXPECT_EQ(a->contentSize(), Size());
        EXPECT_EQ(a->texture(), nullptr);
        EXPECT_EQ(log.count(name), 1) << "reported once per name, not per use";
        // An empty sprite still draws (nothing) and can be swapped later.
        auto scene = Scene::create();
        scene->addChild(a);
        Director::instance().runWithScene(scene);
        engine.driver.frame();
        Director::instance().reset();
    }
}

// A picture the pack lists in picture-sizes.tsv is replaced, missing or broken, by a visible placeholder
// of the listed size: a button made of it can still be seen and touched. One log line says so.
TEST(MissingFiles, APictureThePackListsGetsAVisiblePlaceholderOfItsSize) {
    testsupport::HeadlessEngine engine(200, 200);
    Director::instance().setDesignResolutionSize({200, 200});
    std::string dir = testsupport::freshDir("assets");
    std::ofstream(dir + "picture-sizes.tsv") << "tool.png\t120\t80\nbroken-tool.png\t60\t150\nbad row\n"
                                             << "giant.png\t100000\t5\n";
    std::ofstream(dir + "broken-tool.png") << "this is not a picture";
    FileUtils::instance().setSearchPaths({dir});
    struct Case {
        const char* name;
        Size size; // empty: no placeholder
        const char* line;
    };
    const Case cases[] = {
        {"tool.png", {120, 80}, "\"tool.png\" is missing; a placeholder of its size stands in"},
        {"broken-tool.png",
         {60, 150},
         "\"broken-tool.png\" cannot be decoded; a placeholder of its size stands in"},
        {"giant.png", {}, "\"giant.png\" is missing"},
        {"unlisted.png", {}, "\"unlisted.png\" is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        int touched = 0;
        auto item = MenuItemImage::create(c.name, c.name, [&touched](MenuItemImage*) { ++touched; });
        EXPECT_EQ(item->contentSize(), c.size);
        EXPECT_EQ(log.count(c.line), 1);
        EXPECT_EQ(log.lines().size(), 1u);
        auto scene = Scene::create();
        auto* layer = scene->addChild(Layer::create());
        layer->setTouchEnabled(true);
        layer->addChild(Menu::create({item}))->setPosition(100, 100);
        Director::instance().runWithScene(scene);
        engine.driver.frame();
        engine.driver.tap({120, 90}); // off the centre, within both placeholders
        EXPECT_EQ(touched, c.size.width > 0 ? 1 : 0);
        // The placeholder shows: its frame's colour at its edge.
        Image screen = Director::instance().renderDevice()->readScreen();
        const Color4B edge = screen.pixel(100 - int(c.size.width) / 2 + 1, 100);
        if (c.size.width > 0) {
            EXPECT_GT(edge.r, 150);
            EXPECT_LT(edge.g, 60);
        }
        Director::instance().reset();
        // Used again after the cache let it go: the same placeholder, no new line.
        Director::instance().textureCache().removeUnusedTextures();
        EXPECT_EQ(Sprite::create(c.name)->contentSize(), c.size);
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

// Damaged copies of a real picture: cut short anywhere (the PNG reader would otherwise go round its
// last chunk for ever), a header claiming a picture of gigabytes, formats the pack never uses whose
// readers trust the file's sizes. Each is refused at once with one log line.
TEST(MissingFiles, DamagedPicturesAreRefusedWithOneLogLine) {
    testsupport::HeadlessEngine engine;
    auto real = FileUtils::instance().readAsset("Arrow_down.png");
    ASSERT_TRUE(real) << "the pack's Arrow_down.png";
    ASSERT_NE(Director::instance().textureCache().addImage("Arrow_down.png"), nullptr);
    std::vector<uint8_t> huge = *real;
    huge[16] = huge[17] = 0x7f; // width 2 billion
    const std::string xcf = std::string("gimp xcf ") + std::string(40, '\0');
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"huge.png", huge},
        {"gimp.xcf.png", std::vector<uint8_t>(xcf.begin(), xcf.end())},
        {"empty.png", {}},
    };
    for (size_t cut : {size_t(8), size_t(30), real->size() / 2, real->size() - 13, real->size() - 1})
        cases.push_back({"cut-" + std::to_string(cut) + ".png", {real->begin(), real->begin() + long(cut)}});
    std::string dir = testsupport::freshDir("assets");
    for (const Case& c : cases)
        std::ofstream(dir + c.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
    FileUtils::instance().setSearchPaths({dir});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(Director::instance().textureCache().addImage(c.name), nullptr);
        EXPECT_EQ(log.count(c.name), 1);
    }
}

// Emptying the cache lets a missing or broken picture be tried again, but it is not reported again.
TEST(MissingFiles, AFailedPictureIsReportedOnceEvenAfterTheCacheWasEmptied) {
    testsupport::HeadlessEngine engine;
    std::string dir = testsupport::freshDir("assets");
    std::ofstream(dir + "broken-again.png") << "this is not a picture";
    FileUtils::instance().setSearchPaths({dir});
    auto& cache = Director::instance().textureCache();
    for (const char* name : {"missing-again.png", "broken-again.png"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(cache.addImage(name), nullptr);
            cache.removeAllTextures();
        }
        EXPECT_EQ(log.count(name), 1);
    }
}

TEST(MissingFiles, PictureSwapToAMissingPictureKeepsTheOldOne) {
    testsupport::HeadlessEngine engine;
    std::string dir = testsupport::freshDir("assets");
    FileUtils::instance().setSearchPaths({dir});
    Image img{3, 2, std::vector<uint8_t>(3 * 2 * 4, 255)};
    ASSERT_TRUE(writePng(img, dir + "small.png"));
    Image big{7, 5, std::vector<uint8_t>(7 * 5 * 4, 255)};
    ASSERT_TRUE(writePng(big, dir + "big.png"));
    auto s = Sprite::create("small.png");
    EXPECT_EQ(s->contentSize(), Size(3, 2));
    EXPECT_TRUE(s->setTextureFile("big.png"));
    EXPECT_EQ(s->contentSize(), Size(7, 5)) << "a swap takes the new picture's size";
    EXPECT_FALSE(s->setTextureFile("gone.png"));
    EXPECT_EQ(s->contentSize(), Size(7, 5));
    EXPECT_EQ(s->pictureFile(), "big.png");
}

TEST(MissingFiles, MissingFontGivesAnEmptyLabel) {
    testsupport::HeadlessEngine engine;
    FileUtils::instance().setSearchPaths({testsupport::freshDir("assets")});
    LogCapture log;
    auto l = Label::create("Hair Style 1", "no-such-font", 30);
    EXPECT_EQ(l->contentSize(), Size());
    EXPECT_TRUE(log.contains("no-such-font"));
}

// A chain naming a file the pack lacks draws with the files it has; a character none of them has shows
// as the font's box. Each is reported once, however many labels meet it.
TEST(MissingFiles, FontChainWithAMissingFileAndACharacterNoFileHas) {
    testsupport::HeadlessEngine engine;
    const std::string latin = testsupport::packPath("xeranda.ttf");
    ASSERT_TRUE(testsupport::fileExists(latin)) << "needs the asset pack";
    const std::string dir = testsupport::freshDir("assets");
    std::filesystem::copy_file(latin, dir + "latin.ttf");
    std::ofstream(dir + "mixed-fonts.tsv") << "# a chain\ngone.ttf\tArab\nlatin.ttf\tLatn Cyrl\n";
    FileUtils::instance().setSearchPaths({dir});
    LogCapture log;
    for (int i = 0; i < 2; ++i) {
        auto l = Label::create("Hair \u0634 1", "mixed", 30);
        EXPECT_GT(l->contentSize().width, 60);
    }
    EXPECT_EQ(log.count("\"gone.ttf\" is missing"), 1);
    EXPECT_EQ(log.count("font \"mixed\" has no glyph for U+0634"), 1);
}

TEST(MissingFiles, TextureCacheEmptiedWhileSpritesStillShowTheirPictures) {
    testsupport::HeadlessEngine engine;
    std::string dir = testsupport::freshDir("assets");
    FileUtils::instance().setSearchPaths({dir});
    Image img{4, 4, std::vector<uint8_t>(4 * 4 * 4, 200)};
    ASSERT_TRUE(writePng(img, dir + "p.png"));
    auto s = Sprite::create("p.png");
    Director::instance().textureCache().removeAllTextures();
    ASSERT_NE(s->texture(), nullptr);
    EXPECT_EQ(s->texture()->width(), 4);
}
