#pragma once
// A fairy's shot homes in on the ghost Selka aimed at, which stands still
// while the shot is on its way; the first ghost it touches (not already
// stone) turns to stone. The stone covers the ghost, blocks its tile for
// this round once its intro has passed the wall timing, shakes near its end
// and breaks, freeing the tile and giving the ghost back NORMAL.
#include <string>

#include "game/maze_objects/interactive_object.h"
#include "game/round_model/maze/stage_maze_types.h"
#include "game/themed/themed_family.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class Ghost;

class SelkaFairyProjectile : public InteractiveObject {
    KILN_COMPONENT(SelkaFairyProjectile);

public:
    KILN_NESTED_ENUM(ESelkaFairyProjectileState, std::int32_t, ZAP_COLOR_UP = 0, ZAP_COLOR_DOWN = 1,
                     ZAP_COLOR_LEFT = 2, ZAP_COLOR_RIGHT = 3);

    // The unique id of the ghost it flies at.
    THEMED_ALIAS(int, targetGhost, SetTargetGhost, Link)
    THEMED_ALIAS(int, fairyColor, SetFairyColor, Counter)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    bool OnCollidedWithGhost(Ghost& ghost) override;
    // The parent cell and its centre, never the tile's contents (shots may
    // share a tile). A restore places a shot this way too, so placing never
    // hits anything: only a fresh shot does, in SetProperties.
    void SetAsContentToMapCell(int mapCellIdx) override;
    float GetCurrentSpeed() override;
    void SetDirection(DirectionVector2 direction) override;
    bool UseNewRandomTargetPoint() override { return false; }
    kiln::Vec2 GetWantedTargetToReach() override;
    std::string GetStateName(int state) override;

    // A fresh shot's aim and colour: the target is claimed, the first
    // direction set, and a ghost already on the shot's tile is hit at once,
    // in the shot's colour.
    void SetProperties(int targetGhostID, int color);
    Ghost* FindGhost();
};

class SelkaPetrifiedGhost : public InteractiveObject {
    KILN_COMPONENT(SelkaPetrifiedGhost);

public:
    KILN_NESTED_ENUM(ESelkaGhostPetrificationState, std::int32_t, GHOST_STONE_INTRO_COLOR = 0,
                     GHOST_STONE_IDLE = 1, GHOST_STONE_LOOP = 2, GHOST_STONE_OUTRO = 3);
    static constexpr int initState = 0;

    THEMED_ALIAS(int, fairyColor, SetFairyColor, Counter)
    // The unique id of the ghost under the stone.
    THEMED_ALIAS(int, parentGhostID, SetParentGhostID, Link)
    // Seconds of stone left.
    THEMED_ALIAS(float, timer, SetTimer, Timer)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void OnDestroyedMe() override;
    void SetAsContentToMapCell(int mapCellIdx) override;
    std::string GetStateName(int state) override;
    void OnAnimationEnded() override;

    // Called by the ghost it covers.
    void SetProps(int color, int ghostId);
    void StartShake();

    bool IsInState(ESelkaGhostPetrificationState state) const {
        return crtAnimState() == static_cast<int>(state);
    }

private:
    // The stone's tile in this round's tile types (nothing off the grid).
    void WriteTile(ETileType type);
    // The ghost back to NORMAL, if it is still stone.
    void FreeGhost();
};

}  // namespace nomzo
