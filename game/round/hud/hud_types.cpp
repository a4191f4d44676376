/*
 * Hands nine component classes of the head-up display and the swipe input to the engine's type
 * registry in one call, which the widget tests make before they build a widget.
 */
#include "game/round/hud/hud_types.h"

#include "game/round/hud/gameplay_input.h"
#include "game/round/hud/gameplay_ui.h"
#include "game/round/hud/text_game_over.h"
#include "game/round/hud/text_ready.h"
#include "game/round/hud/ui_background.h"
#include "game/round/hud/ui_fruits.h"
#include "game/round/hud/ui_lifes.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

void RegisterHudTypes() {
    kiln::RegisterComponents<GameplayInput, GameplayUI, GameplayInputZone, TextReady, TextPlayerOne,
                             TextGameOver, UILifes, UIFruits, UIBackground>();
}

}  // namespace nomzo
