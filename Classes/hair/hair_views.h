// The five hair scenes, one class per hairstyle on the one hair-scene core; each style's file holds its
// data and makes its class.
#pragma once

#include "hair/hair_scene.h"

namespace solvane {

// clang-format off
class Hair_Style1_view final : public HairScene { public: Hair_Style1_view(); };
class Hair_Style2_view final : public HairScene { public: Hair_Style2_view(); };
class Hair_Style3_view final : public HairScene { public: Hair_Style3_view(); };
class Hair_Style4_view final : public HairScene { public: Hair_Style4_view(); };
class Hair_Style5_view final : public HairScene { public: Hair_Style5_view(); };
// clang-format on

} // namespace solvane
