// The round save's record ("gameplay.qzh" once its envelope is open) as a
// restart takes it: read by the save file object, then the restore checks on their own and against
// a maze the size of the classic ones (walls along its top row). A record both checks accept names
// only tiles of that maze, holds no more pellets than it, and keeps its characters on it, so the
// managers can take it as indexes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_records.h"
#include "game/actors/nomzo/nomzo_rms_data.h"
#include "game/round/rms_gameplay.h"
#include "game/round_model/maze/stage_maze_data.h"

namespace {

const nomzo::StageMazeData& Maze() {
    static const nomzo::StageMazeData maze = [] {
        nomzo::StageMazeData m;
        m.m_nWidth = 28;
        m.m_nHeight = 31;
        m.m_arrTilesData.resize(28 * 31);
        for (std::size_t column = 0; column < 28; ++column) {
            m.m_arrTilesData[column].m_eTileType = nomzo::ETileType::BLOCKER;
        }
        for (std::size_t tile = 28; tile < m.m_arrTilesData.size(); tile += 2) {
            m.m_arrTilesData[tile].m_arrInteractiveObjects = {
                nomzo::EInteractiveObjectType::PELLET};
        }
        return m;
    }();
    return maze;
}

bool TileOk(std::int32_t tile) {
    return tile >= -1 && tile < Maze().TilesCount();
}

bool PlaceOk(const kiln::Vec3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < 1e4f &&
           std::fabs(p.y) < 1e4f;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

// The record as the save file object reads it (the full form and the
// compact one it writes), or nothing when it refused the text; what it reads
// writes a text that reads back to the same.
std::optional<nomzo::RMSGameplayData> ReadAndRoundTrip(std::string_view text) {
    nomzo::RMSGameplay file;
    file.pRMSData = std::make_unique<nomzo::RMSGameplayData>();
    try {
        file.ReadRecordText(text, *file.pRMSData);
    } catch (const kiln::JsonError& error) {
        kiln::fuzz::Refused(error.what());
        return std::nullopt;
    }
    const std::string written = file.WriteRecordText();
    const std::string full = kiln::WriteRecord(*file.pRMSData);
    try {
        file.ReadRecordText(written, *file.pRMSData);
    } catch (const kiln::JsonError& error) {
        kiln::fuzz::Broken(std::string("a written record does not read: ") + error.what());
    }
    kiln::fuzz::Check(kiln::WriteRecord(*file.pRMSData) == full,
                      "a record does not read back as it was written");
    return std::move(*file.pRMSData);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto record = ReadAndRoundTrip(kiln::fuzz::AsText(data, size));
    if (!record) return 0;
    if (auto checked = nomzo::ValidateRestoredRound(*record); !checked) {
        return kiln::fuzz::Refused(checked.error());
    }
    if (auto checked = nomzo::ValidateRestoredRoundAgainstMaze(*record, Maze()); !checked) {
        return kiln::fuzz::Refused(checked.error());
    }
    const nomzo::NomzoRMSData& nomzo = record->m_pNomzoRMSData;
    kiln::fuzz::Check(TileOk(nomzo.m_crtCellId) && TileOk(nomzo.m_previousCellId),
                      "an accepted record puts the character outside the maze");
    kiln::fuzz::Check(PlaceOk(nomzo.POSITION), "an accepted record puts the character far off");
    if (const auto& ghosts = record->m_pGhostsManagerRMSData.m_GhostRMSDataList) {
        for (const nomzo::GhostRMSData& ghost : *ghosts) {
            kiln::fuzz::Check(TileOk(ghost.m_crtCellId) && PlaceOk(ghost.POSITION),
                              "an accepted record puts a ghost outside the maze");
        }
    }
    for (const nomzo::InteractiveObjectRMSData& object :
         record->m_pInteractiveManagerRMSData.m_arrInteractiveObjectRMSData) {
        kiln::fuzz::Check(TileOk(object.m_crtTileId) && TileOk(object.m_parentMapCellId),
                          "an accepted record puts a maze object outside the maze");
    }
    const nomzo::LevelManagerRMSData& level = record->m_pLevelManagerRMSData;
    kiln::fuzz::Check(level.m_crtNumOfPelletsEaten >= 0 &&
                          level.m_crtNumOfPelletsEaten <= level.m_totalNumOfPelletsToEat &&
                          level.m_totalNumOfPelletsToEat <= 2 * Maze().TilesCount(),
                      "an accepted record counts pellets the maze cannot hold");
    kiln::fuzz::Check(record->s_pRoundStaticRMSData.nNomzoCrtLifesNum >= 0,
                      "an accepted record has fewer than no lives");
    // The character's own usability check takes any record without harm.
    static_cast<void>(nomzo::IsNomzoRMSDataUsable(nomzo));
    return kiln::fuzz::Accepted();
}
