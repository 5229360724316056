// The maker's utility operations the game uses: a move-to action, and running actions on, placing,
// reading and creating layers. Thin wrappers over the engine's nodes, colour layers and actions.
#pragma once

#include "core/action.h"
#include "core/layer.h"

namespace solvane {

class KyrMoveTo {
  public:
    // A move-to action of duration seconds to a point in the target's parent coordinates.
    static eng::ActionPtr applyMove(float duration, eng::Vec2 to);
};

class KyrLayer {
  public:
    static void applyAction(eng::Node* node, const eng::RefPtr<eng::Action>& action);
    static void applyPosition(eng::Node* node, eng::Vec2 position);
    static float fetchPositionX(const eng::Node* node);
    // A colour layer of that colour, opacity and size (window units), added to parent with z; returned as
    // the plain reference the parent's tree owns.
    static eng::LayerColor* layerAdd(eng::Node* parent, eng::Color3B colour, uint8_t opacity, eng::Size size,
                                     int z = 0);
};

} // namespace solvane
