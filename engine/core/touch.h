// Touches and their dispatch: menus take the touches that begin on their items, touch-enabled layers of
// the running scene get the rest; the back key goes to keypad-enabled layers.
#pragma once

#include "geometry.h"
#include "ref.h"

#include <map>
#include <set>
#include <vector>

namespace eng {

class Menu;
class Node;

struct Touch {
    int id = 0;
    Vec2 location; // engine coordinates
    Vec2 previous; // engine coordinates at the last event
    Vec2 start;    // where it began
};

class TouchDispatcher {
  public:
    TouchDispatcher();
    ~TouchDispatcher();
    // Locations in engine coordinates.
    void touchesBegan(const std::vector<std::pair<int, Vec2>>& touches);
    void touchesMoved(const std::vector<std::pair<int, Vec2>>& touches);
    void touchesEnded(const std::vector<std::pair<int, Vec2>>& touches);
    void touchesCancelled(const std::vector<std::pair<int, Vec2>>& touches);
    void backKey();
    // Forgets touches in flight (scene replaced, tests).
    void reset();

  private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    void dispatch(Phase phase, const std::vector<std::pair<int, Vec2>>& touches);
    std::map<int, Touch> active_;
    std::map<int, RefPtr<Menu>> claimed_;
    std::set<int> beganUnderModal_; // touches that began while a modal layer held back the scene beneath
};

} // namespace eng
