#include "game/screens/round/mazes/maze_screens_types.h"

#include "game/screens/round/mazes/maze_pause_menu.h"
#include "game/screens/round/mazes/maze_results_menu.h"
#include "game/screens/round/mazes/maze_screen_looks.h"

namespace nomzo {

void RegisterMazeScreensTypes() {
    kiln::RegisterComponents<UpsellMazePreview, UpsellText, MazePauseMenu, MazeResultsMenu>();
}

}  // namespace nomzo
