// Input delivery: the watcher first, then the dispatcher (touches, back key) or the application.
#include "input.h"

#include "application.h"
#include "audio.h"
#include "director.h"
#include "log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace eng {
namespace {

// Tells a single optional watcher about each input event, then routes it: touches and the back key
// to the director's touch dispatcher, pause and resume to the audio engine and the application.
// Both deliverInput overloads call the watcher before they dispatch, so it hears of an event ahead
// of the game's reaction. The watcher lives in a function-local static, built on first use and
// replaced through setInputWatcher.
std::function<void(const InputEvent&)>& watcher() {
    static std::function<void(const InputEvent&)> w;
    return w;
}

// Indexed by the numeric value of InputEvent::Kind, so the order here must match the enum in both
// directions of the lookup.
constexpr std::array<std::string_view, 7> kKindNames = {"began", "moved", "ended", "cancelled",
                                                        "back",  "pause", "resume"};

} // namespace

std::string_view inputKindName(InputEvent::Kind kind) {
    return kKindNames[size_t(kind)];
}

bool inputKindFromName(std::string_view name, InputEvent::Kind& out) {
    for (size_t i = 0; i < kKindNames.size(); ++i) {
        if (kKindNames[i] == name) {
            out = InputEvent::Kind(i);
            return true;
        }
    }
    return false;
}

void setInputWatcher(std::function<void(const InputEvent&)> w) {
    watcher() = std::move(w);
}

bool isTouchKind(InputEvent::Kind k) {
    return k == InputEvent::Began || k == InputEvent::Moved || k == InputEvent::Ended ||
           k == InputEvent::Cancelled;
}

namespace {

void dispatchTouches(InputEvent::Kind kind, const std::vector<std::pair<int, Vec2>>& set) {
    auto& touches = Director::instance().touchDispatcher();
    switch (kind) {
    case InputEvent::Began:
        touches.touchesBegan(set);
        break;
    case InputEvent::Moved:
        touches.touchesMoved(set);
        break;
    case InputEvent::Ended:
        touches.touchesEnded(set);
        break;
    // The callers pass touch kinds only, so what reaches this branch is Cancelled.
    default:
        touches.touchesCancelled(set);
        break;
    }
}

} // namespace

void deliverInput(const InputEvent& e) {
    if (watcher()) watcher()(e);
    if (isTouchKind(e.kind)) {
        dispatchTouches(e.kind, {{e.id, e.location}});
        return;
    }
    auto* app = Application::instance();
    switch (e.kind) {
    case InputEvent::Back:
        Director::instance().touchDispatcher().backKey();
        break;
    case InputEvent::Pause:
        AudioEngine::instance().pauseDevice();
        // The audio device is paused even when no application exists or it has not launched yet.
        if (app && app->hasLaunched()) app->applicationDidEnterBackground();
        break;
    case InputEvent::Resume:
        AudioEngine::instance().resumeDevice();
        if (app && app->hasLaunched()) app->applicationWillEnterForeground();
        break;
    default:
        break;
    }
}

void deliverInput(std::span<const InputEvent> events) {
    if (events.empty()) return;
    const InputEvent::Kind kind = events.front().kind;
    // Three Moved events become one touchesMoved call with three entries; a Began followed by a
    // Moved is delivered as two separate calls.
    const bool oneSet = isTouchKind(kind) && std::all_of(events.begin(), events.end(),
                                                         [&](const InputEvent& e) { return e.kind == kind; });
    if (!oneSet || events.size() == 1) {
        for (const InputEvent& e : events) deliverInput(e);
        return;
    }
    std::vector<std::pair<int, Vec2>> set;
    set.reserve(events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        InputEvent e = events[i];
        // Overwrites whatever flag the caller set: for three touches the watcher sees false, true,
        // true.
        e.inSet = i > 0;
        if (watcher()) watcher()(e);
        set.push_back({e.id, e.location});
    }
    dispatchTouches(kind, set);
}

bool clampOutsideTouch(int id, Vec2& at, const char* from) {
    // A NaN fails both comparisons, so it falls through to the repair below.
    if (std::abs(at.x) <= kFarOffView && std::abs(at.y) <= kFarOffView) return false;
    ENG_WARN("touch %d at %g, %g from %s is taken as off the view", id, double(at.x), double(at.y), from);
    // NaN needs its own case because std::clamp would return it unchanged. For example, (infinity,
    // 50) becomes (100000, 50).
    at.x = std::isnan(at.x) ? -kFarOffView : std::clamp(at.x, -kFarOffView, kFarOffView);
    at.y = std::isnan(at.y) ? -kFarOffView : std::clamp(at.y, -kFarOffView, kFarOffView);
    return true;
}

} // namespace eng
