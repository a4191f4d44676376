#pragma once
// Ivora wanders the maze and, after each cooldown of walking, sings to one
// ghost far enough from her and from the maze's edge. The song charms the
// ghost: a note hangs over it while it stands still, then birds carry it to
// its place in the nest, where it is let go and leaves again. She sings on
// until no ghost is charmed any more. The pictures of the charm are
// IvoraCharm objects: her own note, and one per ghost that the ghost's
// effect list attaches; a ghost's charm follows the ghost's charm state.
#include <cstdint>
#include <string>

#include "game/actors/ghosts/ghost.h"
#include "game/maze_objects/interactive_object.h"
#include "game/round_model/model/ghost_types.h"
#include "game/themed/themed_family.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

namespace themed {
class IvoraCharm;
}

class Ivora : public themed::Member<Ivora> {
    KILN_COMPONENT(Ivora);

public:
    KILN_NESTED_ENUM(EIvoraState, std::int32_t, WALK_LEFT = 0, WALK_RIGHT = 1, WALK_UP = 2,
                     WALK_DOWN = 3, SING_INTRO = 4, SING_LOOP = 5, SING_OUTRO = 6);
    using State = EIvoraState;
    static constexpr EIvoraState initState = EIvoraState::WALK_DOWN;

    DirectionVector2 initDirection = DirectionVector2::down;
    // Her own note (not saved: found again by charmID after a restore).
    kiln::Handle<themed::IvoraCharm> m_pSelfCharm;

    THEMED_ALIAS(int, tileStartIdx, SetTileStartIdx, TileStart)
    THEMED_ALIAS(int, charmID, SetCharmID, Link2)
    THEMED_ALIAS(float, startSingingDelayTimer, SetStartSingingDelayTimer, Timer)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    bool UseNewRandomTargetPoint() override { return true; }
    float GetCurrentSpeed() override;
    void OnAnimationEnded() override;
    void SetNextAnimState(int state) override;
    void SetDirection(DirectionVector2 direction) override;
    void SetAsContentToMapCell(int mapCellIdx) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;

    bool TryToCharmGhost(float fDeltaTime);
    void MonitoringTheGhosts();
    void UpdateSelfCharm();
    void HideCharm();

    bool IsInState(EIvoraState state) const { return crtAnimState() == static_cast<int>(state); }
    bool IsWalking() const { return crtAnimState() >= 0 && crtAnimState() <= 3; }
    bool IsSinging() const {
        return IsInState(EIvoraState::SING_INTRO) || IsInState(EIvoraState::SING_LOOP) ||
               IsInState(EIvoraState::SING_OUTRO);
    }
};

namespace themed {

// The charm picture. Its states are the ghosts' own charm enumeration, so
// the ghost and the picture agree on every value.
class IvoraCharm : public InteractiveObject {
    KILN_COMPONENT(IvoraCharm);

public:
    using EIvoraCharmState = ::nomzo::IvoraCharm::EIvoraCharmState;
    KILN_NESTED_ENUM(EIvoraCharmParrentType, std::int32_t, GHOST = 0, IVORA = 1);

    // The ghost that owns a ghost's charm (not saved: found again through
    // the ghosts' saved effect ids).
    kiln::Handle<Ghost> pGhost;

    THEMED_ALIAS(EIvoraCharmParrentType, parrentType, SetParrentType, Link)
    THEMED_ALIAS(float, singingTimer, SetSingingTimer, Timer)

    void Init(EInteractiveObjectType kind) override;
    void ShowMe(bool bEnableShow) override;
    std::string GetStateName(int state) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void OnAnimationEnded() override;

    void CheckParrent();

    bool IsInState(EIvoraCharmState state) const {
        return crtAnimState() == static_cast<int>(state);
    }

private:
    // Takes the ghost's charm state as its own, applied at once.
    void FollowGhost(const Ghost& ghost);
};

}  // namespace themed
}  // namespace nomzo
