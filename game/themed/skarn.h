#pragma once
// Skarn lives under the maze. While hidden he counts the pellets Nomzo eats;
// after enough of them he digs out on a furnished interior path tile that is
// now empty (its pellet eaten, or a marker only) and not beside a gem or a
// fruit, idles there, digs back in and leaves a gem. Eating the gem starts
// frightened time as a power pellet does, for the gem's own duration. The gem
// blinks in its last seconds and goes away unless eaten.
//
// Neither walks: he only changes tile by digging out elsewhere.
#include <string>

#include "game/maze_objects/interactive_object.h"
#include "game/themed/themed_family.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class Skarn : public themed::Member<Skarn> {
    KILN_COMPONENT(Skarn);

public:
    KILN_NESTED_ENUM(ESkarnState, std::int32_t, HIDDEN = 0, DIG_OUT = 1, DIG_IN = 2, IDLE = 3);
    using State = ESkarnState;
    static constexpr ESkarnState initState = ESkarnState::HIDDEN;

    // Pellets eaten while he was hidden since his last dig-out or dig-in.
    THEMED_ALIAS(int, pelletsCounter, SetPelletsCounter, Counter)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void OnAnimationEnded() override;

    void OnPelletEaten();
    // A random tile he may dig out on, -1 for none.
    int GetTileIdx() const;
    // Whether he may dig out on the tile now.
    static bool IsDigOutTile(int tile);

    bool IsInState(ESkarnState state) const { return crtAnimState() == static_cast<int>(state); }
};

class SkarnGem : public themed::Member<SkarnGem> {
    KILN_COMPONENT(SkarnGem);

public:
    KILN_NESTED_ENUM(EGemState, std::int32_t, GEM_IDLE = 0, GEM_IDLE_BLINK = 1, GEM_DISAPPEAR = 2,
                     GEM_POP_OUT = 3);
    using State = EGemState;
    static constexpr EGemState initState = EGemState::GEM_POP_OUT;

    // Seconds left before the gem disappears.
    THEMED_ALIAS(float, liveTimer, SetLiveTimer, Timer)

    void Init(EInteractiveObjectType kind) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void OnAnimationEnded() override;
    bool OnCollidedWithNomzo() override;

    bool IsInState(EGemState state) const { return crtAnimState() == static_cast<int>(state); }
};

}  // namespace nomzo
