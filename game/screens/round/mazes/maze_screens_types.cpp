/*
 * Registers the maze screens and their widgets, then installs a hook through which the mazes port
 * can fill the buy screen.
 */
#include "game/screens/round/mazes/maze_screens_types.h"

#include "game/menus/menu_manager.h"
#include "game/progression/mazes_manager.h"
#include "game/screens/common/screen_context.h"
#include "game/screens/round/mazes/maze_offer_screens.h"
#include "game/screens/round/mazes/maze_pause_menu.h"
#include "game/screens/round/mazes/maze_results_menu.h"
#include "game/screens/round/mazes/maze_screen_looks.h"

namespace nomzo {

void RegisterMazeScreensTypes() {
    kiln::RegisterComponents<UpsellMazePreview, UpsellText, MazePauseMenu, MazeResultsMenu,
                             MazeBuyMenu, MazeIntroMenu>();
    MazesGamePort::Get().prepareBuyScreen = [](const MazeElemReceivedData& maze) {
        // The menus are looked up on each call, so nothing stale is kept from registration;
        // without them the hook does nothing.
        MenuManager* menus = LiveScreenContext().menus;
        if (auto* buy = menus ? menus->Get_MazeBuyMenu() : nullptr) buy->Init(maze);
    };
}

}  // namespace nomzo
