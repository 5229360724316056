// The autoplay: a sequential script over one frame at a time, reading the running scene's named nodes
// and its trace lines (collected by a log sink, like the tests' LogCapture), touching through the same
// input path as the window. A step that does not happen in time stops the play with a log line.
#include "autoplay.h"

#include "core/director.h"
#include "core/input.h"
#include "core/layer.h"
#include "core/node.h"
#include "core/test_driver.h"
#include "state/design.h"
#include "state/road.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace player {
namespace {

// How far a child's finger lands from the point it means, in design units either way.
constexpr float kJitter = 3;
// The longest any one step may take before the play counts as stuck, in seconds of game time.
constexpr float kStepTimeout = 30;

bool startsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

// The numbers after the first n words of a trace line.
std::vector<float> numbersAfter(std::string_view line, int words) {
    std::vector<float> out;
    size_t i = 0;
    int word = 0;
    while (i < line.size()) {
        size_t j = line.find(' ', i);
        if (j == std::string_view::npos) j = line.size();
        if (word++ >= words) {
            float v = 0;
            auto r = std::from_chars(line.data() + i, line.data() + j, v);
            if (r.ec == std::errc()) out.push_back(v);
        }
        i = j + 1;
    }
    return out;
}

std::vector<eng::Vec2> pointsOf(const std::vector<float>& v) {
    std::vector<eng::Vec2> out;
    for (size_t k = 0; k + 1 < v.size(); k += 2) out.push_back({v[k], v[k + 1]});
    return out;
}

eng::Vec2 engineToDesign(eng::Vec2 p) {
    eng::Size win = eng::Director::instance().winSize();
    return {p.x * solvane::kDesignWidth / win.width, p.y * solvane::kDesignHeight / win.height};
}

} // namespace

eng::Vec2 designToEngine(eng::Vec2 p) {
    eng::Size win = eng::Director::instance().winSize();
    return {p.x * win.width / solvane::kDesignWidth, p.y * win.height / solvane::kDesignHeight};
}

Autoplay::Autoplay(AutoplayPlan plan, std::function<bool()> frame)
    : plan_(std::move(plan)), frame_(std::move(frame)) {
    random_.seed(long(plan_.seed));
    sink_ = eng::addLogSink([this](const eng::LogLine& l) {
        if (l.tag != "trace") return;
        if (startsWith(l.text, "trace scene ")) {
            // Only the running scene's lines are kept, so a long play holds no more than one scene's.
            lines_.clear();
            scene_ = l.text.substr(12);
        }
        if (!startsWith(l.text, "trace touch ")) lines_.push_back(l.text);
    });
}

Autoplay::~Autoplay() {
    eng::removeLogSink(sink_);
}

// --- time and the screen ------------------------------------------------------------------------------

void Autoplay::frame() {
    if (plan_.maxFrames > 0 && frames_ >= uint64_t(plan_.maxFrames)) stuck("the frame limit was reached");
    if (!frame_()) throw Stop{};
    ++frames_;
}

void Autoplay::wait(float seconds) {
    for (int n = int(std::lround(seconds * 60)); n > 0; --n) frame();
}

void Autoplay::waitUntil(const std::function<bool()>& cond, float seconds, const char* what) {
    for (int n = int(std::lround(seconds * 60)); !cond(); --n) {
        if (n <= 0) stuck(std::string("waited in vain for ") + what);
        frame();
    }
}

std::string Autoplay::sceneName() const {
    auto* s = eng::Director::instance().runningScene();
    return s ? s->name() : std::string();
}

void Autoplay::waitForScene(std::string_view name, float seconds) {
    waitUntil([&] { return sceneName() == name; }, seconds, std::string(name).c_str());
}

eng::Node* Autoplay::named(std::string_view name) const {
    auto* s = eng::Director::instance().runningScene();
    return s ? s->getChildByName(name) : nullptr;
}

eng::Node* Autoplay::need(std::string_view name) const {
    eng::Node* n = named(name);
    if (!n) const_cast<Autoplay*>(this)->stuck("no node " + std::string(name) + " on screen");
    return n;
}

eng::Vec2 Autoplay::settledCentre(std::string_view name, float seconds) {
    eng::Vec2 last{-1e9f, -1e9f};
    int still = 0;
    waitUntil(
        [&] {
            eng::Node* n = named(name);
            // Running actions: still flying in, growing or wiggling.
            if (!n || !eng::TestDriver::isOnScreen(n) || n->numberOfRunningActions() > 0) {
                still = 0;
                return false;
            }
            eng::Rect box = eng::TestDriver::worldBoxOf(n);
            eng::Vec2 c{box.midX(), box.midY()};
            still = std::hypot(c.x - last.x, c.y - last.y) < 0.5f && box.size.width > 1 ? still + 1 : 0;
            last = c;
            return still >= 6;
        },
        seconds, std::string(name).c_str());
    return engineToDesign(last);
}

std::vector<std::string> Autoplay::traceSince(size_t& seen, std::string_view prefix) const {
    std::vector<std::string> out;
    for (; seen < lines_.size(); ++seen)
        if (startsWith(lines_[seen], prefix)) out.push_back(lines_[seen]);
    return out;
}

bool Autoplay::heardSince(size_t& seen, std::string_view file) const {
    for (; seen < lines_.size(); ++seen) {
        std::string_view l = lines_[seen];
        if (startsWith(l, "trace sound ") && l.ends_with(file)) {
            ++seen;
            return true;
        }
    }
    return false;
}

std::vector<eng::Vec2> Autoplay::hintSince(size_t mark) const {
    for (size_t k = lines_.size(); k > mark; --k)
        if (startsWith(lines_[k - 1], "trace hint ")) return pointsOf(numbersAfter(lines_[k - 1], 3));
    return {};
}

void Autoplay::waitForHint(size_t mark, float seconds, std::vector<eng::Vec2>& out) {
    waitUntil(
        [&] {
            out = hintSince(mark);
            return out.size() >= 2;
        },
        seconds, "a hint");
}

void Autoplay::noHint(int step) {
    std::string line = "autoplay: no hint for " + sceneName() + " step " + std::to_string(step);
    if (std::find(noHints_.begin(), noHints_.end(), line) != noHints_.end()) return;
    noHints_.push_back(line);
    ENG_LOG("%s", line.c_str());
}

void Autoplay::stuck(const std::string& what) {
    ENG_ERROR("autoplay: stuck in %s: %s", sceneName().c_str(), what.c_str());
    throw Stop{};
}

// --- the finger -----------------------------------------------------------------------------------------

eng::Vec2 Autoplay::jitter(eng::Vec2 p) {
    auto offset = [this] { return (float(random_.next() % 2001) / 1000.0f - 1.0f) * kJitter; };
    float dx = offset(), dy = offset();
    return {p.x + dx, p.y + dy};
}

void Autoplay::press(eng::Vec2 p) {
    at_ = p;
    down_ = true;
    eng::deliverInput({eng::InputEvent::Began, 0, designToEngine(jitter(p))});
    frame();
}

void Autoplay::moveTo(eng::Vec2 p, int steps) {
    eng::Vec2 from = at_;
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        float t = float(i) / float(steps);
        at_ = {from.x + (p.x - from.x) * t, from.y + (p.y - from.y) * t};
        eng::deliverInput({eng::InputEvent::Moved, 0, designToEngine(jitter(at_))});
        frame();
    }
}

void Autoplay::moveAlong(const std::vector<eng::Vec2>& path, float unitsPerStep) {
    for (eng::Vec2 p : path)
        moveTo(p, std::max(1, int(std::ceil(std::hypot(p.x - at_.x, p.y - at_.y) / unitsPerStep))));
}

void Autoplay::release() {
    down_ = false;
    eng::deliverInput({eng::InputEvent::Ended, 0, designToEngine(jitter(at_))});
    frame();
}

void Autoplay::tap(eng::Vec2 p) {
    press(p);
    release();
}

bool Autoplay::rubUntil(eng::Vec2 a, eng::Vec2 b, const std::function<bool()>& cond, int moves) {
    for (int i = 0; i < moves; ++i) {
        moveTo(i % 2 == 0 ? a : b, 1);
        if (cond()) return true;
    }
    return cond();
}

// --- the whole road ---------------------------------------------------------------------------------------

bool Autoplay::run() {
    try {
        playTitle();
        for (int round = 1; round <= plan_.repeat; ++round) {
            for (int style : plan_.styles) {
                playSelection(style);
                playSpa();
                playHair(style);
                ENG_LOG("autoplay: style %d played to its finish (round %d)", style, round);
            }
        }
    } catch (const Stop&) {
        if (down_) eng::deliverInput({eng::InputEvent::Cancelled, 0, designToEngine(at_)});
        ENG_ERROR("autoplay: stopped after %llu frames", (unsigned long long)frames_);
        return false;
    }
    std::string styles;
    for (int s : plan_.styles) styles += " " + std::to_string(s);
    ENG_LOG("autoplay: the whole game played, styles%s, %d round%s, %llu frames, %zu step%s without a hint",
            styles.c_str(), plan_.repeat, plan_.repeat == 1 ? "" : "s", (unsigned long long)frames_,
            noHints_.size(), noHints_.size() == 1 ? "" : "s");
    return true;
}

// The title: the play button once it has flown in.
void Autoplay::playTitle() {
    waitForScene(solvane::sceneClassName(solvane::SceneId::Title), kStepTimeout);
    tap(settledCentre("playButton", kStepTimeout));
    waitForScene(solvane::sceneClassName(solvane::SceneId::Selection), kStepTimeout);
}

// The selection: the chosen style's card once the cards have landed (its touch copy is the region).
void Autoplay::playSelection(int style) {
    waitForScene(solvane::sceneClassName(solvane::SceneId::Selection), kStepTimeout);
    tap(settledCentre("styleTouchCards" + std::to_string(style), kStepTimeout));
    waitForScene(solvane::sceneClassName(solvane::SceneId::Spa), kStepTimeout);
}

void Autoplay::playSpa() {
    stuck("the spa is not played yet");
}

void Autoplay::playHair(int style) {
    (void)style;
    stuck("the hair salon is not played yet");
}

} // namespace player
