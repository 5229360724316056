// The notification centre: observers by name, changes to the observer list from inside a callback,
// and the message box that never blocks without a window.
#include "core/log.h"
#include "core/notification.h"
#include "sdl/sdl_message_box.h"

#include <gtest/gtest.h>

using namespace eng;

TEST(Notifications, ObserversHearOnlyTheirNameAndMayChangeTheListWhileCalled) {
    auto& nc = NotificationCenter::instance();
    nc.setRecording(true);
    std::vector<std::string> heard;
    int selfRemoving = 0;
    // The callback captures this variable by reference, so when the post runs it reads the id
    // assigned here; a copy would still hold 0 and remove nothing.
    selfRemoving = nc.addObserver("event_come_to_foreground", [&] {
        heard.push_back("once");
        // Removing the running observer must not make the post skip the next one: "steady" is
        // still expected in this same round.
        nc.removeObserver(selfRemoving);
        nc.addObserver("event_come_to_foreground", [&] { heard.push_back("added later"); });
    });
    int steady = nc.addObserver("event_come_to_foreground", [&] { heard.push_back("steady"); });
    int other = nc.addObserver("something_else", [&] { heard.push_back("other"); });

    nc.post("event_come_to_foreground");
    EXPECT_EQ(heard, (std::vector<std::string>{"once", "steady"})) << "an observer added during a post waits";
    heard.clear();
    // The first callback is gone, so nothing registers a second "added later"; the one already
    // added comes after "steady", in order of registration.
    nc.post("event_come_to_foreground");
    EXPECT_EQ(heard, (std::vector<std::string>{"steady", "added later"}));
    EXPECT_EQ(nc.posted().back(), "event_come_to_foreground");
    nc.removeObserver(steady);
    nc.removeObserver(other);
    nc.setRecording(false);
    // By now the list must also have lost the names recorded by the two earlier posts.
    nc.post("event_come_to_foreground");
    EXPECT_TRUE(nc.posted().empty()) << "nothing is kept unless a test asks";
}

TEST(Notifications, MessageBoxWithoutAWindowIsALogLine) {
    // Dialogs are switched on so that the log line cannot be put down to their being disabled.
    setMessageBoxDialogsEnabled(true);
    LogCapture log;
    messageBox("AdColony ad Available", "AdColony ad Available");
    EXPECT_TRUE(log.contains("AdColony ad Available"));
}
