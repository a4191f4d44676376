#include "game/round/rms_gameplay.h"

#include <fmt/format.h>

#include "game/actors/ghosts/ghosts_manager.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/progression/mazes_manager.h"
#include "game/round/level_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"

namespace nomzo {

void RMSGameplay::CheckRMSVersion() {
    if (!pRMSData) return;
    if (pRMSData->VER == RMSBaseData::VER_NULL) pRMSData->VER = getCurrentVersion();
    if (pRMSData->VER != getCurrentVersion()) {
        pRMSData = std::make_unique<RMSGameplayData>();
        pRMSData->VER = getCurrentVersion();
    }
}

void RMSGameplay::AfterLoad() {
    if (!pRMSData) pRMSData = std::make_unique<RMSGameplayData>();
    if (!pRMSData->IS_IN_GAMEPLAY) {
        const int ver = pRMSData->VER;
        pRMSData = std::make_unique<RMSGameplayData>();
        pRMSData->VER = ver;
    }
    Logics::SetRoundStaticRMSData(pRMSData->s_pRoundStaticRMSData);
    TournamentManager::Instance().LoadSelectedTournamentFromSave(pRMSData->m_pTournamentRMSData);
    MazesManager::Instance().LoadSelectedMazeFromSave();
}

void RMSGameplay::PrepareSave() {
    if (!pRMSData) return;
    if (!pRMSData->IS_IN_GAMEPLAY) {
        const int ver = pRMSData->VER;
        pRMSData = std::make_unique<RMSGameplayData>();
        pRMSData->VER = ver;
        pRMSData->s_pRoundStaticRMSData = Logics::s_pRoundStaticRMSData();
        return;
    }
    pRMSData->s_pRoundStaticRMSData = Logics::s_pRoundStaticRMSData();
    if (Logics* logics = CurrentLogics()) {
        if (LevelManager* level = logics->GetLevelManager()) {
            pRMSData->m_pLevelManagerRMSData = *level->PrepareForSave();
        }
        if (InteractiveManager* objects = logics->GetInteractiveManager()) {
            pRMSData->m_pInteractiveManagerRMSData = objects->PrepareForSave();
        }
        if (Nomzo* nomzo = logics->GetNomzo()) pRMSData->m_pNomzoRMSData = nomzo->PrepareForSave();
        if (GhostsManager* ghosts = logics->GetGhostsManager()) {
            pRMSData->m_pGhostsManagerRMSData = ghosts->PrepareForSave();
        }
    }
    // The hats user segment keeps the tournament record of the last load; no
    // player is in that segment until segmentation exists.
    pRMSData->m_pTournamentRMSData = TournamentManager::Instance().PrepareForSave();
}

namespace {

kiln::Error Bad(const std::string& what) {
    return {"gameplay save", what};
}

template <typename E>
bool InRange(E value) {
    return !kiln::EnumName(value).empty();
}

}  // namespace

kiln::Expected<void> ValidateRestoredRound(const RMSGameplayData& data) {
    const RoundStaticRMSData& r = data.s_pRoundStaticRMSData;
    if (!InRange(r.eGameType) || r.eGameType == EGameType::GAME_TYPE_NONE) {
        return kiln::Unexpected(
            Bad(fmt::format("unknown game type {}", static_cast<int>(r.eGameType))));
    }
    if (!InRange(r.eSpeedDifficultyToStart) ||
        r.eSpeedDifficultyToStart == ESpeedDifficultyID::NULL_ ||
        r.eSpeedDifficultyToStart == ESpeedDifficultyID::ESpeedDifficultyID_COUNT) {
        return kiln::Unexpected(Bad("speed difficulty out of range"));
    }
    if (!InRange(r.eSelectedHatType) || r.eSelectedHatType == EHatType::HAT_ANY) {
        return kiln::Unexpected(Bad("hat out of range"));
    }
    if (r.nRoundToStart < 0 || r.nFirstRound < 0 || r.nRoundToStart < r.nFirstRound) {
        return kiln::Unexpected(Bad("round numbers out of range"));
    }
    if (r.nBonusLifeIdx < 0) return kiln::Unexpected(Bad("bonus-life index below 0"));
    const LevelManagerRMSData& l = data.m_pLevelManagerRMSData;
    if (l.m_crtLevelRound != r.nRoundToStart) {
        return kiln::Unexpected(Bad("the level round does not match the round data"));
    }
    if (l.m_totalNumOfPelletsToEat < 0 || l.m_crtNumOfPelletsEaten < 0 ||
        l.m_crtNumOfPelletsEaten > l.m_totalNumOfPelletsToEat || l.m_numberOfGhostKilled < 0) {
        return kiln::Unexpected(Bad("pellet or chain counts out of range"));
    }
    if (!InRange(l.m_freezeType)) return kiln::Unexpected(Bad("freeze cause out of range"));
    return {};
}

kiln::Expected<void> ValidateRestoredRoundAgainstMaze(const RMSGameplayData& data,
                                                      int nTilesCount) {
    auto tileOk = [nTilesCount](int id) { return id >= -1 && id < nTilesCount; };
    if (!tileOk(data.m_pNomzoRMSData.m_crtCellId) ||
        !tileOk(data.m_pNomzoRMSData.m_previousCellId)) {
        return kiln::Unexpected(Bad("the character's tile is outside the maze"));
    }
    if (data.m_pGhostsManagerRMSData.m_GhostRMSDataList) {
        for (const GhostRMSData& g : *data.m_pGhostsManagerRMSData.m_GhostRMSDataList) {
            if (!tileOk(g.m_crtCellId))
                return kiln::Unexpected(Bad("a ghost's tile is outside the maze"));
            if (!InRange(g.m_ghostId) || !InRange(g.m_crtState)) {
                return kiln::Unexpected(Bad("a ghost's identity or state is out of range"));
            }
        }
    }
    for (const InteractiveObjectRMSData& o :
         data.m_pInteractiveManagerRMSData.m_arrInteractiveObjectRMSData) {
        if (!tileOk(o.m_crtTileId) || !tileOk(o.m_parentMapCellId)) {
            return kiln::Unexpected(Bad("a maze object's tile is outside the maze"));
        }
        if (!InRange(o.m_type)) return kiln::Unexpected(Bad("a maze object's kind is unknown"));
    }
    return {};
}

}  // namespace nomzo
