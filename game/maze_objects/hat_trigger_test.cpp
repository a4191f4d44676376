// The hat pickup of a saga level that gives a hat.
#include "game/maze_objects/hat_trigger.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_static_rms_data.h"

#include <gtest/gtest.h>

#include "game/maze_objects/testing/fire_test_fixture.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;

// The road is row 1, columns 1 to 5, so the tiles used below, (1, 2) to (1, 4), all lie on it.
const std::vector<std::string> kRoad{
    "#######",
    "#.....#",
    "#######",
};

using HatTriggerTest = HazardsTest;

TEST_F(HatTriggerTest, TakingThePickupHandsItsHatToTheRoundAndCountsAsAPellet) {
    UseRound(kRoad);
    LevelManagerRMSData level;
    level.m_totalNumOfPelletsToEat = 50;
    level_->LoadFromSave(level);
    HatData magician;
    magician.m_eHatType = EHatType::HAT_MAGICIAN;
    // A value other than zero shows that the count comes from the hat's data and not from a
    // cleared record.
    magician.m_nNbOfPelletsAfterUnlock = 7;
    magician.m_HatLevelDataList = {nlohmann::json::object()};
    auto hats = std::make_unique<HatsGlobalsData>();
    hats->m_arrHatDataList = {magician};
    HatsGlobalsData::SetForTests(hats.get());
    // SetForTests got a raw pointer, so the fixture takes ownership to keep the data alive; the
    // move leaves its address unchanged.
    hats_ = std::move(hats);

    // Adding the kind directly goes past the level and ownership checks of AddUnlockHatTrigger.
    InteractiveObject* pickup = manager_->AddInteractiveObject(UNLOCK_HAT_MAGICIAN, Tile(1, 3));
    ASSERT_NE(pickup, nullptr);
    const int pellets = manager_->GetTotalNumOfPellets();
    EXPECT_GE(pellets, 1);

    EXPECT_TRUE(pickup->OnCollidedWithNomzo());
    EXPECT_TRUE(pickup->markedToDestroy());
    const RoundStaticRMSData& round = round_access::RoundRecord();
    EXPECT_EQ(round.eSelectedHatType, EHatType::HAT_MAGICIAN);
    EXPECT_EQ(round.nSelectedHatNumberOfPellets, 7);
    EXPECT_EQ(level_->crtNumOfPelletsEaten(), 1);
    // Taking the pickup only marks it, and GetTotalNumOfPellets counts marked objects too, so the
    // total drops after the removal pass of this step.
    Step();
    EXPECT_EQ(manager_->GetTotalNumOfPellets(), pellets - 1);
}

TEST_F(HatTriggerTest, NoPickupOutsideASagaLevelThatGivesAHat) {
    UseRound(kRoad);
    RoundStaticRMSData& round = round_access::RoundRecord();
    // GAME_TYPE_MAZES ends at the game type test; GAME_TYPE_SAGA gets past it and ends at the hat.
    for (const EGameType type : {EGameType::GAME_TYPE_MAZES, EGameType::GAME_TYPE_SAGA}) {
        round.eGameType = type;
        EXPECT_EQ(UnlockHatTrigger::AddUnlockHatTrigger(Tile(1, 2)), nullptr)
            << kiln::EnumName(type) << ": the fixture's saga level gives no hat";
    }
    // The tile marker itself is never an object.
    maze_->m_arrTilesData[static_cast<std::size_t>(Tile(1, 4))].m_arrInteractiveObjects = {
        UNLOCK_HAT_TRIGGER};
    manager_->CreateInteractiveObjects();
    EXPECT_TRUE(manager_->FindObjectsOfType(UNLOCK_HAT_TRIGGER).empty());
    for (auto kind : {UNLOCK_HAT_PIRATE, UNLOCK_HAT_ZEUS, UNLOCK_HAT_MAGICIAN, UNLOCK_HAT_ALIEN}) {
        EXPECT_TRUE(manager_->FindObjectsOfType(kind).empty());
    }
}

}  // namespace
}  // namespace nomzo::testing
