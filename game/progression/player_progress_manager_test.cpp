#include "game/progression/player_progress_manager.h"

#include <gtest/gtest.h>

#include "game/core/testing/save_test_support.h"
#include "game/online/online_bundle_bridge.h"

namespace nomzo {
namespace {

class PlayerProgressManagerTest : public testing_support::SaveFolderTest {
protected:
    void TearDown() override {
        PlayerProgressManager::ResetForTests();
        SaveFolderTest::TearDown();
    }

    // A save written as an earlier run (or another version of the game)
    // would have left it.
    void WriteSave(int version, const std::string& id) {
        RMSPlayerProgressData record;
        record.VER = version;
        record.m_sRMSForceUpdate = "2.0";
        record.m_pPlayerInfoRMSData.id = id;
        Write(DataFile("playerProgress.qzh"),
              RMSEnvelope::Encode(kiln::WriteRecord(record), true,
                                  ESecurityType::PLAYER_PROGRESS_SAVE)
                  .value());
    }
};

TEST_F(PlayerProgressManagerTest, FileFollowsItsTableEntry) {
    RMSPlayerProgress file;
    EXPECT_EQ(std::filesystem::path(file.getRMSName()).filename(), "playerProgress.qzh");
    EXPECT_EQ(file.getSecurityType(), ESecurityType::PLAYER_PROGRESS_SAVE);
    EXPECT_EQ(file.getCurrentVersion(), 3);
    EXPECT_EQ(FindRMSFile("RMSPlayerProgress"), &kRMSPlayerProgressFile);
}

TEST_F(PlayerProgressManagerTest, FirstLoadCreatesAndSavesAFreshRecordWithoutAnId) {
    EXPECT_EQ(PlayerProgressManager::pPlayerInfoRMSData(), nullptr);
    EXPECT_EQ(TheGameOnlineBundleBridge().PlayerBackendId(), "0");

    PlayerProgressManager::LoadRMS();
    ASSERT_NE(PlayerProgressManager::pPlayerInfoRMSData(), nullptr);
    EXPECT_EQ(PlayerProgressManager::pPlayerInfoRMSData()->id, "0");
    EXPECT_EQ(PlayerProgressManager::RMSFile()->pRMSData->VER, 3);
    EXPECT_TRUE(Exists(DataFile("playerProgress.qzh")));
}

TEST_F(PlayerProgressManagerTest, StoredIdReachesTheOnlineServices) {
    WriteSave(3, "p-1234");
    PlayerProgressManager::LoadRMS();
    EXPECT_EQ(TheGameOnlineBundleBridge().PlayerBackendId(), "p-1234");
    EXPECT_EQ(PlayerProgressManager::RMSFile()->pRMSData->m_sRMSForceUpdate, "2.0");

    // A second call keeps the record that is held, whatever the file says now.
    WriteSave(3, "other");
    PlayerProgressManager::LoadRMS();
    EXPECT_EQ(PlayerProgressManager::pPlayerInfoRMSData()->id, "p-1234");
}

TEST_F(PlayerProgressManagerTest, AnotherVersionStartsAfreshButKeepsTheId) {
    struct Case {
        int storedVersion;
        const char* keptForceUpdate;
    };
    // The unset version counts as the current one; any other starts afresh.
    for (const Case c : {Case{2, ""}, Case{4, ""}, Case{RMSBaseData::VER_NULL, "2.0"}}) {
        SCOPED_TRACE(c.storedVersion);
        PlayerProgressManager::ResetForTests();
        WriteSave(c.storedVersion, "p-77");
        PlayerProgressManager::LoadRMS();
        const RMSPlayerProgressData& record = *PlayerProgressManager::RMSFile()->pRMSData;
        EXPECT_EQ(record.VER, 3);
        EXPECT_EQ(record.m_pPlayerInfoRMSData.id, "p-77");
        EXPECT_EQ(record.m_sRMSForceUpdate, c.keptForceUpdate);
    }
}

TEST_F(PlayerProgressManagerTest, DamagedSaveIsSetAsideAndReplaced) {
    Write(DataFile("playerProgress.qzh"), "1not-a-cipher-text");
    PlayerProgressManager::LoadRMS();
    EXPECT_EQ(Read(DataFile("playerProgress.qzh.bad")), "1not-a-cipher-text");
    EXPECT_EQ(PlayerProgressManager::pPlayerInfoRMSData()->id, "0");
}

}  // namespace
}  // namespace nomzo
