#pragma once
// One cell of the stage maze's run-time grid: its id, where it lies in the
// world, and the maze objects that sit in it now.
#include <cstdint>
#include <vector>

#include "game/round_model/maze/stage_maze_types.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"

namespace nomzo {

class InteractiveObject;
class Ghost;
struct StageMazeData;

class StageMazeTile {
public:
    std::int32_t m_nTileId = -1;
    kiln::Vec2 m_tileCenterPosition;
    kiln::Rect m_tileRect;
    // In the order they were added; never two of the same type. Handles,
    // because an object may be destroyed while it still sits here.
    std::vector<kiln::Handle<InteractiveObject>> m_contentsList;

    // Sets the id and places the tile in `maze` (the grid's maze; the
    // round's current maze when none is given).
    void Init(std::int32_t nTileId, const StageMazeData* maze = nullptr);
    void SetPositionAndScale(const StageMazeData* maze = nullptr);

    kiln::Vec2 tileCenterPosition() const { return m_tileCenterPosition; }
    kiln::Rect tileRect() const { return m_tileRect; }
    // The centre plus the sub-position's offset; the centre for any value
    // outside 0 to 8.
    kiln::Vec2 GetSubPosition(ETileSubpositionType subposType) const;

    // Appends the object unless one of the same type is here already.
    void AddContent(InteractiveObject* intObject);
    void RemoveContent(InteractiveObject* intObject);
    bool HasContentOfType(EInteractiveObjectType intObjectType) const;
    // Whether the maze data lists the type among the tile's starting
    // contents (the data, not what sits here now).
    bool HasStartContentOfType(EInteractiveObjectType intObjectType) const;

    // Entry hooks, called by Nomzo, a ghost or a moving maze object when its
    // current tile changes to this one.
    void OnNomzoEnteredMe();
    void OnGhostEnteredMe(Ghost* pGhost);
    void OnMovingInteractiveObjectEnteredMe(InteractiveObject* pInteractiveObject);

private:
    const StageMazeData* maze_ = nullptr;
};

}  // namespace nomzo
