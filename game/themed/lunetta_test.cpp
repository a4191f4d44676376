/*
 * Plays Lunetta's cycle in a small garden maze and checks it from outside: counting pellets,
 * dropping the shoe, the wait after it is eaten, the princess phase with dancing ghosts, and the
 * turn back. The fixture fixes the numbers the tests count on: three pellets to a shoe, a fruit
 * sound of half a second and 10 s as a princess. Pellets are either really eaten, which empties a
 * tile for the shoe, or only reported, which raises the count and leaves the maze as it is. Death,
 * a tunnel and a save each interrupt the cycle at a chosen point.
 */
#include "game/themed/lunetta.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/audio/specific_audio_manager.h"
#include "game/round_model/anim/animations_data.h"
#include "game/themed/lunetta_clock.h"
#include "game/themed/testing/themed_test_fixture.h"
#include "kiln/audio/audio_clip.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using LunettaState = Lunetta::ELunettaState;
using ClockState = LunettaClock::ELunettaClockState;

// 'L' Lunetta on a bare road tile.
const ThemedLetters kLunettaLetters{{'L', {QUILLO_LUNETTA}}};

// The nest door on row 3; four rows below it, row 7 holds the clock.
const std::vector<std::string> kGarden{
    "###########",  // 0
    "#L.......o#",  // 1
    "#.#######.#",  // 2
    "#....dD...#",  // 3
    "#.#######.#",  // 4
    "#.B  H   .#",  // 5
    "#.#######.#",  // 6
    "#.........#",  // 7
    "###########",  // 8
};

// The length in seconds of the silent clip made below. Her delay is expected to equal it.
constexpr float kFruitSound = 0.5f;
constexpr float kStep = 1.0f / 60.0f;

class LunettaTest : public ThemedTest {
protected:
    LunettaTest() {
        globals_.m_fQuilloLunettaMovementSpeed = 0.6f;
        globals_.m_nQuilloLunettaPelletCount = 3;
        globals_.m_nQuilloLunettaShoePoints = 500;
        globals_.m_fQuilloLunettaPrincessTime = 10.0f;
        globals_.m_fQuilloLunettaGhostCharmSpeed = 0.5f;
        sounds_ = kiln::GameObject::Create("Sounds")->AddComponent<SpecificAudioManager>();
        // One channel, so the number of samples is simply seconds times sample rate. Only the
        // length of the clip matters, not its content.
        const auto n = static_cast<std::size_t>(kFruitSound * kiln::AudioClip::kDefaultSampleRate);
        sounds_->soundEatFruit = kiln::AudioClip::Create(
            "fruit", 1, kiln::AudioClip::kDefaultSampleRate, std::vector<float>(n, 0.0f));
    }

    Lunetta* UseGarden() {
        UseThemedRound(kGarden, kLunettaLetters);
        return First<Lunetta>(QUILLO_LUNETTA);
    }

    // Because the count comes before the pellet leaves, the tile being eaten cannot take the shoe
    // that this very pellet earns. It is free from the next pellet on.
    void Eat(int row, int col) {
        InteractiveObject* pellet = ObjectOn(Tile(row, col), PELLET);
        ASSERT_NE(pellet, nullptr);
        // As the round does: the pellet is told first and leaves after.
        manager_->OnPelletEaten(Tile(row, col));
        manager_->DestroyInteractiveObject(*pellet);
        StepAll();
    }
    // Pellets reported eaten without emptying a tile.
    void CountPellets(int n) {
        // Tile -1 names no place in the maze, so the count rises while the set of free tiles stays
        // the same.
        for (int i = 0; i < n; ++i) manager_->OnPelletEaten(-1);
    }

    LunettaShoe* Shoe() const { return First<LunettaShoe>(QUILLO_LUNETTA_SHOE); }
    LunettaClock* Clock() const { return First<LunettaClock>(QUILLO_LUNETTA_CLOCK); }

    template <typename Done>
    bool StepUntil(Done done, int limit = 3000) {
        // The default limit is 3000 steps, about 50 s. The condition is asked once more at the
        // end, so success on the last step still counts.
        for (int i = 0; i < limit && !done(); ++i) StepAll();
        return done();
    }

    // Her clock's whole phase down to the turn back.
    void RunPrincessPhase(Lunetta& lunetta) {
        ASSERT_TRUE(StepUntil([&] { return lunetta.IsInState(LunettaState::LUNETTA_DANCE); }));
        ASSERT_TRUE(
            StepUntil([&] { return lunetta.IsInState(LunettaState::PRINCESS_TO_MODERN); }, 1200));
        ASSERT_TRUE(StepUntil([&] { return !lunetta.IsPrincessPhase(); }));
    }

    // Both ghosts stand on row 7. They are made anew at each call, so a test that rebuilds the
    // round has to call this again.
    std::vector<Ghost*> TwoGhosts() {
        return {GhostAt(EGhostID::CORLET, 7, 3), GhostAt(EGhostID::DRAVO, 7, 8)};
    }

    // Counts how often the named audio event was raised.
    int Sounded(const char* operation) const { return sounds_->GetEventCount(operation); }

    SpecificAudioManager* sounds_ = nullptr;
};

// Asks IsShoeTile about the same eight tiles twice, with the food in place and with it removed.
// Only the pellet tile may change its answer.
TEST_F(LunettaTest, TheShoeLandsOnTheNthCountedPelletOnAnEmptiedPathOnly) {
    Lunetta* lunetta = UseGarden();
    ASSERT_NE(lunetta, nullptr);
    // The tiles a shoe may take, as the round starts and once tiles empty.
    struct Case {
        int row;
        int col;
        bool before;
        bool afterEating;
        const char* what;
    };
    const Case cases[] = {
        {1, 4, false, true, "a pellet tile: only once its pellet is gone"},
        {1, 9, false, false, "a power pellet's tile never"},
        {5, 2, true, true, "a speed bump alone"},
        {5, 3, false, false, "a bare road tile the maze left unfurnished"},
        {5, 5, false, false, "a hiding place"},
        {2, 2, false, false, "a wall"},
        {0, 4, false, false, "the border"},
        {3, 5, false, false, "the nest door"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lunetta::IsShoeTile(Tile(c.row, c.col)), c.before) << c.what;
    for (const Case& c : cases) {
        if (InteractiveObject* food = ObjectOn(Tile(c.row, c.col), PELLET)) {
            manager_->DestroyInteractiveObject(*food);
        }
        // The power pellet is removed as well, to show that its tile is refused for what it was
        // and not for what lies on it now.
        if (InteractiveObject* food = ObjectOn(Tile(c.row, c.col), POWER_PELLET)) {
            manager_->DestroyInteractiveObject(*food);
        }
    }
    StepAll();
    for (const Case& c : cases) {
        EXPECT_EQ(Lunetta::IsShoeTile(Tile(c.row, c.col)), c.afterEating) << c.what;
    }
    // A fruit on an emptied path keeps the shoe off.
    ASSERT_NE(manager_->AddInteractiveObject(FRUIT, Tile(1, 4)), nullptr);
    // The same tile was accepted a moment ago, so the fruit alone makes the difference.
    EXPECT_FALSE(Lunetta::IsShoeTile(Tile(1, 4)));
}

// Covers the case where the count is full but no tile is free, then the pause in counting while a
// shoe lies in the maze.
TEST_F(LunettaTest, TheCountWaitsForAFreeTileAndStopsWhileTheShoeIsOut) {
    Lunetta* lunetta = UseGarden();
    ASSERT_NE(lunetta, nullptr);
    // Every furnished path still holds its pellet, the bump tile aside:
    // cover that one with a shoe's blocker so no tile qualifies.
    ASSERT_NE(manager_->AddInteractiveObject(HIDING_PLACE, Tile(5, 2)), nullptr);
    CountPellets(2);
    EXPECT_EQ(lunetta->pelletsCount(), 2);
    EXPECT_EQ(Shoe(), nullptr);
    CountPellets(1);
    EXPECT_EQ(Shoe(), nullptr) << "the count is reached but no tile qualifies";
    // The count is kept when no shoe could be placed, so she does not have to start over from 0.
    EXPECT_EQ(lunetta->pelletsCount(), 3);
    // A pellet empties a tile, though only after it was counted: the next
    // pellet drops the shoe there.
    Eat(7, 4);
    // This pellet was counted while it still lay on its tile, so at that moment there was still no
    // free tile.
    EXPECT_EQ(Shoe(), nullptr);
    CountPellets(1);
    LunettaShoe* shoe = Shoe();
    ASSERT_NE(shoe, nullptr);
    // Tile (7, 4) is the only free one, which makes the random choice predictable.
    EXPECT_EQ(shoe->parentMapCellId(), Tile(7, 4));
    EXPECT_EQ(shoe->lunettaID(), lunetta->uniqueID());
    EXPECT_EQ(lunetta->shoeOrClockID(), shoe->uniqueID());
    EXPECT_EQ(lunetta->pelletsCount(), 0);
    EXPECT_EQ(Sounded("OnLunettaShoeSpawn"), 1);
    // While it is out nothing counts, and no second shoe comes.
    Eat(7, 5);
    CountPellets(5);
    EXPECT_EQ(lunetta->pelletsCount(), 0);
    EXPECT_EQ(manager_->FindObjectsOfType(QUILLO_LUNETTA_SHOE).size(), 1u);
    // Even a count of 0, reached at every pellet, drops no second shoe.
    globals_.m_nQuilloLunettaPelletCount = 0;
    CountPellets(3);
    EXPECT_EQ(manager_->FindObjectsOfType(QUILLO_LUNETTA_SHOE).size(), 1u);
}

// Follows one full cycle in order: shoe, delay, turn, dance, turn back and a new count. The later
// checks build on the state left by the earlier ones.
TEST_F(LunettaTest, HerCycleFromShoeToPrincessAndBackWithTheGhostsDancing) {
    Lunetta* lunetta = UseGarden();
    ASSERT_NE(lunetta, nullptr);
    const std::vector<Ghost*> ghosts = TwoGhosts();
    Eat(7, 2);
    Eat(7, 3);
    // The third pellet completes the count. The two tiles emptied before it and the speed bump are
    // free by then, so the shoe has somewhere to land.
    Eat(7, 4);
    LunettaShoe* shoe = Shoe();
    ASSERT_NE(shoe, nullptr);
    StepAll(20);
    const int score = Score();
    EXPECT_TRUE(shoe->OnCollidedWithNomzo());
    EXPECT_EQ(Score(), score + 500);
    EXPECT_EQ(Sounded("OnFruitEaten"), 1);
    EXPECT_TRUE(shoe->markedToDestroy());
    // The shoe is already marked but still there, so a second contact can happen. It has to report
    // success without paying the 500 points again.
    EXPECT_TRUE(shoe->OnCollidedWithNomzo()) << "a second contact is taken";
    EXPECT_EQ(Score(), score + 500) << "scores nothing more";
    EXPECT_FLOAT_EQ(lunetta->princessDelayTimer(), kFruitSound);

    // She turns only once the fruit sound has had its time.
    const int delaySteps = static_cast<int>(kFruitSound / kStep);
    StepAll(delaySteps - 2);
    EXPECT_FALSE(lunetta->IsPrincessPhase());
    EXPECT_EQ(lunetta->nextAnimState(), lunetta->crtAnimState());
    ASSERT_TRUE(StepUntil([&] { return lunetta->IsInState(LunettaState::MODERN_TO_PRINCESS); }, 4));
    EXPECT_EQ(Sounded("OnLunettaTransformIn"), 1);
    EXPECT_FLOAT_EQ(lunetta->princessDelayTimer(), 0.0f);
    LunettaClock* clock = Clock();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(lunetta->shoeOrClockID(), clock->uniqueID());
    EXPECT_EQ(clock->linkedWithObjectID(), lunetta->uniqueID());
    // The first door tile is at row 3, column 5. Four rows down is row 7, and the clock belongs
    // midway between columns 5 and 6.
    const kiln::Vec2 a = Centre(7, 5);
    const kiln::Vec2 b = Centre(7, 6);
    EXPECT_FLOAT_EQ(clock->position().x, (a.x + b.x) / 2.0f) << "four rows below the door";
    EXPECT_FLOAT_EQ(clock->position().y, a.y);
    // Her speed is 0 during the turn and above 0 again once she dances.
    EXPECT_FLOAT_EQ(lunetta->GetCurrentSpeed(), 0.0f) << "she stands while she turns";

    ASSERT_TRUE(StepUntil([&] { return lunetta->IsInState(LunettaState::LUNETTA_DANCE); }));
    for (const Ghost* ghost : ghosts) EXPECT_TRUE(ghost->dancingLunetta());
    // The dance leaves the ghosts' state alone.
    EXPECT_EQ(ghosts[0]->crtState(), Ghost::EState::NORMAL);
    EXPECT_GT(lunetta->GetCurrentSpeed(), 0.0f) << "she dances on her way";
    StepAll(10);
    ASSERT_NE(lunetta->m_pSelfCharm.Get(), nullptr);
    EXPECT_TRUE(lunetta->m_pSelfCharm->enableMe());
    EXPECT_TRUE(lunetta->m_pSelfCharm->m_bSyncMaster);
    // Pellets during the phase never count.
    CountPellets(5);
    EXPECT_EQ(lunetta->pelletsCount(), 0);

    ASSERT_TRUE(
        StepUntil([&] { return lunetta->IsInState(LunettaState::PRINCESS_TO_MODERN); }, 1200));
    for (const Ghost* ghost : ghosts) EXPECT_FALSE(ghost->dancingLunetta());
    // The handle must still be valid here: at the turn back her sparkle is only hidden.
    EXPECT_FALSE(lunetta->m_pSelfCharm->enableMe());
    EXPECT_EQ(Sounded("OnLunettaTransformOut"), 1);
    ASSERT_TRUE(StepUntil([&] { return !lunetta->IsPrincessPhase(); }));
    // The link is cleared by the time she walks again, although the clock object may still be
    // playing its exit.
    EXPECT_EQ(lunetta->shoeOrClockID(), -1);
    // Gives the clock time to finish its exit clip and be removed.
    StepAll(30);
    EXPECT_EQ(Clock(), nullptr) << "the clock left";

    // The count starts again after the turn back.
    CountPellets(2);
    EXPECT_EQ(Shoe(), nullptr);
    // The third pellet since the turn back. Row 7 already has empty tiles from the first round of
    // eating, so a shoe can land at once.
    Eat(7, 5);
    EXPECT_NE(Shoe(), nullptr);
}

// Dies twice, once with the shoe still lying in the maze and once in the middle of the dance.
// After both she has to be back at a count of 0 with no link.
TEST_F(LunettaTest, ADeathDropsTheShoeAndThePhaseAndTheCountStartsOver) {
    Lunetta* lunetta = UseGarden();
    ASSERT_NE(lunetta, nullptr);
    const std::vector<Ghost*> ghosts = TwoGhosts();
    // Repeats the order of a death in a round: announce it, hide the objects, let a step pass,
    // then reset.
    const auto die = [&] {
        manager_->OnNomzoDied();
        manager_->HideInteractiveObjects(true, false);
        StepAll();
        manager_->ResetAfterNomzoDeath();
    };
    // A shoe not yet eaten is lost.
    Eat(7, 2);
    Eat(7, 3);
    Eat(7, 4);
    ASSERT_NE(Shoe(), nullptr);
    CountPellets(1);
    die();
    EXPECT_EQ(Shoe(), nullptr);
    EXPECT_EQ(lunetta->shoeOrClockID(), -1);
    EXPECT_EQ(lunetta->pelletsCount(), 0);
    // Two pellets must not be enough. If anything were left of the old count, the shoe would come
    // too early.
    CountPellets(2);
    EXPECT_EQ(Shoe(), nullptr);
    CountPellets(1);
    LunettaShoe* shoe = Shoe();
    ASSERT_NE(shoe, nullptr);

    // A dance in progress ends, and with it every ghost's.
    shoe->OnCollidedWithNomzo();
    ASSERT_TRUE(StepUntil([&] { return lunetta->IsInState(LunettaState::LUNETTA_DANCE); }));
    ASSERT_TRUE(ghosts[0]->dancingLunetta());
    die();
    for (const Ghost* ghost : ghosts) EXPECT_FALSE(ghost->dancingLunetta());
    EXPECT_EQ(Clock(), nullptr);
    EXPECT_TRUE(lunetta->IsInState(LunettaState::WALK_DOWN));
    // Tile (1, 1) is where the maze text places her, so the reset also brings her home.
    EXPECT_EQ(lunetta->parentMapCellId(), Tile(1, 1));
    EXPECT_EQ(lunetta->shoeOrClockID(), -1);
    // The emptied tiles stay empty after a death, so the third pellet finds a place for the shoe.
    CountPellets(3);
    EXPECT_NE(Shoe(), nullptr) << "the N-th pellet after the restart";
}

// Lets the delay run out while she has no tile. The turn has to wait for a tile, neither getting
// lost nor starting off the grid.
TEST_F(LunettaTest, ADelayEndingInATunnelTurnsHerAtHerFirstStepBackOnTheGrid) {
    Lunetta* lunetta = UseGarden();
    ASSERT_NE(lunetta, nullptr);
    Eat(7, 2);
    Eat(7, 3);
    Eat(7, 4);
    ASSERT_NE(Shoe(), nullptr);
    Shoe()->OnCollidedWithNomzo();
    // Held where she is (a claim stops her), off the grid as in a tunnel.
    lunetta->SetAttackedBySpellID(1000);
    // Remembered so that she can be put back on the very tile she was held on.
    const int tile = lunetta->crtTileId();
    ASSERT_GE(tile, 0);
    lunetta->SetCrtTileId(-1);
    // The delay and 30 steps more, about 1 s in all, so the half second is well over when the
    // checks run.
    StepAll(static_cast<int>(kFruitSound / kStep) + 30);
    EXPECT_FALSE(lunetta->IsPrincessPhase());
    EXPECT_EQ(lunetta->nextAnimState(), lunetta->crtAnimState());
    // The timer is held above zero while she is off the grid. That is what keeps the turn pending.
    EXPECT_GT(lunetta->princessDelayTimer(), 0.0f) << "the turn still waits";
    CountPellets(3);
    EXPECT_EQ(Shoe(), nullptr) << "no counting while it waits";
    lunetta->SetCrtTileId(tile);
    // A single step on a tile is enough to ask for the turn.
    StepAll();
    EXPECT_EQ(lunetta->nextAnimState(), static_cast<int>(LunettaState::MODERN_TO_PRINCESS));
    // Releases the hold, so that the turn can play through to the dance.
    lunetta->SetAttackedBySpellID(-1);
    ASSERT_TRUE(StepUntil([&] { return lunetta->IsInState(LunettaState::LUNETTA_DANCE); }));
    EXPECT_NE(Clock(), nullptr);
}

// Saves in the middle of the dance and restores into a new round. It then checks what has to be
// rebuilt rather than read back: the ghosts' dance, the clock's face and the charm's lead.
TEST_F(LunettaTest, ASaveDuringTheDanceResumesWithTheGhostsDancingAndTheFaceShown) {
    Lunetta* lunetta = UseGarden();
    ASSERT_NE(lunetta, nullptr);
    TwoGhosts();
    CountPellets(2);
    // The third pellet of the count. Its own tile is not free yet, so the shoe goes to the speed
    // bump's tile.
    Eat(7, 4);
    Shoe()->OnCollidedWithNomzo();
    ASSERT_TRUE(StepUntil([&] { return lunetta->IsInState(LunettaState::LUNETTA_DANCE); }));
    // Lets about 4 s of the dance pass, so that the saved timer clearly differs from a fresh one.
    StepAll(240);
    const float left = Clock()->princessTimer();

    // Goes through the stored text form and back, so a value lost in writing or reading would show
    // up as well.
    const kiln::Json stored = kiln::ToJson(manager_->PrepareForSave());
    InteractiveManagerRMSData back;
    kiln::FromJson(stored, back);
    NewRound();
    LinkRound();
    // The ghosts come back first, as a resumed round restores them.
    const std::vector<Ghost*> ghosts = TwoGhosts();
    // The new ghosts do not dance by themselves, so the dance seen after loading must come from
    // Lunetta's restore.
    for (const Ghost* ghost : ghosts) ASSERT_FALSE(ghost->dancingLunetta());
    manager_->LoadFromSave(back);
    lunetta = First<Lunetta>(QUILLO_LUNETTA);
    ASSERT_NE(lunetta, nullptr);
    EXPECT_TRUE(lunetta->IsInState(LunettaState::LUNETTA_DANCE));
    for (const Ghost* ghost : ghosts) EXPECT_TRUE(ghost->dancingLunetta());
    LunettaClock* clock = Clock();
    ASSERT_NE(clock, nullptr);
    EXPECT_FLOAT_EQ(clock->princessTimer(), left);
    // No step has run since the load, so the pose must come from the clock's own LoadFromSave. The
    // rotation on screen is negative, hence the absolute value.
    const LunettaClock::Face face = LunettaClock::FaceAt(clock->GetNormalizedTimer());
    ASSERT_NE(clock->m_pFillRightColorRenderer.Get(), nullptr);
    EXPECT_NEAR(std::abs(clock->m_pFillRightColorRenderer->transform().parent()->localRotation()),
                face.rightTurn, 1e-3f)
        << "the face shows the saved share at once";
    // Her charm is found again by its id and leads again.
    StepAll(5);
    ASSERT_NE(lunetta->m_pSelfCharm.Get(), nullptr);
    EXPECT_EQ(lunetta->m_pSelfCharm->uniqueID(), lunetta->charmID());
    EXPECT_TRUE(lunetta->m_pSelfCharm->m_bSyncMaster);
    // And the phase runs out as it would have.
    ASSERT_TRUE(
        StepUntil([&] { return lunetta->IsInState(LunettaState::PRINCESS_TO_MODERN); }, 1200));
    for (const Ghost* ghost : ghosts) EXPECT_FALSE(ghost->dancingLunetta());
}

// Every state of the four kinds has its clip in the shipped templates.
template <typename E>
void ExpectAClipPerState(InteractiveObject* o, const char* what) {
    ASSERT_NE(o, nullptr) << what;
    ASSERT_NE(o->animationsData(), nullptr) << what;
    // Walks through the values of the enum itself, so a state added later is checked without a
    // change here.
    for (const E state : kiln::EnumValues<E>()) {
        const std::string key = o->GetStateName(static_cast<int>(state));
        EXPECT_NE(o->animationsData()->GetAnimation(key), nullptr) << what << ": " << key;
    }
}

TEST_F(LunettaTest, EveryStateOfHerKindsHasItsClip) {
    // This call also builds the round, so it has to come before the others, which add their
    // objects to it.
    ExpectAClipPerState<LunettaState>(UseGarden(), "Lunetta");
    ExpectAClipPerState<LunettaShoe::ELunettaShoeState>(
        manager_->AddInteractiveObject(QUILLO_LUNETTA_SHOE, Tile(5, 3)), "shoe");
    ExpectAClipPerState<ClockState>(manager_->AddInteractiveObject(QUILLO_LUNETTA_CLOCK, -1),
                                    "clock");
    ExpectAClipPerState<LunettaCharm::ELunettaCharmState>(
        manager_->AddInteractiveObject(QUILLO_LUNETTA_CHARM, -1), "charm");
}

// Checks that the maze validation allows for the clock's row, but only when Lunetta is in the
// maze.
TEST_F(LunettaTest, AMazeWithHerNeedsTheClockTilesInsideTheGrid) {
    struct Case {
        std::vector<std::string> rows;
        bool lunetta;
        bool valid;
        const char* what;
    };
    const std::vector<std::string> shallow{
        "#########",  // 0
        "#...dD..#",  // 1
        "#.......#",  // 2
        "#.......#",  // 3
        "#########",  // 4
    };
    const Case cases[] = {
        {kGarden, true, true, "row 7 below a door on row 3"},
        {shallow, true, false, "the door's row + 4 lies below the grid"},
        {shallow, false, true, "no Lunetta, no clock"},
    };
    for (const Case& c : cases) {
        auto maze = ObjectsMazeFromText(c.rows);
        // The text alone does not put her into the maze data here, so she is added to one tile by
        // hand. The clock's place follows from the door, not from her tile.
        if (c.lunetta) maze->m_arrTilesData[10].m_arrInteractiveObjects.push_back(QUILLO_LUNETTA);
        EXPECT_EQ(static_cast<bool>(InteractiveManager::ValidateMazeData(*maze)), c.valid)
            << c.what;
    }
}

}  // namespace
}  // namespace nomzo::testing
