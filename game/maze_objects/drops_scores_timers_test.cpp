/*
 * Runs the drop, score and timer displays in a small maze. Scores and drops are made through their
 * Add functions and checked for place, content and end, and a score is also saved and restored in
 * a new round. The timer's number and colour are checked through LookFor, which takes all its
 * input as arguments and needs no level clock.
 */
#include "game/maze_objects/drops_scores_timers.h"

#include <gtest/gtest.h>

#include "game/maze_objects/testing/maze_objects_test_fixture.h"
#include "game/progression/item_simple.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;

class DropsScoresTimersTest : public MazeObjectsTest {
protected:
    DropsScoresTimersTest() { UseMaze({"#######", "#     #", "#  d  #", "#     #", "#######"}); }
    // The settings are static and outlive a test, and the drop test installs lambdas that refer to
    // its local variable. Clearing them keeps a later test from calling into a variable that is
    // gone.
    ~DropsScoresTimersTest() override { DropReward::SetItemSettingsAccess({}); }
};

TEST_F(DropsScoresTimersTest, FloatingScoreShowsItsNumberForItsTimeThenGoes) {
    auto* score = dynamic_cast<InteractiveScore*>(
        InteractiveScore::AddInteractiveScore(INTERACTIVE_SCORE_GHOST, 400, 2.5f, 3.5f));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->pText->text, "400");
    EXPECT_EQ(score->position(), (kiln::Vec2{2.5f, 3.5f}));
    const float shown = score->hideTimer();
    ASSERT_GT(shown, 0.0f);

    // Saved half way, it comes back with the time it had left.
    Step(static_cast<int>(shown * 30.0f));
    // Copied by value, because the round that holds this score is replaced before the record is
    // used.
    const InteractiveObjectRMSData saved = score->PrepareForSave();
    EXPECT_LT(saved.m_fHideTimer, shown);
    NewRound();
    auto* restored =
        dynamic_cast<InteractiveScore*>(manager_->AddInteractiveObject(saved.m_type, -1));
    ASSERT_NE(restored, nullptr);
    restored->LoadFromSave(saved);
    EXPECT_EQ(restored->pText->text, "400");
    EXPECT_FLOAT_EQ(restored->hideTimer(), saved.m_fHideTimer);

    // The cast to int drops a part of a step, so two more are added to make sure that the
    // remaining time runs out.
    Step(static_cast<int>(shown * 30.0f) + 2);
    EXPECT_TRUE(restored->markedToDestroy() ||
                manager_->FindObjectByUniqueID(restored->uniqueID()) == nullptr);
    EXPECT_FALSE(restored->pCanvas->activeSelf());
}

TEST_F(DropsScoresTimersTest, ScoreOfAnotherKindShowsNothingAndVanishesAtOnce) {
    auto* score = dynamic_cast<InteractiveScore*>(
        InteractiveScore::AddInteractiveScore(INTERACTIVE_SCORE_FRUIT, 100, 1.5f, 1.5f));
    ASSERT_NE(score, nullptr);
    // The object must first be made with a score kind to get the right class. FRUIT then clears
    // the text and sets the hide time to zero, so a single step removes it.
    score->SetProprieties(FRUIT, 100, 1.5f, 1.5f);
    EXPECT_TRUE(score->pText->text.empty());
    Step();
    EXPECT_EQ(manager_->FindObjectByUniqueID(score->uniqueID()), nullptr);
}

TEST_F(DropsScoresTimersTest, TimerShowsWholeSecondsAndBlinksRedInTheLastTen) {
    struct Case {
        EInteractiveObjectType kind;
        float timer;
        float perSecond;
        bool atEnd;
        int shown;
        kiln::Color color;
    };
    const kiln::Color red{1, 0, 0, 1};
    const Case cases[] = {
        {TIMER, 9.5f, 0, false, 9, kiln::Color::Clear()},
        {TIMER, 9.3f, 0, false, 9, red},
        {TIMER, 10.7f, 0, false, 10, red},
        {TIMER, 11.2f, 0, false, 11, kiln::Color::White()},
        {TIMER, 9.5f, 0, true, 9, kiln::Color::White()},
        {BONUS_TIME, 3.75f, 20, false, 75, kiln::Color::White()},
    };
    for (const Case& c : cases) {
        const InteractiveTimer::Look look =
            InteractiveTimer::LookFor(c.kind, c.timer, c.perSecond, c.atEnd);
        EXPECT_EQ(look.shown, c.shown) << c.timer;
        EXPECT_EQ(look.color, c.color) << c.timer;
    }
}

TEST_F(DropsScoresTimersTest, DropShowsOnlyForAnItemWithAPictureAndAKind) {
    const ItemSimple life{EItemType::INGAME_ITEM, 1, 1};
    // No settings are installed yet, so even an item of an accepted type gives no drop.
    EXPECT_EQ(DropReward::AddInteractiveDropReward(life, 2.5f, 2.5f), nullptr);

    DropReward::ItemLook look;
    look.spriteAssocIngameReward = kiln::AssetDatabase::Main().Find<kiln::Sprite>("mo_drop_glow");
    look.interactivObjectType = DROP_REWARD__INGAME_LIFE;
    // Both lookups are needed: the first gives the kind to make, the second is asked by Init. They
    // capture `look` by reference, so removing its picture below changes their answer without
    // installing them again.
    DropReward::SetItemSettingsAccess(
        {[&](const ItemSimple&) { return std::optional(look); },
         [&](EInteractiveObjectType) { return std::optional(look); }});
    InteractiveObject* drop = DropReward::AddInteractiveDropReward(life, 2.5f, 2.5f);
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->position(), (kiln::Vec2{2.5f, 3.5f}));
    // The settings would offer a picture for this item too; it is refused by its type before they
    // are asked.
    EXPECT_EQ(DropReward::AddInteractiveDropReward({EItemType::MAZE, 1, 1}, 0, 0), nullptr);

    look.spriteAssocIngameReward = {};
    EXPECT_EQ(DropReward::AddInteractiveDropReward(life, 2.5f, 2.5f), nullptr);
}

}  // namespace
}  // namespace nomzo::testing
