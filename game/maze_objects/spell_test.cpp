// The magician's spell: its cast by Nomzo, its flight and its strike.
#include "game/maze_objects/spell.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_static_rms_data.h"

#include <gtest/gtest.h>

#include "game/actors/nomzo/nomzo.h"
#include "game/maze_objects/testing/fire_test_fixture.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using GhostState = Ghost::EState;

// Each test builds its round through SetUpRound and drives the steps by hand. Road runs over
// columns 1 to 7 of rows 1 and 3, with column 8 as the closing wall, and the expected end tiles
// follow from that.
class SpellTest : public HazardsTest {
protected:
    void SetUpRound() {
        UseRound(kCorridors);
        UseHat(EHatType::HAT_MAGICIAN, {{"m_fMagicianSpellSpeed", 8.0},
                                        {"m_nSpeelMaxTilesDistanceToTarget", 8},
                                        {"m_nMaxSpellsToStack", 3},
                                        {"m_nScorePerGhostKilledWithSpell", 500}});
    }
    // Null when the manager adds no spell, so callers assert on the result. SetProps follows the
    // add because Init would clear the path.
    Spell* Cast(int from, int to) {
        auto* spell = dynamic_cast<Spell*>(manager_->AddInteractiveObject(HAT_MAGICIAN__SPELL, -1));
        if (spell) spell->SetProps(from, to);
        return spell;
    }
    // Steps until the spell leaves the manager's lists, at most `steps`.
    int StepUntilGone(const Spell* spell, int steps) {
        // The count starts at 1, so a result above 0 means that the spell went and -1 that the
        // steps ran out.
        for (int i = 0; i < steps; ++i) {
            StepAll();
            if (!manager_->FindObjectByUniqueID(spell->uniqueID())) return i + 1;
        }
        return -1;
    }
};

TEST_F(SpellTest, NomzoCastsAtAGhostInLineAndTheSpellKillsIt) {
    SetUpRound();
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 1, 6);
    ASSERT_NE(ghost, nullptr);
    Nomzo* caster = round_->AddComponent<Nomzo>();
    // Nomzo at column 2 faces the ghost at column 6, four tiles off and within the limit of 8 set
    // for the hat.
    caster->SetCrtCellId(Tile(1, 2));
    caster->SetCrtDirection(DirectionVector2::right);
    round_access::RoundRecord().nHatMagicianNbOfSpellsStacked = 2;

    caster->CheckMagicianHatLogic();
    auto spells = manager_->FindObjectsOfType(HAT_MAGICIAN__SPELL);
    ASSERT_EQ(spells.size(), 1u);
    auto* spell = static_cast<Spell*>(spells[0]);
    EXPECT_EQ(round_access::RoundRecord().nHatMagicianNbOfSpellsStacked, 1);
    EXPECT_EQ(ghost->attackedBySpellID(), spell->uniqueID()) << "the target waits for it";
    EXPECT_EQ(spell->tileStartIdx(), Tile(1, 2));
    EXPECT_EQ(spell->tileEndIdx(), Tile(1, 7)) << "on to the last road tile before the wall";

    const int score = Score();
    // The loop stops on the step of the kill, so DESTROY can be checked before the hit animation
    // ends and the spell is removed.
    for (int i = 0; i < 120 && ghost->crtState() != GhostState::DEAD; ++i) StepAll();
    EXPECT_EQ(ghost->crtState(), GhostState::DEAD);
    EXPECT_EQ(Score() - score, 500);
    EXPECT_EQ(spell->spellState(), ESpellState::DESTROY);
    EXPECT_EQ(spell->crtTileId(), Tile(1, 6)) << "it stops where the ghost was";
    EXPECT_GT(StepUntilGone(spell, 600), 0) << "gone once its hit has played";

    // Nothing in line: the stack stays.
    caster->SetCrtDirection(DirectionVector2::up);
    // Above (1, 2) is the wall of row 0, so no cast is made and the one spell left stays stacked.
    caster->CheckMagicianHatLogic();
    EXPECT_EQ(round_access::RoundRecord().nHatMagicianNbOfSpellsStacked, 1);
}

TEST_F(SpellTest, ASpellMeetingNothingVanishesOnItsEndTile) {
    SetUpRound();
    Spell* spell = Cast(Tile(3, 1), Tile(3, 8));  // the cast's end is the closing wall
    ASSERT_NE(spell, nullptr);
    kiln::Vec2 last{};
    for (int i = 0; i < 120 && !spell->markedToDestroy(); ++i) {
        Step();
        // Copied on each step, so the last place is at hand once the spell is marked.
        last = spell->position();
    }
    EXPECT_TRUE(spell->markedToDestroy());
    EXPECT_EQ(last, Centre(3, 7));
}

TEST_F(SpellTest, ASpellPassesAGhostThatAnotherHolds) {
    SetUpRound();
    Ghost* held = GhostAt(EGhostID::SOLLO, 1, 4);
    ASSERT_NE(held, nullptr);
    Spell* first = Cast(Tile(3, 4), Tile(3, 4));  // an earlier spell's claim
    ASSERT_NE(first, nullptr);
    // An id that is neither -1 nor the second spell's own makes the ghost count as taken; the
    // first spell is there to supply one.
    held->SetAttackedBySpellID(first->uniqueID());
    Spell* spell = Cast(Tile(1, 1), Tile(1, 7));
    ASSERT_NE(spell, nullptr);
    EXPECT_GT(StepUntilGone(spell, 240), 0);
    // The flight crosses column 4 on its way to column 7, so NORMAL shows that the ghost was
    // passed and not struck.
    EXPECT_EQ(held->crtState(), GhostState::NORMAL);
}

TEST_F(SpellTest, AFlyingSpellResumesItsFlightAndAnExplodingOneIsDropped) {
    SetUpRound();
    Spell* spell = Cast(Tile(1, 1), Tile(1, 7));
    ASSERT_NE(spell, nullptr);
    Step(20);
    const kiln::Vec2 at = spell->position();
    const int id = spell->uniqueID();

    SaveAndResume();
    // The restored spell belongs to a new round object, so it is looked up by its id and not
    // through the old pointer.
    auto* back = dynamic_cast<Spell*>(manager_->FindObjectByUniqueID(id));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->spellState(), ESpellState::ATTACK_LOOP);
    EXPECT_EQ(back->position(), at);
    EXPECT_EQ(back->tileEndIdx(), Tile(1, 7));
    for (int i = 0; i < 120 && !back->markedToDestroy(); ++i) Step();
    EXPECT_EQ(back->position(), Centre(1, 7)) << "it flies on to its end";

    Spell* bursting = Cast(Tile(3, 1), Tile(3, 7));
    ASSERT_NE(bursting, nullptr);
    bursting->StartDestroy(Centre(3, 2));
    const int burstId = bursting->uniqueID();
    SaveAndResume();
    InteractiveObject* dropped = manager_->FindObjectByUniqueID(burstId);
    // Loading marks the spell, and the manager may have removed it already, so both outcomes count
    // as dropped.
    EXPECT_TRUE(dropped == nullptr || dropped->markedToDestroy());
}

}  // namespace
}  // namespace nomzo::testing
