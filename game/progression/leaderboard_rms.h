#pragma once
// "leaderboards.qzh": one file, three owners. Loading it hands the game
// statistics queue to GameStatsManager, the player's scores to
// LeaderboardManager and the received missions to MissionsManager; saving
// takes the three back in the same order.
//
// The missions manager is a scene object and may not exist when the file is
// loaded or saved: its part then stays as the file had it, for the manager
// to take when it comes up (StoredMissions), rather than being lost.
#include <optional>

#include "game/core/saves/rms_files.h"
#include "game/online/request_statistics.h"
#include "game/progression/leaderboard_manager.h"
#include "game/progression/missions_manager.h"

namespace nomzo {

struct RMSLeaderborardsData : RMSBaseData {
    GameStatsRMSData m_pGameStatsRMSData;
    // None in a fresh record.
    std::optional<ScoresRMSData> m_pScoresRMSData;
    MissionsRMSData m_pMissionsRMSData;
};
KILN_RECORD_DERIVED(RMSLeaderborardsData, RMSBaseData, m_pGameStatsRMSData, m_pScoresRMSData,
                    m_pMissionsRMSData)

class RMSLeaderborards : public RMSTableFile<RMSLeaderborardsData, kRMSLeaderborardsFile> {
public:
    void AfterLoad() override;
    void PrepareSave() override;

    // The missions part as last loaded or saved; null without a record.
    const MissionsRMSData* StoredMissions() const {
        return pRMSData ? &pRMSData->m_pMissionsRMSData : nullptr;
    }
};

}  // namespace nomzo
