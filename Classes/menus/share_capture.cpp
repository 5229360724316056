// Scene capture for sharing: one render target per capture, drawn, read back and saved.
// Depends on the engine's render targets.
#include "share_capture.h"

#include "core/render_texture.h"

namespace solvane {

bool captureToPng(eng::Node* root, int width, int height, const std::string& path) {
    auto target = eng::RenderTexture::create(width, height);
    target->begin();
    target->drawNode(root);
    target->end();
    return target->saveToFile(path);
}

} // namespace solvane
