// The desktop player: the command line, the asset and data directories, the device language, then the
// SDL platform with GameApp on it. The bridges reach the desktop host (no JVM here).
#include "core/audio.h"
#include "core/audio_backend.h"
#include "core/device.h"
#include "core/files.h"
#include "core/log.h"
#include "core/texture_cache.h"
#include "core/notification.h"
#include "core/trace.h"
#include "openal/openal_backend.h"
#include "play_session.h"
#include "player_options.h"
#include "sdl/sdl_platform.h"
#include "shell/game_app.h"
#include "startup_steps.h"

#include <cstdio>
#include <system_error>
#include <filesystem>
#include <cstdlib>
#include <string>

namespace {

// A folder without the pack would play a black title with a line per missing picture: refused at once,
// with one line that says where the player looked and what to do. Asked through the file layer, so an
// archive counts as well as a folder.
bool holdsPack(const eng::FileUtils& files) {
    if (files.readAsset(eng::kPictureSizesFile)) return true;
    std::string where;
    for (const auto& dir : files.searchPaths()) where += (where.empty() ? "'" : ", '") + dir + "'";
    ENG_ERROR("no asset pack in %s (its %s is not there): build it with cmake --build --preset release "
              "(it goes to build/release/assets), or name the pack with --assets DIR",
              where.empty() ? "no folder" : where.c_str(), eng::kPictureSizesFile);
    return false;
}

} // namespace

// A desktop without a sound card or sound server (a build machine, a virtual one): OpenAL Soft would
// pick its ALSA output and fail to open it, and the game would fall to the null backend. Its silent
// "null" output mixes all the same, so the window plays through OpenAL Soft there too. A choice made
// in the environment is kept.
static void useSilentOutputWithoutSoundCard() {
    if (std::getenv("ALSOFT_DRIVERS")) return;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/asound", ec))
        if (entry.path().filename().string().rfind("card", 0) == 0) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && (std::filesystem::exists(std::string(runtime) + "/pulse/native", ec) ||
                    std::filesystem::exists(std::string(runtime) + "/pipewire-0", ec)))
        return;
    if (std::getenv("PULSE_SERVER")) return;
    setenv("ALSOFT_DRIVERS", "null", 0);
}

int main(int argc, char** argv) {
    player::startStartupSteps();
    player::Options options;
    std::string error;
    if (!player::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "solvane: %s\n\n%s", error.c_str(), player::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(player::usage(), stdout);
        return 0;
    }

    player::markStartupStep("options");
    auto& files = eng::FileUtils::instance();
    if (!options.assets.empty())
        files.setSearchPaths({options.assets});
    else if (files.searchPaths().empty())
        files.setSearchPaths({SOLVANE_DEFAULT_ASSETS});
    if (!holdsPack(files)) return 2;
    player::markStartupStep("assets");
    if (!options.dataDir.empty()) files.setWritablePath(options.dataDir);
    if (!player::prepareSession(options, error)) {
        std::fprintf(stderr, "solvane: %s\n", error.c_str());
        return 2;
    }
    if (!options.language.empty()) eng::setDeviceLanguageOverride(options.language);
    player::markStartupStep("session");

    // A window plays through the sound device; a headless run (tests, benchmarks, the monkey) is heard
    // by nobody and records on the null backend.
    if (options.platform.headless) {
        eng::AudioEngine::instance().init(eng::makeNullAudioBackend("a headless run"));
    } else {
        useSilentOutputWithoutSoundCard();
        eng::startAudio();
    }
    player::markStartupStep("audio");
    eng::SdlPlatform platform;
    if (!platform.open(options.platform)) return 1;
    player::markStartupStep("platform");
    // The platform has reloaded the renderer already; the game only hears that it came back.
    platform.setRendererResetHandler(
        [] { eng::NotificationCenter::instance().post(solvane::kEventComeToForeground); });
    if (options.trace) eng::trace::setOn(true);
    solvane::GameApp app(platform.device());
    app.setFirstScene(options.scene, options.style);
    if (!app.run()) return 1;
    player::markStartupStep("title built");
    const int status =
        options.monkey.events > 0 ? player::runMonkey(options.monkey) : player::runSession(platform, options);
    // The device closes (and its feeding thread ends) before the process ends.
    eng::AudioEngine::instance().shutdown();
    player::endProcess(status);
}
