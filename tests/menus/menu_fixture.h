// A small fixture for the menu scenes: a headless engine of a chosen size, fresh globals and host
// record, and lookups of what the player sees (sprites by picture, labels, the language popup), hears
// (effects and music events) and what the host was asked (call texts). Depends on the test support and the
// game.
#pragma once

#include "bridge/host_call.h"
#include "core/audio.h"
#include "core/device.h"
#include "core/director.h"
#include "core/label.h"
#include "core/layer.h"
#include "core/log.h"
#include "core/menu.h"
#include "core/random.h"
#include "core/sprite.h"
#include "menus/language_selection.h"
#include "menus/main_screen.h"
#include "shell/scene_table.h"
#include "state/design.h"
#include "state/globals.h"
#include "support/headless.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Fails the test when the generated pictures are not on the search path: their sizes make the touch
// regions, and without them every region is a point. Use in a test body or SetUp.
#define MENUS_NEED_PICTURES()                                                                                \
    do {                                                                                                     \
        if (!havePictures()) FAIL() << "needs the generated asset pack (build target assets)";               \
    } while (0)

namespace menutest {

// Every node under root (root first), in drawing order of adding.
inline void walk(eng::Node* root, const std::function<void(eng::Node*)>& fn) {
    if (!root) return;
    fn(root);
    for (auto& c : root->children()) walk(c.get(), fn);
}

template <class T> std::vector<T*> nodesOf(eng::Node* root) {
    std::vector<T*> out;
    walk(root, [&](eng::Node* n) {
        if (auto* t = dynamic_cast<T*>(n)) out.push_back(t);
    });
    return out;
}

// Sprites (menu items included) currently showing a picture, in the order they were added.
inline std::vector<eng::Sprite*> spritesShowing(eng::Node* root, const std::string& picture) {
    std::vector<eng::Sprite*> out;
    for (auto* s : nodesOf<eng::Sprite>(root))
        if (s->pictureFile() == picture) out.push_back(s);
    return out;
}

// The centre of a node's box in engine coordinates.
inline eng::Vec2 centreOf(const eng::Node* n) {
    return eng::TestDriver::centreOf(n);
}

// A node's box in engine coordinates.
inline eng::Rect worldBox(const eng::Node* n) {
    eng::Rect box = n->boundingBox();
    if (!n->parent()) return box;
    eng::Vec2 lo = n->parent()->convertToWorldSpace(box.origin);
    eng::Vec2 hi = n->parent()->convertToWorldSpace({box.maxX(), box.maxY()});
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// A PNG decoded to RGBA rows, top first; empty when it cannot be read.
inline eng::Image readPng(const std::string& path) {
    eng::Image img;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return img;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return img;
    img.width = rgba->w;
    img.height = rgba->h;
    img.rgba.resize(size_t(img.width) * img.height * 4);
    for (int y = 0; y < img.height; ++y)
        std::memcpy(&img.rgba[size_t(y) * img.width * 4],
                    static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, size_t(img.width) * 4);
    SDL_FreeSurface(rgba);
    return img;
}

// Pixels that differ between two pictures of one size inside a rectangle given in engine
// coordinates (y up from the bottom of the picture).
inline int differingPixels(const eng::Image& a, const eng::Image& b, eng::Rect r) {
    if (a.width != b.width || a.height != b.height) return -1;
    int x0 = std::max(0, int(r.minX())), x1 = std::min(a.width, int(r.maxX()));
    int y0 = std::max(0, int(r.minY())), y1 = std::min(a.height, int(r.maxY()));
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!(a.pixel(x, a.height - 1 - y) == b.pixel(x, b.height - 1 - y))) ++n;
    return n;
}

class MenuFixture : public ::testing::Test {
  protected:
    void SetUp() override { start(768, 1024); }
    void TearDown() override {
        engine.reset();
        solvane::resetGlobals();
        eng::setDeviceLanguageOverride("");
    }

    // A fresh engine of the window size, with globals, host handlers and records as in a new process.
    void start(int w, int h) {
        engine.reset();
        engine = std::make_unique<testsupport::HeadlessEngine>(w, h);
        solvane::resetGlobals();
        solvane::registerScenes();
        solvane::host::resetDesktopHandlers();
        solvane::host::clearCallRecord();
        eng::Random::instance().seed(7);
        // The device speaks English unless a test says otherwise.
        eng::setDeviceLanguageOverride("en");
        eng::AudioEngine::instance().clearEvents();
        // Nothing here looks at the screen (pictures are taken through render targets), and not
        // drawing keeps minutes of stepped time quick.
        engine->driver.setDrawing(false);
    }

    bool havePictures() const {
        return !eng::FileUtils::instance().fullPathForFilename("Main_Screenbg.png").empty();
    }

    void run(const eng::RefPtr<eng::Scene>& scene) {
        eng::Director::instance().runWithScene(scene);
        driver().frame();
    }
    // A title scene whose entrance has finished.
    void runTitleAtRest() {
        run(solvane::Main_Screen::scene());
        driver().step(3.0f);
    }
    eng::TestDriver& driver() { return engine->driver; }
    eng::Scene* scene() const { return eng::Director::instance().runningScene(); }
    // The running scene's layer of type T, or null.
    template <class T> T* layer() const {
        if (!scene()) return nullptr;
        for (auto& c : scene()->children())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    eng::Sprite* sprite(const std::string& picture, size_t which = 0) const {
        auto all = spritesShowing(scene(), picture);
        return which < all.size() ? all[which] : nullptr;
    }

    // The language popup opened last in the running scene, or null.
    solvane::LanguageSelection* popup() const {
        auto all = nodesOf<solvane::LanguageSelection>(scene());
        return all.empty() ? nullptr : all.back();
    }
    // The popup's button of a tag (a language index, 1000 the backdrop, 1001 close), or null.
    eng::MenuItemImage* popupItem(int tag) const {
        for (auto* i : nodesOf<eng::MenuItemImage>(popup()))
            if (i->tag() == tag) return i;
        return nullptr;
    }

    // Effects started since the last clear, by file.
    static std::vector<std::string> effectsPlayed() {
        std::vector<std::string> out;
        for (auto& e : eng::AudioEngine::instance().events())
            if (e.kind == eng::AudioEvent::EffectPlay) out.push_back(e.file);
        return out;
    }
    static int timesPlayed(const std::string& file) {
        auto all = effectsPlayed();
        return int(std::count(all.begin(), all.end(), file));
    }
    static bool anyPlayed(std::initializer_list<const char*> files) {
        for (const char* f : files)
            if (timesPlayed(f) > 0) return true;
        return false;
    }
    static void clearSounds() { eng::AudioEngine::instance().clearEvents(); }

    static std::vector<std::string> hostCalls() { return solvane::host::callTexts(); }
    static int hostCallCount(const std::string& text) {
        auto all = hostCalls();
        return int(std::count(all.begin(), all.end(), text));
    }
    static void clearHostCalls() { solvane::host::clearCallRecord(); }

    std::unique_ptr<testsupport::HeadlessEngine> engine;
    eng::LogCapture log;
};

inline constexpr const char* kIdlePrompts[] = {"aa aaa.mp3", "getting late.mp3", "friend waiting for you.mp3",
                                               "hurry up.mp3", "where are you.mp3"};
inline int idlePromptsPlayed() {
    int n = 0;
    for (auto& e : eng::AudioEngine::instance().events())
        if (e.kind == eng::AudioEvent::EffectPlay)
            for (const char* p : kIdlePrompts) n += e.file == p;
    return n;
}

} // namespace menutest
