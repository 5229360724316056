// The game playing itself as a child would: a finger that only touches (through the same input path
// as the window), following what the screen shows: the named nodes, and the trace's hint runs, pulses
// and scene and picture changes. From the title's play button through the selection, the spa and the
// hair salon of each chosen style to its finish, and back to the selection for the next style. Where a
// step shows no hint it uses its own knowledge and says so ("autoplay: no hint for SCENE step N").
#pragma once

#include "core/finger.h"
#include "core/geometry.h"
#include "core/log.h"
#include "core/random.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Node;
}

namespace player {

struct AutoplayPlan {
    std::vector<int> styles; // in play order
    int repeat = 1;
    uint64_t seed = 1; // the finger's jitter
    int maxFrames = 0; // 0: no limit
};

class Autoplay {
  public:
    // frame runs one frame of the session; false when the session must stop.
    Autoplay(AutoplayPlan plan, std::function<bool()> frame);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Plays every round; true when every style reached its finish.
    bool run();

  private:
    struct Stop {}; // thrown when the session ends or a step is stuck, caught by run()

    // --- time and the screen ---
    void frame();
    void wait(float seconds);
    void waitUntil(const std::function<bool()>& cond, float seconds, const char* what);
    std::string sceneName() const;
    void waitForScene(std::string_view name, float seconds);
    eng::Node* named(std::string_view name) const;
    eng::Node* need(std::string_view name) const;
    // A named node on screen, its actions over and not moving any more.
    eng::Vec2 settledCentre(std::string_view name, float seconds);
    // Trace lines from seen on of a kind about a subject (with stem, every subject starting with it).
    std::vector<std::string> traceSince(size_t& seen, std::string_view kind, std::string_view subject,
                                        bool stem = false) const;
    bool heardSince(size_t& seen, std::string_view file) const;
    size_t traceMark() const { return lines_.size(); }
    // Where the drawn fingertip of the hint hand is along the last hint run since mark (design units),
    // empty when none showed: the child follows the fingertip, not the numbers the scene moved the hand by.
    std::vector<eng::Vec2> hintSince(size_t mark) const;
    // The fingertip of the hand picture moved to a hand place, as the hand is mirrored and turned now.
    eng::Vec2 fingertipAt(eng::Vec2 handPlace) const;
    void waitForHint(size_t mark, float seconds, std::vector<eng::Vec2>& out);
    void noHint(int step);
    [[noreturn]] void stuck(const std::string& what);

    // --- the finger, in design units ---
    eng::Vec2 jitter(eng::Vec2 design);
    // Pressed at the path's first point and moved along the rest (a hint hand's way, say).
    void pressAlong(const std::vector<eng::Vec2>& path);

    // --- tools ---
    eng::Vec2 centre(std::string_view name);
    bool showing(std::string_view name) const;
    // Presses at from (where the tool should be) and rubs it between a and b until done.
    void rubTool(eng::Vec2 from, std::string_view what, eng::Vec2 a, eng::Vec2 b,
                 const std::function<bool()>& done);
    void carryPairs(const std::vector<eng::Vec2>& hint);
    // The mark of the trace just before the page turned.
    size_t nextPage(int step);
    // The trace mark once the last target was worked.
    size_t workTipOver(eng::Vec2 from, std::string_view tool, std::string_view tip,
                       std::string_view pulseStem, float holdSeconds);
    void pluckHairs(eng::Vec2 from);
    // The nodes pulsing now (a pulse line not followed by a still line since from), with their places.
    std::map<std::string, eng::Vec2> pulsing(size_t from) const;
    void swipeBar(float x0, float x1);
    std::string findOnBar(const std::string& stem);

    // --- the scenes ---
    void playTitle();
    void playSelection(int style);
    void playSpa();
    void playHair(int style);

    AutoplayPlan plan_;
    std::function<bool()> frame_;
    eng::Lrand48 random_;
    int sink_ = 0;
    std::vector<std::string> lines_;   // the running scene's trace lines
    std::vector<uint64_t> lineFrames_; // the frame each came in
    std::string scene_;                // its name, from the trace
    eng::Finger finger_;               // design units; every point it touches jittered
    uint64_t frames_ = 0;
    std::vector<std::string> noHints_; // every step played without a hint, once each
    eng::Vec2 fingertip_;              // from the hand picture's centre, design units y up (manifest)
};

// Design units (y up, 768 x 1024) to engine coordinates of the running window, and back.
eng::Vec2 designToEngine(eng::Vec2 design);

} // namespace player
