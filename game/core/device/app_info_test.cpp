/*
 * Checks AppInfo with settings kept in memory, menus that record their calls, and a content folder
 * whose "iv.gen" is rewritten case by case. The code version is cached in a static, so tests that
 * depend on the file must reset AppInfo before reading it again. SetUp installs the replacements,
 * and TearDown puts the previous ones back before the fixture's members are destroyed.
 */
#include "game/core/device/app_info.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/ports/menu_bridge.h"
#include "game/core/ports/player_settings_access.h"
#include "game/core/saves/security.h"
#include "game/core/testing/save_test_support.h"
#include "game/core/texts/global_texts_manager.h"

namespace nomzo {
namespace {

// "7.3" enciphered with the test settings' VERSION_CODE_SAVE set (python
// hashlib + OpenSSL command line, as for the save-file references).
constexpr std::string_view kVersion73 = "kqDCTXOnQ78Z8DnwQTa4dg==";

// Stores each call as one text in order of arrival, so a single comparison of the vector checks
// which methods ran, with what argument, how often, and that nothing else was called.
class RecordingMenus final : public MenuBridge {
public:
    void ShowYouAreOfflinePopup() override { calls.push_back("popup"); }
    void ShowFloatingText(const std::string& text) override { calls.push_back("toast:" + text); }
    void FireCurrentScreenTrigger(std::string_view trigger) override {
        calls.push_back("trigger:" + std::string(trigger));
    }
    std::vector<std::string> calls;
};

class AppInfoTest : public testing_support::SaveFolderTest {
protected:
    void SetUp() override {
        SaveFolderTest::SetUp();
        AppInfo::ResetForTests();
        // Install returns the previous access, which is kept for TearDown. The installed pointer
        // refers to a fixture member and must not stay in place after the test.
        previousSettings_ = PlayerSettingsAccess::Install(&playerSettings_);
        previousMenus_ = MenuBridge::Install(&menus_);
    }
    void TearDown() override {
        MenuBridge::Install(previousMenus_);
        PlayerSettingsAccess::Install(previousSettings_);
        // Resets once more so that a version read from this test's folder does not reach the next
        // user of AppInfo.
        AppInfo::ResetForTests();
        SaveFolderTest::TearDown();
    }

    InMemoryPlayerSettings playerSettings_;
    RecordingMenus menus_;
    PlayerSettingsAccess* previousSettings_ = nullptr;
    MenuBridge* previousMenus_ = nullptr;
};

// A null content means no file at all, unlike "", which writes an empty one. "7.3" fails as Base64
// because of its dot, and "AAAAAAA=" is proper Base64 but decodes to 5 bytes, less than one
// 16-byte cipher block. The last case is well-formed ciphertext, so only the choice of cipher set
// can make it fail.
TEST_F(AppInfoTest, CodeVersionComesFromTheShippedFileOrIsZero) {
    const struct {
        const char* what;
        std::optional<std::string> content;
        std::string expected;
    } cases[] = {
        {"present", std::string(kVersion73), "7.3"},
        {"present, with a line end", std::string(kVersion73) + "\n", "7.3"},
        {"missing", std::nullopt, "0"},
        {"empty", "", "0"},
        {"not Base64", "7.3", "0"},
        {"not whole blocks", "AAAAAAA=", "0"},
        {"enciphered with another set",
         Security::AES_Encrypt(ESecurityType::GAMEPLAY_SAVE, "7.3").value(), "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the reset, the "7.3" of the first case would be returned for all that follow.
        AppInfo::ResetForTests();
        // Removes the file left by the previous case; otherwise "missing" would still find it.
        kiln::Files::DeleteFile(ContentFile("iv.gen"));
        if (c.content) Write(ContentFile("iv.gen"), *c.content);
        EXPECT_EQ(AppInfo::CodeVersion(), c.expected);
        EXPECT_EQ(AppInfo::CompleteVersionName(), AppInfo::AppVersion() + " [" + c.expected + "]");
    }
}

// Works on the real content folder of the source tree: the shipped file has to decipher with the
// keys of the development settings. Failures to read or decipher end in "0", so any other text
// means that the two match.
TEST_F(AppInfoTest, ShippedCodeVersionFileMatchesTheDevelopmentSettings) {
    const std::filesystem::path source = NOMZO_SOURCE_DIR;
    GameSettings::Scoped dev(
        GameSettings::LoadFile(source / "content" / GameSettings::kDevelopmentFile).value());
    files_.SetContentFolder(source / "content");
    const std::string& version = AppInfo::CodeVersion();
    EXPECT_NE(version, "0");
    EXPECT_FALSE(version.empty());
}

TEST_F(AppInfoTest, LanguageIsAlwaysEnglish) {
    AppInfo::ChangeCurrentLanguage(EAppSuportedLanguage::FR);
    // Reads the stored field directly, because asking AppInfo would already put it back to EN.
    EXPECT_EQ(playerSettings_.m_eTextLanguage, EAppSuportedLanguage::FR);
    EXPECT_EQ(AppInfo::GetCurrentLanguageID(), EAppSuportedLanguage::EN);
    EXPECT_EQ(playerSettings_.m_eTextLanguage, EAppSuportedLanguage::EN);
    EXPECT_EQ(AppInfo::AppLanguageAcronym(), "en");
    // The argument is ignored, so JA gives "en" and not "ja".
    EXPECT_EQ(AppInfo::GetLanguageAcronym(EAppSuportedLanguage::JA), "en");
}

TEST_F(AppInfoTest, FixedFactsAndSettings) {
    EXPECT_EQ(AppInfo::AppIdAcronym(), "1");
    EXPECT_EQ(AppInfo::ServerCommonURI(), "/api/");
    EXPECT_EQ(AppInfo::ServerAddress(), "");
    EXPECT_EQ(AppInfo::m_arrServerSaltList()[9], "0123456789abcdef");
}

TEST_F(AppInfoTest, OfflineReactionsOnlyWhenAskedAndOffline) {
    // Built from the same text table as the code under test, so a change of wording does not break
    // the comparison.
    const std::string toast = "toast:" + GlobalTextsManager::TXT().YOU_ARE_OFFLINE.str();
    using Calls = std::vector<std::string>;
    const struct {
        ENetworkReachability reachability;
        EInternetPopupType popup;
        bool connected;
        Calls calls;
    } cases[] = {
        {ENetworkReachability::LOCAL_NETWORK, EInternetPopupType::POPUP, true, {}},
        {ENetworkReachability::MOBILE_DATA, EInternetPopupType::FLOATING_TEXT, true, {}},
        {ENetworkReachability::NOT_REACHABLE, EInternetPopupType::NONE, false, {}},
        {ENetworkReachability::NOT_REACHABLE, EInternetPopupType::POPUP, false, {"popup"}},
        {ENetworkReachability::NOT_REACHABLE, EInternetPopupType::FLOATING_TEXT, false, {toast}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(kiln::EnumName(c.reachability)) + " " +
                     std::string(kiln::EnumName(c.popup)));
        // Each case starts from fresh test settings, and its Scoped object ends with the loop
        // pass, so one case's reachability does not carry over to the next.
        GameSettings settings = testing_support::TestSettings();
        settings.reachability = c.reachability;
        GameSettings::Scoped scoped(settings);
        // The menus are shared by all the cases, so calls recorded earlier would spoil the
        // comparison.
        menus_.calls.clear();
        EXPECT_EQ(AppInfo::IsConnectedToNetwork(c.popup), c.connected);
        EXPECT_EQ(menus_.calls, c.calls);
    }
}

}  // namespace
}  // namespace nomzo
