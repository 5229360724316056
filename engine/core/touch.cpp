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

// Collects menus and layers in drawing order. With modalCut, a visible modal layer drops everything
// collected before it: all of that is drawn beneath it.
void collect(Node* n, bool visible, bool modalCut, std::vector<RefPtr<Menu>>& menus,
             std::vector<RefPtr<Layer>>& layers) {
    visible = visible && n->isVisible();
    if (auto* m = dynamic_cast<Menu*>(n)) menus.emplace_back(m);
    if (auto* l = dynamic_cast<Layer*>(n)) {
        if (modalCut && visible && l->isModal() && l->isRunning()) {
            menus.clear();
            layers.clear();
        }
        layers.emplace_back(l);
    }
    std::vector<Node*> kids;
    for (auto& c : n->children()) kids.push_back(c.get());
    std::stable_sort(kids.begin(), kids.end(), [](Node* a, Node* b) { return a->zOrder() < b->zOrder(); });
    for (Node* c : kids) collect(c, visible, modalCut, menus, layers);
}

// The menus and layers of the running scene, top-most first, held for the whole dispatch so that
// handlers may change the tree or replace the scene. With modalCut they stop at the top-most modal layer.
struct Targets {
    RefPtr<Node> scene;
    std::vector<RefPtr<Menu>> menus;
    std::vector<RefPtr<Layer>> layers;

    explicit Targets(bool modalCut) : scene(Director::instance().runningScene()) {
        if (!scene) return;
        collect(scene.get(), true, modalCut, menus, layers);
        std::reverse(menus.begin(), menus.end());
        std::reverse(layers.begin(), layers.end());
    }
};

} // namespace

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::reset() {
    active_.clear();
    claimed_.clear();
    beganUnderModal_.clear();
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
    // A touch goes on to the layers that could see it begin: under a modal layer, those above it.
    Targets targets(true);
    if (!targets.scene) return;
    Targets uncut(false);
    auto& menus = targets.menus;

    std::vector<Touch> free;
    for (auto [id, loc] : input) {
        if (trace::on())
            trace::touch(phase == Phase::Began ? "began" : phase == Phase::Moved ? "moved" : "ended", loc);
        Touch t;
        if (phase == Phase::Began) {
            t = {id, loc, loc, loc};
            active_[id] = t;
            if (targets.layers.size() != uncut.layers.size() || menus.size() != uncut.menus.size())
                beganUnderModal_.insert(id);
            else
                beganUnderModal_.erase(id);
        } else {
            auto it = active_.find(id);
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
            for (auto& m : menus) {
                if (m->isRunning() && m->touchBegan(t)) {
                    claimed_[id] = m;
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

    auto sees = [&](const Layer* l, const Touch& t) {
        const bool underModal = phase == Phase::Began || beganUnderModal_.count(t.id);
        if (!underModal) return true;
        return std::any_of(targets.layers.begin(), targets.layers.end(),
                           [&](auto& c) { return c.get() == l; });
    };
    for (auto& l : uncut.layers) {
        if (!l->isRunning() || !l->isTouchEnabled()) continue;
        std::vector<Touch*> set;
        for (auto& t : free)
            if (sees(l.get(), t)) set.push_back(&t);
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
    if (phase == Phase::Ended || phase == Phase::Cancelled)
        for (auto& t : free) beganUnderModal_.erase(t.id);
}

void TouchDispatcher::backKey() {
    Targets targets(false);
    for (auto& l : targets.layers)
        if (l->isRunning() && l->isKeypadEnabled()) l->onKeyBackClicked();
}

} // namespace eng
