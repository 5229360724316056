// The finger trace of the hair scenes: a light pink trail of dots stamped into a window-sized render
// target while a stroke is traced, kept until the stroke logic wipes it. Depends on the engine's render
// targets and sprites and on the design space.
#pragma once

#include "core/render_texture.h"
#include "core/sprite.h"

namespace solvane {

class TracePainter {
  public:
    // Adds traceTarget and traceDot to the scene; both live as long as the painter. The scene chooses the
    // dot's z: below its background picture, so only the dot's stamps are seen.
    void createTrace(eng::Node* scene, int dotZOrder);
    // Stamps one dot per unit of distance from start towards end (window units), the first at start and
    // none for a segment of length 0; traceDot stays at the last stamp.
    void drow(eng::Vec2 start, eng::Vec2 end);
    // Clears the trace to transparent black.
    void wipeTrace();

    eng::RefPtr<eng::RenderTexture> traceTarget;
    eng::RefPtr<eng::Sprite> traceDot;
};

} // namespace solvane
