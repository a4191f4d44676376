#pragma once
// What a tile's contents are and do. The contents are maze objects, which sit
// above the maze: the maze objects install their TileContents when their
// types are registered (RegisterMazeObjectsTypes), and a tile asks the slot.
// Without it no maze object can exist, so a tile holds nothing and an entry
// meets nothing.
#include "game/round_model/model/interactive_object_type.h"
#include "kiln/core/service_slot.h"

namespace nomzo {

class Ghost;
class InteractiveObject;
class StageMazeTile;

class TileContents : public kiln::ServiceSlot<TileContents> {
public:
    virtual ~TileContents() = default;

    // Appends `object` to the tile's contents unless one of its type is there.
    virtual void Add(StageMazeTile& tile, InteractiveObject& object) = 0;
    virtual bool Holds(const StageMazeTile& tile, EInteractiveObjectType kind) const = 0;
    // The contents meet what entered their tile.
    virtual void OnNomzoEntered(StageMazeTile& tile) = 0;
    virtual void OnGhostEntered(StageMazeTile& tile, Ghost& ghost) = 0;
    virtual void OnMovingObjectEntered(StageMazeTile& tile, InteractiveObject& object) = 0;
};

}  // namespace nomzo
