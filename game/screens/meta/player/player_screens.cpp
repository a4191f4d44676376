/*
 * Registers the player's screens in one call: missions and account popups through their own
 * functions, the profile and both fixtures directly.
 */
#include "game/screens/meta/player/player_screens.h"

#include "game/screens/meta/player/account_popups.h"
#include "game/screens/meta/player/missions_menu.h"
#include "game/screens/meta/player/my_profile_menu.h"
#include "game/screens/meta/player/player_fixture.h"

namespace nomzo {

void RegisterPlayerScreensTypes() {
    RegisterMissionsScreensTypes();
    RegisterAccountPopupsTypes();
    kiln::RegisterComponents<MyProfileMenu, PlayerScreensFixtureEntry, LoginFixtureEntry>();
}

}  // namespace nomzo
