#include "game/screens/meta/player/player_screens.h"

#include "game/screens/meta/player/missions_menu.h"
#include "game/screens/meta/player/player_fixture.h"

namespace nomzo {

void RegisterPlayerScreensTypes() {
    RegisterMissionsScreensTypes();
    kiln::RegisterComponents<PlayerScreensFixtureEntry>();
}

}  // namespace nomzo
