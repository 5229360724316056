// The desktop host: what answers the bridge calls when no JVM is attached (the desktop player, the tests).
// Each handler logs the call and does what a desktop user would expect: the share sheet names the saved
// file's full path (in the log and the window's title bar), the back key's last resort quits the player, the
// device language is the desktop's. Depends on the host-call table, the engine's application, device
// language, files and log.
#include "host_call.h"

#include "core/application.h"
#include "core/device.h"
#include "core/files.h"
#include "core/log.h"

namespace solvane::host {
namespace {

constexpr const char* kTag = "DesktopHost";

std::string firstString(const Call& c) {
    const auto* s = c.args.empty() ? nullptr : std::get_if<std::string>(&c.args.front());
    return s ? *s : std::string();
}

// A handler that only logs what the host was asked.
template <const char* What> std::string logOnly(const Call& c) {
    eng::logWrite(eng::LogLevel::Info, kTag, "%s: %s", c.text().c_str(), What);
    return {};
}

constexpr char kMoreShown[] = "more-apps button shown";
constexpr char kMoreHidden[] = "more-apps button hidden";
constexpr char kPopupShown[] = "home-screen promotion popup shown";
constexpr char kPopupWithdrawn[] = "home-screen promotion popup withdrawn";
constexpr char kBanner[] = "banner advertisement host";
constexpr char kBannerShown[] = "banner advertisement shown";
constexpr char kBannerHidden[] = "banner advertisement hidden";
constexpr char kLanguage[] = "language noted";
constexpr char kInterstitial[] = "no interstitial advertisement on the desktop";
constexpr char kMoreApps[] = "no more-apps page on the desktop";
constexpr char kMultiTouch[] = "multi-touch setting noted";
constexpr char kVideo[] = "no video advertisement on the desktop";
constexpr char kAnalyticsHit[] = "analytics hit logged";

std::string backKey(const Call& c) {
    eng::logWrite(eng::LogLevel::Info, kTag, "%s: the back key reached the host; quitting the player",
                  c.text().c_str());
    eng::Application::requestQuit();
    return {};
}

std::string shareSheet(const Call& c) {
    std::string path = eng::FileUtils::instance().writablePath() + firstString(c);
    eng::logWrite(eng::LogLevel::Info, kTag, "%s: share sheet for %s", c.text().c_str(), path.c_str());
    // No sheet opens on the desktop: the window's title bar says where the picture went.
    eng::Application::showWindowNotice("picture saved to " + path);
    return {};
}

std::string deviceLanguage(const Call& c) {
    std::string code = eng::deviceLanguageCode();
    eng::logWrite(eng::LogLevel::Info, kTag, "%s: \"%s\"", c.text().c_str(), code.c_str());
    return code;
}

} // namespace

const std::vector<DesktopEntry>& desktopHost() {
    using namespace solvane::java;
    static const std::vector<DesktopEntry> table = {
        {kActivity, "getInstance", kReturnsActivity, backKey},
        {kActivity, "showMore", kReturnsActivity, logOnly<kMoreShown>},
        {kActivity, "hideMore", kReturnsActivity, logOnly<kMoreHidden>},
        {kActivity, "mainScreenTrue", kReturnsActivity, logOnly<kPopupShown>},
        {kActivity, "mainScreenFalse", kReturnsActivity, logOnly<kPopupWithdrawn>},
        {kActivity, "getAd", kReturnsActivity, logOnly<kBanner>},
        {kActivity, "adshow", kTakesNothing, logOnly<kBannerShown>},
        {kActivity, "adhide", kTakesNothing, logOnly<kBannerHidden>},
        {kActivity, "call_multilang", kTakesString, logOnly<kLanguage>},
        {kEngineActivity, "showInterstitialAd", kTakesNothing, logOnly<kInterstitial>},
        {kEngineActivity, "openMoreApps", kTakesNothing, logOnly<kMoreApps>},
        {kEngineHelper, "getCurrentLanguage", "()Ljava/lang/String;", deviceLanguage},
        {kGLSurfaceView, "multitouchon", kTakesString, logOnly<kMultiTouch>},
        {kGLSurfaceView, "multitouchoff", kTakesString, logOnly<kMultiTouch>},
        {kMakerActivity, "showAdColonyVideoAd", kTakesNothing, logOnly<kVideo>},
        {kAndroidJNI, "SaveImageAndroidJNI", kTakesString, shareSheet},
        {kAnalytics, "setTrackerWithTrackingId", kTakesString, logOnly<kAnalyticsHit>},
        {kAnalytics, "sendScreen", kTakesString, logOnly<kAnalyticsHit>},
        {kAnalytics, "setTrackUncaughtExceptions", "(Z)V", logOnly<kAnalyticsHit>},
        {kAnalytics, "setDispatchInterval", "(I)V", logOnly<kAnalyticsHit>},
        {kAnalytics, "sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
         logOnly<kAnalyticsHit>},
        {kAnalytics, "setCustomDimension", "(ILjava/lang/String;)V", logOnly<kAnalyticsHit>},
    };
    return table;
}

} // namespace solvane::host
