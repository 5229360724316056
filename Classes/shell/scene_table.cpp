// The one file that knows every scene, and what each scene's building asks the texture cache for: the
// pictures of the scene expected next (the one that followed last time; after the spa, the salon of its
// style) are decoded while it runs, so that the next scene's first frame finds them ready instead of
// waiting for its decoding.
#include "scene_table.h"

#include "core/director.h"
#include "hair/hair_scene.h"
#include "menus/hair_style_select_view.h"
#include "menus/main_screen.h"
#include "spa/spa_view.h"
#include "state/road.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace solvane {
namespace {

// By scene class name: the pictures its building asked for, and the scene built after it last time.
struct SceneRecord {
    std::vector<std::string> pictures;
    std::string next;
};

std::unordered_map<std::string, SceneRecord>& records() {
    static auto* kept = new std::unordered_map<std::string, SceneRecord>(); // outlives every scene
    return *kept;
}

// The pictures of the scene expected next, held while the current one runs (the device decodes them
// ahead); let go once the next scene is built, which holds what it shows.
std::vector<eng::RefPtr<eng::Texture>>& ahead() {
    static auto* kept = new std::vector<eng::RefPtr<eng::Texture>>();
    return *kept;
}

// Asks for a scene's pictures two frames from now: after the scene just built has replaced the running
// one and drawn its first frame, whose own pictures have the decoding workers to themselves.
void askAhead(const std::string& scene) {
    auto& director = eng::Director::instance();
    director.runOnMainThread([scene] {
        eng::Director::instance().runOnMainThread([scene] {
            auto& d = eng::Director::instance();
            if (!d.renderDevice()) return;
            for (const std::string& picture : records()[scene].pictures)
                if (eng::Texture* texture = d.textureCache().addImage(picture)) ahead().push_back(texture);
        });
    });
}

eng::RefPtr<eng::Scene> built(SceneId id, int style, eng::RefPtr<eng::Scene> (*build)(int)) {
    auto& director = eng::Director::instance();
    const std::string name = sceneClassName(id, style);
    if (eng::Scene* running = director.runningScene()) records()[running->name()].next = name;
    if (!director.renderDevice()) return build(style);
    std::vector<std::string> asked;
    director.textureCache().gatherNames(&asked);
    eng::RefPtr<eng::Scene> scene = build(style);
    director.textureCache().gatherNames(nullptr);
    ahead().clear();
    if (!scene) return scene;
    SceneRecord& record = records()[name];
    record.pictures = std::move(asked);
    // The spa leads on to the salon of the style chosen for it, which need not be the one that followed
    // it last time: another style's pictures would be held through the whole spa for nothing, beside the
    // right ones decoded at the change (8 to 11 MB of a whole autoplay's peak).
    const std::string next = id == SceneId::Spa ? sceneClassName(SceneId::Hair, style) : record.next;
    if (!next.empty() && director.renderDevice()->decodesAhead()) askAhead(next);
    return scene;
}

} // namespace

void registerScenes() {
    setSceneFactory(SceneId::Title, [](int style) {
        return built(SceneId::Title, style, [](int) { return Main_Screen::scene(); });
    });
    setSceneFactory(SceneId::Selection, [](int style) {
        return built(SceneId::Selection, style, [](int) { return Hair_Style_Select_View::scene(); });
    });
    setSceneFactory(SceneId::Spa, [](int style) {
        return built(SceneId::Spa, style, [](int) { return Spa_view::scene(); });
    });
    setSceneFactory(SceneId::Hair, [](int style) { return built(SceneId::Hair, style, hairSceneFor); });
}

} // namespace solvane
