// The analytics bridge: static calls to the Java side's analytics class; nothing comes back.
#pragma once

#include <string>

namespace solvane {

class GoogleAnalytics {
  public:
    static void setTrackerWithTrackingId(const std::string& id);
    static void sendScreen(const std::string& name);
    static void setTrackUncaughtExceptions(bool flag);
    static void setDispatchInterval(int seconds);
    static void sendEvent(const std::string& category, const std::string& action, const std::string& label,
                          long value);
    static void setCustomDimension(int index, const std::string& value);
};

} // namespace solvane
