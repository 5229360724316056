// The application object: the engine's start-up of the game, going to the background and coming back,
// and the renderer's re-initialisation after the GL context was lost. One per process.
#pragma once

#include "core/application.h"
#include "core/render.h"
#include "state/road.h"

namespace solvane {

inline constexpr const char* kEventComeToForeground = "event_come_to_foreground";
// The analytics tracker's identifier, a setting of the build.
extern const char* const kAnalyticsTrackingId;

class GameApp : public eng::Application {
  public:
    // glView: the engine's shared GL view (the render device), handed to the director at start-up.
    explicit GameApp(eng::RenderDevice* glView) : glView_(glView) {}

    // The scene the start-up runs first instead of the title (the player's --scene); style is the
    // chosen hairstyle it runs with.
    void setFirstScene(SceneId id, int style) {
        firstScene_ = id;
        firstStyle_ = style;
    }

    // Analytics tracker, language stage 1 and its host call, the director's view and design resolution,
    // the start-up settings, the kept sound switch, frame statistics off, 60 frames per second, the title
    // scene.
    bool applicationDidFinishLaunching() override;
    // No frames, no callbacks; music and effects silent (the music is not paused).
    void applicationDidEnterBackground() override;
    // Frames again; the volumes in force at the pause come back only when the sound is on.
    void applicationWillEnterForeground() override;

  private:
    struct Volumes {
        float music = 0, effects = 0;
    };
    eng::RenderDevice* glView_;
    Volumes volumesAtPause_;
    bool inBackground_ = false;
    SceneId firstScene_ = SceneId::Title;
    int firstStyle_ = 0;
};

// The GL context was re-created: the renderer rebuilds what it lost and "event_come_to_foreground" is
// posted; the running scene and its state stay.
void reloadRendererState();

} // namespace solvane
