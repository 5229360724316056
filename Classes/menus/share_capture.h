// Captures a node tree (the running scene, for sharing) into a window-sized render target and saves it
// as a PNG with alpha. Depends on the engine's render targets, PNG writer and scheduler.
#pragma once

#include "core/node.h"
#include "core/render_texture.h"

#include <functional>
#include <string>

namespace solvane {

// The file the title's share button writes in the writable directory and hands to the host.
inline constexpr const char* kSharePictureFile = "Image_Save.png";

// Draws root into a width x height target (one unit per pixel) and writes it to path; false when the
// picture could not be written (the engine has logged why).
bool captureToPng(eng::Node* root, int width, int height, const std::string& path);

// The same without holding up the frame: root is drawn and read back now, so the picture is the scene
// of this very frame, and the PNG is encoded and written on a worker thread. done(written) runs on the
// main thread in a later frame once the file is complete, at the latest kShareWaitFrames frames on (the
// frame then waits for the writer). The target is kept in target for the next capture of that size: a
// fresh tablet-sized target costs more in freshly mapped memory than the drawing.
inline constexpr int kShareWaitFrames = 5;
void captureToPngInBackground(eng::Node* root, int width, int height, const std::string& path,
                              std::function<void(bool written)> done,
                              eng::RefPtr<eng::RenderTexture>& target);

} // namespace solvane
