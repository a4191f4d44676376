#pragma once
// The root component of the round object. Its sibling components are the
// gameplay managers; it brings them up in two steps (the second once the
// maze is ready), runs the round each frame and reacts to the application's
// pause, focus loss and quit. Its statics hold what outlives a round object:
// the gameplay save and the round data.
#include <memory>

#include "game/core/objects/zk_behaviour.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_static_rms_data.h"
#include "game/round_model/model/round_types.h"
#include "kiln/core/handle.h"
#include "kiln/core/routine.h"
#include "kiln/core/signal.h"
#include "kiln/data/asset.h"
#include "kiln/data/template.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class Logics : public ZkBehaviour {
    KILN_COMPONENT(Logics);

public:
    KILN_NESTED_ENUM(EManagersHaveBeenInitializedType, int, TYPE_NOT_INITIALIZED = 0,
                     TYPE_WAIT_FOR_INITIALIZE = 1, TYPE_INITIALIZED = 2, TYPE_ENABLE_UPDATE = 3);

    Logics();
    ~Logics() override;

    // --- Editor data (the round template) ---------------------------------
    // The round's data registry (a plain object owned by the round object).
    std::unique_ptr<GameplayDataManager> m_pGameplayDataManager;
    kiln::Handle<GameplayUI> pGameplayUI;
    kiln::AssetRef<kiln::Template> m_pUILifesTemplate;
    kiln::AssetRef<kiln::Template> m_pUIFruitsTemplate;
    kiln::AssetRef<kiln::Template> m_pUITopBackgroundTemplate;
    kiln::AssetRef<kiln::Template> m_pUIBottomBackgroundTemplate;
    // The character's template; step 2 puts its live copy in pNomzo.
    kiln::AssetRef<kiln::Template> m_pNomzoTemplate;

    // --- Filled during initialisation ---------------------------------------
    kiln::Handle<UILifes> pUILifes;
    kiln::Handle<UIFruits> pUIFruits;
    kiln::Handle<UIBackground> pUITopBackground;
    kiln::Handle<UIBackground> pUIBottomBackground;
    kiln::Handle<ObjectPoolManager> pObjectPoolManager;
    kiln::Handle<GameplayInput> pGameplayInput;
    kiln::Handle<LevelManager> pLevelManager;
    kiln::Handle<StageMaze> pStageMaze;
    kiln::Handle<GhostsManager> pGhostsManager;
    kiln::Handle<InteractiveManager> pInteractiveManager;
    kiln::Handle<Nomzo> pNomzo;

    // The managers of this round object; null while missing.
    LevelManager* GetLevelManager() const { return pLevelManager.Get(); }
    // The level manager as the rules the actors and maze objects report to.
    RoundRules* GetRoundRules() const;
    StageMaze* GetStageMaze() const { return pStageMaze.Get(); }
    Nomzo* GetNomzo() const { return pNomzo.Get(); }
    GhostsManager* GetGhostsManager() const { return pGhostsManager.Get(); }
    InteractiveManager* GetInteractiveManager() const { return pInteractiveManager.Get(); }
    GameplayInput* GetGameplayInput() const { return pGameplayInput.Get(); }
    ObjectPoolManager* GetObjectPoolManager() const { return pObjectPoolManager.Get(); }
    GameplayUI* GetGameplayUI() const { return pGameplayUI.Get(); }
    GameplayDataManager* GetRoundGameplayDataManager() const {
        return m_pGameplayDataManager.get();
    }

    bool loadOnSeparateThread() const { return loadOnSeparateThread_; }
    void SetLoadOnSeparateThread(bool value) { loadOnSeparateThread_ = value; }
    EManagersHaveBeenInitializedType managersInitializedState() const {
        return m_eManagersHaveBeenInitialized;
    }
    bool AreManagersInitialized() const;
    bool HasPendingPauseRoutine() const { return m_bPauseRoutinePending_; }

    void InitManagers() { InitManagers_Step1(); }
    void InitManagers_Step1();
    void InitManagers_Step2();
    void CheckManagersInitializationFinished();

    void OnCreated() override;
    void OnActivated() override;
    void OnFirstTick() override;
    void Tick() override;
    void LateTick() override;
    void OnAppPaused(bool pauseStatus) override;
    void OnAppFocusChanged(bool hasFocus) override { OnAppPaused(!hasFocus); }
    void OnAppQuitting() override { OnAppPaused(true); }
    void OnDestroyed() override;
    // The managers are up and the round steps (or waits under a pause).
    bool RoundInPlay() const {
        return m_eManagersHaveBeenInitialized ==
               EManagersHaveBeenInitializedType::TYPE_ENABLE_UPDATE;
    }

    // --- The gameplay save and the round data --------------------------------
    static RMSGameplay* pRMSGameplay();
    // Replaces the round data (the save's after-load step publishes its own).
    static void SetRoundStaticRMSData(const RoundStaticRMSData& data);
    static GameplayStatsRMSData& gameplayStatsRMSData() {
        return round_access::RoundRecord().pGameplayStatsRMSData;
    }

    static void LoadRMS();
    static void SaveRMS(bool bInGame);
    static void ResetGameplaySave(bool bResetRoundStaticRMSData, bool bSaveRMS);
    // The end of a game: the progress save takes the game's grants with the
    // mark that its end is counted, then the round save forgets the round.
    // A kill between the two leaves a round that the next start drops.
    static void SaveRoundEndAndForgetRound();
    static bool IsInGameplay();
    static bool LoadRoundDataFromRMS();
    // The managers' records held in the save; null without save data.
    static LevelManagerRMSData* GetLevelManagerRMSDataFromRMS();
    static InteractiveManagerRMSData* GetInteractiveManagerRMSDataFromRMS();
    static NomzoRMSData* GetNomzoRMSDataFromRMS();
    static GhostsManagerRMSData* GetGhostsManagerRMSDataFromRMS();
    static bool IsTutorialStage();
    static bool IsFruitHighlightStage();
    // The live round object's gameplay data manager, null without one.
    static GameplayDataManager* GetGameplayDataManager();

    // Drops the save object and the round data (tests, and a bad save).
    static void ResetStaticsForTests();

private:
    kiln::Routine OnPause();

    bool loadOnSeparateThread_ = false;
    kiln::RoutineHandle m_pOnPauseRoutine;
    bool m_bPauseRoutinePending_ = false;
    EManagersHaveBeenInitializedType m_eManagersHaveBeenInitialized =
        EManagersHaveBeenInitializedType::TYPE_NOT_INITIALIZED;
    kiln::Connection mazeReady_;
};

}  // namespace nomzo
