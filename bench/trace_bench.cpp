// The trace's cost: a frame of the title scene with a finger moving, a picture swapped and an effect
// started every frame, with the trace switch off and on. Off, it must cost nothing measurable.
#include "core/audio.h"
#include "core/director.h"
#include "core/log.h"
#include "core/sprite.h"
#include "core/trace.h"
#include "shell/scene_table.h"
#include "state/globals.h"
#include "state/road.h"
#include "support/headless.h"

#include <benchmark/benchmark.h>

using namespace eng;

static void BM_TitleFrameWithEvents(benchmark::State& state) {
    const bool traceOn = state.range(0) != 0;
    testsupport::HeadlessEngine engine(768, 1024);
    setLogToStderr(false);
    AudioEngine::instance().setRecording(false);
    solvane::resetGlobals();
    solvane::registerScenes();
    solvane::goTo(solvane::SceneId::Title);
    engine.driver.setDrawing(false);
    engine.driver.step(3.0f);
    auto* swapped = Director::instance().runningScene()->getChildByName<Sprite>("characterSprite");
    const std::string pictures[2] = {swapped->pictureFile(), "play-button.png"};
    trace::setOn(traceOn);
    engine.driver.touchBegan({700, 100});
    int i = 0;
    for (auto _ : state) {
        engine.driver.touchMoved({700, float(100 + (i & 63))});
        swapped->setTextureFile(pictures[i & 1]);
        AudioEngine::instance().stopEffect(AudioEngine::instance().playEffect("Tap.mp3"));
        Director::instance().mainLoop(1.0f / 60, false);
        ++i;
    }
    trace::setOn(false);
    state.SetLabel(traceOn ? "trace on" : "trace off");
}
BENCHMARK(BM_TitleFrameWithEvents)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
