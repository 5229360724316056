// The director: the running scene, scene replacement, the frame loop (scheduler, actions, drawing),
// the design resolution and the projection to the screen. Backends supply the render device.
#pragma once

#include "action.h"
#include "node.h"
#include "render.h"
#include "scheduler.h"
#include "texture_cache.h"
#include "touch.h"

#include <functional>
#include <memory>
#include <mutex>

namespace eng {

class Scene;

class Director {
  public:
    static Director& instance();

    // The device must outlive the director's use of it; null detaches it.
    void setRenderDevice(RenderDevice* device);
    RenderDevice* renderDevice() const { return device_; }
    bool hasGLView() const { return device_ != nullptr; }

    // The design resolution in engine units: the size scenes lay themselves out in (the game sets it to the
    // window's size at start-up, so that the engine adds no scaling of its own).
    Size winSize() const { return designSize_; }
    // The drawing surface's size in pixels.
    void setFrameSize(Size s) { frameSize_ = s; }
    Size frameSize() const { return frameSize_; }
    // The design resolution with the show-all policy: the whole area visible, letterboxed.
    void setDesignResolutionSize(Size s);
    Size designResolutionSize() const { return designSize_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double animationInterval() const { return animationInterval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool displayStats() const { return displayStats_; }
    void setProjection2D() {}

    void runWithScene(const RefPtr<Scene>& scene);
    // The swap happens at the start of the next frame; the old scene's actions and callbacks end.
    void replaceScene(const RefPtr<Scene>& scene);
    Scene* runningScene() const { return running_.get(); }
    Scene* nextScene() const { return next_.get(); }

    // While stopped no frame is drawn and no callback or action runs.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // One frame of dt seconds: queued main-thread tasks, scene swap, callbacks and actions, drawing.
    void mainLoop(float dt, bool draw = true);
    uint64_t frameCount() const { return frames_; }
    // The length of the frame being run, for per-frame updates.
    float frameDelta() const { return dt_; }

    // Draws the running scene to the screen now, nothing of it outside the letterboxed design area.
    void drawScene();
    // Engine coordinates to screen pixels (letterboxed), and view pixels (y down) to engine coordinates.
    Affine screenProjection() const;
    Vec2 convertToGL(Vec2 viewPixel) const;

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actions_; }
    TextureCache& textureCache() { return *textureCache_; }
    TouchDispatcher& touchDispatcher() { return touches_; }

    // Runs fn on the main thread at the start of the next frame; callable from any thread. At most
    // kMaxPendingTasks wait: past that a call is dropped (false), with one log line until the queue
    // drains, so a runaway thread cannot grow the process without end.
    bool runOnMainThread(std::function<void()> fn);
    static constexpr size_t kMaxPendingTasks = 65536;

    // Drops the scenes, callbacks and actions (tests and shutdown).
    void reset();

  private:
    Director() = default;
    void setNextScene();
    // Paints the bars around the letterboxed design area black over whatever was drawn into them.
    void coverLetterbox(const Affine& projection);

    RenderDevice* device_ = nullptr;
    std::unique_ptr<TextureCache> textureCache_;
    Size frameSize_, designSize_;
    double animationInterval_ = 1.0 / 60;
    bool displayStats_ = false, animating_ = true;
    Scheduler scheduler_;
    ActionManager actions_;
    TouchDispatcher touches_;
    RefPtr<Scene> running_, next_;
    float dt_ = 0;
    std::mutex tasksMutex_;
    std::vector<std::function<void()>> tasks_;
    bool tasksOverflowReported_ = false;
    uint64_t frames_ = 0;
};

} // namespace eng
