#include "game/screens/round/mazes/maze_paid_start.h"

#include "game/menus/loading_manager.h"
#include "game/online/statistics.h"
#include "game/progression/currency.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/segmentation_manager.h"
#include "game/round/logics_manager.h"
#include "game/round/model/round_access.h"
#include "game/screens/common/stamina_popup_menu.h"
#include "kiln/services/log.h"

namespace nomzo {

MazeReceivedData_Price MazeStartPrice(const MazeElemReceivedData& maze) {
    if (!SegmentationManager::IsHats() || maze.playPrice.amount <= 0) return {};
    return maze.playPrice;
}

EMazePayment PayMazeStart(const MazeElemReceivedData& maze) {
    Statistics::SetProductType(Statistics::EProductType::LEVEL_START);
    const MazeReceivedData_Price price = MazeStartPrice(maze);
    if (price.amount <= 0) return EMazePayment::FREE;
    const int paid = PlayerProgressManager::AddAmountPlayerCurrency(
        static_cast<ECurrencyID>(price.type), -price.amount, false);
    Statistics::OnEventInventoryAll(true);
    return paid != 0 ? EMazePayment::PAID : EMazePayment::NOT_PAID;
}

bool BeginMazeStart(const MazeElemReceivedData& maze, bool& playOnVisible) {
    playOnVisible = false;
    switch (PayMazeStart(maze)) {
        case EMazePayment::PAID:
            playOnVisible = true;
            LoadingManager::Instance().AddLoading(ELoadingObjType::INVENTORY_TRANSACTION);
            return false;
        case EMazePayment::NOT_PAID:
            OpenMazePricePopup(MazeStartPrice(maze));
            return false;
        case EMazePayment::FREE:
            playOnVisible = true;
            return true;
    }
    return false;
}

void OpenMazePricePopup(const MazeReceivedData_Price& price) {
    OpenCurrencyPopupToPlay(EMenuScreenType::MENU_POPUP_QUARTERS, price.amount);
}

void StartMazesGame(const MazeElemReceivedData& maze, int world) {
    LogicsManager* launcher = round_access::Launcher();
    if (launcher == nullptr) {
        kiln::Log::Error("mazes: no round launcher to start maze {}", maze.id);
        return;
    }
    launcher->SetAndStartGame(EMenuScreenType::MENU_SCREEN_MAZES, EGameType::GAME_TYPE_MAZES, world,
                              maze.id, ESpeedDifficultyID::SPEED_ORIGINAL,
                              static_cast<int>(maze.difficulty), 0);
}

}  // namespace nomzo
