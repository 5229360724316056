// A scene's sprites as rows of a table: one row names the member it fills, the node's name and picture, its
// place, scale, z-order, the tool-strip page that holds it and its rotation; one loop creates the rows, and
// a tool that goes home goes to its row's place. Generic over the scene class (the member pointer's class).
// Depends on the engine's sprites, the design space and the tool strip.
#pragma once

#include "core/log.h"
#include "core/sprite.h"
#include "frame/tool_strip.h"
#include "state/design.h"

#include <span>

namespace solvane {

// --- parking ------------------------------------------------------------------------------------------

// The parking point, used unscaled: far off screen, where scenes keep the nodes they do not show.
inline constexpr eng::Vec2 kParked{50000, 50000};
// Anything placed this far out is parked, whatever the window size (the scenes park at several such points).
inline constexpr float kParkedBeyond = 10000;

constexpr bool isParkingPoint(eng::Vec2 p) {
    return p.x >= kParkedBeyond || p.y >= kParkedBeyond;
}
// A layout place in the window: a design point scaled, or a parking point as it is.
inline eng::Vec2 placeOf(eng::Vec2 p) {
    return isParkingPoint(p) ? p : design(p);
}

// --- rows ---------------------------------------------------------------------------------------------

// How a row's scale reads.
enum class RowFit {
    Base,    // scale times the base scale, per axis
    Mean,    // the mean base scale on both axes; scale is not read
    Picture, // the picture's own size; scale is not read
};

// One sprite of a scene's layout. place is a design point, or a parking point used as it is; scale is times
// the base scale; page 0 is the scene itself and 1 to 4 the tool-strip page whose coordinates place is in.
template <class Scene> struct SpriteRow {
    eng::Sprite* Scene::*member;
    const char* name;
    const char* picture;
    eng::Vec2 place;
    eng::Vec2 scale{1, 1};
    int z = 0;
    int page = 0;
    float rotation = 0;
    RowFit fit = RowFit::Base;
};

// Creates the rows in order: each sprite named, placed, scaled and turned, added to the scene or to its
// strip page with the row's z, and kept in the row's member. A row on a page needs the strip.
template <class Scene>
void createRows(Scene& scene, std::span<const SpriteRow<Scene>> rows, const ToolStrip* strip = nullptr) {
    for (const SpriteRow<Scene>& row : rows) {
        auto sprite = eng::Sprite::create(row.picture);
        sprite->setName(row.name);
        sprite->setPosition(placeOf(row.place));
        switch (row.fit) {
        case RowFit::Base:
            sprite->setScale(baseScaleX() * row.scale.x, baseScaleY() * row.scale.y);
            break;
        case RowFit::Mean:
            sprite->setScale(meanScale());
            break;
        case RowFit::Picture:
            break;
        }
        sprite->setRotation(row.rotation);
        eng::Node* holder = &scene;
        if (row.page != 0) {
            holder = strip ? strip->page(row.page) : nullptr;
            if (!holder) {
                ENG_WARN("layout row %s: no strip page %d, placed on the scene", row.name, row.page);
                holder = &scene;
            }
        }
        scene.*row.member = holder->addChild(sprite, row.z);
    }
}

// The row that creates member, or null.
template <class Scene>
constexpr const SpriteRow<Scene>* findRow(std::span<const SpriteRow<Scene>> rows,
                                          eng::Sprite* Scene::*member) {
    for (const SpriteRow<Scene>& row : rows)
        if (row.member == member) return &row;
    return nullptr;
}

// Puts a row's sprite back where the row placed it (a tool going home to its strip page).
template <class Scene> void placeHome(Scene& scene, const SpriteRow<Scene>& row) {
    if (eng::Sprite* sprite = scene.*row.member) sprite->setPosition(placeOf(row.place));
}

} // namespace solvane
