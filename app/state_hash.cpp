// The state hash: FNV-1a over a text form of the tree, with values rounded to a hundredth so the text
// is readable; the same run gives bit-identical floats anyway.
#include "state_hash.h"

#include "core/director.h"
#include "core/label.h"
#include "core/layer.h"
#include "core/settings.h"
#include "core/sprite.h"
#include "state/globals.h"

#include <algorithm>
#include <cstdio>
#include <typeinfo>

namespace player {
namespace {

void describe(const eng::Node* n, int depth, std::string& out) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "%*s%s '%s' tag %d z %d at %.2f %.2f scale %.3f %.3f turn %.2f %s op %u",
                  depth * 2, "", typeid(*n).name(), n->name().c_str(), n->tag(), n->zOrder(),
                  double(n->position().x), double(n->position().y), double(n->scaleX()), double(n->scaleY()),
                  double(n->rotation()), n->isVisible() ? "shown" : "hidden", unsigned(n->opacity()));
    out += buf;
    if (auto* s = dynamic_cast<const eng::Sprite*>(n)) out += " picture " + s->pictureFile();
    if (auto* l = dynamic_cast<const eng::Label*>(n)) out += " text " + l->string();
    out += '\n';
    // In drawing order: drawing sorts the children by z, so an undrawn tree is sorted the same way here.
    std::vector<const eng::Node*> kids;
    for (const auto& c : n->children()) kids.push_back(c.get());
    std::stable_sort(kids.begin(), kids.end(),
                     [](const eng::Node* a, const eng::Node* b) { return a->zOrder() < b->zOrder(); });
    for (const eng::Node* c : kids) describe(c, depth + 1, out);
}

} // namespace

std::string stateText() {
    std::string out;
    if (auto* scene = eng::Director::instance().runningScene())
        describe(scene, 0, out);
    else
        out += "no scene\n";
    char buf[160];
    std::snprintf(buf, sizeof buf, "music %d language %d style %d\n", solvane::music, solvane::LanguageID,
                  solvane::select_hair_style);
    out += buf;
    out += eng::UserDefault::instance().text();
    return out;
}

uint64_t stateHash() {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : stateText()) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

} // namespace player
