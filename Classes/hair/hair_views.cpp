// The hair scene of a chosen style.
#include "hair/hair_views.h"

namespace solvane {

eng::RefPtr<eng::Scene> hairSceneFor(int style) {
    using Maker = eng::RefPtr<eng::Scene> (*)();
    static constexpr Maker kMakers[] = {
        &HairScene::sceneOf<Hair_Style1_view>, &HairScene::sceneOf<Hair_Style2_view>,
        &HairScene::sceneOf<Hair_Style3_view>, &HairScene::sceneOf<Hair_Style4_view>,
        &HairScene::sceneOf<Hair_Style5_view>};
    if (style < 1 || style > int(std::size(kMakers))) return nullptr;
    return kMakers[style - 1]();
}

} // namespace solvane
