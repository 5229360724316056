// The hair scene of a chosen style.
#include "hair/hair_views.h"

#include "core/log.h"

namespace solvane {

eng::RefPtr<eng::Scene> hairSceneFor(int style) {
    switch (style) {
    case 1:
        return Hair_Style1_view::scene();
    default:
        return nullptr;
    }
}

} // namespace solvane
