// The audio engine above its backend, on both backends (the null one and OpenAL Soft's loopback
// device): what each call records, effect ids, missing and broken files, the voice language's
// variants, the trace, the cache, and the backend named once in the log. What the mixer makes of it is
// tests/audio's.
#include "audio/loopback.h"
#include "core/audio.h"
#include "core/audio_backend.h"
#include "core/files.h"
#include "core/log.h"
#include "core/trace.h"
#include "support/pack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Kind = eng::AudioEvent::Kind;

bool contains(const std::vector<unsigned>& ids, unsigned id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// One engine instance serves the whole process, so its volumes, voice language, cache and recorded
// events outlive a test. SetUp and TearDown have to reset whatever a test may have changed.
eng::AudioEngine& audio() {
    return eng::AudioEngine::instance();
}

enum class Backend { Null, Loopback };

class AudioTest : public ::testing::TestWithParam<Backend> {
  protected:
    // The fixture's own pack: sounds of the real pack under short names. "long voice.mp3" and
    // "hello.mp3" are said in German too, "blip.mp3" has no variant, "ru" has a broken one.
    static void SetUpTestSuite() {
        // The process id keeps two runs on one machine apart. The directory is made once for the
        // suite, which covers both backends, so a file that a test adds here stays visible to the
        // tests after it unless that test removes it.
        dir = fs::temp_directory_path() / ("solvane-audio-" + std::to_string(::getpid()));
        fs::create_directories(dir / "de");
        fs::create_directories(dir / "ru");
        const std::string pack = testsupport::packDir();
        // Left is the short name the tests use, right the file in the real pack. The "de" folder
        // has to exist before the copies start, because copy_file creates no directories.
        const std::pair<const char*, const char*> copies[] = {
            {"blip.mp3", "pimple pop.mp3"},
            {"long voice.mp3", "hey i wish to have great hairstyle today.mp3"},
            {"de/long voice.mp3", "de/hey i wish to have great hairstyle today.mp3"},
            {"hello.mp3", "need shampoo.mp3"},
            {"de/hello.mp3", "de/need shampoo.mp3"},
            {"music.mp3", "mainscreen.mp3"},
        };
        for (auto [name, from] : copies) fs::copy_file(fs::path(pack) / from, dir / name);
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a test opens it. It begins like an MP3 tag but holds no audio.
        std::ofstream(dir / "ru" / "long voice.mp3", std::ios::binary) << "ID3 this is not a sound";
        std::ofstream(dir / "broken.mp3", std::ios::binary) << "ID3 this is not a sound";
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }

    // Puts the shared engine into one known state for either backend: own search path first, then
    // the backend, then silence and full volumes. The recording is emptied at the very end.
    void SetUp() override {
        ASSERT_FALSE(testsupport::packDir().empty()) << "SOLVANE_ASSETS names no asset pack";
        savedPaths = eng::FileUtils::instance().searchPaths();
        eng::FileUtils::instance().setSearchPaths({dir.string()});
        if (GetParam() == Backend::Loopback)
            loopback.emplace();
        else
            audio().init(eng::makeNullAudioBackend("the test's choice"));
        // What the engine remembers by name, such as which variant a name resolves to, would
        // otherwise carry over from the previous test and hide a lookup or a log line that this
        // one counts.
        audio().purgeCache();
        audio().setRecording(true);
        audio().stopAllEffects();
        audio().stopBackgroundMusic();
        // Volumes survive a change of backend, so a new backend alone does not bring them back to
        // 1.
        audio().setBackgroundMusicVolume(1.0f);
        audio().setEffectsVolume(1.0f);
        // Has to stay last: the stops and volume changes above are recorded too, and tests compare
        // the events from index 0.
        audio().clearEvents();
    }
    // Effects are stopped while the backend that plays them still exists. Only then is the
    // loopback destroyed, and the search paths go back after it.
    void TearDown() override {
        audio().stopAllEffects();
        audio().setVoiceLanguage("");
        loopback.reset();
        eng::FileUtils::instance().setSearchPaths(savedPaths);
    }
    // Follows the loopback object and not the test parameter, so it turns false once a test has
    // reset the loopback.
    bool mixing() const { return loopback.has_value(); }

    static fs::path dir;
    std::vector<std::string> savedPaths;
    std::optional<audiotest::Loopback> loopback;
};

fs::path AudioTest::dir;

// ---- What a scene does ----

TEST_P(AudioTest, ASceneWithMusicAndAVoiceLineIsRecorded) {
    audio().playBackgroundMusic("music.mp3", true);
    audio().setBackgroundMusicVolume(0.2f);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    unsigned voice = audio().playEffect("long voice.mp3");
    EXPECT_EQ(audio().playingEffects(), std::vector<unsigned>{voice});

    // The application goes to the background and comes back.
    audio().setBackgroundMusicVolume(0.0f);
    audio().setEffectsVolume(0.0f);
    audio().setBackgroundMusicVolume(0.5f);
    audio().setEffectsVolume(1.0f);

    audio().stopEffect(voice);
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(audio().playingEffects().empty());

    struct Expected {
        Kind kind;
        const char* file;
        unsigned id;
        bool loop;
        float music, effects;
    };
    // Each row holds both volumes in force after its call, not just the one that changed. Going to
    // the background takes two calls, so the music row reads 0.0 and 1.0 and the effects row after
    // it 0.0 and 0.0. A stop carries the effect's id but no file name.
    const Expected expected[] = {
        {Kind::MusicPlay, "music.mp3", 0, true, 1.0f, 1.0f},
        {Kind::MusicVolume, "", 0, false, 0.2f, 1.0f},
        {Kind::EffectPlay, "long voice.mp3", voice, false, 0.2f, 1.0f},
        {Kind::MusicVolume, "", 0, false, 0.0f, 1.0f},
        {Kind::EffectVolume, "", 0, false, 0.0f, 0.0f},
        {Kind::MusicVolume, "", 0, false, 0.5f, 0.0f},
        {Kind::EffectVolume, "", 0, false, 0.5f, 1.0f},
        {Kind::EffectStop, "", voice, false, 0.5f, 1.0f},
        {Kind::MusicStop, "", 0, false, 0.5f, 1.0f},
    };
    const auto& events = audio().events();
    // Fatal on purpose: the loop below runs to the number of events and would read past the end of
    // the expected table if there were more of them.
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

TEST_P(AudioTest, MusicPausesResumesAndStops) {
    struct Step {
        void (*call)();
        Kind kind;
        bool playingAfter;
    };
    // The steps build on each other. Step 5 resumes after a stop: the call is recorded, yet
    // nothing plays. Step 7 asks for a missing file while the music of step 6 is playing, and the
    // old music does not go on in its place.
    const Step steps[] = {
        {[] { audio().playBackgroundMusic("music.mp3", true); }, Kind::MusicPlay, true},
        {[] { audio().pauseBackgroundMusic(); }, Kind::MusicPause, false},
        {[] { audio().resumeBackgroundMusic(); }, Kind::MusicResume, true},
        {[] { audio().playBackgroundMusic("music.mp3", false); }, Kind::MusicPlay, true},
        {[] { audio().stopBackgroundMusic(); }, Kind::MusicStop, false},
        {[] { audio().resumeBackgroundMusic(); }, Kind::MusicResume, false},
        {[] { audio().playBackgroundMusic("music.mp3", true); }, Kind::MusicPlay, true},
        {[] { audio().playBackgroundMusic("nowhere.mp3", true); }, Kind::MusicPlay, false},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        steps[i].call();
        EXPECT_EQ(audio().events().back().kind, steps[i].kind);
        EXPECT_EQ(audio().isBackgroundMusicPlaying(), steps[i].playingAfter);
    }
    // Events 0 and 3 are the looping and the single play, which holds because every step records
    // exactly one event.
    EXPECT_TRUE(audio().events()[0].loop);
    EXPECT_FALSE(audio().events()[3].loop);
}

// ---- Effects ----

TEST_P(AudioTest, EffectIdsAreNeverZeroAndNeverRepeat) {
    std::vector<unsigned> ids;
    // Mixes a good, a missing and an undecodable file, 150 calls in all, because a play that
    // yields no sound has to use up an id as well.
    for (int i = 0; i < 50; ++i) {
        ids.push_back(audio().playEffect("blip.mp3"));
        ids.push_back(audio().playEffect("nowhere.mp3"));
        ids.push_back(audio().playEffect("broken.mp3", true));
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_NE(ids[i], 0u);
        if (i > 0) {
            // A strict rise from neighbour to neighbour already rules out a repeat anywhere in the
            // list, so no pairwise comparison is needed.
            EXPECT_GT(ids[i], ids[i - 1]);
        }
    }
}

TEST_P(AudioTest, MissingAndBrokenFilesAreLoggedOncePerNameAndStillRecorded) {
    eng::LogCapture log;
    // The null backend decodes nothing, so only a missing file is known to it.
    std::vector<const char*> names = {"missing.mp3"};
    if (mixing()) names.push_back("broken.mp3");
    for (const char* name : names) {
        unsigned a = audio().playEffect(name);
        unsigned b = audio().playEffect(name, true);
        EXPECT_NE(a, 0u);
        EXPECT_NE(b, a);
        // Two plays of the same name, one log line. The quotes keep the name from matching inside
        // a longer one.
        EXPECT_EQ(log.count(std::string("'") + name + "'"), 1) << name;
        EXPECT_TRUE(audio().playingEffects().empty()) << name;
        EXPECT_EQ(audio().events().back().kind, Kind::EffectPlay);
        EXPECT_EQ(audio().events().back().file, name);
        EXPECT_EQ(audio().events().back().id, b);
        // This id is not playing, as the empty list above shows, but the stop call is still
        // recorded.
        audio().stopEffect(a);
        EXPECT_EQ(audio().events().back().kind, Kind::EffectStop);
    }
    audio().playBackgroundMusic("missing music.mp3", true);
    audio().playBackgroundMusic("missing music.mp3", true);
    EXPECT_EQ(log.count("'missing music.mp3'"), 1);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

TEST_P(AudioTest, PauseResumeAndStopAllActOnEveryEffect) {
    // Both loop, so neither can run out before the checks below.
    unsigned a = audio().playEffect("long voice.mp3", true);
    unsigned b = audio().playEffect("blip.mp3", true);
    audio().pauseAllEffects();
    // A paused effect still counts as playing, and the list keeps the order in which the effects
    // were started.
    EXPECT_EQ(audio().playingEffects(), (std::vector<unsigned>{a, b}));
    audio().resumeAllEffects();
    audio().stopAllEffects();
    EXPECT_TRUE(audio().playingEffects().empty());
    const Kind kinds[] = {Kind::EffectPlay, Kind::EffectPlay, Kind::EffectPauseAll, Kind::EffectResumeAll,
                          Kind::EffectStopAll};
    ASSERT_EQ(audio().events().size(), std::size(kinds));
    for (size_t i = 0; i < std::size(kinds); ++i) EXPECT_EQ(audio().events()[i].kind, kinds[i]);
}

TEST_P(AudioTest, VolumesOutsideTheRangeAreClampedWithALogLine) {
    struct Case {
        float requested, expected;
        int logLines;
    };
    const Case cases[] = {
        {0.3f, 0.3f, 0}, {-1.0f, 0.0f, 1}, {2.5f, 1.0f, 1}, {NAN, 1.0f, 1}, {0.0f, 0.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        // Runs before the log capture opens, so only the two calls under test can add lines to it.
        audio().setBackgroundMusicVolume(1.0f);
        audio().setEffectsVolume(1.0f);
        eng::LogCapture log;
        audio().setBackgroundMusicVolume(c.requested);
        audio().setEffectsVolume(c.requested);
        EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), c.expected);
        EXPECT_FLOAT_EQ(audio().effectsVolume(), c.expected);
        // Each of the two setters reports for itself, so 2.5 gives two lines and 0.3 none.
        EXPECT_EQ(int(log.lines().size()), 2 * c.logLines);
        // The event holds the clamped value, not the requested one: -1 is recorded as 0.
        EXPECT_FLOAT_EQ(audio().events().back().effectsVolume, c.expected);
    }
}

// ---- Voice language ----

// The last EffectPlay event: the name passed and the file played.
std::pair<std::string, std::string> lastPlay() {
    // Searches from the newest event backwards, since stops or volume changes may have been
    // recorded after the play. Without any play it returns two empty strings.
    const auto& events = eng::AudioEngine::instance().events();
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->kind == Kind::EffectPlay) return {it->file, it->played};
    return {};
}

TEST_P(AudioTest, TheVoiceLanguagePlaysAVariantWhereThePackHasOneAndTheFileAsNamedElsewhere) {
    struct Case {
        const char* language;
        const char* name;
        const char* played;
    };
    const Case cases[] = {
        {"", "long voice.mp3", "long voice.mp3"},      // no voice language
        {"de", "long voice.mp3", "de/long voice.mp3"}, // the variant
        {"de", "blip.mp3", "blip.mp3"},                // a sound without a variant
        {"fr", "long voice.mp3", "long voice.mp3"},    // a language the pack has no folder for
        {"de", "nowhere.mp3", "nowhere.mp3"},          // missing in every language: reported as named
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.name);
        // The cache is not purged between the rows, so "long voice.mp3" also shows that a result
        // found for one language is not reused for another.
        audio().setVoiceLanguage(c.language);
        EXPECT_EQ(audio().voiceLanguage(), c.language);
        EXPECT_EQ(audio().effectFileFor(c.name), c.played);
        audio().playEffect(c.name);
        // The event keeps both names: under "de" the file is "long voice.mp3" and the played one
        // "de/long voice.mp3".
        EXPECT_EQ(lastPlay(), std::make_pair(std::string(c.name), std::string(c.played)));
    }
}

TEST_P(AudioTest, AVariantIsNamedOnceInTheLog) {
    eng::LogCapture log;
    audio().setVoiceLanguage("de");
    // Stopping the first play at once shows that the second stays quiet because the name was
    // already reported, not because the sound is still running.
    audio().stopEffect(audio().playEffect("hello.mp3"));
    audio().playEffect("hello.mp3");
    EXPECT_EQ(log.count("'hello.mp3' plays 'de/hello.mp3'"), 1) << "one line at the first play";
}

TEST_P(AudioTest, AChangedVoiceLanguageTakesEffectForTheNextEffect) {
    audio().setVoiceLanguage("de");
    // Looping keeps the German line alive across the language change, so the check below can find
    // it in the list.
    unsigned german = audio().playEffect("long voice.mp3", true);
    audio().setVoiceLanguage("");
    audio().playEffect("long voice.mp3");
    EXPECT_EQ(lastPlay().second, "long voice.mp3");
    EXPECT_TRUE(contains(audio().playingEffects(), german)) << "what is playing plays on";
    audio().setVoiceLanguage("de");
    audio().playEffect("long voice.mp3");
    EXPECT_EQ(lastPlay().second, "de/long voice.mp3");
}

TEST_P(AudioTest, TheTraceNamesTheFileTheCallerPassed) {
    audio().setVoiceLanguage("de");
    eng::LogCapture log;
    // The trace switch is global. It is on for this single call and off again before the checks,
    // so a failing check cannot leave it on.
    eng::trace::setOn(true);
    unsigned id = audio().playEffect("long voice.mp3");
    eng::trace::setOn(false);
    EXPECT_TRUE(log.contains("trace sound " + std::to_string(id) + " long voice.mp3"));
    // The variant's path would follow the id directly, so this pattern would match if the resolved
    // name were traced instead of the passed one.
    EXPECT_FALSE(log.contains("trace sound " + std::to_string(id) + " de/"));
}

// A damaged variant is reported by its own name and is not playing, like any undecodable effect; the
// other languages are untouched.
TEST_P(AudioTest, ABrokenVariantIsReportedOnceAndNotPlaying) {
    if (!mixing()) GTEST_SKIP() << "the null backend decodes nothing";
    eng::LogCapture log;
    audio().setVoiceLanguage("ru");
    audio().playEffect("long voice.mp3");
    audio().playEffect("long voice.mp3");
    EXPECT_TRUE(audio().playingEffects().empty());
    EXPECT_EQ(log.count("'ru/long voice.mp3' cannot be decoded"), 1);
    audio().setVoiceLanguage("de");
    audio().playEffect("long voice.mp3");
    // Exactly one effect: the German line plays, and the two failed plays before it left nothing
    // behind in the list.
    EXPECT_EQ(audio().playingEffects().size(), 1u);
}

// A variant added to the pack after the name was first played is found after a purge, like a file
// that was missing.
TEST_P(AudioTest, PurgingTheCacheLooksForVariantsAgain) {
    audio().setVoiceLanguage("de");
    audio().playEffect("blip.mp3");
    EXPECT_EQ(lastPlay().second, "blip.mp3");
    fs::copy_file(dir / "blip.mp3", dir / "de" / "blip.mp3");
    audio().playEffect("blip.mp3");
    EXPECT_EQ(lastPlay().second, "blip.mp3") << "looked up once per name";
    audio().purgeCache();
    audio().playEffect("blip.mp3");
    EXPECT_EQ(lastPlay().second, "de/blip.mp3");
    // The directory is shared by the whole suite. Were the variant left in place, later tests
    // would find "blip.mp3" spoken in German, and the copy above would fail on the second backend
    // because its target exists. The purge makes the engine forget the variant as well.
    fs::remove(dir / "de" / "blip.mp3");
    audio().purgeCache();
}

// ---- The cache ----

TEST_P(AudioTest, PurgingTheCacheKeepsWhatIsPlaying) {
    if (!mixing()) GTEST_SKIP() << "the null backend caches nothing";
    auto& mixer = loopback->mixer();
    // Played and stopped, this sound remains in the cache as an idle entry. With the looping one
    // below that makes two entries, of which the purge may drop only the idle one.
    audio().playEffect("blip.mp3");
    audio().stopAllEffects();
    unsigned looping = audio().playEffect("long voice.mp3", true);
    EXPECT_EQ(mixer.cacheEntries(), 2u);
    audio().purgeCache();
    EXPECT_EQ(mixer.cacheEntries(), 1u) << "the silent one is dropped, the playing one kept";
    EXPECT_EQ(audio().playingEffects(), std::vector<unsigned>{looping});
    // Half a second of output well above silence shows that the playing sound still has its
    // samples after the purge, not just its place in the list.
    EXPECT_GT(audiotest::peak(loopback->render(0.5)), 0.05f);
}

// The bound holds whatever is played, except for what plays at once; the oldest idle sound goes first.
TEST_P(AudioTest, TheCacheStaysWithinItsBoundDroppingTheLeastRecentlyUsed) {
    if (!mixing()) GTEST_SKIP() << "the null backend caches nothing";
    // The bound is set when the backend is built, so the fixture's loopback is replaced by one
    // with small options. The mixer reference is taken after that, because one from the old
    // loopback would dangle.
    loopback.reset();
    eng::OpenAlOptions small;
    small.cacheBytes = 200 * 1024; // a long voice line (about 100 kB) and a little more
    loopback.emplace(small);
    auto& mixer = loopback->mixer();
    const char* names[] = {"long voice.mp3", "de/long voice.mp3", "hello.mp3", "de/hello.mp3", "blip.mp3"};
    // The five sounds together exceed the bound, as the last part of the test shows, so later
    // rounds ask again for sounds that had to be dropped.
    for (int round = 0; round < 3; ++round)
        for (const char* name : names) {
            audio().stopEffect(audio().playEffect(name));
            EXPECT_LE(mixer.cacheBytes(), small.cacheBytes) << name;
        }
    // The peak also catches an overshoot within a single call, which the check after each stop
    // would miss. It has to be read before all sounds play at once, since that goes above the
    // bound deliberately.
    EXPECT_LE(mixer.cachePeakBytes(), small.cacheBytes);
    // Everything playing at once stays, above the bound while it plays.
    std::vector<unsigned> ids;
    for (const char* name : names) ids.push_back(audio().playEffect(name, true));
    EXPECT_EQ(audio().playingEffects(), ids);
    EXPECT_GT(mixer.cacheBytes(), small.cacheBytes);
    audio().stopAllEffects();
    // The bound is checked after one more play, not straight after the stop.
    audio().playEffect("blip.mp3");
    EXPECT_LE(mixer.cacheBytes(), small.cacheBytes) << "back within the bound once they stopped";
}

// ---- The backend ----

TEST_P(AudioTest, TheBackendIsNamedOnceInTheLogAndTheVolumesCarryOver) {
    audio().setBackgroundMusicVolume(0.5f);
    audio().setEffectsVolume(0.25f);
    // The backend goes away while the volumes set above stay with the engine. The log capture
    // opens afterwards, so it counts only what the following init calls report.
    loopback.reset();
    audio().shutdown();
    eng::LogCapture log;
    audio().init(); // the null backend, chosen once
    EXPECT_EQ(log.count("AudioEngine: sounds play through"), 1);
    const std::string name = audio().backendName();
    EXPECT_TRUE(log.contains(name));
    // A second init with a backend already in place adds no line.
    audio().init();
    EXPECT_EQ(log.count("AudioEngine: sounds play through"), 1);

    // A local loopback; the fixture's own stays empty, so its reset in TearDown has nothing to do.
    // This one is destroyed when the test body ends.
    audiotest::Loopback mix;
    EXPECT_EQ(log.count("AudioEngine: sounds play through OpenAL Soft loopback"), 1);
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), 0.5f);
    audio().playEffect("blip.mp3");
    const auto out = mix.render(0.2);
    const auto blip = audiotest::reference("blip.mp3");
    // The accepted range is 0.23 to 0.27. A lost volume would give about 1, and the music volume
    // applied by mistake about 0.5.
    EXPECT_NEAR(audiotest::gain(out, audiotest::window(blip, 0, out.size())), 0.25, 0.02)
        << "the effects volume in force applies on the new backend";
}

TEST_P(AudioTest, WithoutADeviceEverythingIsStillRecorded) {
    // No init follows in this test, so every call below runs on what the engine has left after a
    // shutdown, and that still has to give ids, keep the playing list and record events.
    audio().shutdown();
    loopback.reset();
    EXPECT_NE(audio().backendName().find("null"), std::string::npos);
    audio().setBackgroundMusicVolume(0.5f);
    audio().setEffectsVolume(0.25f);
    audio().playBackgroundMusic("music.mp3", true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().pauseBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());

    eng::LogCapture log;
    unsigned a = audio().playEffect("long voice.mp3");
    unsigned b = audio().playEffect("absent.mp3");
    unsigned c = audio().playEffect("blip.mp3", true);
    audio().playEffect("absent.mp3");
    EXPECT_NE(b, 0u);
    EXPECT_EQ(log.count("'absent.mp3'"), 1);
    // The missing file got an id of its own but does not appear between the two that play.
    EXPECT_EQ(audio().playingEffects(), (std::vector<unsigned>{a, c}));
    audio().stopEffect(a);
    EXPECT_EQ(audio().playingEffects(), std::vector<unsigned>{c});
    audio().stopAllEffects();
    EXPECT_TRUE(audio().playingEffects().empty());
    EXPECT_EQ(audio().events().back().kind, Kind::EffectStopAll);
    EXPECT_FLOAT_EQ(audio().events().back().musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(audio().events().back().effectsVolume, 0.25f);
}

// Runs each test above once per backend. The lambda turns the parameter into the end of the test's
// name, so a failure or a filter shows "Null" or "Loopback" and not an index.
INSTANTIATE_TEST_SUITE_P(Backends, AudioTest, ::testing::Values(Backend::Null, Backend::Loopback),
                         [](const auto& info) { return info.param == Backend::Null ? "Null" : "Loopback"; });

} // namespace
