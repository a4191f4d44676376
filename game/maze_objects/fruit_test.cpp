/*
 * Runs the round's bonus objects through the interactive manager, from the pellet count that
 * brings them to their end by eating, by timer or by removal, and across a save and resume. The
 * tests share one fixture that sets up stage data, makes it current through global accessors and
 * puts the round record back afterwards. The usual order is to edit the stage data or globals,
 * build the maze, then link a Nomzo, because building the maze links the round without one. Time
 * moves only when a test steps it, sixty steps to the second.
 */
#include "game/maze_objects/fruit.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/actors/nomzo/nomzo.h"
#include "game/actors/nomzo/nomzo_round.h"
#include "game/maze_objects/drops_scores_timers.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/testing/maze_objects_test_fixture.h"
#include "game/online/statistics.h"
#include "game/round/level_manager.h"
#include "game/round_model/data/game_maze_data.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/maze/stage_maze_tile.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_static_rms_data.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;

// Roads with pellets, one bare road tile (3,4), a power pellet alone (1,3)
// and the nest door; the fixed fruit tile is (3,2).
const std::vector<std::string> kFruitMaze = {
    "#########",  // 0
    "#..o....#",  // 1
    "#.#.#.#.#",  // 2
    "#.. dD..#",  // 3
    "#.......#",  // 4
    "#########",  // 5
};

// Owns the data that the global accessors point at. The gameplay data, the round links and the
// sponsor globals are handed out as raw pointers to members, so these must stay alive and in place
// for as long as a test runs.
class FruitTest : public MazeObjectsTest {
protected:
    FruitTest() {
        progress_ = std::make_shared<ProgressInfoData>();
        // The one stage entry must exist before Stage() is called or its address is stored in
        // data_ below. That address points into the container, so a test edits this entry through
        // Stage() and should not add further stages.
        progress_->m_arrMazePerStage.emplace_back();
        MazePerStageData& stage = Stage();
        // The last number is the life time in milliseconds: 3000 here becomes a timer of 3.0
        // seconds. The middle one is the score, 300 for the static fruit, which the bonus pellet
        // test reads back. Each kind gets a different life time, so a mix-up between kinds shows
        // as a wrong timer.
        stage.m_pFruitData = FruitData{"FRUIT_STRAWBERRY", 300, 3000};
        stage.m_pMovingFruitData = FruitData{"MOVING", 0, 4000};
        stage.m_pGoldenfishData = FruitData{"FISH", 0, 5000};
        stage.m_pMovingBadFruitData = FruitData{"BAD", 0, 6000};
        data_.m_pProgressInfoData = progress_;
        data_.m_pMazePerStageData = &progress_->m_arrMazePerStage[0];
        data_.m_pFruitsData = LoadData(ContentDir() / "data" / "fruits_default.json");
        SetRandomPlacement(false);
        GameplayDataManager::SetCurrent(&data_);
        // The copy is taken before the game type is overwritten, so the destructor restores the
        // record as it was found.
        kept_ = round_access::RoundRecord();
        round_access::RoundRecord().eGameType = EGameType::GAME_TYPE_MAZES;
        Statistics::ResetForTests();
    }
    // The body runs before the members are destroyed, so the globals let go of data_ and
    // sponsorGlobals_ while both still exist.
    ~FruitTest() override {
        NomzoRound::ResetForTests();
        GameplayDataManager::SetCurrent(nullptr);
        round_access::RoundRecord() = kept_;
    }

    MazePerStageData& Stage() { return progress_->m_arrMazePerStage[0]; }

    // Swaps in a fresh entity instead of changing the old one. The current gameplay data is a
    // pointer to data_, so a call made after the constructor takes effect too.
    void SetRandomPlacement(bool random) {
        auto entity = std::make_shared<GameMazeEntity>();
        entity->m_bRandomFruitPosition = random;
        data_.m_pGameMazeEntity = entity;
    }

    // The fruit maze on a round that also has a level manager.
    void UseFruitMaze(const std::vector<std::string>& rows = kFruitMaze) {
        UseMaze(rows);
        maze_->m_pFruit.m_nRowPosition = 3;
        maze_->m_pFruit.m_nColumnPosition = 2;
        maze_->m_pFruit.m_eTileSubpositionType = ETileSubpositionType::CENTER_RIGHT;
        // The order matters: LinkRound copies the pointers as they stand, so the maze and the
        // level manager come first, and the objects are created once the links are in place.
        // Linking null here also drops any Nomzo linked earlier, so AddNomzo has to follow this
        // call.
        level_ = round_->AddComponent<LevelManager>();
        LinkRound(nullptr);
        manager_->CreateInteractiveObjects();
    }

    // The round's links, with its level manager and a Nomzo (or none).
    void LinkRound(Nomzo* nomzo) {
        // Starts from empty links and replaces the whole set, so a link that is not filled in here
        // does not carry over from an earlier call.
        round_access::Links links;
        links.maze = stageMaze_;
        links.pool = pool_;
        links.objects = manager_;
        links.level = level_;
        links.rules = level_;
        links.nomzo = nomzo;
        links.mazeData = maze_;
        round_access::SetLinksForTests(links);
    }

    // A maze whose variation is the sponsor can, with cans of 4 s.
    void UseSponsorCans() {
        progress_->m_eVariation = VOLTRIK_CAN;
        sponsorGlobals_.m_fVoltrikCanDuration = 4.0f;
        NomzoRound::Fixture fixture;
        // The fixture points at a member and not at a local, because the cans read their duration
        // after this method has returned.
        fixture.globals = &sponsorGlobals_;
        NomzoRound::SetFixtureForTests(fixture);
    }

    // Links a Nomzo on a tile to the round.
    Nomzo* AddNomzo(int tile) {
        Nomzo* nomzo = kiln::GameObject::Create("Nomzo")->AddComponent<Nomzo>();
        nomzo->SetCrtCellId(tile);
        LinkRound(nomzo);
        return nomzo;
    }

    // Passes -1 for the tile, which leaves the choice of place to the fruit itself. The result is
    // null when the manager makes nothing or makes an object that is not a Fruit, so callers
    // assert on it where that matters.
    Fruit* Make(EInteractiveObjectType kind) {
        return dynamic_cast<Fruit*>(manager_->AddInteractiveObject(kind, -1));
    }

    // Returns -1 for an empty renderer handle. That matches neither the 0 nor the 1 the tests
    // expect, so a missing sprite fails the comparison instead of passing as hidden.
    static float Alpha(const Fruit& fruit) {
        const kiln::SpriteRenderer* renderer = fruit.fruitSpriteRenderers.at(0).Get();
        return renderer ? renderer->color.a : -1.0f;
    }

    std::shared_ptr<ProgressInfoData> progress_;
    GameplayDataManager data_;
    LevelManager* level_ = nullptr;
    RoundStaticRMSData kept_;
    GameplayGlobalsData sponsorGlobals_;
};

TEST_F(FruitTest, ShowsInEveryOtherQuarterSecondOfItsLastTwoSeconds) {
    struct Case {
        float remaining;
        bool shown;
    };
    // Inside the window the sprite shows while the count of whole quarter seconds left is even.
    // 1.9 s holds 7 of them, so it is dark; 1.6 s holds 6, so it shows; 0.26 s holds 1 and is
    // dark; 0.24 s holds none and shows. The values on either side of 2 s and of 0.25 s pin the
    // edges of the window and of a phase.
    const Case cases[] = {{5.0f, true}, {2.1f, true},   {2.0f, true},  {1.9f, false},
                          {1.6f, true}, {0.26f, false}, {0.24f, true}, {0.0f, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(Fruit::IsShownAtRemainingTime(c.remaining), c.shown) << c.remaining;
    }
}

TEST_F(FruitTest, EachKindTakesItsIdLifeTimeAndWay) {
    UseFruitMaze();
    struct Case {
        EInteractiveObjectType kind;
        EFruitIDs id;
        float life;
        bool moves;
        bool movingStates;
    };
    const Case cases[] = {
        {FRUIT, EFruitIDs::ID2_STRAWBERRY, 3.0f, false, false},
        {MOVING_FRUIT, EFruitIDs::MOVING_FRUIT, 4.0f, true, false},
        {GOLDENFISH, EFruitIDs::GOLDENFISH, 5.0f, true, false},
        {MOVING_BAD_FRUIT, EFruitIDs::MOVING_BAD_FRUIT, 6.0f, true, true},
    };
    for (const Case& c : cases) {
        Fruit* fruit = Make(c.kind);
        ASSERT_NE(fruit, nullptr) << InteractiveObjectTypeName(c.kind);
        EXPECT_EQ(fruit->m_fruitID, c.id);
        // No step has run since the fruit was made, so the timer still holds the full life time.
        EXPECT_FLOAT_EQ(fruit->autodestroyTimer(), c.life);
        EXPECT_FALSE(fruit->disableAutodestroyOnTimer());
        EXPECT_EQ(fruit->m_bUseMovingStates, c.movingStates);
        // Fixed placement: the fixed tile, at its sub-position; only the
        // static fruit becomes the tile's content.
        const StageMazeTile* tile = stageMaze_->GetTile(Tile(3, 2));
        EXPECT_EQ(fruit->position(), tile->GetSubPosition(ETileSubpositionType::CENTER_RIGHT));
        EXPECT_EQ(fruit->parentMapCellId(), c.moves ? -1 : Tile(3, 2));
    }
}

TEST_F(FruitTest, BlinksOutItsLifeAndEndsTheFruitRun) {
    UseFruitMaze();
    Fruit* fruit = Make(FRUIT);
    ASSERT_NE(fruit, nullptr);
    // Raised by hand, so finding it cleared at the end shows that a fruit running out uneaten
    // breaks the run.
    round_access::RoundRecord().bAddBonusFruitRunFactor = true;
    Step(60);  // 2 s left
    EXPECT_EQ(Alpha(*fruit), 1.0f);
    Step(6);  // 1.9 s left: the first dark phase
    EXPECT_EQ(Alpha(*fruit), 0.0f);
    Step(12);  // 1.7 s left
    EXPECT_EQ(Alpha(*fruit), 1.0f);
    // Brings the total to 188 steps, eight past the 180 that make up the 3 s life, so the fruit
    // has ended and left its tile whichever way the last step rounds.
    Step(110);
    EXPECT_EQ(manager_->FindObjectByUniqueID(fruit->uniqueID()), nullptr);
    EXPECT_FALSE(stageMaze_->GetTile(Tile(3, 2))->HasContentOfType(FRUIT));
    EXPECT_FALSE(round_access::RoundRecord().bAddBonusFruitRunFactor);

    // A classic game never blinks its fruit.
    round_access::RoundRecord().eGameType = EGameType::GAME_TYPE_CLASSIC;
    Fruit* classic = Make(FRUIT);
    // 170 steps go deep into the last two seconds, which begin at step 60, yet stop ten short of
    // the end of the 3 s life, so the fruit is still there to be read at each step.
    for (int i = 0; i < 170; ++i) {
        Step();
        ASSERT_EQ(Alpha(*classic), 1.0f) << "step " << i;
    }
}

TEST_F(FruitTest, AKindWithoutLifeTimeStaysAndNeverBlinksNotEvenAfterAStun) {
    // Stage data without timings: the default -666 ms, or none at all.
    Stage().m_pFruitData = FruitData{"FRUIT_CHERRIES", 100, -666};
    Stage().m_pMovingFruitData.reset();
    UseFruitMaze();
    Fruit* still = Make(FRUIT);
    Fruit* walker = Make(MOVING_FRUIT);
    ASSERT_NE(still, nullptr);
    ASSERT_NE(walker, nullptr);
    EXPECT_TRUE(still->disableAutodestroyOnTimer());
    // Setting and lifting a stun must not start a timer that was off from birth. The 600 steps
    // that follow are 10 s, longer than any life time in the fixture's stage data, so a timer
    // switched on by mistake would have time to remove the fruit.
    manager_->OnSetStunEffect(true);
    Step(30);
    manager_->OnSetStunEffect(false);
    Step(600);
    EXPECT_NE(manager_->FindObjectByUniqueID(still->uniqueID()), nullptr);
    EXPECT_NE(manager_->FindObjectByUniqueID(walker->uniqueID()), nullptr);
    EXPECT_EQ(Alpha(*still), 1.0f);
}

TEST_F(FruitTest, FruitAppearOnTheirPelletCountsOneListHeadPerPellet) {
    // Two equal entries still give two fruits, but not at once: each pellet takes at most one
    // entry from the head of a list. The first 3 is used at pellet 3, and the second, already
    // reached, at pellet 4.
    Stage().m_arrFruitShowAfterXEatenPellets = {3, 3};
    Stage().m_arrMovingFruitShowAfterXEatenPellets = {2};
    Stage().m_arrGoldenfishShowAfterXEatenPellets = {4};
    UseFruitMaze();
    // Reads the stage's lists into the manager, so it has to come after they are filled in above.
    manager_->ReadFruitsData();
    auto count = [&](EInteractiveObjectType kind) {
        return manager_->FindObjectsOfType(kind).size();
    };
    // Rows are pellets 1 to 5; columns are static fruit, moving fruit and golden fish. The counts
    // only grow because no step runs between the pellets, so nothing expires.
    const std::size_t expected[][3] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 1}, {2, 1, 1}};
    for (int eaten = 1; eaten <= 5; ++eaten) {
        level_->SetCrtNumOfPelletsEaten(eaten);
        manager_->OnPelletEaten(Tile(1, 1));
        const auto& e = expected[eaten - 1];
        EXPECT_EQ(count(FRUIT), e[0]) << "after pellet " << eaten;
        EXPECT_EQ(count(MOVING_FRUIT), e[1]) << "after pellet " << eaten;
        EXPECT_EQ(count(GOLDENFISH), e[2]) << "after pellet " << eaten;
    }
    // Four objects were made in all, but only the two static fruits count as shown.
    EXPECT_EQ(Statistics::pStatisticsUtilsRMSData.fruitsShowed, 2);
    // The bad fruit's stage list is empty, so none ever comes.
    EXPECT_EQ(count(MOVING_BAD_FRUIT), 0u);
}

TEST_F(FruitTest, TheSponsorCanComesEverySpacingPelletsAndASpacingOfZeroOrLessIsOff) {
    progress_->m_eVariation = VOLTRIK_CAN;
    struct Case {
        int spacing;
        std::vector<int> cansAt;  // pellet counts that make a can
    };
    // With a spacing of 2 the first can comes at pellet 2. It stays until it is removed after
    // pellet 5, and the count then starts afresh: pellet 6 is one, pellet 7 is two, so the next
    // can comes at 7 and not at 6.
    const Case cases[] = {{0, {}}, {-3, {}}, {2, {2, 7}}};
    for (const Case& c : cases) {
        GameplayGlobalsData globals;
        globals.m_nVoltrikCanSpawnPelletsCount = c.spacing;
        globals.m_fVoltrikCanDuration = 1.0f;
        NomzoRound::Fixture fixture;
        fixture.globals = &globals;
        NomzoRound::SetFixtureForTests(fixture);
        UseFruitMaze();
        std::vector<int> made;
        for (int eaten = 1; eaten <= 8; ++eaten) {
            level_->SetCrtNumOfPelletsEaten(eaten);
            const std::size_t before = manager_->FindObjectsOfType(VOLTRIK_CAN).size();
            manager_->OnPelletEaten(Tile(1, 1));
            if (manager_->FindObjectsOfType(VOLTRIK_CAN).size() > before) made.push_back(eaten);
            // The can on the maze holds the count back (pellets 3 to 5 here).
            if (eaten == 5) {
                for (InteractiveObject* can : manager_->FindObjectsOfType(VOLTRIK_CAN)) {
                    // Marking alone leaves the can on the maze; the step that follows takes it
                    // off, so that pellet 6 can count again.
                    can->SetMarkedToDestroy(true);
                }
                Step();
            }
        }
        EXPECT_EQ(made, c.cansAt) << "spacing " << c.spacing;
        // The fixture points at this pass's local globals, so it is dropped before they go out of
        // scope.
        NomzoRound::ResetForTests();
    }
}

TEST_F(FruitTest, RandomPlacementTakesOnlyFreeInnerRoadElseTheFixedTile) {
    SetRandomPlacement(true);
    UseFruitMaze();
    // Every inner road tile still holds a pellet but (3,3) and (3,4), whose
    // starting contents are bare: no tile qualifies for a static fruit.
    for (int i = 0; i < 10; ++i) {
        Fruit* fruit = Make(FRUIT);
        ASSERT_NE(fruit, nullptr);
        EXPECT_EQ(fruit->parentMapCellId(), Tile(3, 2));
        // With random placement on, the fallback uses the centre of the fixed tile, not the
        // CENTER_RIGHT sub-position that fixed placement uses.
        EXPECT_EQ(fruit->position(), stageMaze_->GetTile(Tile(3, 2))->tileCenterPosition());
        // Clears the tile before the next try, so each pass draws its place from the same maze.
        fruit->SetMarkedToDestroy(true);
        Step();
    }
    // Once (2,3)'s pellet is eaten it is the one place left: off the border,
    // walkable, pellet-free now and a pellet road in the maze data.
    InteractiveObject* pellet = ObjectOn(Tile(2, 3), PELLET);
    ASSERT_NE(pellet, nullptr);
    pellet->SetMarkedToDestroy(true);
    Step();
    for (int i = 0; i < 5; ++i) {
        Fruit* fruit = Make(FRUIT);
        EXPECT_EQ(fruit->parentMapCellId(), Tile(2, 3));
        fruit->SetMarkedToDestroy(true);
        Step();
    }
    // A bad fruit needs six rows and six columns from Nomzo: this maze has
    // no such tile, so it takes the fixed tile, at its centre.
    AddNomzo(Tile(4, 4));
    // Nomzo stands in row 4 of a maze with rows 0 to 5, so no tile is more than four rows away and
    // the row test alone rules out every one.
    Fruit* bad = Make(MOVING_BAD_FRUIT);
    EXPECT_EQ(bad->position(), stageMaze_->GetTile(Tile(3, 2))->tileCenterPosition());
}

TEST_F(FruitTest, EatingScoresTheFruitUnlessASpellOrMineHoldsIt) {
    UseFruitMaze();
    Fruit* bad = Make(MOVING_BAD_FRUIT);
    // Any holder id blocks eating, even one whose spell does not exist: the collision returns
    // false and leaves the fruit unmarked. The next step looks for the holder, finds none and sets
    // the id back to -1.
    bad->SetAttackedBySpellID(999);  // no such spell lives
    EXPECT_FALSE(bad->OnCollidedWithNomzo());
    EXPECT_FALSE(bad->markedToDestroy());
    Step();  // its holder is gone, so it is free again
    EXPECT_EQ(bad->attackedBySpellID(), -1);

    Fruit* fruit = Make(FRUIT);
    RoundStaticRMSData& round = round_access::RoundRecord();
    round.bAddBonusFruitRunFactor = false;
    // Taken as a starting value because the round record is shared and the fixture does not clear
    // its statistics.
    const int eaten = round.pGameplayStatsRMSData.m_nEatenFruits;
    EXPECT_TRUE(fruit->OnCollidedWithNomzo());
    EXPECT_TRUE(fruit->markedToDestroy());
    EXPECT_EQ(round.pGameplayStatsRMSData.m_nEatenFruits, eaten + 1);
    EXPECT_TRUE(round.bAddBonusFruitRunFactor);
}

TEST_F(FruitTest, ABonusFruitPelletLooksLikeTheStageFruitAndScoresAsOne) {
    std::vector<std::string> rows = kFruitMaze;
    UseFruitMaze(rows);
    auto* bonus = dynamic_cast<BonusFruitPellet*>(
        manager_->AddInteractiveObject(BONUS_FRUIT_PELLET, Tile(4, 4)));
    ASSERT_NE(bonus, nullptr);
    // The pellet is given no fruit of its own here; its id, its sprite and the 300 points below
    // all come from the stage's static fruit.
    EXPECT_EQ(bonus->eFruitID, EFruitIDs::ID2_STRAWBERRY);
    ASSERT_NE(bonus->spriteRenderer.Get(), nullptr);
    EXPECT_EQ(bonus->spriteRenderer->sprite.name(), "fruit_strawberry");
    const int eaten = level_->crtNumOfPelletsEaten();
    EXPECT_TRUE(bonus->OnCollidedWithNomzo());
    EXPECT_TRUE(bonus->markedToDestroy());
    // Eating it moves the pellet count on as well as scoring, so it also counts towards whatever
    // is timed by pellets.
    EXPECT_EQ(level_->crtNumOfPelletsEaten(), eaten + 1);
    const auto scores = manager_->FindObjectsOfType(INTERACTIVE_SCORE_FRUIT);
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(dynamic_cast<InteractiveScore*>(scores[0])->score(), 300);
}

TEST_F(FruitTest, TheZeusStunHoldsANewFruitButNotTheBadFruitOrTheCan) {
    UseSponsorCans();
    UseFruitMaze();
    // The stun has to be running before the fruits are made, since it is at birth that a kind is
    // held or not.
    AddNomzo(Tile(1, 1))->SetEffectZeusHatStunTime(1.0f);
    struct Case {
        EInteractiveObjectType kind;
        bool held;
    };
    const Case cases[] = {{FRUIT, true},
                          {MOVING_FRUIT, true},
                          {GOLDENFISH, true},
                          {MOVING_BAD_FRUIT, false},
                          {VOLTRIK_CAN, false}};
    for (const Case& c : cases) {
        Fruit* fruit = Make(c.kind);
        ASSERT_NE(fruit, nullptr) << InteractiveObjectTypeName(c.kind);
        const float life = fruit->autodestroyTimer();
        Step(30);
        // Exact equality is meant: a held timer is not touched at all, while a free one loses half
        // a second over the 30 steps.
        EXPECT_EQ(fruit->autodestroyTimer() == life, c.held) << InteractiveObjectTypeName(c.kind);
        if (c.held) {
            EXPECT_EQ(fruit->GetCurrentSpeed(), 0.0f);
        }
    }
}

TEST_F(FruitTest, EveryKindResumesFromTheSaveOnItsSavedTileWithItsTimer) {
    UseSponsorCans();
    UseFruitMaze();
    const EInteractiveObjectType kinds[] = {FRUIT, MOVING_FRUIT, GOLDENFISH, MOVING_BAD_FRUIT,
                                            VOLTRIK_CAN};
    for (EInteractiveObjectType kind : kinds) ASSERT_NE(Make(kind), nullptr);
    ASSERT_NE(manager_->AddInteractiveObject(BONUS_FRUIT_PELLET, Tile(4, 4)), nullptr);
    // 45 steps are 0.75 s. That is enough to move the walkers and run the timers down from their
    // starting values, and well short of the shortest life, 3 s, so every object is still there to
    // be saved.
    Step(45);
    std::vector<InteractiveObjectRMSData> before;
    for (InteractiveObject* o : manager_->m_interactiveObjectsList) {
        // Keeps records and not pointers, because the objects are compared by unique id after the
        // round has been replaced. No step runs between these records and the full save below, so
        // both describe the same moment.
        if (o->type() != PELLET && o->type() != NEST_DOOR) before.push_back(o->PrepareForSave());
    }
    const InteractiveManagerRMSData saved = manager_->PrepareForSave();

    // The resumed round draws placements anew; the saved ones must win.
    SetRandomPlacement(true);
    NewRound();
    manager_->LoadFromSave(saved);
    for (const InteractiveObjectRMSData& old : before) {
        InteractiveObject* o = manager_->FindObjectByUniqueID(old.m_nUniqueID);
        ASSERT_NE(o, nullptr) << InteractiveObjectTypeName(old.m_type);
        EXPECT_EQ(o->type(), old.m_type);
        EXPECT_EQ(o->parentMapCellId(), old.m_parentMapCellId);
        EXPECT_FLOAT_EQ(o->autodestroyTimer(), old.m_fAutodestroyTimer);
        EXPECT_EQ(o->position(), kiln::Vec2(old.POSITION.x, old.POSITION.y));
        EXPECT_EQ(o->crtDirection(), old.m_crtDirection);
        // This flag is not part of the save. It is right after a resume only because Init runs
        // again for the saved type and derives it anew.
        if (auto* fruit = dynamic_cast<Fruit*>(o)) {
            EXPECT_EQ(fruit->m_bUseMovingStates, old.m_type == MOVING_BAD_FRUIT);
        }
    }
    // Only the saved tile holds the static fruit.
    int tilesWithFruit = 0;
    // Looks at every tile, not just the saved one: a restore that also put the fruit on a newly
    // drawn tile would give a count of 2.
    for (int t = 0; t < maze_->TilesCount(); ++t) {
        if (stageMaze_->GetTile(t)->HasContentOfType(FRUIT)) ++tilesWithFruit;
    }
    EXPECT_EQ(tilesWithFruit, 1);
    EXPECT_TRUE(stageMaze_->GetTile(Tile(3, 2))->HasContentOfType(FRUIT));
}

}  // namespace
}  // namespace nomzo::testing
