// Scene capture for sharing: one render target per capture, made and drawn at the press, read back and
// freed in the frame after, the picture saved on a worker thread that a frame hook of the scheduler waits
// for (or all in the one call).
// Depends on the engine's render targets, PNG writer, files, director and scheduler, the design space and
// the host bridge.
#include "share_capture.h"

#include "bridge/demo_class.h"
#include "core/director.h"
#include "core/files.h"
#include "core/log.h"
#include "core/render_texture.h"
#include "state/design.h"

#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

namespace solvane {
namespace {

// A fresh target with root drawn into it (one unit per pixel).
eng::RefPtr<eng::RenderTexture> drawn(eng::Node* root, int width, int height) {
    eng::RefPtr<eng::RenderTexture> target = eng::RenderTexture::create(width, height);
    target->begin();
    target->drawNode(root);
    target->end();
    return target;
}

// A picture being written: the worker sets finished once the file is complete or has failed.
struct PendingWrite {
    eng::RefPtr<eng::RenderTexture> target;
    std::shared_ptr<eng::Image> picture;
    std::string path;
    std::thread worker, allocator;
    std::atomic<bool> finished{false};
    bool written = false, pressFrameDone = false, started = false;
    std::function<void(bool)> done;
    int hook = 0, framesWaited = 0;
    ~PendingWrite() {
        if (allocator.joinable()) allocator.join();
        // The worker holds the last reference when the scheduler dropped its hook (a reset) first.
        if (worker.joinable() && worker.get_id() == std::this_thread::get_id())
            worker.detach();
        else if (worker.joinable())
            worker.join();
    }
    void write() {
        if (picture->empty()) ENG_WARN("render target has no pixels to save to %s", path.c_str());
        written = !picture->empty() && eng::writePng(*picture, path);
        finished.store(true, std::memory_order_release);
    }
};

} // namespace

bool captureToPng(eng::Node* root, int width, int height, const std::string& path) {
    eng::Image image = drawn(root, width, height)->newImage();
    if (image.empty()) {
        ENG_WARN("render target has no pixels to save to %s", path.c_str());
        return false;
    }
    return eng::writePng(image, path);
}

void captureToPngInBackground(eng::Node* root, int width, int height, const std::string& path,
                              std::function<void(bool)> done) {
    auto pending = std::make_shared<PendingWrite>();
    pending->target = drawn(root, width, height);
    // The picture's pixels (12.6 MB at 1536 x 2048) are made and touched on a thread while the press
    // frame ends, so that the read-back frame only copies into them: made there, their first touch
    // cost that frame more than the read-back itself. Without a thread to spare the read-back makes them.
    pending->picture = std::make_shared<eng::Image>();
    try {
        pending->allocator =
            std::thread([picture = pending->picture, bytes = size_t(width) * size_t(height) * 4] {
                picture->rgba.resize(bytes);
            });
    } catch (const std::system_error&) {
    }
    pending->path = path;
    pending->done = std::move(done);
    // Once a frame: the press frame draws as usual, the next reads the picture back and starts the
    // writer, the later ones look whether it is done; at the deadline the frame waits for it.
    pending->hook = eng::Director::instance().scheduler().addFrameHook([pending](float) {
        PendingWrite& p = *pending;
        if (!p.pressFrameDone) {
            p.pressFrameDone = true;
            return;
        }
        if (!p.started) {
            p.started = true;
            // The target and the picture live only while the share needs them: window-sized ones kept
            // from share to share (or made ahead) would be held through the whole scene for a press
            // that may not come (12.6 MB each at 1536 x 2048).
            if (p.allocator.joinable()) p.allocator.join();
            p.target->readImage(*p.picture);
            p.target = nullptr;
            try {
                p.worker = std::thread([pending] { pending->write(); });
            } catch (const std::system_error&) {
                p.write(); // no thread to spare: this frame writes it
            }
            return;
        }
        if (!p.finished.load(std::memory_order_acquire) && ++p.framesWaited < kShareWaitFrames) return;
        if (p.worker.joinable()) p.worker.join();
        eng::Director::instance().scheduler().removeFrameHook(p.hook);
        auto finish = std::move(p.done);
        if (finish) finish(p.written);
    });
}

void shareScene(eng::Node* root) {
    const eng::Size win = winSize();
    const std::string path = eng::FileUtils::instance().writablePath() + kSharePictureFile;
    captureToPngInBackground(root, int(win.width), int(win.height), path, [](bool written) {
        if (written) ENG_LOG("Image Captured Successfully");
        demoClass::Open_Share_Sheet();
    });
}

} // namespace solvane
