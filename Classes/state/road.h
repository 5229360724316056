// The one road between scenes: every scene change of the game is a goTo. It holds the guard against a
// second change asked for before the first has happened, and names the new scene (the trace's scene
// line). The start-up, which knows every scene, gives the road one factory per scene; nothing else
// includes another scene to leave for it. Depends on the engine's scenes only.
#pragma once

#include "core/layer.h"

#include <string_view>

namespace solvane {

enum class SceneId { Title, Selection, Spa, Hair };

// The hairstyles, one hair scene each, numbered from 1.
inline constexpr int kHairStyleCount = 5;

// Builds a scene; style is the chosen hairstyle (1..5) for the hair scenes, ignored by the others.
// Returns null when the scene cannot be built.
using SceneFactory = eng::RefPtr<eng::Scene> (*)(int style);

void setSceneFactory(SceneId id, SceneFactory factory);
bool hasSceneFactory(SceneId id);

// Runs a new scene (the first one, or in place of the running one at the start of the next frame).
// Ignored, with false, while a change is already on its way or when the scene cannot be built.
bool goTo(SceneId id, int style = 0);
// True from a goTo until its scene runs.
bool isSceneChangePending();

// A scene by its class name ("Spa_view", "Hair_Style3_view"...) or short name ("title", "selection",
// "spa", "hair"); style is set from a hair class name and left alone otherwise. False for other names.
bool sceneByName(std::string_view name, SceneId& id, int& style);

// The class name of a scene's main layer, as the trace and the analytics screen names spell it.
const char* sceneClassName(SceneId id, int style = 0);

} // namespace solvane
