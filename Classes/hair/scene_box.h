// Hit tests of the hair scene in the scene's own (window) coordinates, whatever a node's parent: the
// bar items sit on pages that slide with the bar.
#pragma once

#include "core/node.h"
#include "frame/layout_rows.h"
#include "state/design.h"

namespace solvane {

inline eng::Rect sceneBox(const eng::Node* n) {
    const eng::Node* parent = n->parent();
    return parent ? parent->nodeToWorldTransform().applyToRect(n->boundingBox()) : n->boundingBox();
}

inline bool boxesMeet(const eng::Node* a, const eng::Node* b) {
    return sceneBox(a).intersectsRect(sceneBox(b));
}

} // namespace solvane
