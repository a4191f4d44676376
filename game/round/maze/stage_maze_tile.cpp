/*
 * Gives a maze tile its place on the board, keeps the interactive objects now on it, and turns a
 * character's arrival into collision calls on those objects. A tile needs its id and maze data
 * before its geometry or starting contents mean anything, so Init comes first. The contents are
 * handles, and a reaction may destroy or remove objects while the tile is still walking its list,
 * so the entry methods guard each step against a list that shrinks or a handle that goes null.
 */
#include "game/round/maze/stage_maze_tile.h"

#include <algorithm>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/interactive_object.h"
#include "game/maze_objects/interactive_object_type.h"
#include "game/maze_objects/themed_hooks.h"
#include "game/round/maze/stage_maze.h"
#include "game/round/maze/stage_maze_data.h"
#include "game/round/model/round_access.h"

namespace nomzo {

namespace {

// Null when no round is live; the caller then skips ordinary objects but still triggers portals.
Nomzo* LiveNomzo() {
    const round_access::LiveRound* live = round_access::Live();
    return live ? live->GetNomzo() : nullptr;
}

bool IsPortal(EInteractiveObjectType type) {
    return type == EInteractiveObjectType::PORTAL_1 || type == EInteractiveObjectType::PORTAL_2 ||
           type == EInteractiveObjectType::PORTAL_3 ||
           type == EInteractiveObjectType::QUILLO_GLIMRA_VORTEX;
}

}  // namespace

void StageMazeTile::Init(std::int32_t nTileId, const StageMazeData* maze) {
    m_nTileId = nTileId;
    maze_ = maze;
    SetPositionAndScale(maze);
}

// A null maze keeps the data given earlier, or falls back to the current stage's. With neither, or
// with a width that cannot divide the id, the old centre and rectangle stay.
void StageMazeTile::SetPositionAndScale(const StageMazeData* maze) {
    if (maze) maze_ = maze;
    if (!maze_) {
        if (const StageMaze* stage = StageMaze::Current()) maze_ = stage->mazeData();
    }
    if (!maze_ || maze_->m_nWidth <= 0) return;
    // Ids run row by row from the top, while the rectangle's y grows upwards. In a maze 28 wide
    // and 31 high, tile 30 is row 1, column 2, and its rectangle starts at (2, 29).
    const std::int32_t row = m_nTileId / maze_->m_nWidth;
    const std::int32_t col = m_nTileId % maze_->m_nWidth;
    m_tileCenterPosition = maze_->GetTileCenter(row, col);
    m_tileRect = {static_cast<float>(col), static_cast<float>(maze_->m_nHeight - row - 1), 1.0f,
                  1.0f};
}

kiln::Vec2 StageMazeTile::GetSubPosition(ETileSubpositionType subposType) const {
    const kiln::Vec2 offset = GetSubpositionOffset(subposType);
    return {m_tileCenterPosition.x + offset.x, m_tileCenterPosition.y + offset.y};
}

// Holds at most one live object of a type: a second one of the same type is dropped without
// notice.
void StageMazeTile::AddContent(InteractiveObject* intObject) {
    if (!intObject || HasContentOfType(intObject->type())) return;
    m_contentsList.emplace_back(intObject);
}

void StageMazeTile::RemoveContent(InteractiveObject* intObject) {
    const auto it = std::find_if(m_contentsList.begin(), m_contentsList.end(),
                                 [intObject](const auto& h) { return h.Get() == intObject; });
    if (it != m_contentsList.end()) m_contentsList.erase(it);
}

bool StageMazeTile::HasContentOfType(EInteractiveObjectType intObjectType) const {
    return std::any_of(m_contentsList.begin(), m_contentsList.end(),
                       [intObjectType](const auto& h) { return h && h->type() == intObjectType; });
}

// Asks the maze data's starting list, not the live contents, so the answer does not change when an
// object is eaten or removed.
bool StageMazeTile::HasStartContentOfType(EInteractiveObjectType intObjectType) const {
    if (!maze_ || !maze_->IsValidTileIdx(m_nTileId)) return false;
    const auto& start =
        maze_->m_arrTilesData[static_cast<std::size_t>(m_nTileId)].m_arrInteractiveObjects;
    return std::find(start.begin(), start.end(), intObjectType) != start.end();
}

void StageMazeTile::OnNomzoEnteredMe() {
    Nomzo* nomzo = LiveNomzo();
    // Last to first, so a reaction may take its object out of the list.
    for (std::size_t i = m_contentsList.size(); i-- > 0;) {
        // One reaction may remove several objects, which can leave the index past the new end.
        if (i >= m_contentsList.size()) continue;
        InteractiveObject* object = m_contentsList[i].Get();
        if (!object || object->markedToDestroy()) continue;
        const auto& settings = object->collideWithNomzo();
        const bool ordinary = settings && settings->m_bCanCollide && !object->collidedWithNomzo() &&
                              !settings->m_bHasDynamicCollision;
        // An ordinary object, one that can collide, has not yet been hit and has no dynamic
        // collision, reacts only if CanEat allows its type. When any of those conditions fails,
        // only portal types still react, so a portal already hit can be used again.
        if (ordinary ? (nomzo && nomzo->CanEat(object->type())) : IsPortal(object->type())) {
            object->OnCollidedWithNomzo();
        }
    }
    // Runs once per entry after the contents have reacted, even on an empty tile.
    if (ThemedHooks* themed = ThemedHooks::Current()) themed->OnNomzoEnteredTile();
}

void StageMazeTile::OnGhostEnteredMe(Ghost* pGhost) {
    if (!pGhost) return;
    for (std::size_t i = m_contentsList.size(); i-- > 0;) {
        if (i >= m_contentsList.size()) continue;
        InteractiveObject* object = m_contentsList[i].Get();
        if (!object || object->markedToDestroy()) continue;
        const auto& settings = object->collideWithGhosts();
        // For ghosts, an object counts as ordinary only while its eCollidedWithGhost() is -1. The
        // two vortex types below react whatever these settings say.
        const bool ordinary = settings && settings->m_bCanCollide &&
                              static_cast<int>(object->eCollidedWithGhost()) == -1 &&
                              !settings->m_bHasDynamicCollision;
        const EInteractiveObjectType type = object->type();
        if (ordinary || type == EInteractiveObjectType::VORTEX ||
            type == EInteractiveObjectType::QUILLO_GLIMRA_VORTEX) {
            object->OnCollidedWithGhost(*pGhost);
        }
    }
    if (ThemedHooks* themed = ThemedHooks::Current()) themed->OnGhostEnteredTile(*pGhost);
}

void StageMazeTile::OnMovingInteractiveObjectEnteredMe(InteractiveObject* pInteractiveObject) {
    if (!pInteractiveObject || pInteractiveObject->type() != EInteractiveObjectType::QUILLO_NOMZO) {
        return;
    }
    // First to last over the contents as they were, so that an object that
    // leaves the list in its reaction does not hide the next one.
    const auto contents = m_contentsList;
    for (const auto& handle : contents) {
        InteractiveObject* object = handle.Get();
        // A reaction earlier in this loop may have destroyed the object, and the copied list still
        // holds its handle.
        if (!object) continue;
        const EInteractiveObjectType type = object->type();
        if (type == EInteractiveObjectType::PELLET ||
            type == EInteractiveObjectType::POWER_PELLET || type == EInteractiveObjectType::FRUIT ||
            type == EInteractiveObjectType::BONUS_FRUIT_PELLET) {
            // The moving object eats in the character's place, through the same reaction; CanEat
            // and the collision settings are not asked.
            object->OnCollidedWithNomzo();
        }
    }
}

}  // namespace nomzo
