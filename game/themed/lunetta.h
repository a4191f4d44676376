#pragma once
// Lunetta wanders the maze and counts the pellets Nomzo eats. After enough of
// them she drops a shoe on an emptied path tile; Nomzo eats it like a fruit,
// and once the fruit sound has had its time she turns into the princess: a
// clock below the nest counts her princess time down while she dances, and
// every ghost dances with her (slower, wandering to random neighbour tiles).
// When the clock runs out she turns back and counts again.
//
// The clock and the sparkles over her and the dancers are in lunetta_clock.h.
#include <cstdint>
#include <string>

#include "game/maze_objects/interactive_object.h"
#include "game/themed/themed_family.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class LunettaCharm;

class Lunetta : public themed::Member<Lunetta> {
    KILN_COMPONENT(Lunetta);

public:
    KILN_NESTED_ENUM(ELunettaState, std::int32_t, WALK_LEFT = 0, WALK_RIGHT = 1, WALK_UP = 2,
                     WALK_DOWN = 3, MODERN_TO_PRINCESS = 4, PRINCESS_TO_MODERN = 5,
                     LUNETTA_DANCE = 6);
    using State = ELunettaState;
    static constexpr ELunettaState initState = ELunettaState::WALK_DOWN;

    DirectionVector2 initDirection = DirectionVector2::down;
    // Her own sparkle (not saved: found again by charmID after a restore).
    kiln::Handle<LunettaCharm> m_pSelfCharm;

    THEMED_ALIAS(int, tileStartIdx, SetTileStartIdx, TileStart)
    THEMED_ALIAS(int, pelletsCount, SetPelletsCount, Counter)
    // The shoe while it is out, then the clock while she is the princess.
    THEMED_ALIAS(int, shoeOrClockID, SetShoeOrClockID, Link)
    THEMED_ALIAS(int, charmID, SetCharmID, Link2)
    THEMED_ALIAS(float, princessDelayTimer, SetPrincessDelayTimer, Timer)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void ShowMe(bool bEnableShow) override;
    void LoadFromSave(const InteractiveObjectRMSData& record) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void SetAsContentToMapCell(int mapCellIdx) override;
    float GetCurrentSpeed() override;
    void SetDirection(DirectionVector2 direction) override;
    bool UseNewRandomTargetPoint() override { return true; }
    void SetNextAnimState(int state) override;
    void UpdateAnimation() override;
    void OnAnimationEnded() override;

    void OnPelletEaten();
    // Her shoe was eaten: she turns after `delayTime` seconds.
    void OnShoeEat(float delayTime);
    static void SetGhostsDance(bool bDance);
    // A random tile for a shoe, -1 for none.
    static int GetShoeTileSpawnID();
    // Whether a shoe may land on the tile now.
    static bool IsShoeTile(int tile);
    // Between the two tiles four rows below the first nest-door tile; the
    // origin when the maze has no door.
    static kiln::Vec2 GetClockPosition();
    void CreateCharm();
    void SetSelfCharm();
    void HideCharm();

    bool IsInState(ELunettaState state) const { return crtAnimState() == static_cast<int>(state); }
    // Turning into the princess, dancing or turning back.
    bool IsPrincessPhase() const {
        return IsInState(ELunettaState::MODERN_TO_PRINCESS) ||
               IsInState(ELunettaState::PRINCESS_TO_MODERN) ||
               IsInState(ELunettaState::LUNETTA_DANCE);
    }
};

class LunettaShoe : public themed::Member<LunettaShoe> {
    KILN_COMPONENT(LunettaShoe);

public:
    KILN_NESTED_ENUM(ELunettaShoeState, std::int32_t, SHOE_SPAWN = 0, SHOE_IDLE = 1);
    using State = ELunettaShoeState;
    static constexpr ELunettaShoeState initState = ELunettaShoeState::SHOE_SPAWN;

    // The Lunetta that dropped it.
    THEMED_ALIAS(int, lunettaID, SetLunettaID, Link)

    void Init(EInteractiveObjectType kind) override;
    void SetNextAnimState(int state) override;
    void OnAnimationEnded() override;
    bool OnCollidedWithNomzo() override;
};

}  // namespace nomzo
