#pragma once
// Berrit follows Nomzo from afar and wanders when near it. While walking
// left or right, far enough from a living Nomzo and off cooldown, she drops
// a book on the free corridor tile she stands on. A NORMAL ghost that stops
// on a book sits down and reads it: it stands still for the reading time,
// then walks on. Nomzo eats an unread book for points; an unread book blinks
// near the end of its life and vanishes.
//
// The drop-tile test is shared with Wiyana's leaves: a straight corridor
// five tiles long around the tile, inside the band, away from the nest,
// with nothing on the tile and no companion or fruit beside it.
#include <string>

#include "game/maze_objects/interactive_object.h"
#include "game/round_model/model/ghost_types.h"
#include "game/themed/corridor_dropper.h"
#include "game/themed/themed_family.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class Berrit : public themed::CorridorDropper<Berrit> {
    KILN_COMPONENT(Berrit);

public:
    KILN_NESTED_ENUM(EAnimState, std::int32_t, WALK_LEFT = 0, WALK_RIGHT = 1, WALK_UP = 2,
                     WALK_DOWN = 3);
    using State = EAnimState;
    static constexpr EAnimState initState = EAnimState::WALK_DOWN;

    THEMED_ALIAS(int, tileStartIdx, SetTileStartIdx, TileStart)
    // Seconds of unscaled time until the next drop may happen.
    THEMED_ALIAS(float, cooldown, SetCooldown, Timer)

    static constexpr EGamplayZOrderType GetEGamplayZOrderType() {
        return EGamplayZOrderType::ZORDER_QUILLO_BERRIT;
    }
    static constexpr EInteractiveObjectType DropType() {
        return EInteractiveObjectType::QUILLO_BERRIT_BOOK;
    }
    static float GetSpeedFactor();
    static float CooldownOnStart();
    static float ChaseRange();

    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;

private:
    bool MayDropNow() const;
};

namespace themed {

// A book on a corridor tile. In namespace themed since ghost_types.h holds
// nomzo::BerritBook, the holder of the reading states the ghost keeps.
class BerritBook : public themed::Member<BerritBook> {
    KILN_COMPONENT(BerritBook);

public:
    KILN_NESTED_ENUM(EAnimState, std::int32_t, DROP = 0, IDLE = 1, IDLE_BLINK = 2,
                     READ_INTRO_GHOST_WITH_EYES = 3, READ_INTRO_GHOST_WITHOUT_EYES = 4,
                     READ_IDLE_GHOST_WITHOUT_EYES = 5, READ_END_GHOST_WITHOUT_EYES = 6,
                     READ_END_GHOST_WITH_EYES = 7);
    using State = EAnimState;
    using EReadingState = ::nomzo::BerritBook::EReadingState;
    static constexpr EAnimState initState = EAnimState::DROP;

    // The reader's ghost id (NULL_ while nobody reads); the timer is the
    // remaining life while unread and the remaining reading time while read.
    THEMED_ALIAS(EGhostID, linkedGhostID, SetLinkedGhostID, Link)
    THEMED_ALIAS(float, timer, SetTimer, Timer)

    void Init(EInteractiveObjectType kind) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void OnDestroyedMe() override;
    void OnAnimationEnded() override;

    static float GetTotalDuration();
    // The layer just above the reader's own, or the book's layer unread.
    void SetZorder();
    // Finds the reader by its id when not cached; lets it go when it left
    // NORMAL or stopped reading.
    void RefreshGhost();
    // Lets the reader go, whatever it does.
    void CleanGhost();
    void DestroyMe();

    bool IsBeingRead() const;
    Ghost* reader() const { return pGhost.Get(); }

private:
    bool TryToBeEaten();
    void TryToCatchReader();
    void SetReaderState(EReadingState state);

    // The reader, cached beside its saved id.
    kiln::Handle<Ghost> pGhost;
};

}  // namespace themed
}  // namespace nomzo
