#pragma once
// Selka follows Nomzo with three fairies (blue, red, green) flying on her.
// Once her cooldown has passed she looks along her row and her column for a
// ghost in plain sight; the fairy whose turn it is fires a homing shot at it
// (selka_shot.h), the turn passes to the next colour and the cooldown starts
// again. A fairy that fired is missing until its own cooldown has passed, and
// while the fairy of the turn is missing no shot goes.
#include <string>
#include <string_view>

#include "game/maze_objects/interactive_object.h"
#include "game/themed/themed_family.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class Ghost;

class Selka : public themed::Walker<Selka> {
    KILN_COMPONENT(Selka);

public:
    KILN_NESTED_ENUM(ESelkaState, std::int32_t, WALK_DOWN = 0, WALK_UP = 1, WALK_LEFT = 2,
                     WALK_RIGHT = 3);
    using State = ESelkaState;
    KILN_NESTED_ENUM(ESelkaFairyColor, std::int32_t, BLUE = 0, RED = 1, GREEN = 2, COUNT = 3);
    static constexpr int initState = 0;

    DirectionVector2 initDirection = DirectionVector2::left;
    // The unique id of the ghost chosen in this step, -1 for none (not saved).
    int targetGhost = -1;

    THEMED_ALIAS(int, tileStartIdx, SetTileStartIdx, TileStart)
    THEMED_ALIAS(float, cooldown, SetCooldown, Timer)
    // The colour whose turn it is.
    THEMED_ALIAS(int, nextFairyTurn, SetNextFairyTurn, Link)
    // -1 until her fairies exist, then the frame count of the fairy whose
    // turn it is, which the others join when they come back.
    THEMED_ALIAS(int, fairiesSyncedFrame, SetFairiesSyncedFrame, Counter)
    bool fairiesInited() const { return fairiesSyncedFrame() >= 0; }

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void SetAsContentToMapCell(int mapCellIdx) override;
    float GetCurrentSpeed() override;
    bool UseNewRandomTargetPoint() override { return false; }
    kiln::Vec2 GetWantedTargetToReach() override;

    // Chooses `targetGhost`: the first ghost of the fixed order in the maze,
    // NORMAL, unclaimed, inside the inner ring, on her row or column within
    // the fairies' range with only walkable tiles between.
    void TargetGhost();
    // The fairy of `fairyColor` fired: the cooldown restarts and the turn
    // passes to the next colour.
    void FairyShot(int fairyColor);

    // Whether `ghost` is a target from tile (row, col) by the rules above.
    static bool IsInSight(const Ghost& ghost, int row, int col);
    // An animation key: the state's name with COLOR replaced by the colour's
    // name, in lower case; empty for a state or colour outside its enumeration.
    template <kiln::ReflectedEnum E>
    static std::string ColourKey(int state, int color) {
        const auto value = kiln::EnumFromValue<E>(state);
        return value ? ColourKeyOf(kiln::EnumName(*value), color) : std::string{};
    }
    static std::string ColourKeyOf(std::string_view stateName, int color);

private:
    void MakeFairies();
};

class SelkaFairy : public InteractiveObject {
    KILN_COMPONENT(SelkaFairy);

public:
    KILN_NESTED_ENUM(ESelkaFairyState, std::int32_t, FAIRY_COLOR_IDLE = 0, FAIRY_MISSING = 1);
    static constexpr int initState = 0;

    // The unique id of her Selka.
    THEMED_ALIAS(int, selkaID, SetSelkaID, Link)
    THEMED_ALIAS(int, fairyColor, SetFairyColor, Counter)
    // Seconds the fairy stays missing after firing.
    THEMED_ALIAS(float, fairyCooldown, SetFairyCooldown, Timer)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    // The parent cell and its centre, never the tile's contents: the three
    // fairies share a tile and no tile event reaches them.
    void SetAsContentToMapCell(int mapCellIdx) override;
    std::string GetStateName(int state) override;

    void SetProperties(int selkaObjectID, int color);
    // The fairies made in the round so far (the draw layers count on it).
    static int fairiesCount();
    static void ResetFairiesCount();
    Selka* FindSelka();
    void UpdatePosition();
    bool IsTurnToFire();
    void Shoot();

private:
    kiln::Handle<Selka> selka_;
};

}  // namespace nomzo
