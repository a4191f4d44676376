// The shipped saga: two worlds of ten levels, each level a game the round
// can load and a goal it can read, the tutorial level first, the hats the
// saga unlocks each at one level, chests that grow with the score, and the
// gates, epic chests and survey within the worlds' reach.
#include <gtest/gtest.h>

#include <set>

#include "game/core/data/editor_data.h"
#include "game/core/testing/shipped_content.h"
#include "game/progression/economy_settings_data.h"
#include "game/progression/saga_manager.h"
#include "game/round_model/model/saga_levels.h"

namespace nomzo {
namespace {

TEST(SagaContentTest, EveryShippedLevelLoadsWithItsGoalAndTheWorldsAreWithinReach) {
    testing::ShippedContentProviders content;
    auto asset = kiln::AssetDatabase::Main().Find<EditorData>("WorldListData");
    ASSERT_NE(asset, nullptr);
    const WorldListData* worlds = asset->As<WorldListData>();
    ASSERT_NE(worlds, nullptr);
    WorldListData::SetForTests(worlds);
    const SagaManager& saga = SagaManager::Instance();

    ASSERT_EQ(saga.GetNumberOfWorlds(), 2);
    std::multiset<EHatType> hats;
    for (int w = 0; w < saga.GetNumberOfWorlds(); ++w) {
        const WorldEntity& world = *worlds->GetWorld(w);
        ASSERT_EQ(world.GetNumberOfLevels(), 10);
        EXPECT_NE(world.m_eItemType, EWorldItemType::WORLD_ITEM_NONE);
        EXPECT_LE(world.m_nNoPrevWorldItemsNeededToUnlock, w == 0 ? 0 : 10);
        EXPECT_GT(world.m_pEpicChest.m_nNoOfItemsToUnlock, 0);
        EXPECT_LE(world.m_pEpicChest.m_nNoOfItemsToUnlock, world.GetNumberOfLevels());
        EXPECT_TRUE(HasDrawSettings(world.m_pEpicChest));
        for (int l = 0; l < world.GetNumberOfLevels(); ++l) {
            SCOPED_TRACE(::testing::Message() << "level " << w << "," << l);
            EXPECT_NE(MakeSagaGameMazeEntity(w, l), nullptr);
            const auto goal = GetSagaLevelObjective(w, l);
            ASSERT_TRUE(goal.has_value());
            EXPECT_NE(goal->m_eType, EGameGoalType::GAME_OBJECTIVE_NONE);
            EXPECT_EQ(worlds->GetLevel(w, l)->m_arrGameObjectives.size(), 1u);
            const auto scores = saga.GetScoresForScoreChests(w, l);
            ASSERT_TRUE(scores.has_value());
            ASSERT_EQ(scores->size(), 3u);
            EXPECT_LT((*scores)[0], (*scores)[1]);
            EXPECT_LT((*scores)[1], (*scores)[2]);
            for (const ScoreChest& chest : *saga.GetScoreChests(w, l)) {
                EXPECT_TRUE(HasDrawSettings(chest));
            }
            if (saga.GetHatToUnlock(w, l) != EHatType::HAT_NONE) {
                hats.insert(saga.GetHatToUnlock(w, l));
            }
        }
    }
    // The tutorial level comes first and says so.
    EXPECT_NE(saga.GetLevelTutorialType(0, 0), ETutorialType::NONE);
    // The pirate comes with the first wallet; the saga gives the other three.
    EXPECT_EQ(hats, (std::multiset<EHatType>{EHatType::HAT_ZEUS, EHatType::HAT_MAGICIAN,
                                             EHatType::HAT_ALIEN}));

    auto economy = kiln::AssetDatabase::Main().Find<EditorData>("EconomySettingsData");
    ASSERT_NE(economy, nullptr);
    const EconomySettingsData* settings = economy->As<EconomySettingsData>();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->m_pSurveyEntity.has_value());
    for (const SurveyTrigger& trigger : settings->m_pSurveyEntity->m_arrTriggers) {
        EXPECT_NE(worlds->GetLevel(trigger.m_nChapterIdTrigger, trigger.m_nLevelIdTrigger),
                  nullptr);
    }
    WorldListData::SetForTests(nullptr);
}

}  // namespace
}  // namespace nomzo
