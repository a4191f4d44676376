/*
 * Plays the digger and his gem on small drawn mazes and checks states, counters, timers and tiles
 * after stepping the round. The fixture's constructor shortens the tuning values so that three
 * pellets and about a second of play are enough. The tests cover the whole cycle from counting to
 * gem, the tile rule on its own, the gem's two ways out, and a save and restore in the middle of
 * both.
 */
#include "game/themed/skarn.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/themed/testing/themed_test_fixture.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using SkarnState = Skarn::ESkarnState;
using GemState = SkarnGem::EGemState;

// 'K' Skarn on a bare road tile.
const ThemedLetters kSkarnLetters{{'K', {QUILLO_SKARN}}};

class SkarnTest : public ThemedTest {
protected:
    // The blinking time is half the gem's duration, so both idle states last long enough to be
    // seen. The frightened time of 6 differs from the gem's own duration, so a mix-up of the two
    // would show.
    SkarnTest() {
        globals_.m_nQuilloSkarnSpawnPelletCount = 3;
        globals_.m_fQuilloSkarnGemDuration = 1.0f;
        globals_.m_fQuilloSkarnGemBlinkingDuration = 0.5f;
        globals_.m_fQuilloSkarnGemEffectBlueTime = 6.0f;
    }

    template <typename T, typename State>
    bool StepUntil(const T& o, State state, int limit = 12000) {
        // The state is tested before each step, so a state already reached costs no step. The
        // limit makes a state that never comes fail the test instead of hanging it.
        for (int i = 0; i < limit && !o.IsInState(state); ++i) StepAll();
        return o.IsInState(state);
    }

    // An object of the kind on the tile that is not on its way out.
    InteractiveObject* LiveOn(int row, int col, EInteractiveObjectType kind) const {
        // A gem may still be found on its tile after it was marked for destruction; here that
        // counts as gone.
        InteractiveObject* o = ObjectOn(Tile(row, col), kind);
        return o && !o->markedToDestroy() ? o : nullptr;
    }

    // Goes through the manager and then steps once, so the round has already acted on the emptied
    // tile when this returns. A failed assertion leaves only this helper, not the test that called
    // it.
    void Eat(int row, int col) {
        InteractiveObject* pellet = ObjectOn(Tile(row, col), PELLET);
        ASSERT_NE(pellet, nullptr);
        manager_->DestroyInteractiveObject(*pellet);
        StepAll();
    }
};

// The bottom road is bare and the letter stands on bare road, so the row of pellets alone can
// offer him a tile.
TEST_F(SkarnTest, HeCountsOnlyWhileHiddenWaitsForAnEmptiedPathAndLeavesAGem) {
    UseThemedRound(
        {
            "#########",  // 0
            "#K.....o#",  // 1
            "# ##### #",  // 2
            "#       #",  // 3
            "#########",  // 4
        },
        kSkarnLetters);
    auto* skarn = First<Skarn>(QUILLO_SKARN);
    ASSERT_NE(skarn, nullptr);
    EXPECT_TRUE(skarn->IsInState(SkarnState::HIDDEN));
    // Enough pellets, but every furnished path still holds its pellet: he
    // stays hidden and asks again on each step.
    for (int i = 0; i < 3; ++i) manager_->OnPelletEaten(-1);
    // Three is exactly the threshold, so the count is not what holds him back in the steps that
    // follow.
    EXPECT_EQ(skarn->pelletsCounter(), 3);
    StepAll(5);
    EXPECT_TRUE(skarn->IsInState(SkarnState::HIDDEN));
    EXPECT_EQ(skarn->parentMapCellId(), Tile(1, 1));

    Eat(1, 4);
    // The small limit proves that the search is repeated on each step: he needs no further pellet
    // once a tile is free.
    ASSERT_TRUE(StepUntil(*skarn, SkarnState::DIG_OUT, 2));
    EXPECT_EQ(skarn->parentMapCellId(), Tile(1, 4)) << "the only emptied path";
    EXPECT_EQ(ObjectOn(Tile(1, 1), QUILLO_SKARN), nullptr) << "he left his old tile";
    EXPECT_EQ(skarn->pelletsCounter(), 0);

    // Pellets eaten while he is out never count.
    for (int i = 0; i < 5; ++i) {
        // Five pellets would pass the threshold of three if they counted. The steps between them
        // spread them over his time outside.
        manager_->OnPelletEaten(-1);
        StepAll(4);
    }
    EXPECT_EQ(skarn->pelletsCounter(), 0);
    ASSERT_TRUE(StepUntil(*skarn, SkarnState::HIDDEN));
    EXPECT_EQ(skarn->pelletsCounter(), 0);
    auto* gem = dynamic_cast<SkarnGem*>(ObjectOn(Tile(1, 4), QUILLO_SKARN_GEM));
    ASSERT_NE(gem, nullptr) << "a gem on his dig-out tile";
    EXPECT_EQ(skarn->parentMapCellId(), Tile(1, 4)) << "hidden on his last tile";
    // Counting takes up again as soon as he is hidden, from 0 to 1.
    manager_->OnPelletEaten(-1);
    EXPECT_EQ(skarn->pelletsCounter(), 1);
}

// Calls the static rule directly, so it depends neither on his count nor on the random pick.
TEST_F(SkarnTest, HisTileIsAnEmptiedInteriorPathNeverBesideAGemOrFruit) {
    UseThemedRound(
        {
            "#######",  // 0
            "#.....#",  // 1
            "#.....#",  // 2
            "#.....#",  // 3
            "#  K  #",  // 4
            "#######",  // 5
        },
        kSkarnLetters);
    Eat(2, 2);
    EXPECT_TRUE(Skarn::IsDigOutTile(Tile(2, 2))) << "beside pellets is allowed";
    EXPECT_FALSE(Skarn::IsDigOutTile(Tile(2, 3))) << "still holds its pellet";
    EXPECT_FALSE(Skarn::IsDigOutTile(Tile(4, 2))) << "never furnished";
    EXPECT_FALSE(Skarn::IsDigOutTile(Tile(4, 3))) << "holds Skarn";
    EXPECT_FALSE(Skarn::IsDigOutTile(Tile(0, 2))) << "outer ring";

    // The gem goes on the tile right above the emptied one. No step follows, so the rule must
    // answer from what the maze holds at this moment.
    ASSERT_NE(manager_->AddInteractiveObject(QUILLO_SKARN_GEM, Tile(1, 2)), nullptr);
    EXPECT_FALSE(Skarn::IsDigOutTile(Tile(2, 2))) << "beside a gem";
    ObjectOn(Tile(1, 2), QUILLO_SKARN_GEM)->OnCollidedWithNomzo();
    EXPECT_TRUE(Skarn::IsDigOutTile(Tile(2, 2))) << "the eaten gem is gone";

    // The same tile has just passed, so the fruit below it is the only reason left to refuse it.
    ASSERT_NE(manager_->AddInteractiveObject(FRUIT, Tile(3, 2)), nullptr);
    EXPECT_FALSE(Skarn::IsDigOutTile(Tile(2, 2))) << "beside a fruit";
}

TEST_F(SkarnTest, AGemBlinksThenExpiresAndWhenEatenRestartsFrightenedTime) {
    UseThemedRound({
        "#######",  // 0
        "#     #",  // 1
        "#######",  // 2
    });
    auto* gem =
        dynamic_cast<SkarnGem*>(manager_->AddInteractiveObject(QUILLO_SKARN_GEM, Tile(1, 2)));
    ASSERT_NE(gem, nullptr);
    EXPECT_TRUE(gem->IsInState(GemState::GEM_POP_OUT));
    EXPECT_FLOAT_EQ(gem->liveTimer(), 1.0f);
    ASSERT_TRUE(StepUntil(*gem, GemState::GEM_IDLE));
    // The tolerance is one step of 1/60 second plus rounding, as the step that enters idle may
    // already take its share of the timer.
    EXPECT_NEAR(gem->liveTimer(), 1.0f, 1.0f / 60.0f + 1e-4f) << "the pop-out does not count";
    // Half a second of life is about 30 steps, so 60 leaves room without hiding a timer that runs
    // far too slowly.
    ASSERT_TRUE(StepUntil(*gem, GemState::GEM_IDLE_BLINK, 60));
    EXPECT_LE(gem->liveTimer(), 0.5f);
    // The lower bound shows that blinking began close to the 0.5 mark and not well after it.
    EXPECT_GT(gem->liveTimer(), 0.4f);
    ASSERT_TRUE(StepUntil(*gem, GemState::GEM_DISAPPEAR, 60));
    // The disappear animation has to end before the gem is marked, hence the further steps.
    for (int i = 0; i < 6000 && LiveOn(1, 2, QUILLO_SKARN_GEM); ++i) StepAll();
    EXPECT_EQ(LiveOn(1, 2, QUILLO_SKARN_GEM), nullptr) << "gone by itself";

    // Eaten during frightened time: it starts again with the gem's length.
    GameplayDataManager::SetGameplayGlobalsOverride(
        std::make_shared<GameplayGlobalsData>(WholeGlobals()));
    EXPECT_FALSE(logics_->m_pGameplayDataManager->PrepareFrom(
        nullptr, ESpeedDifficultyID::SPEED_ORIGINAL, 0));
    auto* eaten = manager_->AddInteractiveObject(QUILLO_SKARN_GEM, Tile(1, 4));
    ASSERT_NE(eaten, nullptr);
    // Some frightened time is left on purpose: the result must be 6.0, not 7.5, so the gem
    // replaces the rest and does not add to it.
    level_->SetBlueTimeTimer(1.5f);
    EXPECT_TRUE(eaten->OnCollidedWithNomzo());
    EXPECT_FLOAT_EQ(level_->blueTimeTimer(), 6.0f);
    EXPECT_TRUE(eaten->markedToDestroy());
    EXPECT_EQ(LiveOn(1, 4, QUILLO_SKARN_GEM), nullptr);
    // The override is static and would otherwise reach into later tests.
    GameplayDataManager::SetGameplayGlobalsOverride(nullptr);
}

TEST_F(SkarnTest, HisCountAndAGemsTimeSurviveASaveAndRestore) {
    UseThemedRound(
        {
            "#########",  // 0
            "#K.....o#",  // 1
            "# ##### #",  // 2
            "#       #",  // 3
            "#########",  // 4
        },
        kSkarnLetters);
    // Two pellets stay below the threshold of three, so he is still hidden, with a count other
    // than 0, when the round is saved.
    manager_->OnPelletEaten(-1);
    manager_->OnPelletEaten(-1);
    auto* gem =
        dynamic_cast<SkarnGem*>(manager_->AddInteractiveObject(QUILLO_SKARN_GEM, Tile(3, 4)));
    ASSERT_NE(gem, nullptr);
    ASSERT_TRUE(StepUntil(*gem, GemState::GEM_IDLE));
    // Ten more steps bring the timer to roughly 0.8: neither the full duration nor yet blinking,
    // so a timer started afresh would be noticed.
    StepAll(10);
    const float left = gem->liveTimer();
    SaveAndResume();
    // Both objects are looked up again, since the checks must read the resumed round and not the
    // objects from before the save.
    auto* skarn = First<Skarn>(QUILLO_SKARN);
    gem = First<SkarnGem>(QUILLO_SKARN_GEM);
    ASSERT_TRUE(skarn && gem);
    EXPECT_EQ(skarn->pelletsCounter(), 2);
    EXPECT_EQ(skarn->parentMapCellId(), Tile(1, 1));
    EXPECT_EQ(gem->parentMapCellId(), Tile(3, 4));
    EXPECT_TRUE(gem->IsInState(GemState::GEM_IDLE));
    EXPECT_FLOAT_EQ(gem->liveTimer(), left);
}

}  // namespace
}  // namespace nomzo::testing
