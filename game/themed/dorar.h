#pragma once
// The bunny and the cat: one walker class for two animals. Each roams the
// maze at random and, once its cooldown has passed, leaves a drop (the
// bunny a pancake, the cat a milkshake) on the first tile it crosses that
// is empty, well inside the maze and not beside food or another drop.
// Eating a drop makes Nomzo grow while the whole round stands still, then
// frightens the ghosts, and shrinks Nomzo back in a second standstill when
// that time ends; the level manager runs that sequence (SetFreezeAll).
//
// The kind alone picks every value of a variant: speed, cooldown, drop
// kind, draw layers, the drop's life and blink time.
#include <cstdint>
#include <string>

#include "game/maze_objects/interactive_object.h"
#include "game/round_model/data/gameplay_z_order.h"
#include "game/themed/themed_family.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class Dorar : public themed::Walker<Dorar> {
    KILN_COMPONENT(Dorar);

public:
    KILN_NESTED_ENUM(EAnimState, std::int32_t, WALK_LEFT = 0, WALK_RIGHT = 1, WALK_UP = 2,
                     WALK_DOWN = 3);
    using State = EAnimState;
    static constexpr EAnimState initState = EAnimState::WALK_DOWN;

    DirectionVector2 initDirection = DirectionVector2::down;

    THEMED_ALIAS(int, tileStartIdx, SetTileStartIdx, TileStart)
    // Seconds since the last drop, on unscaled time.
    THEMED_ALIAS(float, dropTimer, SetDropTimer, Timer)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void SetAsContentToMapCell(int mapCellIdx) override;
    bool UseNewRandomTargetPoint() override { return true; }
    float GetCurrentSpeed() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;

    // Whether a drop may land on the tile: inside the band two tiles off
    // every border, walkable, nothing edible, no teleport, hiding place,
    // fire, hat unlock or drop on it, and no fruit or drop beside it.
    static bool IsDisponible(int tileID);

    bool IsCat() const { return type() == EInteractiveObjectType::QUILLO_CAT; }
    float GetSpeedFactor() const;
    float GetCooldown() const;
    EInteractiveObjectType DropType() const;
    EGamplayZOrderType GetEGamplayZOrderType() const;
};

// A pancake (the bunny's) or a milkshake (the cat's), by its kind.
class BunnyPancake : public themed::Member<BunnyPancake> {
    KILN_COMPONENT(BunnyPancake);

public:
    KILN_NESTED_ENUM(EAnimState, std::int32_t, IDLE = 0, BLINK = 1, DISSAPPEAR = 2);
    using State = EAnimState;
    static constexpr EAnimState initState = EAnimState::IDLE;

    // The life left, in seconds of unscaled time.
    THEMED_ALIAS(float, lifeTimer, SetLifeTimer, Timer)

    void Init(EInteractiveObjectType kind) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void OnAnimationEnded() override;
    bool OnCollidedWithNomzo() override;

    bool IsMilkshake() const { return type() == EInteractiveObjectType::QUILLO_CAT_MILKSHAKE; }
    float GetTotalDuration() const;
    float GetBlinkingDuration() const;
    EGamplayZOrderType GetEGamplayZOrderType() const;

    bool IsInState(EAnimState state) const { return crtAnimState() == static_cast<int>(state); }

private:
    void LeaveTile();
};

}  // namespace nomzo
