// The gameplay save: its table entry, written and read plain and enciphered,
// a record of a finished game giving defaults, and damaged or mismatched
// saves dropped so they do not fail again at the next start.
#include "game/round/rms_gameplay.h"

#include <gtest/gtest.h>

#include "game/core/testing/save_test_support.h"
#include "game/round/logics.h"
#include "kiln/data/record.h"

namespace nomzo {
namespace {

class GameplaySaveTest : public testing_support::SaveFolderTest {
protected:
    void SetUp() override {
        SaveFolderTest::SetUp();
        Logics::ResetStaticsForTests();
    }
    void TearDown() override {
        Logics::ResetStaticsForTests();
        SaveFolderTest::TearDown();
    }

    // A round in progress as the save holds it.
    static RMSGameplayData RoundInProgress() {
        RMSGameplayData data;
        data.VER = 1;
        data.IS_IN_GAMEPLAY = true;
        RoundStaticRMSData& r = data.s_pRoundStaticRMSData;
        r.eGameType = EGameType::GAME_TYPE_CLASSIC;
        r.nGameID = 3;
        r.nRoundToStart = 2;
        r.nTotalScore = 4560;
        r.nNomzoCrtLifesNum = 1;
        r.bLoadRoundDataFromRMS = true;
        data.m_pLevelManagerRMSData.m_crtLevelRound = 2;
        data.m_pLevelManagerRMSData.m_totalNumOfPelletsToEat = 200;
        data.m_pLevelManagerRMSData.m_crtNumOfPelletsEaten = 57;
        data.m_pLevelManagerRMSData.m_gameIsInPause = true;
        return data;
    }

    void WritePlain(const RMSGameplayData& data) {
        Write(DataFile("gameplay.qzh"), "0" + kiln::WriteRecord(data));
    }

    // Loads as a fresh start of the program does.
    static void Restart() {
        Logics::ResetStaticsForTests();
        Logics::LoadRMS();
    }
};

TEST_F(GameplaySaveTest, TheFileFollowsItsTable) {
    RMSGameplay file;
    EXPECT_EQ(std::filesystem::path(file.getRMSName()).filename(), "gameplay.qzh");
    EXPECT_EQ(file.getSecurityType(), ESecurityType::GAMEPLAY_SAVE);
    EXPECT_EQ(file.getCurrentVersion(), 1);
    EXPECT_TRUE(file.useSecurity());
}

TEST_F(GameplaySaveTest, ARoundInProgressSurvivesARestartEnciphered) {
    Logics::LoadRMS();
    RoundStaticRMSData& r = Logics::s_pRoundStaticRMSData();
    r.eGameType = EGameType::GAME_TYPE_CLASSIC;
    r.nGameID = 3;
    r.nTotalScore = 1230;
    r.nNomzoCrtLifesNum = 2;
    Logics::GetLevelManagerRMSDataFromRMS()->m_totalNumOfPelletsToEat = 10;
    Logics::SaveRMS(true);
    EXPECT_EQ(Read(DataFile("gameplay.qzh")).substr(0, 1), "1");

    Restart();
    EXPECT_TRUE(Logics::IsInGameplay());
    EXPECT_TRUE(Logics::LoadRoundDataFromRMS());
    EXPECT_EQ(Logics::s_pRoundStaticRMSData().nTotalScore, 1230);
    EXPECT_EQ(Logics::s_pRoundStaticRMSData().nNomzoCrtLifesNum, 2);
}

TEST_F(GameplaySaveTest, APlainSaveIsReadAndItsManagersRecordsAreHandedOut) {
    WritePlain(RoundInProgress());
    Restart();
    ASSERT_TRUE(Logics::IsInGameplay());
    EXPECT_EQ(Logics::s_pRoundStaticRMSData().nRoundToStart, 2);
    ASSERT_NE(Logics::GetLevelManagerRMSDataFromRMS(), nullptr);
    EXPECT_EQ(Logics::GetLevelManagerRMSDataFromRMS()->m_crtNumOfPelletsEaten, 57);
    EXPECT_NE(Logics::GetNomzoRMSDataFromRMS(), nullptr);
    EXPECT_NE(Logics::GetGhostsManagerRMSDataFromRMS(), nullptr);
    EXPECT_NE(Logics::GetInteractiveManagerRMSDataFromRMS(), nullptr);
}

TEST_F(GameplaySaveTest, AFinishedGameLeavesOnlyDefaults) {
    RMSGameplayData data = RoundInProgress();
    data.IS_IN_GAMEPLAY = false;
    WritePlain(data);
    Restart();
    EXPECT_FALSE(Logics::IsInGameplay());
    const RoundStaticRMSData& r = Logics::s_pRoundStaticRMSData();
    EXPECT_EQ(r.nWorldID, -1);
    EXPECT_EQ(r.eSpeedDifficultyToStart, ESpeedDifficultyID::SPEED_ORIGINAL);
    EXPECT_EQ(r.nBonusesScoreFactor, 100);
    EXPECT_EQ(r.m_nClassicLastCompletedStage, -1);
    EXPECT_EQ(r.nTotalScore, 0);
}

TEST_F(GameplaySaveTest, ANotInARoundWriteKeepsTheRoundDataInMemoryOnly) {
    Logics::LoadRMS();
    Logics::s_pRoundStaticRMSData().nTotalScore = 999;
    Logics::ResetGameplaySave(false, true);
    EXPECT_EQ(Logics::s_pRoundStaticRMSData().nTotalScore, 999);
    EXPECT_FALSE(Logics::s_pRoundStaticRMSData().bLoadRoundDataFromRMS);
    Restart();
    EXPECT_FALSE(Logics::IsInGameplay());
    EXPECT_EQ(Logics::s_pRoundStaticRMSData().nTotalScore, 0);
}

struct BadSave {
    const char* name;
    std::string content;  // the whole file; empty: built from a broken record
    void (*breakIt)(RMSGameplayData&);
};

class DroppedSaveTest : public GameplaySaveTest, public ::testing::WithParamInterface<BadSave> {};

TEST_P(DroppedSaveTest, IsDroppedAndStaysDropped) {
    const BadSave& c = GetParam();
    if (c.breakIt != nullptr) {
        RMSGameplayData data = RoundInProgress();
        c.breakIt(data);
        WritePlain(data);
    } else {
        Write(DataFile("gameplay.qzh"), c.content);
    }
    Restart();
    EXPECT_FALSE(Logics::IsInGameplay()) << c.name;
    EXPECT_EQ(Logics::s_pRoundStaticRMSData().nTotalScore, 0) << c.name;
    // The next start does not meet it again.
    Restart();
    EXPECT_FALSE(Logics::IsInGameplay()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Saves, DroppedSaveTest,
    ::testing::Values(
        BadSave{"damaged", "1not-a-cipher-text", nullptr},
        BadSave{"another version", "", [](RMSGameplayData& d) { d.VER = 2; }},
        BadSave{"unknown game type", "",
                [](RMSGameplayData& d) {
                    d.s_pRoundStaticRMSData.eGameType = static_cast<EGameType>(9);
                }},
        BadSave{"speed difficulty out of range", "",
                [](RMSGameplayData& d) {
                    d.s_pRoundStaticRMSData.eSpeedDifficultyToStart =
                        static_cast<ESpeedDifficultyID>(7);
                }},
        BadSave{"round of another record", "",
                [](RMSGameplayData& d) { d.m_pLevelManagerRMSData.m_crtLevelRound = 5; }},
        BadSave{"more pellets eaten than the round holds", "",
                [](RMSGameplayData& d) { d.m_pLevelManagerRMSData.m_crtNumOfPelletsEaten = 500; }},
        BadSave{"negative bonus-life index", "",
                [](RMSGameplayData& d) { d.s_pRoundStaticRMSData.nBonusLifeIdx = -3; }}),
    [](const auto& p) {
        std::string name = p.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST_F(GameplaySaveTest, RecordsThatNameTilesOutsideTheMazeAreRefused) {
    RMSGameplayData data = RoundInProgress();
    EXPECT_TRUE(ValidateRestoredRoundAgainstMaze(data, 100));
    data.m_pNomzoRMSData.m_crtCellId = 100;
    EXPECT_FALSE(ValidateRestoredRoundAgainstMaze(data, 100));
    data.m_pNomzoRMSData.m_crtCellId = -1;
    InteractiveObjectRMSData pellet;
    pellet.m_crtTileId = 4000;
    data.m_pInteractiveManagerRMSData.m_arrInteractiveObjectRMSData.push_back(pellet);
    EXPECT_FALSE(ValidateRestoredRoundAgainstMaze(data, 100));
}

}  // namespace
}  // namespace nomzo
