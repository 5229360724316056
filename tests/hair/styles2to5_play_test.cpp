// Hair styles 2 to 5 played by touches from washing to the finish: every hair picture in order (with the
// gaps and repeats of each style), the stage voice lines, the band and clip work of each style, and the
// decoration that ends in the finish voice. Depends on the hair fixture.
#include "hair_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace hairtest;

namespace {

// One thing the child does after washing, and what it must show and say.
struct Act {
    enum Kind { Stroke, Drop } kind;
    int picture = 0;             // the hair picture afterwards; 0: none new
    const char* voice = nullptr; // heard during the act or its hint; "": silent (only the stroke's tap)
    Vec2 item{}, to{};           // a drop: from the bar item to the point
};

Act strokeTo(int picture, const char* voice) {
    return {Act::Stroke, picture, voice};
}
Act dropOn(Vec2 item, Vec2 to, int picture = 0, const char* voice = nullptr) {
    return {Act::Drop, picture, voice, item, to};
}

struct StylePlay {
    int style;
    std::vector<Act> acts;
    std::vector<int> pictures; // every picture the hair takes, in order
    Vec2 decor;                // where bows and wedding bows go
    std::vector<const char*> unusedItems;
};

std::ostream& operator<<(std::ostream& os, const StylePlay& p) {
    return os << "style " << p.style;
}

const StylePlay kStyle2{
    2,
    {strokeTo(2, "its amazing.mp3"),
     strokeTo(3, "straiten the hair plz.mp3"),
     strokeTo(4, "wow.mp3"),
     strokeTo(5, "i loved it.mp3"),
     strokeTo(6, "good job.mp3"),
     strokeTo(7, "thats so cool.mp3"),
     strokeTo(8, "wow.mp3"),
     strokeTo(9, "i look so doffrents.mp3"),
     strokeTo(10, "wow.mp3"),
     strokeTo(11, "i loved it.mp3"),
     strokeTo(12, "its amazing.mp3"),
     strokeTo(13, "i loved your work.mp3"),
     strokeTo(14, "i look so doffrents.mp3"),
     strokeTo(15, "need to put the clips.mp3"),
     dropOn(kHairPin, {495, 677}, 0, "its amazing.mp3"),
     strokeTo(16, ""),
     strokeTo(17, "need to put the clips.mp3"),
     dropOn(kHairPin, {462, 636}, 0, "i loved your work.mp3"),
     strokeTo(18, ""),
     strokeTo(19, "need to put the clips.mp3"),
     dropOn(kHairPin, {405, 611}),
     strokeTo(20, "good job.mp3"),
     strokeTo(21, "need to put the clips.mp3"),
     dropOn(kHairPin, {370, 572}),
     strokeTo(22, "i loved your work.mp3"),
     strokeTo(23, "need to put the clips.mp3"),
     dropOn(kHairPin, {354, 523}),
     strokeTo(24, "its amazing.mp3"),
     strokeTo(25, nullptr)},
    {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25},
    {339, 553},
    {"rubberBandItem", "rubberItem"},
};

const StylePlay kStyle3{
    3,
    {strokeTo(2, "straiten the hair plz.mp3"), strokeTo(3, "wow.mp3"), strokeTo(4, "i loved it.mp3"),
     strokeTo(5, "good job.mp3"), strokeTo(6, "thats so cool.mp3"), strokeTo(7, "i look so doffrents.mp3"),
     strokeTo(8, "i loved it.mp3"), strokeTo(9, "its amazing.mp3"), strokeTo(10, "i loved your work.mp3"),
     strokeTo(11, "wow.mp3"), strokeTo(12, "put the rubberbands.mp3"),
     dropOn(kRubberBand, {372, 744}, 13, "put the rubberbands.mp3"),
     dropOn(kRubberBand, {260, 715}, 14, "put the rubberbands.mp3"), dropOn(kRubber, {367, 696}),
     strokeTo(16, "need to put the clips.mp3"), dropOn(kHairPin, {342, 692}, 0, "need to put the clips.mp3"),
     dropOn(kHairPin, {448, 779}, 0, "need to put the clips.mp3"), dropOn(kHairPin, {259, 775}, 17)},
    {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17},
    {339, 553},
    {},
};

const StylePlay kStyle4{
    4,
    {strokeTo(2, "straiten the hair plz.mp3"), strokeTo(3, "i loved it.mp3"), strokeTo(6, "good job.mp3"),
     strokeTo(7, "its amazing.mp3"), strokeTo(8, "thats so cool.mp3"), strokeTo(9, "wow.mp3"),
     strokeTo(10, "i look so doffrents.mp3"), strokeTo(11, "wow.mp3"),
     strokeTo(12, "need to put the clips.mp3"), dropOn(kHairPin, {312, 502}, 13, "wow.mp3"),
     strokeTo(14, "i loved it.mp3"), strokeTo(15, "good job.mp3"), strokeTo(16, "its amazing.mp3"),
     strokeTo(17, "thats so cool.mp3"), strokeTo(18, "i look so doffrents.mp3"), strokeTo(19, "wow.mp3"),
     strokeTo(20, "i loved it.mp3"), strokeTo(21, "its amazing.mp3"), strokeTo(22, "put the rubberbands.mp3"),
     // The band's target sits just above the bar.
     dropOn(kRubberBand, {367, 256})},
    {2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22},
    {373, 490},
    {"rubberItem"},
};

const StylePlay kStyle5{
    5,
    {strokeTo(2, "straiten the hair plz.mp3"),
     strokeTo(3, "straiten the hair plz.mp3"),
     strokeTo(6, "wow.mp3"),
     strokeTo(7, "good job.mp3"),
     strokeTo(8, "i loved it.mp3"),
     strokeTo(9, "its amazing.mp3"),
     strokeTo(10, "thats so cool.mp3"),
     strokeTo(11, "wow.mp3"),
     strokeTo(12, "i look so doffrents.mp3"),
     strokeTo(13, "wow.mp3"),
     strokeTo(14, "i loved it.mp3"),
     strokeTo(15, "its amazing.mp3"),
     strokeTo(16, "i loved your work.mp3"),
     strokeTo(17, "wow.mp3"),
     strokeTo(18, "i look so doffrents.mp3"),
     strokeTo(18, "i loved it.mp3"),
     strokeTo(19, "good job.mp3"),
     strokeTo(19, "wow.mp3"),
     strokeTo(20, "i loved it.mp3"),
     strokeTo(20, "its amazing.mp3"),
     strokeTo(21, "put the rubberbands.mp3"),
     dropOn(kRubberBand, {377, 258})},
    {2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 18, 19, 19, 20, 20, 21},
    {373, 490},
    {"rubberItem", "hairPinItem"},
};

class LaterStylePlay : public HairFixture, public ::testing::WithParamInterface<StylePlay> {
  protected:
    std::string picture(int n) const {
        return "Hair_style" + std::to_string(GetParam().style) + "_" + std::to_string(n) + ".png";
    }
};

TEST_P(LaterStylePlay, FromWashingToTheFinishVoice) {
    const StylePlay& play = GetParam();
    openHair(play.style);
    EXPECT_EQ(sprite("hairSprite")->pictureFile(), picture(1));
    washAndDry();
    ASSERT_EQ(barPosition(), Vec2(-768, 0)) << "page 2 after drying";
    EXPECT_TRUE(heard("comb the hair.mp3"));

    bool first = true;
    for (size_t i = 0; i < play.acts.size(); ++i) {
        const Act& act = play.acts[i];
        SCOPED_TRACE("act " + std::to_string(i + 1));
        const size_t before = picturesOf("hairSprite").size();
        clearSounds();
        if (act.kind == Act::Stroke) {
            stroke(first ? kComb : startDot());
            first = false;
        } else {
            carry(act.item, act.to).release();
        }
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
    step(1.0f);
    ASSERT_EQ(barPosition(), Vec2(-1536, 0)) << "page 3 once the hair is done";
    EXPECT_EQ(sprite("hairSprite")->pictureFile(), picture(play.pictures.back()));
    for (const char* item : play.unusedItems)
        EXPECT_EQ(sprite(item)->opacity(), 150) << item << " stays dimmed";

    clearSounds();
    finger().press(kSpray).moveAlong({{kSpray.x, 300}, {381, 600}}).release();
    step(0.6f);
    EXPECT_TRUE(heard("hair spray.mp3"));
    EXPECT_TRUE(heard("need some bow pins.mp3"));
    if (barPosition() == Vec2(-2304, 0)) swipe(300, 600);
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
