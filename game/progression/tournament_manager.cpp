/*
 * Drives tournaments through a state machine that fetches the list, matches it against the asset
 * bundles, downloads what is missing and readies a chosen tournament for the round launcher.
 * SetState runs the entry step of the new state at once, and that step may change the state again;
 * Tick polls the states that wait for something. Backend records and the round save both pass
 * through CreateTournament. IDLE is the hub: fetches, downloads and plays start from it and come
 * back to it. The scene object at the end forwards its life cycle to the one manager instance.
 */
#include "game/progression/tournament_manager.h"

#include <algorithm>
#include <utility>

#include "game/core/audio/specific_audio_manager.h"
#include "game/core/base/time_manager.h"
#include "game/core/base/zk_debug.h"
#include "game/core/bundles/ab_game.h"
#include "game/core/data/editor_data.h"
#include "game/core/data/global_data_manager.h"
#include "game/core/device/app_info.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_manager.h"
#include "game/online/request_manager.h"
#include "game/progression/economy_manager.h"
#include "game/progression/list_caps.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/tournament_boards.h"
#include "kiln/bundle/data_asset.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/core/service_slot.h"
#include "kiln/data/record.h"
#include "kiln/services/log.h"

namespace nomzo {

using State = TournamentManagerState;

KILN_REGISTER_COMPONENT(TournamentManagerObject, kiln::Component) {}

void RegisterTournamentTypes() {
    kiln::RegisterComponents<TournamentManagerObject>();
}

namespace {

// A function-local static, so the instance does not depend on the start-up order of other globals.
// Both Instance and ResetForTests work on this one slot.
std::unique_ptr<TournamentManager>& Slot() {
    static std::unique_ptr<TournamentManager> instance;
    return instance;
}

bool Online() {
    return AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE);
}

// The bundle manager when it may take game-side work. Before its list is
// loaded it would call every bundle missing, so it counts as busy.
AssetBundlesManager* IdleBundles() {
    AssetBundlesManager* bundles = AssetBundlesManager::Instance();
    if (bundles == nullptr || !bundles->IsReadyToUse() ||
        bundles->GetGameState() != ABGameStates::ABG_IDLE || bundles->NeedToUpdateResourcesList()) {
        return nullptr;
    }
    return bundles;
}

// The key under which the loading display is raised and taken down. The calls here that add or
// remove it must name the same reason, or the display would stay up after a download.
constexpr ELoadingObjType kDownloadReason =
    ELoadingObjType::TOURNAMENT_MANAGER__TOURNAMENT_DOWNLOAD;

}  // namespace

// Built at the first call. A reference kept across ResetForTests dangles, since the next call
// builds a new manager.
TournamentManager& TournamentManager::Instance() {
    if (!Slot()) Slot() = std::make_unique<TournamentManager>();
    return *Slot();
}

// The popup state and the refresh flag are statics, so they outlive the instance and need their
// own reset.
void TournamentManager::ResetForTests() {
    Slot().reset();
    TournamentManagerObject::ResetForTests();
    s_eErrorsPopupState = TournamentsErrorsPopupState::NONE;
    s_bRefreshUI = false;
}

// Callers build the text before this check, so its cost is paid even with the logs off.
void TournamentManager::DebugLog(std::string_view debugText) const {
    if (ZkDebug::enableAllLogs && enableDebug) kiln::Log::Debug("{}", debugText);
}

void TournamentManager::OpenScreen(EMenuScreenType screen) const {
    MenuManager* menus = MenuManager::Instance();
    if (menus == nullptr) return;
    // The main menu is the hub: it opens with a fresh stack.
    const bool keepStack = screen != EMenuScreenType::MENU_SCREEN_MAIN;
    menus->SetNextScreen(screen, keepStack, true);
}

// The popup state is stored before the screen is asked for, so it is in place when the popup
// opens. It is stored even when there is no menu manager.
void TournamentManager::ShowErrorPopup(TournamentsErrorsPopupState popupState) const {
    s_eErrorsPopupState = popupState;
    // A popup: the screen below stays in sight.
    if (MenuManager* menus = MenuManager::Instance()) {
        menus->SetNextScreen(EMenuScreenType::MENU_POPUP_TOURNAMENTS_ERRORS, true, false);
    }
}

// Must run before a return to IDLE that gives up a play: OnIdle acts on a pending play as soon as
// IDLE is entered.
void TournamentManager::ClearPendingPlay() {
    m_pTournamentPlayFrom = TournamentPlayFrom::NONE;
    m_bPreparePlay = false;
}

// Life cycle --------------------------------------------------------------------------

void TournamentManager::OnCreated() {
    // The manager outlives its scene object, so this can run again on used state. With
    // bLoadedFromSave already set, INIT passes straight on to the check of the saved tournament.
    m_bStopManager = false;
    SetState(State::INIT);
}

// Entry steps run inside this call and may call it again. With the save loaded and nothing
// selected, one SetState(INIT) runs through both start-up states and ends in IDLE or beyond. Code
// that follows a SetState call must therefore not assume that the state it asked for is still
// current.
void TournamentManager::SetState(State newTournamentManagerState) {
    DebugLog("TournamentManager:SetState(=== " + std::string(kiln::EnumName(state)) +
             " === -> === " + std::string(kiln::EnumName(newTournamentManagerState)) + " ===)");
    state = newTournamentManagerState;
    switch (state) {
        case State::INIT:
            SetState(State::WAITING_FOR_LOAD_FROM_SAVE);
            break;
        case State::WAITING_FOR_LOAD_FROM_SAVE:
            if (bLoadedFromSave) SetState(State::CHECKING_WHAT_HAS_BEEN_LOADED_FROM_SAVE);
            break;
        case State::CHECKING_WHAT_HAS_BEEN_LOADED_FROM_SAVE:
            OnCheckingWhatHasBeenLoadedFromSave();
            break;
        case State::IDLE:
            // A stop asked for while the manager was busy elsewhere takes effect here, as IDLE is
            // entered and before OnIdle could start new work.
            if (m_bStopManager) {
                SetState(State::STOPPED);
            } else {
                OnIdle();
            }
            break;
        case State::STOPPED:
            OnStopped();
            break;
        case State::GET_TOURNAMENTS_DATA:
            OnGetTournamentsData();
            break;
        case State::GET_TOURNAMENTS_DATA_ERROR:
            OnGetTournamentsDataError();
            break;
        case State::WAITING_FOR_ASSET_BUNDLES_MANAGER:
            OnEnterWaitingForAssetBundlesManager();
            break;
        case State::DOWNLOAD_TOURNAMENT_RESOURCES:
            OnEnterDownloadTournamentResources();
            break;
        case State::ON_PLAY:
            OnEnterOnPlay();
            break;
    }
}

// The states without a case wait for a call from outside: the backend's answer for
// GET_TOURNAMENTS_DATA, ForceStart for STOPPED, and the page that starts the round for ON_PLAY.
void TournamentManager::Tick() {
    switch (state) {
        case State::WAITING_FOR_LOAD_FROM_SAVE:
            OnWaitingForLoadFromSave();
            break;
        case State::CHECKING_WHAT_HAS_BEEN_LOADED_FROM_SAVE:
            OnCheckingWhatHasBeenLoadedFromSave();
            break;
        case State::IDLE:
            OnIdle();
            break;
        case State::WAITING_FOR_ASSET_BUNDLES_MANAGER:
            OnBundleCheck();
            break;
        case State::DOWNLOAD_TOURNAMENT_RESOURCES:
            // The player may choose to play after the download has begun, so the pending play is
            // looked at on each tick and not just on entry.
            if (m_pTournamentPlayFrom != TournamentPlayFrom::NONE) {
                LoadingManager::Instance().AddLoading(kDownloadReason);
            }
            OnDownloadStep();
            break;
        default:
            break;
    }
}

// Start-up waits here until the round save has handed over its tournament or, failing that, until
// the player's progress data exists. The flag then stays set, so a later INIT does not wait again.
void TournamentManager::OnWaitingForLoadFromSave() {
    if (!bLoadedFromSave) {
        if (PlayerProgressManager::Data() == nullptr) return;
        const TournamentRoundPort& port = TournamentRoundPort::Get();
        if (port.isInGameplay) {
            port.isInGameplay();
        }
        // The round save's load hands its tournament over; without a round
        // there is nothing to hand.
        bLoadedFromSave = true;
    }
    SetState(State::CHECKING_WHAT_HAS_BEEN_LOADED_FROM_SAVE);
}

// Decides whether the tournament from the save can still be played. It can if its maze loads;
// otherwise the selection is dropped, and a saved round that belongs to a tournament is discarded
// with it, since it could not go on without the maze. Both outcomes lead to IDLE.
void TournamentManager::OnCheckingWhatHasBeenLoadedFromSave() {
    Tournament* saved = m_pSelectedTournament.get();
    const char* problem = "something null";
    if (saved && saved->TournamentResources && !saved->TournamentResources->game.empty()) {
        AssetBundlesManager* bundles = AssetBundlesManager::Instance();
        // The state stays as it is, so Tick repeats the check until the bundle manager is free.
        // Going on now would count a maze that merely cannot be loaded yet as broken and discard
        // the round.
        if (bundles == nullptr || !bundles->IsReadyToUse() ||
            bundles->GetGameState() != ABGameStates::ABG_IDLE) {
            return;
        }
        LoadTournamentResources(saved);
        if (saved->TournamentMaze) {
            SetState(State::IDLE);
            return;
        }
        problem = "broken resources";
    }
    DebugLog(
        std::string("TournamentManager:OnCheckingWhatHasBeenLoadedFromSave: reset gameplay (") +
        problem + ")");
    m_pSelectedTournament.reset();
    const TournamentRoundPort& port = TournamentRoundPort::Get();
    if (port.isTournamentGameInProgress && port.isTournamentGameInProgress() &&
        port.discardSavedRound) {
        port.discardSavedRound();
    }
    SetState(State::IDLE);
}

void TournamentManager::OnStopped() {
    m_pTransitionFromPage = TransitionFromPage::NONE;
    ClearTIDsToDownload(true);
}

// The list -----------------------------------------------------------------------------

bool TournamentManager::NeedToCheckTournaments() {
    // Zero or less marks the list as due at once. Other methods write -1 to force a fetch.
    if (m_nLastTimeChecked <= 0) return true;
    const std::int64_t now = TimeManager::EpochTime();
    // The second test covers a device clock that was set back: without it, a last check far in the
    // future would hold off fetches until the clock caught up.
    if (now - m_nLastTimeChecked > m_nMinCheckInterval ||
        m_nLastTimeChecked - now > m_nMinCheckInterval) {
        m_nLastTimeChecked = -1;
        return true;
    }
    return false;
}

// Called with a page when the player heads for the tournaments, and with NONE for a plain check of
// whether the list is due. A page cancels a pending play and leaves ON_PLAY first, because a fetch
// can start from IDLE alone. With NONE, a pending play ends the call before a fetch could replace
// the list under it.
void TournamentManager::CheckTournaments(TransitionFromPage eFromPage) {
    m_pTransitionFromPage = eFromPage;
    if (eFromPage != TransitionFromPage::NONE) {
        ClearPendingPlay();
        if (state == State::ON_PLAY) SetState(State::IDLE);
        if (m_aTournaments.empty()) m_nLastTimeChecked = -1;
    }
    if (m_pTournamentPlayFrom != TournamentPlayFrom::NONE) return;
    bool fetchRoutes = false;
    // From the main menu without a list or a connection there is nothing to show yet, so the
    // result of the fetch picks the screen: the tournament screen on success, an error popup on
    // failure. In the other cases the screen opens below without waiting for the answer.
    if (m_pTransitionFromPage == TransitionFromPage::MAIN_MENU &&
        (m_aTournaments.empty() || !Online())) {
        m_nLastTimeChecked = -1;
        fetchRoutes = true;
    }
    if (state == State::IDLE && NeedToCheckTournaments()) SetState(State::GET_TOURNAMENTS_DATA);
    // The page is read again because the fetch may already have failed inside SetState. The error
    // step has then opened its own screen or popup and set the page to NONE, and a second screen
    // must not follow.
    if (fetchRoutes || m_pTransitionFromPage == TransitionFromPage::NONE) return;
    m_pTransitionFromPage = TransitionFromPage::NONE;
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
        audio->StopScoreLoop();
    }
    OpenScreen(Online() ? EMenuScreenType::MENU_SCREEN_TOURNAMENTS
                        : EMenuScreenType::MENU_SCREEN_MAIN);
}

void TournamentManager::OnGetTournamentsData() {
    ClearTIDsToDownload(true);
    // Suppose the normal interval is 900 and the one after a failure 100. At 5000 the time is set
    // to 4200, so NeedToCheckTournaments turns true once the clock passes 5100. The first branch
    // keeps a very small clock value from giving a negative time, which would read as due at once.
    const std::int64_t now = TimeManager::EpochTime();
    // A failed fetch is thus due again 100 s after it began; a good answer
    // sets the time to its own arrival.
    m_nLastTimeChecked = now < m_nMinCheckInterval - m_nMinCheckIntervalIfFailed
                             ? now
                             : now - (m_nMinCheckInterval - m_nMinCheckIntervalIfFailed);
    RequestManager* requests = RequestManager::Instance();
    if (requests == nullptr) {
        // No backend to ask: the fetch failed.
        SetState(State::GET_TOURNAMENTS_DATA_ERROR);
        return;
    }
    requests->Request_Tournament_Get([](ETournamentsAnswer eAnswer, std::string_view body) {
        TournamentManager::Instance().OnTournamentsAnswer(eAnswer, body);
    });
}

void TournamentManager::OnTournamentsAnswer(ETournamentsAnswer eAnswer, std::string_view body) {
    if (eAnswer == ETournamentsAnswer::KILLED) {
        // The exchange was cut off (a stop or a pause): nothing arrived, so
        // the list is due at once. Only a manager still waiting for this
        // answer moves; a stopped one stays stopped.
        if (state != State::GET_TOURNAMENTS_DATA) return;
        m_nLastTimeChecked = -1;
        m_pTransitionFromPage = TransitionFromPage::NONE;
        SetState(State::IDLE);
        return;
    }
    if (eAnswer != ETournamentsAnswer::OK) {
        SetState(State::GET_TOURNAMENTS_DATA_ERROR);
        return;
    }
    // Read first: an unreadable answer keeps the list the player already has.
    TournamentsReceivedContent content;
    try {
        content = kiln::ReadRecord<TournamentsReceivedContent>(body);
    } catch (const std::exception& e) {
        kiln::Log::Error("Error parsing response for tournaments API Call - exception: {}",
                         e.what());
        SetState(State::GET_TOURNAMENTS_DATA_ERROR);
        return;
    }
    // The limits are applied before anything is built, so the list and the boards get the
    // shortened records.
    list_caps::KeepFirst(content.tournaments, list_caps::kTournaments, "tournaments answer");
    for (TournamentReceivedData_Tournament& record : content.tournaments) {
        list_caps::CapText(record.name, "tournaments answer: a name");
    }
    DeleteTournaments();
    // The answer's bundles go in before the tournaments are built, because CreateTournament looks
    // up the bundle of each reward tier by id and leaves out a tier whose bundle it cannot find.
    if (EconomyManager* economy = EconomyManager::Instance()) {
        economy->AddOrRefreshItemBundles(&content.itemBundles);
    }
    for (const TournamentReceivedData_Tournament& record : content.tournaments) {
        CreateTournament(record, false, true);
    }
    DebugLog("TournamentManager: === TournamentsReceivedContent === :\n" + std::string(body));
    SetState(State::WAITING_FOR_ASSET_BUNDLES_MANAGER);
}

void TournamentManager::OnGetTournamentsDataError() {
    // The page is still PAUSE or RESULTS here when the fetch failed within CheckTournaments
    // itself. After a later failure the page is already NONE, as the screen was opened without
    // waiting, and the error passes silently.
    switch (m_pTransitionFromPage) {
        case TransitionFromPage::PAUSE:
        case TransitionFromPage::RESULTS:
            OpenScreen(Online() ? EMenuScreenType::MENU_SCREEN_TOURNAMENTS
                                : EMenuScreenType::MENU_SCREEN_MAIN);
            break;
        case TransitionFromPage::MAIN_MENU:
            ShowErrorPopup(
                Online() ? TournamentsErrorsPopupState::GOTO_TOURNAMENT_MENU___ERROR_GET_TOURNAMENTS
                         : TournamentsErrorsPopupState::GOTO_TOURNAMENT_MENU___NO_INTERNET);
            break;
        default:
            break;
    }
    m_pTransitionFromPage = TransitionFromPage::NONE;
    SetState(State::IDLE);
}

// Gives the first listed match or null. The pointer is borrowed from the list and holds while the
// tournament stays listed or selected.
Tournament* TournamentManager::GetTournamentBySlot(int nSlot) {
    for (const auto& t : m_aTournaments) {
        if (t->TournamentData_ && t->TournamentData_->Slot == nSlot) return t.get();
    }
    return nullptr;
}

// Searches the list and not the selection, so a selected tournament that is no longer listed gives
// null.
Tournament* TournamentManager::FindListed(int nTid) const {
    for (const auto& t : m_aTournaments) {
        if (t->TournamentData_ && t->TournamentData_->Tid == nTid) return t.get();
    }
    return nullptr;
}

// Bundles ------------------------------------------------------------------------------

void TournamentManager::AddTIDToDownloadList(int nTID) {
    // A tid waits in the queue once, at its first place, however often it is added.
    if (std::find(m_arrTIDsToDownloadResources.begin(), m_arrTIDsToDownloadResources.end(), nTID) ==
        m_arrTIDsToDownloadResources.end()) {
        m_arrTIDsToDownloadResources.push_back(nTID);
    }
}

// The queue must not be empty; both callers test that first. With 7 and 9 queued, 7 becomes
// current and 9 stays.
void TournamentManager::TakeNextTIDToDownload() {
    // The head leaves the queue as it becomes current: a finished download
    // must not start again, and the next one must get its turn.
    m_nCurrentTIDToDownloadResources = m_arrTIDsToDownloadResources.front();
    m_arrTIDsToDownloadResources.erase(m_arrTIDsToDownloadResources.begin());
}

void TournamentManager::ClearTIDsToDownload(bool bClearCurrentTID) {
    m_arrTIDsToDownloadResources.clear();
    if (bClearCurrentTID) m_nCurrentTIDToDownloadResources = -1;
}

bool TournamentManager::AreTournamentResourcesAvailable(const Tournament* pTournament,
                                                        bool bCheckAvailability) {
    if (pTournament == nullptr || !pTournament->TournamentResources ||
        pTournament->TournamentResources->game.empty()) {
        return false;
    }
    AssetBundlesManager* bundles = AssetBundlesManager::Instance();
    return bundles != nullptr &&
           bundles->AreGameResourcesOK(&*pTournament->TournamentResources, bCheckAvailability);
}

bool TournamentManager::NeedToDownloadResources(const Tournament* pTournament) {
    AssetBundlesManager* bundles = AssetBundlesManager::Instance();
    if (bundles == nullptr || pTournament == nullptr || !pTournament->TournamentResources) {
        return false;
    }
    const auto missing = bundles->GetGameResourcesToDownload(&*pTournament->TournamentResources);
    return missing && !missing->empty();
}

// Can be called repeatedly: a loaded maze is kept. The maze stays null when the bundles are not
// there or the load gives nothing, so callers that need it test it afterwards. The asset inside
// the game bundle bears the bundle's own name, hence the same string twice.
void TournamentManager::LoadTournamentResources(Tournament* pTournament) {
    if (pTournament == nullptr || pTournament->TournamentMaze) return;
    if (!AreTournamentResourcesAvailable(pTournament, false)) return;
    AssetBundlesManager* bundles = AssetBundlesManager::Instance();
    const std::string& game = pTournament->TournamentResources->game;
    pTournament->TournamentMaze = bundles->LoadAsset<kiln::DataAsset>(game, game);
}

// Puts a tournament on one of two ways: into the download queue if bundles are missing, otherwise
// straight to loading its maze. Nothing is downloaded here; the queue is worked off from
// OnBundleCheck and OnIdle.
void TournamentManager::QueueOrLoad(Tournament* pTournament) {
    if (pTournament == nullptr || !pTournament->TournamentData_) return;
    if (NeedToDownloadResources(pTournament)) {
        AddTIDToDownloadList(pTournament->TournamentData_->Tid);
    } else {
        LoadTournamentResources(pTournament);
    }
}

void TournamentManager::RefreshUI() {
    s_bRefreshUI = true;
}

// Gives one name per listed tournament in list order, with an empty string for one without
// resources. The selected tournament adds its own name at the end unless that is already present.
std::vector<std::string> TournamentManager::GetTournamentsResNames() const {
    std::vector<std::string> names;
    for (const auto& t : m_aTournaments) {
        names.push_back(t->TournamentResources ? t->TournamentResources->game : std::string());
    }
    if (m_pSelectedTournament && m_pSelectedTournament->TournamentResources) {
        const std::string& game = m_pSelectedTournament->TournamentResources->game;
        if (std::find(names.begin(), names.end(), game) == names.end()) names.push_back(game);
    }
    return names;
}

void TournamentManager::OnEnterWaitingForAssetBundlesManager() {
    m_nLastTimeChecked = TimeManager::EpochTime();
    // The success end of the main menu's route: CheckTournaments left the page set and the screen
    // closed until the list had arrived.
    if (m_pTransitionFromPage == TransitionFromPage::MAIN_MENU) {
        m_pTransitionFromPage = TransitionFromPage::NONE;
        OpenScreen(EMenuScreenType::MENU_SCREEN_TOURNAMENTS);
    }
    OnBundleCheck();
}

void TournamentManager::OnBundleCheck() {
    // Tick tries again until the bundle manager is idle and its list is loaded. Judging the
    // tournaments earlier would remove ones whose bundles are merely unknown so far.
    if (IdleBundles() == nullptr) return;
    std::erase_if(m_aTournaments, [this](const std::shared_ptr<Tournament>& t) {
        return !AreTournamentResourcesAvailable(t.get(), false);
    });
    if (m_pSelectedTournament && m_pSelectedTournament->TournamentData_) {
        const int tid = m_pSelectedTournament->TournamentData_->Tid;
        std::shared_ptr<Tournament> listed;
        for (const auto& t : m_aTournaments) {
            if (t->TournamentData_ && t->TournamentData_->Tid == tid) {
                listed = t;
                break;
            }
        }
        // After a fetch the list holds new objects, while the selection may still point to the old
        // one with the same tid. Taking the listed object makes both share one maze and one
        // Expired flag.
        if (listed) {
            m_pSelectedTournament = listed;
        } else {
            QueueOrLoad(m_pSelectedTournament.get());
        }
    } else {
        m_pSelectedTournament.reset();
    }
    for (const auto& t : m_aTournaments) QueueOrLoad(t.get());
    // SetState may run through the whole queue before it returns, so the refresh comes last and
    // covers the outcome.
    m_nCurrentTIDToDownloadResources = -1;
    if (!m_arrTIDsToDownloadResources.empty()) {
        TakeNextTIDToDownload();
        SetState(State::DOWNLOAD_TOURNAMENT_RESOURCES);
    } else {
        SetState(State::IDLE);
    }
    RefreshUI();
}

void TournamentManager::OnEnterDownloadTournamentResources() {
    Tournament* t = FindListed(m_nCurrentTIDToDownloadResources);
    AssetBundlesManager* bundles = AssetBundlesManager::Instance();
    // The tournament may have left the list since it was queued. The loading display is taken down
    // on this way out too, or it would stay up with no download behind it.
    if (t == nullptr || bundles == nullptr || !t->TournamentResources) {
        LoadingManager::Instance().RemoveLoading(kDownloadReason);
        SetState(State::IDLE);
        return;
    }
    bundles->DownloadGameResources(bundles->GetGameResourcesToDownload(&*t->TournamentResources));
    if (m_pTournamentPlayFrom != TournamentPlayFrom::NONE) {
        LoadingManager::Instance().AddLoading(kDownloadReason);
    }
    // If the bundle manager did not go into its download state, the step ends within this same
    // call instead of waiting for a tick.
    OnDownloadStep();
}

// Ends as soon as the bundle manager is no longer downloading, whether the download worked or not.
// LoadTournamentResources checks the bundles itself, so after a failure the maze just stays null.
// IDLE then takes the next tid from the queue.
void TournamentManager::OnDownloadStep() {
    AssetBundlesManager* bundles = AssetBundlesManager::Instance();
    if (bundles == nullptr || bundles->GetGameState() == ABGameStates::DOWNLOAD_GAME) return;
    if (Tournament* t = FindListed(m_nCurrentTIDToDownloadResources)) {
        LoadTournamentResources(t);
        RefreshUI();
    }
    LoadingManager::Instance().RemoveLoading(kDownloadReason);
    SetState(State::IDLE);
}

// Idle and play ----------------------------------------------------------------------

void TournamentManager::OnIdle() {
    const std::int64_t now = TimeManager::EpochTime();
    bool expiredNow = false;
    // A tournament already marked as expired is passed over, so an ending forces one new fetch.
    // Counting it at each tick would set the last check back to -1 again and again and make the
    // list permanently due.
    for (const auto& t : m_aTournaments) {
        if (!t->Expired && t->CheckIfHasEpired(now)) expiredNow = true;
    }
    if (expiredNow) m_nLastTimeChecked = -1;
    const bool playPending = m_pTournamentPlayFrom != TournamentPlayFrom::NONE;
    // An ended tournament or a pending play empties the queue, so that what the player chose does
    // not wait behind other downloads.
    if (expiredNow || playPending) {
        ClearTIDsToDownload(true);
        // m_bPreparePlay allows one attempt per play. If bundles are missing, the tid is queued,
        // downloaded, and IDLE is entered again; the flag is now set, so nothing is queued anew
        // and ON_PLAY follows. Without it, a failing download would repeat for ever. A missing or
        // ended selection skips the preparation and goes to ON_PLAY, which shows the error.
        if (playPending && !m_bPreparePlay) {
            Tournament* selected = m_pSelectedTournament.get();
            if (selected == nullptr || selected->Expired) {
                m_bPreparePlay = true;
            } else if (IdleBundles() != nullptr) {
                if (AreTournamentResourcesAvailable(selected, false)) QueueOrLoad(selected);
                m_bPreparePlay = true;
            }
        }
    }
    AssetBundlesManager* bundles = AssetBundlesManager::Instance();
    if (!m_arrTIDsToDownloadResources.empty() && bundles != nullptr &&
        bundles->GetGameState() != ABGameStates::DOWNLOAD_GAME) {
        TakeNextTIDToDownload();
        SetState(State::DOWNLOAD_TOURNAMENT_RESOURCES);
        return;
    }
    if (playPending && m_bPreparePlay) SetState(State::ON_PLAY);
}

// On success the state stays ON_PLAY until the page that asked sees it through
// StartSpecificPlayAction and calls StartPlay. On failure the pending play is cleared before IDLE
// is entered: OnIdle would otherwise find it prepared and enter ON_PLAY again, without end.
void TournamentManager::OnEnterOnPlay() {
    Tournament* selected = m_pSelectedTournament.get();
    if (selected != nullptr && !selected->CheckIfHasEpired(TimeManager::EpochTime())) {
        if (AreTournamentResourcesAvailable(selected, true)) {
            LoadTournamentResources(selected);
            return;
        }
        ClearPendingPlay();
        SetState(State::IDLE);
        ShowErrorPopup(Online() ? TournamentsErrorsPopupState::PLAY_TOURNAMENT___ERROR_GET_RESOURCES
                                : TournamentsErrorsPopupState::PLAY_TOURNAMENT___NO_INTERNET);
        return;
    }
    ClearPendingPlay();
    SetState(State::IDLE);
    ShowErrorPopup(TournamentsErrorsPopupState::PLAY_TOURNAMENT___ERROR_EXPIRED);
}

// The manager shares ownership, so the selection outlives its removal from the list. A null
// pointer clears it.
void TournamentManager::SelectTournament(std::shared_ptr<Tournament> pSelectedTournament) {
    m_pSelectedTournament = std::move(pSelectedTournament);
}

void TournamentManager::SetTournamentPlayFrom(TournamentPlayFrom pTournamentPlayFrom) {
    m_pTournamentPlayFrom = pTournamentPlayFrom;
    m_bPreparePlay = false;
}

// Polled by the pages. Comparing the origin lets just the page where the play was chosen react.
bool TournamentManager::StartSpecificPlayAction(TournamentPlayFrom pTournamentPlayFrom) const {
    return state == State::ON_PLAY && m_pTournamentPlayFrom == pTournamentPlayFrom;
}

void TournamentManager::ResetOnPlay() {
    ClearPendingPlay();
    if (state == State::ON_PLAY) SetState(State::IDLE);
}

// The pending play is cleared and ON_PLAY left before the launch, so a page that polls
// StartSpecificPlayAction does not start the round a second time.
void TournamentManager::StartPlay() {
    ClearPendingPlay();
    if (state == State::ON_PLAY) SetState(State::IDLE);
    const TournamentData* data =
        m_pSelectedTournament ? m_pSelectedTournament->GetTournamentData() : nullptr;
    if (data == nullptr) return;
    const TournamentRoundPort& port = TournamentRoundPort::Get();
    if (!port.startGame) {
        kiln::Log::Error("TournamentManager: no round launcher to start tournament {}", data->Tid);
        return;
    }
    MenuManager* menus = MenuManager::Instance();
    port.startGame(menus ? menus->GetCurrentScreenType() : EMenuScreenType::MENU_SCREEN_NONE,
                   data->Tid, data->DifficultyType);
}

// Stop and start -----------------------------------------------------------------------

void TournamentManager::ForceStop(bool bStopAssetBundleManager) {
    // Set before the state changes, because SetState(IDLE) reads it and goes on to STOPPED. States
    // with a value below IDLE are left to finish and stop when they reach it, so the order of the
    // enum's values matters here.
    m_bStopManager = true;
    ClearPendingPlay();
    if (state == State::ON_PLAY) {
        SetState(State::IDLE);
    } else if (static_cast<int>(state) >= static_cast<int>(State::IDLE) &&
               state != State::STOPPED) {
        SetState(State::STOPPED);
    }
    if (bStopAssetBundleManager) {
        AssetBundlesManager* bundles = AssetBundlesManager::Instance();
        if (bundles != nullptr && bundles->GetGameState() != ABGameStates::STOPPED) {
            bundles->ForceStop();
        }
    }
    LoadingManager::Instance().RemoveLoading(kDownloadReason);
}

// The stop emptied the queue, so a stopped manager goes back through the bundle check, which fills
// it again from the list. If STOPPED was not reached yet, clearing the flag calls the stop off.
void TournamentManager::ForceStart() {
    m_bStopManager = false;
    if (state == State::STOPPED) SetState(State::WAITING_FOR_ASSET_BUNDLES_MANAGER);
}

bool TournamentManager::IsCompletelyStopped() const {
    if (state != State::STOPPED) return false;
    AssetBundlesManager* bundles = AssetBundlesManager::Instance();
    return bundles == nullptr || bundles->IsCompletelyStopped();
}

// Records ------------------------------------------------------------------------------

std::shared_ptr<Tournament> TournamentManager::CreateTournament(
    const TournamentReceivedData_Tournament& record, bool bFromLocalData,
    bool bAddInTournamentsList) {
    std::vector<TournamentReward> tiers;
    const ItemBundleManager* bundles = ItemBundleManager::Instance();
    for (const TournamentReceivedData_Reward& received : record.rewards) {
        const ItemBundleAggregator* bundle =
            bundles ? bundles->TryGetItemBundle(received.itemBundleId) : nullptr;
        // A tier without a known bundle has nothing to give and is left out, so the reward list
        // can be shorter than the record's.
        if (bundle == nullptr) continue;
        TournamentReward tier;
        tier.m_eRewardType = static_cast<ETournamentRewardType>(received.type);
        tier.m_nCap = received.cap;
        tier.m_pSafe.m_eType = static_cast<ESafeType>(bundle->type);
        for (const ItemAggregator& item : bundle->items) {
            if (item.type == EItemType::CURRENCY) tier.m_pSafe.AddRewardToList(ItemRandom(&item));
        }
        tiers.push_back(std::move(tier));
    }
    TournamentDataBuilder builder;
    builder.SetTid(record.tid)
        .SetName(record.name)
        .SetType(static_cast<ETournamentType>(record.objective))
        .SetDifficulty(static_cast<EDifficultyUIType>(record.difficulty))
        .SetSlot(record.slot)
        .SetIsCumulative(record.cumulative)
        .SetRemainingTime(record.remaining)
        .SetRewardList(std::move(tiers))
        .SetPrice(ItemSimple(EItemType::CURRENCY, record.price.type, record.price.amount))
        .SetCompleted(record.score.completed);

    auto tournament = std::make_shared<Tournament>();
    tournament->TournamentData_ = builder.Build();
    tournament->TournamentResources = record.resources;
    // Marks a tournament that has already ended as it is made, so OnIdle does not take it for a
    // fresh ending and ask for the list again.
    tournament->CheckIfHasEpired(TimeManager::EpochTime());
    // A tournament priced in another currency is not listed, but it is still returned and its
    // board registered.
    if (bAddInTournamentsList &&
        record.price.type == static_cast<int>(ECurrencyID::STAMINA_TOURNAMENT)) {
        m_aTournaments.push_back(tournament);
    }
    // The board is registered before its score is stored. A score from the save and one from the
    // backend go in by different calls, so the boards can tell a restored value from a synced one.
    TournamentBoards::RegisterBoard(record.tid, record.name, record.cumulative);
    const TournamentBoards::PlayerScore score{record.score.v, record.score.rank};
    if (bFromLocalData) {
        TournamentBoards::RestoreScore(record.tid, score);
    } else {
        TournamentBoards::StoreSyncedScore(record.tid, score);
    }
    return tournament;
}

// Builds new data from a copy of the old builder. SetRemainingTime is not called, so the builder's
// created time is not taken anew. The old data may be freed here, so a raw pointer obtained from
// GetTournamentData earlier must not be used afterwards.
void TournamentManager::OnTournamentCompleted(Tournament* pTournament) {
    if (pTournament == nullptr || !pTournament->TournamentData_) return;
    TournamentDataBuilder builder = pTournament->TournamentData_->GetBuilder();
    builder.SetCompleted(true);
    pTournament->TournamentData_ = builder.Build();
}

TournamentRMSData TournamentManager::PrepareForSave() const {
    TournamentRMSData record;
    const TournamentData* data =
        m_pSelectedTournament ? m_pSelectedTournament->GetTournamentData() : nullptr;
    const std::int64_t now = TimeManager::EpochTime();
    if (data != nullptr) {
        TournamentReceivedData_Tournament t;
        t.tid = data->Tid;
        t.name = data->Name;
        t.difficulty = static_cast<int>(data->DifficultyType);
        t.slot = data->Slot;
        t.objective = static_cast<int>(data->Type);
        t.cumulative = data->IsCumulative;
        // Stores what is left now and not the original span. Created at 1000 with 600 seconds and
        // saved at 1200, it gives 400. A tournament without an end stays at 0 or less, which keeps
        // that meaning.
        t.remaining = data->EndTime() - now;
        t.price.type = data->Price.id;
        t.price.amount = data->Price.amount;
        if (m_pSelectedTournament->TournamentResources) {
            t.resources = *m_pSelectedTournament->TournamentResources;
        }
        const auto score = TournamentBoards::FindScore(data->Tid);
        t.score.v = score ? score->score : 0;
        t.score.rank = score ? score->rank : -1;
        record.m_pTournament = std::move(t);
    }
    // Written together with the remaining time, since the load needs both to work out how long the
    // game was away.
    record.m_nLocalTimestamp = now;
    return record;
}

void TournamentManager::LoadSelectedTournamentFromSave(const TournamentRMSData& pRMSData) {
    if (pRMSData.m_pTournament) {
        TournamentReceivedData_Tournament saved = *pRMSData.m_pTournament;
        // Takes off the time that passed since the save. With 400 left at 1200, a load at 1500
        // gives 100. A load at 1700 would give -100, which would read as no end, so it becomes 1
        // and the tournament soon expires. A value of 0 or less is left untouched.
        if (saved.remaining > 0) {
            saved.remaining += pRMSData.m_nLocalTimestamp - TimeManager::EpochTime();
            if (saved.remaining <= 0) saved.remaining = 1;
        }
        // Kept out of the list, which the backend's answer fills. OnBundleCheck later swaps the
        // selection for the listed tournament with the same tid.
        m_pSelectedTournament = CreateTournament(saved, true, false);
    }
    // Set even when the save holds no tournament, because the start-up waits for this flag and not
    // for a selection.
    bLoadedFromSave = true;
}

std::string TournamentManager::GetTournamentObjectiveTxt(const TournamentData* pTournament) {
    if (pTournament == nullptr) return {};
    std::string_view key;
    switch (pTournament->Type) {
        case ETournamentType::TOURNAMENT_TYPE__GHOSTS:
            key = pTournament->IsCumulative ? "TOURNAMENTS_GOAL_GHOSTS_CUMULATIVE"
                                            : "TOURNAMENTS_GOAL_GHOSTS";
            break;
        case ETournamentType::TOURNAMENT_TYPE__FRUITS:
            key = pTournament->IsCumulative ? "TOURNAMENTS_GOAL_FRUITS_CUMULATIVE"
                                            : "TOURNAMENTS_GOAL_FRUITS";
            break;
        case ETournamentType::TOURNAMENT_TYPE__SCORE:
            key = "TOURNAMENTS_GOAL_SCORE";
            break;
        default:
            return {};
    }
    return GlobalTextsManager::TXT().GetString(key);
}

// The first row with the tournament's objective wins. A missing registry, table, tournament or row
// gives an empty name.
std::string TournamentManager::GetTournamentObjectiveSprite(const TournamentData* pTournament) {
    GlobalDataManager* registry = GlobalDataManager::Instance();
    EditorData* table = registry ? registry->tournamentTypesSpriteMenuAssocList.get() : nullptr;
    const auto* rows = table ? table->As<std::vector<TournamentTypeSpriteAssoc>>() : nullptr;
    if (pTournament == nullptr || rows == nullptr) return {};
    for (const TournamentTypeSpriteAssoc& row : *rows) {
        if (row.m_eType == pTournament->Type) return row.m_Sprite;
    }
    return {};
}

void TournamentManager::DumpState(nlohmann::json& out) const {
    out["state"] = std::string(kiln::EnumName(state));
    out["lastTimeChecked"] = m_nLastTimeChecked;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& t : m_aTournaments) {
        if (!t->TournamentData_) continue;
        list.push_back({{"tid", t->TournamentData_->Tid},
                        {"slot", t->TournamentData_->Slot},
                        {"expired", t->Expired},
                        {"mazeLoaded", t->TournamentMaze != nullptr}});
    }
    out["tournaments"] = std::move(list);
    const TournamentData* selected =
        m_pSelectedTournament ? m_pSelectedTournament->GetTournamentData() : nullptr;
    // -1 stands for no selection, and also for a selection without data.
    out["selectedTid"] = selected ? selected->Tid : -1;
}

// Scene object ------------------------------------------------------------------------

void TournamentManagerObject::OnCreated() {
    // A refused claim marks this object as a duplicate. Its later Tick and OnDestroyed then do
    // nothing, so the manager is not ticked twice and the first object's claim stays in place.
    if (!kiln::ClaimInstance(s_instance, this, kiln::Duplicate::DestroyObject)) {
        duplicate_ = true;
        return;
    }
    kiln::Engine::Get().DontDestroyOnLoad(&gameObject());
    TournamentManager::Instance().OnCreated();
}

// Gives up the claim but leaves the manager and its state alone, so a later object carries on with
// the same list and selection.
void TournamentManagerObject::OnDestroyed() {
    if (!duplicate_ && s_instance.Get() == this) s_instance.Reset();
}

void TournamentManagerObject::Tick() {
    if (!duplicate_) TournamentManager::Instance().Tick();
}

void TournamentManagerObject::DumpState(nlohmann::json& out) const {
    TournamentManager::Instance().DumpState(out);
}

}  // namespace nomzo
