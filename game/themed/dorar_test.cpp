/*
 * Checks where and when the animals drop, how a drop ages and is eaten, and how eating one freezes
 * the round. Most tests build the small kYard maze, place objects by row and column and advance
 * the clock with StepAll. The freeze tests also call UseLevelStep and drive the level through
 * LevelSeconds, since the freeze and the frightened time live in the level and not in the drops.
 * Expected values follow from the tuning set in the fixture's constructor, so a change there
 * shifts the numbers in the tests.
 */
#include "game/themed/dorar.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/maze/stage_maze_tile.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_types.h"
#include "game/themed/testing/themed_test_fixture.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using DropState = BunnyPancake::EAnimState;

// 'R' the bunny (a rabbit), 'C' the cat, 'P' the bunny on a pellet.
const ThemedLetters kDorarLetters{
    {'R', {QUILLO_BUNNY}}, {'C', {QUILLO_CAT}}, {'P', {PELLET, QUILLO_BUNNY}}};

// A ring road outside the drop band and a room inside it.
const std::vector<std::string> kYard{
    "###########",  // 0
    "#         #",  // 1
    "# ####### #",  // 2
    "# # . H # #",  // 3
    "# #     # #",  // 4
    "# #     # #",  // 5
    "# ####### #",  // 6
    "#         #",  // 7
    "###########",  // 8
};

// Fixes the tuning for all tests below. The effect values differ between bunny and cat, so a test
// can tell from a number whose values were used: 6 seconds of frightened time for a pancake, 4 for
// a milkshake.
class DorarTest : public ThemedTest {
protected:
    DorarTest() {
        // With no speed the animals stay on their start tile, so a test knows which tile a drop
        // must land on.
        globals_.m_fQuilloBunnySpeed = 0.0f;
        globals_.m_fQuilloCatSpeed = 0.0f;
        globals_.m_fQuilloBunnyCooldown = 3.0f;
        globals_.m_fQuilloCatCooldown = 3.0f;
        globals_.m_fQuilloBunnyPancakeDuration = 10.0f;
        globals_.m_fQuilloBunnyPancakeBlinkingDuration = 2.0f;
        globals_.m_fQuilloBunnyPancakeEffectBlueTime = 6.0f;
        globals_.m_fQuilloBunnyNomzoResizeTime = 1.0f;
        globals_.m_fQuilloBunnyNomzoMaxScale = 1.5f;
        globals_.m_fQuilloCatMilkshakeDuration = 10.0f;
        globals_.m_fQuilloCatMilkshakeBlinkingDuration = 2.0f;
        globals_.m_fQuilloCatMilkshakeEffectBlueTime = 4.0f;
        globals_.m_fQuilloCatNomzoResizeTime = 0.5f;
        globals_.m_fQuilloCatNomzoMaxScale = 1.3f;
    }
    // The override is set through a static call and is not tied to this object; left in place, it
    // would still be set when a later test in the same process starts.
    ~DorarTest() override { GameplayDataManager::SetGameplayGlobalsOverride(nullptr); }

    // Wires the round object as the level step wants it, with this test's
    // tuning in the round's data.
    void UseLevelStep() {
        // Goes in before the round's data is prepared, so that the data is built with it.
        GameplayDataManager::SetGameplayGlobalsOverride(
            std::make_shared<GameplayGlobalsData>(WholeGlobals()));
        EXPECT_FALSE(logics_->m_pGameplayDataManager->PrepareFrom(
            nullptr, ESpeedDifficultyID::SPEED_ORIGINAL, 0));
        // The ring road is walled off from the room, so this Nomzo stays away from the drops and
        // just Eat makes one count as eaten.
        nomzo_ = AddNomzo(1, 1);
        logics_->pNomzo = nomzo_;
        logics_->pStageMaze = stageMaze_;
        logics_->pInteractiveManager = manager_;
    }
    // Runs the level at 60 steps a second. The small margin keeps rounding in the summed time from
    // adding a step: 0.5 gives 30 steps, and 0 gives none.
    void LevelSeconds(float seconds) {
        const float dt = 1.0f / 60.0f;
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) level_->StepUpdate(dt, dt);
    }
    // Calls the collision directly, without moving Nomzo. A failed ASSERT leaves this helper
    // alone; the calling test goes on.
    void Eat(EInteractiveObjectType kind, int row, int col) {
        InteractiveObject* drop = manager_->AddInteractiveObject(kind, Tile(row, col));
        ASSERT_NE(drop, nullptr);
        EXPECT_TRUE(drop->OnCollidedWithNomzo());
    }
    // Finds a live drop of either kind. One marked for destruction counts as gone, and an empty
    // tile gives null through the cast.
    BunnyPancake* DropOn(int row, int col) const {
        for (EInteractiveObjectType kind : {QUILLO_BUNNY_PANCAKE, QUILLO_CAT_MILKSHAKE}) {
            if (auto* drop = dynamic_cast<BunnyPancake*>(ObjectOn(Tile(row, col), kind));
                drop && !drop->markedToDestroy()) {
                return drop;
            }
        }
        return nullptr;
    }

    // Set by UseLevelStep and null in tests that don't call it.
    Nomzo* nomzo_ = nullptr;
};

TEST_F(DorarTest, ADropNeedsAnEmptyPathInsideTheBandAwayFromFruitAndDrops) {
    UseThemedRound(kYard, kDorarLetters);
    // The drop and the fruit lie in the two lower corners of the room, so each has two free tiles
    // beside it to test: one above and one to the side.
    ASSERT_NE(manager_->AddInteractiveObject(QUILLO_BUNNY_PANCAKE, Tile(5, 3)), nullptr);
    ASSERT_NE(manager_->AddInteractiveObject(FRUIT, Tile(5, 7)), nullptr);
    struct Case {
        int row, col;
        bool disponible;
        const char* what;
    };
    // The pellet of kYard is at row 3, column 4 and the hiding place at row 3, column 6, so column
    // 5 between them shows that neither bars the tile next to it.
    const Case cases[] = {
        {4, 5, true, "an empty room tile"},
        {3, 5, true, "a pellet or a hiding place beside does not matter"},
        {1, 5, false, "the second row"},
        {4, 1, false, "the second column"},
        {7, 5, false, "the second-last row"},
        {4, 9, false, "the second-last column"},
        {6, 5, false, "a wall"},
        {3, 4, false, "a pellet on it"},
        {3, 6, false, "a hiding place on it"},
        {5, 3, false, "a drop on it"},
        {4, 3, false, "a drop below"},
        {5, 4, false, "a drop to the left"},
        {4, 7, false, "a fruit below"},
        {5, 6, false, "a fruit to the right"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Dorar::IsDisponible(Tile(c.row, c.col)), c.disponible) << c.what;
    }
    // An animal on no tile has -1, which must simply be turned down.
    EXPECT_FALSE(Dorar::IsDisponible(-1));
}

TEST_F(DorarTest, EachAnimalDropsItsOwnKindOnTheFirstFreeTileAfterItsCooldown) {
    struct Case {
        char letter;
        EInteractiveObjectType character, drop;
    };
    for (const Case c : {Case{'P', QUILLO_BUNNY, QUILLO_BUNNY_PANCAKE},
                         Case{'C', QUILLO_CAT, QUILLO_CAT_MILKSHAKE}}) {
        std::vector<std::string> rows = kYard;
        rows[4][5] = c.letter;
        // Both animals start on a pellet here, so 'C' means something else than in kDorarLetters.
        UseThemedRound(rows, {{'P', {PELLET, QUILLO_BUNNY}}, {'C', {PELLET, QUILLO_CAT}}});
        Dorar* animal = First<Dorar>(c.character);
        ASSERT_NE(animal, nullptr);
        // Four seconds at 60 steps each, one second past the cooldown of 3.
        StepAll(4 * 60);
        EXPECT_EQ(DropOn(4, 5), nullptr) << "its tile still holds a pellet";
        EXPECT_GT(animal->dropTimer(), 3.9f) << "the timer keeps growing meanwhile";

        InteractiveObject* pellet = ObjectOn(Tile(4, 5), PELLET);
        ASSERT_NE(pellet, nullptr);
        round_access::Tile(Tile(4, 5))->RemoveContent(pellet);
        pellet->SetMarkedToDestroy(true);
        // One step is enough, because the cooldown ran out while the pellet still lay there.
        StepAll();
        BunnyPancake* drop = DropOn(4, 5);
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(drop->type(), c.drop);
        EXPECT_LT(animal->dropTimer(), 0.1f);
        // The cooldown runs out again, but the first drop has lived just 4 of its 10 seconds and
        // still bars the tile.
        StepAll(4 * 60);
        EXPECT_EQ(ObjectOn(Tile(4, 5), c.drop), drop) << "never a second drop on a drop";
    }
}

TEST_F(DorarTest, ADropBlinksBeforeItGoesAndLeavesItsTileAtTheEnd) {
    UseThemedRound(kYard, kDorarLetters);
    auto* drop = dynamic_cast<BunnyPancake*>(
        manager_->AddInteractiveObject(QUILLO_BUNNY_PANCAKE, Tile(4, 5)));
    ASSERT_NE(drop, nullptr);
    EXPECT_TRUE(drop->IsInState(DropState::IDLE));
    EXPECT_FLOAT_EQ(drop->lifeTimer(), 10.0f);
    // After 7.5 seconds 2.5 are left, still above the blink time of 2. One more second leaves 1.5
    // and the drop blinks; two more use up the rest.
    StepAll(7 * 60 + 30);
    EXPECT_TRUE(drop->IsInState(DropState::IDLE));
    StepAll(60);
    EXPECT_TRUE(drop->IsInState(DropState::BLINK));
    StepAll(2 * 60);
    EXPECT_TRUE(drop->IsInState(DropState::DISSAPPEAR));
    // The end depends on the length of the disappearing animation, so this waits step by step, for
    // 600 steps at most, instead of a fixed time.
    for (int i = 0; i < 600 && DropOn(4, 5); ++i) StepAll();
    EXPECT_EQ(DropOn(4, 5), nullptr);
    // DropOn passes over marked drops, so the tile itself is asked whether it let go.
    EXPECT_FALSE(round_access::Tile(Tile(4, 5))->HasContentOfType(QUILLO_BUNNY_PANCAKE));
}

TEST_F(DorarTest, DropsFreezeTheRoundAroundTheirFrightenedTime) {
    UseThemedRound(kYard, kDorarLetters);
    UseLevelStep();
    using F = EFreezeBy;
    enum class Act { NONE, PANCAKE, MILKSHAKE };
    struct Row {
        const char* what;
        Act act;
        float seconds;
        F cause;
        float freeze;  // -1: no freeze runs
        float blue;    // -1: no frightened time
    };
    // The rows run in order on one round, each starting from the state the last one left, so none
    // can be moved or removed alone. In the third row the remaining 0.5 of the freeze passes
    // first, and just the other half second comes off the frightened time: 6 becomes 5.5. In the
    // seventh, 3.5 seconds of frightened time end within the 3.6, and the last 0.1 comes off the
    // second freeze of 0.5.
    const Row rows[] = {
        {"a pancake with no frightened time freezes", Act::PANCAKE, 0.0f, F::QUILLO_BUNNY_PANCAKE,
         1.0f, 6.0f},
        {"the freeze holds frightened time still", Act::NONE, 0.5f, F::QUILLO_BUNNY_PANCAKE, 0.5f,
         6.0f},
        {"after the freeze frightened time runs", Act::NONE, 1.0f, F::QUILLO_BUNNY_PANCAKE, -1.0f,
         5.5f},
        {"a second pancake restarts it, no freeze", Act::PANCAKE, 0.0f, F::QUILLO_BUNNY_PANCAKE,
         -1.0f, 6.0f},
        {"a milkshake freezes again, the cat's cause", Act::MILKSHAKE, 0.0f,
         F::QUILLO_CAT_MILKSHAKE, 0.5f, 4.0f},
        {"the cat's freeze ends", Act::NONE, 1.0f, F::QUILLO_CAT_MILKSHAKE, -1.0f, 3.5f},
        {"frightened time ends: frozen again to shrink", Act::NONE, 3.6f, F::QUILLO_CAT_MILKSHAKE,
         0.4f, -1.0f},
        {"the second freeze ends with no cause", Act::NONE, 0.5f, F::NONE, -1.0f, -1.0f},
    };
    for (const Row& row : rows) {
        if (row.act == Act::PANCAKE) Eat(QUILLO_BUNNY_PANCAKE, 4, 5);
        if (row.act == Act::MILKSHAKE) Eat(QUILLO_CAT_MILKSHAKE, 4, 6);
        LevelSeconds(row.seconds);
        StepAll(0);
        // The cause outlasts the first freeze: it stays set through the frightened time and is
        // cleared when the second freeze ends.
        EXPECT_EQ(level_->freezeType(), row.cause) << row.what;
        if (row.freeze < 0.0f) {
            EXPECT_LE(level_->freezeAllTimer(), 0.0f) << row.what;
        } else {
            // The tolerance is three steps of a sixtieth of a second.
            EXPECT_NEAR(level_->freezeAllTimer(), row.freeze, 0.05f) << row.what;
        }
        if (row.blue < 0.0f) {
            EXPECT_FALSE(level_->IsBlueTimeOn()) << row.what;
        } else {
            EXPECT_NEAR(level_->blueTimeTimer(), row.blue, 0.05f) << row.what;
        }
    }
}

TEST_F(DorarTest, AFreezeHoldsTheDropTimersAndADeathClearsIt) {
    UseThemedRound(kYard, kDorarLetters);
    UseLevelStep();
    ASSERT_NE(manager_->AddInteractiveObject(QUILLO_BUNNY, Tile(5, 5)), nullptr);
    Dorar* bunny = First<Dorar>(QUILLO_BUNNY);
    auto* lying = dynamic_cast<BunnyPancake*>(
        manager_->AddInteractiveObject(QUILLO_BUNNY_PANCAKE, Tile(3, 3)));
    ASSERT_NE(bunny, nullptr);
    ASSERT_NE(lying, nullptr);
    // Gives both timers a value that is neither fresh nor zero, yet stays below the cooldown of 3,
    // so the bunny drops nothing.
    LevelSeconds(1.0f);
    Eat(QUILLO_BUNNY_PANCAKE, 4, 5);
    const float dropTimer = bunny->dropTimer();
    const float life = lying->lifeTimer();
    // Half of the pancake's freeze of 1 second, so the round is still frozen here and at the
    // restart below.
    LevelSeconds(0.5f);
    EXPECT_FLOAT_EQ(bunny->dropTimer(), dropTimer);
    EXPECT_FLOAT_EQ(lying->lifeTimer(), life);

    level_->RestartAfterNomzoDied();
    EXPECT_EQ(level_->freezeType(), EFreezeBy::NONE);
    EXPECT_LE(level_->freezeAllTimer(), 0.0f);
    EXPECT_FLOAT_EQ(bunny->dropTimer(), 0.0f) << "the reset starts its cooldown again";
}

TEST_F(DorarTest, ARestoredRoundKeepsTheDropTimerAndADropsLife) {
    std::vector<std::string> rows = kYard;
    rows[5][5] = 'R';
    UseThemedRound(rows, kDorarLetters);
    auto* drop = dynamic_cast<BunnyPancake*>(
        manager_->AddInteractiveObject(QUILLO_BUNNY_PANCAKE, Tile(3, 3)));
    ASSERT_NE(drop, nullptr);
    // After 8.5 seconds the drop has about 1.5 left and blinks. The bunny dropped one of its own
    // after 3 seconds and, barred by it since, has a timer of about 5.5.
    StepAll(8 * 60 + 30);
    ASSERT_TRUE(drop->IsInState(DropState::BLINK));
    const float timer = First<Dorar>(QUILLO_BUNNY)->dropTimer();
    const float life = drop->lifeTimer();
    SaveAndResume();
    // Both objects are looked up anew after the resume. Two pancakes exist by now, and the life
    // checked below is that of the one from row 3, not of the bunny's own with about 4.5 left.
    Dorar* bunny = First<Dorar>(QUILLO_BUNNY);
    drop = First<BunnyPancake>(QUILLO_BUNNY_PANCAKE);
    ASSERT_NE(bunny, nullptr);
    ASSERT_NE(drop, nullptr);
    EXPECT_FLOAT_EQ(bunny->dropTimer(), timer);
    EXPECT_FLOAT_EQ(drop->lifeTimer(), life) << "not the fresh life of its Init";
    EXPECT_TRUE(drop->IsInState(DropState::BLINK));
    EXPECT_TRUE(round_access::Tile(Tile(3, 3))->HasContentOfType(QUILLO_BUNNY_PANCAKE));
}

TEST_F(DorarTest, AGlitchedNomzoLeavesAPancakeWhereItLies) {
    UseThemedRound(kYard, kDorarLetters);
    Nomzo* nomzo = AddNomzo(4, 5);
    ASSERT_NE(manager_->AddInteractiveObject(QUILLO_BUNNY_PANCAKE, Tile(4, 5)), nullptr);
    nomzo->statesManager().SetCrtStateType(ENomzoStateType::MOVING);
    nomzo->SetVisibility(true);
    // The glitch lasts longer than the one step that follows, so Nomzo shares the tile with the
    // pancake while still glitched.
    nomzo->m_pNomzoRMSData.m_fGlitchEffectTime = 2.0f;
    StepAll();
    EXPECT_NE(DropOn(4, 5), nullptr);
    nomzo->m_pNomzoRMSData.m_fGlitchEffectTime = 0.0f;
    StepAll();
    EXPECT_EQ(DropOn(4, 5), nullptr) << "eaten once the glitch is over";
}

}  // namespace
}  // namespace nomzo::testing
