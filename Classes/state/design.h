// The design space: layouts are written for a 768 x 1024 portrait screen and stretched to the window.
#pragma once

#include "core/director.h"
#include "core/geometry.h"

namespace solvane {

inline constexpr float kDesignWidth = 768, kDesignHeight = 1024;

inline eng::Size winSize() {
    return eng::Director::instance().winSize();
}
inline float baseScaleX() {
    return winSize().width / kDesignWidth;
}
inline float baseScaleY() {
    return winSize().height / kDesignHeight;
}
// The mean base scale; uniform scale actions use it.
inline float meanScale() {
    return (baseScaleX() + baseScaleY()) * 0.5f;
}
// A design position placed in the window.
inline eng::Vec2 design(float x, float y) {
    return {baseScaleX() * x, baseScaleY() * y};
}
inline eng::Vec2 design(eng::Vec2 p) {
    return design(p.x, p.y);
}
// Scales a node by s times the base scale (non-uniform).
inline void setBaseScale(eng::Node* n, float s = 1.0f) {
    n->setScale(baseScaleX() * s, baseScaleY() * s);
}

} // namespace solvane
