// Scene capture for sharing: one render target per capture, drawn, read back and saved, in the frame
// or with the saving on a worker thread that a frame hook of the scheduler waits for.
// Depends on the engine's render targets, PNG writer, director and scheduler.
#include "share_capture.h"

#include "core/director.h"
#include "core/log.h"
#include "core/render_texture.h"

#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

namespace solvane {
namespace {

eng::Image drawAndRead(eng::Node* root, int width, int height, eng::RefPtr<eng::RenderTexture>* kept) {
    eng::RefPtr<eng::RenderTexture> fresh;
    eng::RefPtr<eng::RenderTexture>& slot = kept ? *kept : fresh;
    if (!slot || slot->pixelsWide() != width || slot->pixelsHigh() != height)
        slot = eng::RenderTexture::create(width, height);
    else
        slot->clear({0, 0, 0, 0});
    eng::RenderTexture* target = slot.get();
    target->begin();
    target->drawNode(root);
    target->end();
    return target->newImage();
}

// A picture being written: the worker sets finished once the file is complete or has failed.
struct PendingWrite {
    std::thread worker;
    std::atomic<bool> finished{false};
    bool written = false;
    std::function<void(bool)> done;
    int hook = 0, framesWaited = 0;
    ~PendingWrite() {
        // The worker holds the last reference when the scheduler dropped its hook (a reset) first.
        if (worker.joinable() && worker.get_id() == std::this_thread::get_id())
            worker.detach();
        else if (worker.joinable())
            worker.join();
    }
};

} // namespace

bool captureToPng(eng::Node* root, int width, int height, const std::string& path) {
    eng::Image image = drawAndRead(root, width, height, nullptr);
    if (image.empty()) {
        ENG_WARN("render target has no pixels to save to %s", path.c_str());
        return false;
    }
    return eng::writePng(image, path);
}

void captureToPngInBackground(eng::Node* root, int width, int height, const std::string& path,
                              std::function<void(bool)> done, eng::RefPtr<eng::RenderTexture>& target) {
    auto image = std::make_shared<eng::Image>(drawAndRead(root, width, height, &target));
    auto pending = std::make_shared<PendingWrite>();
    pending->done = std::move(done);
    auto write = [image, path, pending] {
        pending->written = !image->empty() ? eng::writePng(*image, path) : false;
        if (image->empty()) ENG_WARN("render target has no pixels to save to %s", path.c_str());
        pending->finished.store(true, std::memory_order_release);
    };
    try {
        pending->worker = std::thread(write);
    } catch (const std::system_error&) {
        write(); // no thread to spare: this frame writes it
    }
    // Checked once a frame; at the deadline the frame waits for the writer.
    auto& scheduler = eng::Director::instance().scheduler();
    pending->hook = scheduler.addFrameHook([pending](float) {
        if (!pending->finished.load(std::memory_order_acquire) && ++pending->framesWaited < kShareWaitFrames)
            return;
        if (pending->worker.joinable()) pending->worker.join();
        eng::Director::instance().scheduler().removeFrameHook(pending->hook);
        auto done = std::move(pending->done);
        if (done) done(pending->written);
    });
}

} // namespace solvane
