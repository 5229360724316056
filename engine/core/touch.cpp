// Touch dispatch over the running scene: menus first (top-most first), then every touch-enabled layer.
// Targets are collected before any handler runs, so handlers may change the tree or replace the scene.
#include "touch.h"

#include "trace.h"

#include "director.h"
#include "layer.h"
#include "menu.h"

#include <algorithm>

namespace eng {
namespace {

// Collects menus and layers in drawing order, with each one's place in it.
void collect(Node* n, std::vector<Menu*>& menus, std::vector<Layer*>& layers, std::vector<int>& menuOrder,
             std::vector<int>& layerOrder, int& order) {
    // Places are handed out on the way down, so a parent's number is lower than those of its
    // descendants. Only menus and layers use up a number; other nodes are just walked through.
    if (auto* m = dynamic_cast<Menu*>(n)) menus.push_back(m), menuOrder.push_back(order++);
    if (auto* l = dynamic_cast<Layer*>(n)) layers.push_back(l), layerOrder.push_back(order++);
    std::vector<Node*> kids;
    for (auto& c : n->children()) kids.push_back(c.get());
    // Sorting a copy leaves the node's own child list alone, and the stable sort keeps siblings of
    // equal zOrder in child order.
    std::stable_sort(kids.begin(), kids.end(), [](Node* a, Node* b) { return a->zOrder() < b->zOrder(); });
    for (Node* c : kids) collect(c, menus, layers, menuOrder, layerOrder, order);
}

bool shownAllTheWayUp(const Node* n) {
    for (; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

} // namespace

const TouchDispatcher::Targets& TouchDispatcher::targetsOf(Node* scene, Targets& nested) {
    // Inside a handler an outer dispatch is still looping over targets_, so refilling it would
    // break that loop; the nested call fills its caller's list instead.
    Targets& t = depth_ > 0 ? nested : targets_;
    if (&t == &targets_ && t.scene == scene && t.version == Node::treeVersion()) return t;
    t.scene = scene;
    t.version = Node::treeVersion();
    t.menus.clear();
    t.layers.clear();
    t.menuOrder.clear();
    t.layerOrder.clear();
    int order = 0;
    collect(scene, t.menus, t.layers, t.menuOrder, t.layerOrder, order);
    // All four lists are reversed together so that index i still pairs a target with its place:
    // layers at places 0, 2 and 5 become 5, 2 and 0.
    std::reverse(t.menus.begin(), t.menus.end());
    std::reverse(t.layers.begin(), t.layers.end());
    std::reverse(t.menuOrder.begin(), t.menuOrder.end());
    std::reverse(t.layerOrder.begin(), t.layerOrder.end());
    return t;
}

// held_ works as a stack: a nested dispatch appends after the outer one's entries and later cuts
// back to its own start, leaving the outer ones held.
size_t TouchDispatcher::hold(Node* scene, const Targets& targets) {
    const size_t from = held_.size();
    held_.emplace_back(scene);
    for (Menu* m : targets.menus) held_.emplace_back(m);
    for (Layer* l : targets.layers) held_.emplace_back(l);
    return from;
}

int TouchDispatcher::modalCut(const Targets& targets) {
    // Modal flags and visibility change without a change of the tree, so the cut is found every time.
    for (size_t i = 0; i < targets.layers.size(); ++i) {
        const Layer* l = targets.layers[i];
        // The layers are top-most first, so the first match is the highest modal layer.
        if (l->isModal() && l->isRunning() && shownAllTheWayUp(l)) return targets.layerOrder[i];
    }
    // Places start at 0, so none is below -1 and the comparisons with the cut hold nothing back.
    return -1;
}

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

// Only the scene pointer of targets_ is cleared, not its lists, so a handler may call this while a
// dispatch is still looping over them. depth_ and held_ stay as they are for that dispatch to
// unwind.
void TouchDispatcher::reset() {
    active_.clear();
    claimed_.clear();
    beganUnderModal_.clear();
    targets_.scene = nullptr; // collected again for the next scene
}

void TouchDispatcher::touchesBegan(const std::vector<std::pair<int, Vec2>>& t) {
    dispatch(Phase::Began, t);
}
void TouchDispatcher::touchesMoved(const std::vector<std::pair<int, Vec2>>& t) {
    dispatch(Phase::Moved, t);
}
void TouchDispatcher::touchesEnded(const std::vector<std::pair<int, Vec2>>& t) {
    dispatch(Phase::Ended, t);
}
void TouchDispatcher::touchesCancelled(const std::vector<std::pair<int, Vec2>>& t) {
    dispatch(Phase::Cancelled, t);
}

void TouchDispatcher::dispatch(Phase phase, const std::vector<std::pair<int, Vec2>>& input) {
    Node* scene = Director::instance().runningScene();
    if (!scene) return;
    Targets nested;
    // The targets and the scratch lists are chosen before depth_ is raised, so the outermost
    // dispatch sees 0 and reuses the member lists.
    const Targets& targets = targetsOf(scene, nested);
    const size_t heldFrom = hold(scene, targets);
    // Scratch lists of this dispatch; one inside a handler has its own.
    std::vector<Touch> nestedFree;
    std::vector<Touch*> nestedSet;
    std::vector<Touch>& free = depth_ > 0 ? nestedFree : free_;
    std::vector<Touch*>& set = depth_ > 0 ? nestedSet : set_;
    free.clear();
    set.clear();
    ++depth_;
    deliver(phase, input, targets, free, set);
    --depth_;
    // The references go last, because a handler may have removed a target from the tree or
    // replaced the scene while deliver still used the raw pointers.
    held_.erase(held_.begin() + std::ptrdiff_t(heldFrom), held_.end());
}

void TouchDispatcher::deliver(Phase phase, const std::vector<std::pair<int, Vec2>>& input,
                              const Targets& targets, std::vector<Touch>& free, std::vector<Touch*>& set) {
    // Under a modal layer a new touch reaches only what is drawn from it upwards; a touch that began
    // there goes on that way, one that began before it opened ends where it began.
    const int cut = modalCut(targets);
    for (auto [id, loc] : input) {
        if (trace::on())
            trace::touch(phase == Phase::Began ? "began" : phase == Phase::Moved ? "moved" : "ended", loc);
        Touch t;
        if (phase == Phase::Began) {
            t = {id, loc, loc, loc};
            active_[id] = t;
            // A new touch sets or clears its mark either way, since ids are reused and the
            // clean-up at the end of deliver covers only touches that no menu claimed.
            if (cut >= 0)
                beganUnderModal_.insert(id);
            else
                beganUnderModal_.erase(id);
        } else {
            auto it = active_.find(id);
            // A touch with no recorded beginning is treated as starting here. Otherwise start is
            // kept: began at (10, 10) and moved to (14, 10) gives previous (10, 10), location (14,
            // 10) and start (10, 10).
            t = it != active_.end() ? it->second : Touch{id, loc, loc, loc};
            t.previous = t.location;
            t.location = loc;
            if (phase == Phase::Moved)
                active_[id] = t;
            else
                active_.erase(id);
        }

        if (phase == Phase::Began) {
            bool taken = false;
            for (size_t i = 0; i < targets.menus.size(); ++i) {
                Menu* m = targets.menus[i];
                if (targets.menuOrder[i] < cut) continue;
                if (m->isRunning() && m->touchBegan(t)) {
                    // The first menu to accept owns the touch until it ends or is cancelled. The
                    // reference keeps that menu alive even if it leaves the tree meanwhile.
                    claimed_[id] = RefPtr<Menu>(m);
                    taken = true;
                    break;
                }
            }
            if (!taken) free.push_back(t);
            continue;
        }
        auto c = claimed_.find(id);
        if (c == claimed_.end()) {
            free.push_back(t);
            continue;
        }
        // The menu is copied out and, for a last event, the claim is erased before the call,
        // because the handler may reset or dispatch again and change claimed_. A claimed touch
        // goes to its menu even if a modal layer has opened since.
        RefPtr<Menu> m = c->second;
        if (phase == Phase::Moved)
            m->touchMoved(t);
        else {
            claimed_.erase(c);
            if (phase == Phase::Ended)
                m->touchEnded(t);
            else
                m->touchCancelled();
        }
    }
    if (free.empty()) return;

    // Layers do not claim touches: each one that is running and enabled gets the same free
    // touches. Both conditions are read just before its turn, as an earlier handler may have
    // changed them.
    for (size_t i = 0; i < targets.layers.size(); ++i) {
        Layer* l = targets.layers[i];
        if (!l->isRunning() || !l->isTouchEnabled()) continue;
        const bool beneathModal = targets.layerOrder[i] < cut;
        set.clear();
        // With the cut at 3, a layer at place 1 gets no new touches, and later events only of
        // touches that began with no modal layer shown. The pointers refer into free, which must
        // not grow while the layers are called.
        for (auto& t : free)
            if (!beneathModal || !(phase == Phase::Began || beganUnderModal_.count(t.id))) set.push_back(&t);
        if (set.empty()) continue;
        switch (phase) {
        case Phase::Began:
            l->onTouchesBegan(set);
            break;
        case Phase::Moved:
            l->onTouchesMoved(set);
            break;
        case Phase::Ended:
            l->onTouchesEnded(set);
            break;
        case Phase::Cancelled:
            l->onTouchesCancelled(set);
            break;
        }
    }
    // The marks are dropped only after the loop, since every layer beneath the cut consults them.
    if (phase == Phase::Ended || phase == Phase::Cancelled)
        for (auto& t : free) beganUnderModal_.erase(t.id);
}

void TouchDispatcher::backKey() {
    Node* scene = Director::instance().runningScene();
    if (!scene) return;
    Targets nested;
    const Targets& targets = targetsOf(scene, nested);
    const size_t heldFrom = hold(scene, targets);
    ++depth_;
    // The back key is not consumed: every running keypad-enabled layer hears it, top-most first,
    // and the modal cut plays no part.
    for (Layer* l : targets.layers)
        if (l->isRunning() && l->isKeypadEnabled()) l->onKeyBackClicked();
    --depth_;
    held_.erase(held_.begin() + std::ptrdiff_t(heldFrom), held_.end());
}

} // namespace eng
