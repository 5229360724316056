// Hair styles 2 to 5 played by touches from washing to the finish: every hair picture in order (with the
// gaps and repeats of each style), the stage voice lines, the band and clip work of each style, and the
// decoration that ends in the finish voice. Depends on the hair fixture.
#include "later_styles.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace hairtest;

namespace {

class LaterStylePlay : public LaterStyleFixture, public ::testing::WithParamInterface<StylePlay> {
  protected:
    std::string picture(int n) const { return hairPictureOf(GetParam().style, n); }
};

TEST_P(LaterStylePlay, FromWashingToTheFinishVoice) {
    const StylePlay& play = GetParam();
    openHair(play.style);
    EXPECT_EQ(sprite("hairSprite")->pictureFile(), picture(1));
    washAndDry();
    ASSERT_EQ(barPosition(), Vec2(-768, 0)) << "page 2 after drying";
    EXPECT_TRUE(heard("comb the hair.mp3"));

    for (size_t i = 0; i < play.acts.size(); ++i) {
        const Act& act = play.acts[i];
        SCOPED_TRACE("act " + std::to_string(i + 1));
        const size_t before = picturesOf("hairSprite").size();
        clearSounds();
        doAct(act, i == 0);
        if (act.picture) {
            EXPECT_EQ(picturesOf("hairSprite").size(), before + 1);
            EXPECT_EQ(lastPicture(), picture(act.picture));
        } else {
            EXPECT_EQ(picturesOf("hairSprite").size(), before) << "no new picture";
        }
        step(0.6f); // the hint that follows, and its voice line where it has one
        if (act.voice && *act.voice) {
            EXPECT_TRUE(heard(act.voice)) << act.voice;
        } else if (act.voice) {
            EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Fingure hair touch tap.mp3"})
                << "a silent stage";
        }
    }
    std::vector<std::string> expected;
    for (int n : play.pictures) expected.push_back(picture(n));
    EXPECT_EQ(picturesOf("hairSprite"), expected);

    // Decoration: page 3 comes by itself, the spray, a bow, page 4, a wedding bow and the finish.
    for (const char* item : play.unusedItems)
        EXPECT_EQ(sprite(item)->opacity(), 150) << item << " stays dimmed";
    clearSounds();
    sprayAfterTheHair();
    EXPECT_EQ(sprite("hairSprite")->pictureFile(), picture(play.pictures.back()))
        << "the finished picture stays";
    EXPECT_TRUE(heard("hair spray.mp3"));
    EXPECT_TRUE(heard("need some bow pins.mp3"));
    ASSERT_EQ(barPosition(), Vec2(-1536, 0));

    clearSounds();
    drop(kBows[2], play.decor);
    EXPECT_TRUE(heard("pink bow hair pin drag sound.mp3"));
    EXPECT_TRUE(onScreen(sprite("placedBows3")));
    step(1.0f);
    EXPECT_EQ(barPosition(), Vec2(-2304, 0)) << "the first bow opens page 4";
    EXPECT_TRUE(heard("can i have a braidle veil.mp3"));

    clearSounds();
    carry(kWeddingBows[4], play.decor).release();
    EXPECT_TRUE(onScreen(sprite("placedWeddingBows5")));
    EXPECT_EQ(timesPlayed("pink bow hair pin drag sound.mp3"), 1)
        << "the wedding bow drops with the bow sound";
    const int finishVoices = timesPlayed("i am sure it will look good.mp3");
    step(2.1f);
    EXPECT_EQ(timesPlayed("i am sure it will look good.mp3"), finishVoices + 1) << "the finish voice";
}

INSTANTIATE_TEST_SUITE_P(Styles, LaterStylePlay, ::testing::Values(kStyle2, kStyle3, kStyle4, kStyle5));

} // namespace
