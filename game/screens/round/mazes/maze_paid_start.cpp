/*
 * Prices, pays for and launches a mazes game for the screens that offer one. PayMazeStart takes
 * the amount from MazeStartPrice and hands the caller's start function to the screen; the callers
 * end that function in StartMazesGame. A refusal is only returned, and the caller answers it with
 * OpenMazePricePopup.
 */
#include "game/screens/round/mazes/maze_paid_start.h"

#include "game/online/statistics.h"
#include "game/progression/segmentation_manager.h"
#include "game/round/logics_manager.h"
#include "game/screens/common/stamina_popup_menu.h"
#include "kiln/services/log.h"

namespace nomzo {

MazeReceivedData_Price MazeStartPrice(const MazeElemReceivedData& maze) {
    // Zero and negative prices both count as free: a play price of -5 gives the default price,
    // just as 0 does.
    if (!SegmentationManager::IsHats() || maze.playPrice.amount <= 0) return {};
    return maze.playPrice;
}

EGameStart PayMazeStart(MenuScreen& screen, const MazeElemReceivedData& maze,
                        std::function<bool()> start) {
    // The product type is set before StartGame, so it is already in place when the spend is made.
    Statistics::SetProductType(Statistics::EProductType::LEVEL_START);
    const MazeReceivedData_Price price = MazeStartPrice(maze);
    return screen.StartGame({price.type, price.amount}, std::move(start));
}

void OpenMazePricePopup(MenuManager* menus, const MazeReceivedData_Price& price) {
    OpenCurrencyPopupToPlay(menus, EMenuScreenType::MENU_POPUP_QUARTERS, price.amount);
}

bool StartMazesGame(const MenuScreen& screen, const MazeElemReceivedData& maze, int world) {
    LogicsManager* launcher = screen.Launcher();
    if (launcher == nullptr) {
        kiln::Log::Error("mazes: no round launcher to start maze {}", maze.id);
        return false;
    }
    launcher->SetAndStartGame(EMenuScreenType::MENU_SCREEN_MAZES, EGameType::GAME_TYPE_MAZES, world,
                              maze.id, ESpeedDifficultyID::SPEED_ORIGINAL,
                              static_cast<int>(maze.difficulty), 0);
    return true;
}

}  // namespace nomzo
