/*
 * Checks the settings file through both ways in, the static properties and core's port, and
 * through the scene component. Restarts are imitated by resetting the managers and reading again,
 * which forces a fresh load from disk. Each test starts with the port installed and takes it away
 * at the end.
 */
#include "game/progression/player_settings_manager.h"

#include <gtest/gtest.h>

#include "game/core/ports/player_settings_access.h"
#include "game/progression/testing/progress_test_fixture.h"

namespace nomzo {
namespace {

class PlayerSettingsManagerTest : public testing_support::ProgressTest {
protected:
    PlayerSettingsManagerTest() { InstallPlayerSettingsAccess(); }
    ~PlayerSettingsManagerTest() override { PlayerSettingsAccess::Install(nullptr); }
};

TEST_F(PlayerSettingsManagerTest, FirstReadLoadsTheDefaultsAndWritesTheFile) {
    EXPECT_FALSE(Exists("settings.qzh"));
    // No component exists yet: the read itself loads.
    EXPECT_TRUE(PlayerSettingsManager::m_bSoundIsOn());
    // The read alone created the file; no setter, SaveRMS or quit has run.
    EXPECT_TRUE(Exists("settings.qzh"));
    const RMSSettingsData& d = PlayerSettingsManager::Data();
    EXPECT_EQ(d.VER, 1);
    EXPECT_EQ(d.m_iSwipeSensitivity, 1);
    EXPECT_FALSE(d.m_bBackgroundMusicIsOff);
    EXPECT_FALSE(d.m_bAllSoundsAreOff);
    EXPECT_TRUE(d.m_bNotificationsAreOn);
    EXPECT_EQ(d.m_eTextLanguage, EAppSuportedLanguage::UNKNOWN);
    EXPECT_EQ(d.m_eSegment, -1);
    EXPECT_FALSE(d.m_bIsHats);
    EXPECT_EQ(d.age, -1);
    EXPECT_EQ(d.m_eQuality, DeviceGraphicsQuality::EGraphicsQuality::NONE);
}

TEST_F(PlayerSettingsManagerTest, CoreChangesSurviveARestart) {
    PlayerSettingsAccess& port = PlayerSettingsAccess::Get();
    // Each value set below differs from its default, for example sensitivity 2 against 1, because
    // an equal value would return early without writing the file.
    port.SetGraphicsQuality(7);
    port.SetBackgroundMusicIsOff(true);
    port.SetAllSoundsAreOff(true);
    port.SetSwipeSensitivity(2);
    port.SetTextLanguage(EAppSuportedLanguage::EN);
    // A kill right after: nothing else saved the file.
    ResetManagers();
    // The port reference outlives the reset: its object is static and holds no settings itself, so
    // this read loads the file again.
    EXPECT_EQ(port.GetGraphicsQuality(), 7);
    EXPECT_TRUE(port.GetBackgroundMusicIsOff());
    EXPECT_TRUE(port.GetAllSoundsAreOff());
    EXPECT_TRUE(port.GetSoundIsOn());
    EXPECT_EQ(port.GetSwipeSensitivity(), 2);
    EXPECT_EQ(port.GetTextLanguage(), EAppSuportedLanguage::EN);

    // A property write changes the record; SaveRMS writes it.
    PlayerSettingsManager::Data().age = 16;
    PlayerSettingsManager::SaveRMS();
    ResetManagers();
    EXPECT_EQ(PlayerSettingsManager::Data().age, 16);
}

TEST_F(PlayerSettingsManagerTest, AnotherVersionLoadsAsTheDefaults) {
    RMSSettingsData stored;
    stored.VER = 2;
    stored.m_iSwipeSensitivity = 0;
    stored.age = 16;
    // The file has to be in place before the first read, since a record once loaded is not read
    // from disk again. It is encoded with the default cipher set, the one the settings file uses.
    ASSERT_TRUE(kiln::Files::WriteText(
        DataFile("settings.qzh"),
        RMSEnvelope::Encode(kiln::WriteRecord(stored), true, ESecurityType::DEFAULT).value()));
    // The stored 0 and 16 come back as 1 and -1: no field is carried over from a record of version
    // 2.
    EXPECT_EQ(PlayerSettingsManager::m_iSwipeSensitivity(), 1);
    EXPECT_EQ(PlayerSettingsManager::Data().age, -1);
    EXPECT_EQ(PlayerSettingsManager::Data().VER, 1);
}

TEST_F(PlayerSettingsManagerTest, TheSceneComponentLoadsAndASecondCopyGoes) {
    auto* first = kiln::GameObject::Create("settings")->AddComponent<PlayerSettingsManager>();
    EXPECT_EQ(PlayerSettingsManager::Instance(), first);
    EXPECT_TRUE(Exists("settings.qzh"));
    kiln::GameObject::Create("again")->AddComponent<PlayerSettingsManager>();
    // The frame gives the second copy time to go, and the check after it shows that its going does
    // not clear the first one's registration.
    Frame();
    EXPECT_EQ(PlayerSettingsManager::Instance(), first);
}

}  // namespace
}  // namespace nomzo
