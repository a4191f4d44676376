/*
 * Registers the components of the mazes browser with kiln and then installs the unlock popup's
 * port, both in the one call to RegisterMazesHomeTypes.
 */
#include "game/screens/meta/home/home_types.h"

#include "game/screens/meta/home/maze_button.h"
#include "game/screens/meta/home/maze_unlocked_popup.h"
#include "game/screens/meta/home/mazes_menu.h"
#include "game/screens/meta/home/quit_confirm_popup_menu.h"

namespace nomzo {

void RegisterMazesHomeTypes() {
    kiln::RegisterComponents<MazesTabButton, MazesMenu, MazeButton, MazeCrownAnim,
                             FeaturedMazeButton, MyMazesButton, MazeUnlockedPopup,
                             QuitConfirmPopupMenu>();
    InstallMazeUnlockedPopupPort();
}

}  // namespace nomzo
