#pragma once
// Hubbo sits on perches (HubboTrigger tiles of the maze data) and blocks the
// one he sits on: neither Nomzo nor the ghosts may enter it. Every few eaten
// pellets he plays an idle animation, and he reacts when Nomzo or a ghost
// heads into his tile. After his fly cooldown he takes off, flies straight
// to another perch that nothing lies on, hovers there until no one is near,
// and lands.
//
// He does not walk. The blocker is written into the round's copy of the
// tile types (StageMaze::SetTileType), never into the loaded maze, which
// every round on that maze shares; it is rebuilt from his placement and
// state after a restore, so it is never saved.
#include <string>

#include "game/maze_objects/interactive_object.h"
#include "game/themed/themed_family.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class Ghost;

class HubboTrigger : public InteractiveObject {
    KILN_COMPONENT(HubboTrigger);
};

class Hubbo : public themed::Member<Hubbo> {
    KILN_COMPONENT(Hubbo);

public:
    KILN_NESTED_ENUM(EHubboState, std::int32_t, IDLE_1 = 0, IDLE_2 = 1, IDLE_3 = 2, REACTION = 3,
                     TAKE_OFF = 4, FLY = 5, LAND = 6);
    using State = EHubboState;
    static constexpr EHubboState initState = EHubboState::IDLE_1;

    // The perch he was made on; every reset returns him there.
    THEMED_ALIAS(int, tileInitIdx, SetTileInitIdx, TileStart)
    // Seconds perched since the last landing; in flight, seconds flown.
    THEMED_ALIAS(float, cooldownIdleOrFlyTime, SetCooldownIdleOrFlyTime, Timer)
    THEMED_ALIAS(float, flyTime, SetFlyTime, Timer)
    THEMED_ALIAS(float, flyTotalTime, SetFlyTotalTime, Timer2)
    // The tiles he took off from and flies to, -1 when not flying.
    THEMED_ALIAS(int, tileStartFlyIdx, SetTileStartFlyIdx, Link)
    THEMED_ALIAS(int, tileEndFlyIdx, SetTileEndFlyIdx, Link2)
    // Pellets eaten while perched since his last idle animation.
    THEMED_ALIAS(int, pelletsCounter, SetPelletsCounter, Counter)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void InitAnimation(int state) override;
    void SetAsContentToMapCell(int mapCellIdx) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void OnAnimationEnded() override;

    // Made once per round on an accessible perch; null when none is.
    static Hubbo* AddMe();
    // Whether nothing lies on the tile now that keeps him off it.
    static bool IsAccesibleTile(int tileID);
    // Keeps the blocker on the tile he sits on and nowhere else among the
    // perches.
    void SetParrentCellProps(int oldParentMapCellId);
    bool TryToFly();
    void UpdatePosition(bool calculateFlyTotalTime);
    void TryToLand();
    // Tile-entry hooks: a reaction when the party heads into his tile.
    void CheckNomzo();
    void CheckGhost(Ghost* pGhost);
    void OnPelletEaten();

    bool IsPerched() const { return crtAnimState() >= 0 && crtAnimState() <= 3; }
    bool IsInState(EHubboState state) const { return crtAnimState() == static_cast<int>(state); }

private:
    void ReactIfHeadingIn(int tile, DirectionVector2 direction);
};

}  // namespace nomzo
