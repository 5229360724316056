// Trace painting: the target, the dot and the stamping of a finger movement.
// Depends on the engine's render device, render targets and sprites and on the design space.
#include "trace_painter.h"

#include "core/director.h"
#include "state/design.h"

namespace solvane {
namespace {

constexpr int kTargetWidth = 768, kTargetHeight = 1024; // pixels, whatever the window size
constexpr eng::Vec2 kTargetPlace{384, 512};             // window units, not scaled
constexpr int kTargetZ = 26;
constexpr const char* kDotPicture = "VaccumeDot.png";
constexpr float kDotScale = 0.7f; // times the mean base scale
constexpr eng::Vec2 kDotStartPlace{-10, -10};
constexpr eng::Color3B kTraceTint{255, 225, 255};

} // namespace

void TracePainter::createTrace(eng::Node* scene, int dotZOrder) {
    traceTarget = eng::RenderTexture::create(kTargetWidth, kTargetHeight);
    traceTarget->setPosition(kTargetPlace);
    scene->addChild(traceTarget, kTargetZ);

    traceDot = eng::Sprite::create(kDotPicture);
    traceDot->setScale(kDotScale * meanScale());
    traceDot->setOpacity(255);
    traceDot->setPosition(design(kDotStartPlace));
    scene->addChild(traceDot, dotZOrder);
}

void TracePainter::drow(eng::Vec2 start, eng::Vec2 end) {
    if (!traceTarget || !traceDot) return;
    // One begin/end pair for the whole segment; each stamp is one picture copy into the target.
    traceTarget->begin();
    traceDot->setColor(kTraceTint);
    const float distance = start.distance(end);
    for (int i = 0; float(i) < distance; ++i) {
        const float t = float(i) / distance;
        traceDot->setPosition(start + (end - start) * t);
        traceTarget->drawNode(traceDot.get());
    }
    traceTarget->end();
}

void TracePainter::wipeTrace() {
    if (traceTarget) traceTarget->clear({0, 0, 0, 0});
}

} // namespace solvane
