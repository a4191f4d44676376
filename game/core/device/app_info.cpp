/*
 * Answers questions about the running app from three sources: the shipped version file, the player
 * and game settings, and constants. The code version passes through locating, reading, trimming,
 * deciphering and a plausibility check; a step that fails yields an empty string, which
 * CodeVersion turns into "0" and keeps. Language calls go through PlayerSettingsAccess, and
 * offline notices through the current MenuBridge, if there is one.
 */
#include "game/core/device/app_info.h"

#include "game/core/ports/menu_bridge.h"
#include "game/core/ports/player_settings_access.h"
#include "game/core/saves/security.h"
#include "game/core/texts/global_texts_manager.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"

#ifndef NOMZO_APP_VERSION
#define NOMZO_APP_VERSION "0.0.0"
#endif

namespace nomzo {

namespace {

// A version text is short printable ASCII. Anything else came out of a file
// deciphered with another cipher set, and is not worth showing or sending.
bool IsVersionText(std::string_view text) {
    constexpr std::size_t kMaxLength = 64;
    if (text.empty() || text.size() > kMaxLength) return false;
    for (const char c : text) {
        // Bytes from 0x80 up are refused whether char is signed or not: they are negative and
        // below 0x20 in one case, above 0x7e in the other.
        if (c < 0x20 || c > 0x7e) return false;
    }
    return true;
}

// Shortens the view without copying, so the result lives only as long as the caller's text.
// Trailing spaces go too, and a text of nothing but blanks becomes empty.
std::string_view TrimLineEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    return text;
}

std::string ReadCodeVersion() {
    const auto path = kiln::Files::Get().ContentPath(AppInfo::codeVersionFileName);
    if (!path) return {};
    constexpr std::size_t kMaxBytes = 4096;
    const auto text = kiln::Files::ReadText(path.value, kMaxBytes);
    if (!text) {
        // A missing file is an expected case and stays silent; other read errors are logged.
        if (!text.NotFound()) kiln::Log::Warning("code version file unreadable: {}", text.error);
        return {};
    }
    // A blank file counts as having no version. Without this test DecodeCodeVersion would report
    // it as an error and a warning would be logged.
    if (TrimLineEnd(text.value).empty()) return {};
    auto version = AppInfo::DecodeCodeVersion(text.value);
    if (!version) {
        kiln::Log::Warning("code version file: {}", version.error().what);
        return {};
    }
    return std::move(*version);
}

}  // namespace

kiln::Expected<std::string> AppInfo::DecodeCodeVersion(std::string_view content) {
    const std::string_view payload = TrimLineEnd(content);
    if (payload.empty()) return kiln::Unexpected{std::string(codeVersionFileName), "empty"};
    auto version = Security::AES_Decrypt(ESecurityType::VERSION_CODE_SAVE, payload);
    if (!version) {
        return kiln::Unexpected{std::string(codeVersionFileName),
                                "cannot be deciphered: " + version.error().what};
    }
    if (!IsVersionText(*version)) {
        return kiln::Unexpected{std::string(codeVersionFileName),
                                "does not decipher to a version text"};
    }
    return std::move(*version);
}

// Uses the number and not the enumerator's name: ANDROID_GOOGLE_PLAY gives "1".
std::string AppInfo::AppIdAcronym() {
    return std::to_string(static_cast<int>(AppId()));
}

std::string AppInfo::AppVersion() {
    return NOMZO_APP_VERSION;
}

const std::string& AppInfo::CodeVersion() {
    // The fallback "0" is kept like a real version, so a file that appears later is not noticed
    // until ResetForTests. The returned reference is valid until then.
    if (!sCodeVersion) {
        std::string version = ReadCodeVersion();
        sCodeVersion = version.empty() ? std::string("0") : std::move(version);
    }
    return *sCodeVersion;
}

// For example, "0.0.0" and "7.3" give "0.0.0 [7.3]".
std::string AppInfo::CompleteVersionName() {
    return AppVersion() + " [" + CodeVersion() + "]";
}

EAppSuportedLanguage AppInfo::GetCurrentLanguageID() {
    PlayerSettingsAccess& settings = PlayerSettingsAccess::Get();
    // Reading has a side effect: an FR stored by ChangeCurrentLanguage lasts only until the next
    // read, including the one inside GetLanguageAcronym.
    settings.SetTextLanguage(EAppSuportedLanguage::EN);
    return settings.GetTextLanguage();
}

void AppInfo::ChangeCurrentLanguage(EAppSuportedLanguage lang) {
    PlayerSettingsAccess::Get().SetTextLanguage(lang);
}

std::string AppInfo::GetLanguageAcronym(EAppSuportedLanguage /*lang*/) {
    if (m_arrLanguageAcronyms.empty()) {
        // Indexed by the value of EAppSuportedLanguage, so the order must follow that enum:
        // UNKNOWN (0) and EN (1) both give "en", FR (2) gives "fr", PT (7) gives "pt".
        m_arrLanguageAcronyms = {"en", "en", "fr", "it", "de", "es", "ja", "pt"};
    }
    const auto index = static_cast<std::size_t>(GetCurrentLanguageID());
    // A value outside the table, Count (8) for instance, falls back to the first entry.
    return index < m_arrLanguageAcronyms.size() ? m_arrLanguageAcronyms[index]
                                                : m_arrLanguageAcronyms.front();
}

std::string AppInfo::GetCurrentLanguageAcronym() {
    return GetLanguageAcronym(GetCurrentLanguageID());
}

std::string AppInfo::ServerAddress() {
    return GameSettings::Get().serverAddress;
}

const std::array<std::string, GameSettings::kServerSaltCount>& AppInfo::m_arrServerSaltList() {
    return GameSettings::Get().serverSaltList;
}

bool AppInfo::IsConnectedToNetwork(EInternetPopupType popupType) {
    const bool reachable =
        GameSettings::Get().Reachability() != ENetworkReachability::NOT_REACHABLE;
    // Two cases end here: online returns true whatever notice was asked for, and offline with NONE
    // returns false without telling the player.
    if (reachable || popupType == EInternetPopupType::NONE) return reachable;

    MenuBridge* menus = MenuBridge::Current();
    if (menus == nullptr) {
        kiln::Log::Info("offline; no menus to tell the player");
        return false;
    }
    if (popupType == EInternetPopupType::POPUP) {
        menus->ShowYouAreOfflinePopup();
    } else if (popupType == EInternetPopupType::FLOATING_TEXT) {
        menus->ShowFloatingText(GlobalTextsManager::TXT().YOU_ARE_OFFLINE.str());
    }
    return false;
}

void AppInfo::ResetForTests() {
    sCodeVersion.reset();
    m_arrLanguageAcronyms.clear();
}

}  // namespace nomzo
