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

// The same without holding up a frame: root is drawn now into a target made for it, so the picture is
// the scene of this very frame, while a thread makes the picture's memory ready; the frame after the
// press frame reads it back, frees the target and hands the picture to a worker thread, which encodes
// and writes the PNG and frees it. Nothing is held
// for a share before its press or after its file. done(written) runs on the main thread once the file is
// complete, at the latest kShareWaitFrames frames after the read-back (that frame then waits for the writer),
// so within six frames (100 ms) of the press.
inline constexpr int kShareWaitFrames = 4;
void captureToPngInBackground(eng::Node* root, int width, int height, const std::string& path,
                              std::function<void(bool written)> done);

// A share: root drawn now at the window's size into kSharePictureFile of the writable directory, written
// in the background, then the host's share sheet asked for ("Image Captured Successfully" logged when the
// file was written; a picture that could not be written has been logged by the engine, and the sheet is
// asked for anyway).
void shareScene(eng::Node* root);

} // namespace solvane
