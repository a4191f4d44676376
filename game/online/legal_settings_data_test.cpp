/*
 * Checks the path from a parsed settings asset through the data registry to the finished legal
 * data. The registry needs both an asset and the installed resolver, so the test adds them one at
 * a time and expects null until both are there.
 */
#include "game/online/legal_settings_data.h"

#include <gtest/gtest.h>

#include "game/core/data/editor_data_asset.h"
#include "game/core/testing/core_test_fixture.h"

namespace nomzo {
namespace {

class LegalSettingsDataTest : public testing::CoreTest {};

TEST_F(LegalSettingsDataTest, RegistryBuildsTheLegalDataOnceFromTheActiveTexts) {
    auto texts = std::make_shared<TextsData>();
    // The link marker is expected back unchanged: building the legal data looks texts up but does
    // not fill in their markers.
    texts->QUILLO_EULA_CONSENT_TXT.m_sValue = "I accept the $EULA_LINK$";
    texts->PLAY_NOW.m_sValue = "Play now";
    GlobalTextsManager::SetText(texts);

    auto parsed = ParseEditorData("LegalSettings", R"({"eulaLink": "https://example.org/eula",
        "privacyPolicyLink": "https://example.org/privacy",
        "consentTextKey": "QUILLO_EULA_CONSENT_TXT", "playTextKey": "PLAY_NOW"})",
                                  "LegalSettings.json");
    // The asset is dereferenced right after this, so a parse error has to stop the test here.
    ASSERT_TRUE(parsed) << parsed.error().Describe();
    const std::shared_ptr<EditorData> asset = *parsed;
    auto* registry = kiln::GameObject::Create("data")->AddComponent<GlobalDataManager>();
    EXPECT_EQ(GlobalDataManager::LegalData(), nullptr) << "no asset";
    registry->pLegalData_Android = asset;
    EXPECT_EQ(GlobalDataManager::LegalData(), nullptr) << "no resolver yet";

    InstallLegalDataResolver();
    const LegalData* legal = GlobalDataManager::LegalData();
    ASSERT_NE(legal, nullptr);
    EXPECT_EQ(legal->eula, "https://example.org/eula");
    EXPECT_EQ(legal->policy, "https://example.org/privacy");
    ASSERT_EQ(legal->legal.size(), 1u);
    EXPECT_EQ(legal->legal[0].consent, "I accept the $EULA_LINK$");
    EXPECT_EQ(legal->legal[0].play, "Play now");

    // Later calls return the kept object, whatever the table says now.
    texts->PLAY_NOW.m_sValue = "Go";
    // Comparing the pointers shows that it is the same object and not an equal one built again.
    EXPECT_EQ(GlobalDataManager::LegalData(), legal);
    EXPECT_EQ(legal->legal[0].play, "Play now");
}

}  // namespace
}  // namespace nomzo
