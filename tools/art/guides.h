// The asset generator's view of the hair scenes' stroke guides: the one table lives with the game.
#pragma once

#include "hair/stroke_guides.h"

namespace artgen {
using namespace solvane::guides;
} // namespace artgen
