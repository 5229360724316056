// The autoplay: a sequential script over one frame at a time, reading the running scene's named nodes
// and its trace lines (collected by a log sink, like the tests' LogCapture), touching through the same
// input path as the window. A step that does not happen in time stops the play with a log line.
#include "autoplay.h"

#include "core/director.h"
#include "core/files.h"
#include "core/log.h"
#include "core/sprite.h"
#include "core/input.h"
#include "core/layer.h"
#include "core/node.h"
#include "core/test_driver.h"
#include "core/trace.h"
#include "state/design.h"
#include "state/road.h"
#include "state/sound_names.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <cmath>

namespace player {
namespace {

// How far a child's finger lands from the point it means, in design units either way.
constexpr float kJitter = 3;
// The longest any one step may take before the play counts as stuck, in seconds of game time.
constexpr float kStepTimeout = 30;

eng::Vec2 engineToDesign(eng::Vec2 p) {
    eng::Size win = eng::Director::instance().winSize();
    return {p.x * solvane::kDesignWidth / win.width, p.y * solvane::kDesignHeight / win.height};
}

// "VmRSS" or "VmHWM" (the peak) of this process in megabytes, from /proc; 0 where there is none.
double memoryMegabytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field) + 1) / 1024.0;
    }
    return 0;
}

// The hint hand's fingertip from its picture's centre (the sprite's anchor), in design units y up, as the
// pack's picture manifest names it ("fingertip at (X, Y)" in pixels from the top left); the centre, with
// a log line, where the manifest names none.
eng::Vec2 handFingertip() {
    auto bytes = eng::FileUtils::instance().readAsset("pictures.tsv");
    std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    size_t row = text.find("\nPendrik Hand.png\t");
    if (row != std::string::npos) {
        std::string line = text.substr(row + 1, text.find('\n', row + 1) - row - 1);
        int w = 0, h = 0;
        float x = 0, y = 0;
        size_t tip = line.find("fingertip at (");
        if (tip != std::string::npos && std::sscanf(line.c_str(), "Pendrik Hand.png\t%d\t%d", &w, &h) == 2 &&
            std::sscanf(line.c_str() + tip, "fingertip at (%f, %f)", &x, &y) == 2)
            return {x - float(w) / 2, float(h) / 2 - y};
    }
    ENG_ERROR("autoplay: the picture manifest names no fingertip of the hint hand; following its centre");
    return {0, 0};
}

} // namespace

eng::Vec2 designToEngine(eng::Vec2 p) {
    eng::Size win = eng::Director::instance().winSize();
    return {p.x * win.width / solvane::kDesignWidth, p.y * win.height / solvane::kDesignHeight};
}

Autoplay::Autoplay(AutoplayPlan plan, std::function<bool()> frame)
    : plan_(std::move(plan)), frame_(std::move(frame)),
      finger_({[this](eng::InputEvent::Kind kind, eng::Vec2 p) {
                   eng::deliverInput({kind, 0, designToEngine(jitter(p))});
               },
               [this] { this->frame(); }, [this](float seconds) { wait(seconds); }}) {
    random_.seed(long(plan_.seed));
    fingertip_ = handFingertip();
    sink_ = eng::addLogSink([this](const eng::LogLine& l) {
        if (l.tag != "trace") return;
        const eng::trace::Line t = eng::trace::parse(l.text);
        if (t.kind == "scene") {
            // Only the running scene's lines are kept, so a long play holds no more than one scene's. The
            // scene was built a frame before it ran: what it showed while being built is kept.
            size_t keep = 0;
            while (keep < lineFrames_.size() && lineFrames_[keep] + 1 < frames_) ++keep;
            lines_.erase(lines_.begin(), lines_.begin() + long(keep));
            lineFrames_.erase(lineFrames_.begin(), lineFrames_.begin() + long(keep));
            scene_ = std::string(t.subject);
        }
        if (t.kind != "touch") {
            lines_.push_back(l.text);
            lineFrames_.push_back(frames_);
        }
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

std::vector<std::string> Autoplay::traceSince(size_t& seen, std::string_view kind, std::string_view subject,
                                              bool stem) const {
    std::vector<std::string> out;
    for (; seen < lines_.size(); ++seen) {
        const eng::trace::Line t = eng::trace::parse(lines_[seen]);
        if (t.kind == kind && (stem ? t.subject.starts_with(subject) : t.subject == subject))
            out.push_back(lines_[seen]);
    }
    return out;
}

bool Autoplay::heardSince(size_t& seen, std::string_view file) const {
    for (; seen < lines_.size(); ++seen) {
        const eng::trace::Line t = eng::trace::parse(lines_[seen]);
        if (t.kind == "sound" && t.file.ends_with(file)) {
            ++seen;
            return true;
        }
    }
    return false;
}

std::vector<eng::Vec2> Autoplay::hintSince(size_t mark) const {
    for (size_t k = lines_.size(); k > mark; --k) {
        eng::trace::Line t = eng::trace::parse(lines_[k - 1]);
        if (t.kind != "hint") continue;
        std::vector<eng::Vec2> points = std::move(t.points);
        for (eng::Vec2& p : points) p = fingertipAt(p);
        return points;
    }
    return {};
}

eng::Vec2 Autoplay::fingertipAt(eng::Vec2 handPlace) const {
    eng::Vec2 tip = fingertip_;
    if (const auto* hand = dynamic_cast<const eng::Sprite*>(named("hintHand"))) {
        if (hand->isFlippedX()) tip.x = -tip.x;
        if (hand->isFlippedY()) tip.y = -tip.y;
        // The engine turns clockwise for positive degrees, y up.
        const float a = -hand->rotation() * float(M_PI) / 180.0f;
        tip = {tip.x * std::cos(a) - tip.y * std::sin(a), tip.x * std::sin(a) + tip.y * std::cos(a)};
    }
    return {handPlace.x + tip.x, handPlace.y + tip.y};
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

void Autoplay::pressAlong(const std::vector<eng::Vec2>& path) {
    finger_.press(path.front());
    finger_.moveAlong(std::vector<eng::Vec2>(path.begin() + 1, path.end()));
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
            ENG_LOG("autoplay: round %d played, resident %.1f MB, peak %.1f MB", round,
                    memoryMegabytes("VmRSS:"), memoryMegabytes("VmHWM:"));
        }
        // The selection settles before the play ends, its cards in place.
        wait(2.0f);
    } catch (const Stop&) {
        if (finger_.isDown())
            eng::deliverInput({eng::InputEvent::Cancelled, 0, designToEngine(finger_.at())});
        ENG_ERROR("autoplay: stopped after %llu frames", (unsigned long long)frames_);
        return false;
    }
    std::string styles;
    for (int s : plan_.styles) {
        styles += ' ';
        styles += std::to_string(s);
    }
    ENG_LOG("autoplay: the whole game played, styles%s, %d round%s, %llu frames, %zu step%s without a hint",
            styles.c_str(), plan_.repeat, plan_.repeat == 1 ? "" : "s", (unsigned long long)frames_,
            noHints_.size(), noHints_.size() == 1 ? "" : "s");
    return true;
}

// The title: the play button once it has flown in.
void Autoplay::playTitle() {
    waitForScene(solvane::sceneClassName(solvane::SceneId::Title), kStepTimeout);
    finger_.tap(settledCentre("playButton", kStepTimeout));
    waitForScene(solvane::sceneClassName(solvane::SceneId::Selection), kStepTimeout);
}

// The selection: the chosen style's card once the cards have landed (its touch copy is the region).
void Autoplay::playSelection(int style) {
    waitForScene(solvane::sceneClassName(solvane::SceneId::Selection), kStepTimeout);
    finger_.tap(settledCentre("styleTouchCards" + std::to_string(style), kStepTimeout));
    waitForScene(solvane::sceneClassName(solvane::SceneId::Spa), kStepTimeout);
}

// --- the spa --------------------------------------------------------------------------------------------
// Seven treatments on four pages of the panel. The hand shows each tool the way to the face; the
// autoplay takes the step's tool (its own knowledge of which tool the hand points at, since the hand
// starts where the tool lay on the page it was designed for) and works it where the hand ends.

namespace {

// Where the shower is worked so that its head, and the water falling from it, is over the face.
constexpr eng::Vec2 kShowerFingerA{320, 600}, kShowerFingerB{380, 600};
// The half width of the rub over the face around the hint's end.
constexpr float kRubHalfWidth = 55;
constexpr int kMaxRubMoves = 600;

} // namespace

eng::Vec2 Autoplay::centre(std::string_view name) {
    eng::Rect box = eng::TestDriver::worldBoxOf(need(name));
    return engineToDesign({box.midX(), box.midY()});
}

bool Autoplay::showing(std::string_view name) const {
    return eng::TestDriver::isOnScreen(named(name));
}

void Autoplay::rubTool(eng::Vec2 from, std::string_view what, eng::Vec2 a, eng::Vec2 b,
                       const std::function<bool()>& done) {
    finger_.press(from);
    finger_.moveAlong({a});
    if (!finger_.rubUntil(a, b, done, kMaxRubMoves)) stuck("rubbing " + std::string(what) + " did nothing");
}

// The pairs of a hint run (where the tool lies, where it goes), each carried by the fingertip.
void Autoplay::carryPairs(const std::vector<eng::Vec2>& hint) {
    for (size_t k = 0; k + 1 < hint.size(); k += 2) {
        finger_.press(hint[k]);
        finger_.moveAlong({hint[k + 1]});
        finger_.release();
        wait(0.3f);
    }
}

size_t Autoplay::nextPage(int step) {
    // The page arrow pulses once the page's steps are done (traced with its place) until the page turns.
    auto pulsed = [&] { return pulsing(0).count("nextArrow") > 0; };
    for (int n = 0; n < 180 && !pulsed(); ++n) frame();
    eng::Vec2 arrow;
    if (pulsed()) {
        arrow = pulsing(0)["nextArrow"];
    } else {
        noHint(step);
        arrow = settledCentre("nextArrow", kStepTimeout);
    }
    size_t mark = traceMark();
    finger_.tap(arrow);
    wait(0.5f);
    return mark;
}

// Takes the tool and brings its tip (a node of its own) over each target, holding a while on each. The
// targets are the places of the pulses with the prefix (the markers over the pimples), those still shown.
size_t Autoplay::workTipOver(eng::Vec2 from, std::string_view tool, std::string_view tip,
                             std::string_view pulseStem, float holdSeconds) {
    size_t mark = traceMark();
    finger_.press(from);
    finger_.moveTo({from.x, from.y + 60}, 6);
    wait(0.2f);
    const eng::Vec2 t = centre(tip);
    const eng::Vec2 offset{finger_.at().x - t.x, finger_.at().y - t.y};
    std::vector<std::pair<std::string, eng::Vec2>> targets;
    for (const std::string& line : traceSince(mark, "pulse", pulseStem, true)) {
        const eng::trace::Line t = eng::trace::parse(line);
        if (!t.points.empty()) targets.emplace_back(std::string(t.subject), t.points[0]);
    }
    if (targets.empty())
        stuck("no trace pulse " + std::string(pulseStem) + " line after taking " + std::string(tool));
    // A target the tip only grazed stays: further rounds take what a round left.
    for (int round = 0; round < 4; ++round) {
        for (const auto& [node, place] : targets) {
            if (!showing(node)) continue;
            finger_.moveAlong({{place.x + offset.x, place.y + offset.y}});
            finger_.hold(holdSeconds);
        }
    }
    finger_.moveTo({finger_.at().x + 4, finger_.at().y}, 1);
    size_t done = traceMark();
    finger_.release();
    wait(1.2f);
    return done;
}

// The plucker's tip over every eyebrow hair still there; those it cannot pull stay, the rest go.
void Autoplay::pluckHairs(eng::Vec2 from) {
    finger_.press(from);
    finger_.moveTo({from.x, from.y + 60}, 6);
    wait(0.2f);
    const eng::Vec2 t = centre("pluckerTip");
    const eng::Vec2 offset{finger_.at().x - t.x, finger_.at().y - t.y};
    // A pull can fail (the tip met two hairs); another round takes what a round left, until one pulls
    // nothing more.
    for (bool pulled = true; pulled;) {
        pulled = false;
        for (const char* row : {"browHairsA", "browHairsB"}) {
            for (int i = 1; named(row + std::to_string(i)); ++i) {
                const std::string hair = row + std::to_string(i);
                if (!showing(hair)) continue;
                eng::Vec2 c = centre(hair);
                finger_.moveAlong({{c.x + offset.x, c.y + offset.y}}, 4);
                finger_.hold(0.6f);
                pulled = pulled || !showing(hair);
            }
        }
    }
    finger_.moveTo({finger_.at().x + 4, finger_.at().y}, 1);
    finger_.release();
    wait(1.2f);
}

void Autoplay::playSpa() {
    size_t mark = traceMark();
    std::vector<eng::Vec2> hint;
    size_t heard = 0;
    auto burst = [&] { return heardSince(heard, "Partical.mp3"); };
    auto rubAtHint = [&](std::string_view tool) {
        waitForHint(mark, kStepTimeout, hint);
        eng::Vec2 end = hint.back();
        heard = traceMark();
        rubTool(hint.front(), tool, {end.x - kRubHalfWidth, end.y}, {end.x + kRubHalfWidth, end.y}, burst);
        // The next hint may show while the tool is put down.
        mark = traceMark();
        finger_.release();
        wait(0.6f);
    };
    auto shower = [&](int step, float holdAfter) {
        // The hand shows the shower a second after the foam or the second slice.
        wait(1.5f);
        std::vector<eng::Vec2> showerHint = hintSince(mark);
        eng::Vec2 from = showerHint.size() >= 2 ? showerHint.front() : centre("showerHead");
        if (showerHint.size() < 2) noHint(step);
        heard = traceMark();
        rubTool(from, "the shower", kShowerFingerA, kShowerFingerB, burst);
        finger_.hold(holdAfter);
        mark = traceMark();
        finger_.release();
        wait(0.6f);
    };

    // Page 1: foam with the sponge, then the shower.
    rubAtHint("sponge");
    shower(2, 0);
    mark = nextPage(3);
    // Page 2: the cream, the slices on the eyes, the shower takes both off.
    rubAtHint("creamApplier");
    waitForHint(mark, kStepTimeout, hint);
    mark = traceMark();
    carryPairs(hint);
    shower(6, 0.6f);
    mark = nextPage(7);
    // Page 3: the towel over the drops, the acne remover on every pulsing pimple, the two patches.
    waitForHint(mark, kStepTimeout, hint);
    {
        eng::Vec2 drops = centre("waterDrops");
        rubTool(hint.front(), "the towel", {drops.x - 25, drops.y}, {drops.x + 25, drops.y},
                [&] { return !showing("waterDrops"); });
        // The towel finishes on a wipe over the dry face.
        finger_.rubUntil(
            {drops.x - 25, drops.y}, {drops.x + 25, drops.y}, [] { return false; }, 20);
        mark = traceMark();
        finger_.release();
        wait(1.2f);
    }
    waitForHint(mark, kStepTimeout, hint);
    mark = workTipOver(hint.front(), "the acne remover", "acneRemoverTip", "pimpleMarkers", 0.2f);
    waitForHint(mark, kStepTimeout, hint);
    carryPairs(hint);
    // The clock runs while the patches act; the frame's buttons come back after it.
    waitUntil([&] { return showing("clockFace"); }, kStepTimeout, "the patch clock");
    waitUntil([&] { return !showing("clockFace") && showing("backMenu"); }, kStepTimeout, "the patches' end");
    wait(0.5f);
    mark = nextPage(11);
    // Page 4: the plucker on the hairs it can reach.
    waitForHint(mark, kStepTimeout, hint);
    pluckHairs(hint.front());
    // All seven done: the next button pulses.
    std::vector<std::string> pulses;
    waitUntil(
        [&] {
            size_t from = mark;
            pulses = traceSince(from, "pulse", "nextButton");
            return !pulses.empty();
        },
        kStepTimeout, "the next button");
    finger_.tap(eng::trace::parse(pulses.back()).points.at(0));
}

// --- the hair salon -------------------------------------------------------------------------------------
// Played from what pulses: the bar item the scene wants next pulses, the drop marker pulses where a
// band or clip goes, the stroke guides show their three checkpoints. The scene is done when the bride
// says the finish line; the back button (wobbling by then) leads to the selection.

namespace {

constexpr const char* kFinishVoice = "i am sure it will look good.mp3";
// Tools worked over the hair until the scene stops their pulse.
constexpr std::string_view kWashingTools[] = {"creamBottle", "showerItem", "dryerItem"};
// A point over the hair where every washing tool works, and the height a tool leaves the bar at.
constexpr eng::Vec2 kOverHair{380, 420};
constexpr float kOffBar = 300;
constexpr int kWashingMoves = 300;
// Where each style's bows and wedding bows go (the crown of its hair): no marker shows it.
constexpr eng::Vec2 kDecorPlaces[5] = {{388, 555}, {339, 553}, {339, 553}, {373, 490}, {373, 490}};
// The y of a swipe along the bar, above its items.
constexpr float kSwipeY = 220;

bool isWashingTool(std::string_view name) {
    return std::find(std::begin(kWashingTools), std::end(kWashingTools), name) != std::end(kWashingTools);
}

} // namespace

std::map<std::string, eng::Vec2> Autoplay::pulsing(size_t from) const {
    std::map<std::string, eng::Vec2> out;
    for (size_t k = from; k < lines_.size(); ++k) {
        const eng::trace::Line t = eng::trace::parse(lines_[k]);
        if (t.kind == "pulse") {
            if (!t.points.empty()) out[std::string(t.subject)] = t.points[0];
        } else if (t.kind == "still") {
            out.erase(std::string(t.subject));
        }
    }
    return out;
}

void Autoplay::swipeBar(float x0, float x1) {
    finger_.press({x0, kSwipeY});
    finger_.moveAlong({{x1, kSwipeY}}, 10);
    finger_.release();
    wait(0.6f);
}

// The first of the numbered items (name1, name2...) on screen, swiping the bar both ways to find one.
std::string Autoplay::findOnBar(const std::string& stem) {
    auto first = [&]() -> std::string {
        for (int i = 1; named(stem + std::to_string(i)); ++i)
            if (showing(stem + std::to_string(i))) return stem + std::to_string(i);
        return {};
    };
    for (float from : {100.0f, 600.0f, 100.0f}) {
        std::string found = first();
        if (!found.empty()) return found;
        swipeBar(from, 700 - from);
    }
    std::string found = first();
    if (found.empty()) stuck("no " + stem + " on the bar");
    return found;
}

void Autoplay::playHair(int style) {
    waitForScene(solvane::sceneClassName(solvane::SceneId::Hair, style), kStepTimeout);
    const size_t start = 0; // the scene's lines begin with its scene line
    // The first hint shows 1.7 s after the scene opens.
    wait(2.0f);
    int idle = 0;
    // A step is what the scene asks for at a time: an attempt the scene answers with nothing new
    // (no hint, pulse, still or picture line) is tried again as the same step.
    int step = 1, attempts = 0;
    // The trace line where the current step began: a hint since then is the step's own.
    size_t stepMark = start;
    const eng::Vec2 decorPlace = kDecorPlaces[std::clamp(style, 1, 5) - 1];
    for (;;) {
        // The finish line is also among the applause voices of every celebration; the finish itself
        // sets the back button wobbling for good.
        size_t voice = start;
        eng::Node* back = named("backMenuItem");
        if (heardSince(voice, kFinishVoice) && back && back->numberOfRunningActions() > 0) break;
        if (++attempts > 400) stuck("the hairstyle does not finish");
        const size_t before = traceMark();
        auto pulses = pulsing(start);
        std::vector<eng::Vec2> hint = hintSince(stepMark);
        const bool hinted = hint.size() >= 2;
        std::string item;
        for (const auto& [name, place] : pulses)
            if (name != "indicatorSprite" && showing(name)) item = name;
        if (!item.empty() && isWashingTool(item)) {
            // Off the bar straight up, then to and fro over the hair until the scene stops the pulse.
            // The hand ends on the hair, not always where a tool works on every style's hair.
            eng::Vec2 over = kOverHair;
            if (hinted) {
                pressAlong(hint);
            } else {
                noHint(step);
                eng::Vec2 from = centre(item);
                finger_.press(from);
                finger_.moveTo({from.x, kOffBar}, 1);
            }
            // Done when the scene stops its pulse, celebrates, or wants another item; the scene may
            // also only tell at the touch's end, so the rub ends after a long while in any case.
            size_t mark = traceMark();
            auto done = [&] {
                for (size_t k = mark; k < lines_.size(); ++k) {
                    const eng::trace::Line t = eng::trace::parse(lines_[k]);
                    if ((t.kind == "still" && t.subject == item) ||
                        (t.kind == "pulse" && !t.subject.starts_with(item)) ||
                        (t.kind == "sound" && t.file == solvane::sounds::kBurst))
                        return true;
                }
                return false;
            };
            // Every movement over the hair counts; a style's hair can be narrower than the way up to it.
            finger_.rubUntil(over, {over.x + 40, over.y - 40}, done, kWashingMoves);
            finger_.release();
        } else if (item == "combItem" || showing("arrowDownGuide") || showing("arrowLeftGuide")) {
            // A stroke along the checkpoints while an arrow shows the way (before any item that pulses
            // meanwhile), from the comb on the bar or from the first checkpoint.
            if (hinted) {
                size_t pressed = traceMark();
                pressAlong(hint);
                // A hand that only brings the comb to the stroke's start leaves the rest to the arrow
                // on screen (along the stroke's checkpoints).
                if (traceSince(pressed, "picture", "hairSprite").empty() &&
                    (showing("arrowDownGuide") || showing("arrowLeftGuide")))
                    finger_.moveAlong({centre("strokeMidDot"), centre("strokeEndDot")});
            } else {
                noHint(step);
                eng::Vec2 first = centre("strokeStartDot");
                finger_.press(item == "combItem" ? centre("combItem") : first);
                finger_.moveAlong({first, centre("strokeMidDot"), centre("strokeEndDot")});
            }
            finger_.release();
        } else if (item == "sprayItem") {
            if (hinted) {
                pressAlong(hint);
            } else {
                noHint(step);
                eng::Vec2 from = centre(item);
                finger_.press(from);
                finger_.moveAlong({{from.x, kOffBar}, centre("sprayTarget")});
            }
            finger_.release();
        } else if (!item.empty()) {
            // A band, rubber or clip: the marker pulses once it is taken; to the marker, else where the
            // hand ends.
            if (!hinted) noHint(step);
            eng::Vec2 from = hinted ? hint.front() : centre(item);
            size_t taken = traceMark();
            finger_.press(from);
            finger_.moveTo({from.x, from.y + 40}, 4);
            auto now = pulsing(taken);
            eng::Vec2 to = now.count("indicatorSprite") ? now["indicatorSprite"]
                           : hinted                     ? hint.back()
                                                        : decorPlace;
            // Straight to the marker, even one inside the bar's touch strip: the item follows the finger.
            finger_.moveAlong({to});
            finger_.release();
        } else {
            // Decorations: the bows, then the wedding bows, from whichever page of the bar holds them.
            size_t bows = start, veil = start;
            bool wantsVeil = heardSince(veil, "can i have a braidle veil.mp3");
            bool wantsBows = heardSince(bows, "need some bow pins.mp3");
            if (!wantsBows && !wantsVeil) {
                // Nothing asked for yet: wait for the scene, not counted as a step.
                if (++idle > 60) stuck("nothing to do");
                --attempts;
                wait(0.5f);
                continue;
            }
            std::string decor = findOnBar(wantsVeil ? "weddingBowItems" : "bowItems");
            eng::Vec2 from = centre(decor);
            finger_.press(from);
            // The hand shows the way along the bar, not the spot on the hair: that is knowledge.
            noHint(step);
            finger_.moveAlong({{from.x, kOffBar}, decorPlace});
            finger_.release();
            // The bar turns its page a second after a bow; the finish comes two seconds after a veil.
            wait(wantsVeil ? 2.5f : 1.0f);
        }
        wait(0.6f);
        for (size_t k = before; k < lines_.size(); ++k) {
            const eng::trace::Line t = eng::trace::parse(lines_[k]);
            if (t.kind == "hint" || t.kind == "pulse" || t.kind == "still" ||
                (t.kind == "picture" && t.subject == "hairSprite")) {
                ++step;
                stepMark = k;
                break;
            }
        }
    }
    // The finish line is said; the wobbling back button leads to the selection.
    wait(0.5f);
    finger_.tap(centre("backMenuItem"));
    waitForScene(solvane::sceneClassName(solvane::SceneId::Selection), kStepTimeout);
}

} // namespace player
