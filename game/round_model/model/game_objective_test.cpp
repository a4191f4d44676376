/*
 * Checks GameObjective's progress, the target it leaves behind, the ghost markers and the fallback
 * description. The progress and marker tests pass hand-made statistics to the overloads that
 * accept them, so they need no round record.
 */
#include "game/round_model/model/game_objective.h"
#include "game/round_model/model/round_static_rms_data.h"

#include <gtest/gtest.h>

namespace nomzo {
namespace {

// Shared sample: three fruits counting the bonus one, and three ghosts, none of them KEMMO or
// CORLET. The expected values below depend on these numbers.
GameplayStatsRMSData Stats() {
    GameplayStatsRMSData s;
    s.m_eUsedHat = EHatType::HAT_PIRATE;
    s.m_nEatenFruits = 2;
    s.m_nEatenBonusFruits = 1;
    s.m_nScore = 4200;
    s.m_nEatenDravoGhosts = 1;
    s.m_nEatenSolloGhosts = 2;
    return s;
}

// storedTarget is set before the call and targetAfter is compared after it, which shows the kinds
// that overwrite their target.
struct ProgressCase {
    EGameGoalType type;
    EHatType hat;
    EGhostID ghost;
    int storedTarget;
    int progress;
    int targetAfter;
};

TEST(GameObjective, ProgressByKind) {
    using T = EGameGoalType;
    // The two score rows differ only in the hat: the pirate hat matches the sample and gives 4200,
    // the Zeus hat gives 0.
    const ProgressCase cases[] = {
        {T::GAME_OBJECTIVE_NONE, EHatType::HAT_ANY, EGhostID::NULL_, 7, 7, 7},
        {T::GAME_OBJECTIVE_EAT_X_FRUITS, EHatType::HAT_ANY, EGhostID::NULL_, 3, 3, 3},
        {T::GAME_OBJECTIVE_GET_X_SCORE, EHatType::HAT_PIRATE, EGhostID::NULL_, 5000, 4200, 5000},
        {T::GAME_OBJECTIVE_GET_X_SCORE, EHatType::HAT_ZEUS, EGhostID::NULL_, 5000, 0, 5000},
        {T::GAME_OBJECTIVE_EAT_X_GHOSTS, EHatType::HAT_ANY, EGhostID::NULL_, 5, 3, 5},
        {T::GAME_OBJECTIVE_EAT_X_GHOST_IDS, EHatType::HAT_ANY, EGhostID::SOLLO, 2, 2, 2},
        {T::GAME_OBJECTIVE_EAT_X_GHOST_IDS, EHatType::HAT_ANY, EGhostID::NULL_, 2, 0, 2},
        {T::GAME_OBJECTIVE_EAT_EACH_GHOST_ONCE, EHatType::HAT_ANY, EGhostID::NULL_, 10, 2, 4},
        {T::GAME_OBJECTIVE_DON_T_LOSE_ANY_LIVES, EHatType::HAT_ANY, EGhostID::NULL_, 9, 1, 1},
        {T::GAME_OBJECTIVE_DON_T_EAT_GHOSTS, EHatType::HAT_ANY, EGhostID::NULL_, 9, 0, 1},
        {T::GAME_OBJECTIVE_DON_T_EAT_GHOST_IDS, EHatType::HAT_ANY, EGhostID::KEMMO, 9, 1, 1},
        {T::GAME_OBJECTIVE_DON_T_EAT_GHOST_IDS, EHatType::HAT_ANY, EGhostID::DRAVO, 9, 0, 1},
    };
    for (const ProgressCase& c : cases) {
        // A fresh objective for each row, because reading the progress may change the target.
        GameObjective o;
        o.m_eType = c.type;
        o.m_eHatType = c.hat;
        o.m_eGhostID = c.ghost;
        o.m_nTarget = c.storedTarget;
        // Adds the kind's name to a failure message, since all rows share the same two checks.
        SCOPED_TRACE(std::string(kiln::EnumName(c.type)));
        EXPECT_EQ(o.GetProgress(Stats()), c.progress);
        EXPECT_EQ(o.m_nTarget, c.targetAfter);
    }
}

TEST(GameObjective, GhostMarkers) {
    GameObjective keep;
    keep.m_eType = EGameGoalType::GAME_OBJECTIVE_DON_T_EAT_GHOST_IDS;
    keep.m_eGhostID = EGhostID::KEMMO;
    GameplayStatsRMSData s = Stats();
    EXPECT_EQ(keep.GetGhostGoalStatus(EGhostID::KEMMO, s), EGhostGoalStatus::DON_T_EAT_ME);
    EXPECT_EQ(keep.GetGhostGoalStatus(EGhostID::DRAVO, s), EGhostGoalStatus::HIDE);
    // The changed statistics carry over to the objectives below, so from here on only CORLET is
    // uneaten.
    s.m_nEatenKemmoGhosts = 1;
    EXPECT_EQ(keep.GetGhostGoalStatus(EGhostID::KEMMO, s), EGhostGoalStatus::HIDE);
    EXPECT_EQ(keep.GetProgress(s), 0);

    GameObjective each;
    each.m_eType = EGameGoalType::GAME_OBJECTIVE_EAT_EACH_GHOST_ONCE;
    EXPECT_EQ(each.GetGhostGoalStatus(EGhostID::CORLET, s), EGhostGoalStatus::EAT_ME);
    EXPECT_EQ(each.GetGhostGoalStatus(EGhostID::DRAVO, s), EGhostGoalStatus::HIDE);
    // NULL_ has no counter, which must not be taken for a ghost still to be eaten.
    EXPECT_EQ(each.GetGhostGoalStatus(EGhostID::NULL_, s), EGhostGoalStatus::HIDE);
    each.m_eHatType = EHatType::HAT_ZEUS;  // played with the pirate hat
    EXPECT_EQ(each.GetGhostGoalStatus(EGhostID::CORLET, s), EGhostGoalStatus::HIDE);

    GameObjective eat;
    eat.m_eType = EGameGoalType::GAME_OBJECTIVE_EAT_X_GHOST_IDS;
    eat.m_eGhostID = EGhostID::SOLLO;
    // SOLLO stands at 2 of 3 here, and the marker has to go once the count is 3.
    eat.m_nTarget = 3;
    EXPECT_EQ(eat.GetGhostGoalStatus(EGhostID::SOLLO, s), EGhostGoalStatus::EAT_ME);
    s.m_nEatenSolloGhosts = 3;
    EXPECT_EQ(eat.GetGhostGoalStatus(EGhostID::SOLLO, s), EGhostGoalStatus::HIDE);
}

TEST(GameObjective, TheDescriptionNamesTheKindWithoutAText) {
    GameObjective none;
    // GAME_OBJECTIVE_NONE has no text keys, so the fallback line comes back with the kind's name,
    // and it contains no placeholder to fill.
    EXPECT_EQ(none.GetInfoText(), "INFO TEXT IMPLEMENTED FOR: GAME_OBJECTIVE_NONE");
}

}  // namespace
}  // namespace nomzo
