// A small fixture for the menu scenes: a headless engine of a chosen size, fresh globals and host
// record (and the whole game launched, for start-up and the lifecycle), and lookups of what the player sees
// (sprites by picture, labels, the language popup), hears (effects and music events) and what the host was
// asked (call texts). Depends on the test support and the game.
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
#include "shell/game_app.h"
#include "shell/scene_table.h"
#include "state/design.h"
#include "state/globals.h"
#include "support/scene_fixture.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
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

using testsupport::centreOf;
using testsupport::differingPixels;
using testsupport::nodesOf;
using testsupport::readPng;
using testsupport::spritesShowing;
using testsupport::walk;
using testsupport::worldBox;

class MenuFixture : public testsupport::SceneFixture {
  protected:
    bool havePictures() const {
        return !eng::FileUtils::instance().fullPathForFilename("Main_Screenbg.png").empty();
    }
    // A title scene whose entrance has finished.
    void runTitleAtRest() {
        open(solvane::SceneId::Title);
        driver().step(3.0f);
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
};

// The whole game started as the engine starts it (GameApp), for what start-up and the lifecycle decide.
class LaunchedGame : public MenuFixture {
  protected:
    void TearDown() override {
        app.reset();
        MenuFixture::TearDown();
    }
    // Starts the game and runs its first frame.
    void launch() {
        app = std::make_unique<solvane::GameApp>(engine->device());
        ASSERT_TRUE(app->run());
        driver().frame();
    }
    static std::string fileText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::unique_ptr<solvane::GameApp> app;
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
