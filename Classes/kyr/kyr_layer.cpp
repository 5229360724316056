// The maker's utility operations over the engine's actions and colour layers.
// Depends on the engine only.
#include "kyr_layer.h"

namespace solvane {

eng::ActionPtr KyrMoveTo::applyMove(float duration, eng::Vec2 to) {
    return eng::moveTo(duration, to);
}

void KyrLayer::applyAction(eng::Node* node, const eng::RefPtr<eng::Action>& action) {
    if (node) node->runAction(action);
}

void KyrLayer::applyPosition(eng::Node* node, eng::Vec2 position) {
    if (node) node->setPosition(position);
}

float KyrLayer::fetchPositionX(const eng::Node* node) {
    return node ? node->positionX() : 0.0f;
}

eng::LayerColor* KyrLayer::layerAdd(eng::Node* parent, eng::Color3B colour, uint8_t opacity, eng::Size size,
                                    int z) {
    if (!parent) return nullptr;
    return parent->addChild(eng::LayerColor::create({colour.r, colour.g, colour.b, opacity}, size), z);
}

} // namespace solvane
