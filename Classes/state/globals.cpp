// The global game state: definitions with the values of a fresh process.
// Depends on the engine's node handles only.
#include "globals.h"

#include "core/layer.h"

namespace solvane {

int music = 1;
int LanguageID = 10;
int select_hair_style = 0;
float ScalePixels = 100;
bool IsScaleWithAnimation = false;
bool isMainScreen = false;
bool isMultiLanguagePopupOpen = false;
eng::WeakPtr<eng::Layer> lang;
eng::WeakPtr<eng::Layer> lang_LevelScreen;
int flag_set = 0;
float Scale = 0;

void resetGlobals() {
    music = 1;
    LanguageID = 10;
    select_hair_style = 0;
    ScalePixels = 100;
    IsScaleWithAnimation = false;
    isMainScreen = false;
    isMultiLanguagePopupOpen = false;
    lang = {};
    lang_LevelScreen = {};
    flag_set = 0;
    Scale = 0;
}

} // namespace solvane
