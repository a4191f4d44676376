#pragma once
// A second Nomzo the maze data places on a tile. Every step it stands at the
// point reflection of Nomzo's position through the centre of the maze and
// faces the other way, so the player steers both at once. Crossing tiles it
// eats pellets, power pellets and fruit as Nomzo would (the tile does that
// for this kind), box contacts count for Nomzo, it eats frightened ghosts
// for Nomzo and, when the tuning says so, a normal ghost touching it kills
// Nomzo. It dies with Nomzo and stops with it at the round's end.
//
// The maze-object manager keeps the round's mirror as pMirrorNomzo; the
// ghosts manager hides and shows it instead of Nomzo around a ghost it ate.
#include <cstdint>
#include <string>

#include "game/maze_objects/interactive_object.h"
#include "game/themed/themed_family.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class MirrorNomzo : public themed::Member<MirrorNomzo> {
    KILN_COMPONENT(MirrorNomzo);

public:
    KILN_NESTED_ENUM(EMirrorNomzoState, std::int32_t, IDLE_CLOSED_LEFT = 0, IDLE_CLOSED_RIGHT = 1,
                     IDLE_CLOSED_UP = 2, IDLE_CLOSED_DOWN = 3, IDLE_LEFT = 4, IDLE_RIGHT = 5,
                     IDLE_UP = 6, IDLE_DOWN = 7, WALK_LEFT = 8, WALK_RIGHT = 9, WALK_UP = 10,
                     WALK_DOWN = 11, DIE = 12);
    using State = EMirrorNomzoState;
    static constexpr EMirrorNomzoState initState = EMirrorNomzoState::IDLE_CLOSED_RIGHT;

    // The maze rectangle's size in world units (not saved: read again).
    float mazeWidth = 0.0f;
    float mazeHeight = 0.0f;
    // The mirror ate a ghost whose death freeze still runs (not saved).
    bool ghostEaten = false;

    THEMED_ALIAS(int, tileStartIdx, SetTileStartIdx, TileStart)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void LoadFromSave(const InteractiveObjectRMSData& record) override;
    void SetAsContentToMapCell(int mapCellIdx) override;
    void SetDirection(DirectionVector2 direction) override;
    bool UseNewRandomTargetPoint() override { return false; }
    kiln::Vec2 GetWantedTargetToReach() override { return position(); }
    float GetCurrentSpeed() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    bool OnCollidedWithGhost(Ghost& ghost) override;
    bool CanMove(float fStepDeltaTime, float fRealStepDeltaTime) override;
    bool CanAnimate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    // The base, then renderers made for the new state follow Show.
    void InitAnimation(int state) override;

    void SetInitialDirection();
    void SetMazeSize();
    void SetIdleDirection(DirectionVector2 direction);
    // Shows or hides every renderer of the mirror; showing forgets an eaten
    // ghost.
    void Show(bool show);
    bool DidEatGhost() const { return ghostEaten; }
    bool IsShown() const { return shown_; }

    bool IsInState(EMirrorNomzoState state) const {
        return crtAnimState() == static_cast<int>(state);
    }

    // The round's mirror (the manager's pMirrorNomzo), or null.
    static MirrorNomzo* Current();

private:
    bool shown_ = true;
};

}  // namespace nomzo
