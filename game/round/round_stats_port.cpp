/*
 * Fills the two callbacks of the GameStatsRoundPort singleton, one that reports the running round
 * and one that takes in classic progress. Both look up their sources when called, so installing
 * the port needs no round to be in progress.
 */
#include "game/round/round_stats_port.h"

#include <exception>

#include "game/progression/game_stats_round_port.h"
#include "game/round/hud/classic_checkpoints.h"
#include "game/round/logics.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/model/round_access.h"
#include "kiln/services/log.h"

namespace nomzo {

void InstallGameStatsRoundPort() {
    GameStatsRoundPort& port = GameStatsRoundPort::Get();
    port.roundInfo = [] {
        const RoundStaticRMSData& r = round_access::RoundRecord();
        GameStatsRoundInfo info;
        info.score = r.GetScore();
        info.totalScore = r.nTotalScore;
        info.points = r.nTotalScoreWithoutBonuses;
        info.roundToStart = r.nRoundToStart;
        // Without a data manager the resources keep their default value, while the score fields
        // are filled either way.
        if (const GameplayDataManager* data = Logics::GetGameplayDataManager()) {
            const GameResourcesData& set = data->GetGameresourceData();
            info.resources = GameStatsRoundSkins{set.fruits, set.ghosts, set.pellets};
        }
        return info;
    };
    port.syncClassic = [](const nlohmann::json& classic) {
        // A document that does not fit ClassicReceivedData throws before the sync is reached, so
        // the checkpoints stay as they were and the caller sees no exception. The record is a
        // local, so the pointer passed on is valid only during this call.
        try {
            ClassicReceivedData received;
            kiln::FromJson(classic, received);
            ClassicCheckpoints::Instance().SyncClassicInfoWithServerData(&received);
        } catch (const std::exception& error) {
            kiln::Log::Warning("game-stats answer: classic progress not read: {}", error.what());
        }
    };
}

}  // namespace nomzo
