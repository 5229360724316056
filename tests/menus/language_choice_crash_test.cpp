// A language choice cut by a crash: the popup's choice is one flush, stopped (by the settings' fault hook)
// after each of its steps as if the process had died there. The next run starts in the old state or the
// new one, never in language 0 without its having been chosen.
#include "menu_fixture.h"

#include "bridge/language.h"
#include "core/device.h"
#include "core/settings.h"
#include "menus/language_selection.h"

using namespace solvane;
using menutest::centreOf;

namespace {

class LanguageChoiceCrash : public menutest::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        MENUS_NEED_PICTURES();
    }
};

struct Crash {
    int step;           // of the flush: 1 temp written, 2 synced, 3 renamed, 4 directory synced
    bool earlierChoice; // a language was chosen before (French), else the device (German) decided
    bool newOnDisk;     // what the next run must find: the new choice, else the old state
};

} // namespace

TEST_F(LanguageChoiceCrash, EveryCrashPointLeavesTheOldStateOrTheNewChoice) {
    const Crash crashes[] = {
        {1, false, false}, {2, false, false}, {3, false, true}, {4, false, true}, {0, false, true},
        {1, true, false},  {2, true, false},  {3, true, true},  {4, true, true},  {0, true, true},
    };
    eng::setDeviceLanguageOverride("de");
    const std::string file = engine->dataDir() + "UserDefault.txt";
    for (const auto& c : crashes) {
        SCOPED_TRACE("step " + std::to_string(c.step) + (c.earlierChoice ? ", French chosen before" : ""));
        auto& settings = eng::UserDefault::instance();
        std::remove(file.c_str());
        settings.open(file);
        if (c.earlierChoice) {
            settings.setBool("IsLocalAppLanguage", true);
            settings.setInt("MyMultiLanguageID", 1);
            ASSERT_TRUE(settings.flush());
        }
        runTitleAtRest();
        driver().tap(centreOf(sprite("multi_btn1.png")));
        ASSERT_NE(popup(), nullptr);
        const uint64_t flushes = settings.flushCount();
        settings.setFlushFaultForTesting(c.step);
        driver().tap(centreOf(popupItem(6))); // Japanese
        EXPECT_EQ(settings.flushCount(), flushes + 1) << "the choice is one flush";
        settings.setFlushFaultForTesting(0);

        // The next run.
        settings.open(file);
        decideLanguageAtTitle();
        EXPECT_EQ(LanguageID, c.newOnDisk ? 6 : c.earlierChoice ? 1 : 2);
    }
}
