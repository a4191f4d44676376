#include "game/round/rms_gameplay.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "game/actors/ghosts/ghosts_manager.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/progression/mazes_manager.h"
#include "game/round/level_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/model/interactive_object_type.h"
#include "game/round_model/model/round_access.h"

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
        pRMSData->s_pRoundStaticRMSData = round_access::RoundRecord();
        return;
    }
    pRMSData->s_pRoundStaticRMSData = round_access::RoundRecord();
    if (Logics* logics = round_access::RoundObject()) {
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

constexpr const char* kObjectKindsKey = "objectKinds_";

// The fields of `object` that differ from `base`; the kind always, as the
// reader picks the object's base by it.
kiln::Json Differences(const kiln::Json& object, const kiln::Json& base) {
    kiln::Json thin = kiln::Json::object();
    for (const auto& [key, value] : object.items()) {
        const auto same = base.find(key);
        if (key == "m_type" || same == base.end() || *same != value) thin[key] = value;
    }
    return thin;
}

kiln::Json& ObjectList(kiln::Json& json) {
    return json["m_pInteractiveManagerRMSData"]["m_arrInteractiveObjectRMSData"];
}

}  // namespace

std::string RMSGameplay::WriteRecordText() const {
    static const kiln::Json fresh = kiln::ToJson(InteractiveObjectRMSData{});
    kiln::Json json = kiln::ToJson(*pRMSData);
    std::map<int, kiln::Json> firstOfKind;
    kiln::Json kinds = kiln::Json::array();
    for (kiln::Json& object : ObjectList(json)) {
        const int kind = object["m_type"].get<int>();
        auto [base, added] = firstOfKind.try_emplace(kind, object);
        if (added) kinds.push_back(Differences(object, fresh));
        object = Differences(object, base->second);
    }
    json[kObjectKindsKey] = std::move(kinds);
    return json.dump();
}

void RMSGameplay::ReadRecordText(std::string_view text, RMSGameplayData& record) const {
    // Parsed once, bounded as every record's text is, for the record and the
    // kinds' bases beside it.
    const nlohmann::json json = kiln::detail::ParseJson(text);
    if (!json.is_object())
        kiln::detail::ThrowWrongType(kiln::detail::JsonPath{}, "object", json.type());
    RMSGameplayData read;
    kiln::FromJson(json, read);
    auto& list = read.m_pInteractiveManagerRMSData.m_arrInteractiveObjectRMSData;
    const auto kinds = json.find(kObjectKindsKey);
    if (kinds != json.end() && !list.empty()) {
        std::vector<InteractiveObjectRMSData> bases;
        kiln::FromJson(*kinds, bases);
        std::map<EInteractiveObjectType, const InteractiveObjectRMSData*> baseOfKind;
        for (const InteractiveObjectRMSData& base : bases)
            baseOfKind.try_emplace(base.m_type, &base);
        // A list that read holds elements, so both keys are there.
        const nlohmann::json& objects =
            json.at("m_pInteractiveManagerRMSData").at("m_arrInteractiveObjectRMSData");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto base = baseOfKind.find(list[i].m_type);
            InteractiveObjectRMSData object =
                base != baseOfKind.end() ? *base->second : InteractiveObjectRMSData{};
            kiln::FromJson(objects[i], object);
            list[i] = std::move(object);
        }
    }
    record = std::move(read);
}

namespace {

kiln::Error Bad(const std::string& what) {
    return {"gameplay save", what};
}

template <typename E>
bool InRange(E value) {
    return !kiln::EnumName(value).empty();
}

// No round lasts a day; a timer beyond it was not written by a round.
bool TimerOk(float seconds) {
    return std::isfinite(seconds) && std::fabs(seconds) <= 86'400.0f;
}

// How far outside the maze's rectangle a character may stand: a tunnel's
// mouth, a tile or two past the edge.
constexpr float kTunnelMargin = 3.0f;

// A character's saved place: its position lies on the maze or in a tunnel,
// its tile is the one under that position (one tile of slack, for a move
// between two cells), and the tile is not a wall, unless a saved maze
// object stands there (walls that open, perches, the nest door change a
// tile's type during a round).
kiln::Expected<void> CheckPlace(const char* who, kiln::Vec3 position, std::int32_t cell,
                                const StageMazeData& maze, const std::vector<bool>& occupied) {
    const float w = static_cast<float>(maze.m_nWidth);
    const float h = static_cast<float>(maze.m_nHeight);
    const bool onMaze = position.x >= -kTunnelMargin && position.x <= w + kTunnelMargin &&
                        position.y >= -kTunnelMargin && position.y <= h + kTunnelMargin;
    if (!onMaze) {
        return kiln::Unexpected(Bad(
            fmt::format("{} stands outside the maze at ({}, {})", who, position.x, position.y)));
    }
    if (cell < 0) return {};
    const std::int32_t row = cell / maze.m_nWidth;
    const std::int32_t column = cell % maze.m_nWidth;
    const float cx = static_cast<float>(column) + 0.5f;
    const float cy = h - static_cast<float>(row) - 0.5f;
    if (std::fabs(position.x - cx) > 1.5f || std::fabs(position.y - cy) > 1.5f) {
        return kiln::Unexpected(Bad(fmt::format("{} is not on its tile {}", who, cell)));
    }
    const auto index = static_cast<std::size_t>(cell);
    const bool wall = index < maze.m_arrTilesData.size() &&
                      maze.m_arrTilesData[index].m_eTileType == ETileType::BLOCKER;
    if (wall && !occupied[index]) {
        return kiln::Unexpected(Bad(fmt::format("{} stands on the wall tile {}", who, cell)));
    }
    return {};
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
    // Lives are spare lives, never below 0; a file's count is bounded so that
    // nothing sized by it can be made to grow without end.
    if (r.nNomzoCrtLifesNum < 0 || r.nNomzoCrtLifesNum > kMaxRestoredLives) {
        return kiln::Unexpected(Bad(fmt::format("lives {} out of range", r.nNomzoCrtLifesNum)));
    }
    if (r.nTotalScore < 0 || r.nTotalScoreWithoutBonuses < 0 ||
        r.pGameplayStatsRMSData.m_nScore < 0) {
        return kiln::Unexpected(Bad(fmt::format("score {} below 0", r.nTotalScore)));
    }
    if (!TimerOk(r.m_fTimedLevelTimer) || !TimerOk(r.m_fBonusTimeTimer)) {
        return kiln::Unexpected(Bad("a level timer out of range"));
    }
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
                                                      const StageMazeData& maze) {
    const int nTilesCount = maze.TilesCount();
    auto tileOk = [nTilesCount](int id) { return id >= -1 && id < nTilesCount; };
    if (!tileOk(data.m_pNomzoRMSData.m_crtCellId) ||
        !tileOk(data.m_pNomzoRMSData.m_previousCellId)) {
        return kiln::Unexpected(Bad("the character's tile is outside the maze"));
    }
    std::vector<bool> occupied(static_cast<std::size_t>(nTilesCount), false);
    for (const InteractiveObjectRMSData& o :
         data.m_pInteractiveManagerRMSData.m_arrInteractiveObjectRMSData) {
        if (!tileOk(o.m_crtTileId) || !tileOk(o.m_parentMapCellId)) {
            return kiln::Unexpected(Bad("a maze object's tile is outside the maze"));
        }
        if (!InRange(o.m_type)) return kiln::Unexpected(Bad("a maze object's kind is unknown"));
        for (const std::int32_t tile : {o.m_crtTileId, o.m_parentMapCellId}) {
            if (tile >= 0) occupied[static_cast<std::size_t>(tile)] = true;
        }
    }
    // Every pellet of a round is made from the maze: on a tile's starting
    // list, at most one of a kind on a tile.
    std::int64_t listed = nTilesCount;
    for (const TileData& tile : maze.m_arrTilesData) {
        listed += static_cast<std::int64_t>(tile.m_arrInteractiveObjects.size());
    }
    if (data.m_pLevelManagerRMSData.m_totalNumOfPelletsToEat > listed) {
        return kiln::Unexpected(
            Bad(fmt::format("{} pellets in a maze that holds at most {}",
                            data.m_pLevelManagerRMSData.m_totalNumOfPelletsToEat, listed)));
    }
    // The round is won by eating what is left, so that many pellets must be
    // there to eat: the restore makes one object of a kind on a tile, so
    // copies of a pellet on one tile are one pellet.
    std::set<std::pair<std::int32_t, EInteractiveObjectType>> pelletsOnTiles;
    std::int64_t pelletsOffTiles = 0;
    for (const InteractiveObjectRMSData& o :
         data.m_pInteractiveManagerRMSData.m_arrInteractiveObjectRMSData) {
        if (o.m_bMarkedToDestroy || !kinds::kPelletLike.Contains(o.m_type)) continue;
        if (o.m_parentMapCellId >= 0) {
            pelletsOnTiles.emplace(o.m_parentMapCellId, o.m_type);
        } else {
            ++pelletsOffTiles;
        }
    }
    const LevelManagerRMSData& level = data.m_pLevelManagerRMSData;
    const std::int64_t left =
        static_cast<std::int64_t>(level.m_totalNumOfPelletsToEat) - level.m_crtNumOfPelletsEaten;
    const std::int64_t inPlay = static_cast<std::int64_t>(pelletsOnTiles.size()) + pelletsOffTiles;
    if (left > inPlay) {
        return kiln::Unexpected(
            Bad(fmt::format("{} pellets left to eat but {} in the maze", left, inPlay)));
    }
    const NomzoRMSData& nomzo = data.m_pNomzoRMSData;
    if (auto placed =
            CheckPlace("the character", nomzo.POSITION, nomzo.m_crtCellId, maze, occupied);
        !placed) {
        return placed;
    }
    if (data.m_pGhostsManagerRMSData.m_GhostRMSDataList) {
        for (const GhostRMSData& g : *data.m_pGhostsManagerRMSData.m_GhostRMSDataList) {
            if (!tileOk(g.m_crtCellId))
                return kiln::Unexpected(Bad("a ghost's tile is outside the maze"));
            if (!InRange(g.m_ghostId) || !InRange(g.m_crtState)) {
                return kiln::Unexpected(Bad("a ghost's identity or state is out of range"));
            }
            if (auto placed = CheckPlace("a ghost", g.POSITION, g.m_crtCellId, maze, occupied);
                !placed) {
                return placed;
            }
        }
    }
    return {};
}

}  // namespace nomzo
