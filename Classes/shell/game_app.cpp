// GameApp: start-up in its fixed order and the background/foreground volumes. Depends on the director,
// the audio engine, the settings, the bridges, the language decision and the title scene.
#include "game_app.h"

#include "bridge/demo_class.h"
#include "bridge/google_analytics.h"
#include "core/audio.h"
#include "core/director.h"
#include "core/log.h"
#include "core/notification.h"
#include "core/settings.h"
#include "core/trace.h"
#include "state/design.h"
#include "state/globals.h"
#include "state/road.h"
#include "bridge/language.h"
#include "scene_table.h"
#include "state/settings_keys.h"

namespace solvane {

const char* const kAnalyticsTrackingId = SOLVANE_ANALYTICS_TRACKING_ID;

bool GameApp::applicationDidFinishLaunching() {
    // The trace is switched on by the environment (or already by the player) before the first event.
    eng::trace::switchOnFromEnvironment();
    eng::trace::setDesignSize({kDesignWidth, kDesignHeight});
    GoogleAnalytics::setTrackerWithTrackingId(kAnalyticsTrackingId);
    decideLanguageAtStart();
    demoClass::My_LanguageCodeIs(LanguageID);

    auto& d = eng::Director::instance();
    if (!glView_) {
        ENG_ERROR("GameApp: no GL view to start on");
        return false;
    }
    if (d.renderDevice() != glView_) d.setRenderDevice(glView_);
    // One design point is one window point: the layouts do their own stretching.
    d.setDesignResolutionSize(d.frameSize());

    auto& settings = eng::UserDefault::instance();
    settings.setFloat(keys::kScaleRatio, 1.0f);
    settings.flush();
    settings.setBool(keys::kAdGravityBottom, false);
    settings.flush();
    music = settings.getBool(keys::kIsSoundOn, music == 1) ? 1 : 0;

    d.setDisplayStats(false);
    d.setAnimationInterval(1.0 / 60);
    registerScenes();
    d.setProjection2D();
    if (firstScene_ != SceneId::Title) {
        // The title would have settled the language (stage 2) before any other scene was reached.
        decideLanguageAtTitle();
        if (firstStyle_ >= 1 && firstStyle_ <= 5) select_hair_style = firstStyle_;
        if (goTo(firstScene_, select_hair_style)) return true;
        ENG_WARN("GameApp: %s cannot be started; the title comes instead",
                 sceneClassName(firstScene_, firstStyle_));
    }
    goTo(SceneId::Title);
    return true;
}

void GameApp::applicationDidEnterBackground() {
    eng::Director::instance().stopAnimation();
    auto& audio = eng::AudioEngine::instance();
    // A second pause (focus lost twice) must not take the silence for the volumes to come back to.
    if (!inBackground_) {
        volumesAtPause_ = {audio.backgroundMusicVolume(), audio.effectsVolume()};
        inBackground_ = true;
    }
    audio.setBackgroundMusicVolume(0);
    audio.setEffectsVolume(0);
}

void GameApp::applicationWillEnterForeground() {
    eng::Director::instance().startAnimation();
    const bool wasInBackground = inBackground_;
    inBackground_ = false;
    if (music != 1 || !wasInBackground) return;
    // The volumes the running scene had: no louder than before the pause, and still the scene's own.
    auto& audio = eng::AudioEngine::instance();
    audio.setBackgroundMusicVolume(volumesAtPause_.music);
    audio.setEffectsVolume(volumesAtPause_.effects);
}

void reloadRendererState() {
    if (auto* device = eng::Director::instance().renderDevice()) device->reloadState();
    eng::NotificationCenter::instance().post(kEventComeToForeground);
    ENG_LOG("GL context re-created; the running scene is kept");
}

} // namespace solvane
