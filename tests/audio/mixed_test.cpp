// What comes out of the mixer, not what was asked for: each row plays the audio engine as the game
// does on OpenAL Soft's loopback device and checks the rendered samples against the pack's decoded
// sounds (heard at once and as themselves, at the volume set, silent where nothing may sound, paused
// and resumed in place, a loop still going, a broken file silent, the voice of the game's language).
// Depends on the loopback helper, the asset pack, and the game's language index for the voice rows.
#include "audio/loopback.h"

#include "bridge/language.h"
#include "core/log.h"
#include "state/globals.h"
#include "support/pack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace audiotest;

const std::string kVoice =
    "hey i wish to have great hairstyle today.mp3"; // a voice line, said in every language
const std::string kOtherVoice = "need shampoo.mp3";
const std::string kMusic = "mainscreen.mp3";
const std::string kLoop = "SHOWER.mp3";
const std::string kTap = "pimple pop.mp3";
const std::string kBroken = "broken.mp3"; // in the fixture's own directory

eng::AudioEngine& audio() {
    return eng::AudioEngine::instance();
}

size_t samples(double seconds) {
    return size_t(std::lround(seconds * kRate));
}

// The expected mix of sounds playing from given offsets at given gains.
struct Part {
    const std::vector<float>* ref;
    size_t offset;
    double gain;
    bool loop = false;
};
std::vector<float> expectedMix(std::initializer_list<Part> parts, size_t length) {
    std::vector<float> mix(length);
    for (const Part& p : parts) {
        const auto w = window(*p.ref, p.offset, length, p.loop);
        for (size_t i = 0; i < length; ++i) mix[i] += float(p.gain * w[i]);
    }
    return mix;
}

std::vector<float> slice(const std::vector<float>& s, size_t from, size_t length) {
    return {s.begin() + long(std::min(from, s.size())), s.begin() + long(std::min(from + length, s.size()))};
}

// The first sample louder than level; SIZE_MAX when there is none.
size_t onset(const std::vector<float>& s, float level = 0.01f) {
    for (size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > level) return i;
    return SIZE_MAX;
}

class Mixed : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = fs::temp_directory_path() / ("solvane-mixed-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::ofstream(dir / kBroken, std::ios::binary) << "ID3 this is not a sound at all";
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }

    void SetUp() override {
        ASSERT_FALSE(testsupport::packDir().empty()) << "SOLVANE_ASSETS names no asset pack";
        saved = eng::FileUtils::instance().searchPaths();
        eng::FileUtils::instance().setSearchPaths({dir.string(), testsupport::packDir()});
        audio().purgeCache();
        audio().setVoiceLanguage("");
        audio().setBackgroundMusicVolume(1.0f);
        audio().setEffectsVolume(1.0f);
    }
    void TearDown() override {
        audio().stopAllEffects();
        audio().stopBackgroundMusic();
        audio().resumeDevice();
        audio().setVoiceLanguage("");
        eng::FileUtils::instance().setSearchPaths(saved);
    }

    // The pack's file decoded once per test suite.
    static const std::vector<float>& ref(const std::string& name) {
        auto [it, added] = refs.try_emplace(name);
        if (added) it->second = reference(name);
        return it->second;
    }

    static fs::path dir;
    static std::map<std::string, std::vector<float>> refs;
    std::vector<std::string> saved;
};

fs::path Mixed::dir;
std::map<std::string, std::vector<float>> Mixed::refs;

struct Row {
    const char* what;
    std::function<void(Loopback&)> play;
};

// Correlation with the expected mix: 1 is the same sound; what another sound or silence gives is far
// below kSame.
constexpr double kSame = 0.97;

TEST_F(Mixed, WhatIsHeardIsWhatTheGameAskedFor) {
    const auto& voice = ref(kVoice);
    const auto& music = ref(kMusic);
    const auto& loop = ref(kLoop);
    ASSERT_FALSE(voice.empty() || music.empty() || loop.empty() || ref(kTap).empty())
        << "the pack's sounds decode";

    const Row rows[] = {
        {"a voice line is heard from the first period on, as its own samples at full level",
         [&](Loopback& mix) {
             audio().playEffect(kVoice);
             const auto out = mix.render(1.0);
             const size_t heard = onset(out), said = onset(voice);
             ASSERT_NE(said, SIZE_MAX);
             EXPECT_LE(heard, said + 4) << "the first loud sample comes late";
             if (said < size_t(kPeriod)) {
                 EXPECT_LT(heard, size_t(kPeriod)) << "not audible in the first period";
             }
             EXPECT_GT(correlation(out, window(voice, 0, out.size())), kSame);
             EXPECT_NEAR(gain(out, window(voice, 0, out.size())), 1.0, 0.05);
         }},
        {"effects volume 0 is silence while the music plays on",
         [&](Loopback& mix) {
             audio().playBackgroundMusic(kMusic, true);
             audio().setBackgroundMusicVolume(0.2f);
             audio().setEffectsVolume(0.0f);
             audio().playEffect(kVoice);
             audio().playEffect(kTap);
             const auto out = mix.render(1.0);
             const auto alone = window(music, 0, out.size());
             EXPECT_GT(correlation(out, alone), 0.995) << "only the music is heard";
             EXPECT_NEAR(gain(out, alone), 0.2, 0.01);
         }},
        {"music volume 0 and effects volume 0 (the sound switch off) is silence",
         [&](Loopback& mix) {
             audio().playBackgroundMusic(kMusic, true);
             audio().setBackgroundMusicVolume(0.0f);
             audio().setEffectsVolume(0.0f);
             audio().playEffect(kVoice);
             audio().playEffect(kLoop, true);
             EXPECT_TRUE(silent(mix.render(1.0)));
             EXPECT_TRUE(audio().isBackgroundMusicPlaying()) << "muted, not stopped";
         }},
        {"a music volume change scales the music's amplitude from the next period",
         [&](Loopback& mix) {
             audio().playBackgroundMusic(kMusic, true);
             size_t at = 0;
             for (float volume : {1.0f, 0.5f, 0.2f, 0.8f}) {
                 SCOPED_TRACE(volume);
                 audio().setBackgroundMusicVolume(volume);
                 const auto out = mix.render(0.5);
                 // The first period ramps to the new gain; the rest is at it.
                 const auto settled = slice(out, kPeriod, out.size());
                 EXPECT_NEAR(gain(settled, window(music, at + kPeriod, settled.size())), volume, 0.02);
                 at += out.size();
             }
         }},
        {"the device pause is silence, and the resume goes on where it paused",
         [&](Loopback& mix) {
             audio().playBackgroundMusic(kMusic, true);
             audio().setBackgroundMusicVolume(0.5f);
             audio().playEffect(kVoice);
             const auto before = mix.render(0.3);
             audio().pauseDevice();
             EXPECT_TRUE(silent(mix.render(0.4))) << "heard while paused";
             EXPECT_TRUE(audio().isBackgroundMusicPlaying()) << "the game's own state is kept";
             audio().resumeDevice();
             const auto after = mix.render(0.5);
             const size_t at = before.size();
             EXPECT_GT(correlation(after, expectedMix({{&music, at, 0.5}, {&voice, at, 1.0}}, after.size())),
                       kSame);
             EXPECT_LT(correlation(after, expectedMix({{&music, at + samples(0.4), 0.5},
                                                       {&voice, at + samples(0.4), 1.0}},
                                                      after.size())),
                       0.8)
                 << "it went on playing during the pause";
         }},
        {"an effect started while the device is paused waits for the resume",
         [&](Loopback& mix) {
             audio().pauseDevice();
             audio().playEffect(kVoice);
             EXPECT_TRUE(silent(mix.render(0.3)));
             audio().resumeDevice();
             const auto out = mix.render(0.5);
             EXPECT_GT(correlation(out, window(voice, 0, out.size())), kSame);
         }},
        {"the game's own pause of the music outlasts a device pause and resume",
         [&](Loopback& mix) {
             audio().playBackgroundMusic(kMusic, true);
             mix.render(0.2);
             audio().pauseBackgroundMusic();
             audio().pauseDevice();
             audio().resumeDevice();
             EXPECT_TRUE(silent(mix.render(0.3)));
             audio().resumeBackgroundMusic();
             const auto out = mix.render(0.5);
             EXPECT_GT(correlation(out, window(music, samples(0.2), out.size())), kSame);
         }},
        {"stopping all effects leaves silence",
         [&](Loopback& mix) {
             audio().playEffect(kLoop, true);
             audio().playEffect(kVoice);
             audio().playEffect(kTap);
             EXPECT_FALSE(silent(mix.render(0.2)));
             audio().stopAllEffects();
             EXPECT_TRUE(silent(mix.render(0.5)));
             EXPECT_TRUE(audio().playingEffects().empty());
         }},
        {"a stopped voice is silent at once and the music goes on",
         [&](Loopback& mix) {
             audio().playBackgroundMusic(kMusic, true);
             unsigned id = audio().playEffect(kVoice);
             const auto first = mix.render(0.3);
             audio().stopEffect(id);
             const auto out = mix.render(0.5);
             EXPECT_GT(correlation(out, window(music, first.size(), out.size())), 0.995);
         }},
        {"a looping effect is still heard after three of its lengths, where the loop has got to",
         [&](Loopback& mix) {
             audio().playEffect(kLoop, true);
             const size_t length = loop.size();
             mix.render(double(3 * length + samples(0.25)) / kRate);
             const auto out = mix.render(0.5);
             EXPECT_GT(correlation(out, window(loop, 3 * length + samples(0.25), out.size(), true)), kSame);
             EXPECT_EQ(audio().playingEffects().size(), 1u);
         }},
        {"a voice line without loop ends and leaves silence",
         [&](Loopback& mix) {
             unsigned id = audio().playEffect(kTap);
             mix.render(double(ref(kTap).size()) / kRate + 0.1);
             EXPECT_TRUE(silent(mix.render(0.2)));
             EXPECT_TRUE(audio().playingEffects().empty()) << "effect " << id << " still counted as playing";
         }},
        {"a broken file is silence and one log line, and still has an id",
         [&](Loopback& mix) {
             eng::LogCapture log;
             unsigned a = audio().playEffect(kBroken);
             unsigned b = audio().playEffect(kBroken, true);
             EXPECT_NE(a, 0u);
             EXPECT_NE(b, 0u);
             EXPECT_TRUE(silent(mix.render(0.5)));
             EXPECT_EQ(log.count("'" + kBroken + "'"), 1);
             audio().playBackgroundMusic(kBroken, true);
             EXPECT_TRUE(silent(mix.render(0.2)));
             EXPECT_FALSE(audio().isBackgroundMusicPlaying());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Loopback mix;
        row.play(mix);
        TearDown();
        SetUp();
    }
}

// The voice line that comes out is the one of the game's language index (English outside the
// game's languages and for a line without a variant).
TEST_F(Mixed, TheVoiceOfTheGamesLanguageIsTheOneHeard) {
    struct Case {
        int languageId;
        const char* folder; // where the line heard is; "" for the English file
    };
    const Case cases[] = {{2, "de"}, {6, "ja"}, {8, "ar"}, {10, ""}, {12, ""}};
    const auto& english = ref(kVoice);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languageId);
        Loopback mix;
        solvane::LanguageID = c.languageId;
        solvane::applyVoiceLanguage();
        audio().playEffect(kVoice);
        const auto out = mix.render(1.0);
        const std::string heard = *c.folder ? std::string(c.folder) + "/" + kVoice : kVoice;
        EXPECT_GT(correlation(out, window(ref(heard), 0, out.size())), kSame)
            << heard << " is not what came out";
        if (*c.folder) {
            EXPECT_LT(correlation(out, window(english, 0, out.size())), 0.5) << "the English line came out";
        }
        audio().stopAllEffects();
    }
    solvane::LanguageID = 10;
    solvane::applyVoiceLanguage();
}

// More effects at once than the device has voices: the oldest one without loop gives way, once said in
// the log; the loop and the newer ones are heard.
TEST_F(Mixed, TheOldestEffectWithoutLoopGivesWayWhenTheVoicesRunOut) {
    eng::OpenAlOptions three;
    three.effectVoices = 3;
    Loopback mix(three);
    eng::LogCapture log;
    unsigned loopId = audio().playEffect(kLoop, true);
    unsigned first = audio().playEffect(kVoice);
    unsigned second = audio().playEffect(kOtherVoice);
    mix.render(0.1);
    unsigned third = audio().playEffect(kVoice);
    const auto out = mix.render(0.5);
    EXPECT_EQ(audio().playingEffects(), (std::vector<unsigned>{loopId, second, third}));
    EXPECT_EQ(log.count("gives way"), 1);
    const auto& voice = ref(kVoice);
    const auto& loop = ref(kLoop);
    EXPECT_GT(correlation(out, expectedMix({{&loop, samples(0.1), 1.0, true},
                                            {&ref(kOtherVoice), samples(0.1), 1.0},
                                            {&voice, 0, 1.0}},
                                           out.size())),
              kSame);
    audio().playEffect(kTap);
    EXPECT_EQ(log.count("gives way"), 1) << "said once";
    const auto playing = audio().playingEffects();
    EXPECT_EQ(std::count(playing.begin(), playing.end(), first), 0);
}

// A stale id (its effect ended or was stopped) never silences the effect that took its voice.
TEST_F(Mixed, AStaleIdNeverStopsTheEffectThatTookItsVoice) {
    eng::OpenAlOptions one;
    one.effectVoices = 1;
    Loopback mix(one);
    unsigned shortOne = audio().playEffect(kTap);
    mix.render(double(ref(kTap).size()) / kRate + 0.05);
    unsigned stopped = audio().playEffect(kVoice);
    audio().stopEffect(stopped);
    unsigned next = audio().playEffect(kLoop, true);
    audio().stopEffect(shortOne);
    audio().stopEffect(stopped);
    const auto out = mix.render(0.5);
    EXPECT_EQ(audio().playingEffects(), std::vector<unsigned>{next});
    EXPECT_GT(correlation(out, window(ref(kLoop), 0, out.size())), kSame);
}

// The output device mixes at the pack's own rate without the limiter: there the mix of music, a loop and
// a voice line is their decoded samples summed at their gains, to float rounding (nothing resampled,
// nothing faded, no click or gap), and in stereo both channels carry it, at the level of a mix at OpenAL
// Soft's default 44.1 kHz with its limiter.
TEST_F(Mixed, AtTheDevicesRateTheMixIsTheSoundsOwnSamplesAtTheirGains) {
    const int rate = eng::audio_constants::kMixingRate;
    auto play = [] {
        audio().setBackgroundMusicVolume(0.2f);
        audio().setEffectsVolume(0.5f);
        audio().playBackgroundMusic(kMusic, true);
        audio().playEffect(kLoop, true);
        audio().playEffect(kVoice);
    };
    const double seconds = 2.0;
    std::vector<float> mono;
    {
        Loopback mix({}, rate);
        play();
        mono = mix.render(seconds);
    }
    const auto music = reference(kMusic, rate), loop = reference(kLoop, rate),
               voice = reference(kVoice, rate);
    ASSERT_FALSE(music.empty() || loop.empty() || voice.empty());
    float worst = 0;
    const auto wm = window(music, 0, mono.size()), wl = window(loop, 0, mono.size(), true),
               wv = window(voice, 0, mono.size());
    for (size_t i = 0; i < mono.size(); ++i)
        worst = std::max(worst, std::fabs(mono[i] - (0.2f * wm[i] + 0.5f * wl[i] + 0.5f * wv[i])));
    EXPECT_LT(worst, 1e-5f) << "the mix at " << rate << " Hz is not the plain sum of the sounds";

    std::vector<float> ours, libraryDefault;
    {
        Loopback mix({}, rate, 2);
        play();
        ours = mix.render(seconds);
    }
    {
        eng::OpenAlOptions withLimiter;
        withLimiter.outputLimiter = true;
        Loopback mix(withLimiter, kRate, 2);
        play();
        libraryDefault = mix.render(seconds);
    }
    auto channel = [](const std::vector<float>& s, size_t c) {
        std::vector<float> one(s.size() / 2);
        for (size_t i = 0; i < one.size(); ++i) one[i] = s[2 * i + c];
        return one;
    };
    auto rms = [](const std::vector<float>& s) {
        double sum = 0;
        for (float v : s) sum += double(v) * v;
        return std::sqrt(sum / double(s.size()));
    };
    const auto left = channel(ours, 0), right = channel(ours, 1);
    EXPECT_EQ(left, right) << "the sounds are not in the middle";
    EXPECT_GT(correlation(left, mono), 0.999) << "the stereo mix is not the mono one";
    // At 44.1 kHz OpenAL Soft interpolates the sounds linearly, which takes a little of their top octave
    // away (some 2.6 % of this mix's level, 0.2 dB, far below a difference a listener hears); the
    // limiter never acts on a mix this far below full scale. No more than that may differ.
    const double level = rms(left) / rms(channel(libraryDefault, 0));
    EXPECT_GT(level, 0.99) << "quieter at the device's rate";
    EXPECT_LT(level, 1.05) << "louder at the device's rate than the resampling explains";
}

} // namespace
