// The scene that follows a style choice in the style selection; the spa plugs in here.
// Depends on the engine's scenes only.
#pragma once

#include "core/layer.h"

namespace solvane {

// The scene to run once a style is chosen (select_hair_style holds it); null while the game has none,
// in which case the selection logs it and stays.
eng::RefPtr<eng::Scene> createSceneAfterSelection();

} // namespace solvane
