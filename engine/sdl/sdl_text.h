// The text backend on SDL_ttf (HarfBuzz shaping) and fribidi, which a platform on SDL sets as the text
// seam's backend once SDL and SDL_ttf are initialised (initSdl).
#pragma once

#include "core/text_renderer.h"

namespace eng {

TextRenderer& sdlTextRenderer();

} // namespace eng
