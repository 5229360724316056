// The director: scenes, the frame loop and the projection from engine coordinates to the screen.
#include "director.h"

#include "layer.h"
#include "log.h"
#include "settings.h"
#include "trace.h"

#include <algorithm>

namespace eng {

Director& Director::instance() {
    // Never destroyed: nodes that die late still find the scheduler and the action manager.
    static Director* d = new Director();
    return *d;
}

void Director::setRenderDevice(RenderDevice* device) {
    device_ = device;
    textureCache_ = device ? std::make_unique<TextureCache>(device) : nullptr;
    if (device && frameSize_.width == 0) frameSize_ = device->outputSize();
}

void Director::setDesignResolutionSize(Size s) {
    designSize_ = s;
}

void Director::runWithScene(const RefPtr<Scene>& scene) {
    if (running_) {
        replaceScene(scene);
        return;
    }
    next_ = scene;
    setNextScene();
}

void Director::replaceScene(const RefPtr<Scene>& scene) {
    next_ = scene;
}

void Director::setNextScene() {
    if (!next_) return;
    RefPtr<Scene> old = std::move(running_);
    running_ = std::move(next_);
    touches_.reset();
    if (old) {
        old->onExit();
        old->cleanup();
    }
    running_->onEnter();
    trace::scene(running_->name());
    // The pictures only the old scene showed go with it: a pack holds more than a device's memory.
    old = nullptr;
    if (textureCache_) textureCache_->removeUnusedTextures();
}

bool Director::runOnMainThread(std::function<void()> fn) {
    std::lock_guard lock(tasksMutex_);
    if (tasks_.size() >= kMaxPendingTasks) {
        if (!tasksOverflowReported_)
            ENG_ERROR("%zu calls are waiting for the next frame; further calls are dropped until it runs",
                      tasks_.size());
        tasksOverflowReported_ = true;
        return false;
    }
    tasks_.push_back(std::move(fn));
    return true;
}

void Director::mainLoop(float dt, bool draw) {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(tasksMutex_);
        tasks.swap(tasks_);
        tasksOverflowReported_ = false;
    }
    for (auto& t : tasks) t();
    // However many settings writes the tasks (or the frame before) asked to save: one flush.
    UserDefault::flushIfRequested();
    if (!animating_) return;
    dt_ = dt;
    setNextScene();
    actions_.update(dt);
    scheduler_.update(dt);
    // A picture a scene swapped for another goes once no sprite has shown it for a while (a scene that
    // steps through pictures would otherwise keep them all until it ends).
    constexpr uint64_t kPictureIdleFrames = 120;
    if (textureCache_) textureCache_->removeTexturesIdleFor(frames_ + 1, kPictureIdleFrames);
    // A callback may have replaced the scene; the swap waits for the next frame, as on a device.
    if (draw && device_) drawScene();
    ++frames_;
}

Affine Director::screenProjection() const {
    Size out = device_ ? device_->outputSize() : designSize_;
    Size design = designSize_.width > 0 ? designSize_ : out;
    float s = std::min(out.width / design.width, out.height / design.height);
    float offX = (out.width - design.width * s) * 0.5f;
    float offY = (out.height - design.height * s) * 0.5f;
    // y up in the engine, y down on the screen.
    Affine p;
    p.a = s;
    p.d = -s;
    p.tx = offX;
    p.ty = offY + design.height * s;
    return p;
}

Vec2 Director::convertToGL(Vec2 viewPixel) const {
    return screenProjection().inverted().apply(viewPixel);
}

void Director::drawScene() {
    if (!device_) return;
    device_->setTarget(nullptr);
    device_->clear({0, 0, 0, 255});
    if (running_) {
        DrawContext ctx{device_, screenProjection()};
        running_->visit(ctx, ctx.projection);
        coverLetterbox(ctx.projection);
    }
    device_->present();
}

void Director::coverLetterbox(const Affine& projection) {
    // What a scene draws beyond its design area (a panel's next pages, a hose, leaves) would show in
    // the bars of a window of another shape: the bars are painted black again over it.
    if (designSize_.width <= 0 || designSize_.height <= 0) return;
    const Size out = device_->outputSize();
    const Vec2 a = projection.apply({0, 0}), b = projection.apply({designSize_.width, designSize_.height});
    const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const float top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    auto bar = [&](float x0, float y0, float x1, float y1) {
        if (x1 - x0 < 0.5f || y1 - y0 < 0.5f) return;
        static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
        const Color4B black{0, 0, 0, 255};
        const Vertex v[4] = {
            {{x0, y1}, black, {}}, {{x1, y1}, black, {}}, {{x1, y0}, black, {}}, {{x0, y0}, black, {}}};
        device_->drawTriangles(nullptr, v, 4, kQuad, 6, BlendMode::Opaque);
    };
    bar(0, 0, left, out.height);
    bar(right, 0, out.width, out.height);
    bar(left, 0, right, top);
    bar(left, bottom, right, out.height);
}

void Director::reset() {
    if (running_) {
        running_->onExit();
        running_->cleanup();
    }
    running_ = nullptr;
    next_ = nullptr;
    touches_.reset();
    scheduler_.clear();
    actions_.clear();
    {
        std::lock_guard lock(tasksMutex_);
        tasks_.clear();
    }
    animating_ = true;
    frames_ = 0;
}

} // namespace eng
