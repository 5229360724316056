// The global game state shared by every scene; lives for the whole process, main thread only.
#pragma once

#include "core/node.h"

namespace eng {
class Layer;
}

namespace solvane {

extern int music;             // 1 sound on, 0 muted
extern int LanguageID;        // 0..10 game language (0..54 device index between the two decision stages)
extern int select_hair_style; // 1..5 chosen style, -1 back
extern float ScalePixels;
extern bool IsScaleWithAnimation;
extern bool isMainScreen;
extern bool isMultiLanguagePopupOpen;
// The language popups opened by the title and by the selection; they read null once the popup is gone.
extern eng::WeakPtr<eng::Layer> lang;
extern eng::WeakPtr<eng::Layer> lang_LevelScreen;
extern int flag_set;
extern float Scale;

// Number of game languages; LanguageID indexes every per-language table when it is below this.
inline constexpr int kLanguageCount = 11;
inline bool isGameLanguage(int id) {
    return id >= 0 && id < kLanguageCount;
}

// Back to the values of a fresh process (tests that start the game twice in one process).
void resetGlobals();

} // namespace solvane
