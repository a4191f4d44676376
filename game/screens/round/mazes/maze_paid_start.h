#pragma once
// The paid start shared by the mazes screens that start a game (intro,
// pause's retry, results' retry). A mazes game costs its play price only in
// the hats segment, and then exactly the price the button shows, in that
// price's own currency; outside the segment nothing is taken.
#include <functional>

#include "game/menus/menu_screen.h"
#include "game/progression/mazes_rms.h"

namespace nomzo {

// The price a start of this maze takes now: its play price in the hats
// segment, else nothing (amount 0).
MazeReceivedData_Price MazeStartPrice(const MazeElemReceivedData& maze);
// Pays for a game of this maze from `screen` (tagged for analytics as a level
// start) and runs `start` once the spend has been shown, or at once when the
// game is free (ScreenContext::StartGame). NOT_PAID opens nothing: the
// screen decides whether to offer the quarters popup.
EGameStart PayMazeStart(MenuScreen& screen, const MazeElemReceivedData& maze,
                        std::function<bool()> start);
// The wallet could not pay: the quarters popup, over the screen, refills and
// then has that screen play when it is visible again.
void OpenMazePricePopup(MenuManager* menus, const MazeReceivedData_Price& price);
// The mazes game of this maze, back to the browser when it ends; false
// without a launcher.
bool StartMazesGame(const MenuScreen& screen, const MazeElemReceivedData& maze, int world);

}  // namespace nomzo
