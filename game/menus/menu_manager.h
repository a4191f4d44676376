#pragma once
// The menu manager of the main scene: one live instance per screen identity,
// the stack of identities the player has navigated through, and a queue of
// navigation steps that it runs one at a time from its frame step. Screens
// never activate each other: SetNextScreen (forward) and OnBack (back) only
// queue a step; a step ends when its target screen raises its page-visible
// event.
//
// It also blocks touch during steps and loading (a full-screen panel) and
// while a pressed button plays its release animation (a second panel),
// destroys the screens listed for unloading once they are left, runs the
// start-of-round handshake that shows the in-game screen once the round is
// ready, saves the player's data when the application pauses, loses focus
// or quits, ends a purchase-restore wait after 60 s on the store or settings
// screen, and raises SCREEN_SIZE_CHANGED when the display size changes.
//
// A step to an identity that no template serves can never end (no screen
// would raise the event), so it is dropped with an error and touch is
// released. The screen list is checked at creation: duplicate identities,
// templates without a screen at their root or of a class that cannot serve
// their identity, and popups without the popup flag are logged.
//
// The round and the progress sit above the menus, so they install what the
// handshake, the pause forwarding and the saves need (MenuGameplayPort,
// MenuAppPort).
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "game/menus/loading_manager.h"
#include "game/menus/menu_screen.h"
#include "game/menus/menu_screen_type.h"
#include "game/menus/screen_context.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/port.h"
#include "kiln/core/routine.h"
#include "kiln/data/asset.h"
#include "kiln/data/dump.h"
#include "kiln/data/template.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"
#include "kiln/services/expected.h"
#include "kiln/ui/canvas.h"

namespace nomzo {

// What the menus ask of the live round; the round launcher installs it.
struct MenuGameplayPort : kiln::Port<MenuGameplayPort> {
    // The live round object's managers are initialised (false without one).
    std::function<bool()> areManagersInitialized;
    // Forwards an application pause or resume to the live round object.
    std::function<void(bool)> applyPause;
    // Makes a saga level the game to play, returning to `from` afterwards.
    std::function<void(EMenuScreenType from, int worldIndex, int sagaMazeIndex)> setSagaGameToPlay;
};

// What the menus ask of the layers that own the player's data; installed at
// start-up.
struct MenuAppPort : kiln::Port<MenuAppPort> {
    // Loads the player's progress (at the manager's creation).
    std::function<void()> loadProgress;
    // Writes every save file of the player's data, in their order.
    std::function<void()> saveAll;
    // Opens the missions screen when it is due; asked every frame by the
    // screens that carry a missions button.
    std::function<void()> tryAutoOpenMissions;
};

// One queued navigation step.
struct MenuScreenTransition {
    // Forward: the target. Back: the screen on top when the step was queued.
    EMenuScreenType m_eScreen = EMenuScreenType::MENU_SCREEN_NONE;
    bool m_bKeepStack = false;
    bool m_bHidePrev = false;
    bool m_bBack = false;
    bool m_bWithoutFade = false;
    // Forward: placed below the target when the stack restarts. Back: the
    // screen second from the top when the step was queued.
    EMenuScreenType m_bBackTarget = EMenuScreenType::MENU_SCREEN_NONE;
};

// The classes the typed getters answer with; each is defined by its own
// screen's code, which a caller of the getter includes.
class MainMenu;
class SagaMenu;
class MazesMenu;
class SagaMazeIntroMenu;
class GameScreenMenu;
class SagaMazeWinResultsMenu;
class HatPopupMenu;
class OutOfDiamondsPopupMenu;
class FreeChestPopupMenu;
class ErrorPopupMenu;
class SurveyPopupMenu;
class EpicChestInfoPopupMenu;
class TutorialGameplayVariationPopupMenu;
class TitleScreen;
class TutorialGameplayPopupMenu;
class TutorialSagaGatePopupMenu;
class QuartersPopupMenu;
class AbandonGamePopupMenu;
class StaminaPopupMenu;
class ComingSoonPopupMenu;
class ClassicResultsMenu;
class HelpMenu;
class HelpDropDownMenu;
class HelpVariationPopup;
class SettingsMenu;
class FloatingTextMenu;
class TournamentRewardsPopupMenu;
class TournamentResultsMenu;
class CongratulationsWinMenu;
class PlayerLoginManagementPopupMenu;
class TournamentsLeaderboardsMenu;
class TournamentLeaderboardEntries;
class ConnectForRewardPopupMenu;
class TournamentClaimRewardsPopup;
class MazeIntroMenu;
class MazeBuyMenu;
class SafeRewardsReceivedMenu;
class PromotionCodePopupMenu;
class PromotionUnlockedCodePopup;
class MyProfileMenu;
class DailyGiftPopup;
class MissionsMenu;
class ImpulseBuyPopup;
class EulaPage;
class OfflineRewardsMenu;
class MandatoryPopup;
class MazeUnlockedPopup;

class MenuManager : public kiln::Component, public kiln::StateDumper {
    KILN_COMPONENT(MenuManager);

public:
    KILN_NESTED_ENUM(EStartGameState, int, NONE = 0, SHOULD_START_GAME = 1,
                     WAIT_MANAGERS_TO_STOP = 2, WAIT_DESTROY_MAZES_SCREEN = 3, MANAGERS_START = 4,
                     WAIT_LOGICS = 5, START_GAME = 6);

    // Seconds a purchase restore may wait on the store or settings screen.
    static constexpr float kRestoreTimeLimit = 60.0f;
    // The purchase popup's code for a restore that timed out.
    static constexpr int kRestoreTimeoutErrorCode = 666;

    // Editor data ------------------------------------------------------------
    // The scene's title screen, registered instead of a template's copy.
    kiln::Handle<MenuScreen> m_pTitleScreen;
    bool m_bLoadAllScreensOnStart = true;
    // Parent of the UI screens; world-space screens go under the manager.
    kiln::Handle<kiln::Canvas> m_Canvas;
    kiln::Handle<kiln::GameObject> m_BgForFade;
    // The frame-rate counter, hidden at the first tick.
    kiln::Handle<kiln::GameObject> fpsCounter;
    kiln::Handle<kiln::GameObject> m_pPanelStopTouchObjectSelected;
    kiln::Handle<kiln::GameObject> m_pPanelStopTouchSimple;
    // Screens that exclude each other: opening one destroys the others.
    std::vector<EMenuScreenType> m_arrMenusToUnload;
    // Screens destroyed whenever they are hidden.
    std::vector<EMenuScreenType> m_arrMenusToUnloadOnDisable;
    // One template per identity; a null entry is skipped.
    std::vector<kiln::AssetRef<kiln::Template>> m_arrScreenPrefabs;

    // The menu manager of the main scene; null while none exists.
    static MenuManager* Instance() { return s_instance_.Get(); }
    // The world this manager hands every screen it makes.
    const ScreenContext& Context() const { return context_; }
    const GameStartKeeper& starts() const { return starts_; }

    // Navigation -------------------------------------------------------------
    void SetNextScreen(EMenuScreenType type, bool keepScreensStack, bool hidePrevScreen,
                       EMenuScreenType backTarget = EMenuScreenType::MENU_SCREEN_NONE);
    void OnBack(bool withoutFade);
    void GoToIntroScreen(int worldIndex, int sagaMazeIndex, EMenuScreenType eFromMenuScreenType);
    void RemoveScreenFromStack(EMenuScreenType type);
    void SetScreenVisible(EMenuScreenType type, bool visible);
    void ClearScreensStack() { m_ScreensStack.clear(); }
    void HideAllScreens(bool bKeepCurrent, bool keepTitleScreen);
    // A screen reports its deactivation; it is listed for destruction when
    // the unload settings say so.
    void AddToDestroy(EMenuScreenType type);
    // A screen reports that it was hidden. When the running step waits for
    // that screen, its show routine has stopped and nothing would end the
    // step: it ends here, so touch and the back key come back.
    void OnScreenHidden(EMenuScreenType type);
    // Ends the running transition without its end handler (MenuScreen::FadeIn).
    void ClearRunningTransition() { m_NextTrans.reset(); }

    // Queries ----------------------------------------------------------------
    MenuScreen* GetScreen(EMenuScreenType type, bool bCreateIfDoesNotExist);
    template <typename T>
    T* GetScreenAs(EMenuScreenType type, bool bCreateIfDoesNotExist = true) {
        return dynamic_cast<T*>(GetScreen(type, bCreateIfDoesNotExist));
    }
    EMenuScreenType GetCurrentScreenType() const;
    EMenuScreenType GetPreviousScreenType() const;
    bool IsPageTransitionInProgress() const { return m_NextTrans.has_value(); }
    bool IsScreenInStackAndVisible(EMenuScreenType type);
    bool shouldStartGameplay() const { return m_eStartGameState != EStartGameState::NONE; }
    const std::optional<MenuScreenTransition>& runningTransition() const { return m_NextTrans; }
    std::size_t queuedTransitions() const { return m_MenuScreenTransitionList.size(); }
    const std::deque<MenuScreenTransition>& queuedSteps() const {
        return m_MenuScreenTransitionList;
    }
    const std::vector<EMenuScreenType>& screenStack() const { return m_ScreensStack; }
    EStartGameState startGameState() const { return m_eStartGameState; }
    float GetCanvasScaleFactor() const;

    // Round start ------------------------------------------------------------
    void SetShouldStartGameplay(int gt, int gi);
    void UnsetShouldStartGameplay();
    int gameType = 0;
    int gameID = -1;

    // Application ------------------------------------------------------------
    void PauseAndSave() { ApplyPause(true); }
    void ApplyPause(bool pause);
    static void SetRestoreCommand();
    static void ResetRestoreCommand();
    static inline bool bRestorePressed = false;
    static inline float fRestoreLoadingTime = 0.0f;

    // Touch ------------------------------------------------------------------
    void StopTouch();
    void AllowTouch();
    void SelectObj(kiln::GameObject* obj);
    void UnselectObj();
    bool IsObjSelected() const { return static_cast<bool>(m_pObjSelected); }
    kiln::GameObject* GetSelectedObj() const { return m_pObjSelected.Get(); }
    // Whether a stop-touch panel is set and active.
    bool IsSimplePanelActive() const;
    bool IsObjectSelectedPanelActive() const;

    // The typed getters: null when no template serves the identity, or when
    // its template is of another class.
    template <class T = MainMenu>
    T* Get_MainMenu() {
        return Typed<T>(EMenuScreenType::MENU_SCREEN_MAIN);
    }
    template <class T = SagaMenu>
    T* Get_SagaMenu() {
        return Typed<T>(EMenuScreenType::MENU_SCREEN_SAGA);
    }
    template <class T = MazesMenu>
    T* Get_MazesMenu() {
        return Typed<T>(EMenuScreenType::MENU_SCREEN_MAZES);
    }
    template <class T = SagaMazeIntroMenu>
    T* Get_SagaMazeIntroMenu() {
        return Typed<T>(EMenuScreenType::MENU_SCREEN_SAGA_MAZE_INTRO);
    }
    template <class T = GameScreenMenu>
    T* Get_GameScreenMenu() {
        return Typed<T>(EMenuScreenType::MENU_SCREEN_INGAME);
    }
    template <class T = SagaMazeWinResultsMenu>
    T* Get_SagaMazeWinResultsMenu() {
        return Typed<T>(EMenuScreenType::MENU_SCREEN_SAGA_MAZE_WIN_RESULTS);
    }
    template <class T = HatPopupMenu>
    T* Get_HatPopupMenu() {
        return Typed<T>(EMenuScreenType::MENU_POPUP_HAT_INTRO);
    }
    template <class T = OutOfDiamondsPopupMenu>
    T* Get_OutOfDiamondsPopupMenu() {
        return Typed<T>(EMenuScreenType::MENU_POPUP_OUT_OF_DIAMONDS);
    }
    template <class T = FreeChestPopupMenu>
    T* Get_FreeChestPopupMenu() {
        return Typed<T>(EMenuScreenType::MENU_POPUP_FREE_CHEST);
    }
    template <class T = ErrorPopupMenu>
    T* Get_ErrorPopupMenu() {
        return Typed<T>(EMenuScreenType::MENU_POPUP_ERROR);
    }
    template <class T = SurveyPopupMenu>
    T* Get_SurveyPopupMenu() {
        return Typed<T>(EMenuScreenType::MENU_SURVEY_POPUP);
    }
    template <class T = EpicChestInfoPopupMenu>
    T* Get_EpicChestInfoPopupMenu() {
        return Typed<T>(EMenuScreenType::MENU_POPUP_EPIC_CHEST_INFO);
    }
    template <class T = TutorialGameplayVariationPopupMenu>
    T* Get_TutorialGameplayVariationPopupMenu() {
        return Typed<T>(EMenuScreenType::MENU_POPUP_TUTORIAL_GAMEPLAY_VARIATION);
    }
    template <class T = TitleScreen>
    T* Get_TitleScreen(bool createIfDoesNotExist) {
        return Typed<T>(EMenuScreenType::MENU_SCREEN_TITLE_SCREEN, createIfDoesNotExist);
    }
    template <class T = TutorialGameplayPopupMenu>
    T* Get_TutorialGameplayPopupMenu() {
        return Typed<T>(EMenuScreenType::MENU_POPUP_TUTORIAL_GAMEPLAY);
    }
    template <class T = TutorialSagaGatePopupMenu>
    T* Get_TutorialSagaGatePopupMenu() {
        return Typed<T>(EMenuScreenType::MENU_POPUP_TUTORIAL_SAGA_GATE);
    }
    template <class T = QuartersPopupMenu>
    T* Get_QuartersPopupMenu() {
        return Typed<T>(EMenuScreenType::MENU_POPUP_QUARTERS);
    }
    template <class T = AbandonGamePopupMenu>
    T* Get_AbandonGamePopupMenu() {
        return Typed<T>(EMenuScreenType::MENU_POPUP_ABANDON_GAME);
    }
    template <class T = StaminaPopupMenu>
    T* Get_DiamondsPopupMenu() {
        return Typed<T>(EMenuScreenType::MENU_POPUP_DIAMONDS);
    }
    template <class T = ComingSoonPopupMenu>
    T* Get_ComingSoonPopupMenu() {
        return Typed<T>(EMenuScreenType::MENU_POPUP_COMING_SOON);
    }
    template <class T = ClassicResultsMenu>
    T* Get_ClassicResultsMenu() {
        return Typed<T>(EMenuScreenType::MENU_SCREEN_CLASSIC_RESULTS);
    }
    template <class T = HelpMenu>
    T* Get_HelpMenu() {
        return Typed<T>(EMenuScreenType::MENU_SCREEN_HELP);
    }
    template <class T = HelpDropDownMenu>
    T* Get_HelpDropDownMenu() {
        return Typed<T>(EMenuScreenType::MENU_SCREEN_HELP);
    }
    template <class T = HelpVariationPopup>
    T* Get_HelpVariationPopupMenu() {
        return Typed<T>(EMenuScreenType::MENU_POPUP_HELP_VARIATION);
    }
    template <class T = SettingsMenu>
    T* Get_SettingsMenu() {
        return Typed<T>(EMenuScreenType::MENU_SETTINGS);
    }
    template <class T = FloatingTextMenu>
    T* Get_FloatingTextMenu() {
        return Typed<T>(EMenuScreenType::FLOATING_TEXT_MENU);
    }
    template <class T = TournamentRewardsPopupMenu>
    T* Get_TournamentRewardsPopupmenu() {
        return Typed<T>(EMenuScreenType::MENU_SCREEN_TOURNAMENT_REWARDS);
    }
    template <class T = TournamentResultsMenu>
    T* Get_TournamentResultsMenu() {
        return Typed<T>(EMenuScreenType::MENU_SCREEN_TOURNAMENT_RESULTS);
    }
    template <class T = CongratulationsWinMenu>
    T* Get_TournamentWinMenu() {
        return Typed<T>(EMenuScreenType::MENU_SCREEN_CONGRATULATIONS_WIN);
    }
    template <class T = PlayerLoginManagementPopupMenu>
    T* Get_PlayerLoginManagementPopupMenu() {
        return Typed<T>(EMenuScreenType::MENU_POPUP_PLAYER_MANAGEMENT_LOGIN);
    }
    template <class T = TournamentsLeaderboardsMenu>
    T* Get_TournamentsLeaderboardsMenu() {
        return Typed<T>(EMenuScreenType::MENU_TOURNAMENTS_LEADERBOARDS_PAGE);
    }
    template <class T = TournamentLeaderboardEntries>
    T* Get_TournamentLeaderboardEntriesMenu() {
        return Typed<T>(EMenuScreenType::MENU_TOURNAMENT_LEADERBOARD_ENTRIES);
    }
    template <class T = ConnectForRewardPopupMenu>
    T* Get_ConnectForRewardPopupMenu() {
        return Typed<T>(EMenuScreenType::MENU_POPUP_CONNECT_FOR_REWARD);
    }
    template <class T = TournamentClaimRewardsPopup>
    T* Get_TournamentClaimRewardsPopup() {
        return Typed<T>(EMenuScreenType::MENU_TOURNAMENT_CLAIM_REWARDS);
    }
    template <class T = MazeIntroMenu>
    T* Get_MazeIntroMenu() {
        return Typed<T>(EMenuScreenType::MENU_SCREEN_MAZES_INTRO);
    }
    template <class T = MazeBuyMenu>
    T* Get_MazeBuyMenu() {
        return Typed<T>(EMenuScreenType::MENU_SCREEN_MAZES_BUY);
    }
    template <class T = SafeRewardsReceivedMenu>
    T* Get_ReceiveRewardsPopupMenu() {
        return Typed<T>(EMenuScreenType::MENU_SCREEN_RECEIVE_REWARDS);
    }
    template <class T = PromotionCodePopupMenu>
    T* Get_PromotionCodePopupMenu() {
        return Typed<T>(EMenuScreenType::MENU_POPUP_PROMOTION_INPUT_CODE);
    }
    template <class T = PromotionUnlockedCodePopup>
    T* Get_PromotionUnlockedCodePopup() {
        return Typed<T>(EMenuScreenType::MENU_POPUP_PROMOTION_UNLOCKED_CODE);
    }
    template <class T = MyProfileMenu>
    T* Get_MyProfileMenu() {
        return Typed<T>(EMenuScreenType::MENU_SCREEN_MYPROFILE);
    }
    template <class T = DailyGiftPopup>
    T* Get_DailyGiftPopup() {
        return Typed<T>(EMenuScreenType::MENU_SCREEN_DAILY_GIFT_POPUP);
    }
    template <class T = MissionsMenu>
    T* Get_MissionsMenu() {
        return Typed<T>(EMenuScreenType::MENU_SCREEN_MISSIONS);
    }
    template <class T = ImpulseBuyPopup>
    T* Get_ImpulseBuyPopup() {
        return Typed<T>(EMenuScreenType::MENU_IMPULSE_BUY_POPUP);
    }
    template <class T = EulaPage>
    T* Get_EulaPage() {
        return Typed<T>(EMenuScreenType::MENU_SCREEN_EULA);
    }
    template <class T = OfflineRewardsMenu>
    T* Get_OfflineRewardsMenu() {
        return Typed<T>(EMenuScreenType::MENU_SCREEN_OFFLINE_REWARDS);
    }
    template <class T = MandatoryPopup>
    T* Get_MandatoryPopup() {
        return Typed<T>(EMenuScreenType::MENU_POPUP_MANDATORY);
    }
    template <class T = MazeUnlockedPopup>
    T* Get_MazeUnlockedPopup() {
        return Typed<T>(EMenuScreenType::MENU_POPUP_MAZE_UNLOCKED);
    }

    // Checks the screen list: every problem found, one error each; empty
    // when the list is sound. Logged at creation.
    std::vector<kiln::Error> CheckScreenList() const;

    // Engine calls ------------------------------------------------------------
    void OnCreated() override;
    void OnFirstTick() override;
    void Tick() override;
    void OnDestroyed() override;
    void OnAppPaused(bool pause) override;
    void OnAppFocusChanged(bool hasFocus) override;
    void OnAppQuitting() override;
    void DumpState(nlohmann::json& state) const override;

    static void ResetForTests();

private:
    template <class T>
    T* Typed(EMenuScreenType type, bool create = true) {
        return dynamic_cast<T*>(GetScreen(type, create));
    }

    void StartNextTransition();
    // The page-visible handler: ends the running step when `type` is the
    // screen the step waits for.
    void OnTransitionEnded(EMenuScreenType type);
    // Drops the running step: error logged, touch allowed when nothing is queued.
    void DropRunningTransition();
    void SubscribeEndOfTransition(MenuScreen& screen);
    void DestroyScreensToUnload();
    void UpdateStartGame();
    void UpdateRestoreWait();
    void CheckScreenSize();
    MenuScreen* Instantiate(const kiln::Template& tmpl);
    kiln::Transform* ParentFor(const kiln::Template& tmpl) const;
    bool IsPanelActive(const kiln::Handle<kiln::GameObject>& panel) const;

    kiln::Handle<kiln::GameObject> m_pObjSelected;
    kiln::Vec2 m_pScreenSize{0.0f, 0.0f};
    std::vector<EMenuScreenType> m_ToDestroyScreensStack;
    std::vector<EMenuScreenType> m_ScreensStack;
    std::map<EMenuScreenType, kiln::Handle<MenuScreen>> m_arrScreens;
    bool m_bFirstInit = true;
    std::optional<MenuScreenTransition> m_NextTrans;
    // The screen whose page-visible event ends the running step.
    EMenuScreenType awaitedScreen_ = EMenuScreenType::MENU_SCREEN_NONE;
    std::deque<MenuScreenTransition> m_MenuScreenTransitionList;
    bool m_bAwaked = false;
    EStartGameState m_eStartGameState = EStartGameState::NONE;
    // The end-of-transition subscription on each screen's page-visible event.
    std::map<EMenuScreenType, kiln::Connection> subscriptions_;
    bool hasFocus_ = true;
    double lastRealtime_ = -1.0;
    GameStartKeeper starts_;
    ScreenContext context_{this, &LoadingManager::Instance(), &starts_, &ScreenServicesPort::Get()};
    static inline kiln::Handle<MenuManager> s_instance_;
};

// A wait for routines: on while a screen transition runs.
inline kiln::WaitWhile WaitForEndOfCurrentPageTransition() {
    return kiln::WaitWhile([] {
        const MenuManager* menus = MenuManager::Instance();
        return menus != nullptr && menus->IsPageTransitionInProgress();
    });
}

void RegisterMenuTypes();

}  // namespace nomzo
