/*
 * Tests the song from the choice of a ghost to the outro, on an open field where Ivora's speed is
 * 0 so that distances to her stay fixed. Some tests call TryToCharmGhost directly and judge a
 * single decision, which shows up as a requested state. Others step the manager or the whole
 * round, so that requested states become current and the animations move the charm on. ReadyToSing
 * gives both kinds the same starting point.
 */
#include "game/themed/ivora.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/ghosts/ghost_tuning.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/themed/testing/themed_test_fixture.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using IvoraState = Ivora::EIvoraState;
using CharmState = themed::IvoraCharm::EIvoraCharmState;
using GhostState = Ghost::EState;

// 'I' Ivora on a road tile.
const ThemedLetters kIvoraLetters{{'I', {QUILLO_IVORA}}};

// An open field 13 wide and 9 high: the singing band is rows [2, 6] and
// columns [2, 10]; Ivora stands at row 4, column 6.
const std::vector<std::string> kField{
    "#############",  // 0
    "#           #",  // 1
    "#           #",  // 2
    "#           #",  // 3
    "#     I     #",  // 4
    "#           #",  // 5
    "#           #",  // 6
    "#           #",  // 7
    "#############",  // 8
};

// The tuning is set in the constructor, before a test builds its round, and the short note and
// lift-off times keep the stepped tests brief.
class IvoraTest : public ThemedTest {
protected:
    IvoraTest() {
        globals_.m_fQuilloIvoraMovementSpeed = 0.0f;
        // ReadyToSing writes this same 1.0 into her timer, so the two values must change together.
        globals_.m_fQuilloIvoraStartToSingCooldown = 1.0f;
        globals_.m_fQuilloIvoraMusicalNoteTime = 0.2f;
        GhostTuning::Globals().m_fQuilloIvoraBirdsLiftOffTiming = 0.05f;
        GhostTuning::Globals().m_fQuilloIvoraGhostFlyingSpeed = 0.05f;
    }

    Ivora* TheIvora() const { return First<Ivora>(QUILLO_IVORA); }

    // Ivora walking again with a full cooldown behind her.
    static void ReadyToSing(Ivora& ivora) {
        ivora.SetCrtAnimState(static_cast<int>(IvoraState::WALK_DOWN));
        // The pending state is overwritten as well; otherwise a SING_INTRO requested by the case
        // before would still be waiting.
        ivora.record().m_eNextAnimState = static_cast<int>(IvoraState::WALK_DOWN);
        // The cooldown test is a strict less-than, so a timer equal to the cooldown is enough even
        // when the attempt adds 0.0 seconds.
        ivora.SetStartSingingDelayTimer(1.0f);
    }

    // Ghosts made from a template whose effect list holds the charm, as the
    // shipped ghost templates do.
    void UseCharmableGhosts() {
        // Has to run before UseThemedRound, so that the round's ghosts are made from this
        // template.
        auto prefab = kiln::Template::Parse("ghost", R"({"objects": [{"name": "Ghost",
            "components": [{"type": "Ghost", "m_arrGhostInteractiveEffectsDesc":
            [{"n": "ivora_charm", "m_eType": 581}]}]}]})",
                                            "ghost");
        ASSERT_TRUE(prefab);
        ghostTemplate_ = *prefab;
    }

    int CharmObjects() const {
        int n = 0;
        for (InteractiveObject* o : manager_->m_interactiveObjectsList) {
            // Objects already marked for destruction may still be in the list and are not counted.
            if (o->type() == QUILLO_IVORA_CHARM && !o->markedToDestroy()) ++n;
        }
        return n;
    }
};

// Moves one ghost around a fixed Ivora, so that each refusal comes from the ghost's position or,
// in the second part, from its condition.
TEST_F(IvoraTest, SheCharmsOnlyAGhostFarFromHerAndFromTheEdge) {
    UseThemedRound(kField, kIvoraLetters);
    Ivora* ivora = TheIvora();
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 2, 8);
    ASSERT_TRUE(ivora && ghost);
    ASSERT_EQ(ivora->crtTileId(), Tile(4, 6));
    ASSERT_EQ(ghost->crtCellId(), Tile(2, 8));
    struct Case {
        int row;
        int col;
        bool charmed;
        const char* what;
    };
    const Case cases[] = {
        {2, 8, true, "2 rows and 2 columns away"},
        {6, 10, true, "the band's far corner"},
        {3, 8, false, "only 1 row away"},
        {2, 7, false, "only 1 column away"},
        {4, 10, false, "on her row"},
        {1, 9, false, "row 1, by the top edge"},
        {7, 2, false, "row 7, by the bottom edge"},
        {6, 11, false, "column 11, by the right edge"},
        {6, 1, false, "column 1, by the left edge"},
    };
    for (const Case& c : cases) {
        ReadyToSing(*ivora);
        // An accepted case leaves the ghost charmed, which would spoil the check of the refusal
        // after it.
        ghost->SetIvoraCharm(CharmState::NULL_);
        MoveGhost(*ghost, c.row, c.col);
        // The attempt adds 0.1 to a timer of 1.0, so the cooldown is always served here and only
        // the position decides.
        EXPECT_EQ(ivora->TryToCharmGhost(0.1f), c.charmed) << c.what;
        EXPECT_EQ(ghost->ivoraCharmState() == CharmState::MUSICAL_NOTE, c.charmed) << c.what;
        // The direct call only requests the intro, so the next state is examined and not the
        // current one.
        EXPECT_EQ(ivora->nextAnimState() == static_cast<int>(IvoraState::SING_INTRO), c.charmed)
            << c.what;
        // A refusal holds the timer at the cooldown so the next step tries
        // again; a song starts it from 0.
        EXPECT_FLOAT_EQ(ivora->startSingingDelayTimer(), c.charmed ? 0.0f : 1.0f) << c.what;
    }

    // A ghost in the right place but not free to be charmed.
    MoveGhost(*ghost, 2, 8);
    // Row 2, column 8 was accepted in the table above, so a refusal here can only come from the
    // nest or the frightened state.
    for (const bool nested : {false, true}) {
        ReadyToSing(*ivora);
        ghost->SetIvoraCharm(CharmState::NULL_);
        if (nested) {
            ghost->SetCurrentMovingState(Ghost::EMovingStateTypes::WAIT_IN_NEST, true);
        } else {
            ghost->ChangeState(GhostState::FRIGHTENED, false);
        }
        EXPECT_FALSE(ivora->TryToCharmGhost(0.1f)) << (nested ? "in the nest" : "frightened");
        // Undoes either condition, so the next pass starts from a normal ghost on an acceptable
        // tile.
        ghost->ChangeState(GhostState::NORMAL, false);
        MoveGhost(*ghost, 2, 8);
    }
}

TEST_F(IvoraTest, SheSingsFromNeitherATunnelNorTheEdgeButHerTimerRuns) {
    UseThemedRound(kField, kIvoraLetters);
    Ivora* ivora = TheIvora();
    // With Ivora at row 4, column 6 this ghost is 2 rows and 3 columns away, so in the last case
    // of the table only the cooldown stands in the way.
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 2, 9);
    ASSERT_TRUE(ivora && ghost);
    struct Case {
        int tile;
        float timer;
        const char* what;
    };
    const Case cases[] = {
        {-1, 1.0f, "in a tunnel"},
        {Tile(1, 6), 1.0f, "by the top edge"},
        {Tile(4, 1), 1.0f, "by the left edge"},
        {Tile(4, 6), 0.5f, "the cooldown still runs"},
    };
    for (const Case& c : cases) {
        ReadyToSing(*ivora);
        // Replaces the full timer that ReadyToSing has just set with the one of the case.
        ivora->SetStartSingingDelayTimer(c.timer);
        ivora->SetCrtTileId(c.tile);
        EXPECT_FALSE(ivora->TryToCharmGhost(0.25f)) << c.what;
        EXPECT_EQ(ghost->ivoraCharmState(), CharmState::NULL_) << c.what;
        // Without a tile the attempt returns before the timer is held, so 1.0 becomes 1.25. By the
        // edge 1.25 is cut back to 1.0, and the running cooldown goes from 0.5 to 0.75.
        const float expected = c.tile == -1 ? c.timer + 0.25f : std::min(c.timer + 0.25f, 1.0f);
        EXPECT_FLOAT_EQ(ivora->startSingingDelayTimer(), expected) << c.what;
    }
    // Not while singing: the song is no walk.
    ReadyToSing(*ivora);
    // A tile inside the band leaves the singing state as the only reason to refuse.
    ivora->SetCrtTileId(Tile(4, 6));
    ivora->SetCrtAnimState(static_cast<int>(IvoraState::SING_LOOP));
    EXPECT_FALSE(ivora->TryToCharmGhost(0.25f));
    // The walking check comes before the timer grows, so not even the 0.25 is added.
    EXPECT_FLOAT_EQ(ivora->startSingingDelayTimer(), 1.0f);
}

TEST_F(IvoraTest, TheBirdsCarryTheGhostHomeAndTheSongEndsWhenItLands) {
    UseCharmableGhosts();
    UseThemedRound(kField, kIvoraLetters);
    Ivora* ivora = TheIvora();
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 2, 9);
    ASSERT_TRUE(ivora && ghost);
    // This first step lets Ivora make her note before any song begins.
    StepAll();
    ReadyToSing(*ivora);
    StepAll();
    ASSERT_EQ(ghost->ivoraCharmState(), CharmState::MUSICAL_NOTE);
    // The step before only requested the intro; it takes another one for SING_INTRO to become
    // current.
    StepAll();
    EXPECT_TRUE(ivora->IsInState(IvoraState::SING_INTRO));
    EXPECT_FLOAT_EQ(ivora->GetCurrentSpeed(), 0.0f);
    EXPECT_EQ(ghost->GetPosition(), Centre(2, 9)) << "a charmed ghost stands";
    themed::IvoraCharm* own = ivora->m_pSelfCharm.Get();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->uniqueID(), ivora->charmID());
    EXPECT_TRUE(own->enableMe()) << "her note shows while she sings";

    bool flew = false;
    bool sangWhileFlying = true;
    // The bound turns a charm that never ends into a failed assertion below instead of an endless
    // loop.
    for (int i = 0; i < 20000 && ghost->ivoraCharmState() != CharmState::NULL_; ++i) {
        StepAll();
        if (ghost->ivoraCharmState() == CharmState::BIRDS_FLY_LEFT ||
            ghost->ivoraCharmState() == CharmState::BIRDS_FLY_RIGHT) {
            flew = true;
            // Once false this stays false, so a single step of flight without her song is enough
            // to fail.
            sangWhileFlying = sangWhileFlying && (ivora->IsInState(IvoraState::SING_INTRO) ||
                                                  ivora->IsInState(IvoraState::SING_LOOP));
        }
    }
    EXPECT_TRUE(flew);
    EXPECT_TRUE(sangWhileFlying) << "she sings on while the ghost is in the air";
    ASSERT_EQ(ghost->ivoraCharmState(), CharmState::NULL_);
    EXPECT_EQ(ghost->GetPosition(), ghost->positionInNest());
    // Ivora notices the cleared charm only in her own step, so one more is needed before the outro
    // can be expected.
    StepAll();
    EXPECT_EQ(ivora->nextAnimState(), static_cast<int>(IvoraState::SING_OUTRO));
    EXPECT_FALSE(own->enableMe());
    for (int i = 0; i < 20000 && ivora->IsSinging(); ++i) StepAll();
    EXPECT_TRUE(ivora->IsWalking());
}

TEST_F(IvoraTest, TheSongEndsWhenTheLastCharmedGhostDies) {
    UseThemedRound(kField, kIvoraLetters);
    Ivora* ivora = TheIvora();
    Ghost* first = GhostAt(EGhostID::DRAVO, 2, 9);
    Ghost* second = GhostAt(EGhostID::SOLLO, 6, 2);
    ASSERT_TRUE(ivora && first && second);
    ReadyToSing(*ivora);
    // Both ghosts stand where they can be charmed and the pick is random. The checks hold either
    // way, because the second ghost is given a charm right after.
    ASSERT_TRUE(ivora->TryToCharmGhost(0.0f));
    second->SetIvoraCharm(CharmState::BIRDS_FLY_LEFT);  // charmed by an earlier song
    manager_->StepUpdate(1.0f / 60.0f, 1.0f / 60.0f);
    ASSERT_TRUE(ivora->IsInState(IvoraState::SING_INTRO));

    first->ChangeState(GhostState::DEAD, false);
    EXPECT_EQ(first->ivoraCharmState(), CharmState::NULL_) << "death clears the charm";
    manager_->StepUpdate(1.0f / 60.0f, 1.0f / 60.0f);
    // The second ghost still has BIRDS_FLY_LEFT, and one charmed ghost is enough to keep her
    // singing.
    EXPECT_NE(ivora->nextAnimState(), static_cast<int>(IvoraState::SING_OUTRO))
        << "another ghost is still charmed";
    second->ChangeState(GhostState::DEAD, false);
    manager_->StepUpdate(1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_EQ(ivora->nextAnimState(), static_cast<int>(IvoraState::SING_OUTRO));
}

TEST_F(IvoraTest, AResumedSongFindsHerNoteAgain) {
    UseThemedRound(kField, kIvoraLetters);
    Ivora* ivora = TheIvora();
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 2, 9);
    ASSERT_TRUE(ivora && ghost);
    // Makes her note first, so that there is an id to save.
    manager_->StepUpdate(1.0f / 60.0f, 1.0f / 60.0f);
    ReadyToSing(*ivora);
    ASSERT_TRUE(ivora->TryToCharmGhost(0.0f));
    for (int i = 0; i < 20000 && !ivora->IsInState(IvoraState::SING_LOOP); ++i) {
        manager_->StepUpdate(1.0f / 60.0f, 1.0f / 60.0f);
    }
    ASSERT_TRUE(ivora->IsInState(IvoraState::SING_LOOP));
    const int charmID = ivora->charmID();
    ASSERT_GE(charmID, 0);

    SaveAndResume();
    // The round is rebuilt on resume, so the objects are looked up again instead of using the
    // earlier pointers.
    ivora = TheIvora();
    ASSERT_NE(ivora, nullptr);
    EXPECT_TRUE(ivora->IsInState(IvoraState::SING_LOOP));
    EXPECT_EQ(ivora->charmID(), charmID);
    // The id is back but the handle is empty, which is the case UpdateSelfCharm must settle by
    // searching and not by making a new note.
    EXPECT_EQ(ivora->m_pSelfCharm.Get(), nullptr);
    // The ghosts come back with their own saved charm states.
    Ghost* back = GhostAt(EGhostID::DRAVO, 2, 9);
    ASSERT_NE(back, nullptr);
    // Without a charmed ghost the step below would request the outro.
    back->SetIvoraCharm(CharmState::MUSICAL_NOTE);
    manager_->StepUpdate(1.0f / 60.0f, 1.0f / 60.0f);
    themed::IvoraCharm* own = ivora->m_pSelfCharm.Get();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->uniqueID(), charmID);
    EXPECT_EQ(own->parrentType(), themed::IvoraCharm::EIvoraCharmParrentType::IVORA);
    EXPECT_TRUE(own->enableMe());
    EXPECT_EQ(own->position(), ivora->position());
    // The ghosts here do not come from the template with the charm effect, so her own note is the
    // one expected.
    EXPECT_EQ(CharmObjects(), 1) << "no second note is made";
    EXPECT_TRUE(ivora->IsInState(IvoraState::SING_LOOP));
}

}  // namespace
}  // namespace nomzo::testing
