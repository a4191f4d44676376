#pragma once
// Whether the element a hint points the player at can take the tap that
// closes the hint. A hint that greys the screen and waits for one element
// must give way when that element is hidden, switched off or out of the
// window: otherwise nothing on screen leads on.
#include "kiln/core/game_object.h"

namespace nomzo {

// Active, not a DISABLED button, and with its centre inside the window.
bool IsTappable(const kiln::GameObject* target);

}  // namespace nomzo
