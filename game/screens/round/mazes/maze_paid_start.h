#pragma once
// The paid start shared by the mazes screens that start a game (intro,
// pause's retry, results' retry). A mazes game costs its play price only in
// the hats segment, and then exactly the price the button shows, in that
// price's own currency; outside the segment nothing is taken.
#include "game/progression/mazes_rms.h"

namespace nomzo {

enum class EMazePayment { FREE, PAID, NOT_PAID };

// The price a start of this maze takes now: its play price in the hats
// segment, else nothing (amount 0).
MazeReceivedData_Price MazeStartPrice(const MazeElemReceivedData& maze);
// Takes that price (tagged for analytics as a level start). FREE when there
// is nothing to take, PAID when the wallet paid it, NOT_PAID when it could not.
EMazePayment PayMazeStart(const MazeElemReceivedData& maze);
// The first step of a paid start, shared by the screens that start one:
// paid, it waits for the top bar's animation (the loading reason
// INVENTORY_TRANSACTION); not paid, it opens the quarters popup; free, the
// game may start at once. Sets `playOnVisible` when a start is pending and
// returns true when the caller starts now.
bool BeginMazeStart(const MazeElemReceivedData& maze, bool& playOnVisible);
// The wallet could not pay: the quarters popup, over the screen, refills and
// then has that screen play when it is visible again.
void OpenMazePricePopup(const MazeReceivedData_Price& price);
// The mazes game of this maze, back to the browser when it ends.
void StartMazesGame(const MazeElemReceivedData& maze, int world);

}  // namespace nomzo
