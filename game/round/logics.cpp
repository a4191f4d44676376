/*
 * Runs one round from its template copy to its end. The first tick prepares the round's data and
 * starts the maze; the maze's ready signal then brings up the character, ghosts and objects. Tick
 * polls the maze, moves m_eManagersHaveBeenInitialized on to TYPE_ENABLE_UPDATE and from the next
 * frame steps the level manager. Statics hold the gameplay save and reach the shared round record,
 * so both outlive the round object and can be read without one. LoadRMS must have filled the save
 * before SaveRMS or the record getters do anything; a start step that fails hands the round to the
 * launcher to abandon.
 */
#include "game/round/logics.h"

#include "game/actors/ghosts/ghosts_manager.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/core/objects/object_pool_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_manager.h"
#include "game/progression/hats_globals_data.h"
#include "game/progression/player_progress_manager.h"
#include "game/round/hud/gameplay_input.h"
#include "game/round/hud/gameplay_ui.h"
#include "game/round/hud/text_ready.h"
#include "game/round/hud/ui_background.h"
#include "game/round/hud/ui_fruits.h"
#include "game/round/hud/ui_lifes.h"
#include "game/round/level_manager.h"
#include "game/round/logics_manager.h"
#include "game/round/rms_gameplay.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/model/round_access.h"
#include "kiln/core/engine.h"
#include "kiln/core/time.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Logics, ZkBehaviour) {
    KILN_FIELD(pGameplayUI);
    KILN_FIELD(m_pUILifesTemplate);
    KILN_FIELD(m_pUIFruitsTemplate);
    KILN_FIELD(m_pUITopBackgroundTemplate);
    KILN_FIELD(m_pUIBottomBackgroundTemplate);
    KILN_FIELD(m_pNomzoTemplate);
}

// The live round as the code below the round reaches it: the launcher's
// round object and the statics of Logics.
class LogicsLiveRound final : public round_access::LiveRound {
public:
    LogicsManager* Launcher() const override { return LogicsManager::Instance(); }
    Logics* RoundObject() const override { return LiveObject(); }
    StageMaze* Maze() const override { return Get(&Logics::GetStageMaze); }
    ObjectPoolManager* Pool() const override { return Get(&Logics::GetObjectPoolManager); }
    InteractiveManager* Objects() const override { return Get(&Logics::GetInteractiveManager); }
    Nomzo* GetNomzo() const override { return Get(&Logics::GetNomzo); }
    GhostsManager* Ghosts() const override { return Get(&Logics::GetGhostsManager); }
    LevelManager* Level() const override { return Get(&Logics::GetLevelManager); }
    RoundRules* Rules() const override { return Get(&Logics::GetRoundRules); }
    // Does nothing while the round has no interactive manager, which is the case until
    // InitManagers_Step2 has fetched it.
    void HideNestDoor() const override {
        if (InteractiveManager* objects = Objects()) objects->OnHideNestDoor();
    }
    bool IsInGameplay() const override { return Logics::IsInGameplay(); }
    bool LoadRoundDataFromRMS() const override { return Logics::LoadRoundDataFromRMS(); }
    NomzoRMSData* SavedNomzo() const override { return Logics::GetNomzoRMSDataFromRMS(); }
    GhostsManagerRMSData* SavedGhosts() const override {
        return Logics::GetGhostsManagerRMSDataFromRMS();
    }
    InteractiveManagerRMSData* SavedObjects() const override {
        return Logics::GetInteractiveManagerRMSDataFromRMS();
    }
    void SaveRound(bool bInGame) const override { Logics::SaveRMS(bInGame); }

private:
    // Looks the round up anew on each call and keeps no pointer. The result is null without a
    // launcher, without a round object, or while that manager has not been fetched yet; callers
    // must expect all three.
    template <typename T>
    static T* Get(T* (Logics::*getter)() const) {
        const Logics* logics = LiveObject();
        return logics ? (logics->*getter)() : nullptr;
    }
    static Logics* LiveObject() {
        LogicsManager* launcher = LogicsManager::Instance();
        return launcher ? launcher->GetLogics() : nullptr;
    }
};

namespace {

// A static inside a function is built on first use, so code that runs during static initialisation
// can reach it too. It holds null until LoadRMS fills it.
std::unique_ptr<RMSGameplay>& SaveSlot() {
    static std::unique_ptr<RMSGameplay> save;
    return save;
}

// Returns the record itself, not a copy: an assignment through it changes what the rest of the
// round reads.
RoundStaticRMSData& RoundSlot() {
    return round_access::RoundRecord();
}

// Installed with the round's code, before any round object exists.
[[maybe_unused]] const bool kLiveRoundInstalled = [] {
    // Static because its address is handed over and is used long after this lambda has returned.
    static const LogicsLiveRound round;
    round_access::InstallLiveRound(&round);
    return true;
}();

EHatType SelectedHat() {
    return RoundSlot().eSelectedHatType;
}

}  // namespace

// Constructor and destructor are defined here because destroying the unique_ptr member needs the
// full GameplayDataManager type.
Logics::Logics() = default;
Logics::~Logics() = default;

// --- Statics: the gameplay save and the round data ---------------------------

RMSGameplay* Logics::pRMSGameplay() {
    // Borrowed from the slot: null before the first LoadRMS, and dangling once
    // ResetStaticsForTests has run.
    return SaveSlot().get();
}
void Logics::SetRoundStaticRMSData(const RoundStaticRMSData& data) {
    RoundSlot() = data;
}

// Loads once per process; later calls return at the first line, so IsInGameplay and
// ResetGameplaySave can call it each time. Besides loading, it settles the last run's start
// payment and drops a saved round that must not be resumed.
void Logics::LoadRMS() {
    if (SaveSlot()) return;
    auto save = std::make_unique<RMSGameplay>();
    save->Load(true);
    // The slot is filled before the checks below, because they drop a round through SaveRMS, which
    // returns at once while the slot is empty.
    SaveSlot() = std::move(save);
    RMSGameplayData* data = SaveSlot()->pRMSData.get();
    // A round paid for is kept with its payment: a payment whose round never
    // reached this save goes back.
    PlayerProgressManager::LoadRMS();
    PlayerProgressManager::SettleStartPaymentOfLastRun(data != nullptr && data->IS_IN_GAMEPLAY);
    if (data != nullptr && data->IS_IN_GAMEPLAY) {
        const RMSPlayerProgressData* progress = PlayerProgressManager::Data();
        // Case: SaveRoundEndAndForgetRound wrote the progress with the mark set and the process
        // died before the round save was written. IS_IN_GAMEPLAY is then still true, and resuming
        // would let the same game end and be counted twice. SaveRMS(false) leaves the mark set;
        // the next save of a round in play clears it.
        if (progress != nullptr && progress->roundEndCounted_) {
            kiln::Log::Info("the saved round had ended and was counted: it is dropped");
            data->IS_IN_GAMEPLAY = false;
            RoundSlot() = RoundStaticRMSData{};
            SaveRMS(false);
            return;
        }
        // A record that cannot be a round of ours is dropped now, so a bad
        // save does not fail again at every start.
        if (auto checked = ValidateRestoredRound(*data); !checked) {
            // The maze is not built yet, so just the checks that need none are made here;
            // InitManagers_Step2 makes those against its tiles.
            kiln::Log::Warning("the saved round is dropped: {}", checked.error().Describe());
            data->IS_IN_GAMEPLAY = false;
            RoundSlot() = RoundStaticRMSData{};
            SaveRMS(false);
        }
    }
}

// Writes one flag to two places, IS_IN_GAMEPLAY in the save and bLoadRoundDataFromRMS in the round
// record, and LoadRoundDataFromRMS needs both. Without a loaded save it silently does nothing.
void Logics::SaveRMS(bool bInGame) {
    RMSGameplay* save = SaveSlot().get();
    if (save == nullptr || !save->pRMSData) return;
    // A round in play is a new one: the last game's end mark goes first, on
    // disk before this round is, so that a kill now drops no live round.
    RMSPlayerProgressData* progress = PlayerProgressManager::Data();
    if (bInGame && progress != nullptr && progress->roundEndCounted_) {
        progress->roundEndCounted_ = false;
        PlayerProgressManager::SaveRMS();
    }
    // Both flags are set before Save, so that the state in memory and the one being written agree.
    save->pRMSData->IS_IN_GAMEPLAY = bInGame;
    RoundSlot().bLoadRoundDataFromRMS = bInGame;
    // The round is on disk before its payment counts as spent on it.
    if (save->Save() && bInGame) PlayerProgressManager::SettleStartPayment(true);
}

// The record is cleared before the save is written. With bSaveRMS false the change stays in memory
// and IS_IN_GAMEPLAY keeps its value. With (false, true) the round is marked as over, but the game
// type, world and other round data stay readable.
void Logics::ResetGameplaySave(bool bResetRoundStaticRMSData, bool bSaveRMS) {
    LoadRMS();
    if (bResetRoundStaticRMSData) RoundSlot() = RoundStaticRMSData{};
    if (bSaveRMS) SaveRMS(false);
}

void Logics::SaveRoundEndAndForgetRound() {
    if (RMSPlayerProgressData* progress = PlayerProgressManager::Data()) {
        progress->roundEndCounted_ = true;
    }
    // This save must come first. In the other order, a kill in between would leave the round
    // forgotten and its grants unsaved.
    PlayerProgressManager::SaveRMS();
    ResetGameplaySave(false, true);
}

bool Logics::IsInGameplay() {
    LoadRMS();
    const RMSGameplay* save = SaveSlot().get();
    if (save == nullptr || !save->pRMSData) return false;
    return save->pRMSData->IS_IN_GAMEPLAY;
}

bool Logics::LoadRoundDataFromRMS() {
    // IsInGameplay stands first because it may load the save, which can replace the round data
    // that the second half reads.
    return IsInGameplay() && RoundSlot().bLoadRoundDataFromRMS;
}

// This getter and the three below point into the save object itself, so a write through them
// changes the save. They do not load it: before LoadRMS they return null.
LevelManagerRMSData* Logics::GetLevelManagerRMSDataFromRMS() {
    RMSGameplay* save = SaveSlot().get();
    return save && save->pRMSData ? &save->pRMSData->m_pLevelManagerRMSData : nullptr;
}
InteractiveManagerRMSData* Logics::GetInteractiveManagerRMSDataFromRMS() {
    RMSGameplay* save = SaveSlot().get();
    return save && save->pRMSData ? &save->pRMSData->m_pInteractiveManagerRMSData : nullptr;
}
NomzoRMSData* Logics::GetNomzoRMSDataFromRMS() {
    RMSGameplay* save = SaveSlot().get();
    return save && save->pRMSData ? &save->pRMSData->m_pNomzoRMSData : nullptr;
}
GhostsManagerRMSData* Logics::GetGhostsManagerRMSDataFromRMS() {
    RMSGameplay* save = SaveSlot().get();
    return save && save->pRMSData ? &save->pRMSData->m_pGhostsManagerRMSData : nullptr;
}

bool Logics::IsTutorialStage() {
    return round_access::IsTutorialStage();
}

bool Logics::IsFruitHighlightStage() {
    return round_access::IsFruitHighlightStage();
}

GameplayDataManager* Logics::GetGameplayDataManager() {
    // Asks the live round rather than GameplayDataManager::Current, so it gives null as soon as
    // the launcher has let go of its round.
    Logics* logics = round_access::RoundObject();
    return logics ? logics->m_pGameplayDataManager.get() : nullptr;
}

void Logics::ResetStaticsForTests() {
    // With the slot empty, the next LoadRMS reads the save from disk again.
    SaveSlot().reset();
    RoundSlot() = RoundStaticRMSData{};
}

// --- Instance -----------------------------------------------------------------

RoundRules* Logics::GetRoundRules() const {
    // The conversion to the base class needs LevelManager's full definition, which the header does
    // not include.
    return pLevelManager.Get();
}

bool Logics::AreManagersInitialized() const {
    return m_eManagersHaveBeenInitialized == EManagersHaveBeenInitializedType::TYPE_INITIALIZED ||
           m_eManagersHaveBeenInitialized == EManagersHaveBeenInitializedType::TYPE_ENABLE_UPDATE;
}

// Installs the process-wide hooks through which other code asks about the round. It runs before
// OnFirstTick, so the data manager is already current when InitManagers_Step1 prepares it.
void Logics::OnCreated() {
    ZkBehaviour::OnCreated();
    m_eManagersHaveBeenInitialized = EManagersHaveBeenInitializedType::TYPE_NOT_INITIALIZED;
    kiln::Time::SetTargetFrameRate(60);
    kiln::Time::SetTimeScale(1.0f);
    if (!m_pGameplayDataManager) m_pGameplayDataManager = std::make_unique<GameplayDataManager>();
    GameplayDataManager::SetCurrent(m_pGameplayDataManager.get());
    // The live character's record; the save's copy only before it exists
    // (it is written at saves and would lag the running stun).
    GameplayDataManager::SetZeusHatStunTimeSource([] {
        // The round is looked up at each call and not captured, so the source still works after
        // this object is gone: it then reads the saved record, and gives 0 without a save.
        const Logics* logics = round_access::RoundObject();
        if (const Nomzo* live = logics ? logics->GetNomzo() : nullptr) {
            return live->effectZeusHatStunTime();
        }
        const NomzoRMSData* nomzo = GetNomzoRMSDataFromRMS();
        return nomzo ? nomzo->m_fEffectZeusHatStunTime : 0.0f;
    });
    // A plain function that reads the round record when called, so it follows a hat chosen later.
    HatsGlobalsData::s_selectedHat = &SelectedHat;
    PlayerProgressManager::s_onIngameItemAdded = [](const ItemSimple& item) {
        LevelManager* level = CurrentLevelManager();
        if (level == nullptr) return;
        // A life item adds its amount in lives, a time item its amount in seconds: 10 of the
        // latter put 10.0f on the level timer. Other ids are ignored, and so is any item while
        // there is no level manager.
        if (item.id == static_cast<int>(EIngameItemID::LIFE)) {
            level->AddLifes(item.amount, false);
        } else if (item.id == static_cast<int>(EIngameItemID::TIME_SECONDS)) {
            level->AddTimeToTimedLevelTimer(static_cast<float>(item.amount));
        }
    };
}

void Logics::OnDestroyed() {
    // Cleared only while it still points to this round's manager; one set by a newer round object
    // is left in place.
    if (GameplayDataManager::Current() == m_pGameplayDataManager.get()) {
        GameplayDataManager::SetCurrent(nullptr);
    }
    // Without a round a life or time item has nowhere to go: the wallet
    // must say it gave nothing.
    PlayerProgressManager::s_onIngameItemAdded = nullptr;
}

void Logics::OnActivated() {
    ZkBehaviour::OnActivated();
    MenuManager* menus = MenuManager::Instance();
    // pStageMaze is filled by InitManagers_Step1, so an activation before that leaves the camera
    // alone.
    if ((menus == nullptr || !menus->m_bLoadAllScreensOnStart) && pStageMaze) {
        pStageMaze->SetCameraToViewMap();
    }
}

void Logics::OnFirstTick() {
    LoadRMS();
    // A resumed round skips this block and keeps its restored statistics and the hints it has
    // already shown.
    if (!IsInGameplay()) {
        RoundStaticRMSData& r = RoundSlot();
        // Hints start over only when the tutorial stage is played from round 0.
        if (r.nRoundToStart == 0 && IsTutorialStage()) {
            for (ETutorialType t : {ETutorialType::SAGA_LEVEL_1_V2_SWIPE_HINT,
                                    ETutorialType::SAGA_LEVEL_1_V2_LOSE_LIFE_HINT,
                                    ETutorialType::SAGA_LEVEL_1_V2_POWER_PELLET_HINT,
                                    ETutorialType::SAGA_LEVEL_1_V2_EAT_ALL_HINT,
                                    ETutorialType::SAGA_LEVEL_1_V2_TUNNELS_HIGHLIGHT,
                                    ETutorialType::SAGA_LEVEL_1_V2_HAT_REACHED,
                                    ETutorialType::SAGA_LEVEL_1_V2_EAT_FROZEN_GHOST_HINT,
                                    ETutorialType::SAGA_LEVEL_1_V2_START_HINT}) {
                PlayerProgressManager::ResetTutorialEntity(t);
            }
        }
        r.pGameplayStatsRMSData.m_eUsedHat = r.eSelectedHatType;
    }
    InitManagers_Step1();
}

// First half of the start: everything the maze needs, then the maze itself. Each early return here
// leaves the state at TYPE_WAIT_FOR_INITIALIZE with pStageMaze empty, so Tick goes no further.
void Logics::InitManagers_Step1() {
    m_eManagersHaveBeenInitialized = EManagersHaveBeenInitializedType::TYPE_WAIT_FOR_INITIALIZE;
    kiln::GameObject& self = gameObject();

    // Gives null for an unset template, which makes each of the four UI pieces optional.
    auto copy = [&self](const kiln::AssetRef<kiln::Template>& tmpl) -> kiln::GameObject* {
        return tmpl ? kiln::Instantiate(*tmpl, &self.transform()) : nullptr;
    };
    if (kiln::GameObject* o = copy(m_pUIFruitsTemplate)) pUIFruits = o->GetComponent<UIFruits>();
    if (kiln::GameObject* o = copy(m_pUILifesTemplate)) pUILifes = o->GetComponent<UILifes>();
    if (kiln::GameObject* o = copy(m_pUITopBackgroundTemplate)) {
        pUITopBackground = o->GetComponent<UIBackground>();
    }
    if (kiln::GameObject* o = copy(m_pUIBottomBackgroundTemplate)) {
        pUIBottomBackground = o->GetComponent<UIBackground>();
    }

    pObjectPoolManager = self.GetComponent<ObjectPoolManager>();
    pGameplayInput = self.GetComponent<GameplayInput>();
    if (pGameplayInput) pGameplayInput->MyStart();

    // The round's data must be usable before anything reads it; a round that
    // cannot be prepared is not started.
    RoundStaticRMSData& r = RoundSlot();
    GameplayRoundFacts facts;
    facts.eGameType = r.eGameType;
    facts.nWorldID = r.nWorldID;
    facts.nGameID = r.nGameID;
    facts.eSpeedDifficultyToStart = r.eSpeedDifficultyToStart;
    facts.nRoundToStart = r.nRoundToStart;
    facts.eSelectedHatType = r.eSelectedHatType;
    if (auto prepared = m_pGameplayDataManager->PrepareData(facts); !prepared) {
        // AbandonBrokenRound passes this very object to kiln::Destroy, so nothing but the return
        // may follow, here and at the other failures.
        if (LogicsManager* launcher = round_access::Launcher()) {
            launcher->AbandonBrokenRound(prepared.error());
        }
        return;
    }
    // The one fact copied back: if PrepareData settles on another hat, the round record and
    // SelectedHat follow it.
    r.eSelectedHatType = facts.eSelectedHatType;

    pLevelManager = self.GetComponent<LevelManager>();
    if (pLevelManager) pLevelManager->MyAwake();

    pStageMaze = self.GetComponent<StageMaze>();
    // Without a maze no ready signal would ever come and the loading entry would stay up, so the
    // round is given up now.
    if (!pStageMaze) {
        if (LogicsManager* launcher = round_access::Launcher()) {
            launcher->AbandonBrokenRound({"round object", "the round template has no StageMaze"});
        }
        return;
    }
    // The maze may finish after this object has gone; the handle then yields null and the callback
    // does nothing, where a raw this would dangle.
    kiln::Handle<Logics> me(this);
    // Connected before MyStart, since a maze prepared on this thread may signal before that call
    // returns.
    mazeReady_ = pStageMaze->OnStageMazeReady.Connect([me] {
        if (Logics* logics = me.Get()) logics->InitManagers_Step2();
    });
    pStageMaze->MyStart(loadOnSeparateThread_);
}

// Second half, run by the maze's ready signal. It leaves the state alone;
// CheckManagersInitializationFinished moves it on.
void Logics::InitManagers_Step2() {
    kiln::GameObject& self = gameObject();

    // A restored round's records name tiles of this maze; they are checked
    // before anyone uses them as indexes.
    if (LoadRoundDataFromRMS() && pRMSGameplay() && pRMSGameplay()->pRMSData) {
        // If the maze has no data, the records are checked against an empty one instead of being
        // let through unchecked.
        const StageMazeData* maze = pStageMaze ? pStageMaze->mazeData() : nullptr;
        const StageMazeData none;
        if (auto checked =
                ValidateRestoredRoundAgainstMaze(*pRMSGameplay()->pRMSData, maze ? *maze : none);
            !checked) {
            if (LogicsManager* launcher = round_access::Launcher()) {
                launcher->AbandonBrokenRound(checked.error());
            }
            return;
        }
    }

    if (m_pNomzoTemplate) {
        if (kiln::GameObject* o = kiln::Instantiate(*m_pNomzoTemplate, &self.transform())) {
            pNomzo = o->GetComponentInChildren<Nomzo>(true);
        }
    }
    if (pNomzo) {
        if (auto started = pNomzo->MyStart(); !started) {
            if (LogicsManager* launcher = round_access::Launcher()) {
                launcher->AbandonBrokenRound(started.error());
            }
            return;
        }
    }
    pGhostsManager = self.GetComponent<GhostsManager>();
    if (pGhostsManager) {
        if (auto started = pGhostsManager->MyStart(); !started) {
            if (LogicsManager* launcher = round_access::Launcher()) {
                launcher->AbandonBrokenRound(started.error());
            }
            return;
        }
    }
    pInteractiveManager = self.GetComponent<InteractiveManager>();
    if (pInteractiveManager) pInteractiveManager->MyStart();
    // A UI already linked in the template is kept; the sibling component is the fallback.
    if (!pGameplayUI) pGameplayUI = self.GetComponent<GameplayUI>();
    if (pGameplayUI) pGameplayUI->MyStart();
    // Comes after the character, ghosts and objects, so those that exist can be reached through
    // the round's getters during MyInit.
    if (pLevelManager) pLevelManager->MyInit();
    if (pUILifes) pUILifes->MyStart();
    if (pUIFruits) pUIFruits->MyStart();
    if (pUITopBackground) pUITopBackground->MyStart(true);
    if (pUIBottomBackground) pUIBottomBackground->MyStart(false);
}

// Polled from Tick. Once the state has left TYPE_WAIT_FOR_INITIALIZE it returns at the first test,
// so the change to TYPE_INITIALIZED happens once.
void Logics::CheckManagersInitializationFinished() {
    if (m_eManagersHaveBeenInitialized !=
        EManagersHaveBeenInitializedType::TYPE_WAIT_FOR_INITIALIZE) {
        return;
    }
    if (!pStageMaze) return;
    // Preparation failures are left as text in the maze and picked up here, on the tick, where the
    // round can be abandoned.
    if (!pStageMaze->preparationError().empty()) {
        if (LogicsManager* launcher = round_access::Launcher()) {
            launcher->AbandonBrokenRound({"stage maze", pStageMaze->preparationError()});
        }
        return;
    }
    if (pStageMaze->isReady()) {
        m_eManagersHaveBeenInitialized = EManagersHaveBeenInitializedType::TYPE_INITIALIZED;
    }
}

// Example: in the frame where the maze is found ready, the state goes from 1 to 2 and, in the else
// branch, to 3. The level manager's first MyUpdate therefore comes one frame later, after the
// loading entry is removed and the round is saved.
void Logics::Tick() {
    CheckManagersInitializationFinished();
    if (!AreManagersInitialized()) return;
    if (pGameplayInput) pGameplayInput->MyUpdate();
    if (m_eManagersHaveBeenInitialized == EManagersHaveBeenInitializedType::TYPE_ENABLE_UPDATE) {
        if (pLevelManager) pLevelManager->MyUpdate();
    } else {
        m_eManagersHaveBeenInitialized = EManagersHaveBeenInitializedType::TYPE_ENABLE_UPDATE;
        LoadingManager::Instance().RemoveLoading(ELoadingObjType::PREPARE_MAZE);
        // The round's first save: from here a kill leaves a round to resume, and the start payment
        // counts as spent once the write succeeds.
        SaveRMS(true);
    }
}

// Looser than Tick at the start, as it already runs while the maze is being prepared, but stricter
// in a pause: MyUpdate of the input goes on then, MyLateUpdate does not.
void Logics::LateTick() {
    if (m_eManagersHaveBeenInitialized == EManagersHaveBeenInitializedType::TYPE_NOT_INITIALIZED) {
        return;
    }
    if (pLevelManager && pLevelManager->IsGameInPause()) return;
    if (pGameplayInput) pGameplayInput->MyLateUpdate();
}

// Focus loss and quitting arrive here as well, so one departure can call it several times. The
// pending flag keeps that to one routine, while the save is written at each call.
void Logics::OnAppPaused(bool pauseStatus) {
    if (!pauseStatus) {
        // Back before the routine has finished: it is stopped, and since it can no longer clear
        // the flag, that is done here. Otherwise no later pause would start one.
        if (m_bPauseRoutinePending_) StopRoutine(m_pOnPauseRoutine);
        m_bPauseRoutinePending_ = false;
        return;
    }
    // A round still being built is not saved, so its unfinished state cannot replace a good save.
    if (m_eManagersHaveBeenInitialized != EManagersHaveBeenInitializedType::TYPE_ENABLE_UPDATE)
        return;
    Logics* live = round_access::RoundObject();
    if (live != nullptr && live->pLevelManager && live->gameObject().activeInHierarchy() &&
        !m_bPauseRoutinePending_) {
        // Set before the start: a routine that runs to its end at once clears the flag, and
        // setting it afterwards would leave it stuck.
        m_bPauseRoutinePending_ = true;
        m_pOnPauseRoutine = StartRoutine(OnPause(), "Logics.OnPause");
    }
    SaveRMS(true);
}

// Opens the pause screen once no page transition is running. OnAppPaused has already saved by
// then, so a process stopped during the wait loses nothing.
kiln::Routine Logics::OnPause() {
    while (MenuManager::Instance() && MenuManager::Instance()->IsPageTransitionInProgress()) {
        co_await kiln::NextFrame();
    }
    // Fetched after the wait, which can last many frames; pointers taken before it could be stale.
    MenuManager* menus = MenuManager::Instance();
    LevelManager* level = pLevelManager.Get();
    if (menus != nullptr && level != nullptr &&
        menus->GetCurrentScreenType() == EMenuScreenType::MENU_SCREEN_INGAME) {
        TextReady* ready = level->textReady.Get();
        const bool readyShown = ready != nullptr && ready->crtState() != TextReady::EStates::HIDDEN;
        // Paused with the ready text hidden means a pause is already being handled, and it is left
        // alone. Paused with the text showing still needs a pause screen.
        if (!level->IsGameInPause() || readyShown) {
            // Remembered before StartGamePause so that a failure undoes just what was done here: a
            // running round is resumed, while one paused under the ready text gets its text back
            // and stays paused.
            const bool wasPaused = level->IsGameInPause();
            level->StartGamePause();
            if (ready != nullptr) ready->Hide();
            // The pause must lead somewhere: without a pause screen for the
            // game type the round runs on instead of waiting forever.
            if (RoundSlot().SetPauseScreen()) {
                if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
                    audio->OnFromGameplayToMenu();
                }
            } else if (!wasPaused) {
                level->EndGamePause();
            } else if (ready != nullptr) {
                ready->ShowAfterPause();
            }
        }
    }
    // Reached on each path, even when no screen was opened, so the next pause can start a new
    // routine.
    m_bPauseRoutinePending_ = false;
}

}  // namespace nomzo
