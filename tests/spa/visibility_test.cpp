// Every target a spa step needs is in sight: the ten pimples and their markers on page 3 and the stray
// brow hairs on page 4 are on screen, and no picture drawn above one hides most of it. Depends on the spa
// fixture and SDL_image for the pictures' pixels.
#include "spa_fixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <map>

using namespace spatest;

namespace {

// The alpha of a picture of the pack at a pixel, 0 outside it; pictures are loaded once.
class PictureAlpha {
  public:
    ~PictureAlpha() {
        for (auto& [name, s] : surfaces_)
            if (s) SDL_FreeSurface(s);
    }
    int at(const std::string& name, int x, int y) {
        auto it = surfaces_.find(name);
        if (it == surfaces_.end()) {
            SDL_Surface* loaded = IMG_Load(testsupport::packPath(name).c_str());
            SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
            if (loaded) SDL_FreeSurface(loaded);
            it = surfaces_.emplace(name, s).first;
        }
        SDL_Surface* s = it->second;
        if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
        return static_cast<const Uint8*>(s->pixels)[y * s->pitch + 4 * x + 3];
    }

  private:
    std::map<std::string, SDL_Surface*> surfaces_;
};

// The sprites of a tree in the order they are drawn: children with negative z, the node, the others.
void inDrawOrder(const eng::Node* n, std::vector<const eng::Sprite*>& out) {
    std::vector<const eng::Node*> kids;
    for (const auto& c : n->children()) kids.push_back(c.get());
    std::stable_sort(kids.begin(), kids.end(),
                     [](const eng::Node* a, const eng::Node* b) { return a->zOrder() < b->zOrder(); });
    size_t k = 0;
    for (; k < kids.size() && kids[k]->zOrder() < 0; ++k) inDrawOrder(kids[k], out);
    if (auto* s = dynamic_cast<const eng::Sprite*>(n)) out.push_back(s);
    for (; k < kids.size(); ++k) inDrawOrder(kids[k], out);
}

class SpaVisibility : public SpaFixture {
  protected:
    // The alpha of a sprite's picture at an engine point inside its box (unturned sprites).
    int alphaAt(const eng::Sprite* s, Vec2 p) {
        const eng::Rect box = testsupport::worldBox(s);
        if (!box.containsPoint(p)) return 0;
        const eng::Size px = s->contentSize();
        float u = (p.x - box.minX()) / box.size.width, v = (box.maxY() - p.y) / box.size.height;
        if (s->isFlippedX()) u = 1 - u;
        if (s->isFlippedY()) v = 1 - v;
        return alpha_.at(s->pictureFile(), int(u * px.width), int(v * px.height)) * s->opacity() / 255;
    }
    // The name of the first sprite drawn above the target that hides more than half of the target's
    // drawn pixels (sampled on a grid over its box), or empty when none does.
    std::string coveredBy(const std::string& target) {
        std::vector<const eng::Sprite*> order;
        inDrawOrder(layer<solvane::Spa_view>(), order);
        const auto* t = dynamic_cast<const eng::Sprite*>(named(target));
        auto at = std::find(order.begin(), order.end(), t);
        if (!t || at == order.end()) return "(not drawn)";
        const eng::Rect tbox = testsupport::worldBox(t);
        std::vector<Vec2> drawn;
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 9; ++j) {
                Vec2 p{tbox.minX() + tbox.size.width * (float(i) + 0.5f) / 9,
                       tbox.minY() + tbox.size.height * (float(j) + 0.5f) / 9};
                if (alphaAt(t, p) > 128) drawn.push_back(p);
            }
        if (drawn.empty()) return "(shows nothing)";
        for (auto it = at + 1; it != order.end(); ++it) {
            const eng::Sprite* s = *it;
            // A marker over its pimple marks it rather than hiding it.
            if (!testsupport::isOnScreen(s) || s->pictureFile().empty() || s->rotation() != 0 ||
                s->name().rfind("pimpleMarkers", 0) == 0)
                continue;
            size_t hidden = 0;
            // Opaque: a veil such as the pouches' (70 %) still lets the target show through.
            for (Vec2 p : drawn) hidden += alphaAt(s, p) > 200;
            if (hidden * 2 > drawn.size()) return s->name().empty() ? s->pictureFile() : s->name();
        }
        return "";
    }
    PictureAlpha alpha_;
};

TEST_F(SpaVisibility, EveryPimpleMarkerAndBrowHairIsInSight) {
    ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG) << IMG_GetError();
    openSpa();
    turnPage();
    turnPage();
    step(1.2f);
    // The remover taken and held aside: the markers show over the pimples.
    auto f = finger();
    f.press(kAcneRemover).moveTo({700, 300}, 8);
    step(0.3f);
    for (int i = 1; i <= 10; ++i) {
        for (const std::string& name : {"pimples" + std::to_string(i), "pimpleMarkers" + std::to_string(i)}) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(onScreen(named(name)));
            EXPECT_EQ(coveredBy(name), "");
        }
    }
    f.release();
    step(1.2f);
    turnPage();
    step(1.2f);
    for (const char* row : {"browHairsA", "browHairsB"}) {
        for (int i = 1; i <= 4; ++i) {
            const std::string name = row + std::to_string(i);
            if (name == "browHairsA1") continue; // parked: only seven can be plucked
            SCOPED_TRACE(name);
            EXPECT_TRUE(onScreen(named(name)));
            EXPECT_EQ(coveredBy(name), "");
        }
    }
    IMG_Quit();
}

} // namespace
