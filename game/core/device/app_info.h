#pragma once
// Facts about the running app: its id, version texts (the code version comes
// from the shipped file "iv.gen"), language, backend address and the
// connectivity test that every online action runs first.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/settings/game_settings.h"
#include "kiln/services/enum.h"
#include "kiln/services/expected.h"

namespace nomzo {

KILN_ENUM(EAppId, int, NONE = 0, ANDROID_GOOGLE_PLAY = 1, IOS_FULL = 2, IOS_LITE = 3);
KILN_ENUM(EAppSuportedLanguage, int, UNKNOWN = 0, EN = 1, FR = 2, IT = 3, DE = 4, ES = 5, JA = 6,
          PT = 7, Count = 8);
KILN_ENUM(EInternetPopupType, int, NONE = 0, FLOATING_TEXT = 1, POPUP = 2);

class AppInfo {
public:
    AppInfo() = delete;

    static constexpr std::string_view codeVersionFileName = "iv.gen";

    static EAppId AppId() { return EAppId::ANDROID_GOOGLE_PLAY; }
    static EAppId EditorAppID() { return EAppId::ANDROID_GOOGLE_PLAY; }
    // The app id as decimal text, sent with every backend request.
    static std::string AppIdAcronym();
    // The version of the build.
    static std::string AppVersion();
    // The deciphered content of the shipped "iv.gen", read once; "0" when the
    // file is missing, empty or cannot be deciphered.
    static const std::string& CodeVersion();
    // The version text inside the content of an "iv.gen" (line ends
    // trimmed): an error when it is empty, cannot be deciphered, or does not
    // decipher to short printable text (another cipher set wrote it).
    static kiln::Expected<std::string> DecodeCodeVersion(std::string_view content);
    // AppVersion + " [" + CodeVersion + "]".
    static std::string CompleteVersionName();

    // Always EN: the setting is put back to EN first, whatever was stored.
    static EAppSuportedLanguage GetCurrentLanguageID();
    // Stores the player's text language; does not save the settings file.
    static void ChangeCurrentLanguage(EAppSuportedLanguage lang);
    // The acronym of the current language (the argument is not used).
    static std::string GetLanguageAcronym(EAppSuportedLanguage lang);
    static std::string GetCurrentLanguageAcronym();
    static std::string AppLanguageAcronym() { return GetCurrentLanguageAcronym(); }
    static std::string AppRegionAcronym() { return "NA"; }
    static std::string OsVersion() { return "UNK android"; }
    // From the settings; empty when the game runs offline.
    static std::string ServerAddress();
    static std::string ServerCommonURI() { return "/api/"; }
    // The salts of the request digest, from the settings.
    static const std::array<std::string, GameSettings::kServerSaltCount>& m_arrServerSaltList();

    // Whether the device reports any internet reachability (which says
    // nothing of the backend answering). When it does not, POPUP shows the
    // offline popup and FLOATING_TEXT the offline toast, through the menus.
    static bool IsConnectedToNetwork(EInternetPopupType popupType);

    // Forgets the code version and acronyms read so far; for tests.
    static void ResetForTests();

private:
    static inline std::optional<std::string> sCodeVersion;
    static inline std::vector<std::string> m_arrLanguageAcronyms;
};

}  // namespace nomzo
