#pragma once
// The head-up component of the round object: it holds the tap zone over the
// play area, whose touch-down switches the swipe detector on.
#include "game/core/objects/zk_behaviour.h"
#include "kiln/core/game_object.h"
#include "kiln/core/handle.h"
#include "kiln/data/binding.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/event_system.h"

namespace nomzo {

// The touch-down of a UI element (the tap zone over the play area): calls
// its binding when the pointer goes down on it, where a button would wait
// for the release.
class GameplayInputZone : public kiln::Component, public kiln::IPointerDownHandler {
    KILN_COMPONENT(GameplayInputZone);

public:
    kiln::Binding onPointerDown;

    void OnPointerDown(kiln::PointerEventData& data) override;
};

class GameplayUI : public ZkBehaviour {
    KILN_COMPONENT(GameplayUI);

public:
    kiln::Handle<kiln::GameObject> gameplayInputZone;

    // Round object step 2; nothing to prepare.
    void MyStart() {}
    // Bound to a touch-down on the tap zone: with exactly one touch down the
    // live round's swipe input starts following the finger.
    void OnTapOnGameplayInputZone();
};

}  // namespace nomzo
