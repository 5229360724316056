// The voice lines in the child's language: the title's spoken name, the idle prompts and the play
// scenes' lines come from the folder of the game language (German, Arabic and Japanese here, and
// English, whose lines are the pack's own names); a language outside the game's and a sound without a
// variant play the English file; the popup's choice changes the very next line.
// Depends on the menu fixture, the title, the language popup, the play-scene frame and the asset pack.
#include "menu_fixture.h"

#include "bridge/language.h"
#include "core/files.h"
#include "core/settings.h"
#include "frame/play_scene.h"
#include "hair/hair_views.h"
#include "support/pack.h"

#include <fstream>
#include <sstream>

using namespace solvane;
using menutest::centreOf;

namespace {

// A play scene with nothing but its frame, started the way the spa and the hair scenes start it.
class FrameOnly : public PlayScene {
  public:
    explicit FrameOnly(const FrameTraits& traits) : PlayScene(traits) {}
    void build() {
        startFrame();
        applySoundSwitch();
        createFrameNodes();
    }
};

// The file the last play of name loaded; empty when name was not played.
std::string lastPlayed(const std::string& name) {
    const auto& events = eng::AudioEngine::instance().events();
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->kind == eng::AudioEvent::EffectPlay && it->file == name) return it->played;
    return {};
}

// The idle prompt played last, by the name the game passed.
std::string lastIdlePrompt() {
    const auto& events = eng::AudioEngine::instance().events();
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        for (const char* prompt : menutest::kIdlePrompts)
            if (it->kind == eng::AudioEvent::EffectPlay && it->file == prompt) return prompt;
    return {};
}

// The voice lines of the pack, by their English names.
std::vector<std::string> voiceLines() {
    std::vector<std::string> names;
    std::ifstream in(testsupport::packPath("sounds.tsv"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, kind;
        if (line.empty() || line[0] == '#' || !std::getline(fields, name, '\t') ||
            !std::getline(fields, kind, '\t'))
            continue;
        if (kind == "voice" && name.find('/') == std::string::npos) names.push_back(name);
    }
    return names;
}

struct Language {
    const char* device; // the device's language code
    const char* folder; // where its voice lines are; "" for the English files
};
constexpr Language kLanguages[] = {{"de", "de"}, {"ar", "ar"}, {"ja", "ja"}, {"en", ""}};

std::string inFolder(const char* folder, const std::string& name) {
    return *folder ? std::string(folder) + "/" + name : name;
}

class VoiceLanguage : public menutest::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        MENUS_NEED_PICTURES();
    }
    void TearDown() override {
        MenuFixture::TearDown();
        eng::AudioEngine::instance().setVoiceLanguage("");
    }

    // Expects name's last play to have loaded want, a file of the pack.
    static void expectPlayed(const std::string& name, const std::string& want) {
        SCOPED_TRACE(name);
        EXPECT_EQ(lastPlayed(name), want);
        EXPECT_FALSE(eng::FileUtils::instance().fullPathForFilename(want).empty())
            << want << " is not in the pack";
    }

    void runFrame(const FrameTraits& traits) {
        auto scene = eng::Scene::create();
        auto layer = eng::makeRef<FrameOnly>(traits);
        layer->build();
        scene->addChild(layer);
        eng::Director::instance().runWithScene(scene);
        driver().frame();
        driver().frame();
    }
};

} // namespace

TEST_F(VoiceLanguage, TheTitleAnIdlePromptAndThePlayScenesSpeakTheDevicesLanguage) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.device);
        start(768, 1024);
        eng::setDeviceLanguageOverride(language.device);
        runTitleAtRest();
        expectPlayed("solvane.mp3", inFolder(language.folder, "solvane.mp3"));

        driver().step(48.0f); // the first idle prompt, 50 s after the title was made
        const std::string prompt = lastIdlePrompt();
        ASSERT_FALSE(prompt.empty()) << "no idle prompt";
        expectPlayed(prompt, inFolder(language.folder, prompt));

        runFrame(kSpaFrame);
        expectPlayed(kSpaFrame.openingVoice, inFolder(language.folder, kSpaFrame.openingVoice));
        runFrame(hairStyle(3).traits.frame);
        expectPlayed(hairStyle(3).traits.frame.openingVoice,
                     inFolder(language.folder, hairStyle(3).traits.frame.openingVoice));
    }
}

// A settings file can hold a language the game does not have: it is no choice, so the device's
// language speaks on.
TEST_F(VoiceLanguage, AStoredLanguageOutsideTheGamesLeavesTheDevicesVoice) {
    eng::setDeviceLanguageOverride("de");
    runTitleAtRest();
    expectPlayed("solvane.mp3", "de/solvane.mp3");

    eng::UserDefault::instance().setBool("IsLocalAppLanguage", true);
    eng::UserDefault::instance().setInt("MyMultiLanguageID", 12);
    runTitleAtRest();
    ASSERT_EQ(LanguageID, 2);
    expectPlayed("solvane.mp3", "de/solvane.mp3");
    runFrame(kSpaFrame);
    expectPlayed(kSpaFrame.openingVoice, inFolder("de", kSpaFrame.openingVoice));
}

// An index outside the game languages (none is stored any more, but LanguageID is a global) speaks
// English.
TEST_F(VoiceLanguage, AnIndexOutsideTheGamesSpeaksEnglish) {
    eng::setDeviceLanguageOverride("de");
    runTitleAtRest();
    LanguageID = 12;
    applyVoiceLanguage();
    runFrame(kSpaFrame);
    expectPlayed(kSpaFrame.openingVoice, kSpaFrame.openingVoice);
}

// The popup's choice speaks from the next line on, before the new title is even built; its click, a
// sound with no variant, stays the one file every language hears.
TEST_F(VoiceLanguage, APopupChoiceChangesTheNextLine) {
    struct Case {
        const char* device;
        int chosen;
        const char* folder;
    };
    const Case cases[] = {{"en", 8, "ar"}, {"ar", 6, "ja"}, {"ja", 10, ""}, {"de", 2, "de"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " then " + std::to_string(c.chosen));
        start(768, 1024);
        eng::setDeviceLanguageOverride(c.device);
        runTitleAtRest();
        driver().tap(centreOf(sprite("multi_btn1.png")));
        ASSERT_NE(popup(), nullptr);
        clearSounds();
        driver().tap(centreOf(popupItem(c.chosen)));
        expectPlayed("other Button_2.mp3", "other Button_2.mp3");

        eng::AudioEngine::instance().playEffect("wow.mp3");
        expectPlayed("wow.mp3", inFolder(c.folder, "wow.mp3"));
        driver().step(1.5f); // the bounce, the new title and its spoken name
        expectPlayed("solvane.mp3", inFolder(c.folder, "solvane.mp3"));
    }
}

// Each game language's code names a folder of the pack with every voice line; English (10) and any
// index outside 0..10 play the pack's own files.
TEST_F(VoiceLanguage, EveryGameLanguageHasEveryVoiceLine) {
    const std::vector<std::string> lines = voiceLines();
    ASSERT_FALSE(lines.empty()) << "no voice lines in sounds.tsv";
    auto& audio = eng::AudioEngine::instance();
    for (int id = -1; id <= 12; ++id) {
        SCOPED_TRACE(id);
        LanguageID = id;
        applyVoiceLanguage();
        const bool variants = isGameLanguage(id) && id != kLanguageEnglish;
        for (const std::string& line : lines) {
            const std::string want = variants ? std::string(gameLanguageCode(id)) + "/" + line : line;
            EXPECT_EQ(audio.effectFileFor(line), want);
        }
    }
}
