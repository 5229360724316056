// The device choice for a host's surface.
#include "jni/host_device.h"

#include "core/log.h"
#include "gles/gles_render_device.h"
#include "sdl/sdl_render_device.h"

namespace eng::jni {

// Tries GL first and falls back to the software device, both when no context is current and when
// the GLES device cannot be made on it, so null means that the software path failed too.
std::unique_ptr<RenderDevice> createHostDevice(int w, int h) {
    const std::string context = GlesRenderDevice::currentContextDescription();
    if (!context.empty()) {
        if (auto gles = GlesRenderDevice::create(w, h)) {
            ENG_LOG("drawing on the host's GL surface (%s)", context.c_str());
            return gles;
        }
        ENG_WARN("the host's GL context cannot be drawn on; drawing offscreen with the software device");
    } else {
        ENG_LOG("no GL context is current on the render thread; drawing offscreen with the software device");
    }
    if (!initSdl(true)) return nullptr;
    return SdlRenderDevice::createHeadless(w, h);
}

void resizeHostDevice(RenderDevice* device, int w, int h) {
    // The cast gives null for the software device, and a size such as 0 x 600 leaves the old one
    // standing.
    if (auto* gles = dynamic_cast<GlesRenderDevice*>(device); gles && w > 0 && h > 0)
        gles->setOutputSize(w, h);
}

} // namespace eng::jni
