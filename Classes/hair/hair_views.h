// The five hair scenes, one class per hairstyle on the one hair-scene core; each style's file holds its
// data and makes its class.
#pragma once

#include "hair/hair_scene.h"

namespace solvane {

// Each style's data, defined in the style's own file.
extern const HairStyle kHairStyle1, kHairStyle2, kHairStyle3, kHairStyle4, kHairStyle5;

// The data of hair style 1 to kHairStyleCount (a style outside them reads as style 1).
const HairStyle& hairStyle(int number);

// clang-format off
class Hair_Style1_view final : public HairScene { public: Hair_Style1_view(); };
class Hair_Style2_view final : public HairScene { public: Hair_Style2_view(); };
class Hair_Style3_view final : public HairScene { public: Hair_Style3_view(); };
class Hair_Style4_view final : public HairScene { public: Hair_Style4_view(); };
class Hair_Style5_view final : public HairScene { public: Hair_Style5_view(); };
// clang-format on

} // namespace solvane
