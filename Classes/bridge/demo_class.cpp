// The host bridge: one host call per operation, and the view squeeze for a banner advertisement.
// Depends on the host-call layer, the director, the settings and the globals.
#include "demo_class.h"

#include "core/director.h"
#include "core/layer.h"
#include "core/log.h"
#include "core/settings.h"
#include "host_call.h"
#include "state/globals.h"
#include "state/settings_keys.h"

#include <algorithm>

namespace solvane {
namespace {

using namespace solvane::java;

// The squeeze action, so that a new number replaces a squeeze still running.
constexpr int kSqueezeActionTag = 0x5ca1e;

void activity(const char* method) {
    host::callStatic(kActivity, method, kReturnsActivity);
}

} // namespace

// ---- Operations the game uses ----

void demoClass::KyrPromotion_ShowMoreButton() {
    activity("showMore");
}

void demoClass::KyrPromotion_HideMoreButton() {
    activity("hideMore");
}

void demoClass::KyrPromotion_ShowHomeScreenPopup(bool show) {
    activity(show ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::My_LanguageCodeIs(int language) {
    host::callStatic(kActivity, "call_multilang", kTakesString, {std::to_string(language)});
}

void demoClass::ShowFullScreenAd() {
    host::callStatic(kEngineActivity, "showInterstitialAd", kTakesNothing);
}

void demoClass::Open_Share_Sheet() {
    host::callStatic(kAndroidJNI, "SaveImageAndroidJNI", kTakesString, {std::string("Image_Save.png")});
}

void demoClass::getInstance() {
    ENG_LOG("Open Web View......");
    callGetInstance();
    ENG_LOG("Back Key Click");
}

void demoClass::callGetInstance() {
    activity("getInstance");
}

// ---- Operations the game does not use ----

void demoClass::OpenMorePage() {
    host::callStatic(kEngineActivity, "openMoreApps", kTakesNothing);
}

void demoClass::Show_Banner() {
    host::callOnStaticResult(kActivity, "getAd", kReturnsActivity, "adshow", kTakesNothing);
}

void demoClass::Hide_Banner() {
    host::callOnStaticResult(kActivity, "getAd", kReturnsActivity, "adhide", kTakesNothing);
}

void demoClass::setMultiTouchOn(bool on) {
    host::callStatic(kGLSurfaceView, on ? "multitouchon" : "multitouchoff", kTakesString,
                     {std::string(on ? "on" : "off")});
}

void demoClass::ShowAdColonyAd() {
    host::callStatic(kMakerActivity, "showAdColonyVideoAd", kTakesNothing);
}

bool demoClass::isAdcolonyAdAvailable() {
    return eng::UserDefault::instance().getBool(keys::kIsAdColonyAdAvailable);
}

// ---- The view squeeze ----

void ScaleMyView_Global() {
    eng::Scene* scene = eng::Director::instance().runningScene();
    if (!scene) {
        ENG_WARN("ScaleMyView: no running scene to scale");
        return;
    }
    auto& settings = eng::UserDefault::instance();
    double t;
    if (settings.getBool(keys::kAdGravityBottom)) {
        scene->setAnchorPoint({0.5f, 1.0f});
        t = double(ScalePixels) / 100 + 0.01;
    } else {
        ENG_LOG("Scale :e %f", double(ScalePixels));
        scene->setAnchorPoint({0.5f, 0.0f});
        t = -(double(ScalePixels) / 100) - 0.01;
        if (t < 0) t = -t;
    }
    // A squeeze makes room for a banner: a number outside 0..100 would grow the scene past the window
    // (far past it for a huge number) or turn it over.
    if (t < 0 || t > 1) {
        ENG_WARN("ScaleMyView: %f is no squeeze; kept within 0 to 1", t);
        t = std::clamp(t, 0.0, 1.0);
    }
    const float target = float(t);
    ENG_LOG("Scale : %f", double(target));
    if (scene->scaleY() == target) return;
    scene->stopActionByTag(kSqueezeActionTag);
    auto squeeze = eng::scaleTo(0.5f, 1.0f, target);
    squeeze->setTag(kSqueezeActionTag);
    scene->runAction(squeeze);
    settings.setFloat(keys::kScaleRatio, target);
    settings.flush();
    ENG_LOG("Scale : %f", double(settings.getFloat(keys::kScaleRatio)));
}

} // namespace solvane
