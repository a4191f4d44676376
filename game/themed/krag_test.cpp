/*
 * Puts Krag, his manholes, Nomzo and ghosts on a small hand-drawn maze and steps the round until a
 * state, a victim or a death shows. The constructor fixes the tuning values that the expected
 * results rest on, and the helpers place an object and step it to the phase under test. A reveal
 * or an attack is first seen as the pending next state and becomes the current one on a later
 * step, so the tests choose between the two with care. Waiting is bounded by a step limit, so a
 * state that never comes fails the test instead of hanging it.
 */
#include "game/themed/krag.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/actors/ghosts/ghost.h"
#include "game/round_model/anim/animations_data.h"
#include "game/themed/morlo.h"
#include "game/themed/testing/themed_test_fixture.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using KS = Krag::EKragState;
using MS = KragManhole::EKragManholeState;

// Walls stand beside road at (1, 3) and (1, 5), a pellet at (4, 2), a hiding
// place at (4, 5) and a no-turn marker at (5, 7).
const std::vector<std::string> kKragYard{
    "#########",  // 0
    "#   #   #",  // 1
    "#       #",  // 2
    "# ##### #",  // 3
    "# .  H  #",  // 4
    "#      N#",  // 5
    "#########",  // 6
};

class KragTest : public ThemedTest {
protected:
    KragTest() {
        globals_.m_fQuilloKragMovementSpeed = 0.0f;  // he stands where a test puts him
        globals_.m_fQuilloKragCooldown = 5.0f;
        globals_.m_fQuilloKragDuration = 100.0f;
        globals_.m_fQuilloKragManholeRevealTiming = 0.5f;
        // A share of the attack clip, not seconds: the hold test compares it with the normalized
        // animation progress.
        globals_.m_fQuilloKragSharkKillTiming = 0.5f;
        globals_.m_fQuilloKragSmokeDelay = 0.5f;
        globals_.m_nQuilloKragNestRange = 0;
        // With a manhole on (2, 6), tile (4, 4) is two rows and two columns away and is refused,
        // while (4, 3) is two rows and three columns away and is accepted.
        globals_.m_nQuilloKragManholeSpacing = 3;
    }

    // Krag on (row, col), off its centre by `off`, facing right with his
    // cooldown spent and his target far away, so a step leaves him there.
    Krag* KragAt(int row, int col, kiln::Vec2 off = {}) {
        // Null when the object could not be added as well as when it has another type, so callers
        // assert on the result before using it.
        auto* krag =
            dynamic_cast<Krag*>(manager_->AddInteractiveObject(QUILLO_KRAG_W2, Tile(row, col)));
        if (!krag) return nullptr;
        krag->SetPosition(Centre(row, col) + off);
        krag->SetDirection(DirectionVector2::right);
        krag->SetTargetPoint({100.0f, 100.0f});
        krag->SetCooldown(0.0f);
        return krag;
    }

    KragManhole* ManholeAt(int row, int col) {
        return dynamic_cast<KragManhole*>(
            manager_->AddInteractiveObject(QUILLO_KRAG_MANHOLE, Tile(row, col)));
    }

    // `withGhosts`: the ghosts step too, which ends the freeze a ghost's
    // death starts.
    bool StepUntil(const std::function<bool()>& done, bool withGhosts = false, int limit = 3000) {
        // The condition is tested before each step, so one that already holds costs no step, and
        // the object is left in the very step that met it.
        for (int i = 0; i < limit && !done(); ++i) {
            if (withGhosts) {
                StepAll();
            } else {
                Step();
            }
        }
        // Asked once more, so a condition met by the last permitted step still counts as success.
        return done();
    }

    // A manhole on (row, col) stepped until it smokes, not a step further.
    KragManhole* SmokingManholeAt(int row, int col) {
        KragManhole* manhole = ManholeAt(row, col);
        if (!manhole) return nullptr;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
        // The manhole is handed back even if it never smoked.
        const bool smoking = StepUntil([&] { return manhole->IsInState(MS::MANHOLE_SMOKE_LOOP); });
        EXPECT_TRUE(smoking);
        return manhole;
    }
};

TEST_F(KragTest, HeRevealsOnlyOnTheCentreOfAFittingTile) {
    struct Case {
        const char* what;
        int row, col;
        kiln::Vec2 off;
        std::vector<std::pair<int, int>> manholes;
        bool reveals;
    };
    // In the wall cases "it" is the wall, not Krag's tile. Beside (1, 3) the wall (1, 4) has open
    // road below it at (2, 4), which rules the tile out. Beside (1, 7) the wall (1, 8) has the
    // border wall (2, 8) below it, so the reveal may go ahead.
    const Case cases[] = {
        {"a clear tile", 2, 2, {}, {}, true},
        {"within 0.01 of the centre", 2, 2, {0.009f, 0.0f}, {}, true},
        {"0.02 off the centre", 2, 2, {0.02f, 0.0f}, {}, false},
        {"an uneaten pellet", 4, 2, {}, {}, false},
        {"a hiding place", 4, 5, {}, {}, false},
        {"a no-turn marker two columns away", 5, 5, {}, {}, false},
        {"a manhole two columns away (spacing 3)", 4, 4, {}, {{2, 6}}, false},
        {"a manhole two rows, three columns away", 4, 3, {}, {{2, 6}}, true},
        {"a wall right, a path below it", 1, 3, {}, {}, false},
        {"a wall left, a path below it", 1, 5, {}, {}, false},
        {"a wall right, a wall below it", 1, 7, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A round for each case, so manholes put down for an earlier row do not count towards the
        // spacing of this one.
        UseThemedRound(kKragYard);
        for (const auto& [row, col] : c.manholes) ASSERT_NE(ManholeAt(row, col), nullptr);
        Krag* krag = KragAt(c.row, c.col, c.off);
        ASSERT_NE(krag, nullptr);
        Step();
        // After a single step the reveal is only pending, so the next state is read and not the
        // current one. KragAt turns him right, which selects the right and down variant.
        EXPECT_EQ(krag->nextAnimState() == static_cast<int>(KS::MANHOLE_REVEAL_RIGHT_AND_DOWN),
                  c.reveals);
    }
}

TEST_F(KragTest, ARevealStandsStillMakesOneManholeAndRestartsTheCooldown) {
    UseThemedRound(kKragYard);
    // The constructor's speed of 0 would make the check for standing still pass by itself; with
    // 0.5 the zero has to come from the reveal.
    globals_.m_fQuilloKragMovementSpeed = 0.5f;
    Krag* krag = KragAt(2, 2);
    ASSERT_NE(krag, nullptr);
    // Facing left selects the other reveal state, and he must walk left again once it is over.
    krag->SetDirection(DirectionVector2::left);
    Step();
    ASSERT_EQ(krag->nextAnimState(), static_cast<int>(KS::MANHOLE_REVEAL_LEFT_AND_UP));
    Step();
    EXPECT_TRUE(krag->IsRevealing());
    EXPECT_EQ(krag->GetCurrentSpeed(), 0.0f);
    ASSERT_TRUE(StepUntil([&] { return !krag->IsRevealing(); }));
    EXPECT_EQ(krag->crtAnimState(), static_cast<int>(KS::WALK_LEFT));
    // The tolerance leaves room for the cooldown to have run for a few steps since it was
    // restarted.
    EXPECT_NEAR(krag->cooldown(), 5.0f, 0.1f);
    EXPECT_EQ(krag->crtTileId(), Tile(2, 2)) << "he waited on his tile";
    int manholes = 0;
    // Counts over the whole list, so a second lid on another tile would be noticed too; the tile
    // itself is checked separately below.
    for (InteractiveObject* o : manager_->m_interactiveObjectsList) {
        if (o->type() == QUILLO_KRAG_MANHOLE && !o->markedToDestroy()) ++manholes;
    }
    EXPECT_EQ(manholes, 1);
    EXPECT_NE(ObjectOn(Tile(2, 2), QUILLO_KRAG_MANHOLE), nullptr);
}

TEST_F(KragTest, OnlyAManholeOfTheMazeDataBlocksHisWay) {
    UseThemedRound(
        {
            "#######",  // 0
            "#     #",  // 1
            "# M   #",  // 2
            "#     #",  // 3
            "#######",  // 4
        },
        {{'M', {QUILLO_KRAG_MANHOLE}}});
    ASSERT_NE(ManholeAt(2, 4), nullptr);  // one lifted during the round
    // He stands between the two lids: the one from the maze data is on his left at (2, 2), the
    // added one on his right at (2, 4). Only the left way may be closed.
    Krag* krag = KragAt(2, 3);
    ASSERT_NE(krag, nullptr);
    kiln::Vec2 to;
    EXPECT_FALSE(krag->CanMoveToDirection(DirectionVector2::left, to, true));
    EXPECT_TRUE(krag->CanMoveToDirection(DirectionVector2::right, to, true));
    EXPECT_TRUE(krag->CanMoveToDirection(DirectionVector2::up, to, true));
}

TEST_F(KragTest, OnlyTheSmokeCatchesAndTheSharkHoldsNomzoToTheKillPoint) {
    UseThemedRound(kKragYard);
    // Nomzo is on the tile before the manhole is made, so a single unbroken contact spans the
    // idle, intro and smoking phases.
    Nomzo* nomzo = AddNomzo(2, 2);
    KragManhole* manhole = ManholeAt(2, 2);
    ASSERT_NE(manhole, nullptr);
    // Idle and rising smoke let Nomzo stand on the lid; the contact stays open.
    Step();
    EXPECT_TRUE(manhole->IsInState(MS::MANHOLE_IDLE));
    EXPECT_FALSE(manhole->collidedWithNomzo());
    ASSERT_TRUE(StepUntil([&] { return manhole->IsInState(MS::MANHOLE_SMOKE_INTRO); }));
    EXPECT_EQ(manhole->sharkTarget(), -1);
    EXPECT_FALSE(manhole->collidedWithNomzo());

    // The first smoking step catches the same contact.
    ASSERT_TRUE(StepUntil([&] { return manhole->sharkTarget() != -1; }));
    EXPECT_TRUE(manhole->IsInState(MS::MANHOLE_SMOKE_LOOP));
    EXPECT_EQ(manhole->sharkTarget(), KragManhole::nomzoFakeID);
    // The victim is recorded while the smoke loop is still the current state; the attack is only
    // queued at this point.
    EXPECT_EQ(manhole->nextAnimState(), static_cast<int>(MS::SHARK_ATTACK));

    // Held on every step until the kill point, then dead and let go.
    int heldSteps = 0;
    // The count bounds the loop in case the target is never let go.
    while (manhole->sharkTarget() == KragManhole::nomzoFakeID && heldSteps < 3000) {
        Step();
        // Asked again after the step, because the step that kills also clears the target and the
        // freeze, and the checks for a held Nomzo no longer apply to it.
        if (manhole->sharkTarget() == KragManhole::nomzoFakeID) {
            ++heldSteps;
            // Exactly 1.0 after every held step means the freeze is renewed each time and not left
            // to count down.
            EXPECT_FLOAT_EQ(nomzo->freezeTime(), 1.0f);
            EXPECT_LT(manhole->GetCurrentAnimProgressNormalized(), 0.5f);
        }
    }
    EXPECT_GT(heldSteps, 0);
    EXPECT_EQ(manhole->sharkTarget(), -1);
    EXPECT_FLOAT_EQ(nomzo->freezeTime(), 0.0f);
    EXPECT_EQ(nomzo->GetCurrentStateType(), ENomzoStateType::DYING);
}

TEST_F(KragTest, TwoContactsInOnePassAreBothCaughtAndTheLastIsTheVictim) {
    UseThemedRound(kKragYard);
    KragManhole* manhole = SmokingManholeAt(2, 2);
    ASSERT_NE(manhole, nullptr);
    // Both victims are placed only once the smoke is up, so one and the same step meets them both.
    Nomzo* nomzo = AddNomzo(2, 2);
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 2, 2);
    ASSERT_NE(ghost, nullptr);
    Step();
    // The ghost's catch replaces Nomzo's as the target, and Nomzo's freeze has to be undone or he
    // would stay held with no shark coming for him.
    EXPECT_EQ(manhole->sharkTarget(), static_cast<int>(EGhostID::DRAVO));
    EXPECT_EQ(ghost->attackedBySpellID(), manhole->uniqueID());
    EXPECT_FLOAT_EQ(nomzo->freezeTime(), 0.0f) << "Nomzo slipped away";

    ASSERT_TRUE(StepUntil([&] { return ghost->crtState() == Ghost::EState::DEAD; }, true));
    EXPECT_EQ(manhole->sharkTarget(), -1);
    ASSERT_TRUE(StepUntil([&] { return manhole->markedToDestroy(); }, true));
    EXPECT_NE(nomzo->GetCurrentStateType(), ENomzoStateType::DYING);
}

TEST_F(KragTest, AGhostKilledElsewhereWhileHeldIsReleasedNotKilledAgain) {
    UseThemedRound(kKragYard);
    KragManhole* manhole = SmokingManholeAt(2, 2);
    ASSERT_NE(manhole, nullptr);
    Ghost* ghost = GhostAt(EGhostID::KEMMO, 2, 2);
    ASSERT_NE(ghost, nullptr);
    Step();
    ASSERT_EQ(ghost->attackedBySpellID(), manhole->uniqueID());
    // Kills the ghost while the shark holds it and before the attack has reached its kill point.
    ghost->KillMe(false);
    ASSERT_EQ(ghost->crtState(), Ghost::EState::DEAD);
    ASSERT_TRUE(StepUntil([&] { return manhole->IsInState(MS::MANHOLE_DISAPPEAR); }, true));
    // A kill by the shark resets the target to -1, as the test above shows. The ghost's id still
    // standing here therefore tells that the kill was skipped, while the claim on the ghost was
    // given back all the same.
    EXPECT_EQ(manhole->sharkTarget(), static_cast<int>(EGhostID::KEMMO)) << "no second kill";
    EXPECT_EQ(ghost->attackedBySpellID(), -1);
    EXPECT_TRUE(StepUntil([&] { return manhole->markedToDestroy(); }, true));
}

TEST_F(KragTest, AResumedRoundKeepsTheManholesLifePhaseAndVictim) {
    UseThemedRound(kKragYard);
    Krag* krag = KragAt(2, 5);
    ASSERT_NE(krag, nullptr);
    KragManhole* manhole = SmokingManholeAt(2, 2);
    ASSERT_NE(manhole, nullptr);
    Ghost* ghost = GhostAt(EGhostID::SOLLO, 2, 2);
    ASSERT_NE(ghost, nullptr);
    Step();
    ASSERT_EQ(manhole->sharkTarget(), static_cast<int>(EGhostID::SOLLO));
    Step();  // the attack begins
    const float life = manhole->duration();
    // 2.5 differs from the 0 set by KragAt and from the full 5.0, so neither a reset nor a
    // restarted cooldown could pass for the saved value.
    krag->SetCooldown(2.5f);
    SaveAndResume();
    // Looked up afresh: from here on only objects found in the resumed round are used, not the
    // pointers taken before saving.
    auto* back = First<KragManhole>(QUILLO_KRAG_MANHOLE);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsInState(MS::SHARK_ATTACK));
    EXPECT_FLOAT_EQ(back->duration(), life);
    EXPECT_EQ(back->sharkTarget(), static_cast<int>(EGhostID::SOLLO));
    auto* kragBack = First<Krag>(QUILLO_KRAG_W2);
    ASSERT_NE(kragBack, nullptr);
    EXPECT_FLOAT_EQ(kragBack->cooldown(), 2.5f);
}

// The shipped templates carry a clip for every state key of the five kinds.
TEST_F(KragTest, EveryStateOfKragAndMorloHasItsClip) {
    UseThemedRound(kKragYard);
    // Turns the values of each enum into plain ints, so the kinds can share one table although
    // their state enums are different types.
    const auto states = [](auto values) {
        std::vector<int> out;
        for (const auto v : values) out.push_back(static_cast<int>(v));
        return out;
    };
    const std::pair<EInteractiveObjectType, std::vector<int>> kinds[] = {
        {QUILLO_KRAG_W2, states(kiln::EnumValues<KS>())},
        {QUILLO_KRAG_MANHOLE, states(kiln::EnumValues<MS>())},
        {QUILLO_MORLO, states(kiln::EnumValues<Morlo::EMorloState>())},
        {QUILLO_MORLO_GLITCH, states(kiln::EnumValues<MorloGlitch::EMorloGlitchState>())},
        {QUILLO_MORLO_EFFECT,
         states(kiln::EnumValues<themed::MorloGlitchEffect::EMorloGlitchEffectState>())},
    };
    for (const auto& [kind, values] : kinds) {
        SCOPED_TRACE(InteractiveObjectTypeName(kind));
        // Tile -1 puts the object on no tile; its clips can be checked without a place in the
        // maze.
        InteractiveObject* o = manager_->AddInteractiveObject(kind, -1);
        ASSERT_NE(o, nullptr);
        ASSERT_NE(o->animationsData(), nullptr);
        for (const int state : values) {
            // The key comes from the object's own GetStateName, so kinds that build their names in
            // a special way are checked with the keys they really ask for.
            const std::string key = o->GetStateName(state);
            EXPECT_NE(o->animationsData()->GetAnimation(key), nullptr) << key;
        }
    }
}

}  // namespace
}  // namespace nomzo::testing
