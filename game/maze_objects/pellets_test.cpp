// The save a stage clear writes: the eat of the last pellet ends the round
// in the middle of its own handling, and what the save holds is the stage as
// the eat leaves it.
#include "game/maze_objects/pellets.h"
#include "game/round_model/model/round_static_rms_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "game/core/testing/save_test_support.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/testing/fire_test_fixture.h"
#include "game/round/rms_gameplay.h"
#include "game/round_model/data/game_maze_data.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "kiln/testing/temp_folder.h"

namespace nomzo {
namespace {

// Gives the round real save files in a temporary folder, so the test can read back what the stage
// clear wrote.
class PelletSaveTest : public testing::HazardsTest {
protected:
    // The folders are set before files_ becomes the current file access, and the settings come
    // last, once that access is in place.
    PelletSaveTest() {
        files_.SetDataFolder(folder_.path() / "data");
        files_.SetContentFolder(folder_.path() / "content");
        filesScope_.emplace(files_);
        settings_.emplace(testing_support::TestSettings());
    }
    // Undone in the reverse order of the constructor, while files_ and the folder still exist.
    ~PelletSaveTest() override {
        settings_.reset();
        filesScope_.reset();
    }

    kiln::testing::TempFolder folder_{"nomzo-pellets"};
    kiln::Files files_;
    std::optional<kiln::Files::ScopedCurrent> filesScope_;
    std::optional<GameSettings::Scoped> settings_;
};

TEST_F(PelletSaveTest, TheStageClearSaveHoldsTheLastPelletEatenAndItsPoints) {
    UseRound({"#####", "#. .#", "#####"});
    // The fixture's manager and maze are hung on logics_ by hand, so the round under test works on
    // the same objects the test touches.
    logics_->pInteractiveManager = manager_;
    logics_->pStageMaze = stageMaze_;
    auto progress = std::make_shared<ProgressInfoData>();
    progress->m_arrMazePerStage.emplace_back();
    // Each small pellet is worth 10, so the two in this maze give the 20 expected at the end.
    progress->m_pPelletSmallData.m_nScore = 10;
    logics_->m_pGameplayDataManager->m_pProgressInfoData = progress;
    // Points into the vector, so no stage may be added to m_arrMazePerStage after this: growth
    // could move the element.
    logics_->m_pGameplayDataManager->m_pMazePerStageData = &progress->m_arrMazePerStage[0];
    Logics::LoadRMS();
    manager_->CreateInteractiveObjects();
    // Two is the number of pellets in the maze text. The first eat leaves the stage open and the
    // second completes it.
    level_->PrepareForSave()->m_totalNumOfPelletsToEat = 2;

    ASSERT_TRUE(ObjectOn(Tile(1, 1), EInteractiveObjectType::PELLET)->OnCollidedWithNomzo());
    // A maze step between the two eats keeps them in separate steps.
    stageMaze_->StepUpdate(1.0f / 60.0f, 1.0f / 60.0f);
    ASSERT_TRUE(ObjectOn(Tile(1, 3), EInteractiveObjectType::PELLET)->OnCollidedWithNomzo());
    // The maze's turn of the step that ate it writes the save.
    stageMaze_->StepUpdate(1.0f / 60.0f, 1.0f / 60.0f);

    // A separate object loads the save, so the checks below look at what was stored and not at the
    // live round.
    RMSGameplay file;
    file.Load(false);
    ASSERT_TRUE(file.pRMSData);
    const RMSGameplayData& saved = *file.pRMSData;
    EXPECT_TRUE(saved.IS_IN_GAMEPLAY);
    EXPECT_EQ(saved.m_pLevelManagerRMSData.m_crtNumOfPelletsEaten, 2);
    EXPECT_EQ(saved.s_pRoundStaticRMSData.nTotalScoreWithoutBonuses, 20);
    for (const InteractiveObjectRMSData& o :
         saved.m_pInteractiveManagerRMSData.m_arrInteractiveObjectRMSData) {
        EXPECT_NE(o.m_type, EInteractiveObjectType::PELLET) << "a pellet of the cleared stage";
    }
}

}  // namespace
}  // namespace nomzo
