// The hint placeholders the progression fills for the menus.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/core/texts/global_texts_manager.h"
#include "game/menus/hint_widget.h"
#include "game/progression/hint_texts.h"
#include "game/progression/saga_manager.h"
#include "game/progression/testing/rewards_test_fixture.h"
#include "game/progression/testing/saga_world_list_fixture.h"
#include "kiln/core/slot_resets.h"

namespace nomzo {
namespace {

TEST(HintTexts, NamesTypesAndFillsTheChestHint) {
    InstallHintTexts();
    // The port is copied into a local, so the checks below use the callbacks of this copy whatever
    // the reset does with the service slots.
    const MenuHintPort port = MenuHintPort::Get();
    kiln::ResetAllServiceSlots();
    ASSERT_TRUE(port.tutorialTypeName && port.fillDescription);
    EXPECT_EQ(port.tutorialTypeName(110), "PORTAL");
    EXPECT_EQ(port.tutorialTypeName(122), "GOLDENFISH");
    // Without a text table every entry reads "TO DO".
    EXPECT_EQ(port.fillDescription(703, "Find $ITEM$!", 2), "Find TO DO!");
    // A type whose description has no item to name gives its text back unchanged, with the
    // placeholder still in it.
    EXPECT_EQ(port.fillDescription(1101, "Find $ITEM$!", 2), "Find $ITEM$!");
}

TEST(HintTexts, NumbersAreWholeOrOneDecimalRoundedHalfAwayFromZero) {
    // 0.25 is exact in binary and so a true tie: rounding half to even would give 0.2, away from
    // zero gives 0.3. 3.04 and 12.96 keep a decimal as "3.0" and "13.0", because whether a number
    // is whole is judged before it is rounded.
    const std::vector<std::pair<float, std::string>> cases = {
        {2.0f, "2"},    {2.5f, "2.5"}, {0.25f, "0.3"},  {1.75f, "1.8"},
        {3.04f, "3.0"}, {0.0f, "0"},   {12.96f, "13.0"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(HintNumberText(value), text) << value;
}

// Two worlds; world 1's gate wants 3 items of world 0.
class HintFills : public testing::RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        worlds_ = testing::MakeWorldList({3, 3});
        worlds_.m_arrWorldEntityList[1].m_nNoPrevWorldItemsNeededToUnlock = 3;
        // The list is passed by pointer and stays owned by the fixture. The test changes worlds_
        // later and expects the hints to follow, so it has to be this same object.
        WorldListData::SetForTests(&worlds_);
        nlohmann::json t;
        t["WORLD_0_ITEM_NAME"] = {{"m_sValue", "berry"}};
        t["WORLD_0_ITEMS_NAME"] = {{"m_sValue", "berries"}};
        auto texts = TextsData::Parse("TextsData_EN", t.dump(), "test");
        ASSERT_TRUE(texts) << texts.error().Describe();
        GlobalTextsManager::SetText(*texts);
        InstallHintTexts();
        // Stands in for the round's layer. 2.25 is another exact tie and must read 2.3; the empty
        // result for other types must leave "$X$" alone.
        HintSecondsSource() = [](int eType) -> std::optional<float> {
            if (eType == 102) return 2.0f;
            if (eType == 105) return 2.25f;
            return std::nullopt;
        };
    }
    void TearDown() override {
        // The source is shared by the whole program, so it is emptied here to keep this lambda out
        // of later tests.
        HintSecondsSource() = nullptr;
        GlobalTextsManager::ResetForTests();
        RewardsTest::TearDown();
    }
    WorldListData worlds_;
};

TEST_F(HintFills, TimesAndGateItemsFillTheirHints) {
    // One item of world 0 collected.
    SagaManager::Instance().OnSagaGameWon(0, 0, true, 0);
    ASSERT_EQ(SagaManager::Instance().GetPrevWorldItemsCollected(1), 1);
    struct Case {
        int type;
        int param;
        std::string text;
        std::string filled;
    };
    // For the gate hints the parameter is the locked world, while the item names come from the
    // world before it. With 1 of 3 items collected, type 801 shows the missing 3 - 1 = 2 and type
    // 802 the full 3.
    const std::vector<Case> cases = {
        {102, -1, "Bad fruit for $X$ s", "Bad fruit for 2 s"},
        {105, -1, "Fires rest $X$ s", "Fires rest 2.3 s"},
        {101, -1, "No time $X$", "No time $X$"},
        {801, 1, "$X$ more $ITEMS$ ($ITEM$)", "2 more berries (berry)"},
        {802, 1, "Needs $X$ $ITEMS$", "Needs 3 berries"},
    };
    const MenuHintPort port = MenuHintPort::Get();
    ASSERT_TRUE(port.fillDescription);
    for (const Case& c : cases) {
        EXPECT_EQ(port.fillDescription(c.type, c.text, c.param), c.filled) << c.type;
    }
    // More items than the gate wants: none missing.
    SagaManager::Instance().OnSagaGameWon(0, 1, true, 0);
    SagaManager::Instance().OnSagaGameWon(0, 2, true, 0);
    // Three levels of world 0 are won by now and the gate wants 2, so a plain difference would go
    // below zero; the text must stop at 0.
    worlds_.m_arrWorldEntityList[1].m_nNoPrevWorldItemsNeededToUnlock = 2;
    EXPECT_EQ(port.fillDescription(801, "$X$ more", 1), "0 more");
}

}  // namespace
}  // namespace nomzo
