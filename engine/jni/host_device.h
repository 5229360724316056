// The render device for a host's drawing surface: the GLES device on the GL context the host made
// current on the render thread (an Android GL surface view's), else the offscreen software device.
// Depends on both devices' backends.
#pragma once

#include "core/render.h"

#include <memory>

namespace eng::jni {

// A device drawing a w x h surface; says in the log which one and why. Null when neither starts.
std::unique_ptr<RenderDevice> createHostDevice(int w, int h);
// The host's surface was made again, perhaps at a new size: the GLES device draws at that size.
void resizeHostDevice(RenderDevice* device, int w, int h);

} // namespace eng::jni
