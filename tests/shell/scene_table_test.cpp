// The pictures of the scene that followed one last time are asked for while it runs, on a device that
// decodes ahead: the next scene finds them decoding or decoded instead of starting them at its build.
#include "core/director.h"
#include "hair/hair_views.h"
#include "sdl/sdl_render_device.h"
#include "support/scene_fixture.h"

#include <string>

using namespace testsupport;

namespace {

class SceneTable : public SceneFixture {
  protected:
    // Whether the cache already held a picture (asking for it added nothing).
    static bool cached(const char* picture) {
        auto& cache = eng::Director::instance().textureCache();
        const size_t before = cache.size();
        cache.addImage(picture);
        return cache.size() == before;
    }
    void decodeAhead(bool on) {
        static_cast<eng::SdlRenderDevice*>(eng::Director::instance().renderDevice())->setDecodeAhead(on);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) driver().frame();
    }
};

} // namespace

TEST_F(SceneTable, TheNextScenesPicturesAreAskedForWhileThePreviousRuns) {
    decodeAhead(true);
    open(solvane::SceneId::Selection);
    frames(3);
    EXPECT_FALSE(cached("Spa_bg1.png")) << "the spa has never followed: nothing is asked for ahead";
    eng::Director::instance().textureCache().removeUnusedTextures();

    open(solvane::SceneId::Spa, 1);
    frames(3);
    open(solvane::SceneId::Selection);
    frames(3);
    auto& cache = eng::Director::instance().textureCache();
    const size_t withSpa = cache.size();
    eng::Texture* background = cache.addImage("Spa_bg1.png");
    EXPECT_EQ(cache.size(), withSpa) << "the spa followed last time: its background is asked for ahead";

    open(solvane::SceneId::Spa, 1);
    const auto shown = spritesShowing(scene(), "Spa_bg1.png");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0]->texture(), background) << "the spa's background is the one decoded ahead";
    decodeAhead(false);
}

// In the spa the salon of the spa's own style is asked for, not the one that followed the spa last time.
TEST_F(SceneTable, TheSpaAsksForTheSalonOfItsOwnStyle) {
    decodeAhead(true);
    for (int style : {2, 1}) { // each salon built once, style 1's last after its spa
        open(solvane::SceneId::Spa, style);
        frames(3);
        open(solvane::SceneId::Hair, style);
        frames(3);
    }
    open(solvane::SceneId::Selection);
    frames(3);
    eng::Director::instance().textureCache().removeUnusedTextures();
    const std::string style1 = solvane::hairStyle(1).firstHairPicture;
    const std::string style2 = solvane::hairStyle(2).firstHairPicture;
    ASSERT_FALSE(cached(style1.c_str()) || cached(style2.c_str()));
    eng::Director::instance().textureCache().removeUnusedTextures();

    open(solvane::SceneId::Spa, 2);
    frames(3);
    EXPECT_TRUE(cached(style2.c_str())) << style2 << ", of the spa's own style, is asked for ahead";
    EXPECT_FALSE(cached(style1.c_str()))
        << style1 << ", of the salon that followed the spa last time, is not";
    decodeAhead(false);
}

TEST_F(SceneTable, NothingIsAskedForAheadWhereTheDeviceDecodesAtOnce) {
    open(solvane::SceneId::Selection);
    open(solvane::SceneId::Spa, 1);
    open(solvane::SceneId::Selection);
    frames(3);
    EXPECT_FALSE(cached("Spa_bg1.png"));
}
