#pragma once
// Fires: hazards that kill Nomzo on contact and frighten or burn the ghosts
// that touch them. One class serves the static fires (always on, or cycling
// on and off), the moving fire that shuttles between two tiles, and the
// breath a dragon drives.
//
// A fire never records a contact, so it acts again on every later entry or
// box contact. Its whole state lives in the base record (active flag, cycle
// flag and phase timer, the path ends); the shown state is worked out again
// from it at every step.
#include <array>
#include <string>

#include "game/maze_objects/interactive_object.h"
#include "game/round_model/data/gameplay_z_order.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite_renderer.h"

namespace nomzo {

// What the objects of this family share (the fires, the dragon and the hat
// objects): their look set-up, their named state clips, and the two-ended
// walk of the moving fire and the spell.
namespace hazard_family {
// Depth 0, the renderer (when present) and both module layers on `layer`.
void SetUpLook(InteractiveObject& object, kiln::SpriteRenderer* renderer, EGamplayZOrderType layer);
// Seconds of the named animation, 0 when the object has none of that name.
float ClipLength(InteractiveObject& object, int state);
// The current state's clip has not yet played past its end.
bool IsPlaying(InteractiveObject& object);
// Restarts the state's clip from its start.
void Restart(InteractiveObject& object, int state);

// The centre of a tile, or the object's own position for an id off the grid.
kiln::Vec2 TileCentreOr(const InteractiveObject& object, int tile);
// No path yet (both ends and the target -1), stepped every step, standing.
void ClearPath(InteractiveObject& object);
// Puts the object on the start tile and, when the ends differ, sets it
// walking toward them (it heads for the start first, then the end).
void StartShuttle(InteractiveObject& object, int nTileStartIdx, int nTileEndIdx);
// The path end to head for: the start until standing on it, then the end
// until standing on that, then the start again. Switches the walk's reversal
// and track marks on whenever the end changes, and tells whether it did.
bool UpdateShuttleTarget(InteractiveObject& object);
// The moving bad fruit on the object's tile, unless none is there, it is
// going, or another spell or mine holds it.
InteractiveObject* FreeBadFruitOnTile(const InteractiveObject& object);
}  // namespace hazard_family

class Fire : public InteractiveObject {
    KILN_COMPONENT(Fire);

public:
    // The look of a fire; READY warns that it is about to turn on, UNREADY
    // follows turning off (a dragon's breath only).
    enum class EFireState : int { OFF = 0, ON = 1, READY = 2, UNREADY = 3, COUNT = 4 };

    kiln::Handle<kiln::SpriteRenderer> fireSpriteRenderer;
    EFireState m_eLastEFireState = EFireState::ON;
    std::array<std::string, 4> m_arrAnimationNames;

    // ---- properties over the record -------------------------------------------
    bool activeFire() const { return record().m_bActive; }
    void SetActiveFire(bool v) { record().m_bActive = v; }
    bool isOnOff() const { return record().m_bOnOff; }
    void SetIsOnOff(bool v) { record().m_bOnOff = v; }
    float timerOnOff() const { return record().m_fOnOffTimer; }
    void SetTimerOnOff(float v) { record().m_fOnOffTimer = v; }
    int tileStartIdx() const { return record().m_nTileStartIdx; }
    int tileEndIdx() const { return record().m_nTileEndIdx; }
    int currentTargetTileIDX() const { return record().m_nCurrentTargetTileIDX; }

    // ---- overrides ------------------------------------------------------------------
    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    bool OnCollidedWithNomzo() override;
    bool OnCollidedWithGhost(Ghost& ghost) override;
    float GetCurrentSpeed() override;
    bool UseNewRandomTargetPoint() override { return false; }
    kiln::Vec2 GetWantedTargetToReach() override;
    std::string GetStateName(int state) override;
    void OnActivated() override;

    // ---- own operations ---------------------------------------------------------------
    // Burning now, for the on time when the kind cycles.
    void SetStartProps();
    // Out now, for the off time (the kind cycles from then on).
    void SetStartPropsOff();
    void SetMovingFire(int nTileStartIdx, int nTileEndIdx);
    // Starts the phase of the kind's cycle: 1 the on phase, 0 the off phase.
    // Kinds that never cycle are left burning.
    void SetTimer(int on);
    float GetFireTimeOn() const;
    float GetFireTimeOff() const;
    float GetFireReadyTime() const;
    void UpdateAnim();
    void OnChangeAnim(EFireState eFireState);

    EFireState GetFireState() const { return m_eLastEFireState; }
    bool IsFireActive() const { return activeFire(); }
    float GetTimerTime() const { return timerOnOff(); }
    void SetTimerTime(float time) { SetTimerOnOff(time); }

    // Whether the kind cycles on and off.
    static bool IsCyclingKind(EInteractiveObjectType kind);

private:
    bool HasUnreadyAnimation() const { return !m_arrAnimationNames[3].empty(); }
};

}  // namespace nomzo
