// The monkey's events and checks. Input goes through the natives a host calls (view pixels, the back
// key code, pause and resume, nativeInit, ScaleMyView), on the render thread, so it acts at once.
// Frames are 1/60 s; one in kDrawEvery is drawn, which keeps drawing in the run and the run quick.
//
// The checks after every event:
//   - the nodes alive, the running actions and the scheduled callbacks stay under fixed bounds, and the
//     nodes alive when a scene is entered do not grow from one visit of that scene to the next;
//   - LanguageID is one of the game's languages;
//   - the settings file, once written, reads back whole;
//   - (the "home" event) the back key reaches the title within three presses from anywhere.
// At the end the director lets go of the scene and no node may be left alive. Sanitizer reports end
// the process themselves in the sanitizer builds.
#include "monkey.h"

#include "bridge/android_jni.h"
#include "core/application.h"
#include "core/director.h"
#include "core/finger.h"
#include "core/log.h"
#include "core/menu.h"
#include "core/node.h"
#include "core/random.h"
#include "core/settings.h"
#include "jni/engine_natives.h"
#include "jni/jni_helper.h"
#include "jni/native_env.h"
#include "shell/main_jni.h"
#include "state/globals.h"
#include "state/road.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace player {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr long kDrawEvery = 16;
// Far above anything a scene holds; a leak or a runaway schedule crosses them.
constexpr size_t kMostNodes = 20000, kMostActions = 5000, kMostCallbacks = 5000;
// How much more a scene may hold on a later visit than on its first (popups, bursts in flight).
constexpr size_t kGrowthSlack = 300;
constexpr int kBackPresses = 3;
constexpr int kAndroidBackKey = 4;

enum Kind { Tap, Drag, DragOff, TwoFingers, Back, Pause, Surface, Scale, Wait, Road, Home, kKinds };
constexpr std::array<const char*, kKinds> kKindNames = {
    "taps",      "drags",      "off-screen drags",    "two-finger touches",
    "back keys", "pauses",     "surfaces re-created", "scale numbers",
    "waits",     "road jumps", "home checks"};
constexpr std::array<int, kKinds> kWeights = {32, 18, 6, 6, 5, 3, 2, 3, 9, 2, 3};

using eng::Vec2;

class Monkey {
  public:
    explicit Monkey(const MonkeyOptions& o)
        : options_(o), rng_(o.seed), pick_(kWeights.begin(), kWeights.end()) {}

    int run() {
        eng::jni::markRenderThread();
        env_ = native_.env();
        const int sink = eng::addLogSink([this](const eng::LogLine& l) {
            if (l.level == eng::LogLevel::Warn) ++warnings_;
            if (l.level == eng::LogLevel::Error) ++errors_;
        });
        const auto start = std::chrono::steady_clock::now();
        frames(2);
        bool ok = check(-1, "the start");
        long done = 0;
        for (; ok && done < options_.events; ++done) {
            const int kind = pick_(rng_);
            ++counts_[size_t(kind)];
            if (done == logFrom_) eng::setLogToStderr(true);
            recent_[size_t(done) % recent_.size()] = kind;
            play(kind);
            ok = check(done, kKindNames[size_t(kind)]);
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        eng::removeLogSink(sink);

        // Nothing may outlive the scene once the director lets go of it.
        eng::Director::instance().reset();
        const size_t left = eng::Node::liveCount();
        if (ok && left != 0)
            fail(done, "the end", std::to_string(left) + " nodes alive after the director let go");

        std::printf("monkey: %ld events in %.1f s: %.0f events per second (%ld frames)\n", done, seconds,
                    seconds > 0 ? double(done) / seconds : 0.0, frames_);
        std::printf("%s\n", summary(done).c_str());
        std::fflush(stdout);
        return failure_.empty() ? 0 : 1;
    }

  private:
    // ---- time ----

    void frames(long n) {
        for (long k = 0; k < n; ++k) {
            ++frames_;
            eng::Director::instance().mainLoop(kFrame, frames_ % kDrawEvery == 0);
        }
    }
    void someFrames(long lo, long hi) { frames(std::uniform_int_distribution<long>(lo, hi)(rng_)); }

    // ---- where to touch: view pixels, y down ----

    Vec2 viewSize() const {
        auto s = eng::Director::instance().frameSize();
        return {s.width, s.height};
    }
    Vec2 anywhere() {
        Vec2 s = viewSize();
        return {std::uniform_real_distribution<float>(0, s.x)(rng_),
                std::uniform_real_distribution<float>(0, s.y)(rng_)};
    }
    Vec2 offScreen() {
        Vec2 s = viewSize();
        std::uniform_real_distribution<float> far(0.02f, 0.6f);
        Vec2 p = anywhere();
        switch (std::uniform_int_distribution<int>(0, 3)(rng_)) {
        case 0:
            p.x = -far(rng_) * s.x;
            break;
        case 1:
            p.x = s.x * (1 + far(rng_));
            break;
        case 2:
            p.y = -far(rng_) * s.y;
            break;
        default:
            p.y = s.y * (1 + far(rng_));
        }
        return p;
    }

    // Visible nodes with a size whose box meets the window: menu items and named members count three
    // times, since those are the buttons, tools and targets of the scenes.
    void collect(eng::Node* n, std::vector<eng::Node*>& out) {
        if (!n->isVisible()) return;
        const eng::Size size = n->contentSize();
        if (size.width > 0 && size.height > 0 && n->opacity() > 0) {
            const int weight = dynamic_cast<eng::MenuItemImage*>(n) || !n->name().empty() ? 3 : 1;
            for (int k = 0; k < weight; ++k) out.push_back(n);
        }
        for (const auto& c : n->children()) collect(c.get(), out);
    }
    // A point on one of the scene's items (somewhere in its box), or anywhere when there is none.
    Vec2 onAnItem() {
        std::vector<eng::Node*> items;
        if (eng::Scene* scene = eng::Director::instance().runningScene()) collect(scene, items);
        if (items.empty()) return anywhere();
        eng::Node* n = items[std::uniform_int_distribution<size_t>(0, items.size() - 1)(rng_)];
        const eng::Size size = n->contentSize();
        std::uniform_real_distribution<float> u(0.15f, 0.85f);
        const Vec2 local{size.width * u(rng_), size.height * u(rng_)};
        const Vec2 view = eng::Director::instance().screenProjection().apply(n->convertToWorldSpace(local));
        const Vec2 s = viewSize();
        if (!(view.x >= 0 && view.x < s.x && view.y >= 0 && view.y < s.y)) return anywhere();
        return view;
    }
    Vec2 target() { return std::bernoulli_distribution(0.75)(rng_) ? onAnItem() : anywhere(); }

    // ---- the natives ----

    void begin(int id, Vec2 p) {
        Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesBegin(env_, nullptr, id, p.x, p.y);
    }
    void end(int id, Vec2 p) {
        Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesEnd(env_, nullptr, id, p.x, p.y);
    }
    void move(const std::vector<std::pair<int, Vec2>>& touches, bool cancel = false) {
        std::vector<jint> ids;
        std::vector<jfloat> xs, ys;
        for (auto& [id, p] : touches) ids.push_back(id), xs.push_back(p.x), ys.push_back(p.y);
        auto a = native_.ints(ids);
        auto x = native_.floats(xs);
        auto y = native_.floats(ys);
        if (cancel)
            Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesCancel(env_, nullptr, a, x, y);
        else
            Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesMove(env_, nullptr, a, x, y);
        native_.clear();
    }
    void backKey() {
        Java_com_quillmarsh_engine_EngineRenderer_nativeKeyDown(env_, nullptr, kAndroidBackKey);
    }
    // A finger already down at a, to b in steps, a frame after each (its press and lift are sent apart).
    void slide(int id, Vec2 a, Vec2 b, int steps) {
        eng::Finger finger({[this, id](eng::InputEvent::Kind, Vec2 p) {
                                move({{id, p}});
                            },
                            [this] { frames(1); },
                            [this](float seconds) { frames(long(seconds / kFrame)); }});
        finger.downAt(a).moveTo(b, steps);
    }

    // ---- events ----

    void play(int kind) {
        switch (kind) {
        case Tap: {
            Vec2 p = target();
            begin(0, p);
            someFrames(1, 8);
            end(0, p);
            someFrames(1, 10);
            break;
        }
        case Drag: {
            // A tool taken to another item (its use), or somewhere; now and then held at the end.
            Vec2 a = target(), b = std::bernoulli_distribution(0.6)(rng_) ? onAnItem() : anywhere();
            begin(0, a);
            frames(1);
            slide(0, a, b, std::uniform_int_distribution<int>(6, 40)(rng_));
            if (std::bernoulli_distribution(0.3)(rng_)) {
                slide(0, b, anywhere(), std::uniform_int_distribution<int>(4, 20)(rng_));
                someFrames(10, 90);
            }
            end(0, b);
            someFrames(1, 20);
            break;
        }
        case DragOff: {
            Vec2 a = target(), b = offScreen();
            begin(0, a);
            slide(0, a, b, std::uniform_int_distribution<int>(4, 24)(rng_));
            if (std::bernoulli_distribution(0.5)(rng_))
                end(0, b);
            else
                move({{0, b}}, true);
            someFrames(1, 20);
            break;
        }
        case TwoFingers: {
            Vec2 a = target(), b = target();
            begin(0, a);
            if (std::bernoulli_distribution(0.5)(rng_)) frames(1);
            begin(1, b);
            const int steps = std::uniform_int_distribution<int>(1, 20)(rng_);
            const Vec2 da = anywhere(), db = anywhere();
            for (int k = 1; k <= steps; ++k) {
                const float t = float(k) / float(steps);
                move({{0, a + (da - a) * t}, {1, b + (db - b) * t}});
                frames(1);
            }
            if (std::bernoulli_distribution(0.5)(rng_)) {
                end(1, db);
                frames(1);
                end(0, da);
            } else {
                end(0, da);
                slide(1, db, anywhere(), 4);
                end(1, db);
            }
            someFrames(1, 20);
            break;
        }
        case Back:
            backKey();
            someFrames(1, 40);
            break;
        case Pause:
            Java_com_quillmarsh_engine_EngineRenderer_nativeOnPause(env_, nullptr);
            someFrames(1, 60);
            Java_com_quillmarsh_engine_EngineRenderer_nativeOnResume(env_, nullptr);
            someFrames(1, 30);
            break;
        case Surface: {
            Vec2 s = viewSize();
            Java_com_quillmarsh_engine_EngineRenderer_nativeInit(env_, nullptr, jint(s.x), jint(s.y));
            someFrames(1, 30);
            break;
        }
        case Scale: {
            static const char* const kTexts[] = {"90",  "80",  "100", "0",           "-5",
                                                 "250", "abc", "",    "99999999999", nullptr};
            const char* text = kTexts[std::uniform_int_distribution<size_t>(0, std::size(kTexts) - 1)(rng_)];
            Java_com_quillmarsh_solvane_AndroidJNI_ScaleMyView(env_, nullptr,
                                                               text ? native_.string(text) : nullptr);
            native_.clear();
            someFrames(1, 40);
            break;
        }
        case Wait:
            someFrames(6, 240);
            break;
        case Road: {
            const solvane::SceneId ids[] = {solvane::SceneId::Title, solvane::SceneId::Selection,
                                            solvane::SceneId::Spa, solvane::SceneId::Hair};
            std::vector<solvane::SceneId> open;
            for (auto id : ids)
                if (solvane::hasSceneFactory(id)) open.push_back(id);
            auto id = open[std::uniform_int_distribution<size_t>(0, open.size() - 1)(rng_)];
            solvane::goTo(id, std::uniform_int_distribution<int>(1, 5)(rng_));
            someFrames(2, 60);
            break;
        }
        case Home:
            home();
            break;
        }
        // The desktop host quits the player when the back key reaches it on the title; a phone would
        // close the activity. The monkey notes it and plays on.
        if (eng::Application::quitRequested()) {
            ++quits_;
            eng::Application::clearQuitRequest();
        }
    }

    static std::string sceneName() {
        eng::Scene* s = eng::Director::instance().runningScene();
        return s ? s->name() : std::string("(none)");
    }
    static bool onTitle() {
        return !solvane::isSceneChangePending() &&
               sceneName() == solvane::sceneClassName(solvane::SceneId::Title);
    }
    // Within three presses of the back key, each followed by up to two seconds, the title runs.
    void home() {
        frames(2);
        const std::string from = sceneName();
        for (int press = 0; !onTitle(); ++press) {
            if (press == kBackPresses) {
                auto& d = eng::Director::instance();
                failure_ = "the back key did not lead to the title within three presses from " + from +
                           " (now " + sceneName() +
                           (solvane::isSceneChangePending() ? ", a scene change pending" : "") +
                           (d.isAnimating() ? "" : ", frames paused") +
                           (solvane::isMultiLanguagePopupOpen ? ", the language popup open" : "") + ")";
                return;
            }
            backKey();
            for (int f = 0; f < 120 && !onTitle(); ++f) frames(1);
        }
        ++homes_;
    }

    // ---- checks ----

    void fail(long event, const char* kind, const std::string& why) {
        failure_ = why;
        std::printf("monkey: check failed after event %ld (%s): %s\n", event + 1, kind, why.c_str());
        std::string before;
        for (long e = std::max(0L, event + 1 - long(recent_.size())); e <= event; ++e)
            before += std::string(before.empty() ? "" : ", ") +
                      kKindNames[size_t(recent_[size_t(e) % recent_.size()])];
        std::printf("monkey: the events before: %s\n", before.c_str());
        std::printf(
            "monkey: SOLVANE_MONKEY_LOG_FROM=%ld with the same seed shows the log of the last of them\n",
            std::max(0L, event + 1 - long(recent_.size())));
    }

    bool check(long event, const char* kind) {
        if (!failure_.empty()) {
            fail(event, kind, failure_);
            return false;
        }
        auto& d = eng::Director::instance();
        const size_t nodes = eng::Node::liveCount(), actions = d.actionManager().size(),
                     callbacks = d.scheduler().size();
        mostNodes_ = std::max(mostNodes_, nodes);
        mostActions_ = std::max(mostActions_, actions);
        mostCallbacks_ = std::max(mostCallbacks_, callbacks);
        if (nodes > kMostNodes || actions > kMostActions || callbacks > kMostCallbacks) {
            fail(event, kind,
                 std::to_string(nodes) + " nodes, " + std::to_string(actions) + " actions, " +
                     std::to_string(callbacks) + " callbacks: past the bounds");
            return false;
        }
        // A scene entered again holds about what it held on its first visit.
        eng::Scene* scene = d.runningScene();
        if (scene != lastScene_) {
            lastScene_ = scene;
            const std::string name = sceneName();
            ++visits_[name];
            auto [it, first] = entryNodes_.emplace(name, nodes);
            if (!first && nodes > it->second + std::max(kGrowthSlack, it->second / 2)) {
                fail(event, kind,
                     name + " entered with " + std::to_string(nodes) + " nodes alive, " +
                         std::to_string(it->second) + " on its first visit: nodes grow across scene changes");
                return false;
            }
        }
        if (!solvane::isGameLanguage(solvane::LanguageID)) {
            fail(event, kind, "LanguageID " + std::to_string(solvane::LanguageID) + " is no game language");
            return false;
        }
        const std::string& path = eng::UserDefault::instance().path();
        std::ifstream in(path, std::ios::binary);
        if (in) {
            const std::string bytes{std::istreambuf_iterator<char>(in), {}};
            std::string why;
            if (!eng::UserDefault::fileReads(bytes, &why)) {
                fail(event, kind, "the settings file " + path + " does not read: " + why);
                return false;
            }
        }
        return true;
    }

    std::string summary(long done) const {
        std::string s = "monkey seed " + std::to_string(options_.seed) + ": " + std::to_string(done) +
                        " events, " + (failure_.empty() ? "every check held" : "FAILED: " + failure_) + ";";
        for (int k = 0; k < kKinds; ++k)
            s += std::string(k ? ", " : " ") + kKindNames[size_t(k)] + " " +
                 std::to_string(counts_[size_t(k)]);
        s += "; title reached by the back key " + std::to_string(homes_) + " times, host quits " +
             std::to_string(quits_) + "; scenes entered:";
        for (const auto& [name, n] : visits_) s += " " + name + " " + std::to_string(n);
        s += "; at most " + std::to_string(mostNodes_) + " nodes, " + std::to_string(mostActions_) +
             " actions, " + std::to_string(mostCallbacks_) + " callbacks; log " + std::to_string(warnings_) +
             " warnings, " + std::to_string(errors_) + " errors";
        return s;
    }

    MonkeyOptions options_;
    std::mt19937_64 rng_;
    std::discrete_distribution<int> pick_;
    eng::jni::NativeEnv native_;
    JNIEnv* env_ = nullptr;
    long frames_ = 0;
    std::array<long, kKinds> counts_{};
    long homes_ = 0, quits_ = 0, warnings_ = 0, errors_ = 0;
    std::map<std::string, long> visits_;
    std::map<std::string, size_t> entryNodes_;
    eng::Scene* lastScene_ = nullptr;
    size_t mostNodes_ = 0, mostActions_ = 0, mostCallbacks_ = 0;
    std::string failure_;
    std::array<int, 12> recent_{};
    long logFrom_ = [] {
        const char* from = std::getenv("SOLVANE_MONKEY_LOG_FROM");
        return from ? std::atol(from) : -1L;
    }();
};

} // namespace

int runMonkey(const MonkeyOptions& options) {
    eng::setLogToStderr(false);
    eng::Random::instance().seed(options.seed);
    eng::Random::instance().lrand().seed(long(options.seed));
    return Monkey(options).run();
}

} // namespace player
