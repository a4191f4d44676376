/*
 * Places a tile in the world from its id and passes what happens on it to two optional services.
 * Init or SetPositionAndScale has to run before the position, rect or starting contents mean
 * anything. Adding, type queries and entries go through the TileContents slot, while removal edits
 * the tile's own list directly. When Nomzo or a ghost enters, the contents react first and the
 * themed hooks after them.
 */
#include "game/round_model/maze/stage_maze_tile.h"

#include <algorithm>

#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/maze/tile_contents.h"
#include "game/round_model/model/themed_hooks.h"

namespace nomzo {

void StageMazeTile::Init(std::int32_t nTileId, const StageMazeData* maze) {
    // The id has to be stored before the placing call, which derives the row and column from it.
    m_nTileId = nTileId;
    maze_ = maze;
    SetPositionAndScale(maze);
}

void StageMazeTile::SetPositionAndScale(const StageMazeData* maze) {
    // A null argument keeps the maze from an earlier call; the current stage is asked only when
    // there is none.
    if (maze) maze_ = maze;
    if (!maze_) {
        if (const StageMaze* stage = StageMaze::Current()) maze_ = stage->mazeData();
    }
    // Without a maze the old position stays, and the width check also prevents a division by zero.
    if (!maze_ || maze_->m_nWidth <= 0) return;
    // Ids run row by row: with a width of 10, id 23 is row 2, column 3.
    const std::int32_t row = m_nTileId / maze_->m_nWidth;
    const std::int32_t col = m_nTileId % maze_->m_nWidth;
    m_tileCenterPosition = maze_->GetTileCenter(row, col);
    // The rect's y runs against the row number: with a height of 12, row 2 gets y 9 and the last
    // row gets 0.
    m_tileRect = {static_cast<float>(col), static_cast<float>(maze_->m_nHeight - row - 1), 1.0f,
                  1.0f};
}

kiln::Vec2 StageMazeTile::GetSubPosition(ETileSubpositionType subposType) const {
    const kiln::Vec2 offset = GetSubpositionOffset(subposType);
    return {m_tileCenterPosition.x + offset.x, m_tileCenterPosition.y + offset.y};
}

void StageMazeTile::AddContent(InteractiveObject* intObject) {
    TileContents* contents = TileContents::Current();
    if (intObject && contents) contents->Add(*this, *intObject);
}

void StageMazeTile::RemoveContent(InteractiveObject* intObject) {
    const auto it = std::find_if(m_contentsList.begin(), m_contentsList.end(),
                                 [intObject](const auto& h) { return h.Get() == intObject; });
    // Erasing keeps the order of the rest; an object that isn't here changes nothing.
    if (it != m_contentsList.end()) m_contentsList.erase(it);
}

bool StageMazeTile::HasContentOfType(EInteractiveObjectType intObjectType) const {
    const TileContents* contents = TileContents::Current();
    return contents && contents->Holds(*this, intObjectType);
}

bool StageMazeTile::HasStartContentOfType(EInteractiveObjectType intObjectType) const {
    // The id is checked before the cast below, which would turn the initial -1 into a huge index.
    if (!maze_ || !maze_->IsValidTileIdx(m_nTileId)) return false;
    const auto& start =
        maze_->m_arrTilesData[static_cast<std::size_t>(m_nTileId)].m_arrInteractiveObjects;
    return std::find(start.begin(), start.end(), intObjectType) != start.end();
}

void StageMazeTile::OnNomzoEnteredMe() {
    if (TileContents* contents = TileContents::Current()) contents->OnNomzoEntered(*this);
    if (ThemedHooks* themed = ThemedHooks::Current()) themed->OnNomzoEnteredTile();
}

void StageMazeTile::OnGhostEnteredMe(Ghost* pGhost) {
    if (!pGhost) return;
    if (TileContents* contents = TileContents::Current()) contents->OnGhostEntered(*this, *pGhost);
    if (ThemedHooks* themed = ThemedHooks::Current()) themed->OnGhostEnteredTile(*pGhost);
}

void StageMazeTile::OnMovingInteractiveObjectEnteredMe(InteractiveObject* pInteractiveObject) {
    TileContents* contents = TileContents::Current();
    if (pInteractiveObject && contents) contents->OnMovingObjectEntered(*this, *pInteractiveObject);
}

}  // namespace nomzo
