#pragma once
// Krillo bugs. A spawner tile placed by the maze data adds a bug every so
// many eaten pellets, up to a maximum alive at once. A bug flies to a ghost
// out of the nest, eats it and, once transformed, walks the maze as a ghost
// clone that kills Nomzo on contact. Nomzo eats a flying bug for points;
// frightened time and Gorvik's shots make a clone edible like a ghost.
//
// The live bugs of a round hold slots in a small table (the round context's
// s_arrKrilloValues); a bug's slot picks its draw layers.
#include <string>

#include "game/maze_objects/interactive_object.h"
#include "game/round_model/model/ghost_types.h"
#include "game/themed/themed_family.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

KILN_ENUM(EKrilloState, std::int32_t, FLY = 0, EAT = 1, TRANSFORM = 2, GHOST = 3,
          GHOST_FRIGHTENED = 4, GHOST_FRIGHTENED_END = 5, GHOST_FRIGHTENED_GORVIK = 6,
          GHOST_FRIGHTENED_GORVIK_END = 7);

class KrilloSpawner : public InteractiveObject {
    KILN_COMPONENT(KrilloSpawner);

public:
    static constexpr int c_nMaxKrillosModules = 2;

    // The round's eaten-pellet count at the last reset.
    THEMED_ALIAS(int, pelletsAtReset, SetPelletsAtReset, Counter)

    // Registers a bug and gives its slot (0 when every slot is taken: the
    // bug is then drawn with slot 0's layers and not counted).
    static int AddKrillo(int uniqueID);
    // Frees every slot holding the id.
    static void RemoveKrillo(int uniqueID);
    // A registered bug now holds `newID` where it held `oldID`.
    static void RenameKrillo(int oldID, int newID);
    static int GetKrilloCount();

    // The eaten pellets that decide when a bug is due.
    int nPelletsEatenForKrillo() const;
    void OnPelletEaten();
    // A tile a new bug may appear on, or -1.
    int GetTileSpawnID() const;

    void Init(EInteractiveObjectType kind) override;
    void ShowMe(bool bEnableShow) override;
    void Reset() override;
    bool CanMove(float, float) override { return false; }
    bool CanAnimate(float, float) override { return false; }
};

class Krillo : public InteractiveObject {
    KILN_COMPONENT(Krillo);

public:
    // The slot registration gave the bug.
    int m_nZOrderLayer = 0;

    THEMED_ALIAS(float, fBlueTotalTimer, SetBlueTotalTimer, Timer)
    THEMED_ALIAS(float, fBlueWhiteTimer, SetBlueWhiteTimer, Timer2)
    // The unique id of the hunted ghost, -1 for none.
    THEMED_ALIAS(int, huntedGhostID, SetHuntedGhostID, Link)

    EKrilloState state() const { return static_cast<EKrilloState>(crtAnimState()); }

    void LoadFromSave(const InteractiveObjectRMSData& record) override;
    void Init(EInteractiveObjectType kind) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    bool OnCollidedWithNomzo() override;
    bool OnCollidedWithGhost(Ghost& ghost) override;
    void SetAsContentToMapCell(int mapCellIdx) override;
    float GetCurrentSpeed() override;
    bool UseNewRandomTargetPoint() override { return state() != EKrilloState::FLY; }
    kiln::Vec2 GetWantedTargetToReach() override;
    std::string GetStateName(int state) override;
    void On_AnimStateChanged(int newAnimState) override;
    bool CanAnimate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void OnAnimationEnded() override;

    // A valid prey: not waiting in the nest and not dead.
    static bool IsGhostEdible(const Ghost& ghost);
    // Frightened time (FRIGHTENED) or a Gorvik shot (FRIGHTENED_GORVIK).
    void SetFrightened(EGhostState eFrightType, bool bFrightened);
    // Turns round towards the current target point.
    void Scare();

private:
    bool IsClone() const { return crtAnimState() >= static_cast<int>(EKrilloState::GHOST); }
    bool IsFrightenedClone() const {
        return crtAnimState() >= static_cast<int>(EKrilloState::GHOST_FRIGHTENED);
    }
    void EatClone();
};

}  // namespace nomzo
