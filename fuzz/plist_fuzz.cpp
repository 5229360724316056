// The property-list reader and the particle system over any bytes: the list parses or is refused with a
// reason, and a system made from the same bytes runs and draws a second of frames.
#include "core/particle_system.h"
#include "core/plist.h"
#include "core/layer.h"
#include "fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLog();
    fuzzsupport::engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    auto list = eng::PropertyList::parse(bytes, error);
    if (!list && error.empty()) std::abort(); // a refusal always says why
    if (list)
        for (const char* key : {"maxParticles", "textureFileName", "angle"}) {
            (void)list->number(key);
            (void)list->string(key);
        }

    auto& e = fuzzsupport::engine();
    auto scene = eng::Scene::create();
    auto ps = eng::ParticleSystem::createWithData(bytes, "fuzz/particle.plist");
    ps->setPosition({32, 32});
    scene->addChild(ps);
    auto& d = eng::Director::instance();
    d.replaceScene(scene);
    e.driver.step(0.5f, 1.0f / 30);
    ps->stopSystem();
    e.driver.step(0.5f, 1.0f / 30);
    return 0;
}
