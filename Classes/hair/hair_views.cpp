// The hair scene and the data of a chosen style.
#include "hair/hair_views.h"

#include "state/road.h"

namespace solvane {

// Turns a style number into its data or its scene through two tables in style order, whose sizes
// are checked at compile time against kHairStyleCount. Style 3 reads entry 2 of either.
const HairStyle& hairStyle(int number) {
    static constexpr const HairStyle* kStyles[] = {&kHairStyle1, &kHairStyle2, &kHairStyle3, &kHairStyle4,
                                                   &kHairStyle5};
    static_assert(std::size(kStyles) == kHairStyleCount, "one style's data per hair scene");
    return *kStyles[number >= 1 && number <= kHairStyleCount ? number - 1 : 0];
}

eng::RefPtr<eng::Scene> hairSceneFor(int style) {
    using Maker = eng::RefPtr<eng::Scene> (*)();
    static constexpr Maker kMakers[] = {
        &HairScene::sceneOf<Hair_Style1_view>, &HairScene::sceneOf<Hair_Style2_view>,
        &HairScene::sceneOf<Hair_Style3_view>, &HairScene::sceneOf<Hair_Style4_view>,
        &HairScene::sceneOf<Hair_Style5_view>};
    static_assert(std::size(kMakers) == kHairStyleCount, "one class per hair scene");
    // Unlike the data lookup, which falls back to style 1, an unknown style gives no scene, and
    // the caller must expect null.
    if (style < 1 || style > kHairStyleCount) return nullptr;
    return kMakers[style - 1]();
}

} // namespace solvane
