// The one file that knows every scene.
#include "scene_table.h"

#include "hair/hair_scene.h"
#include "menus/hair_style_select_view.h"
#include "menus/main_screen.h"
#include "spa/spa_view.h"
#include "state/road.h"

namespace solvane {

void registerScenes() {
    setSceneFactory(SceneId::Title, [](int) { return Main_Screen::scene(); });
    setSceneFactory(SceneId::Selection, [](int) { return Hair_Style_Select_View::scene(); });
    setSceneFactory(SceneId::Spa, [](int) { return Spa_view::scene(); });
    setSceneFactory(SceneId::Hair, [](int style) { return hairSceneFor(style); });
}

} // namespace solvane
