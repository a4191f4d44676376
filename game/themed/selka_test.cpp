/*
 * Plays short rounds in a small hall and checks aiming, the order of the shots, petrified ghosts,
 * saving and animation keys. The fixture sets the tuning values, UseHall builds the round, and the
 * tests then place ghosts by hand and step the manager until something happens. Waiting loops have
 * an upper bound, so a missing event fails an assertion instead of hanging. Several tests skip the
 * shooting and call PetrifiedBySelka or OnCollidedWithGhost directly to look at one stage alone.
 */
#include "game/themed/selka.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/round_model/anim/animations_data.h"
#include "game/themed/selka_shot.h"
#include "game/themed/testing/themed_test_fixture.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using GhostState = Ghost::EState;
using Colour = Selka::ESelkaFairyColor;
using FairyState = SelkaFairy::ESelkaFairyState;
using ShotState = SelkaFairyProjectile::ESelkaFairyProjectileState;
using StoneState = SelkaPetrifiedGhost::ESelkaGhostPetrificationState;

// The S in the hall below puts her on tile (1, 1), the tile the tests use as the start of her
// shots.
const ThemedLetters kSelkaLetters{{'S', {QUILLO_SELKA}}};

// A long hall with a pillar in the lower corridor; Selka on the hall's
// left end.
const std::vector<std::string> kSelkaHall{
    "############",  // 0
    "#S         #",  // 1
    "# ######## #",  // 2
    "#    #     #",  // 3
    "############",  // 4
};

// Holds the tuning shared by the tests and helpers that see only objects not yet marked for
// removal.
class SelkaTest : public ThemedTest {
protected:
    SelkaTest() {
        globals_.m_fQuilloSelkaSpeed = 0.0f;  // she stands on her tile
        globals_.m_fQuilloOrlenaChaseRange = 3.0f;
        // At the default step of 1/60 s this is about 30 steps, so the loops of 60 steps leave
        // room for one shot.
        globals_.m_fQuilloSelkaCooldown = 0.5f;
        // Far longer than a test runs, so a fairy that has fired stays missing until a test clears
        // its cooldown.
        globals_.m_fQuilloSelkaFairyCooldown = 100.0f;
        globals_.m_nQuilloSelkaFairyRange = 4;
        globals_.m_fQuilloSelkaFairySpeed = 6.0f;
        globals_.m_fQuilloSelkaPetrificationDuration = 30.0f;
        globals_.m_fQuilloSelkaPetrificationShakeDuration = 2.0f;
        globals_.m_fQuilloSelkaPetrificationWallTiming = 0.5f;
    }

    Selka* UseHall() {
        UseThemedRound(kSelkaHall, kSelkaLetters);
        return First<Selka>(QUILLO_SELKA);
    }
    template <typename T>
    std::vector<T*> All(EInteractiveObjectType kind) const {
        std::vector<T*> out;
        for (InteractiveObject* o : manager_->FindObjectsOfType(kind)) {
            // A marked object can still be in the manager's list until its removal pass, so it is
            // left out to count what is really in play.
            if (!o->markedToDestroy()) out.push_back(dynamic_cast<T*>(o));
        }
        return out;
    }
    // Gives null when no live fairy has the colour; the callers use the result unchecked, after
    // the set has been made.
    SelkaFairy* FairyOf(Colour colour) const {
        for (SelkaFairy* f : All<SelkaFairy>(QUILLO_SELKA_FAIRY)) {
            if (f->fairyColor() == static_cast<int>(colour)) return f;
        }
        return nullptr;
    }
    // Steps only the maze objects (the ghosts stay where a test put them).
    void StepObjects(int steps = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < steps; ++i) manager_->StepUpdate(dt, dt);
    }
};

// IsInSight is static and gets the tile as arguments, so the cases need neither a step nor a
// cooldown, and Selka herself can stay on (1, 1).
TEST_F(SelkaTest, SheAimsAlongHerRowAndColumnAtFreeNormalGhostsInRange) {
    UseHall();
    struct Case {
        int row, col;
        const char* prepare;
        bool target;
        const char* what;
    };
    // Aiming from (3, 1): the lower corridor, a pillar at column 5.
    const Case cases[] = {
        {3, 1, "", true, "her own tile"},
        {3, 4, "", true, "three tiles along the row"},
        {1, 1, "", true, "two tiles up the column"},
        {3, 6, "", false, "behind the pillar"},
        {2, 2, "", false, "neither her row nor her column"},
        {3, 3, "stone", false, "a stone between"},
        {3, 2, "frightened", false, "frightened"},
        {3, 2, "dead", false, "dead"},
        {3, 2, "held", false, "held by another object"},
        {3, 2, "nest", false, "in the nest"},
    };
    for (const Case& c : cases) {
        Ghost* g = GhostAt(EGhostID::DRAVO, c.row, c.col);
        ASSERT_NE(g, nullptr);
        const std::string prepare = c.prepare;
        // The ghost is on column 3 and the aim starts at column 1, so columns 1 and 2 are tested
        // and the blocked one lies in the run.
        if (prepare == "stone") stageMaze_->SetTileType(Tile(3, 2), ETileType::RUNTIME_BLOCKER);
        if (prepare == "frightened") g->SetFrightenedByNivra();
        if (prepare == "dead") {
            g->SetFrightenedKilledByRenzi();
            g->KillMe(false);
            // A ghost outside the maze is refused before its state is looked at. Putting it back
            // in the maze leaves DEAD as the reason for the refusal.
            g->SetCurrentMovingState(Ghost::EMovingStateTypes::IN_MAZE, true);
        }
        // The number has no meaning of its own: an id of zero or more counts as a claim.
        if (prepare == "held") g->SetAttackedBySpellID(77);
        if (prepare == "nest") g->SetCurrentMovingState(Ghost::EMovingStateTypes::EXIT_NEST, true);
        EXPECT_EQ(Selka::IsInSight(*g, 3, 1), c.target) << c.what;
        // One ghost and one maze serve all the cases, so the tile is opened and the ghost put away
        // before the next one.
        stageMaze_->SetTileType(Tile(3, 2), ETileType::WALKABLE);
        g->Show(false);
        g->SetCurrentMovingState(Ghost::EMovingStateTypes::WAIT_IN_NEST, true);
    }
    // The range: 4 tiles away is in reach, 5 is not (row 1 is open).
    Ghost* far = GhostAt(EGhostID::SOLLO, 1, 5);
    EXPECT_TRUE(Selka::IsInSight(*far, 1, 1)) << "exactly the range";
    MoveGhost(*far, 1, 6);
    EXPECT_FALSE(Selka::IsInSight(*far, 1, 1)) << "one tile more";
}

// Follows a whole round of turns, then the wait for a missing fairy, then the new start after a
// death.
TEST_F(SelkaTest, TheFairiesFireInTurnAndAMissingFairyHoldsTheShot) {
    Selka* selka = UseHall();
    ASSERT_NE(selka, nullptr);
    StepObjects();
    ASSERT_EQ(All<SelkaFairy>(QUILLO_SELKA_FAIRY).size(), 3u) << "one set, made once";
    // The first step left the synced frame at zero or more, so this one must not make a second
    // set.
    StepObjects();
    ASSERT_EQ(All<SelkaFairy>(QUILLO_SELKA_FAIRY).size(), 3u);

    // A ghost on her own tile is hit by the shot at once, in the shot's colour.
    std::vector<int> stoneColours;
    const EGhostID ids[] = {EGhostID::DRAVO, EGhostID::SOLLO, EGhostID::KEMMO};
    for (EGhostID id : ids) {
        // The ghosts hit earlier stay on this tile as stone. They are no longer NORMAL, so her
        // search passes over them and reaches the new one.
        Ghost* g = GhostAt(id, 1, 1);
        ASSERT_NE(g, nullptr);
        for (int i = 0; i < 60 && g->crtState() != GhostState::PETRIFIED_SELKA; ++i) StepObjects();
        ASSERT_EQ(g->crtState(), GhostState::PETRIFIED_SELKA);
        for (SelkaPetrifiedGhost* s : All<SelkaPetrifiedGhost>(QUILLO_SELKA_PETRIFIED_GHOST)) {
            // The stones share a tile, so each is matched by the id of its ghost and not by its
            // place.
            if (s->parentGhostID() == g->uniqueID()) stoneColours.push_back(s->fairyColor());
        }
    }
    EXPECT_EQ(stoneColours, (std::vector<int>{0, 1, 2})) << "blue, red, green";
    EXPECT_EQ(selka->nextFairyTurn(), static_cast<int>(Colour::BLUE)) << "and blue again";
    EXPECT_EQ(FairyOf(Colour::RED)->crtAnimState(), static_cast<int>(FairyState::FAIRY_MISSING));

    // Blue is still missing: she keeps looking, and nobody fires.
    Ghost* next = GhostAt(EGhostID::CORLET, 1, 3);
    // One second is twice her cooldown, so only the missing fairy can be holding the shot back.
    // The stones on her tile are still in the first half of their intro and do not block her line
    // yet.
    StepObjects(60);
    EXPECT_NE(next->crtState(), GhostState::PETRIFIED_SELKA);
    EXPECT_LT(selka->cooldown(), 0.0f) << "her cooldown stays passed";
    EXPECT_TRUE(All<SelkaFairyProjectile>(QUILLO_SELKA_FAIRY_PROJECTILE).empty());
    // Zero is enough, since a fairy counts as back at zero or below, unlike Selka's own cooldown,
    // which has to fall under zero.
    FairyOf(Colour::BLUE)->SetFairyCooldown(0.0f);
    StepObjects(2);
    // The ghost stands two tiles away, so the new shot is still flying and can be counted.
    EXPECT_EQ(All<SelkaFairyProjectile>(QUILLO_SELKA_FAIRY_PROJECTILE).size(), 1u)
        << "blue back, blue fires";
    EXPECT_EQ(selka->nextFairyTurn(), static_cast<int>(Colour::RED));

    // After a death the set goes, and the turn starts again with blue.
    manager_->OnRoundEnded(true);
    manager_->ResetAfterNomzoDeath();
    EXPECT_TRUE(All<SelkaFairy>(QUILLO_SELKA_FAIRY).empty());
    EXPECT_TRUE(All<SelkaPetrifiedGhost>(QUILLO_SELKA_PETRIFIED_GHOST).empty());
    EXPECT_EQ(selka->nextFairyTurn(), static_cast<int>(Colour::BLUE));
    // Her reset put the synced frame back to -1, which makes this step build the fairies again.
    StepObjects();
    EXPECT_EQ(All<SelkaFairy>(QUILLO_SELKA_FAIRY).size(), 3u) << "a new set";
}

// The target is four tiles away, exactly the range. The frightened ghost between them does not
// hide it, because sight reads tiles and not ghosts.
TEST_F(SelkaTest, AGhostInTheWayIsPetrifiedWhileTheTargetStandsStill) {
    UseHall();
    Ghost* target = GhostAt(EGhostID::DRAVO, 1, 5);
    Ghost* inTheWay = GhostAt(EGhostID::SOLLO, 1, 3);
    ASSERT_TRUE(target && inTheWay);
    inTheWay->SetFrightenedByNivra();  // no target for her, but in the shot's way
    SelkaFairyProjectile* shot = nullptr;
    for (int i = 0; i < 60 && !shot; ++i) {
        // StepAll is used here in place of StepObjects, since the test is about what the ghosts do
        // while the shot flies.
        StepAll();
        const auto shots = All<SelkaFairyProjectile>(QUILLO_SELKA_FAIRY_PROJECTILE);
        if (!shots.empty()) shot = shots.front();
    }
    ASSERT_NE(shot, nullptr);
    // The claim is the shot's own id, written in its SetProperties; it also keeps her from
    // choosing the same ghost again.
    EXPECT_EQ(target->attackedBySpellID(), shot->uniqueID());
    const kiln::Vec2 waiting = target->GetPosition();
    StepAll(2);
    ASSERT_FALSE(shot->markedToDestroy());
    EXPECT_EQ(target->GetPosition().x, waiting.x) << "the target waits for the shot";
    for (int i = 0; i < 120 && inTheWay->crtState() != GhostState::PETRIFIED_SELKA; ++i) StepAll();
    EXPECT_EQ(inTheWay->crtState(), GhostState::PETRIFIED_SELKA);
    EXPECT_EQ(target->crtState(), GhostState::NORMAL);
    // The spent shot is only marked at the hit; these steps let it be removed and its claim on the
    // target be lifted.
    StepAll(2);
    EXPECT_TRUE(All<SelkaFairyProjectile>(QUILLO_SELKA_FAIRY_PROJECTILE).empty());
    EXPECT_EQ(target->attackedBySpellID(), -1) << "the claim goes with the shot";

    // A shot flies through a ghost that is stone already.
    auto* another = dynamic_cast<SelkaFairyProjectile*>(
        manager_->AddInteractiveObject(QUILLO_SELKA_FAIRY_PROJECTILE, Tile(1, 2)));
    ASSERT_NE(another, nullptr);
    // False together with no mark means that the shot was not used up and flies on.
    EXPECT_FALSE(another->OnCollidedWithGhost(*inTheWay));
    EXPECT_FALSE(another->markedToDestroy());
}

// Two stones side by side show that each one writes and frees its own tile only.
TEST_F(SelkaTest, AStoneBlocksItsOwnRoundTileFromTheWallTimingUntilItBreaks) {
    UseHall();
    // A stone copies the duration into its timer when it is made, so this must be set before the
    // ghosts are petrified. The shake duration is read again at each step.
    globals_.m_fQuilloSelkaPetrificationDuration = 20.0f;
    globals_.m_fQuilloSelkaPetrificationShakeDuration = 4.0f;
    Ghost* first = GhostAt(EGhostID::DRAVO, 3, 7);
    Ghost* second = GhostAt(EGhostID::SOLLO, 3, 8);
    ASSERT_TRUE(first && second);
    first->PetrifiedBySelka(static_cast<int>(Colour::RED));
    second->PetrifiedBySelka(static_cast<int>(Colour::GREEN));
    auto stones = All<SelkaPetrifiedGhost>(QUILLO_SELKA_PETRIFIED_GHOST);
    ASSERT_EQ(stones.size(), 2u);
    EXPECT_EQ(stones[0]->GetStateName(stones[0]->crtAnimState()), "ghost_stone_intro_red");
    stones[1]->SetTimer(1000.0f);  // the neighbour outlasts the first

    // Test animation frames last 0.5 s: the 24-frame intro passes half at 6 s.
    const float dt = 0.5f;
    // Half a second into an intro of 12 s is about 4 per cent, well under the wall timing of one
    // half.
    StepObjects(1, dt);
    EXPECT_EQ(RoundTileType(3, 7), ETileType::WALKABLE) << "not before the wall timing";
    // Thirteen steps make 6.5 s, just past the half.
    StepObjects(12, dt);
    EXPECT_EQ(RoundTileType(3, 7), ETileType::RUNTIME_BLOCKER);
    EXPECT_EQ(RoundTileType(3, 8), ETileType::RUNTIME_BLOCKER);
    EXPECT_EQ(LoadedTileType(3, 7), ETileType::WALKABLE) << "the shared maze data stays";
    EXPECT_FALSE(stageMaze_->CanMoveToTile(Tile(3, 7)));

    // Shaking in the last 4 s, the ghost hidden; then it breaks.
    for (int i = 0; i < 40 && !stones[0]->IsInState(StoneState::GHOST_STONE_LOOP); ++i) {
        StepObjects(1, dt);
    }
    EXPECT_TRUE(stones[0]->IsInState(StoneState::GHOST_STONE_LOOP));
    EXPECT_FALSE(first->gameObject().activeSelf());
    for (int i = 0; i < 40 && !stones[0]->IsInState(StoneState::GHOST_STONE_OUTRO); ++i) {
        StepObjects(1, dt);
    }
    ASSERT_TRUE(stones[0]->IsInState(StoneState::GHOST_STONE_OUTRO));
    // The ghost is shown again as soon as the breaking begins, although it is still stone and its
    // tile still blocked; both change only when that animation ends.
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(RoundTileType(3, 7), ETileType::RUNTIME_BLOCKER) << "blocked while it breaks";
    EXPECT_EQ(first->crtState(), GhostState::PETRIFIED_SELKA);
    // The loop stops at the mark, while the pointer can still be read; a later removal pass would
    // take the stone away.
    for (int i = 0; i < 40 && !stones[0]->markedToDestroy(); ++i) StepObjects(1, dt);
    EXPECT_TRUE(stones[0]->markedToDestroy());
    EXPECT_EQ(RoundTileType(3, 7), ETileType::WALKABLE);
    EXPECT_EQ(first->crtState(), GhostState::NORMAL);
    EXPECT_EQ(RoundTileType(3, 8), ETileType::RUNTIME_BLOCKER) << "only its own tile is freed";
    EXPECT_EQ(second->crtState(), GhostState::PETRIFIED_SELKA);

    // The round's end removes the other stone: tile free, ghost NORMAL.
    manager_->OnRoundEnded(false);
    // No animation has to end for this: a stone that is removed frees its tile and its ghost in
    // OnDestroyedMe.
    StepObjects();  // the removal pass
    EXPECT_EQ(RoundTileType(3, 8), ETileType::WALKABLE);
    EXPECT_EQ(second->crtState(), GhostState::NORMAL);
}

TEST_F(SelkaTest, AStoneWhoseGhostLeavesTheStateStaysOnItsTile) {
    UseHall();
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 3, 7);
    ASSERT_NE(ghost, nullptr);
    ghost->PetrifiedBySelka(static_cast<int>(Colour::BLUE));
    const float dt = 0.5f;
    // Fourteen steps make 7 s, past the 6 s at which the tile becomes blocked.
    StepObjects(14, dt);
    ASSERT_EQ(RoundTileType(3, 7), ETileType::RUNTIME_BLOCKER);
    // The kill takes the ghost out of PETRIFIED_SELKA while the stone still holds its id, which is
    // the case under test.
    ghost->SetFrightenedKilledByRenzi();
    ghost->KillMe(false);
    for (int col : {8, 9, 10}) {
        // A stone that went along with its ghost would block each of these tiles in turn, as it
        // writes its tile at every step.
        MoveGhost(*ghost, 3, col);
        StepObjects(1, dt);
        EXPECT_EQ(RoundTileType(3, col), ETileType::WALKABLE) << "column " << col;
    }
    EXPECT_EQ(RoundTileType(3, 7), ETileType::RUNTIME_BLOCKER);
    manager_->OnRoundEnded(false);
    StepObjects();
    EXPECT_EQ(RoundTileType(3, 7), ETileType::WALKABLE);
    // FreeGhost acts only on a ghost that is still stone, so the removal must not bring this one
    // back to NORMAL.
    EXPECT_EQ(ghost->crtState(), GhostState::DEAD) << "a ghost no longer stone keeps its state";
}

// Saves a round with a shot in the air and loads it with a ghost waiting on the tile the shot was
// fired from.
TEST_F(SelkaTest, AResumedShotInFlightMakesNoStoneOnItsFiringTile) {
    UseHall();
    Ghost* target = GhostAt(EGhostID::DRAVO, 1, 5);
    ASSERT_NE(target, nullptr);
    for (int i = 0; i < 60 && All<SelkaFairyProjectile>(QUILLO_SELKA_FAIRY_PROJECTILE).empty();
         ++i) {
        StepObjects();
    }
    const auto shots = All<SelkaFairyProjectile>(QUILLO_SELKA_FAIRY_PROJECTILE);
    ASSERT_EQ(shots.size(), 1u);
    // Read before the save, because the shot and its round are replaced below.
    const int firingTile = shots.front()->parentMapCellId();
    StepObjects(3);  // on its way
    ASSERT_FALSE(All<SelkaFairyProjectile>(QUILLO_SELKA_FAIRY_PROJECTILE).empty());

    // Going through JSON and back means that only what is really written out can reach the new
    // round.
    const kiln::Json stored = kiln::ToJson(manager_->PrepareForSave());
    InteractiveManagerRMSData back;
    kiln::FromJson(stored, back);
    NewRound();
    LinkRound();
    int row = 0, col = 0;
    maze_->GetTileRowColumn(firingTile, row, col);
    // The ghost has to stand there before the load, since the load is what puts the shot back on
    // that tile.
    Ghost* standing = GhostAt(EGhostID::DRAVO, row, col);  // on the old firing tile
    ASSERT_NE(standing, nullptr);
    manager_->LoadFromSave(back);

    EXPECT_EQ(All<SelkaFairyProjectile>(QUILLO_SELKA_FAIRY_PROJECTILE).size(), 1u);
    EXPECT_TRUE(All<SelkaPetrifiedGhost>(QUILLO_SELKA_PETRIFIED_GHOST).empty());
    EXPECT_EQ(standing->crtState(), GhostState::NORMAL);
    // No step has run since the load, so these three come from the save and not from MakeFairies.
    EXPECT_EQ(All<SelkaFairy>(QUILLO_SELKA_FAIRY).size(), 3u) << "the fairies came back";
}

TEST_F(SelkaTest, EveryAnimationKeyHasAClipPerColour) {
    UseHall();
    StepObjects();
    struct Case {
        EInteractiveObjectType kind;
        std::vector<int> states;
    };
    // The states are listed by number, so a state added to one of the enumerations has to be added
    // here as well.
    const Case cases[] = {
        {QUILLO_SELKA, {0, 1, 2, 3}},
        {QUILLO_SELKA_FAIRY, {0, 1}},
        {QUILLO_SELKA_FAIRY_PROJECTILE, {0, 1, 2, 3}},
        {QUILLO_SELKA_PETRIFIED_GHOST, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        // The tile -1 keeps the object off the maze; only its names and animation data are needed.
        InteractiveObject* o = manager_->AddInteractiveObject(c.kind, -1);
        ASSERT_NE(o, nullptr);
        const AnimationsData* anims = o->animationsData();
        ASSERT_NE(anims, nullptr);
        for (int colour = 0; colour < 3; ++colour) {
            // The fairy, the shot and the stone keep their colour in the generic counter, so one
            // setter serves them without a cast.
            o->SetGenericCounter(colour);
            for (int state : c.states) {
                const std::string key = o->GetStateName(state);
                EXPECT_FALSE(key.empty());
                EXPECT_NE(anims->GetAnimation(key), nullptr) << key;
            }
        }
    }
    EXPECT_EQ(Selka::ColourKeyOf("FAIRY_COLOR_IDLE", 1), "fairy_red_idle");
    EXPECT_EQ(Selka::ColourKeyOf("ZAP_COLOR_UP", 2), "zap_green_up");
    // A name without COLOR is only put in lower case, so the stone's idle key is the same for each
    // colour.
    EXPECT_EQ(Selka::ColourKeyOf("GHOST_STONE_IDLE", 0), "ghost_stone_idle");
}

}  // namespace
}  // namespace nomzo::testing
