/*
 * Measures a level's goal against game statistics and derives from it the ghosts' markers and the
 * goal's description. Every kind is reduced to a number that is compared with m_nTarget, so the
 * "don't" goals report 1 while kept and 0 once broken. Reading the progress can overwrite the
 * target, which is why these methods aren't const. The overloads without a statistics argument use
 * those of the round record.
 */
#include "game/round_model/model/game_objective.h"

#include "game/core/texts/global_texts_manager.h"
#include "game/progression/hats_globals_data.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_static_rms_data.h"

namespace nomzo {

namespace {

void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
    // An empty pattern matches at every position, so the loop would not end.
    if (from.empty()) return;
    // The search resumes behind the inserted text, so a replacement that contains the pattern
    // isn't replaced again: "a" to "aa" turns "aba" into "aabaa".
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The text keys of one goal kind, chosen by whether a hat is required and whether the target is 1.
// Kinds with no separate wording for 1 repeat their first two keys, so a lookup needs no null
// check on a field.
struct GoalKeys {
    const char* key;
    const char* keyWithHat;
    const char* keyTarget1;
    const char* keyTarget1WithHat;
};

const GoalKeys* KeysOf(EGameGoalType type) {
    using T = EGameGoalType;
    // The tables are static because the function returns a pointer to one of them.
    static const GoalKeys movingFruits{
        "GOAL_EAT_X_MOVING_FRUITS", "GOAL_EAT_X_MOVING_FRUITS_USING_HAT", "GOAL_EAT_1_MOVING_FRUIT",
        "GOAL_EAT_1_MOVING_FRUIT_USING_HAT"};
    static const GoalKeys fruits{"GOAL_EAT_X_FRUITS", "GOAL_EAT_X_FRUITS_USING_HAT",
                                 "GOAL_EAT_1_FRUIT", "GOAL_EAT_1_FRUIT_USING_HAT"};
    static const GoalKeys score{"GOAL_GET_X_SCORE", "GOAL_GET_X_SCORE_USING_HAT",
                                "GOAL_GET_X_SCORE", "GOAL_GET_X_SCORE_USING_HAT"};
    static const GoalKeys ghosts{"GOAL_EAT_X_GHOSTS", "GOAL_EAT_X_GHOSTS_USING_HAT",
                                 "GOAL_EAT_1_GHOST", "GOAL_EAT_1_GHOST_USING_HAT"};
    static const GoalKeys ghostIds{"GOAL_EAT_X_GHOST_IDS", "GOAL_EAT_X_GHOST_IDS_USING_HAT",
                                   "GOAL_EAT_X_GHOST_IDS", "GOAL_EAT_X_GHOST_IDS_USING_HAT"};
    static const GoalKeys eachOnce{"GOAL_EAT_EACH_GHOST_ONCE", "GOAL_EAT_EACH_GHOST_ONCE_USING_HAT",
                                   "GOAL_EAT_EACH_GHOST_ONCE",
                                   "GOAL_EAT_EACH_GHOST_ONCE_USING_HAT"};
    static const GoalKeys noLives{
        "GOAL_DON_T_LOSE_ANY_LIVES", "GOAL_DON_T_LOSE_ANY_LIVES_USING_HAT",
        "GOAL_DON_T_LOSE_ANY_LIVES", "GOAL_DON_T_LOSE_ANY_LIVES_USING_HAT"};
    static const GoalKeys noGhosts{"GOAL_DON_T_EAT_GHOSTS", "GOAL_DON_T_EAT_GHOSTS_USING_HAT",
                                   "GOAL_DON_T_EAT_GHOSTS", "GOAL_DON_T_EAT_GHOSTS_USING_HAT"};
    static const GoalKeys noGhostIds{
        "GOAL_DON_T_EAT_GHOST_IDS", "GOAL_DON_T_EAT_GHOST_IDS_USING_HAT",
        "GOAL_DON_T_EAT_GHOST_IDS", "GOAL_DON_T_EAT_GHOST_IDS_USING_HAT"};
    switch (type) {
        case T::GAME_OBJECTIVE_EAT_X_MOVING_FRUITS:
            return &movingFruits;
        case T::GAME_OBJECTIVE_EAT_X_FRUITS:
            return &fruits;
        case T::GAME_OBJECTIVE_GET_X_SCORE:
            return &score;
        case T::GAME_OBJECTIVE_EAT_X_GHOSTS:
            return &ghosts;
        case T::GAME_OBJECTIVE_EAT_X_GHOST_IDS:
            return &ghostIds;
        case T::GAME_OBJECTIVE_EAT_EACH_GHOST_ONCE:
            return &eachOnce;
        case T::GAME_OBJECTIVE_DON_T_LOSE_ANY_LIVES:
            return &noLives;
        case T::GAME_OBJECTIVE_DON_T_EAT_GHOSTS:
            return &noGhosts;
        case T::GAME_OBJECTIVE_DON_T_EAT_GHOST_IDS:
            return &noGhostIds;
        // A kind without texts gives null, and SetInfoText then keeps its fallback line.
        default:
            return nullptr;
    }
}

// The counter of one ghost; -1 for an id that is none of the four.
int GhostCount(const GameplayStatsRMSData& s, EGhostID id) {
    switch (id) {
        case EGhostID::DRAVO:
            return s.m_nEatenDravoGhosts;
        case EGhostID::SOLLO:
            return s.m_nEatenSolloGhosts;
        case EGhostID::KEMMO:
            return s.m_nEatenKemmoGhosts;
        case EGhostID::CORLET:
            return s.m_nEatenCorletGhosts;
        default:
            return -1;
    }
}

}  // namespace

void GameObjective::SetInfoText() {
    // The fallback is written first and replaced only if the kind has keys.
    m_sInfoText = "INFO TEXT IMPLEMENTED FOR: " + std::string(kiln::EnumName(m_eType));
    if (const GoalKeys* keys = KeysOf(m_eType)) {
        const bool hat = m_eHatType != EHatType::HAT_ANY;
        const bool one = m_nTarget == 1;
        // A target of 1 with a required hat takes keyTarget1WithHat; a target of 3 with any hat
        // takes key.
        const char* key = one ? (hat ? keys->keyTarget1WithHat : keys->keyTarget1)
                              : (hat ? keys->keyWithHat : keys->key);
        m_sInfoText = GlobalTextsManager::TXT().GetString(key);
    }
    // A placeholder that doesn't occur in the text leaves it unchanged, so these calls need no
    // check of the kind.
    ReplaceAll(m_sInfoText, "$X$", std::to_string(m_nTarget));
    ReplaceAll(m_sInfoText, "$HAT$", HatsGlobalsData::GetHatName(m_eHatType));
    // Only the sign matters here: the blank statistics serve to tell whether the id is one of the
    // four ghosts. Otherwise no name is looked up and $GHOST$ stays as it is.
    if (GhostCount(GameplayStatsRMSData{}, m_eGhostID) >= 0) {
        ReplaceAll(m_sInfoText, "$GHOST$",
                   GlobalTextsManager::TXT().GetString(kiln::EnumName(m_eGhostID)));
    }
}

const std::string& GameObjective::GetInfoText() {
    // Empty means not built yet. Later changes to the kind, hat, target or ghost don't reach the
    // kept text, so set them before the first call.
    if (m_sInfoText.empty()) SetInfoText();
    return m_sInfoText;
}

int GameObjective::GetProgress() {
    return GetProgress(round_access::RoundRecord().pGameplayStatsRMSData);
}

int GameObjective::GetProgress(const GameplayStatsRMSData& s) {
    // Playing with the wrong hat gives 0 for every kind, and it returns before any target is
    // overwritten.
    if (m_eHatType != EHatType::HAT_ANY && m_eHatType != s.m_eUsedHat) return 0;
    using T = EGameGoalType;
    const int ghosts = s.EatenGhostsTotal();
    switch (m_eType) {
        case T::GAME_OBJECTIVE_NONE:
            // Progress equal to the target makes a level without a goal count as reached.
            return m_nTarget;
        case T::GAME_OBJECTIVE_EAT_X_MOVING_FRUITS:
            return s.m_nEatenMovingFruits;
        case T::GAME_OBJECTIVE_EAT_X_FRUITS:
            return s.m_nEatenFruits + s.m_nEatenBonusFruits;
        case T::GAME_OBJECTIVE_GET_X_SCORE:
            return s.m_nScore;
        case T::GAME_OBJECTIVE_EAT_X_GHOSTS:
            return ghosts;
        case T::GAME_OBJECTIVE_EAT_X_GHOST_IDS:
            // Clamps the -1 of an id that is no ghost to 0.
            return std::max(0, GhostCount(s, m_eGhostID));
        case T::GAME_OBJECTIVE_EAT_EACH_GHOST_ONCE:
            // The target is the number of ghosts, whatever was stored. Each comparison adds 1 or
            // 0, so counts of 1, 2, 0 and 0 give 2 of 4, and eating one ghost twice doesn't help.
            m_nTarget = 4;
            return (s.m_nEatenDravoGhosts > 0) + (s.m_nEatenSolloGhosts > 0) +
                   (s.m_nEatenKemmoGhosts > 0) + (s.m_nEatenCorletGhosts > 0);
        case T::GAME_OBJECTIVE_DON_T_LOSE_ANY_LIVES:
            // A yes-or-no goal: it holds from the start and drops to 0 with the first lost life.
            m_nTarget = 1;
            return s.m_nLostLives == 0 ? 1 : 0;
        case T::GAME_OBJECTIVE_DON_T_EAT_GHOSTS:
            m_nTarget = 1;
            return ghosts <= 0 ? 1 : 0;
        case T::GAME_OBJECTIVE_DON_T_EAT_GHOST_IDS: {
            m_nTarget = 1;
            const int count = GhostCount(s, m_eGhostID);
            // Without this check the -1 for an unknown ghost would pass the test below and count
            // as a kept goal.
            if (count < 0) return 0;
            return count <= 0 ? 1 : 0;
        }
        default:
            return 0;
    }
}

EGhostGoalStatus GameObjective::GetGhostGoalStatus(EGhostID eGhostID) {
    return GetGhostGoalStatus(eGhostID, round_access::RoundRecord().pGameplayStatsRMSData);
}

EGhostGoalStatus GameObjective::GetGhostGoalStatus(EGhostID eGhostID,
                                                   const GameplayStatsRMSData& s) {
    using T = EGameGoalType;
    // Only the kinds that concern individual ghosts show markers.
    if (m_eType != T::GAME_OBJECTIVE_EAT_X_GHOST_IDS &&
        m_eType != T::GAME_OBJECTIVE_EAT_EACH_GHOST_ONCE &&
        m_eType != T::GAME_OBJECTIVE_DON_T_EAT_GHOST_IDS) {
        return EGhostGoalStatus::HIDE;
    }
    // With the wrong hat progress stays 0, so an eat-me marker would invite a catch that doesn't
    // count.
    if (m_eHatType != EHatType::HAT_ANY && m_eHatType != s.m_eUsedHat)
        return EGhostGoalStatus::HIDE;
    if (m_eType == T::GAME_OBJECTIVE_EAT_EACH_GHOST_ONCE) {
        const int count = GhostCount(s, eGhostID);
        // The test is for exactly 0, so an unknown id, which counts as -1, stays hidden.
        return count == 0 ? EGhostGoalStatus::EAT_ME : EGhostGoalStatus::HIDE;
    }
    if (eGhostID != m_eGhostID) return EGhostGoalStatus::HIDE;
    const bool reached = GetProgress(s) >= m_nTarget;
    if (m_eType == T::GAME_OBJECTIVE_EAT_X_GHOST_IDS) {
        // With a target of 3 the marker shows at 2 eaten and goes at 3.
        return reached ? EGhostGoalStatus::HIDE : EGhostGoalStatus::EAT_ME;
    }
    return reached ? EGhostGoalStatus::DON_T_EAT_ME : EGhostGoalStatus::HIDE;
}

}  // namespace nomzo
