/*
 * Holds the fixed table of screen identities and answers three questions: which entries exist,
 * which entry belongs to a value, and which screen goes below a forward step. The table is indexed
 * by the numeric value of the enumeration, so a lookup is a range check and an array access with
 * no search. The entries live for the whole program, so callers may keep the span or the pointer.
 * The back-target rule doesn't read the table; it goes by its arguments alone.
 */
#include "game/menus/menu_screen_type.h"

#include <array>

namespace nomzo {

namespace {

// Row n must hold the enumerator of value n, since FindMenuScreenIdentity indexes by value and
// never compares the type field. A new identity goes at the end with the next value, and the 67
// grows with it: one row too many doesn't compile, but one too few compiles and leaves a last
// entry with value 0, empty names and NEVER. Class and mode can't be worked out from the
// enumerator: MENU_POPUP_DIAMONDS is served by StaminaPopupMenu, MENU_SCREEN_EULA opens OVER and
// MENU_POPUP_FREE_CHEST opens PUSHED.
constexpr std::array<MenuScreenIdentity, 67> kIdentities{{
    {EMenuScreenType::MENU_SCREEN_NONE, "", "", EMenuStackMode::NEVER},
    {EMenuScreenType::MENU_SCREEN_MAIN, "MainMenu", "", EMenuStackMode::FRESH},
    {EMenuScreenType::MENU_SCREEN_SAGA, "SagaMenu", "", EMenuStackMode::PUSHED},
    {EMenuScreenType::MENU_SCREEN_MAZES, "MazesMenu", "", EMenuStackMode::FRESH},
    {EMenuScreenType::MENU_SCREEN_SAGA_MAZE_INTRO, "SagaMazeIntroMenu", "", EMenuStackMode::PUSHED},
    {EMenuScreenType::MENU_SCREEN_INGAME, "GameScreenMenu", "", EMenuStackMode::FRESH},
    {EMenuScreenType::MENU_SCREEN_SAGA_MAZE_PAUSE, "SagaMazePauseMenu", "", EMenuStackMode::PUSHED},
    {EMenuScreenType::MENU_SCREEN_SAGA_MAZE_WIN_RESULTS, "SagaMazeWinResultsMenu", "",
     EMenuStackMode::FRESH},
    {EMenuScreenType::MENU_SCREEN_SAGA_MAZE_LOSE_RESULTS, "SagaMazeLoseResultsMenu", "",
     EMenuStackMode::FRESH},
    {EMenuScreenType::MENU_POPUP_STAMINA, "StaminaSagaPopupMenu", "", EMenuStackMode::OVER},
    {EMenuScreenType::MENU_POPUP_HAT_INTRO, "HatPopupMenu", "", EMenuStackMode::OVER},
    {EMenuScreenType::MENU_POPUP_OUT_OF_DIAMONDS, "OutOfDiamondsPopupMenu", "",
     EMenuStackMode::NEVER},
    {EMenuScreenType::MENU_POPUP_FREE_CHEST, "FreeChestPopupMenu", "", EMenuStackMode::PUSHED},
    {EMenuScreenType::MENU_POPUP_CONTINUE, "ContinuePopupMenu", "", EMenuStackMode::OVER},
    {EMenuScreenType::MENU_POPUP_ERROR, "ErrorPopupMenu", "", EMenuStackMode::OVER},
    {EMenuScreenType::MENU_SURVEY_POPUP, "SurveyPopupMenu", "", EMenuStackMode::OVER},
    {EMenuScreenType::MENU_POPUP_EPIC_CHEST_INFO, "EpicChestInfoPopupMenu", "",
     EMenuStackMode::OVER},
    {EMenuScreenType::MENU_POPUP_TUTORIAL_GAMEPLAY_VARIATION, "TutorialGameplayVariationPopupMenu",
     "", EMenuStackMode::OVER},
    {EMenuScreenType::MENU_SCREEN_TITLE_SCREEN, "TitleScreen", "", EMenuStackMode::FIRST},
    {EMenuScreenType::MENU_POPUP_TUTORIAL_GAMEPLAY, "TutorialGameplayPopupMenu", "",
     EMenuStackMode::OVER},
    {EMenuScreenType::MENU_POPUP_TUTORIAL_SAGA_GATE, "TutorialSagaGatePopupMenu", "",
     EMenuStackMode::OVER},
    {EMenuScreenType::MENU_SCREEN_CLASSIC_INTRO, "ClassicIntroMenu", "", EMenuStackMode::PUSHED},
    {EMenuScreenType::MENU_POPUP_STAMINA_TOURNAMENTS, "StaminaTournamentPopupMenu", "",
     EMenuStackMode::OVER},
    {EMenuScreenType::MENU_POPUP_QUARTERS, "QuartersPopupMenu", "", EMenuStackMode::OVER},
    {EMenuScreenType::MENU_POPUP_ABANDON_GAME, "AbandonGamePopupMenu", "", EMenuStackMode::OVER},
    {EMenuScreenType::MENU_POPUP_DIAMONDS, "StaminaPopupMenu", "", EMenuStackMode::NEVER},
    {EMenuScreenType::MENU_POPUP_COMING_SOON, "ComingSoonPopupMenu", "", EMenuStackMode::OVER},
    {EMenuScreenType::MENU_SCREEN_CLASSIC_RESULTS, "ClassicResultsMenu", "", EMenuStackMode::FRESH},
    {EMenuScreenType::MENU_SCREEN_CLASSIC_PAUSE, "ClassicPauseMenu", "", EMenuStackMode::PUSHED},
    {EMenuScreenType::MENU_POPUP_CLASSIC_CHESTS_INFO, "ClassicChestsInfoPopup", "",
     EMenuStackMode::OVER},
    {EMenuScreenType::MENU_SCREEN_HELP, "HelpMenu", "HelpDropDownMenu", EMenuStackMode::PUSHED},
    {EMenuScreenType::MENU_POPUP_HELP_VARIATION, "HelpVariationPopup", "", EMenuStackMode::OVER},
    {EMenuScreenType::MENU_POPUP_QUIT_CONFIRM, "QuitConfirmPopupMenu", "", EMenuStackMode::OVER},
    {EMenuScreenType::MENU_SETTINGS, "SettingsMenu", "", EMenuStackMode::PUSHED},
    {EMenuScreenType::FLOATING_TEXT_MENU, "FloatingTextMenu", "", EMenuStackMode::OVER},
    {EMenuScreenType::MENU_SCREEN_TOURNAMENTS, "TournamentsMenu", "", EMenuStackMode::PUSHED},
    {EMenuScreenType::MENU_SCREEN_TOURNAMENT_REWARDS, "TournamentRewardsPopupMenu", "",
     EMenuStackMode::OVER},
    {EMenuScreenType::MENU_SCREEN_TOURNAMENT_PAUSE, "TournamentPauseMenu", "",
     EMenuStackMode::PUSHED},
    {EMenuScreenType::MENU_SCREEN_TOURNAMENT_RESULTS, "TournamentResultsMenu", "",
     EMenuStackMode::FRESH},
    {EMenuScreenType::MENU_SCREEN_CONGRATULATIONS_WIN, "CongratulationsWinMenu", "",
     EMenuStackMode::FRESH},
    {EMenuScreenType::MENU_POPUP_RATE_ME, "RateMePopup", "", EMenuStackMode::OVER},
    {EMenuScreenType::MENU_POPUP_UPDATE_MANDATORY_ASSET_BUNDLES,
     "UpdateMandatoryAssetBundlesPopupMenu", "", EMenuStackMode::OVER},
    {EMenuScreenType::MENU_POPUP_TOURNAMENTS_ERRORS, "TournamentsErrorsPopupMenu", "",
     EMenuStackMode::OVER},
    {EMenuScreenType::MENU_POPUP_PLAYER_MANAGEMENT_LOGIN, "PlayerLoginManagementPopupMenu", "",
     EMenuStackMode::NEVER},
    {EMenuScreenType::MENU_TOURNAMENTS_LEADERBOARDS_PAGE, "TournamentsLeaderboardsMenu", "",
     EMenuStackMode::OVER},
    {EMenuScreenType::MENU_TOURNAMENT_LEADERBOARD_ENTRIES, "TournamentLeaderboardEntries", "",
     EMenuStackMode::OVER},
    {EMenuScreenType::MENU_POPUP_CONNECT_FOR_REWARD, "ConnectForRewardPopupMenu", "",
     EMenuStackMode::OVER},
    {EMenuScreenType::MENU_TOURNAMENT_CLAIM_REWARDS, "TournamentClaimRewardsPopup", "",
     EMenuStackMode::NEVER},
    {EMenuScreenType::MENU_SCREEN_MAZES_INTRO, "MazeIntroMenu", "", EMenuStackMode::NEVER},
    {EMenuScreenType::MENU_SCREEN_MAZES_BUY, "MazeBuyMenu", "", EMenuStackMode::PUSHED},
    {EMenuScreenType::MENU_SCREEN_MAZES_PAUSE, "MazePauseMenu", "", EMenuStackMode::PUSHED},
    {EMenuScreenType::MENU_SCREEN_MAZES_RESULTS, "MazeResultsMenu", "", EMenuStackMode::FRESH},
    {EMenuScreenType::MENU_SCREEN_RECEIVE_REWARDS, "SafeRewardsReceivedMenu", "",
     EMenuStackMode::OVER},
    {EMenuScreenType::MENU_SCREEN_LOCALIZATION, "LocalizationPopupMenu", "", EMenuStackMode::OVER},
    {EMenuScreenType::MENU_POPUP_PROMOTION_INPUT_CODE, "PromotionCodePopupMenu", "",
     EMenuStackMode::OVER},
    {EMenuScreenType::MENU_POPUP_PROMOTION_UNLOCKED_CODE, "PromotionUnlockedCodePopup", "",
     EMenuStackMode::NEVER},
    {EMenuScreenType::MENU_SCREEN_MYPROFILE, "MyProfileMenu", "", EMenuStackMode::PUSHED},
    {EMenuScreenType::MENU_SCREEN_STORE, "StoreMenu", "", EMenuStackMode::PUSHED},
    {EMenuScreenType::MENU_SCREEN_DAILY_GIFT_POPUP, "DailyGiftPopup", "", EMenuStackMode::OVER},
    {EMenuScreenType::MENU_SCREEN_MISSIONS, "MissionsMenu", "", EMenuStackMode::OVER},
    {EMenuScreenType::MENU_IMPULSE_BUY_POPUP, "ImpulseBuyPopup", "", EMenuStackMode::OVER},
    {EMenuScreenType::MENU_SCREEN_EULA, "EulaPage", "", EMenuStackMode::OVER},
    {EMenuScreenType::MENU_SCREEN_OFFLINE_REWARDS, "OfflineRewardsMenu", "", EMenuStackMode::OVER},
    {EMenuScreenType::MENU_POPUP_MANDATORY, "MandatoryPopup", "", EMenuStackMode::OVER},
    {EMenuScreenType::MENU_SCREEN_AGE_GATE, "AgeGateMenu", "", EMenuStackMode::OVER},
    {EMenuScreenType::MENU_POPUP_MAZE_UNLOCKED, "MazeUnlockedPopup", "", EMenuStackMode::OVER},
    {EMenuScreenType::MENU_POPUP_FORCE_CONNECT, "ForceConnectPopupMenu", "", EMenuStackMode::OVER},
}};

}  // namespace

// The mode listed in the table has no say here. The saga map is listed as PUSHED, yet a call with
// keepScreensStack false and no back target still puts the main menu below it.
EMenuScreenType BackTargetFor(EMenuScreenType type, bool keepScreensStack,
                              EMenuScreenType backTarget) {
    using T = EMenuScreenType;
    // A kept stack already holds the way back, so even MENU_SCREEN_NONE is passed through
    // unchanged. With a fresh stack the caller's own target wins: the mazes browser asked for with
    // MENU_SCREEN_TOURNAMENTS below it keeps the tournaments.
    if (keepScreensStack || backTarget != T::MENU_SCREEN_NONE) return backTarget;
    // A new game mode needs its front screen added to this test, or a fresh opening of it gets no
    // screen below.
    const bool modeFront = type == T::MENU_SCREEN_MAZES || type == T::MENU_SCREEN_SAGA ||
                           type == T::MENU_SCREEN_CLASSIC_INTRO;
    // From here on backTarget is MENU_SCREEN_NONE, so a fresh MENU_SCREEN_INGAME returns that,
    // while a fresh MENU_SCREEN_MAZES returns MENU_SCREEN_MAIN.
    return modeFront ? T::MENU_SCREEN_MAIN : backTarget;
}

// The span views the static table without copying it; position i is the identity of value i, with
// MENU_SCREEN_NONE at 0.
std::span<const MenuScreenIdentity> MenuScreenIdentities() {
    return kIdentities;
}

// MENU_SCREEN_NONE is inside the range and gives a real entry with an empty class name, so a
// non-null result doesn't mean that a class serves the identity.
const MenuScreenIdentity* FindMenuScreenIdentity(EMenuScreenType type) {
    const int value = static_cast<int>(type);
    // An enum value can come from a cast integer, so both ends are checked: -1 and 67 give null,
    // 66 gives the MENU_POPUP_FORCE_CONNECT row. The size is cast to int to keep the comparison
    // signed.
    if (value < 0 || value >= static_cast<int>(kIdentities.size())) return nullptr;
    return &kIdentities[static_cast<std::size_t>(value)];
}

}  // namespace nomzo
