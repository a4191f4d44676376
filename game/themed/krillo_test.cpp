#include "game/themed/krillo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/ghosts/ghost_tuning.h"
#include "game/actors/ghosts/ghosts_manager.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/maze/stage_maze_tile.h"
#include "game/round_model/model/round_access.h"
#include "game/themed/testing/themed_test_fixture.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using BugState = EKrilloState;

// 'K' the spawner (on a pellet, as a shipped maze would place it).
const ThemedLetters kKrilloLetters{{'K', {PELLET, QUILLO_KRILLO_TRIGGER}}};

// Pellets all round an inner block; the spawner in the bottom corridor.
const std::vector<std::string> kLoop{
    "#########",  // 0
    "#.......#",  // 1
    "#.#####.#",  // 2
    "#...K...#",  // 3
    "#########",  // 4
};

class KrilloTest : public ThemedTest {
protected:
    KrilloTest() {
        globals_.m_bQuilloKrilloSpawnPelletCountFirst = 25;
        globals_.m_bQuilloKrilloSpawnPelletCount = 10;
        globals_.m_nQuilloKrilloMaxCount = 5;
        globals_.m_fQuilloKrilloBugMoveSpeed = 0.8f;
        globals_.m_fQuilloKrilloGhostMoveSpeed = 0.9f;
        globals_.m_nQuilloKrilloBugPoints = 300;
        globals_.m_nQuilloKrilloGhostPoints = 500;
        globals_.m_nQuilloGorvikGhostPoints = 400;
        globals_.m_fQuilloGorvikShotBlueTime = 4.0f;
    }

    // The loop maze, with the round's logics knowing the maze objects (the
    // level's frightened time reaches the bugs through them).
    void UseKrilloRound(const std::vector<std::string>& rows = kLoop,
                        const ThemedLetters& letters = kKrilloLetters) {
        UseThemedRound(rows, letters);
        logics_->pInteractiveManager = manager_;
    }

    // One eaten pellet through the manager's hook, as the level reports it.
    void EatPellet() {
        level_->SetCrtNumOfPelletsEaten(level_->crtNumOfPelletsEaten() + 1);
        manager_->OnPelletEaten(-1);
    }

    std::vector<Krillo*> Bugs() const {
        std::vector<Krillo*> out;
        for (InteractiveObject* o : manager_->m_interactiveObjectsList) {
            if (o->type() == QUILLO_KRILLO && !o->markedToDestroy()) {
                out.push_back(dynamic_cast<Krillo*>(o));
            }
        }
        return out;
    }

    // A bug made by the spawner on its next due pellet.
    Krillo* SpawnBug() {
        const std::size_t before = Bugs().size();
        for (int i = 0; i < 100 && Bugs().size() == before; ++i) EatPellet();
        return Bugs().size() > before ? Bugs().back() : nullptr;
    }

    // Steps until the bug is in `state`; false if it never gets there (a
    // fixture animation frame lasts half a second).
    bool StepUntil(const Krillo& bug, BugState state, int limit = 4000) {
        for (int i = 0; i < limit && bug.state() != state; ++i) StepAll();
        return bug.state() == state;
    }

    // A bug that ate `ghost` and walks as a clone.
    Krillo* CloneFrom(Ghost& ghost) {
        Krillo* bug = SpawnBug();
        if (!bug) return nullptr;
        bug->SetHuntedGhostID(ghost.uniqueID());
        bug->OnCollidedWithGhost(ghost);
        return StepUntil(*bug, BugState::GHOST) ? bug : nullptr;
    }

    // Nomzo put on the bug, then the manager's box test.
    void MeetNomzo(Nomzo& nomzo, const Krillo& bug) {
        nomzo.transform().SetPosition({bug.position().x, bug.position().y, 0.0f});
        nomzo.SetCrtCellId(bug.crtTileId());
        manager_->CheckDynamicCollisions();
    }
};

TEST_F(KrilloTest, BugsAreDueEverySpacingFromTheFirstCountAndSkippedAtTheMaximum) {
    struct Case {
        int first, every, max;
        std::vector<int> spawnedAt;  // pellet counts (1..40) that made a bug
    };
    const Case cases[] = {
        {25, 10, 5, {5, 15, 25, 35}},
        {10, 20, 5, {10, 30}},
        {25, 10, 2, {5, 15}},  // 25 and 35 due but skipped: two alive
        {5, 0, 5, {}},         // a spacing of 0 or less is off
        {5, -3, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "first " << c.first << " every " << c.every);
        globals_.m_bQuilloKrilloSpawnPelletCountFirst = c.first;
        globals_.m_bQuilloKrilloSpawnPelletCount = c.every;
        globals_.m_nQuilloKrilloMaxCount = c.max;
        UseKrilloRound();
        std::vector<int> spawnedAt;
        for (int n = 1; n <= 40; ++n) {
            const std::size_t before = Bugs().size();
            EatPellet();
            if (Bugs().size() > before) spawnedAt.push_back(n);
        }
        EXPECT_EQ(spawnedAt, c.spawnedAt);
        EXPECT_EQ(KrilloSpawner::GetKrilloCount(), static_cast<int>(c.spawnedAt.size()));
    }

    // Room again below the maximum: the next due count makes a bug.
    globals_.m_bQuilloKrilloSpawnPelletCountFirst = 25;
    globals_.m_bQuilloKrilloSpawnPelletCount = 10;
    globals_.m_nQuilloKrilloMaxCount = 2;
    UseKrilloRound();
    ASSERT_NE(SpawnBug(), nullptr);
    ASSERT_NE(SpawnBug(), nullptr);
    Nomzo* nomzo = AddNomzo(1, 1);
    MeetNomzo(*nomzo, *Bugs().front());
    EXPECT_EQ(KrilloSpawner::GetKrilloCount(), 1);
    for (int i = 0; i < 10; ++i) EatPellet();  // 25 pellets: due again
    EXPECT_EQ(Bugs().size(), 2u);
}

TEST_F(KrilloTest, ABugAppearsOnlyOnAFurnishedInnerTile) {
    UseKrilloRound();
    Krillo* bug = SpawnBug();
    ASSERT_NE(bug, nullptr);
    int row = -1, col = -1;
    maze_->GetTileRowColumn(bug->parentMapCellId(), row, col);
    EXPECT_TRUE(row > 0 && row < 4 && col > 0 && col < 8);
    EXPECT_EQ(bug->state(), BugState::FLY);
    EXPECT_TRUE(bug->ignoreBlockers());

    // A tile blocked in the round (a wall, Hubbo, a stone) takes no bug,
    // though the loaded maze calls it walkable.
    UseKrilloRound();
    const int open = maze_->GetTileIdx(1, 4);
    for (int r = 1; r < 4; ++r) {
        for (int c = 1; c < 8; ++c) {
            const int tile = maze_->GetTileIdx(r, c);
            if (tile != open && stageMaze_->GetTileType(tile) == ETileType::WALKABLE) {
                stageMaze_->SetTileType(tile, ETileType::RUNTIME_BLOCKER);
            }
        }
    }
    Krillo* walled = SpawnBug();
    ASSERT_NE(walled, nullptr);
    EXPECT_EQ(walled->parentMapCellId(), open);

    // Power pellets alone furnish no tile: with no spawn tile no bug is made.
    UseThemedRound(
        {
            "#########",  // 0
            "#ooooooo#",  // 1
            "#o#####o#",  // 2
            "#oooKooo#",  // 3
            "#########",  // 4
        },
        {{'K', {QUILLO_KRILLO_TRIGGER}}});
    logics_->pInteractiveManager = manager_;
    for (int i = 0; i < 40; ++i) EatPellet();
    EXPECT_TRUE(Bugs().empty());
    EXPECT_EQ(KrilloSpawner::GetKrilloCount(), 0);
}

TEST_F(KrilloTest, AFlyingBugIsEatenByTheBoxTestNeverThroughItsSpawnTile) {
    UseKrilloRound();
    Nomzo* nomzo = AddNomzo(1, 1);
    Krillo* bug = SpawnBug();
    ASSERT_NE(bug, nullptr);
    const int spawnTile = bug->parentMapCellId();
    // The bug flies off; Nomzo entering the tile it appeared on meets nothing.
    bug->SetPosition(Centre(1, 7) == bug->position() ? Centre(1, 1) : Centre(1, 7));
    PlaceNomzo(*nomzo, -1, -1);
    nomzo->SetCrtCellId(spawnTile);
    ASSERT_NE(round_access::Tile(spawnTile), nullptr);
    round_access::Tile(spawnTile)->OnNomzoEnteredMe();
    EXPECT_FALSE(bug->markedToDestroy());

    const int score = Score();
    MeetNomzo(*nomzo, *bug);
    EXPECT_TRUE(bug->markedToDestroy());
    EXPECT_EQ(Score() - score, 300);
    EXPECT_EQ(KrilloSpawner::GetKrilloCount(), 0);
}

TEST_F(KrilloTest, ABugPassesGhostsItDoesNotHuntAndPicksNewPreyWhenItsGhostDies) {
    UseKrilloRound();
    Ghost* hunted = GhostAt(EGhostID::DRAVO, 1, 2);
    Ghost* other = GhostAt(EGhostID::KEMMO, 1, 6);
    ASSERT_TRUE(hunted && other);
    Krillo* bug = SpawnBug();
    ASSERT_NE(bug, nullptr);
    bug->SetHuntedGhostID(hunted->uniqueID());

    EXPECT_FALSE(bug->OnCollidedWithGhost(*other));
    EXPECT_EQ(bug->state(), BugState::FLY);
    EXPECT_NE(other->crtState(), Ghost::EState::DEAD);
    EXPECT_EQ(bug->eCollidedWithGhost(), EGhostID::NULL_) << "keeps reacting to ghosts";

    hunted->KillMe(false);
    ASSERT_EQ(hunted->crtState(), Ghost::EState::DEAD);
    bug->GetWantedTargetToReach();
    EXPECT_EQ(bug->huntedGhostID(), other->uniqueID());

    // With every ghost dead it wanders.
    other->KillMe(false);
    bug->GetWantedTargetToReach();
    EXPECT_EQ(bug->huntedGhostID(), -1);
}

TEST_F(KrilloTest, ABugEatsItsGhostTransformsAndKillsNomzoAsAClone) {
    UseKrilloRound();
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 1, 2);
    ASSERT_NE(ghost, nullptr);
    Krillo* bug = SpawnBug();
    ASSERT_NE(bug, nullptr);
    bug->SetHuntedGhostID(ghost->uniqueID());
    EXPECT_FALSE(bug->OnCollidedWithGhost(*ghost));
    EXPECT_EQ(ghost->crtState(), Ghost::EState::DEAD);
    StepAll();
    EXPECT_EQ(bug->state(), BugState::EAT);
    EXPECT_EQ(bug->GetCurrentSpeed(), 0.0f);
    // Touched while eating: nothing happens, and the touch does not stop it
    // from meeting Nomzo later.
    Nomzo* nomzo = AddNomzo(1, 1);
    MeetNomzo(*nomzo, *bug);
    EXPECT_FALSE(bug->markedToDestroy());
    EXPECT_NE(nomzo->GetCurrentStateType(), NomzoStatesManager::EStateTypes::DYING);
    PlaceNomzo(*nomzo, -1, -1);
    ASSERT_TRUE(StepUntil(*bug, BugState::TRANSFORM));
    ASSERT_TRUE(StepUntil(*bug, BugState::GHOST));
    EXPECT_FALSE(bug->ignoreBlockers()) << "a clone obeys the ghosts' markers";
    EXPECT_EQ(
        bug->m_eNormalLayer,
        static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_KRILLO_GHOST) + 2 * bug->m_nZOrderLayer);
    EXPECT_EQ(bug->GetStateName(static_cast<int>(BugState::GHOST)).rfind("clone_walk_", 0), 0u);

    MeetNomzo(*nomzo, *bug);
    EXPECT_EQ(nomzo->GetCurrentStateType(), NomzoStatesManager::EStateTypes::DYING);
    EXPECT_FALSE(bug->markedToDestroy());
}

TEST_F(KrilloTest, FrightenedClonesScoreByWhatFrightenedThem) {
    struct Case {
        bool gorvikFirst, blueTime;
        BugState expected;
        int points;
    };
    const Case cases[] = {
        {true, false, BugState::GHOST_FRIGHTENED_GORVIK, 400},
        {false, true, BugState::GHOST_FRIGHTENED, 500},
        // Frightened time overrides a Gorvik fright and scores as its own.
        {true, true, BugState::GHOST_FRIGHTENED, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "gorvik " << c.gorvikFirst << " blue " << c.blueTime);
        UseKrilloRound();
        Ghost* ghost = GhostAt(EGhostID::DRAVO, 1, 2);
        ASSERT_NE(ghost, nullptr);
        Krillo* bug = CloneFrom(*ghost);
        ASSERT_NE(bug, nullptr);
        if (c.gorvikFirst) bug->SetFrightened(EGhostState::FRIGHTENED_GORVIK, true);
        StepAll();
        if (c.blueTime) {
            level_->StartBlueTime(6.0f);
            StepAll();
            // A clone in frightened time ignores a Gorvik fright.
            bug->SetFrightened(EGhostState::FRIGHTENED_GORVIK, true);
            StepAll();
        }
        EXPECT_EQ(bug->state(), c.expected);
        EXPECT_GT(bug->fBlueTotalTimer(), 0.0f);
        Nomzo* nomzo = AddNomzo(1, 1);
        const int score = Score();
        MeetNomzo(*nomzo, *bug);
        EXPECT_TRUE(bug->markedToDestroy());
        EXPECT_EQ(Score() - score, c.points);
        EXPECT_TRUE(ghosts_->IsGhostDeathFreezeOn());
        EXPECT_EQ(KrilloSpawner::GetKrilloCount(), 0);
    }
}

TEST_F(KrilloTest, TheCountdownStopsInAGhostDeathFreezeWhileTheBlinkGoesOn) {
    UseKrilloRound();
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 1, 2);
    ASSERT_NE(ghost, nullptr);
    Krillo* bug = CloneFrom(*ghost);
    ASSERT_NE(bug, nullptr);
    bug->SetFrightened(EGhostState::FRIGHTENED_GORVIK, true);
    StepAll();
    // Inside the blink window: the ghosts' standing threshold, with no round
    // data to scale it.
    GameplayDataManager* data = GameplayDataManager::Current();
    GameplayDataManager::SetCurrent(nullptr);
    GhostTuning::Get().ghostTimeBlinkInBlueTime = 2.0f;
    bug->SetBlueTotalTimer(0.5f);
    ghosts_->SetTimerGhostDeath(EGhostState::FRIGHTENED);
    EXPECT_TRUE(ghosts_->IsGhostDeathFreezeOn());
    std::vector<int> seen;
    for (int i = 0; i < 30; ++i) {
        bug->StepUpdate(1.0f / 60.0f, 1.0f / 60.0f);
        seen.push_back(bug->crtAnimState());
    }
    EXPECT_FLOAT_EQ(bug->fBlueTotalTimer(), 0.5f);
    EXPECT_NE(std::find(seen.begin(), seen.end(),
                        static_cast<int>(BugState::GHOST_FRIGHTENED_GORVIK_END)),
              seen.end());
    EXPECT_NE(
        std::find(seen.begin(), seen.end(), static_cast<int>(BugState::GHOST_FRIGHTENED_GORVIK)),
        seen.end());
    GameplayDataManager::SetCurrent(data);

    // Out of time: a clone again.
    bug->SetBlueTotalTimer(0.0f);
    StepAll(2);
    EXPECT_EQ(bug->state(), BugState::GHOST);
}

TEST_F(KrilloTest, BugsKeepTheirSlotsUnderTheirRestoredIdsAndSpawningGoesOn) {
    globals_.m_nQuilloKrilloMaxCount = 2;
    UseKrilloRound();
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 1, 2);
    ASSERT_NE(ghost, nullptr);
    ASSERT_NE(SpawnBug(), nullptr);
    ASSERT_NE(CloneFrom(*ghost), nullptr);
    const int eaten = level_->crtNumOfPelletsEaten();
    SaveAndResume();
    logics_->pInteractiveManager = manager_;
    level_->SetCrtNumOfPelletsEaten(eaten);

    std::vector<Krillo*> bugs = Bugs();
    ASSERT_EQ(bugs.size(), 2u);
    const auto& table = ThemedRoundContext::Get().s_arrKrilloValues;
    ASSERT_TRUE(table.has_value());
    for (const Krillo* bug : bugs) {
        EXPECT_NE(std::find(table->begin(), table->end(), bug->uniqueID()), table->end())
            << "bug " << bug->uniqueID();
    }
    EXPECT_TRUE(bugs[0]->ignoreBlockers()) << "a flying bug";
    EXPECT_FALSE(bugs[1]->ignoreBlockers()) << "a clone";

    // Eating the flying bug frees its slot: the next due count makes another.
    Nomzo* nomzo = AddNomzo(1, 1);
    MeetNomzo(*nomzo, *bugs[0]);
    EXPECT_EQ(KrilloSpawner::GetKrilloCount(), 1);
    EXPECT_NE(SpawnBug(), nullptr);
    EXPECT_EQ(KrilloSpawner::GetKrilloCount(), 2);
}

}  // namespace
}  // namespace nomzo::testing
