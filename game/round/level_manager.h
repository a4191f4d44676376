#pragma once
// The rules of one round: its clock (start-up, the fixed-step loop, pause and
// resume, the world freeze, level timers), its scoring (score and bonus
// factors, lives, pickups, frightened time, drop rewards) and its ends (a
// lost life, the cleared maze, the next round, the won and the lost game).
//
// A component of the round object. Gameplay objects read its state and call
// it through round_access::Level() (the rules, round_access::Rules()).
#include <memory>
#include <vector>

#include "game/core/base/logic_event_manager.h"
#include "game/core/objects/zk_behaviour.h"
#include "game/progression/chests.h"
#include "game/progression/item_simple.h"
#include "game/progression/tutorial_type.h"
#include "game/round_model/model/ghost_types.h"
#include "game/round_model/model/round_types.h"
#include "game/round_model/model/themed_round_rules.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"
#include "kiln/core/signal.h"
#include "kiln/data/asset.h"
#include "kiln/data/record.h"
#include "kiln/data/template.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

enum class EInteractiveObjectType : int;

struct NumOfPelletsIgnoredPerInteractiveObjectType {
    int interactiveObjectType = -1;  // an EInteractiveObjectType value; -1 none
    int numOfPelletsIgnored = 0;
};
KILN_RECORD(NumOfPelletsIgnoredPerInteractiveObjectType, interactiveObjectType, numOfPelletsIgnored)

// The level manager's saved state.
struct LevelManagerRMSData {
    bool m_gameIsInPause = false;
    int m_crtLevelRound = 0;
    int m_totalNumOfPelletsToEat = 0;
    int m_crtNumOfPelletsEaten = 0;
    std::vector<NumOfPelletsIgnoredPerInteractiveObjectType> m_crtNumOfPelletsIgnoredList;
    float m_freezeAllTimer = -1.0f;
    EFreezeBy m_freezeType = EFreezeBy::NONE;
    float m_blueTimeTimer = -1.0f;
    int m_numberOfGhostKilled = 0;
    float m_lastStepTime = 0.0f;
    bool m_nomzoShowed = false;
};
KILN_RECORD(LevelManagerRMSData, m_gameIsInPause, m_crtLevelRound, m_totalNumOfPelletsToEat,
            m_crtNumOfPelletsEaten, m_crtNumOfPelletsIgnoredList, m_freezeAllTimer, m_freezeType,
            m_blueTimeTimer, m_numberOfGhostKilled, m_lastStepTime, m_nomzoShowed)

class LevelManager final : public ZkBehaviour, public ThemedRoundRules {
    KILN_COMPONENT(LevelManager);

public:
    KILN_NESTED_ENUM(EResumeGame, int, NONE = 0, WAIT = 1, PROCESS = 2);

    // Emitted without arguments; a listener keeps the connection.
    static inline kiln::Signal<> OnScoreAction;
    static inline kiln::Signal<> OnGameObjectiveAction;
    static inline kiln::Signal<> OnRefreshStage;
    static inline kiln::Signal<> OnRefreshSwipeAnimation;

    // Editor data: the READY and GAME OVER text templates.
    kiln::AssetRef<kiln::Template> m_pTextReadyTemplate;
    kiln::AssetRef<kiln::Template> m_pTextGameOverTemplate;
    // Their copies, made at the first frame.
    kiln::Handle<TextReady> textReady;
    kiln::Handle<TextGameOver> textGameOver;

    // --- Clock (start-up, loop, pause, freeze, timers) -------------------
    void MyAwake();
    void MyInit();
    void MyUpdate();
    // One fixed step of the world.
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime);
    // Frames to steps: adds the frame time and returns how many whole steps
    // are due, keeping the rest (exposed for tests).
    int CollectSteps(float fFrameTime);

    LevelManagerRMSData* PrepareForSave() { return m_pLevelManagerRMSData.get(); }
    void LoadFromSave(const LevelManagerRMSData& pLevelManagerRMSData);

    void StartGamePause();
    void EndGamePause();
    bool IsGameInPause() const { return m_pLevelManagerRMSData->m_gameIsInPause; }
    void TryResumeGame();
    void CanProcessResumeGame();
    void OnResumeGame();
    void OnShowPopup();
    void OnClosePopup();
    // READY ended: the character starts moving and the ghosts are released.
    void OnReadyToStart();
    void SetFreezeAll(EFreezeBy freezeBy);
    void AddTimeToTimedLevelTimer(float timeToAdd);
    void GenerateSwipeAnimationEvent() override;
    void LateTick() override;

    // --- Score, lives, pickups, frightened time ---------------------------
    void AddScore(int score) override;
    void AddLifes(int numLifes, bool playSound);
    void RemoveLife();
    int GetCrtLifesNum() const;
    bool IsBlueTimeOn() const override { return m_pLevelManagerRMSData->m_blueTimeTimer > 0.0f; }
    void StartBlueTime(float duration);
    void EndBlueTime();

    void OnPelletEaten(int nTileId) override;
    void OnPowerPelletEaten(int nTileId) override;
    void OnFatPelletEaten(int nTileId) override;
    void OnFastPelletEaten(int nTileId) override;
    void OnBonusFruitPelletEaten(int nTileId) override;
    void OnUnlockHatTriggerEaten(EInteractiveObjectType eUnlockHatTrigger, int nTileId) override;
    void OnSkarnGemEaten(int nTileId) override;
    void OnOrlenaLampEaten(int nTileId) override;
    void OnBunnyPancakeEaten(int nTileId, EInteractiveObjectType eInteractiveObjectType) override;
    void OnFruitEaten(InteractiveObject* pFruit, bool bByNomzo, bool bBySpell,
                      bool bByMine) override;
    // eGhostOldState is the ghost's state before it died: the cause of death.
    void OnGhostDied(Ghost* ghost, EGhostState eGhostOldState, bool bStunEffect,
                     bool bEaten) override;

    IngameDropRewardChestResult GetIngameDropRewardChestGifts(
        EInteractiveObjectType eInteractiveObjectType) const;
    void GetAndProcessDropReward(EInteractiveObjectType eInteractiveObjectType,
                                 kiln::Vec2 pPosition);
    int GetNumOfPelletsIgnored(EInteractiveObjectType eInteractiveObjectType) const override;
    void IncrementNumOfPelletsIgnored(EInteractiveObjectType eInteractiveObjectType,
                                      int increment) override;

    // --- Death, round end, win and loss -----------------------------------
    void OnNomzoDied() override;
    void OnNomzoDeathAnimEnded() override;
    void RestartAfterNomzoDied();
    void OnGameOverFinishedTimeToShow();
    void OnGameContinueOK();
    void OnRoundEnded(bool win);
    void OnEndBlinkingIsFinished() override;
    bool OnTryToStartCoffeeBreak();
    void OnCoffeeBreakIsFinished() override;
    void StartNextRound();
    void StartRound(int roundIdx);
    void OnGameLose();

    // --- Properties over the saved record and the round data -------------
    bool gameIsInPause() const override { return m_pLevelManagerRMSData->m_gameIsInPause; }
    void SetGameIsInPause(bool value) { m_pLevelManagerRMSData->m_gameIsInPause = value; }
    int crtLevelRound() const { return m_pLevelManagerRMSData->m_crtLevelRound; }
    int totalNumOfPelletsToEat() const override {
        return m_pLevelManagerRMSData->m_totalNumOfPelletsToEat;
    }
    int crtNumOfPelletsEaten() const override {
        return m_pLevelManagerRMSData->m_crtNumOfPelletsEaten;
    }
    void SetCrtNumOfPelletsEaten(int value) {
        m_pLevelManagerRMSData->m_crtNumOfPelletsEaten = value;
    }
    int crtNumOfPelletsNotEaten() const override {
        return m_pLevelManagerRMSData->m_totalNumOfPelletsToEat -
               m_pLevelManagerRMSData->m_crtNumOfPelletsEaten;
    }
    const std::vector<NumOfPelletsIgnoredPerInteractiveObjectType>& crtNumOfPelletsIgnoredList()
        const {
        return m_pLevelManagerRMSData->m_crtNumOfPelletsIgnoredList;
    }
    float freezeAllTimer() const override { return m_pLevelManagerRMSData->m_freezeAllTimer; }
    EFreezeBy freezeType() const override { return m_pLevelManagerRMSData->m_freezeType; }
    float blueTimeTimer() const override { return m_pLevelManagerRMSData->m_blueTimeTimer; }
    void SetBlueTimeTimer(float value) { m_pLevelManagerRMSData->m_blueTimeTimer = value; }
    int numberOfGhostKilled() const { return m_pLevelManagerRMSData->m_numberOfGhostKilled; }
    bool nomzoShowed() const { return m_pLevelManagerRMSData->m_nomzoShowed; }
    void SetNomzoShowed(bool value) { m_pLevelManagerRMSData->m_nomzoShowed = value; }
    bool isATimedLevel() const override;
    float timedLevelTimer() const override;
    void SetTimedLevelTimer(float value);
    bool isABonusTimeLevel() const override;
    float bonusTimeTimer() const override;
    void SetBonusTimeTimer(float value);
    float fTunnelHintDisplayTimer() const override { return m_fTunnelHintDisplayTimer; }
    void SetFTunnelHintDisplayTimer(float value) override { m_fTunnelHintDisplayTimer = value; }
    bool bLoadFromSave() const { return m_bLoadFromSave; }
    EResumeGame shouldResumeGame() const { return m_eShouldResumeGame; }
    bool gameOverFinishedTimeToShow() const { return m_bGameOverFinishedTimeToShow; }
    bool shouldHighlightGhosts() const { return m_bShouldHighlightGhosts; }

    // The gameplay data manager of the live round object, null without one.
    static GameplayDataManager* Data();

    void OnDestroyed() override;

private:
    void OnInputDone(EventData data);
    void ExecuteMyInitOnUpdate();
    void PelletEaten(int nTileId);
    void PowerItemEaten();
    void TutorialStep(float fRealStepDeltaTime);
    // Asks for one of the tutorial level's hint popups (it opens only when
    // due and when the pause equals inPause).
    static void AskTutorialHint(ETutorialType eTutorialType, bool inPause);
    void UpdateExtraLifeBonus();
    void GameWin();
    void SagaWinSteps();

    bool m_bInputListenerRegistered = false;
    bool bExecuteMyInitOnUpdate = true;
    bool m_bLoadFromSave = false;
    EResumeGame m_eShouldResumeGame = EResumeGame::NONE;
    bool m_bShouldHighlightGhosts = false;
    bool m_bShowStartHint = true;
    std::unique_ptr<LevelManagerRMSData> m_pLevelManagerRMSData =
        std::make_unique<LevelManagerRMSData>();
    float m_fTunnelHintDisplayTimer = 0.0f;
    float m_fTutorialSwipeHintTime = 0.0f;
    float m_fTutorialEatAllTime = 0.0f;
    bool m_bShowPopup = false;
    bool m_bGameOverFinishedTimeToShow = false;
    // Restored from a save taken after the maze was cleared.
    bool m_bRestoredCleared_ = false;
};

}  // namespace nomzo
