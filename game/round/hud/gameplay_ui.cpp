/*
 * Arms the live round's swipe detector from a touch-down: the zone invokes its binding, and the
 * handler meant for it sets m_inputIsOn when exactly one touch is down.
 */
#include "game/round/hud/gameplay_ui.h"

#include "game/round/hud/gameplay_input.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round_model/model/round_access.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(GameplayUI, ZkBehaviour) {
    KILN_FIELD(gameplayInputZone);
    KILN_METHOD(OnTapOnGameplayInputZone);
}

KILN_REGISTER_COMPONENT(GameplayInputZone, kiln::Component) {
    KILN_FIELD(onPointerDown);
}

void GameplayInputZone::OnPointerDown(kiln::PointerEventData& /*data*/) {
    onPointerDown.Invoke();
}

void GameplayUI::OnTapOnGameplayInputZone() {
    Logics* logics = round_access::RoundObject();
    // Without a round object or detector the tap is ignored.
    GameplayInput* input = logics ? logics->GetGameplayInput() : nullptr;
    if (input && CustomInput::IsClickPressed(true)) input->m_inputIsOn = true;
}

}  // namespace nomzo
