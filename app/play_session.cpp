// The session: one frame at a time through the platform, with the recorder watching the input, the
// replay or the autoplay delivering it, and the statistics and screenshots after each frame.
#include "play_session.h"

#include "autoplay.h"
#include "core/device.h"
#include "core/director.h"
#include "core/files.h"
#include "core/log.h"
#include "core/random.h"
#include "core/safe_write.h"
#include "core/settings.h"
#include "core/trace.h"
#include "frame_stats.h"
#include "memory_peak.h"
#include "recording.h"
#include "shots.h"
#include "startup_steps.h"
#include "state_hash.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro of its own, while Clang is asked through
// __has_feature; either way endProcess then runs the leak check by hand.
#define SOLVANE_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define SOLVANE_LEAK_CHECK 1
#endif
#endif
#ifdef SOLVANE_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace player {
namespace {

// The replay read by prepareSession, kept for runSession.
Recording& replayed() {
    // A static inside the function is built on the first call, so it does not depend on the order
    // in which other files' globals are set up.
    static Recording r;
    return r;
}

// The settings as the recorded session found them, before the game's start-up wrote any.
std::string& settingsAtStart() {
    static std::string s;
    return s;
}

// The directory a replay without --data-dir keeps its settings in; removed at exit.
struct ScratchDir {
    std::string path;
    // Covers the ways out that return from main; endProcess leaves through _exit, which runs no
    // destructors, and so calls remove() itself.
    ~ScratchDir() { remove(); }
    void remove() {
        std::error_code ec;
        // The error_code form does not throw, which matters in a destructor. Clearing the path
        // afterwards turns a second call into a no-op.
        if (!path.empty()) std::filesystem::remove_all(path, ec);
        path.clear();
    }
};

ScratchDir& scratchDir() {
    static ScratchDir dir;
    return dir;
}

// Puts the recording's settings in place. Settings already there that differ (a data directory in use
// was named) are kept aside first, so a replay never costs stored choices.
bool placeReplaySettings(const std::string& path, const std::string& settings) {
    std::error_code ec;
    // symlink_status looks at the entry itself and does not follow a link. A missing file goes
    // straight on to the write.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec))) {
        auto old = eng::FileUtils::readFile(path);
        if (old && std::string(old->begin(), old->end()) != settings) {
            std::string aside = eng::moveAside(path, ".before-replay-");
            // An empty name means the move failed. Returning before the write leaves the old
            // settings where they are.
            if (aside.empty()) {
                ENG_ERROR(
                    "replay: the settings in '%s' could not be kept aside; the replay does not replace them",
                    path.c_str());
                return false;
            }
            ENG_WARN("replay: the settings that were in '%s' are kept as '%s'", path.c_str(), aside.c_str());
        }
    }
    return eng::writeFileSafely(path, settings, "the replay's settings were");
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
    // The flush brings a late write error to light before the result is taken. A file that did not
    // open also ends here as false, since the stream stays in its failed state.
    return bool(f.flush());
}

// One run of the game after GameApp has started. start() hooks up the outputs that were asked for,
// run() picks autoplay, replay, a fixed headless count or an open-ended window, and all four
// advance through frame(). finish() then writes what was gathered. The options are held by
// reference and must outlive the session.
class Session {
  public:
    Session(eng::SdlPlatform& platform, const Options& o) : platform_(platform), o_(o) {}
    ~Session() {
        // The watcher and the sink hold this object's address, so both go before it does, also
        // when start() gave up halfway.
        eng::setInputWatcher(nullptr);
        if (sink_) eng::removeLogSink(sink_);
    }

    int run();

  private:
    bool start();
    // False once the platform wants to stop; that last call is not counted in frames_.
    bool frame();
    // A replay's events due before the next frame.
    void deliverDue();
    void finish();

    eng::SdlPlatform& platform_;
    const Options& o_;
    // Frames completed so far. It is the clock of both recording and replay, so it may change in
    // frame() alone.
    uint64_t frames_ = 0;
    size_t nextEvent_ = 0;
    RecordingWriter writer_;
    bool recording_ = false;
    FrameStats stats_;
    MemoryPeak memory_;
    Shots shots_;
    int sink_ = 0;
};

bool Session::start() {
    std::string error;
    if (!o_.shots.empty() && !shots_.open(o_.shots, error)) {
        ENG_ERROR("%s", error.c_str());
        return false;
    }
    if (shots_.isOpen()) {
        // The scene on screen was entered before the sink below existed, so its name is handed
        // over here.
        if (auto* scene = eng::Director::instance().runningScene()) shots_.startAt(scene->name());
        sink_ = eng::addLogSink([this](const eng::LogLine& l) {
            if (l.tag == "trace") shots_.note(l);
        });
    }
    if (!o_.record.empty()) {
        Recording head;
        head.width = o_.platform.width;
        head.height = o_.platform.height;
        head.seed = o_.seed;
        // With no language named, the device's own goes into the header, so that a replay on
        // another machine gets the same one.
        head.language = o_.language.empty() ? eng::deviceLanguageCode() : o_.language;
        head.scene = solvane::sceneClassName(o_.scene, o_.style);
        head.style = o_.style;
        head.settings = settingsAtStart();
        if (!writer_.open(o_.record, head, error)) {
            ENG_ERROR("%s", error.c_str());
            return false;
        }
        recording_ = true;
        // frames_ grows after the platform's frame returns, so an input arriving during the
        // eleventh frame is stamped 10, the same number deliverDue() passes just before the
        // replay's eleventh frame.
        eng::setInputWatcher([this](const eng::InputEvent& e) { writer_.event(frames_, e); });
    }
    if (o_.stats || !o_.statsJson.empty()) {
        platform_.setFrameObserver([this](const eng::FrameTimes& t) {
            auto* scene = eng::Director::instance().runningScene();
            static const std::string kNoScene = "-";
            const std::string& name = scene ? scene->name() : kNoScene;
            stats_.add(name, t);
            memory_.sample(platform_.device(), name);
        });
    }
    return true;
}

void Session::deliverDue() {
    // The index goes in and comes back moved on, so the next call carries on behind the events
    // already delivered.
    nextEvent_ = deliverRecorded(replayed().events, nextEvent_, frames_);
}

bool Session::frame() {
    // Input has to come before the platform's frame, or the game would react one frame later than
    // it did when recorded.
    if (!o_.replay.empty()) deliverDue();
    if (!platform_.frame()) return false;
    if (++frames_ == 1) markStartupStep("first frame");
    if (shots_.isOpen()) shots_.afterFrame(platform_.device());
    return true;
}

int Session::run() {
    if (!start()) return 1;
    const auto began = std::chrono::steady_clock::now();
    bool played = true;
    if (!o_.autoplay.empty()) {
        // Autoplay drives the same frame() as the other modes, so its frames are counted and reach
        // the screenshots too.
        Autoplay autoplay({o_.autoplay, o_.repeat, o_.seed, o_.platform.frames}, [this] { return frame(); });
        played = autoplay.run();
    } else if (!o_.replay.empty()) {
        const Recording& r = replayed();
        // A cut recording plays to the frame of its last event.
        uint64_t end = r.frames ? *r.frames : r.events.empty() ? 0 : r.events.back().frame + 1;
        // In a cut recording whose last event is stamped 41, end is 42: the event is delivered
        // while frames_ is 41 and one more frame plays after it. With no events at all, end is 0
        // and nothing plays.
        while (frames_ < end && frame()) {
        }
        // What came after the last frame, as the recorded session ended.
        deliverDue();
        if (r.frames)
            ENG_LOG("replay: %s played back, %llu frames", o_.replay.c_str(), (unsigned long long)frames_);
        else
            ENG_WARN("replay: %s was cut short; played back to its last event, %llu frames",
                     o_.replay.c_str(), (unsigned long long)frames_);
    } else if (o_.platform.headless) {
        // Nobody can close a headless run, so it needs a limit; 180 frames are 3 seconds of game
        // at 60 a second.
        int n = o_.platform.frames > 0 ? o_.platform.frames : 180;
        for (int i = 0; i < n && frame(); ++i) {
        }
    } else {
        while (frame()) {
        }
    }
    // For example, 3600 frames are 60 s of game; played in 1.5 s they make 40 times real time.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // Game time over wall time of the frames alone (start-up and the exit's files left out).
    ENG_LOG("session: %llu frames, %.1f s of game in %.3f s, %.0f times real time",
            (unsigned long long)frames_, double(frames_) / 60, wall,
            wall > 0 ? double(frames_) / 60 / wall : 0.0);
    // Runs after a failed autoplay as well, so its recording, shots and statistics are still
    // written; the failure shows in the exit status.
    finish();
    return played ? 0 : 1;
}

void Session::finish() {
    if (recording_) {
        // Detached first, so that no input reaches the writer once the recording is closed.
        eng::setInputWatcher(nullptr);
        if (writer_.finish(frames_))
            ENG_LOG("record: %s written, %llu frames", o_.record.c_str(), (unsigned long long)frames_);
        else
            ENG_ERROR("record: %s could not be completed", o_.record.c_str());
    }
    if (!o_.platform.screenshot.empty()) platform_.saveScreenshot(o_.platform.screenshot);
    if (shots_.isOpen()) shots_.finish();
    if (o_.stats) {
        std::string table = stats_.table();
        std::fputs(table.c_str(), stdout);
        std::fflush(stdout);
        if (const std::string peak = memory_.line(); !peak.empty()) ENG_LOG("memory: %s", peak.c_str());
        ENG_LOG("start-up: %s", startupLine().c_str());
    }
    if (!o_.statsJson.empty() && !writeFile(o_.statsJson, stats_.json()))
        ENG_ERROR("stats: %s not written", o_.statsJson.c_str());
    if (!o_.stateText.empty() && !writeFile(o_.stateText, stateText()))
        ENG_ERROR("state: %s not written", o_.stateText.c_str());
    auto* scene = eng::Director::instance().runningScene();
    ENG_LOG("state hash %016llx after %llu frames in %s", (unsigned long long)stateHash(),
            (unsigned long long)frames_, scene ? scene->name().c_str() : "no scene");
}

} // namespace

// Has to run before the platform opens and GameApp is built: a replay overwrites the size, scene,
// style, seed and language in the options, and those are read there. On false, error holds the
// text for the user.
bool prepareSession(Options& o, std::string& error) {
    if (!o.replay.empty()) {
        Recording& r = replayed();
        if (!readRecording(o.replay, r, error)) return false;
        int style = r.style;
        if (!solvane::sceneByName(r.scene, o.scene, style)) {
            error = "the recording '" + o.replay + "' starts at an unknown scene '" + r.scene + "'";
            return false;
        }
        o.style = r.style;
        o.platform.width = r.width;
        o.platform.height = r.height;
        o.seed = r.seed;
        o.language = r.language;
        // The settings it started with, in a directory of their own unless one was named.
        if (o.dataDir.empty()) {
            // mkdtemp writes the real name over the six X's in place, hence a string that can be
            // changed.
            std::string dir = (std::filesystem::temp_directory_path() / "solvane-replay-XXXXXX").string();
            if (!mkdtemp(dir.data())) {
                error = "no scratch directory for the replay's settings";
                return false;
            }
            // Only a directory made here is entered for removal; one named by the user is left
            // alone at exit.
            o.dataDir = scratchDir().path = dir;
        }
        eng::FileUtils::instance().setWritablePath(o.dataDir);
        std::string path = eng::FileUtils::instance().writablePath() + "UserDefault.txt";
        if (!placeReplaySettings(path, r.settings)) {
            error = "cannot write the replay's settings to '" + path + "'";
            return false;
        }
        // Opened after the file is in place, so that the values read are the recording's.
        eng::UserDefault::instance().open(path);
    }
    // Taken after the replay block, so recording during a replay stores the settings that replay
    // began with.
    if (!o.record.empty()) settingsAtStart() = eng::UserDefault::instance().text();
    if (!o.record.empty() || !o.replay.empty() || !o.autoplay.empty()) {
        // Both generators get the same seed, since a repeatable run needs the two of them to start
        // alike.
        eng::Random::instance().seed(o.seed);
        eng::Random::instance().lrand().seed(long(o.seed));
    }
    // The autoplay and the shots read the trace; it reaches stderr only when asked for.
    if (!o.autoplay.empty() || !o.shots.empty()) {
        if (!o.trace && !eng::trace::switchOnFromEnvironment()) eng::setLogTagToStderr("trace", false);
        eng::trace::setOn(true);
    }
    return true;
}

int runSession(eng::SdlPlatform& platform, const Options& options) {
    Session session(platform, options);
    return session.run();
}

// Does not return. The scene goes first, then settings are flushed, and the scratch directory is
// removed last because that flush may still write into it.
void endProcess(int status) {
    eng::Director::instance().reset();
    eng::UserDefault::flushIfRequested();
    scratchDir().remove();
    // _exit does not empty the stdio buffers, so all open output streams are flushed here.
    std::fflush(nullptr);
#ifdef SOLVANE_LEAK_CHECK
    // The leak check normally runs at an ordinary exit, which _exit skips. By now the director has
    // let go of the scene, so its nodes are not reported merely for being still in use.
    __lsan_do_leak_check();
#endif
    _exit(status);
}

} // namespace player
