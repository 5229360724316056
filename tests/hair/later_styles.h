// The play of hair styles 2 to 5 after washing, act by act, for the tests that play them whole and the
// tests that stop at a point of it. Depends on the hair fixture.
#pragma once

#include "hair_fixture.h"

#include <ostream>
#include <string>
#include <vector>

namespace hairtest {

// One thing the child does after washing, and what it must show and say.
struct Act {
    enum Kind { Stroke, Drop } kind;
    int picture = 0;             // the hair picture afterwards; 0: none new
    const char* voice = nullptr; // heard during the act or its hint; "": silent (only the stroke's tap)
    Vec2 item{}, to{};           // a drop: from the bar item to the point
};

inline Act strokeTo(int picture, const char* voice) {
    return {Act::Stroke, picture, voice};
}
inline Act dropOn(Vec2 item, Vec2 to, int picture = 0, const char* voice = nullptr) {
    return {Act::Drop, picture, voice, item, to};
}

struct StylePlay {
    int style;
    std::vector<Act> acts;
    std::vector<int> pictures; // every picture the hair takes, in order
    Vec2 decor;                // where bows and wedding bows go
    std::vector<const char*> unusedItems;
};

inline std::ostream& operator<<(std::ostream& os, const StylePlay& p) {
    return os << "style " << p.style;
}

inline const StylePlay kStyle2{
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

inline const StylePlay kStyle3{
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

inline const StylePlay kStyle4{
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

inline const StylePlay kStyle5{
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

inline std::string hairPictureOf(int style, int n) {
    return "Hair_style" + std::to_string(style) + "_" + std::to_string(n) + ".png";
}

class LaterStyleFixture : public HairFixture {
  protected:
    // One act; the first stroke takes the comb from the bar.
    void doAct(const Act& act, bool first) {
        if (act.kind == Act::Stroke)
            stroke(first ? kComb : startDot());
        else
            carry(act.item, act.to).release();
    }
    // The style opened, washed and dried, and its first `count` acts done, each with its hint's time.
    void playUpTo(const StylePlay& play, size_t count) {
        openHair(play.style);
        washAndDry();
        for (size_t i = 0; i < count && i < play.acts.size(); ++i) {
            doAct(play.acts[i], i == 0);
            step(0.6f);
        }
    }
    // After the last act: page 3 by itself, the spray off the bar straight up and onto the hair, back to
    // page 3 if its touch end opened page 4.
    void sprayAfterTheHair() {
        step(1.0f);
        finger().press(kSpray).moveAlong({{kSpray.x, 300}, {381, 600}}).release();
        step(0.6f);
        if (barPosition() == Vec2(-2304, 0)) swipe(300, 600);
    }
};

} // namespace hairtest
