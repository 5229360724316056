// Plays the running game the way a user would: touches at engine or view coordinates or at a node,
// the back key, pause and resume, and time stepped in frames. Used by tests, tools and the headless runner.
#pragma once

#include "geometry.h"

#include <vector>

namespace eng {

class Node;

class TestDriver {
  public:
    // Frames of frameSeconds each until seconds have passed (the last frame takes what is left).
    void step(float seconds, float frameSeconds = 1.0f / 60);
    // Exactly one frame.
    void frame(float seconds = 1.0f / 60);
    void setDrawing(bool on) { draw_ = on; }

    // Engine coordinates.
    void touchBegan(Vec2 p, int id = 0);
    void touchMoved(Vec2 p, int id = 0);
    void touchEnded(Vec2 p, int id = 0);
    void touchCancelled(Vec2 p, int id = 0);
    // Began, ended one frame later.
    void tap(Vec2 p, int id = 0);
    // Began at the first point, a move per point with a frame between, ended at the last.
    void drag(const std::vector<Vec2>& path, int id = 0);
    // The centre of the node's box in engine coordinates.
    static Vec2 centreOf(const Node* node);
    // The node's box in engine coordinates.
    static Rect worldBoxOf(const Node* node);
    // Visible all the way up, not transparent, and its box meets the window (scenes park nodes far away
    // instead of hiding them).
    static bool isOnScreen(const Node* node);
    void tapNode(const Node* node, int id = 0);
    // View pixels, y down, as a phone reports them.
    void tapView(Vec2 viewPixel, int id = 0);
    static Vec2 viewToEngine(Vec2 viewPixel);

    void backKey();
    // The application goes to the background and comes back.
    void pause();
    void resume();

  private:
    bool draw_ = true;
};

} // namespace eng
