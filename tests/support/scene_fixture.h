// The fixture for whole scenes: a headless engine with fresh globals and host record, the game's scenes on
// the road, the trace on, a finger that presses, moves in small steps and lifts with time stepped between,
// and views of what a player sees (named nodes, pictures a sprite took, what is on screen) and hears
// (effects started, with their frame). Depends on the test support and the game.
#pragma once

#include "bridge/host_call.h"
#include "core/audio.h"
#include "core/device.h"
#include "core/finger.h"
#include "core/input.h"
#include "core/director.h"
#include "core/layer.h"
#include "core/log.h"
#include "core/random.h"
#include "core/render_texture.h"
#include "core/sprite.h"
#include "core/trace.h"
#include "shell/scene_table.h"
#include "state/design.h"
#include "state/globals.h"
#include "state/road.h"
#include "support/headless.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// --- the tree -------------------------------------------------------------------------------------------

// Every node under root (root first), depth first in child order.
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
    return eng::TestDriver::worldBoxOf(n);
}

// Visible all the way up, not transparent, and its box meets the window.
inline bool isOnScreen(const eng::Node* n) {
    return eng::TestDriver::isOnScreen(n);
}

// --- pictures -------------------------------------------------------------------------------------------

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

// --- the fixture ----------------------------------------------------------------------------------------

// An effect the player heard start.
struct Heard {
    std::string file;
    unsigned id;
    uint64_t frame;
};

class SceneFixture : public ::testing::Test {
  protected:
    // One finger on the glass, in design points, with a frame after each event.
    using Finger = eng::Finger;

    void SetUp() override { start(768, 1024); }
    void TearDown() override {
        engine.reset();
        solvane::resetGlobals();
        eng::setDeviceLanguageOverride("");
        eng::trace::setOn(false);
    }

    // A fresh engine of the window size, with globals, host handlers and records as in a new process.
    void start(int w, int h) {
        engine.reset();
        engine = std::make_unique<HeadlessEngine>(w, h);
        solvane::resetGlobals();
        solvane::registerScenes();
        solvane::host::resetDesktopHandlers();
        solvane::host::clearCallRecord();
        eng::Random::instance().seed(7);
        // The device speaks English unless a test says otherwise.
        eng::setDeviceLanguageOverride("en");
        eng::trace::setDesignSize({solvane::kDesignWidth, solvane::kDesignHeight});
        eng::trace::setOn(true);
        // Lines are English until a scene settles the language.
        eng::AudioEngine::instance().setVoiceLanguage("");
        clearSounds();
        log.clear();
        // Pixels are read through render targets where a test needs them; not drawing keeps minutes of
        // stepped time quick.
        engine->driver.setDrawing(false);
    }

    // The scene through the road, running after one frame.
    void open(solvane::SceneId id, int style = 0) {
        ASSERT_TRUE(solvane::goTo(id, style)) << solvane::sceneClassName(id, style) << " was not opened";
        driver().frame();
    }
    void run(const eng::RefPtr<eng::Scene>& scene) {
        eng::Director::instance().runWithScene(scene);
        driver().frame();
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
    eng::Node* named(std::string_view name) const {
        return scene() ? scene()->getChildByName(name) : nullptr;
    }
    template <class T> T* named(std::string_view name) const { return dynamic_cast<T*>(named(name)); }
    eng::Sprite* sprite(const std::string& picture, size_t which = 0) const {
        auto all = spritesShowing(scene(), picture);
        return which < all.size() ? all[which] : nullptr;
    }
    bool onScreen(const eng::Node* n) const { return isOnScreen(n); }
    // The running scene drawn now at the window's size, with the given nodes hidden for the picture.
    eng::Image drawnWithout(const std::vector<eng::Node*>& hidden) const {
        std::vector<bool> was;
        for (auto* n : hidden) was.push_back(n->isVisible()), n->setVisible(false);
        const eng::Size win = eng::Director::instance().winSize();
        auto target = eng::RenderTexture::create(int(win.width), int(win.height));
        target->drawNode(scene());
        eng::Image img = target->newImage();
        size_t i = 0;
        for (auto* n : hidden) n->setVisible(was[i++]);
        return img;
    }

    // Design point to engine coordinates for the fixture's window.
    static eng::Vec2 engineAt(eng::Vec2 design) { return solvane::design(design); }

    // --- time -------------------------------------------------------------------------------------------
    void step(float seconds) { driver().step(seconds); }
    // Frames until cond holds (checked before each frame); false when seconds ran out first.
    bool stepUntil(const std::function<bool()>& cond, float seconds) {
        for (float t = 0; t <= seconds; t += 1.0f / 60) {
            if (cond()) return true;
            driver().frame();
        }
        return cond();
    }

    // --- what is heard ----------------------------------------------------------------------------------
    std::vector<Heard> soundsStarted() const {
        std::vector<Heard> out;
        for (auto& e : heardLines_) out.push_back(e);
        return out;
    }
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> out;
        for (auto& e : eng::AudioEngine::instance().events())
            if (e.kind == eng::AudioEvent::EffectPlay) out.push_back(e.file);
        return out;
    }
    int timesPlayed(std::string_view file) const {
        auto all = effectsPlayed();
        return int(std::count(all.begin(), all.end(), file));
    }
    bool heard(std::string_view file) const { return timesPlayed(file) > 0; }
    bool anyPlayed(std::initializer_list<const char*> files) const {
        for (const char* f : files)
            if (heard(f)) return true;
        return false;
    }
    void clearSounds() {
        eng::AudioEngine::instance().clearEvents();
        heardLines_.clear();
    }

    // --- the trace --------------------------------------------------------------------------------------
    // Trace lines since the fixture started (or the log was cleared) that begin with prefix.
    std::vector<std::string> trace(std::string_view prefix = "trace ") const {
        std::vector<std::string> out;
        for (auto& l : log.lines())
            if (l.tag == "trace" && l.text.compare(0, prefix.size(), prefix) == 0) out.push_back(l.text);
        return out;
    }
    // The pictures a named sprite took after its first one, in order.
    std::vector<std::string> picturesOf(std::string_view nodeName) const {
        std::string prefix = "trace picture " + std::string(nodeName) + " ";
        std::vector<std::string> out;
        for (auto& l : trace(prefix)) out.push_back(l.substr(prefix.size()));
        return out;
    }

    // --- the host ---------------------------------------------------------------------------------------
    static std::vector<std::string> hostCalls() { return solvane::host::callTexts(); }
    static int hostCallCount(const std::string& text) {
        auto all = hostCalls();
        return int(std::count(all.begin(), all.end(), text));
    }
    static void clearHostCalls() { solvane::host::clearCallRecord(); }

    Finger finger(int id = 0);

    std::unique_ptr<HeadlessEngine> engine;
    eng::LogCapture log;

  private:
    // Effects with the frame they started in, from the trace's sound lines.
    std::vector<Heard> heardLines_;
    int heardSink_ = eng::addLogSink([this](const eng::LogLine& l) {
        unsigned id = 0;
        int consumed = 0;
        if (l.tag != "trace" || std::sscanf(l.text.c_str(), "trace sound %u %n", &id, &consumed) != 1 ||
            !consumed)
            return;
        heardLines_.push_back({l.text.substr(size_t(consumed)), id, eng::Director::instance().frameCount()});
    });

  public:
    ~SceneFixture() override { eng::removeLogSink(heardSink_); }
};

inline SceneFixture::Finger SceneFixture::finger(int id) {
    return Finger({[this, id](eng::InputEvent::Kind kind, eng::Vec2 design) {
                       eng::deliverInput({kind, id, engineAt(design)});
                   },
                   [this] { driver().frame(); }, [this](float seconds) { driver().step(seconds); }});
}

} // namespace testsupport
