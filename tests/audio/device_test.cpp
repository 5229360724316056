// The audio engine on a real OpenAL Soft output device, its silent "null" output here (no sound card
// needed): the device mixes in real time on its own thread, the music is fed by the backend's thread,
// an effect ends when its samples have been played, and the device pause (ALC_SOFT_pause_device) holds
// every sound until the resume. Waits are bounded; nothing here measures speed.
#include "core/audio.h"
#include "core/audio_backend.h"
#include "core/files.h"
#include "openal/openal_backend.h"
#include "support/pack.h"

#include <AL/alc.h>
#include <AL/alext.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using namespace std::chrono_literals;

eng::AudioEngine& audio() {
    return eng::AudioEngine::instance();
}

// True once no effect plays any more, false when some still plays after limit.
bool quietWithin(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (audio().playingEffects().empty()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

class Device : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(testsupport::packDir().empty()) << "SOLVANE_ASSETS names no asset pack";
        // Before OpenAL Soft reads its configuration: only its silent output, whatever the machine has.
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        eng::FileUtils::instance().setSearchPaths({testsupport::packDir()});
        std::string error;
        auto backend = eng::OpenAlBackend::openDevice(error);
        ASSERT_NE(backend, nullptr) << error;
        backend_ = backend.get();
        audio().init(std::move(backend));
    }
    void TearDown() override {
        audio().resumeDevice();
        audio().shutdown();
    }
    eng::OpenAlBackend* backend_ = nullptr; // owned by the audio engine
};

TEST_F(Device, PlaysInRealTimeFeedsTheMusicAndHoldsEverythingWhilePaused) {
    EXPECT_NE(audio().backendName().find("OpenAL Soft on"), std::string::npos) << audio().backendName();
    audio().playBackgroundMusic("mainscreen.mp3", false);
    audio().playEffect("pimple pop.mp3");
    EXPECT_TRUE(quietWithin(3s)) << "a short effect never ended on the device";
    // Longer than the music's queued buffers: the feeding thread keeps it going.
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());

    audio().pauseDevice();
    unsigned id = audio().playEffect("pimple pop.mp3");
    EXPECT_FALSE(quietWithin(1s)) << "effect " << id << " played while the device was paused";
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().resumeDevice();
    EXPECT_TRUE(quietWithin(3s)) << "the effect did not go on after the resume";
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

// The device mixes at the pack's own rate (nothing resampled), without the output limiter or HRTF, and
// the log's name of the backend says the rate it took.
TEST_F(Device, MixesAtThePacksRateWithoutLimiterOrHrtf) {
    ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
    ASSERT_NE(device, nullptr);
    struct Setting {
        ALCenum what;
        const char* name;
        ALCint expected;
    };
    const Setting settings[] = {{ALC_FREQUENCY, "rate", eng::audio_constants::kMixingRate},
                                {ALC_OUTPUT_LIMITER_SOFT, "output limiter", ALC_FALSE},
                                {ALC_HRTF_SOFT, "HRTF", ALC_FALSE}};
    for (const Setting& s : settings) {
        ALCint value = -1;
        alcGetIntegerv(device, s.what, 1, &value);
        EXPECT_EQ(value, s.expected) << s.name;
    }
    EXPECT_NE(audio().backendName().find(", mixing at 22050 Hz"), std::string::npos) << audio().backendName();
}

// The feeding thread wakes once a buffer has played (186 ms of music), not on a short interval, and
// not at all while no music plays; the music never runs dry meanwhile, and a new play wakes it.
TEST_F(Device, FeedsTheMusicOnceABufferAndSleepsWithoutIt) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first play" : "played again after a stop");
        const eng::OpenAlBackend::FeedCounts before = backend_->feedCounts();
        audio().playBackgroundMusic("mainscreen.mp3", true);
        // Twice the queued buffers' 0.74 s: at least four buffers refilled.
        std::this_thread::sleep_for(1500ms);
        const eng::OpenAlBackend::FeedCounts played = backend_->feedCounts();
        EXPECT_EQ(played.ranDry, before.ranDry) << "the music ran dry";
        EXPECT_GE(played.wakes - before.wakes, 2);
        EXPECT_LE(played.wakes - before.wakes, 12) << "more wakes than buffers played";
        EXPECT_TRUE(audio().isBackgroundMusicPlaying());

        audio().stopBackgroundMusic();
        std::this_thread::sleep_for(50ms); // the stop wakes it once, to sleep without a limit
        const int stopped = backend_->feedCounts().wakes;
        std::this_thread::sleep_for(500ms);
        EXPECT_EQ(backend_->feedCounts().wakes, stopped) << "woke while no music played";
    }
}

} // namespace
