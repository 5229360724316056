// Touches and their dispatch: menus take the touches that begin on their items, touch-enabled layers of
// the running scene get the rest; the back key goes to keypad-enabled layers.
#pragma once

#include "geometry.h"
#include "ref.h"

#include <map>
#include <set>
#include <vector>

namespace eng {

class Layer;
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
    // The menus and layers of a scene, top-most first.
    struct Targets {
        const Node* scene = nullptr;
        uint64_t version = 0;
        std::vector<Menu*> menus;
        std::vector<Layer*> layers;
        // Each one's place in drawing order (higher is drawn later, on top), for the modal cut.
        std::vector<int> menuOrder, layerOrder;
    };
    // The running scene's targets, collected again only when a tree changed (or, for a dispatch
    // inside a handler, into the caller's list); every one is held until the dispatch ends, so that
    // handlers may change the tree or replace the scene.
    const Targets& targetsOf(Node* scene, Targets& nested);
    void dispatch(Phase phase, const std::vector<std::pair<int, Vec2>>& touches);
    void deliver(Phase phase, const std::vector<std::pair<int, Vec2>>& touches, const Targets& targets,
                 std::vector<Touch>& free, std::vector<Touch*>& set);
    // The drawing place of the top-most modal layer that is running and shown; everything drawn before it
    // is beneath it. -1 when there is none.
    static int modalCut(const Targets& targets);
    // Holds the scene and its targets until the dispatch ends; returns where they start in held_.
    size_t hold(Node* scene, const Targets& targets);
    std::map<int, Touch> active_;
    std::map<int, RefPtr<Menu>> claimed_;
    std::set<int> beganUnderModal_; // touches that began while a modal layer held back the scene beneath
    Targets targets_;
    std::vector<RefPtr<Node>> held_;
    std::vector<Touch> free_;
    std::vector<Touch*> set_;
    int depth_ = 0;
};

} // namespace eng
