#pragma once
// The identity of every screen and popup; all navigation names its target by
// one of these. Beside the enumeration, the table of identities says which
// class serves each one and how the game opens it, which the menu manager
// checks its screen list against at start-up.
#include <span>
#include <string_view>

#include "kiln/services/enum.h"

namespace nomzo {

KILN_ENUM(EMenuScreenType, int, MENU_SCREEN_NONE = 0, MENU_SCREEN_MAIN = 1, MENU_SCREEN_SAGA = 2,
          MENU_SCREEN_MAZES = 3, MENU_SCREEN_SAGA_MAZE_INTRO = 4, MENU_SCREEN_INGAME = 5,
          MENU_SCREEN_SAGA_MAZE_PAUSE = 6, MENU_SCREEN_SAGA_MAZE_WIN_RESULTS = 7,
          MENU_SCREEN_SAGA_MAZE_LOSE_RESULTS = 8, MENU_POPUP_STAMINA = 9, MENU_POPUP_HAT_INTRO = 10,
          MENU_POPUP_OUT_OF_DIAMONDS = 11, MENU_POPUP_FREE_CHEST = 12, MENU_POPUP_CONTINUE = 13,
          MENU_POPUP_ERROR = 14, MENU_SURVEY_POPUP = 15, MENU_POPUP_EPIC_CHEST_INFO = 16,
          MENU_POPUP_TUTORIAL_GAMEPLAY_VARIATION = 17, MENU_SCREEN_TITLE_SCREEN = 18,
          MENU_POPUP_TUTORIAL_GAMEPLAY = 19, MENU_POPUP_TUTORIAL_SAGA_GATE = 20,
          MENU_SCREEN_CLASSIC_INTRO = 21, MENU_POPUP_STAMINA_TOURNAMENTS = 22,
          MENU_POPUP_QUARTERS = 23, MENU_POPUP_ABANDON_GAME = 24, MENU_POPUP_DIAMONDS = 25,
          MENU_POPUP_COMING_SOON = 26, MENU_SCREEN_CLASSIC_RESULTS = 27,
          MENU_SCREEN_CLASSIC_PAUSE = 28, MENU_POPUP_CLASSIC_CHESTS_INFO = 29,
          MENU_SCREEN_HELP = 30, MENU_POPUP_HELP_VARIATION = 31, MENU_POPUP_QUIT_CONFIRM = 32,
          MENU_SETTINGS = 33, FLOATING_TEXT_MENU = 34, MENU_SCREEN_TOURNAMENTS = 35,
          MENU_SCREEN_TOURNAMENT_REWARDS = 36, MENU_SCREEN_TOURNAMENT_PAUSE = 37,
          MENU_SCREEN_TOURNAMENT_RESULTS = 38, MENU_SCREEN_CONGRATULATIONS_WIN = 39,
          MENU_POPUP_RATE_ME = 40, MENU_POPUP_UPDATE_MANDATORY_ASSET_BUNDLES = 41,
          MENU_POPUP_TOURNAMENTS_ERRORS = 42, MENU_POPUP_PLAYER_MANAGEMENT_LOGIN = 43,
          MENU_TOURNAMENTS_LEADERBOARDS_PAGE = 44, MENU_TOURNAMENT_LEADERBOARD_ENTRIES = 45,
          MENU_POPUP_CONNECT_FOR_REWARD = 46, MENU_TOURNAMENT_CLAIM_REWARDS = 47,
          MENU_SCREEN_MAZES_INTRO = 48, MENU_SCREEN_MAZES_BUY = 49, MENU_SCREEN_MAZES_PAUSE = 50,
          MENU_SCREEN_MAZES_RESULTS = 51, MENU_SCREEN_RECEIVE_REWARDS = 52,
          MENU_SCREEN_LOCALIZATION = 53, MENU_POPUP_PROMOTION_INPUT_CODE = 54,
          MENU_POPUP_PROMOTION_UNLOCKED_CODE = 55, MENU_SCREEN_MYPROFILE = 56,
          MENU_SCREEN_STORE = 57, MENU_SCREEN_DAILY_GIFT_POPUP = 58, MENU_SCREEN_MISSIONS = 59,
          MENU_IMPULSE_BUY_POPUP = 60, MENU_SCREEN_EULA = 61, MENU_SCREEN_OFFLINE_REWARDS = 62,
          MENU_POPUP_MANDATORY = 63, MENU_SCREEN_AGE_GATE = 64, MENU_POPUP_MAZE_UNLOCKED = 65,
          MENU_POPUP_FORCE_CONNECT = 66);

// How the game's callers open a screen (the arguments they pass to
// MenuManager::SetNextScreen):
//   OVER    keep the stack, the screen below stays visible (popups);
//   PUSHED  keep the stack, hide the stacked screens;
//   FRESH   restart the stack, hide every other screen;
//   FIRST   the title screen, stacked by the manager at start-up;
//   NEVER   nothing in the game opens it.
KILN_ENUM(EMenuStackMode, int, NEVER = 0, OVER = 1, PUSHED = 2, FRESH = 3, FIRST = 4);

struct MenuScreenIdentity {
    EMenuScreenType type;
    // The class whose templates serve the identity ("" for none); a
    // template may also be of a class derived from it.
    std::string_view className;
    // A second class that may serve it instead (the help screen's two).
    std::string_view otherClassName;
    // The mode the game opens it in; a screen opened in more than one mode
    // lists the first.
    EMenuStackMode opened;
};

// The screen a forward step places below its target. A fresh opening of a
// game mode's front screen (the mazes browser, the saga map, the classic
// intro) without a back target of its own gets the main menu below it, so
// every mode leads back to the hub; any other step keeps what it asked for.
EMenuScreenType BackTargetFor(EMenuScreenType type, bool keepScreensStack,
                              EMenuScreenType backTarget);

// All 67 identities, in value order.
std::span<const MenuScreenIdentity> MenuScreenIdentities();
// The entry of an identity; null for a value outside the enumeration.
const MenuScreenIdentity* FindMenuScreenIdentity(EMenuScreenType type);

}  // namespace nomzo
