#pragma once
// What Berrit and Wiyana share as droppers of companions on corridor tiles:
// the drop-tile test (a straight corridor five tiles long around the tile,
// inside the band, away from the nest, with nothing on the tile and no
// companion or fruit beside it), the cooldown in the generic timer, the drop
// itself, and the walker base that holds their common overrides.
#include "game/maze_objects/interactive_object.h"
#include "game/round_model/data/gameplay_z_order.h"
#include "game/themed/themed_family.h"
#include "kiln/core/math.h"

namespace nomzo {
namespace themed {

// Whether a companion of `dropKind` may fall on the tile: on the grid, not
// near the nest (7), inside the band [2, size - 3], walkable with the two
// tiles on either side in its row walkable too, no neighbour holding a
// `dropKind`, a fruit or a bonus-fruit pellet, and the tile itself holding
// no pellet, fruit, fire, dragon, portal, vortex, hiding place, hat trigger
// or `dropKind`.
bool IsCorridorDropTile(int tile, EInteractiveObjectType dropKind);

// Whether an actor at `at` on `cell` has come to rest on `tile`: that is its
// cell and it is nearer than `within` to the cell's centre.
bool RestsOnTile(kiln::Vec2 at, int cell, int tile, float within);

// What Berrit and Wiyana share as droppers of companions on corridor tiles:
// the walker set-up obeying the no-turn markers with the first drop
// `cooldownOnStart` seconds away (their cooldown is the generic timer), the
// same again after a death, and the drop itself.
void InitCorridorDropper(InteractiveObject& o, EGamplayZOrderType layer, float cooldownOnStart);
void ResetCorridorDropper(InteractiveObject& o, DirectionVector2 initDirection,
                          float cooldownOnStart);
// Counts the cooldown down by the unscaled step; whether it is below 0. It
// runs on below 0 while a drop waits, so the drop comes at the first step at
// which every condition holds.
bool CountDropCooldown(InteractiveObject& o, float fRealStepDeltaTime);
// Restarts the cooldown at `cooldown`, adds a `kind` on the tile and plays
// the drop (also when the manager refuses the companion).
void DropOnTile(InteractiveObject& o, EInteractiveObjectType kind, int tile, float cooldown);

// Berrit and Wiyana: followers that drop companions on corridor tiles. Self
// gives its draw layer (GetEGamplayZOrderType), its companion's kind
// (DropType), its speed factor (GetSpeedFactor), the cooldown before its
// first drop (CooldownOnStart) and the range within which it wanders
// (ChaseRange), all static. Only overrides: no virtual operation is added.
template <typename Self>
class CorridorDropper : public Walker<Self> {
public:
    // The direction it faces after a reset.
    DirectionVector2 initDirection = DirectionVector2::down;

    void Init(EInteractiveObjectType kind) override {
        this->InteractiveObject::Init(kind);
        InitCorridorDropper(*this, Self::GetEGamplayZOrderType(), Self::CooldownOnStart());
    }
    void Reset() override { ResetCorridorDropper(*this, initDirection, Self::CooldownOnStart()); }
    void SetAsContentToMapCell(int mapCellIdx) override {
        this->InteractiveObject::SetAsContentToMapCell(mapCellIdx);
        PlaceWalkerFirstTime(*this, mapCellIdx);
    }
    float GetCurrentSpeed() override { return WalkerSpeed(Self::GetSpeedFactor(), false); }
    bool UseNewRandomTargetPoint() override { return false; }
    kiln::Vec2 GetWantedTargetToReach() override {
        return FollowerTarget(*this, Self::ChaseRange());
    }

    bool IsDisponible(int tileID) const { return IsCorridorDropTile(tileID, Self::DropType()); }
};

}  // namespace themed

}  // namespace nomzo
