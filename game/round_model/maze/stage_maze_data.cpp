/*
 * Converts between tile ids, row and column pairs and world positions for one maze, and gives the
 * offsets of sub-positions within a tile. The neighbour and offset lookups first work out a row
 * and a column and then go through GetTileIdx, whose bounds check turns a place outside the grid
 * into -1. The opposite way, GetTileRowColumn splits an id and reports -1 for both parts when the
 * id is invalid. Nothing here changes the maze; results depend on its width, height and nest door
 * position.
 */
#include "game/round_model/maze/stage_maze_data.h"

namespace nomzo {

std::int32_t StageMazeData::GetTileIdx(std::int32_t nRow, std::int32_t nColumn) const {
    // Both axes are checked before the id is formed. With 28 columns, row 1 and column -1 would
    // otherwise give 27, the last tile of row 0.
    if (nRow < 0 || nRow >= m_nHeight || nColumn < 0 || nColumn >= m_nWidth) return -1;
    return nColumn + nRow * m_nWidth;
}

void StageMazeData::GetTileRowColumn(std::int32_t nIndex, std::int32_t& nRow,
                                     std::int32_t& nColumn) const {
    if (!IsValidTileIdx(nIndex)) {
        nRow = -1;
        nColumn = -1;
        return;
    }
    // A valid id implies a width above 0, so the division is defined. With 28 columns, 867 gives
    // row 30 and column 27.
    nRow = nIndex / m_nWidth;
    nColumn = nIndex % m_nWidth;
}

std::int32_t StageMazeData::GetTileUpIdx(std::int32_t nRow, std::int32_t nColumn) const {
    return GetTileIdx(nRow + 1, nColumn);
}

std::int32_t StageMazeData::GetTileDownIdx(std::int32_t nRow, std::int32_t nColumn) const {
    if (nRow <= 0) return -1;
    return GetTileIdx(nRow - 1, nColumn);
}

std::int32_t StageMazeData::GetTileRightIdx(std::int32_t nRow, std::int32_t nColumn) const {
    return GetTileIdx(nRow, nColumn + 1);
}

std::int32_t StageMazeData::GetTileLeftIdx(std::int32_t nRow, std::int32_t nColumn) const {
    if (nColumn <= 0) return -1;
    return GetTileIdx(nRow, nColumn - 1);
}

std::int32_t StageMazeData::GetTileIdx_AddRowColumn(std::int32_t nStartTileIdx,
                                                    std::int32_t nAddRow,
                                                    std::int32_t nAddColumn) const {
    // A start outside the grid has no row to add to.
    if (!IsValidTileIdx(nStartTileIdx)) return -1;
    std::int32_t row = 0;
    std::int32_t column = 0;
    GetTileRowColumn(nStartTileIdx, row, column);
    return GetTileIdx_AddRowColumn(row, column, nAddRow, nAddColumn);
}

std::int32_t StageMazeData::GetTileIdx_AddRowColumn(std::int32_t nStartTileRow,
                                                    std::int32_t nStartTileColumn,
                                                    std::int32_t nAddRow,
                                                    std::int32_t nAddColumn) const {
    // The offsets are added per axis rather than to the id, so a step over the left or right edge
    // gives -1 instead of a tile in the next row.
    return GetTileIdx(nStartTileRow + nAddRow, nStartTileColumn + nAddColumn);
}

std::int32_t StageMazeData::GetTileIdxRelativeToNestLeftDoor(std::int32_t nRowOffset,
                                                             std::int32_t nCollumnOffset) const {
    return GetTileIdx(m_pNestDoorLeft.m_nRowPosition + nRowOffset,
                      m_pNestDoorLeft.m_nColumnPosition + nCollumnOffset);
}

bool StageMazeData::AreTilesNeighbours(std::int32_t nTileIdx_1, std::int32_t nTileIdx_2) const {
    std::int32_t row1 = 0;
    std::int32_t col1 = 0;
    std::int32_t row2 = 0;
    std::int32_t col2 = 0;
    // Ids are split first because consecutive ids need not touch: with 28 columns, 27 ends row 0
    // and 28 starts row 1.
    GetTileRowColumn(nTileIdx_1, row1, col1);
    GetTileRowColumn(nTileIdx_2, row2, col2);
    if (row1 < 0 || row2 < 0) return false;
    const std::int32_t dRow = row1 > row2 ? row1 - row2 : row2 - row1;
    const std::int32_t dCol = col1 > col2 ? col1 - col2 : col2 - col1;
    // Side by side only: no caller wants the looser "a row or a column
    // apart by one", which also calls far-off tiles neighbours.
    return (dRow == 1 && dCol == 0) || (dRow == 0 && dCol == 1);
}

kiln::Vec2 StageMazeData::GetTileCenter(std::int32_t nRow, std::int32_t nColumn) const {
    // Rows count downwards while y grows upwards, hence the subtraction. In a maze 31 high, row 0
    // has y 30.5 and row 30 has y 0.5. There is no bounds check, so row -1 gives 31.5, just above
    // the maze.
    return {static_cast<float>(nColumn) + 0.5f, static_cast<float>(m_nHeight - nRow) - 0.5f};
}

kiln::Vec2 GetSubpositionOffset(ETileSubpositionType subposType) {
    // Offsets are half a tile with y up, so they reach the tile's edges and corners, and TOP means
    // a positive y.
    switch (subposType) {
        case ETileSubpositionType::TOP_LEFT:
            return {-0.5f, 0.5f};
        case ETileSubpositionType::TOP_RIGHT:
            return {0.5f, 0.5f};
        case ETileSubpositionType::BOTTOM_LEFT:
            return {-0.5f, -0.5f};
        case ETileSubpositionType::BOTTOM_RIGHT:
            return {0.5f, -0.5f};
        case ETileSubpositionType::CENTER_TOP:
            return {0.0f, 0.5f};
        case ETileSubpositionType::CENTER_BOTTOM:
            return {0.0f, -0.5f};
        case ETileSubpositionType::CENTER_LEFT:
            return {-0.5f, 0.0f};
        case ETileSubpositionType::CENTER_RIGHT:
            return {0.5f, 0.0f};
        default:
            return {0.0f, 0.0f};
    }
}

}  // namespace nomzo
