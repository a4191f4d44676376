/*
 * Decides where books and leaves may fall and carries out the drop for both kinds of dropper. The
 * cooldown lives in the object's record: set-up and reset fill it, CountDropCooldown runs it down
 * each step, and DropOnTile restarts it. The caller checks the tile and its own conditions between
 * those last two.
 */
#include "game/themed/corridor_dropper.h"

#include <cmath>

#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/model/round_access.h"
#include "game/themed/themed_tile_predicates.h"

namespace nomzo {

namespace {

using enum EInteractiveObjectType;

// What no dropped companion may share its tile with.
constexpr KindSet kTileTaken{PELLET,     FRUIT,       POWER_PELLET, BONUS_FRUIT_PELLET,
                             FAT_PELLET, FAST_PELLET, HIDING_PLACE};
// What no dropped companion may lie beside (besides its own kind).
constexpr KindSet kFruitBeside{FRUIT, BONUS_FRUIT_PELLET};

float DistanceBetween(kiln::Vec2 a, kiln::Vec2 b) {
    const kiln::Vec2 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

}  // namespace

// ---- the drop tile ---------------------------------------------------------------------------

namespace themed {

bool IsCorridorDropTile(int tile, EInteractiveObjectType dropKind) {
    namespace tp = tile_predicates;
    // The grid test comes first, so that -1 never reaches the tests that look at a tile.
    if (!tp::IsOnGrid(tile) || tp::IsNearNest(tile, 7) || !tp::IsInBand(tile, 2)) return false;
    if (!tp::IsWalkable(tile)) return false;
    // Books and leaves lie in straight corridors at least five tiles long.
    for (const int column : {-2, -1, 1, 2}) {
        // Only the row is checked, so a tile in a vertical corridor fails. In a corridor over
        // columns 5..8, column 6 fails because 6 - 2 = 4 is wall.
        if (!tp::IsWalkable(tp::NeighbourOf(tile, 0, column))) return false;
    }
    const KindSet own{dropKind};
    if (tp::AnyNeighbourHoldsNow(tile, own) || tp::AnyNeighbourHoldsNow(tile, kFruitBeside)) {
        return false;
    }
    return !tp::HoldsNowAnyOf(tile, kTileTaken, kinds::kStaticFires, kinds::kDragons,
                              kinds::kGenericPortals, kinds::kHatUnlocks, own);
}

bool RestsOnTile(kiln::Vec2 at, int cell, int tile, float within) {
    // A cell of -1 means no cell and must not match a tile of -1. The distance limit itself is
    // excluded.
    return cell != -1 && cell == tile && DistanceBetween(at, TileCentre(cell, at)) < within;
}

namespace {

using Cooldown = Alias<float, field::Timer>;
// Both droppers number WALK_DOWN 3.
constexpr int kWalkDown = 3;

}  // namespace

void InitCorridorDropper(InteractiveObject& o, EGamplayZOrderType layer, float cooldownOnStart) {
    InitWalker(o, {layer, kWalkDown});
    o.SetIgnoreBlockers(false);
    Cooldown::Set(o.record(), cooldownOnStart);
}

void ResetCorridorDropper(InteractiveObject& o, DirectionVector2 initDirection,
                          float cooldownOnStart) {
    o.SetIgnoreBlockers(false);
    ResetWalker(o, kWalkDown, initDirection);
    Cooldown::Set(o.record(), cooldownOnStart);
}

bool CountDropCooldown(InteractiveObject& o, float fRealStepDeltaTime) {
    Cooldown::Set(o.record(), Cooldown::Get(o.record()) - fRealStepDeltaTime);
    // Exactly 0 is not yet ready.
    return Cooldown::Get(o.record()) < 0.0f;
}

void DropOnTile(InteractiveObject& o, EInteractiveObjectType kind, int tile, float cooldown) {
    // The cooldown restarts before the companion is added, so a refused one also costs the full
    // wait.
    Cooldown::Set(o.record(), cooldown);
    if (InteractiveManager* manager = round_access::Objects()) {
        manager->AddInteractiveObject(kind, tile);
    }
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull())
        audio->OnGenericDrop();
}

}  // namespace themed

}  // namespace nomzo
