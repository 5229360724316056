// The audio engine's figures on OpenAL Soft's loopback device (the samples rendered here, no sound
// card): the cost of mixing the busiest scene's audio (music and four effects) over 60 s of game time,
// as OpenAL Soft mixes by default and as the output device does, the delay from playEffect to its first
// mixed sample, and the effects cache and the loudest sample over a whole autoplay of all five styles
// in each of the eleven voice languages (resident bytes after each round).
// Depends on the game, the player's autoplay, the loopback helper of the tests and the asset pack.
#include "audio/loopback.h"
#include "autoplay.h"
#include "core/director.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/trace.h"
#include "shell/scene_table.h"
#include "state/globals.h"
#include "state/road.h"
#include "support/headless.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

using namespace eng;

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The hair salon at its busiest: the title music under the shower, the dryer and the spray held in
// turn by the autoplay, here all at once, and a voice line started again every 3 s. Mixed as OpenAL
// Soft does by default (44.1 kHz, its output limiter on), at 44.1 kHz without the limiter, and as the
// player's output device mixes (the pack's 22,050 Hz, no limiter); periods of the same length in time.
void BM_MixingTheBusiestScene(benchmark::State& state) {
    const int rate = int(state.range(0));
    OpenAlOptions options;
    options.outputLimiter = state.range(1) != 0;
    testsupport::HeadlessEngine engine;
    setLogToStderr(false);
    auto& audio = AudioEngine::instance();
    const int period = audiotest::kPeriod * rate / audiotest::kRate;
    for (auto _ : state) {
        audiotest::Loopback loopback(options, rate, 2);
        std::vector<float> mixed(2 * size_t(period));
        audio.playBackgroundMusic("mainscreen.mp3", true);
        audio.setBackgroundMusicVolume(0.2f);
        audio.playEffect("SHOWER.mp3", true);
        audio.playEffect("HAIR DRYER.mp3", true);
        audio.playEffect("hair spray.mp3", true);
        const int periods = 60 * rate / period;
        unsigned voice = 0;
        float loudest = 0; // that the five sounds are in the mix at all
        const double began = threadSeconds();
        for (int p = 0; p < periods; ++p) {
            if (p % (3 * rate / period) == 0) {
                audio.stopEffect(voice);
                voice = audio.playEffect("need shampoo.mp3");
            }
            loopback.mixer().render(mixed.data(), period);
            if (p % 64 == 0) loudest = std::max(loudest, audiotest::peak(mixed));
        }
        const double cpu = threadSeconds() - began;
        state.counters["mix_peak"] = loudest;
        state.counters["cpu_ms_per_s"] = 1000.0 * cpu / 60.0;
        audio.stopAllEffects();
        audio.stopBackgroundMusic();
    }
}
BENCHMARK(BM_MixingTheBusiestScene)
    ->ArgNames({"rate", "limiter"})
    ->Args({audiotest::kRate, 1})
    ->Args({audiotest::kRate, 0})
    ->Args({audio_constants::kMixingRate, 0})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// playEffect, then the next period rendered: how many frames into it the effect's first sample comes
// (0 when it starts at the period's first frame), over every effect and voice of one scene.
void BM_PlayEffectToFirstMixedSample(benchmark::State& state) {
    testsupport::HeadlessEngine engine;
    setLogToStderr(false);
    auto& audio = AudioEngine::instance();
    const char* sounds[] = {"other Button_2.mp3", "Play Button_2.mp3", "pimple pop.mp3",
                            "Partical.mp3",       "need shampoo.mp3",  "SHOWER.mp3"};
    double worst = 0;
    for (auto _ : state) {
        audiotest::Loopback loopback;
        for (const char* name : sounds) {
            const auto own = audiotest::reference(name);
            size_t ownOnset = 0;
            while (ownOnset < own.size() && std::fabs(own[ownOnset]) < 1e-4f) ++ownOnset;
            audio.playEffect(name);
            const auto out = loopback.render(double(4 * audiotest::kPeriod) / audiotest::kRate);
            size_t heard = 0;
            while (heard < out.size() && std::fabs(out[heard]) < 1e-4f) ++heard;
            worst = std::max(worst, double(heard) - double(ownOnset));
            audio.stopAllEffects();
        }
    }
    state.counters["worst_delay_frames"] = worst;
    state.counters["worst_delay_ms"] = 1000.0 * worst / audiotest::kRate;
    state.counters["period_frames"] = audiotest::kPeriod;
}
BENCHMARK(BM_PlayEffectToFirstMixedSample)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole game played by the autoplay, all five styles, once in each game language, with the mix
// rendered frame by frame as the output device mixes it, so that effects end as they would on a device;
// the mix's loudest sample too (mix_peak: below 1, an output limiter would never have acted).
void BM_EffectsCacheOverAWholeAutoplay(benchmark::State& state) {
    testsupport::HeadlessEngine engine;
    setLogToStderr(false);
    setLogTagToStderr("trace", false);
    trace::setOn(true);
    AudioEngine::instance().setRecording(false);
    engine.driver.setDrawing(false);
    for (auto _ : state) {
        audiotest::Loopback loopback({}, audio_constants::kMixingRate, 2);
        const int framesPerStep = audio_constants::kMixingRate / 60;
        float loudest = 0; // of the whole game's mix as the output device mixes it: the limiter acts above 1
        std::vector<float> mixed(2 * size_t(framesPerStep));
        auto frame = [&] {
            Director::instance().mainLoop(1.0f / 60, false);
            loopback.mixer().render(mixed.data(), framesPerStep);
            loudest = std::max(loudest, audiotest::peak(mixed));
            return true;
        };
        size_t firstRound = 0;
        for (int language = 0; language <= 10; ++language) {
            auto& settings = UserDefault::instance();
            settings.setBool("IsLocalAppLanguage", true);
            settings.setInt("MyMultiLanguageID", language);
            solvane::resetGlobals();
            solvane::registerScenes();
            solvane::goTo(solvane::SceneId::Title);
            player::Autoplay autoplay({{1, 2, 3, 4, 5}, 1, 1, 0}, frame);
            const bool played = autoplay.run();
            const OpenAlBackend& m = loopback.mixer();
            std::printf(
                "audio_bench: language %2d %s: cache %zu kB in %zu sounds (bound %zu kB), peak %zu kB\n",
                language, played ? "played" : "STOPPED", m.cacheBytes() / 1024, m.cacheEntries(),
                size_t(audio_constants::kEffectCacheBytes / 1024), m.cachePeakBytes() / 1024);
            if (language == 0) firstRound = m.cacheBytes();
        }
        state.counters["cache_kB_first_round"] = double(firstRound) / 1024;
        state.counters["cache_kB_last_round"] = double(loopback.mixer().cacheBytes()) / 1024;
        state.counters["cache_peak_kB"] = double(loopback.mixer().cachePeakBytes()) / 1024;
        state.counters["bound_kB"] = double(audio_constants::kEffectCacheBytes) / 1024;
        state.counters["mix_peak"] = loudest;
    }
    trace::setOn(false);
}
BENCHMARK(BM_EffectsCacheOverAWholeAutoplay)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
