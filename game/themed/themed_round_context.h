#pragma once
// Class data a few themed members share across their objects for one round
// (Krillo's table of live bugs, the frog and fairy counts, the frame every
// charm shows). It belongs to the round, not to the program: the context is
// tied to the round's maze-object manager, and a new round object (a new
// manager) finds it fresh, so nothing of one round leaks into the next or
// into a resumed one. None of it is saved.
#include <array>
#include <optional>

#include "kiln/core/handle.h"

namespace nomzo {

class InteractiveManager;

struct ThemedRoundContext {
    static constexpr int c_nMaxKrillosCount = 5;
    // Slots of live bugs (unique ids, -1 free); absent until the first bug
    // registers.
    std::optional<std::array<int, c_nMaxKrillosCount>> s_arrKrilloValues;
    // Frogs made in the round.
    int s_nFrogCount = 0;
    // Fairies made in the round.
    int s_nFairyCount = 0;
    // The frame every charm shows, -1 until a master sets it.
    int s_fSyncedFrameID = -1;

    // The context of the live round: a fresh one whenever the round's
    // manager is not the one the context was made for. Outside a round, a
    // context of its own that no round shares.
    static ThemedRoundContext& Get();
    // Forgets the context (tests).
    static void ResetForTests();

private:
    kiln::Handle<InteractiveManager> owner_;
    bool ownedByNone_ = true;
};

}  // namespace nomzo
