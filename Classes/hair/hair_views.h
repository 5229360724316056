// The five hair scenes, one class per hairstyle on the one hair-scene core; each holds its style's data.
#pragma once

#include "hair/hair_scene.h"

namespace solvane {

class Hair_Style1_view final : public HairScene {
  public:
    Hair_Style1_view();
    static eng::RefPtr<eng::Scene> scene();
};

} // namespace solvane
