// The scene after a style choice. The spa scene is not part of the game yet, so there is none.
// Depends on the engine's scenes only.
#include "after_selection.h"

namespace solvane {

eng::RefPtr<eng::Scene> createSceneAfterSelection() {
    return nullptr;
}

} // namespace solvane
