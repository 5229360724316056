// The analytics bridge: each operation is one static call into the Java side's analytics class; a
// missing class or method writes one debug line with the analytics tag and nothing else happens.
// Depends on the host-call layer and the log.
#include "google_analytics.h"

#include "core/log.h"
#include "host_call.h"

namespace solvane {
namespace {

constexpr const char* kTag = "GoogleAnalyticsJni";

void analytics(const char* method, const char* signature, const std::vector<host::Arg>& args) {
    if (!host::callStatic(java::kAnalytics, method, signature, args))
        eng::logWrite(eng::LogLevel::Debug, kTag, "Failed to find static method of %s", method);
}

} // namespace

void GoogleAnalytics::setTrackerWithTrackingId(const std::string& id) {
    analytics("setTrackerWithTrackingId", java::kTakesString, {id});
}

void GoogleAnalytics::sendScreen(const std::string& name) {
    eng::logWrite(eng::LogLevel::Debug, kTag, "called");
    analytics("sendScreen", java::kTakesString, {name});
}

void GoogleAnalytics::setTrackUncaughtExceptions(bool flag) {
    analytics("setTrackUncaughtExceptions", "(Z)V", {flag});
}

void GoogleAnalytics::setDispatchInterval(int seconds) {
    analytics("setDispatchInterval", "(I)V", {seconds});
}

void GoogleAnalytics::sendEvent(const std::string& category, const std::string& action,
                                const std::string& label, long value) {
    // The Java side takes the value as a 32-bit int.
    analytics("sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
              {category, action, label, int(value)});
}

void GoogleAnalytics::setCustomDimension(int index, const std::string& value) {
    analytics("setCustomDimension", "(ILjava/lang/String;)V", {index, value});
}

} // namespace solvane
