// Every particle file of the pack loads in the engine, emits, and draws something near its emitter.
#include "core/layer.h"
#include "core/particle_system.h"
#include "support/headless.h"
#include "support/pack.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace eng;

TEST(ParticlePack, EveryFileLoadsEmitsAndDraws) {
    testsupport::HeadlessEngine engine;
    std::ifstream in(testsupport::packPath("sounds.tsv"));
    ASSERT_TRUE(in.good()) << "sounds.tsv is not in the pack";
    std::vector<std::string> files;
    // The tab after the extension ties the match to the end of a field, so a row that only
    // mentions a .plist in running text is passed over.
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#' && line.find(".plist\t") != std::string::npos)
            files.push_back(line.substr(0, line.find('\t')));
    // Without a minimum, an empty list would skip the loop and the test would pass with nothing
    // checked.
    ASSERT_GE(files.size(), 7u);
    for (const auto& f : files) {
        SCOPED_TRACE(f);
        // Declared before the particle system is created, so messages logged while loading are
        // caught, and anew for each file.
        LogCapture log;
        auto scene = Scene::create();
        auto* ps = scene->addChild(ParticleSystem::create(f));
        ps->setPosition(384, 512);
        Director::instance().runWithScene(scene);
        ps->resetSystem();
        engine.driver.step(0.5f);
        EXPECT_GT(ps->totalEmitted(), 0u);
        EXPECT_FALSE(log.contains("particle file")) << "the file or its picture did not load cleanly";
        Image screen = engine.device()->readScreen();
        // Counts pixels in the 400 by 400 square centred on the emitter at (384, 512); a channel
        // sum of 30 or less, such as (10, 10, 10), counts as dark.
        int lit = 0;
        for (int y = 312; y < 712; ++y)
            for (int x = 184; x < 584; ++x)
                if (Color4B c = screen.pixel(x, y); c.r + c.g + c.b > 30) ++lit;
        EXPECT_GT(lit, 0) << "nothing drawn within 200 units of the emitter";
        Director::instance().reset();
    }
}
