// The host and analytics bridges as the host sees them: each operation is one call of a named method
// with its arguments; a method the host lacks is logged and skipped; the desktop host answers what a
// desktop user would expect (the share sheet's full path, the back key quitting the player).
#include "menus/menu_fixture.h"
#include "bridge/demo_class.h"
#include "bridge/google_analytics.h"
#include "core/application.h"
#include "core/settings.h"

namespace {

using namespace solvane;

// The class adds nothing of its own: the call record (hostCalls, clearHostCalls), the log and the
// engine all come from MenuFixture.
class Bridges : public menutest::MenuFixture {};

// Table-driven: each row names an operation and the exact calls it must leave in the host's
// record. A row with two calls, such as the banner's getAd followed by adshow, fixes their order
// as well, because an instance method needs the object its getter returns.
TEST_F(Bridges, EachOperationIsOneHostCall) {
    struct Case {
        const char* what;
        // A plain function pointer, so a lambda in the table cannot capture anything. Operations
        // that take arguments wrap the call with its literals inside.
        void (*op)();
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"show more", demoClass::KyrPromotion_ShowMoreButton, {"Solvane.showMore"}},
        {"hide more", demoClass::KyrPromotion_HideMoreButton, {"Solvane.hideMore"}},
        {"popup on", [] { demoClass::KyrPromotion_ShowHomeScreenPopup(true); }, {"Solvane.mainScreenTrue"}},
        {"popup off",
         [] { demoClass::KyrPromotion_ShowHomeScreenPopup(false); },
         {"Solvane.mainScreenFalse"}},
        {"language 7", [] { demoClass::My_LanguageCodeIs(7); }, {"Solvane.call_multilang(7)"}},
        {"language 10", [] { demoClass::My_LanguageCodeIs(10); }, {"Solvane.call_multilang(10)"}},
        {"interstitial", demoClass::ShowFullScreenAd, {"EngineActivity.showInterstitialAd"}},
        {"share", demoClass::Open_Share_Sheet, {"AndroidJNI.SaveImageAndroidJNI(Image_Save.png)"}},
        {"back key to host", demoClass::callGetInstance, {"Solvane.getInstance"}},
        {"more page", demoClass::OpenMorePage, {"EngineActivity.openMoreApps"}},
        {"banner on", demoClass::Show_Banner, {"Solvane.getAd", "Solvane.adshow"}},
        {"banner off", demoClass::Hide_Banner, {"Solvane.getAd", "Solvane.adhide"}},
        {"multi-touch on",
         [] { demoClass::setMultiTouchOn(true); },
         {"EngineGLSurfaceView.multitouchon(on)"}},
        {"multi-touch off",
         [] { demoClass::setMultiTouchOn(false); },
         {"EngineGLSurfaceView.multitouchoff(off)"}},
        {"video ad", demoClass::ShowAdColonyAd, {"MakerActivity.showAdColonyVideoAd"}},
        {"tracker",
         [] { GoogleAnalytics::setTrackerWithTrackingId("UA-1"); },
         {"GoogleAnalytics.setTrackerWithTrackingId(UA-1)"}},
        {"screen",
         [] { GoogleAnalytics::sendScreen("Solvane_Main_Screen"); },
         {"GoogleAnalytics.sendScreen(Solvane_Main_Screen)"}},
        {"exceptions",
         [] { GoogleAnalytics::setTrackUncaughtExceptions(true); },
         {"GoogleAnalytics.setTrackUncaughtExceptions(true)"}},
        {"interval",
         [] { GoogleAnalytics::setDispatchInterval(30); },
         {"GoogleAnalytics.setDispatchInterval(30)"}},
        {"event",
         [] { GoogleAnalytics::sendEvent("ui", "tap", "play", 5); },
         {"GoogleAnalytics.sendEvent(ui,tap,play,5)"}},
        {"dimension",
         [] { GoogleAnalytics::setCustomDimension(2, "de"); },
         {"GoogleAnalytics.setCustomDimension(2,de)"}},
        {"operations that do nothing",
         [] {
             // These six run in one row whose expected list is empty, so the row fails as soon as
             // one of them starts calling the host.
             demoClass::LoadKyrPromotion();
             demoClass::Initialize_AdmobBanner();
             demoClass::ShowAdmobBanner(true);
             demoClass::StartAnimation();
             demoClass::StopAnimation();
             demoClass::ConfigureAdColony();
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both records start empty for each row. The comparison below is exact and the log is
        // searched as a whole, so calls or failures left by an earlier row would be blamed on this
        // one.
        clearHostCalls();
        log.clear();
        c.op();
        // Comparing the whole vector catches extra, missing and reordered calls at once.
        EXPECT_EQ(hostCalls(), c.calls);
        EXPECT_FALSE(log.contains("Failed to find")) << "the desktop host has every method";
    }
}

// The record shows call_multilang(7) as text, which does not tell a string from an int. This test
// therefore takes the call itself and looks at the type of its argument.
TEST_F(Bridges, TheLanguageNumberPassesAsAJavaString) {
    std::vector<host::Call> seen;
    // A handler is chosen by class, method name and JNI signature together. It returns a string
    // even here, where the signature's V says the Java method returns nothing.
    host::setDesktopHandler(java::kActivity, "call_multilang", "(Ljava/lang/String;)V",
                            [&](const host::Call& c) {
                                // The call is copied out of the handler so that its arguments can
                                // be examined after the bridge has returned.
                                seen.push_back(c);
                                return std::string();
                            });
    demoClass::My_LanguageCodeIs(7);
    // Both sizes are asserted, not just expected, because the next lines index into the vectors
    // and would read past the end if nothing had arrived.
    ASSERT_EQ(seen.size(), 1u);
    ASSERT_EQ(seen[0].args.size(), 1u);
    // std::get by type throws when the argument holds another type, so an int 7 fails here even
    // though it would print the same.
    EXPECT_EQ(std::get<std::string>(seen[0].args[0]), "7");
}

TEST_F(Bridges, TheBackKeysLastResortLogsAroundTheHostCall) {
    demoClass::getInstance();
    auto& lines = log.lines();
    // Gives the position of the first line with exactly this text, or the number of lines when
    // there is none. A missing "Back Key Click" would then seem to come last and satisfy the order
    // check, so both texts are asserted to be present first.
    auto at = [&](const char* text) {
        return std::find_if(lines.begin(), lines.end(), [&](auto& l) { return l.text == text; }) -
               lines.begin();
    };
    ASSERT_TRUE(log.contains("Open Web View......"));
    ASSERT_TRUE(log.contains("Back Key Click"));
    EXPECT_LT(at("Open Web View......"), at("Back Key Click"));
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"Solvane.getInstance"});
}

// Covers the failed look-up of a static method: nothing is recorded, one debug line under the
// bridge's own tag names the method, and the bridge goes on working for other calls.
TEST_F(Bridges, AnAnalyticsMethodTheHostLacksIsLoggedAndSkipped) {
    host::removeDesktopHandler(java::kAnalytics, "sendScreen", "(Ljava/lang/String;)V");
    GoogleAnalytics::sendScreen("Solvane_Main_Screen");
    EXPECT_TRUE(hostCalls().empty());
    auto failed = std::find_if(log.lines().begin(), log.lines().end(), [](const eng::LogLine& l) {
        return l.text == "Failed to find static method of sendScreen";
    });
    // The iterator is dereferenced below, which is only allowed if the line was found.
    ASSERT_NE(failed, log.lines().end());
    EXPECT_EQ(failed->tag, "GoogleAnalyticsJni");
    EXPECT_EQ(failed->level, eng::LogLevel::Debug);
    EXPECT_EQ(log.count("called"), 1) << "sendScreen's own line comes first";

    // The other operations still reach the host.
    GoogleAnalytics::setDispatchInterval(10);
    // No clearing is needed before this check, since the failed sendScreen left the record empty.
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"GoogleAnalytics.setDispatchInterval(10)"});
}

// Takes away one static method and one instance method. The log texts differ accordingly: "static
// method id" for showMore, "method id" for adshow, which is looked up only after getAd has been
// called.
TEST_F(Bridges, AHostMethodTheHostLacksDoesNothing) {
    host::removeDesktopHandler(java::kActivity, "showMore", java::kReturnsActivity);
    host::removeDesktopHandler(java::kActivity, "adshow", java::kTakesNothing);
    demoClass::KyrPromotion_ShowMoreButton();
    EXPECT_TRUE(hostCalls().empty());
    EXPECT_TRUE(log.contains("Failed to find static method id of showMore"));
    demoClass::Show_Banner();
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"Solvane.getAd"}) << "the getter, then the look-up fails";
    EXPECT_TRUE(log.contains("Failed to find method id of adshow"));
}

// Three misfits: an int where the signature wants a String, no argument for one parameter, and an
// int against (J)V, where J is the JNI code for long. Each must return false and leave no trace in
// the record.
TEST_F(Bridges, ArgumentsThatDoNotFitTheSignatureAreNotSent) {
    EXPECT_FALSE(host::callStatic(java::kActivity, "call_multilang", "(Ljava/lang/String;)V", {7}));
    EXPECT_FALSE(host::callStatic(java::kActivity, "call_multilang", "(Ljava/lang/String;)V", {}));
    EXPECT_FALSE(host::callStatic(java::kActivity, "call_multilang", "(J)V", {7}));
    EXPECT_TRUE(hostCalls().empty());
}

TEST_F(Bridges, TheDesktopShareSheetNamesTheSavedFile) {
    demoClass::Open_Share_Sheet();
    // The bridge hands over only the bare name Image_Save.png, as the table above shows, so the
    // directory in this line is put in front on the desktop side.
    EXPECT_TRUE(log.contains("share sheet for " + engine->dataDir() + "Image_Save.png"));
}

TEST_F(Bridges, TheDesktopBackKeysLastResortQuitsThePlayer) {
    // The request is process-wide; each test runs in a process of its own.
    demoClass::callGetInstance();
    EXPECT_TRUE(eng::Application::quitRequested());
    EXPECT_TRUE(log.contains("quitting the player"));
}

TEST_F(Bridges, TheVideoAdvertisementQueryReadsTheSetting) {
    auto& s = eng::UserDefault::instance();
    EXPECT_FALSE(demoClass::isAdcolonyAdAvailable());
    // The query reads the setting on each call, so the same function answers false before this
    // line and true after it. isValidForAdColonyAd stays false although the setting is now true.
    s.setBool("isAdColonyAdAvailable", true);
    EXPECT_TRUE(demoClass::isAdcolonyAdAvailable());
    EXPECT_FALSE(demoClass::isValidForAdColonyAd());
}

// The record is bounded: 5000 calls leave fewer than 5000 texts, and the newest, number 4999, is
// still the last. A test that makes very many calls cannot count on finding the first ones.
TEST_F(Bridges, TheRecordKeepsTheLatestCalls) {
    for (int i = 0; i < 5000; ++i) demoClass::My_LanguageCodeIs(i);
    auto texts = hostCalls();
    // Asserted because back() on an empty vector is undefined.
    ASSERT_FALSE(texts.empty());
    EXPECT_LT(texts.size(), 5000u);
    EXPECT_EQ(texts.back(), "Solvane.call_multilang(4999)");
}

} // namespace
