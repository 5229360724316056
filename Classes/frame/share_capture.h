// Captures a node tree (the running scene, for sharing: the title's share and the photo at a hairstyle's
// finish) into a window-sized render target and saves it as a PNG with alpha. Depends on the engine's
// render targets, PNG writer, files and scheduler, the design space and the host bridge.
#pragma once

#include "core/node.h"
#include "core/render_texture.h"

#include <functional>
#include <memory>
#include <string>

namespace solvane {

// The file every share writes in the writable directory and hands to the host's share sheet.
inline constexpr const char* kSharePictureFile = "Image_Save.png";

// Draws root into a width x height target (one unit per pixel) and writes it to path; false when the
// picture could not be written (the engine has logged why).
bool captureToPng(eng::Node* root, int width, int height, const std::string& path);

// The same without holding up a frame: root's draws are recorded now, so the picture is the scene of
// this very frame. The frames after make a target for them, draw them into it (about a third of a tablet
// screen's pixels a frame), read it back, free it and hand the picture to a worker thread, which encodes
// and writes the PNG and frees it: each of those costs a few milliseconds at 1536 x 2048, and no frame
// takes two. Nothing is held for a share before its press or after its file. done(written) runs on the
// main thread once the file is complete, at the latest kShareWaitFrames frames after the press (that
// frame takes whatever is left and waits for the writer), so within a third of a second.
inline constexpr int kShareWaitFrames = 20;
void captureToPngInBackground(eng::Node* root, int width, int height, const std::string& path,
                              std::function<void(bool written)> done);

// A share: root as it is now, at the window's size, written into kSharePictureFile of the writable
// directory in the background, then the host's share sheet asked for ("Image Captured Successfully"
// logged when the file was written; a picture that could not be written has been logged by the engine,
// and the sheet is asked for anyway).
void shareScene(eng::Node* root);

} // namespace solvane
