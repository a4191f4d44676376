#pragma once
// Glimra wanders at random. Once her teleport cooldown has passed and she
// stands on a suitable tile she glitches away: she opens a pair of vortices,
// one under her and one on a far random tile, sinks into the first and comes
// out of the second. Both stay open for a while after she has passed; Nomzo
// or a ghost stepping into an open vortex comes out of another open one, and
// both vortices of that passage close. While she walks down she now and then
// stops for an idle glitch.
//
// Her named state and each vortex's live in their records; a vortex's row
// and column are derived from its tile and rebuilt after a restore.
#include <string>

#include "game/maze_objects/interactive_object.h"
#include "game/themed/themed_family.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

KILN_ENUM(EGlimraState, std::int32_t, WALK_LEFT = 0, WALK_RIGHT = 1, WALK_UP = 2, WALK_DOWN = 3,
          IDLE_DOWN = 4, GLITCH_IN = 5, GLITCH_OUT = 6);
KILN_ENUM(EGlimraVortexState, std::int32_t, VORTEX_INIT = 0, VORTEX_APPEAR = 1, VORTEX_LOOP = 2,
          VORTEX_LOOP_BLINK = 3, VORTEX_DISAPPEAR = 4);

class Glimra : public themed::Walker<Glimra> {
    KILN_COMPONENT(Glimra);

public:
    using State = EGlimraState;
    DirectionVector2 initDirection = DirectionVector2::down;

    THEMED_ALIAS(int, tileStartIdx, SetTileStartIdx, TileStart)
    // Seconds since the last pair was opened (counts while she walks).
    THEMED_ALIAS(float, teleportCooldown, SetTeleportCooldown, Timer)
    // Seconds left until the next idle glitch (counts while she walks down).
    THEMED_ALIAS(float, glitchCooldown, SetGlitchCooldown, Timer2)
    // Tiles of the entry and exit vortex of her own passage, -1 for none.
    THEMED_ALIAS(int, vortexInTileID, SetVortexInTileID, Link)
    THEMED_ALIAS(int, vortexOutTileID, SetVortexOutTileID, Link2)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    kiln::Vec2 GetWantedTargetToReach() override;
    float GetCurrentSpeed() override;
    void OnAnimationEnded() override;
    void SetAsContentToMapCell(int mapCellIdx) override;

    void ResetGlitchCooldown();
    // Opens a pair and starts the glitch when her cooldown has passed and
    // both tiles are suitable.
    bool TryToStartTeleport();
    // Whether a vortex of hers may open on the tile.
    bool IsDisponible(int tileID) const;
    // A random tile IsDisponible accepts, -1 for none.
    int GetVortexTileIdx() const;

    bool IsWalking() const { return crtAnimState() >= 0 && crtAnimState() <= 3; }
};

class GlimraVortex : public themed::Member<GlimraVortex> {
    KILN_COMPONENT(GlimraVortex);

public:
    using State = EGlimraVortexState;
    KILN_NESTED_ENUM(EBusyBy, std::int32_t, NONE = 0, GLIMRA = 1, NOMZO = 2, GHOST = 3,
                     AUTODESTROY = 4);

    // Row and column of the parent tile, -1 before placement (not saved).
    int nRow = -1;
    int nColumn = -1;

    THEMED_ALIAS(EBusyBy, busyBy, SetBusyBy, Link)
    // Seconds left before it closes by itself.
    THEMED_ALIAS(float, liveTimer, SetLiveTimer, Timer)

    void Init(EInteractiveObjectType kind) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void OnAnimationEnded() override;
    void SetAsContentToMapCell(int mapCellIdx) override;
    void LoadFromSave(const InteractiveObjectRMSData& record) override;
    bool OnCollidedWithNomzo() override;
    bool OnCollidedWithGhost(Ghost& ghost) override;
    void OnDestroyedMe() override;

    // Open: appearing, looping or blinking.
    bool IsInIdleMode() const;
    void SetRowAndColumn();
    bool IsFreeAndOpen() const { return IsInIdleMode() && busyBy() == EBusyBy::NONE; }

    // Every present vortex on the tile starts to disappear.
    static void StartDisappear(int tileID);
    // The exit of a passage that entered on `currentTile`: the first present
    // free open vortex of the list on another tile, now taken by the
    // traveller; the entry starts to close. Without one, `currentTile`
    // itself and nothing changes.
    static int SetAndGetExit(int currentTile, bool isNomzo);
    // For a passage at its half: the exit of a passage entered on
    // `enteredTile` when that tile holds a Glimra vortex (SetAndGetExit of
    // `targetTile`), else `targetTile` as it was.
    static int ExitOfPassage(int enteredTile, int targetTile, bool isNomzo);
};

// The manager's vortex list entry as a vortex, null when empty or marked.
GlimraVortex* AsGlimraVortex(InteractiveObject* entry);

}  // namespace nomzo
