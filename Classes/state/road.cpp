// The road between scenes: a factory table filled by the start-up, one guard, the scene's name.
#include "road.h"

#include "core/director.h"
#include "core/log.h"

#include <array>

namespace solvane {
namespace {

// Indexed by the numeric value of SceneId, so the size must grow with the enum. The empty braces
// start every slot as null, which is how hasSceneFactory and goTo recognise a scene nobody
// registered.
std::array<SceneFactory, 4> g_factories{};

// The road names every scene before any is built and sits below the hair, so it keeps the hair classes'
// names itself; the hair reads them from here (its analytics screen names).
constexpr const char* kHairClassNames[] = {"Hair_Style1_view", "Hair_Style2_view", "Hair_Style3_view",
                                           "Hair_Style4_view", "Hair_Style5_view"};
static_assert(std::size(kHairClassNames) == kHairStyleCount, "one class name per hair scene");

} // namespace

void setSceneFactory(SceneId id, SceneFactory factory) {
    g_factories[size_t(id)] = factory;
}

bool hasSceneFactory(SceneId id) {
    return g_factories[size_t(id)] != nullptr;
}

const char* sceneClassName(SceneId id, int style) {
    switch (id) {
    case SceneId::Title:
        return "Main_Screen";
    case SceneId::Selection:
        return "Hair_Style_Select_View";
    case SceneId::Spa:
        return "Spa_view";
    case SceneId::Hair:
        // Hair scenes count from 1 and the table from 0, so style 3 reads entry 2. A style outside
        // 1..5, such as the default 0, gets the first hair name instead of reading past the table.
        return style >= 1 && style <= kHairStyleCount ? kHairClassNames[style - 1] : "Hair_Style1_view";
    }
    return "?";
}

// Writes id and style only on a match, so after a false return the caller's values are unchanged.
bool sceneByName(std::string_view name, SceneId& id, int& style) {
    static constexpr std::pair<std::string_view, SceneId> kShort[] = {{"title", SceneId::Title},
                                                                      {"selection", SceneId::Selection},
                                                                      {"spa", SceneId::Spa},
                                                                      {"hair", SceneId::Hair}};
    // Hair is left out of the class name comparison because sceneClassName gives
    // "Hair_Style1_view" for style 0. That name would match here and return without setting style;
    // the loop below sets it to 1.
    for (auto [shortName, shortId] : kShort)
        if (name == shortName || (shortId != SceneId::Hair && name == sceneClassName(shortId))) {
            id = shortId;
            return true;
        }
    for (int s = 1; s <= kHairStyleCount; ++s)
        if (name == kHairClassNames[s - 1]) {
            id = SceneId::Hair;
            style = s;
            return true;
        }
    return false;
}

bool isSceneChangePending() {
    return eng::Director::instance().nextScene() != nullptr;
}

bool goTo(SceneId id, int style) {
    // Checked before the factory runs, so a repeated request builds no second scene.
    if (isSceneChangePending()) return false;
    SceneFactory factory = g_factories[size_t(id)];
    if (!factory) {
        ENG_WARN("no scene %s in this game", sceneClassName(id, style));
        return false;
    }
    eng::RefPtr<eng::Scene> scene = factory(style);
    if (!scene) {
        ENG_WARN("scene %s could not be built", sceneClassName(id, style));
        return false;
    }
    // Named before the director gets it, since the autoplay recognises the running scene by this
    // name.
    scene->setName(sceneClassName(id, style));
    auto& director = eng::Director::instance();
    if (director.runningScene())
        director.replaceScene(scene);
    else
        director.runWithScene(scene);
    return true;
}

} // namespace solvane
