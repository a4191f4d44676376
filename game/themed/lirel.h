#pragma once
// Lirel follows Nomzo from afar and roams near it. Her kiss turns every
// ordinary ghost on a tile next to hers into a frog (LirelFrog): the ghost
// vanishes, the frog hops about at random for the frog duration, blinks
// towards its end and turns back into the ghost. Nomzo eats a frog, and its
// ghost with it, for points; but once the ghost shows again in the turn
// back, touching it outside frightened time costs Nomzo its life.
//
// One frog per ghost is made at her first step and used again for every
// kiss of that ghost; the round's frog count lives in the round context.
#include <cstdint>
#include <string>

#include "game/actors/ghosts/ghost.h"
#include "game/maze_objects/interactive_object.h"
#include "game/themed/themed_family.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class LirelFrog;

class Lirel : public themed::Walker<Lirel> {
    KILN_COMPONENT(Lirel);

public:
    KILN_NESTED_ENUM(ELirelState, std::int32_t, WALK_LEFT = 0, WALK_RIGHT = 1, WALK_UP = 2,
                     WALK_DOWN = 3);
    using State = ELirelState;
    static constexpr ELirelState initState = ELirelState::WALK_DOWN;

    DirectionVector2 initDirection = DirectionVector2::down;
    // The frog of the kiss in progress (not saved: found again by id).
    kiln::Handle<LirelFrog> pFrogInProgress;

    THEMED_ALIAS(int, tileStartIdx, SetTileStartIdx, TileStart)
    // Unique id of the frog of the kiss in progress, -1 for none.
    THEMED_ALIAS(int, frogInProgressID, SetFrogInProgressID, Link)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void SetAsContentToMapCell(int mapCellIdx) override;
    float GetCurrentSpeed() override;
    bool UseNewRandomTargetPoint() override { return false; }
    kiln::Vec2 GetWantedTargetToReach() override;
    bool CanAnimate(float fStepDeltaTime, float fRealStepDeltaTime) override;

    // The frog of the kiss in progress, or null.
    LirelFrog* frogInProgress();
    // Kisses one ghost: its frog takes its place.
    void TurnGhost(Ghost& pGhost);

private:
    bool StandsForKiss() const;
    void MakeFrogs();
};

class LirelFrog : public themed::Member<LirelFrog> {
    KILN_COMPONENT(LirelFrog);

public:
    KILN_NESTED_ENUM(ELirelFrogState, std::int32_t, FROG_WALK_LEFT = 0, FROG_WALK_RIGHT = 1,
                     FROG_WALK_UP = 2, FROG_WALK_DOWN = 3, TRANSFORMATION_FROG_TO_GHOST = 4,
                     TRANSFORMATION_GHOST_TO_FROG = 5);
    using State = ELirelFrogState;
    static constexpr ELirelFrogState initState = ELirelFrogState::TRANSFORMATION_GHOST_TO_FROG;
    // One frog per ghost.
    static constexpr int maxFrogCount = 4;

    DirectionVector2 initDirection = DirectionVector2::down;
    // The frog's ghost (not saved: found again by linkedGhostID).
    kiln::Handle<Ghost> pGhost;

    THEMED_ALIAS(EGhostID, linkedGhostID, SetLinkedGhostID, Link)
    THEMED_ALIAS(float, frogTimer, SetFrogTimer, Timer)
    THEMED_ALIAS(float, blueTimer, SetBlueTimer, Timer2)

    void LoadFromSave(const InteractiveObjectRMSData& record) override;
    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    bool OnCollidedWithNomzo() override;
    float GetCurrentSpeed() override;
    void SetDirection(DirectionVector2 direction) override;
    bool UseNewRandomTargetPoint() override { return true; }
    void OnAnimationEnded() override;

    // Binds the frog to a ghost, hidden.
    void SetGhost(Ghost& ghost);
    // The frog takes its ghost's place.
    void Transform();
    // The ghost takes the frog's place again; with bKill it is eaten.
    void Detransform(bool bKill);
    // True in the turn back once its progress shows the ghost.
    bool IsGhostVisible() const;
    // Switches every renderer of the frog on or off, or flips each.
    void Show(bool show);
    void ToggleShow();

    Ghost* linkedGhost();
    bool IsInState(ELirelFrogState state) const {
        return crtAnimState() == static_cast<int>(state);
    }
    // Adds frightened time to a frog's life: frightened time starting while
    // its ghost is a frog lengthens the frog.
    void AddFrightenedTime(float seconds) { SetFrogTimer(frogTimer() + seconds); }
    // The frog of a ghost in the round's frog list, or null.
    static LirelFrog* FrogOf(const Ghost& ghost);
    // A frog of the maze, active and enabled, whose ghost has that identity.
    static bool HasLiveFrogLinkedTo(EGhostID eGhostId);
};

}  // namespace nomzo
