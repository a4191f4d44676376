#pragma once
// A saga level's objective: a kind, a target, optionally a hat that must be
// used or one ghost. Its progress is read from the game's statistics; the
// ghosts wear an eat-me or don't-eat-me marker by it.
#include <string>

#include "game/progression/game_type.h"
#include "game/round_model/model/ghost_types.h"
#include "game/round_model/model/round_static_rms_data.h"
#include "kiln/data/record.h"
#include "kiln/services/enum.h"

namespace nomzo {

KILN_ENUM(EGameGoalType, int, GAME_OBJECTIVE_NONE = 0, GAME_OBJECTIVE_EAT_X_MOVING_FRUITS = 1,
          GAME_OBJECTIVE_EAT_X_FRUITS = 2, GAME_OBJECTIVE_GET_X_SCORE = 3,
          GAME_OBJECTIVE_EAT_X_GHOSTS = 4, GAME_OBJECTIVE_EAT_X_GHOST_IDS = 5,
          GAME_OBJECTIVE_EAT_EACH_GHOST_ONCE = 6, GAME_OBJECTIVE_DON_T_LOSE_ANY_LIVES = 7,
          GAME_OBJECTIVE_DON_T_EAT_GHOSTS = 8, GAME_OBJECTIVE_DON_T_EAT_GHOST_IDS = 9);

KILN_ENUM(EGhostGoalStatus, int, HIDE = 0, EAT_ME = 1, DON_T_EAT_ME = 2);

struct GameObjective {
    EGameGoalType m_eType = EGameGoalType::GAME_OBJECTIVE_NONE;
    EHatType m_eHatType = EHatType::HAT_ANY;
    int m_nTarget = 0;
    EGhostID m_eGhostID = EGhostID::NULL_;

    // The description, built on first use and then kept (not stored).
    const std::string& GetInfoText();
    // Progress toward m_nTarget, from the game's statistics (the round
    // data's by default). Some kinds set the target as they are read.
    int GetProgress();
    int GetProgress(const GameplayStatsRMSData& s);
    bool IsReached() { return GetProgress() >= m_nTarget; }
    EGhostGoalStatus GetGhostGoalStatus(EGhostID eGhostID);
    EGhostGoalStatus GetGhostGoalStatus(EGhostID eGhostID, const GameplayStatsRMSData& s);

private:
    void SetInfoText();
    std::string m_sInfoText;
};
KILN_RECORD(GameObjective, m_eType, m_eHatType, m_nTarget, m_eGhostID)

}  // namespace nomzo
