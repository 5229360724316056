// The two stages of the language decision. A stored choice outside the game languages (a damaged or
// foreign settings file, a value that is no int) is logged and taken as no choice: the device's language
// decides until the child chooses again.
#include "language.h"

#include "bridge/host_call.h"
#include "core/audio.h"
#include "core/device.h"
#include "core/log.h"
#include "core/settings.h"
#include "state/globals.h"
#include "state/settings_keys.h"

#include <optional>
#include <string>

namespace solvane {
namespace {

// The player's stored choice, when there is one.
std::optional<int> storedChoice() {
    auto& settings = eng::UserDefault::instance();
    if (!settings.getBool(keys::kIsLocalAppLanguage)) return std::nullopt;
    int id = settings.getInt(keys::kMyMultiLanguageID, -1);
    if (!isGameLanguage(id)) {
        ENG_WARN("stored language %d is not a game language; taken as no stored choice", id);
        return std::nullopt;
    }
    return id;
}

int currentDeviceIndex() {
    return deviceLanguageIndex(currentDeviceLanguageCode());
}

} // namespace

int deviceLanguageIndex(std::string_view code) {
    for (size_t i = 0; i < kDeviceLanguageCodes.size(); ++i)
        if (kDeviceLanguageCodes[i] == code) return int(i);
    return kDeviceIndexEnglish;
}

std::string currentDeviceLanguageCode() {
    std::string code;
    if (host::callStatic(java::kEngineHelper, "getCurrentLanguage", "()Ljava/lang/String;", {}, &code))
        return code;
    return eng::deviceLanguageCode();
}

int gameLanguageForDevice(int deviceIndex) {
    for (size_t id = 0; id < kGameLanguages.size(); ++id)
        if (kGameLanguages[id].deviceIndex == deviceIndex) return int(id);
    return kLanguageEnglish;
}

std::string_view gameLanguageCode(int id) {
    if (!isGameLanguage(id)) return {};
    return kDeviceLanguageCodes[size_t(kGameLanguages[size_t(id)].deviceIndex)];
}

void applyVoiceLanguage() {
    eng::AudioEngine::instance().setVoiceLanguage(std::string(gameLanguageCode(LanguageID)));
}

void decideLanguageAtStart() {
    auto choice = storedChoice();
    LanguageID = choice ? *choice : currentDeviceIndex();
}

void decideLanguageAtTitle() {
    if (auto choice = storedChoice()) {
        LanguageID = *choice;
        ENG_LOG("LanguageID IsLocalAppLanguage true %d", LanguageID);
    } else {
        LanguageID = gameLanguageForDevice(currentDeviceIndex());
        ENG_LOG("LanguageID IsLocalAppLanguage false %d", LanguageID);
    }
    applyVoiceLanguage();
}

} // namespace solvane
