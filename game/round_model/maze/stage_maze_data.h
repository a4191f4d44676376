#pragma once
// A maze layout as editor data: the grid of tiles with their kinds, looks
// and starting contents, where the characters, the fruit and the round
// texts are placed, the links of moving fires and portals, and the colours.
//
// Grid conventions, binding for every user of a maze:
//   - m_nWidth columns and m_nHeight rows; row 0 is the TOP row, column 0 the
//     left one;
//   - tile id = column + row * width, from 0 to width * height - 1; -1 is no
//     tile;
//   - one world unit per tile; the maze covers (0, 0) to (width, height), y up;
//   - the tile (row, column) has its centre at (column + 0.5, height - row -
//     0.5); a position (x, y) lies in column floor(x), row height - floor(y) -
//     1.
//
// A loaded asset is read-only: what changes a tile's type during a round
// writes the round's own copy (StageMaze::SetTileType).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/round_model/maze/object_in_maze_position.h"
#include "game/round_model/maze/stage_maze_types.h"
#include "kiln/core/math.h"
#include "kiln/data/math_json.h"
#include "kiln/data/record.h"
#include "kiln/render/texture.h"

namespace kiln {
KILN_RECORD(Color32, r, g, b, a)
}  // namespace kiln

namespace nomzo {

struct TileData {
    std::string Name;  // editor label
    ETileType m_eTileType = ETileType::WALKABLE;
    EVisualTileType m_eVisualTileType = EVisualTileType::ROAD;
    // Starting contents: one maze object of each listed kind is created on
    // the tile when a round's objects are created.
    std::vector<EInteractiveObjectType> m_arrInteractiveObjects;
};
KILN_RECORD(TileData, Name, m_eTileType, m_eVisualTileType, m_arrInteractiveObjects)

struct PositionStartData {
    std::string m_szName;
    std::int32_t m_nTileIDX = 0;
    // Index into the matching end list.
    std::int32_t m_nConnectedToEndID = 0;
};
KILN_RECORD(PositionStartData, m_szName, m_nTileIDX, m_nConnectedToEndID)

struct PositionEndData {
    std::string m_szName;
    std::int32_t m_nTileIDX = 0;
};
KILN_RECORD(PositionEndData, m_szName, m_nTileIDX)

// The colour of one colour role.
struct StageMazeColorData {
    EVisualTileColorType m_eVisualTileColorType = EVisualTileColorType::NULL_;
    kiln::Color32 m_pColor32;
};
KILN_RECORD(StageMazeColorData, m_eVisualTileColorType, m_pColor32)

// Tints of the four pellet kinds.
struct StageMazePelletsColors {
    kiln::Color m_pPelletColor = kiln::Color::Clear();
    kiln::Color m_pPowerPelletColor = kiln::Color::Clear();
    kiln::Color m_pFatPelletColor = kiln::Color::Clear();
    kiln::Color m_pFastPelletColor = kiln::Color::Clear();
};
KILN_RECORD(StageMazePelletsColors, m_pPelletColor, m_pPowerPelletColor, m_pFatPelletColor,
            m_pFastPelletColor)

struct StageMazeOtherColors {
    kiln::Color m_pHidingPlaceColor = kiln::Color::White();
};
KILN_RECORD(StageMazeOtherColors, m_pHidingPlaceColor)

struct StageMazeData {
    std::string m_szName;
    // Names of the decoration templates of the two looks; empty for none.
    std::string m_pPatternNormal;
    std::string m_pPatternBlink;
    std::vector<PositionStartData> m_arrMovingFirePositionStartDataList;
    std::vector<PositionEndData> m_arrMovingFirePositionEndDataList;
    std::vector<PositionStartData> m_arrPortalPositionStartDataList;
    std::vector<PositionEndData> m_arrPortalPositionEndDataList;
    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
    // The nest door's left half; ghost places are relative to it.
    ObjectInMazePosition m_pNestDoorLeft;
    NomzoData m_pNomzo;
    std::vector<GhostData> m_arrGhostsList;
    ObjectInMazePositionWithSubposition m_pFruit;
    // The READY text (also the GAME OVER text) and the PLAYER ONE text.
    ObjectInMazePositionWithSubposition m_pTextReady;
    ObjectInMazePositionWithSubposition m_pTextPlayerOne;
    StageMazePelletsColors m_pPelletsColors;
    StageMazeOtherColors m_pStageMazeOtherColors;
    std::vector<StageMazeColorData> m_arrNormalColorsList;
    std::vector<StageMazeColorData> m_arrBlinkColorsList;
    // width * height tiles by tile id, row 0 first.
    std::vector<TileData> m_arrTilesData;

    // Index arithmetic. "Outside" is a row below 0 or at or above m_nHeight,
    // or a column below 0 or at or above m_nWidth; there is no wrap-around.
    std::int32_t GetTileIdx(std::int32_t nRow, std::int32_t nColumn) const;
    // Row = id / width, column = id mod width; both -1 for an id outside the
    // grid (or a maze without columns).
    void GetTileRowColumn(std::int32_t nIndex, std::int32_t& nRow, std::int32_t& nColumn) const;
    // Row + 1: one row LOWER on the screen, since row 0 is the top.
    std::int32_t GetTileUpIdx(std::int32_t nRow, std::int32_t nColumn) const;
    // Row - 1: one row higher on the screen.
    std::int32_t GetTileDownIdx(std::int32_t nRow, std::int32_t nColumn) const;
    std::int32_t GetTileRightIdx(std::int32_t nRow, std::int32_t nColumn) const;
    std::int32_t GetTileLeftIdx(std::int32_t nRow, std::int32_t nColumn) const;
    // From a start tile, -1 when the result (or the start) is outside.
    // Movement steps by -direction.y rows and direction.x columns.
    std::int32_t GetTileIdx_AddRowColumn(std::int32_t nStartTileIdx, std::int32_t nAddRow,
                                         std::int32_t nAddColumn) const;
    std::int32_t GetTileIdx_AddRowColumn(std::int32_t nStartTileRow, std::int32_t nStartTileColumn,
                                         std::int32_t nAddRow, std::int32_t nAddColumn) const;
    std::int32_t GetTileIdxRelativeToNestLeftDoor(std::int32_t nRowOffset,
                                                  std::int32_t nCollumnOffset) const;
    // True when the two tiles share an edge.
    bool AreTilesNeighbours(std::int32_t nTileIdx_1, std::int32_t nTileIdx_2) const;

    bool IsValidTileIdx(std::int32_t nTileIdx) const {
        return nTileIdx >= 0 && nTileIdx < TilesCount();
    }
    std::int32_t TilesCount() const {
        return m_nWidth > 0 && m_nHeight > 0 ? m_nWidth * m_nHeight : 0;
    }
    // The tile's centre in world units.
    kiln::Vec2 GetTileCenter(std::int32_t nRow, std::int32_t nColumn) const;
};
KILN_RECORD(StageMazeData, m_szName, m_pPatternNormal, m_pPatternBlink,
            m_arrMovingFirePositionStartDataList, m_arrMovingFirePositionEndDataList,
            m_arrPortalPositionStartDataList, m_arrPortalPositionEndDataList, m_nWidth, m_nHeight,
            m_pNestDoorLeft, m_pNomzo, m_arrGhostsList, m_pFruit, m_pTextReady, m_pTextPlayerOne,
            m_pPelletsColors, m_pStageMazeOtherColors, m_arrNormalColorsList, m_arrBlinkColorsList,
            m_arrTilesData)

// Offset of a sub-position from its tile's centre; the centre for any value
// outside 0 to 8.
kiln::Vec2 GetSubpositionOffset(ETileSubpositionType subposType);

// Where one visual tile type lies in the tile sheet.
struct TileAssociationData {
    EVisualTileType tileType = EVisualTileType::ROAD;
    std::int32_t spriteIndex = 0;  // editor bookkeeping
    kiln::Vec2 uvTopLeft;
    kiln::Vec2 uvTopRight;
    kiln::Vec2 uvBottomLeft;
    kiln::Vec2 uvBottomRight;
};
KILN_RECORD(TileAssociationData, tileType, spriteIndex, uvTopLeft, uvTopRight, uvBottomLeft,
            uvBottomRight)

// The tile sheet shared by all mazes: its pixels are key colours, one per
// colour role, replaced by each maze's own colours before drawing.
struct GlobalTilesAssociationsData {
    // The sheet texture's asset name.
    std::string m_pTilesOriginalTexture;
    std::vector<StageMazeColorData> m_arrTileColorAssociationsList;
    std::vector<TileAssociationData> m_arrTileSpriteAssociationsList;

    // The sheet itself, found by name when the asset is loaded.
    std::shared_ptr<kiln::Texture> pTilesOriginalTexture_;
};
KILN_RECORD(GlobalTilesAssociationsData, m_pTilesOriginalTexture, m_arrTileColorAssociationsList,
            m_arrTileSpriteAssociationsList)

}  // namespace nomzo
