// Captures a node tree (the running scene, for sharing) into a window-sized render target and saves it
// as a PNG with alpha. Depends on the engine's render targets and PNG writer.
#pragma once

#include "core/node.h"

#include <string>

namespace solvane {

// The file the title's share button writes in the writable directory and hands to the host.
inline constexpr const char* kSharePictureFile = "Image_Save.png";

// Draws root into a width x height target (one unit per pixel) and writes it to path; false when the
// picture could not be written (the engine has logged why).
bool captureToPng(eng::Node* root, int width, int height, const std::string& path);

} // namespace solvane
