#pragma once
// The tournaments: the list the backend sends, the selected tournament, and
// the state machine that fetches the list when it is due, keeps the
// tournaments' maze bundles downloaded one tournament at a time, prepares a
// play a screen asked for and starts its round.
//
// The manager's state is one instance created on first use, so the round
// reads the selected tournament whether or not the scene object exists; the
// scene object TournamentManagerObject (one per run, surviving scene loads,
// later copies destroy themselves) brings it up and runs its frame step.
// Entering a state runs its entry step at once, and an entry step may enter
// the next state, so one frame can pass through several.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/menus/menu_screen_type.h"
#include "game/online/request_tournament.h"
#include "game/progression/tournament_data.h"
#include "kiln/core/component.h"
#include "kiln/core/port.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

KILN_ENUM(TournamentManagerState, int, INIT = 0, WAITING_FOR_LOAD_FROM_SAVE = 1,
          CHECKING_WHAT_HAS_BEEN_LOADED_FROM_SAVE = 2, IDLE = 3, STOPPED = 4,
          GET_TOURNAMENTS_DATA = 5, GET_TOURNAMENTS_DATA_ERROR = 6,
          WAITING_FOR_ASSET_BUNDLES_MANAGER = 7, DOWNLOAD_TOURNAMENT_RESOURCES = 8, ON_PLAY = 9);

KILN_ENUM(TournamentPlayFrom, int, NONE = 0, TOURNAMENT_BUTTON = 1, TOURNAMENT_REWARDS_POPUP = 2);

KILN_ENUM(TransitionFromPage, int, NONE = 0, MAIN_MENU = 1, PAUSE = 2, RESULTS = 3);

KILN_ENUM(TournamentsErrorsPopupState, int, OLD_NONE = 0, NONE = 1,
          GOTO_TOURNAMENT_MENU___NO_INTERNET = 2, GOTO_TOURNAMENT_MENU___ERROR_GET_TOURNAMENTS = 3,
          PLAY_TOURNAMENT___NO_INTERNET = 4, PLAY_TOURNAMENT___ERROR_GET_RESOURCES = 5,
          PLAY_TOURNAMENT___ERROR_EXPIRED = 6, INGAME_TOURNAMENT_PAUSE___ERROR_EXPIRED__CLOSE = 7,
          INGAME_TOURNAMENT_RESULTS___ERROR_EXPIRED__CLOSE = 8,
          INGAME_TOURNAMENT_RESULTS___ERROR_EXPIRED__GOTO_TOURNAMENTS = 9, CLOSE = 10);

// What the manager asks of the round, which sits above it; installed at
// set-up. An empty slot is skipped (as in tests without a round).
struct TournamentRoundPort : kiln::Port<TournamentRoundPort> {
    // Loads the round save when needed; whether it holds a game in progress.
    std::function<bool()> isInGameplay;
    // Whether the game in progress is a tournament game.
    std::function<bool()> isTournamentGameInProgress;
    // Drops the saved round (fresh round data, written).
    std::function<void()> discardSavedRound;
    // Starts a round: the return screen, the tournament id and difficulty.
    std::function<void(EMenuScreenType from, int nTid, EDifficultyUIType eDifficulty)> startGame;
};

class TournamentManager {
public:
    static constexpr std::int64_t m_nMinCheckInterval = 300;
    static constexpr std::int64_t m_nMinCheckIntervalIfFailed = 100;

    static TournamentManager& Instance();
    static void ResetForTests();

    bool enableDebug = true;

    // The scene object came up: clears the stop flag and enters INIT.
    void OnCreated();
    void Tick();
    void SetState(TournamentManagerState newTournamentManagerState);
    TournamentManagerState GetState() const { return state; }

    void CheckTournaments(TransitionFromPage eFromPage);
    bool NeedToCheckTournaments();
    // The first listed tournament shown in that slot; null for none.
    Tournament* GetTournamentBySlot(int nSlot);
    const std::vector<std::shared_ptr<Tournament>>& GetTournaments() const {
        return m_aTournaments;
    }

    void SelectTournament(std::shared_ptr<Tournament> pSelectedTournament);
    Tournament* GetSelectedTournament() const { return m_pSelectedTournament.get(); }
    void SetTournamentPlayFrom(TournamentPlayFrom pTournamentPlayFrom);
    TournamentPlayFrom GetTournamentPlayFrom() const { return m_pTournamentPlayFrom; }
    bool StartSpecificPlayAction(TournamentPlayFrom pTournamentPlayFrom) const;
    void ResetOnPlay();
    void StartPlay();

    void DeleteTournaments() { m_aTournaments.clear(); }
    void AddTIDToDownloadList(int nTID);
    void ClearTIDsToDownload(bool bClearCurrentTID);
    const std::vector<int>& TIDsToDownload() const { return m_arrTIDsToDownloadResources; }
    int CurrentTIDToDownload() const { return m_nCurrentTIDToDownloadResources; }

    bool AreTournamentResourcesAvailable(const Tournament* pTournament, bool bCheckAvailability);
    bool NeedToDownloadResources(const Tournament* pTournament);
    void LoadTournamentResources(Tournament* pTournament);
    void RefreshUI();
    std::vector<std::string> GetTournamentsResNames() const;

    void ForceStop(bool bStopAssetBundleManager);
    void ForceStart();
    bool IsCompletelyStopped() const;

    // Records.
    std::shared_ptr<Tournament> CreateTournament(const TournamentReceivedData_Tournament& record,
                                                 bool bFromLocalData, bool bAddInTournamentsList);
    void OnTournamentCompleted(Tournament* pTournament);
    TournamentRMSData PrepareForSave() const;
    void LoadSelectedTournamentFromSave(const TournamentRMSData& pRMSData);
    static std::string GetTournamentObjectiveTxt(const TournamentData* pTournament);
    // The objective's menu sprite name from the registry's list; empty for
    // no data, no list or no row.
    static std::string GetTournamentObjectiveSprite(const TournamentData* pTournament);

    // The list exchange's outcome; on OK `body` is the answer's text.
    void OnTournamentsAnswer(ETournamentsAnswer eAnswer, std::string_view body);

    std::int64_t LastTimeChecked() const { return m_nLastTimeChecked; }
    TransitionFromPage TransitionPage() const { return m_pTransitionFromPage; }
    bool LoadedFromSave() const { return bLoadedFromSave; }
    bool PreparePlay() const { return m_bPreparePlay; }

    // The error popup's state, set before the popup is opened.
    static inline TournamentsErrorsPopupState s_eErrorsPopupState =
        TournamentsErrorsPopupState::NONE;
    // Raised by RefreshUI for the tournament screens to redraw.
    static inline bool s_bRefreshUI = false;

    void DumpState(nlohmann::json& out) const;

private:
    void DebugLog(std::string_view debugText) const;
    void OpenScreen(EMenuScreenType screen) const;
    void ShowErrorPopup(TournamentsErrorsPopupState popupState) const;
    void ClearPendingPlay();

    // Entry and frame steps.
    void OnWaitingForLoadFromSave();
    void OnCheckingWhatHasBeenLoadedFromSave();
    void OnIdle();
    void OnStopped();
    void OnGetTournamentsData();
    void OnGetTournamentsDataError();
    void OnEnterWaitingForAssetBundlesManager();
    void OnBundleCheck();
    void OnEnterDownloadTournamentResources();
    void OnDownloadStep();
    void OnEnterOnPlay();
    // Queues the tournament's download when it needs one, else loads its maze.
    void QueueOrLoad(Tournament* pTournament);
    Tournament* FindListed(int nTid) const;
    void TakeNextTIDToDownload();

    bool m_bStopManager = false;
    std::vector<std::shared_ptr<Tournament>> m_aTournaments;
    bool bLoadedFromSave = false;
    std::shared_ptr<Tournament> m_pSelectedTournament;
    TournamentPlayFrom m_pTournamentPlayFrom = TournamentPlayFrom::NONE;
    bool m_bPreparePlay = false;
    TournamentManagerState state = TournamentManagerState::INIT;
    std::vector<int> m_arrTIDsToDownloadResources;
    int m_nCurrentTIDToDownloadResources = -1;
    std::int64_t m_nLastTimeChecked = -1;
    TransitionFromPage m_pTransitionFromPage = TransitionFromPage::NONE;
};

// The manager's scene object.
class TournamentManagerObject : public kiln::Component, public kiln::StateDumper {
    KILN_COMPONENT(TournamentManagerObject);

public:
    void OnCreated() override;
    void OnDestroyed() override;
    void Tick() override;
    void DumpState(nlohmann::json& out) const override;

    // Forgets the registered object; for tests.
    static void ResetForTests() { s_instance.Reset(); }

private:
    bool duplicate_ = false;
    static inline kiln::Handle<TournamentManagerObject> s_instance;
};

void RegisterTournamentTypes();

}  // namespace nomzo
