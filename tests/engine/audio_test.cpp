// The audio engine on SDL's dummy driver: what each call records, effect ids and their channels,
// missing and broken files, the voice language's variants, and the recorder that remains without a device.
#include "core/audio.h"
#include "core/files.h"
#include "core/log.h"
#include "core/trace.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Kind = eng::AudioEvent::Kind;

// A mono 16-bit PCM WAV file of a square wave.
void writeWav(const fs::path& path, int milliseconds) {
    const uint32_t rate = 22050;
    const uint32_t samples = rate * uint32_t(milliseconds) / 1000;
    std::vector<int16_t> pcm(samples);
    for (uint32_t i = 0; i < samples; ++i) pcm[i] = (i / 25) % 2 ? 8000 : -8000;
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(path, std::ios::binary);
    const uint32_t dataBytes = samples * 2;
    o.write("RIFF", 4);
    u32(o, 36 + dataBytes);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1); // PCM
    u16(o, 1); // mono
    u32(o, rate);
    u32(o, rate * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, dataBytes);
    o.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(dataBytes));
}

bool contains(const std::vector<unsigned>& ids, unsigned id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

class AudioTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        dir = fs::temp_directory_path() / ("solvane-audio-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        writeWav(dir / "blip.wav", 20);
        writeWav(dir / "long voice.wav", 3000);
        writeWav(dir / "music.wav", 2000);
        // "long voice.wav" and "hello.wav" are said in German too; "blip.wav" has no variant; "ru" has
        // a broken one.
        fs::create_directories(dir / "de");
        writeWav(dir / "de" / "long voice.wav", 2500);
        writeWav(dir / "hello.wav", 1000);
        writeWav(dir / "de" / "hello.wav", 1500);
        fs::create_directories(dir / "ru");
        std::ofstream(dir / "ru" / "long voice.wav", std::ios::binary) << "RIFF this is not a sound";
        std::ofstream(dir / "broken.wav", std::ios::binary) << "RIFF this is not a sound";
        std::ofstream(dir / "garbage.wav", std::ios::binary) << "not even RIFF";
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }

    void SetUp() override {
        savedPaths = eng::FileUtils::instance().searchPaths();
        eng::FileUtils::instance().setSearchPaths({dir.string()});
        audio().init();
        audio().setRecording(true);
        audio().stopAllEffects();
        audio().stopBackgroundMusic();
        audio().setBackgroundMusicVolume(1.0f);
        audio().setEffectsVolume(1.0f);
        audio().clearEvents();
    }
    void TearDown() override {
        audio().init(); // a test may have closed the device
        audio().setVoiceLanguage("");
        eng::FileUtils::instance().setSearchPaths(savedPaths);
    }
    static eng::AudioEngine& audio() { return eng::AudioEngine::instance(); }

    // Waits until the mixer reports the effect finished; false if it never does.
    static bool waitUntilFinished(unsigned id) {
        for (int i = 0; i < 1000; ++i) {
            if (!contains(audio().playingEffects(), id)) return true;
            SDL_Delay(5);
        }
        return false;
    }

    static fs::path dir;
    std::vector<std::string> savedPaths;
};

fs::path AudioTest::dir;

// ---- What a scene does ----

TEST_F(AudioTest, ASceneWithMusicAndAVoiceLineIsHeardAndRecorded) {
    ASSERT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 1) << "the dummy device should open";
    audio().playBackgroundMusic("music.wav", true);
    audio().setBackgroundMusicVolume(0.2f);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    unsigned voice = audio().playEffect("long voice.wav");
    EXPECT_EQ(audio().playingEffects(), std::vector<unsigned>{voice});
    EXPECT_EQ(Mix_Playing(-1), 1);

    // The application goes to the background and comes back.
    audio().setBackgroundMusicVolume(0.0f);
    audio().setEffectsVolume(0.0f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    audio().setBackgroundMusicVolume(0.5f);
    audio().setEffectsVolume(1.0f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);

    audio().stopEffect(voice);
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(audio().playingEffects().empty());
    EXPECT_EQ(Mix_Playing(-1), 0);

    struct Expected {
        Kind kind;
        const char* file;
        unsigned id;
        bool loop;
        float music, effects;
    };
    const Expected expected[] = {
        {Kind::MusicPlay, "music.wav", 0, true, 1.0f, 1.0f},
        {Kind::MusicVolume, "", 0, false, 0.2f, 1.0f},
        {Kind::EffectPlay, "long voice.wav", voice, false, 0.2f, 1.0f},
        {Kind::MusicVolume, "", 0, false, 0.0f, 1.0f},
        {Kind::EffectVolume, "", 0, false, 0.0f, 0.0f},
        {Kind::MusicVolume, "", 0, false, 0.5f, 0.0f},
        {Kind::EffectVolume, "", 0, false, 0.5f, 1.0f},
        {Kind::EffectStop, "", voice, false, 0.5f, 1.0f},
        {Kind::MusicStop, "", 0, false, 0.5f, 1.0f},
    };
    const auto& events = audio().events();
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(events[i].kind, expected[i].kind);
        EXPECT_EQ(events[i].file, expected[i].file);
        EXPECT_EQ(events[i].id, expected[i].id);
        EXPECT_EQ(events[i].loop, expected[i].loop);
        EXPECT_FLOAT_EQ(events[i].musicVolume, expected[i].music);
        EXPECT_FLOAT_EQ(events[i].effectsVolume, expected[i].effects);
    }
}

// ---- Music ----

TEST_F(AudioTest, MusicPausesResumesAndStops) {
    struct Step {
        void (*call)();
        Kind kind;
        bool playingAfter;
    };
    const Step steps[] = {
        {[] { audio().playBackgroundMusic("music.wav", true); }, Kind::MusicPlay, true},
        {[] { audio().pauseBackgroundMusic(); }, Kind::MusicPause, false},
        {[] { audio().resumeBackgroundMusic(); }, Kind::MusicResume, true},
        {[] { audio().playBackgroundMusic("music.wav", false); }, Kind::MusicPlay, true},
        {[] { audio().stopBackgroundMusic(); }, Kind::MusicStop, false},
        {[] { audio().resumeBackgroundMusic(); }, Kind::MusicResume, false},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        steps[i].call();
        EXPECT_EQ(audio().events().back().kind, steps[i].kind);
        EXPECT_EQ(audio().isBackgroundMusicPlaying(), steps[i].playingAfter);
    }
    EXPECT_TRUE(audio().events()[0].loop);
    EXPECT_FALSE(audio().events()[3].loop);
}

// ---- Effects ----

TEST_F(AudioTest, EffectIdsAreNeverZeroAndNeverRepeat) {
    std::vector<unsigned> ids;
    for (int i = 0; i < 50; ++i) {
        ids.push_back(audio().playEffect("blip.wav"));
        ids.push_back(audio().playEffect("nowhere.mp3"));
        ids.push_back(audio().playEffect("garbage.wav", true));
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_NE(ids[i], 0u);
        if (i > 0) {
            EXPECT_GT(ids[i], ids[i - 1]);
        }
    }
}

TEST_F(AudioTest, MissingAndBrokenFilesAreLoggedOncePerNameAndStillRecorded) {
    eng::LogCapture log;
    const char* names[] = {"missing.mp3", "broken.wav"};
    for (const char* name : names) {
        unsigned a = audio().playEffect(name);
        unsigned b = audio().playEffect(name, true);
        EXPECT_NE(a, 0u);
        EXPECT_NE(b, a);
        EXPECT_EQ(log.count(std::string("'") + name + "'"), 1) << name;
        EXPECT_TRUE(audio().playingEffects().empty()) << name;
        EXPECT_EQ(audio().events().back().kind, Kind::EffectPlay);
        EXPECT_EQ(audio().events().back().file, name);
        EXPECT_EQ(audio().events().back().id, b);
        audio().stopEffect(a);
        EXPECT_EQ(audio().events().back().kind, Kind::EffectStop);
    }
    audio().playBackgroundMusic("missing music.mp3", true);
    audio().playBackgroundMusic("missing music.mp3", true);
    EXPECT_EQ(log.count("'missing music.mp3'"), 1);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioTest, AStaleIdNeverStopsTheEffectThatReusedItsChannel) {
    // Stopped by id: the channel is free and the next effect takes it.
    unsigned first = audio().playEffect("blip.wav", true);
    audio().stopEffect(first);
    unsigned second = audio().playEffect("long voice.wav", true);
    audio().stopEffect(first);
    EXPECT_EQ(audio().playingEffects(), std::vector<unsigned>{second});
    EXPECT_EQ(Mix_Playing(-1), 1);

    // Finished on its own: the mixer reports it and the id goes stale the same way.
    audio().stopAllEffects();
    unsigned shortOne = audio().playEffect("blip.wav");
    ASSERT_TRUE(waitUntilFinished(shortOne));
    unsigned next = audio().playEffect("long voice.wav", true);
    audio().stopEffect(shortOne);
    EXPECT_EQ(audio().playingEffects(), std::vector<unsigned>{next});
    EXPECT_EQ(Mix_Playing(-1), 1);

    audio().stopEffect(next);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_TRUE(audio().playingEffects().empty());
}

TEST_F(AudioTest, PauseResumeAndStopAllActOnEveryEffect) {
    unsigned a = audio().playEffect("long voice.wav", true);
    unsigned b = audio().playEffect("blip.wav", true);
    EXPECT_EQ(Mix_Playing(-1), 2);
    audio().pauseAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 2);
    EXPECT_EQ(audio().playingEffects(), (std::vector<unsigned>{a, b}));
    audio().resumeAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 0);
    audio().stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_TRUE(audio().playingEffects().empty());
    const Kind kinds[] = {Kind::EffectPlay, Kind::EffectPlay, Kind::EffectPauseAll, Kind::EffectResumeAll,
                          Kind::EffectStopAll};
    ASSERT_EQ(audio().events().size(), std::size(kinds));
    for (size_t i = 0; i < std::size(kinds); ++i) EXPECT_EQ(audio().events()[i].kind, kinds[i]);
}

TEST_F(AudioTest, TheEffectsVolumeAppliesToPlayingAndLaterEffects) {
    audio().playEffect("long voice.wav", true);
    audio().setEffectsVolume(0.5f);
    EXPECT_EQ(Mix_Volume(-1, -1), 64); // the mean over all channels: every channel was set
    audio().playEffect("blip.wav", true);
    EXPECT_EQ(Mix_Volume(-1, -1), 64);
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 0.5f);
}

TEST_F(AudioTest, VolumesOutsideTheRangeAreClampedWithALogLine) {
    struct Case {
        float requested, expected;
        int logLines;
    };
    const Case cases[] = {
        {0.3f, 0.3f, 0}, {-1.0f, 0.0f, 1}, {2.5f, 1.0f, 1}, {NAN, 1.0f, 1}, {0.0f, 0.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        audio().setBackgroundMusicVolume(1.0f);
        audio().setEffectsVolume(1.0f);
        eng::LogCapture log;
        audio().setBackgroundMusicVolume(c.requested);
        audio().setEffectsVolume(c.requested);
        EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), c.expected);
        EXPECT_FLOAT_EQ(audio().effectsVolume(), c.expected);
        EXPECT_EQ(int(log.lines().size()), 2 * c.logLines);
        EXPECT_FLOAT_EQ(audio().events().back().effectsVolume, c.expected);
    }
}

TEST_F(AudioTest, PurgingTheCacheKeepsWhatIsPlaying) {
    audio().playEffect("blip.wav"); // decoded, then silent: the purge frees it
    audio().stopAllEffects();
    unsigned looping = audio().playEffect("long voice.wav", true);
    audio().purgeCache();
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(audio().playingEffects(), std::vector<unsigned>{looping});
    unsigned again = audio().playEffect("blip.wav", true); // decoded afresh
    EXPECT_EQ(Mix_Playing(-1), 2);
    EXPECT_TRUE(contains(audio().playingEffects(), again));
}

// ---- Voice language ----

// The last EffectPlay event: the name passed and the file played.
std::pair<std::string, std::string> lastPlay() {
    const auto& events = eng::AudioEngine::instance().events();
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->kind == Kind::EffectPlay) return {it->file, it->played};
    return {};
}

TEST_F(AudioTest, TheVoiceLanguagePlaysAVariantWhereThePackHasOneAndTheFileAsNamedElsewhere) {
    struct Case {
        const char* language;
        const char* name;
        const char* played;
    };
    const Case cases[] = {
        {"", "long voice.wav", "long voice.wav"},      // no voice language
        {"de", "long voice.wav", "de/long voice.wav"}, // the variant
        {"de", "blip.wav", "blip.wav"},                // a sound without a variant
        {"fr", "long voice.wav", "long voice.wav"},    // a language the pack has no folder for
        {"de", "nowhere.mp3", "nowhere.mp3"},          // missing in every language: reported as named
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.name);
        audio().setVoiceLanguage(c.language);
        EXPECT_EQ(audio().voiceLanguage(), c.language);
        EXPECT_EQ(audio().effectFileFor(c.name), c.played);
        audio().playEffect(c.name);
        EXPECT_EQ(lastPlay(), std::make_pair(std::string(c.name), std::string(c.played)));
    }
    audio().stopAllEffects();
}

TEST_F(AudioTest, AVariantIsHeardForItsOwnLengthAndNamedOnceInTheLog) {
    eng::LogCapture log;
    audio().setVoiceLanguage("de");
    unsigned first = audio().playEffect("hello.wav");
    ASSERT_EQ(Mix_Playing(-1), 1);
    // The German file (1.5 s), not the English one (1 s), is on the channel.
    Mix_Chunk* chunk = Mix_GetChunk(0);
    ASSERT_NE(chunk, nullptr);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    EXPECT_NEAR(double(chunk->alen) / (rate * channels * 2), 1.5, 0.05);
    audio().stopEffect(first);
    audio().playEffect("hello.wav");
    EXPECT_EQ(log.count("'hello.wav' plays 'de/hello.wav'"), 1) << "one line at the first play";
    audio().stopAllEffects();
}

TEST_F(AudioTest, AChangedVoiceLanguageTakesEffectForTheNextEffect) {
    audio().setVoiceLanguage("de");
    unsigned german = audio().playEffect("long voice.wav", true);
    audio().setVoiceLanguage("");
    audio().playEffect("long voice.wav");
    EXPECT_EQ(lastPlay().second, "long voice.wav");
    EXPECT_TRUE(contains(audio().playingEffects(), german)) << "what is playing plays on";
    audio().setVoiceLanguage("de");
    audio().playEffect("long voice.wav");
    EXPECT_EQ(lastPlay().second, "de/long voice.wav");
    audio().stopAllEffects();
}

TEST_F(AudioTest, TheTraceNamesTheFileTheCallerPassed) {
    audio().setVoiceLanguage("de");
    eng::LogCapture log;
    eng::trace::setOn(true);
    unsigned id = audio().playEffect("long voice.wav");
    eng::trace::setOn(false);
    EXPECT_TRUE(log.contains("trace sound " + std::to_string(id) + " long voice.wav"));
    EXPECT_FALSE(log.contains("trace sound " + std::to_string(id) + " de/"));
    audio().stopAllEffects();
}

// A damaged variant is reported by its own name and stays silent, like any undecodable effect; the
// other languages are untouched.
TEST_F(AudioTest, ABrokenVariantIsReportedOnceAndSilent) {
    eng::LogCapture log;
    audio().setVoiceLanguage("ru");
    audio().playEffect("long voice.wav");
    audio().playEffect("long voice.wav");
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(log.count("'ru/long voice.wav' cannot be decoded"), 1);
    audio().setVoiceLanguage("de");
    audio().playEffect("long voice.wav");
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio().stopAllEffects();
}

// A variant added to the pack after the name was first played is found after a purge, like a file
// that was missing.
TEST_F(AudioTest, PurgingTheCacheLooksForVariantsAgain) {
    audio().setVoiceLanguage("de");
    audio().playEffect("blip.wav");
    EXPECT_EQ(lastPlay().second, "blip.wav");
    writeWav(dir / "de" / "blip.wav", 20);
    audio().playEffect("blip.wav");
    EXPECT_EQ(lastPlay().second, "blip.wav") << "looked up once per name";
    audio().purgeCache();
    audio().playEffect("blip.wav");
    EXPECT_EQ(lastPlay().second, "de/blip.wav");
    fs::remove(dir / "de" / "blip.wav");
    audio().purgeCache();
    audio().stopAllEffects();
}

// ---- Without a device ----

TEST_F(AudioTest, WithoutADeviceEverythingIsStillRecorded) {
    audio().shutdown();
    audio().setBackgroundMusicVolume(0.5f);
    audio().setEffectsVolume(0.25f);
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 0.25f);

    audio().playBackgroundMusic("music.wav", true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().pauseBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());

    eng::LogCapture log;
    audio().setVoiceLanguage("de");
    audio().playEffect("long voice.wav");
    EXPECT_EQ(lastPlay().second, "de/long voice.wav") << "variants are chosen without a device too";
    audio().stopAllEffects();
    audio().setVoiceLanguage("");
    unsigned a = audio().playEffect("long voice.wav");
    unsigned b = audio().playEffect("absent.mp3");
    unsigned c = audio().playEffect("blip.wav", true);
    audio().playEffect("absent.mp3");
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_EQ(log.count("'absent.mp3'"), 1);
    EXPECT_EQ(audio().playingEffects(), (std::vector<unsigned>{a, c}));
    audio().stopEffect(a);
    EXPECT_EQ(audio().playingEffects(), std::vector<unsigned>{c});
    audio().stopAllEffects();
    EXPECT_TRUE(audio().playingEffects().empty());
    EXPECT_EQ(audio().events().back().kind, Kind::EffectStopAll);
    EXPECT_FLOAT_EQ(audio().events().back().musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(audio().events().back().effectsVolume, 0.25f);

    // Opening the device later applies the volumes in force.
    audio().init();
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    EXPECT_EQ(Mix_Volume(-1, -1), 32);
}

} // namespace
