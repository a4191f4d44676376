/*
 * Checks the tutorial counters, the segment rule for hats tutorials, the chest reward texts and
 * the survey trigger. The tests build on the rewards fixture, which supplies the progress, the
 * registry and the item settings that they change. Calls go through the static managers, and the
 * results are read back from the same progress record that the game code writes. The survey tests
 * use a fixture of their own because they need an economy with a trigger in it.
 */
#include <gtest/gtest.h>

#include "game/core/texts/global_texts_manager.h"
#include "game/progression/player_settings_manager.h"
#include "game/progression/segmentation_manager.h"
#include "game/progression/testing/rewards_test_fixture.h"

namespace nomzo {
namespace {

class TutorialsTest : public testing::RewardsTest {};

TEST_F(TutorialsTest, ATutorialIsDueUntilShownAsOftenAsItsSettingsAllow) {
    struct Case {
        ETutorialType type;
        int allowance;
    };
    // 1101 may show three times (settings); 1004 has no entry: once.
    for (const Case c : {Case{ETutorialType::MAIN_MENU_FREE_CHEST_HINT, 3},
                         Case{ETutorialType::FREE_CHARGE_STAMINA_TOURNAMENT_HINT, 1}}) {
        // With an allowance of 3 the tutorial is due at counts 0, 1 and 2, each showing adds one,
        // and the check after the loop sees 3.
        for (int shown = 0; shown < c.allowance; ++shown) {
            EXPECT_TRUE(PlayerProgressManager::IsTutorialEntityActive(c.type, false)) << shown;
            PlayerProgressManager::DoTutorialEntityDisplayed(c.type);
        }
        EXPECT_FALSE(PlayerProgressManager::IsTutorialEntityActive(c.type, false));
        // The reset puts the count back to 0, so the full allowance is open again.
        PlayerProgressManager::ResetTutorialEntity(c.type);
        EXPECT_TRUE(PlayerProgressManager::IsTutorialEntityActive(c.type, false));
    }
    EXPECT_TRUE(PlayerProgressManager::IsSaveDue());
}

TEST_F(TutorialsTest, HatsTutorialsRunOutsideTheHatsSegmentOnlyWhenAllowed) {
    const ETutorialType home = ETutorialType::SAGA_MAP_HOME_BUTTON_HINT;
    // This refusal comes from the segment and returns before the counter lookup, so it adds no
    // entry to the list measured next.
    EXPECT_FALSE(PlayerProgressManager::IsTutorialEntityActive(home, true));
    // Asking past the segment creates the counter at 0, saved with the progress.
    const std::size_t before = Progress().m_arrTutorialEntityProgress.size();
    EXPECT_TRUE(PlayerProgressManager::IsTutorialEntityActive(home, false));
    EXPECT_EQ(Progress().m_arrTutorialEntityProgress.size(), before + 1);
    EXPECT_EQ(PlayerProgressManager::GetTutorialEntityProgress(home)->m_nCount, 0);

    // With the type on the list, the same question that was refused above now succeeds, though the
    // segment has not changed.
    registry_->allowedTutorialTypes = {static_cast<int>(home)};
    EXPECT_TRUE(PlayerProgressManager::IsTutorialEntityActive(home, true));
    // The list is emptied so that the last expectation can succeed only through the hats segment.
    registry_->allowedTutorialTypes.clear();

    PlayerSettingsManager::Data().m_eSegment = 0;
    PlayerSettingsManager::Data().m_bIsHats = true;
    EXPECT_TRUE(PlayerProgressManager::IsTutorialEntityActive(home, true));
}

TEST_F(TutorialsTest, ANewPlayerIsInSegmentAWithoutHats) {
    // Before the settings are loaded nothing is assigned.
    PlayerSettingsManager::ResetForTests();
    EXPECT_EQ(SegmentationManager::GetUserSegment(), ESegmentation::NULL_);
    EXPECT_FALSE(SegmentationManager::IsHats());
    // Loading turns the unassigned segment into A, while the hats flag stays false.
    PlayerSettingsManager::CheckLoadRMS();
    EXPECT_EQ(SegmentationManager::GetUserSegment(), ESegmentation::A);
    EXPECT_FALSE(SegmentationManager::IsHats());
    // A stored segment and flag are honoured.
    PlayerSettingsManager::Data().m_eSegment = 1;
    PlayerSettingsManager::Data().m_bIsHats = true;
    EXPECT_EQ(SegmentationManager::GetUserSegment(), ESegmentation::B);
    EXPECT_TRUE(SegmentationManager::IsHats());
}

// Each text gets a distinct value, so a wrong lookup shows up in the result.
TEST_F(TutorialsTest, ChestRewardTextsNameTheHatAndItsFuel) {
    auto texts = std::make_shared<TextsData>();
    texts->HAT_ZEUS.m_sValue = "Zeus Hat";
    texts->NAME_FOR__MAGIC_DUST_ZEUS.m_sValue = "storm dust";
    // The marks stand in the opposite order to the replacements in the code, which shows that
    // their place in the sentence does not matter.
    texts->CHEST_REWARD_MAGIC_DUST_XXX.m_sValue = "$FUEL$ powers the $HAT$.";
    texts->CHEST_REWARD_QUARTERS.m_sValue = "Quarters pay for classic games.";
    GlobalTextsManager::SetText(texts);
    // The label must equal the name of the text set above, as the fuel's name is found through it.
    items_->currencies[3].txtLabelName = "NAME_FOR__MAGIC_DUST_ZEUS";
    EXPECT_EQ(TutorialEntity::GetTutorialDesc(static_cast<int>(ECurrencyID::MAGIC_DUST_ZEUS)),
              "storm dust powers the Zeus Hat.");
    EXPECT_EQ(TutorialEntity::GetTutorialDesc(static_cast<int>(ECurrencyID::QUARTERS)),
              "Quarters pay for classic games.");
    // A currency without a chest explanation falls to the default case and gives an empty string.
    EXPECT_EQ(TutorialEntity::GetTutorialDesc(static_cast<int>(ECurrencyID::NO_ADS)), "");
}

class SurveyTest : public testing::RewardsTest {
protected:
    // Gives the fixture an economy whose survey has a single trigger, world 1 and level 4.
    std::string EconomyJson() const override {
        return R"({"m_pSurveyEntity": {"m_eReceivedItemType": 8, "m_nReceivedItemAmount": 25,
            "m_arrTriggers": [{"m_nChapterIdTrigger": 1, "m_nLevelIdTrigger": 4}]}})";
    }
};

TEST_F(SurveyTest, OnlyATriggerLevelMakesTheSurveyDue) {
    // The first call matches only the world and the second only the level, so neither may raise
    // the flag.
    SurveyEntity::OnSagaLevelFirstCompleted(1, 3);
    SurveyEntity::OnSagaLevelFirstCompleted(0, 4);
    EXPECT_FALSE(Progress().m_bForceShowSurveyPopup);
    SurveyEntity::OnSagaLevelFirstCompleted(1, 4);
    EXPECT_TRUE(Progress().m_bForceShowSurveyPopup);
    EXPECT_TRUE(PlayerProgressManager::IsSaveDue());
}

}  // namespace
}  // namespace nomzo
