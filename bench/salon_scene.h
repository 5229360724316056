// A salon-like scene built from the real asset pack, the load the hair scenes put on a frame: the
// salon background, the bride, her hair and the tool shelf, the trace target with a stroke painted each
// frame, the shower and dryer emitters, a celebration burst kept at its 600 particles, and ten tools
// turned at their own angles. Placed in the design space of a window of any size, as the scenes are.
#pragma once

#include "core/director.h"
#include "core/files.h"
#include "core/layer.h"
#include "core/log.h"
#include "core/particle_system.h"
#include "core/sprite.h"
#include "frame/trace_painter.h"
#include "hair/hair_views.h"
#include "state/design.h"
#include "support/headless.h"

#include <cmath>
#include <string>

namespace benchsupport {

class SalonScene {
    testsupport::HeadlessEngine engine_; // first: everything below is drawn by it

  public:
    SalonScene(int w, int h) : engine_(w, h) {
        eng::setLogToStderr(false);
        hasPack = !eng::FileUtils::instance().fullPathForFilename("Hair_view_bg.png").empty();
        scene = eng::Scene::create();
        eng::Node* root = scene.get();
        place(root, "Hair_view_bg.png", {384, 512}, 0, 0);
        place(root, "Character_Back2.png", {384, 560}, 0, 5);
        place(root, "Hair_style1_1.png", {384, 660}, 0, 6);
        place(root, "hair_view_pannel.png", {384, 90}, 0, 20);
        // Tools on the shelf and in the hand, each turned by its own angle.
        const char* tools[] = {"Shower_Pannel_Updated.png",
                               "Hair_view_comb.png",
                               "hair_pin_pannel.png",
                               "Hair_bow_1.png",
                               "Hair_bow_2.png",
                               "Hair_bow_3.png",
                               "Hair_view_cream_bottel.png",
                               "long_Dryer.png",
                               "Hair_Pin_use.png",
                               "Hair_bow_4.png"};
        for (int i = 0; i < 10; ++i)
            place(root, tools[i], {80.0f + 64.0f * float(i), i < 7 ? 90.0f : 600.0f},
                  -20.0f + 7.0f * float(i), 30);
        painter.createTrace(root, solvane::hairStyle(1).traits.traceDotZ);
        emitter(root, "my_Shower.plist", {300, 640});
        emitter(root, "Dryer_Hair.plist", {470, 760});
        burst = emitter(root, "PressView_Finish1Par.plist", {384, 700});
        burst->setDuration(-1); // the burst's 600 particles, held for as long as the bench runs
        eng::Director::instance().runWithScene(scene);
        engine_.driver.setDrawing(false);
        engine_.driver.step(3.5f); // every emitter at its steady count
        engine_.driver.setDrawing(true);
        for (int i = 0; i < 10; ++i) frame(); // the renderer's kept copies made
    }

    // One frame as the salon runs it while a finger traces: a stroke of about ten units, then the frame.
    void frame() {
        const eng::Vec2 from = strokePoint(stroke_), to = strokePoint(++stroke_);
        painter.drow(from, to);
        eng::Director::instance().mainLoop(1.0f / 60, true);
    }
    int particleCount() const {
        int n = 0;
        for (auto& c : scene->children())
            if (auto* p = dynamic_cast<eng::ParticleSystem*>(c.get())) n += p->particleCount();
        return n;
    }
    eng::SdlRenderDevice* device() const { return engine_.device(); }

    bool hasPack = false;
    eng::RefPtr<eng::Scene> scene;
    eng::ParticleSystem* burst = nullptr;
    solvane::TracePainter painter;

  private:
    static void place(eng::Node* root, const char* picture, eng::Vec2 at, float angle, int z) {
        auto* s = root->addChild(eng::Sprite::create(picture), z);
        s->setPosition(solvane::design(at));
        solvane::setBaseScale(s);
        s->setRotation(angle);
    }
    static eng::ParticleSystem* emitter(eng::Node* root, const char* file, eng::Vec2 at) {
        auto* p = root->addChild(eng::ParticleSystem::create(file), 40);
        p->setPosition(solvane::design(at));
        p->setScale(solvane::meanScale());
        return p;
    }
    // A finger going round the hair, about ten units a frame.
    static eng::Vec2 strokePoint(int i) {
        const float a = float(i) * 0.05f;
        return solvane::design(eng::Vec2{384 + 200 * std::cos(a), 660 + 200 * std::sin(a)});
    }

    int stroke_ = 0;
};

} // namespace benchsupport
