// Scene capture for sharing: the scene's draws recorded at the press, drawn into a render target made for
// them over the frames after, read back and the target freed, the picture saved on a worker thread that a
// frame hook of the scheduler waits for (or all in the one call).
// Depends on the engine's render targets, PNG writer, files, director and scheduler, the design space and
// the host bridge.
#include "share_capture.h"

#include "bridge/demo_class.h"
#include "core/director.h"
#include "core/files.h"
#include "core/log.h"
#include "core/render_texture.h"
#include "state/design.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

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

// A render device that keeps the triangles it is given instead of drawing them: the scene as it is at
// the press (its vertices, pictures and blend modes), drawn later into the capture's target exactly as
// it would have been drawn then. A scene's visit only draws; everything else goes to the real device.
class DrawRecorder final : public eng::RenderDevice {
  public:
    DrawRecorder(eng::RenderDevice& device, int width, int height)
        : device_(device), width_(width), height_(height) {}

    eng::RefPtr<eng::Texture> createTexture(const eng::AssetBytes& bytes, const std::string& name) override {
        return device_.createTexture(bytes, name);
    }
    eng::RefPtr<eng::Texture> createTexture(const eng::Image& image) override {
        return device_.createTexture(image);
    }
    eng::RefPtr<eng::Texture> createTarget(int w, int h) override { return device_.createTarget(w, h); }
    void setTarget(eng::Texture* target) override { device_.setTarget(target); }
    eng::Texture* target() const override { return device_.target(); }
    void clear(eng::Color4B c) override { device_.clear(c); }
    void drawTriangles(eng::Texture* tex, const eng::Vertex* v, int vertexCount, const int* indices,
                       int indexCount, eng::BlendMode blend) override {
        if (vertexCount <= 0 || indexCount <= 0) return;
        eng::RefPtr<eng::Texture> picture(tex);
        // A render target shown in the scene (a trace's) may be drawn into before the capture is: its
        // pixels as they are now, as a picture of their own.
        if (tex && tex->isTarget()) {
            if (eng::RefPtr<eng::Texture> now = device_.createTexture(device_.readPixels(tex))) picture = now;
        }
        draws_.push_back({std::move(picture), vertices_.size(), size_t(vertexCount), indices_.size(),
                          size_t(indexCount), blend, pixelsCovered(v, vertexCount)});
        vertices_.insert(vertices_.end(), v, v + vertexCount);
        indices_.insert(indices_.end(), indices, indices + indexCount);
    }
    void readPixelsInto(eng::Texture* target, eng::Image& out) override {
        device_.readPixelsInto(target, out);
    }
    eng::Image readScreen() override { return device_.readScreen(); }
    eng::Size outputSize() const override { return device_.outputSize(); }
    void present() override {}
    void reloadState() override {}

    // Draws the recorded triangles from the next one on into the device's current target, until those
    // drawn cover at least `pixels` (at least one is drawn); true once all are.
    bool drawInto(eng::RenderDevice& device, double pixels) {
        double covered = 0;
        while (next_ < draws_.size() && (covered == 0 || covered < pixels)) {
            const Draw& d = draws_[next_++];
            device.drawTriangles(d.texture.get(), &vertices_[d.firstVertex], int(d.vertexCount),
                                 &indices_[d.firstIndex], int(d.indexCount), d.blend);
            covered += std::max(1.0, d.pixels);
        }
        return next_ == draws_.size();
    }
    // The pictures go once drawn (a scene left meanwhile frees them here).
    void forget() {
        draws_ = {};
        vertices_ = {};
        indices_ = {};
        next_ = 0;
    }

  private:
    // The target pixels a draw's box covers.
    double pixelsCovered(const eng::Vertex* v, int n) const {
        float x0 = v[0].pos.x, x1 = x0, y0 = v[0].pos.y, y1 = y0;
        for (int i = 1; i < n; ++i) {
            x0 = std::min(x0, v[i].pos.x), x1 = std::max(x1, v[i].pos.x);
            y0 = std::min(y0, v[i].pos.y), y1 = std::max(y1, v[i].pos.y);
        }
        const double w =
            std::clamp(double(x1), 0.0, double(width_)) - std::clamp(double(x0), 0.0, double(width_));
        const double h =
            std::clamp(double(y1), 0.0, double(height_)) - std::clamp(double(y0), 0.0, double(height_));
        return std::isfinite(w * h) ? w * h : 0;
    }
    struct Draw {
        eng::RefPtr<eng::Texture> texture;
        size_t firstVertex, vertexCount, firstIndex, indexCount;
        eng::BlendMode blend;
        double pixels;
    };
    eng::RenderDevice& device_;
    const int width_, height_;
    std::vector<Draw> draws_;
    std::vector<eng::Vertex> vertices_;
    std::vector<int> indices_;
    size_t next_ = 0;
};

// A share on its way: recorded at the press, then one step a frame (see captureToPngInBackground).
struct PendingWrite : std::enable_shared_from_this<PendingWrite> {
    std::unique_ptr<DrawRecorder> scene;
    int width = 0, height = 0;
    eng::RefPtr<eng::RenderTexture> target;
    std::shared_ptr<eng::Image> picture;
    std::string path;
    std::thread worker, allocator;
    std::atomic<bool> allocated{false}, finished{false};
    bool written = false, made = false, drawn = false, read = false, started = false;
    std::function<void(bool)> done;
    int hook = 0, frames = 0;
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
    // The steps, each in a frame of its own; past the deadline a frame takes every step left.
    // False while a step is left for a later frame.
    bool step(bool late);
};

// What a frame of the capture draws into its target: about a third of a screen at tablet size (a few
// milliseconds of blending, more where a picture's scaled copy is made for it), so that no frame draws
// the whole capture beside its own scene.
constexpr double kCapturePixelsPerFrame = 1536.0 * 2048.0 / 3;

bool PendingWrite::step(bool late) {
    if (!made) {
        made = true;
        // The target, and the picture it is read into, live only while the share needs them:
        // window-sized ones kept from share to share (or made ahead) would be held through the whole
        // scene for a press that may not come (12.6 MB each at 1536 x 2048). Made in a frame of its own:
        // the first touch of a target's fresh memory costs as much as drawing into it.
        target = eng::RenderTexture::create(width, height);
        if (!late) return false;
    }
    if (!drawn) {
        eng::RenderDevice* device = eng::Director::instance().renderDevice();
        // Without a target (or a device) nothing is drawn, and the read-back finds no pixels.
        if (!device || !target->texture()) scene->forget();
        target->begin();
        drawn = !device || scene->drawInto(*device, late ? INFINITY : kCapturePixelsPerFrame);
        target->end();
        if (!drawn) return false;
        scene->forget();
        // The picture's pixels are made and touched on a thread from here, so that the read-back
        // only copies into them (a thread touching fresh memory slows the frame's own drawing: not
        // in the frame that makes the target). Without a thread to spare the read-back makes them.
        picture = std::make_shared<eng::Image>();
        try {
            // Joined before anything of this share goes (see the destructor).
            allocator = std::thread([this, bytes = size_t(width) * size_t(height) * 4] {
                picture->rgba.resize(bytes);
                allocated.store(true, std::memory_order_release);
            });
        } catch (const std::system_error&) {
            allocated = true;
        }
        if (!late) return false;
    }
    if (!read) {
        if (!allocated.load(std::memory_order_acquire) && !late) return false;
        if (allocator.joinable()) allocator.join();
        read = true;
        target->readImage(*picture);
        if (!late) return false;
    }
    if (target) {
        // Freeing a target's fresh memory costs as much as a read-back: in a frame of its own.
        target = nullptr;
        if (!late) return false;
    }
    if (!started) {
        // The writer starts once the target is gone, so that its buffers do not come on top of it, and
        // in a frame of its own: its threads touching their fresh buffers slow the frame's drawing.
        started = true;
        try {
            worker = std::thread([self = shared_from_this()] { self->write(); });
        } catch (const std::system_error&) {
            write(); // no thread to spare: this frame writes it
        }
        if (!late) return false;
    }
    if (!finished.load(std::memory_order_acquire) && !late) return false;
    if (worker.joinable()) worker.join();
    return true;
}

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
    pending->width = std::max(1, width), pending->height = std::max(1, height);
    pending->path = path;
    pending->done = std::move(done);
    // The scene is recorded now, as a target's drawNode would draw it (one unit per pixel from the
    // lower-left corner, y up): the picture is this very frame's, whatever the scene does after.
    if (eng::RenderDevice* device = eng::Director::instance().renderDevice()) {
        pending->scene = std::make_unique<DrawRecorder>(*device, pending->width, pending->height);
        if (root) {
            const eng::Affine projection = eng::RenderTexture::projection(pending->height);
            eng::DrawContext ctx{pending->scene.get(), projection};
            root->visit(ctx, projection);
        }
    }
    // Once a frame: the press frame draws as usual, the next ones make the target, draw the recorded
    // scene into it, read it back and start the writer, the later ones look whether it is done.
    pending->hook = eng::Director::instance().scheduler().addFrameHook([pending](float) {
        PendingWrite& p = *pending;
        if (p.frames++ == 0) return;
        if (!p.scene) { // no device: nothing to draw, and the writer says so
            p.picture = std::make_shared<eng::Image>();
            p.write();
        } else if (!p.step(p.frames > kShareWaitFrames)) {
            return;
        }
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
