// The trace: each engine event a player would notice writes exactly one line of a fixed form, and with
// the switch off nothing at all is written.
#include "core/audio.h"
#include "core/director.h"
#include "core/layer.h"
#include "core/log.h"
#include "core/sprite.h"
#include "core/trace.h"
#include "support/headless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace eng;

namespace {

// Members are built in the order they are declared and destroyed in reverse, so the engine exists
// before the scene is created and outlives it. Keep it first.
struct Trace : ::testing::Test {
    testsupport::HeadlessEngine engine{384, 512};
    RefPtr<Scene> scene = Scene::create();
    // Plain pointers into the tree that `scene` holds. They stay usable after the case that
    // replaces the running scene, because the fixture keeps its own reference to the old one.
    Sprite* named = nullptr;
    Sprite* unnamed = nullptr;
    Layer* layer = nullptr;
    // Stays 0 until the effect case runs, which sets it anew in each pass. It is read after the
    // event, when the expected lines are filled in.
    unsigned lastId = 0; // the id the audio engine gave, for "ID" in the expected lines

    // One sprite gets a name and the other none, so the cases can check both subjects a line may
    // carry: the name, or "-" where there is none.
    void SetUp() override {
        named = scene->addChild(Sprite::create("dot.png"));
        named->setName("hairSprite");
        unnamed = scene->addChild(Sprite::create("dot.png"));
        layer = scene->addChild(Layer::create());
        layer->setTouchEnabled(true);
        scene->setName("FirstScene");
        Director::instance().runWithScene(scene);
        // The game's design space is twice this window: trace points are written in design units.
        trace::setDesignSize({768, 1024});
    }
    // The switch and the design size are set through free functions and are not part of the
    // fixture, so they would carry over into the next test if they were not put back here.
    void TearDown() override {
        trace::setOn(false);
        trace::setDesignSize({});
    }
    // Keeps the order of writing and passes over lines with other tags, so whatever else the
    // engine logs during an event does not upset the exact comparison.
    static std::vector<std::string> traceLines(const LogCapture& log) {
        std::vector<std::string> out;
        for (auto& l : log.lines())
            if (l.tag == "trace") out.push_back(l.text);
        return out;
    }
};

// One event and what it should write. The event takes the fixture as an argument because it needs
// the sprites and the driver, and it runs once with the switch off and once with it on.
struct Case {
    const char* name;
    std::function<void(Trace&)> event;
    std::vector<std::string> lines; // with the switch on
};

} // namespace

TEST_F(Trace, EachEventWritesItsLineAndNothingWhenOff) {
    auto& audio = AudioEngine::instance();
    const Case cases[] = {
        {"a named sprite takes another picture",
         [](Trace& t) { t.named->setTextureFile("Pendrik Hand.png"); },
         {"trace picture hairSprite Pendrik Hand.png"}},
        {"an unnamed sprite takes another picture",
         [](Trace& t) { t.unnamed->setTextureFile("dot.png"); },
         {"trace picture - dot.png"}},
        {"a picture through the texture cache",
         [](Trace& t) {
             // Only a texture is handed over here, yet the line must still name the file it was
             // loaded from.
             t.named->setTexture(Director::instance().textureCache().addImage("Hair_style1_2.png"));
         },
         {"trace picture hairSprite Hair_style1_2.png"}},
        {"a new sprite's first picture is no event",
         [](Trace& t) { t.scene->addChild(Sprite::create("dot.png")); },
         {}},
        {"an effect started and stopped",
         [&](Trace& t) {
             // The id is kept before the stop, since both expected lines must show this same
             // number.
             t.lastId = audio.playEffect("need shampoo.mp3");
             audio.stopEffect(t.lastId);
         },
         {"trace sound ID need shampoo.mp3", "trace stop ID"}},
        {"every effect stopped", [&](Trace&) { audio.stopAllEffects(); }, {"trace stopall"}},
        {"music",
         [&](Trace&) { audio.playBackgroundMusic("mainscreen.mp3", true); },
         {"trace music mainscreen.mp3"}},
        {"volumes",
         [&](Trace&) {
             // Volumes are written with two decimals: 0.2 becomes "0.20" and 1 becomes "1.00".
             audio.setBackgroundMusicVolume(0.2f);
             audio.setEffectsVolume(1.0f);
         },
         {"trace volume music 0.20", "trace volume effects 1.00"}},
        {"a scene replaced",
         [](Trace&) {
             // The frame is run inside the event so that what the scene change writes lands in
             // this case's capture.
             auto next = Scene::create();
             next->setName("Spa_view");
             Director::instance().replaceScene(next);
             Director::instance().mainLoop(1.0f / 60, false);
         },
         {"trace scene Spa_view"}},
        {"a touch, in design units with y up",
         [](Trace& t) {
             // The window is 384 wide and the design 768, so positions double before rounding:
             // 100.2 gives 200.4, written 200, and 50.4 gives 100.8, written 101.
             t.engine.driver.touchBegan({100.2f, 50.4f});
             t.engine.driver.touchMoved({101, 52});
             t.engine.driver.touchEnded({101, 52});
         },
         {"trace touch began 200 101", "trace touch moved 202 104", "trace touch ended 202 104"}},
        {"a hint run, a pulse and its end",
         [](Trace& t) {
             // Node places are already in design units and are rounded without doubling: 310.6
             // becomes 311 and 462.4 becomes 462.
             const Vec2 path[] = {{154, 141}, {394, 600}};
             trace::hint(t.named, path);
             trace::pulse(t.unnamed, {310.6f, 462.4f});
             trace::still(t.unnamed);
         },
         {"trace hint hairSprite 154 141 394 600", "trace pulse - 311 462", "trace still -"}},
        {"places of a parked node and past any number, the same on a 32-bit processor",
         [](Trace& t) {
             // 1e10 is beyond a 32-bit integer but must come out whole. Infinity is written as
             // 2^40, 1099511627776, and a NaN as 0.
             const Vec2 path[] = {{1e10f, -1e10f}, {std::numeric_limits<float>::infinity(), std::nanf("")}};
             trace::hint(t.named, path);
             trace::pulse(t.unnamed, {50000, 1e10f});
         },
         {"trace hint hairSprite 10000000000 -10000000000 1099511627776 0",
          "trace pulse - 50000 10000000000"}},
        {"a host call", [](Trace&) { trace::host("Solvane.showMore"); }, {"trace host Solvane.showMore"}},
    };
    // Both passes share one fixture, so the second starts from what the first left behind: the
    // named sprite already has its new picture, and setting it again must still write a line.
    for (bool on : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (on ? " (on)" : " (off)"));
            // Effects left from an earlier case are stopped before the capture begins, so the
            // "stopall" this could write is not counted against the case.
            audio.stopAllEffects();
            trace::setOn(on);
            LogCapture log;
            c.event(*this);
            trace::setOn(false);
            std::vector<std::string> want;
            // Taken by copy, because the table is const and its "ID" is needed again in the next
            // pass, where the effect may have another number.
            for (std::string l : c.lines) {
                if (auto at = l.find("ID"); at != std::string::npos) l.replace(at, 2, std::to_string(lastId));
                want.push_back(l);
            }
            EXPECT_EQ(traceLines(log), on ? want : std::vector<std::string>{});
        }
    }
}

// Unset and "0" both leave the trace off, while "1" turns it on. TearDown switches it off again.
TEST_F(Trace, TheEnvironmentSwitchesItOn) {
    trace::setOn(false);
    unsetenv("SOLVANE_TRACE");
    EXPECT_FALSE(trace::switchOnFromEnvironment());
    setenv("SOLVANE_TRACE", "0", 1);
    EXPECT_FALSE(trace::switchOnFromEnvironment());
    // The last argument lets setenv overwrite; with 0 there, the earlier "0" would stay.
    setenv("SOLVANE_TRACE", "1", 1);
    EXPECT_TRUE(trace::switchOnFromEnvironment());
    unsetenv("SOLVANE_TRACE");
}

// Every line form read back into its parts, as the autoplay and the shots read what the game wrote.
TEST(TraceLines, EachFormReadsBackIntoItsParts) {
    // The parts expected from one line. Those a form does not carry are expected empty or zero.
    struct Parsed {
        const char* line;
        const char* kind;
        const char* subject;
        const char* file;
        unsigned id;
        float value;
        std::vector<Vec2> points;
    };
    // A file name runs to the end of its line, spaces included. Points are read in pairs, so "1 2
    // 3 4 5" gives (1,2) and (3,4) and the odd 5 is dropped. A line that is not a trace gives no
    // parts at all.
    const Parsed cases[] = {
        {"trace scene Hair_Style3_view", "scene", "Hair_Style3_view", "", 0, 0, {}},
        {"trace sound 12 can i have a braidle veil.mp3",
         "sound",
         "",
         "can i have a braidle veil.mp3",
         12,
         0,
         {}},
        {"trace stop 7", "stop", "", "", 7, 0, {}},
        {"trace stopall", "stopall", "", "", 0, 0, {}},
        {"trace music mainscreen.mp3", "music", "", "mainscreen.mp3", 0, 0, {}},
        {"trace volume effects 0.5", "volume", "effects", "", 0, 0.5f, {}},
        {"trace picture hairSprite Hair_style3_13.png",
         "picture",
         "hairSprite",
         "Hair_style3_13.png",
         0,
         0,
         {}},
        {"trace picture - dot.png", "picture", "-", "dot.png", 0, 0, {}},
        {"trace host Solvane.getInstance", "host", "Solvane.getInstance", "", 0, 0, {}},
        {"trace touch began 100 -200", "touch", "began", "", 0, 0, {{100, -200}}},
        {"trace hint hintHand 1 2 3 4 5", "hint", "hintHand", "", 0, 0, {{1, 2}, {3, 4}}},
        {"trace pulse pimpleMarkers3 384 600", "pulse", "pimpleMarkers3", "", 0, 0, {{384, 600}}},
        {"trace still nextButton", "still", "nextButton", "", 0, 0, {}},
        {"autoplay: style 1 played", "", "", "", 0, 0, {}},
    };
    for (const Parsed& c : cases) {
        SCOPED_TRACE(c.line);
        const trace::Line t = trace::parse(c.line);
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.subject, c.subject);
        EXPECT_EQ(t.file, c.file);
        EXPECT_EQ(t.id, c.id);
        // Exact comparison works because 0.5 has an exact binary form; a value such as 0.2 could
        // need a tolerance.
        EXPECT_EQ(t.value, c.value);
        // Stops here on a mismatch, since the loop below indexes both lists by the expected count.
        ASSERT_EQ(t.points.size(), c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i) EXPECT_EQ(t.points[i], c.points[i]);
    }
}

// What the game writes is what is read: a pulse and a hint line of a running scene.
TEST_F(Trace, WrittenLinesReadBackToTheirPoints) {
    LogCapture log;
    trace::setOn(true);
    // Rounding happens on writing, so 384.4 reads back as 384 and not as the value passed in.
    trace::pulse(named, {384.4f, 600});
    const Vec2 hint[] = {{10, 20}, {30, 40}};
    trace::hint(named, hint);
    const auto lines = traceLines(log);
    // Must hold before the two lines are indexed below.
    ASSERT_EQ(lines.size(), 2u);
    const trace::Line pulse = trace::parse(lines[0]), hinted = trace::parse(lines[1]);
    EXPECT_EQ(pulse.subject, "hairSprite");
    EXPECT_EQ(pulse.points, (std::vector<Vec2>{{384, 600}}));
    EXPECT_EQ(hinted.kind, "hint");
    EXPECT_EQ(hinted.points, (std::vector<Vec2>{{10, 20}, {30, 40}}));
}
