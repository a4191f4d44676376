#include "game/themed/themed_round_context.h"

#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/model/round_access.h"

namespace nomzo {

namespace {

ThemedRoundContext& Stored() {
    static ThemedRoundContext context;
    return context;
}

}  // namespace

ThemedRoundContext& ThemedRoundContext::Get() {
    ThemedRoundContext& context = Stored();
    InteractiveManager* manager = round_access::Objects();
    // A handle to a manager that is gone reads as empty, so a new round's
    // manager never passes for the old one, even at the same address.
    const bool same =
        manager ? !context.ownedByNone_ && context.owner_.Get() == manager : context.ownedByNone_;
    if (!same) {
        context = ThemedRoundContext{};
        context.ownedByNone_ = manager == nullptr;
        context.owner_ = manager;
    }
    return context;
}

void ThemedRoundContext::ResetForTests() {
    Stored() = ThemedRoundContext{};
}

}  // namespace nomzo
