#include "game/round/level_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/ghosts/ghosts_manager.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/actors/nomzo/vk_lightning.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/core/base/utils.h"
#include "game/maze_objects/drops_scores_timers.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/interactive_object.h"
#include "game/maze_objects/interactive_object_type.h"
#include "game/menus/menu_manager.h"
#include "game/online/request_manager.h"
#include "game/online/statistics.h"
#include "game/progression/achievements_manager.h"
#include "game/progression/economy_settings_data.h"
#include "game/progression/game_stats_manager.h"
#include "game/progression/hats_globals_data.h"
#include "game/progression/leaderboard_manager.h"
#include "game/progression/mazes_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/saga_manager.h"
#include "game/progression/tournament_manager.h"
#include "game/round/data/gameplay_data_manager.h"
#include "game/round/data/gameplay_globals_data.h"
#include "game/round/hud/classic_checkpoints.h"
#include "game/round/hud/coffee_breaks.h"
#include "game/round/hud/continue.h"
#include "game/round/hud/gameplay_input.h"
#include "game/round/hud/text_game_over.h"
#include "game/round/hud/text_ready.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round/maze/stage_maze.h"
#include "game/round/round_end_screens.h"
#include "game/round/saga_levels.h"
#include "game/themed/krillo.h"
#include "game/themed/mirror_nomzo.h"
#include "kiln/core/engine.h"
#include "kiln/core/time.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(LevelManager, ZkBehaviour) {
    KILN_FIELD(m_pTextReadyTemplate);
    KILN_FIELD(m_pTextGameOverTemplate);
}

StaticEvent LevelManager::OnScoreAction;
StaticEvent LevelManager::OnGameObjectiveAction;
StaticEvent LevelManager::OnRefreshStage;
StaticEvent LevelManager::OnRefreshSwipeAnimation;

namespace {

RoundStaticRMSData& Round() {
    return Logics::s_pRoundStaticRMSData();
}

SpecificAudioManager* Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

bool IsNomzoIn(const Nomzo* nomzo, std::initializer_list<ENomzoStateType> states) {
    if (nomzo == nullptr) return false;
    const ENomzoStateType s = nomzo->GetCurrentStateType();
    return std::find(states.begin(), states.end(), s) != states.end();
}

constexpr int kIntMax = std::numeric_limits<int>::max();

}  // namespace

GameplayDataManager* LevelManager::Data() {
    return Logics::GetGameplayDataManager();
}

void LevelManager::OnDestroyed() {
    if (m_bInputListenerRegistered) {
        LogicEventManager::StopListening(ELogicEventType::INPUT_DONE,
                                         LogicEventListener(this, &LevelManager::OnInputDone));
        m_bInputListenerRegistered = false;
    }
}

// --- Clock -------------------------------------------------------------------

void LevelManager::MyAwake() {
    m_pLevelManagerRMSData->m_crtLevelRound = Round().nRoundToStart;
    OnRefreshStage.Raise();
}

void LevelManager::MyInit() {
    if (!m_bInputListenerRegistered) {
        LogicEventManager::StartListening(ELogicEventType::INPUT_DONE,
                                          LogicEventListener(this, &LevelManager::OnInputDone));
        m_bInputListenerRegistered = true;
    }
    RoundEndScreens::OnRoundStart();

    if (Logics::LoadRoundDataFromRMS()) {
        if (const LevelManagerRMSData* saved = Logics::GetLevelManagerRMSDataFromRMS()) {
            LoadFromSave(*saved);
        }
        m_bLoadFromSave = true;
        m_bRestoredCleared_ =
            m_pLevelManagerRMSData->m_totalNumOfPelletsToEat > 0 && crtNumOfPelletsNotEaten() <= 0;
        return;
    }

    SetFreezeAll(EFreezeBy::NONE);
    RoundStaticRMSData& r = Round();
    const GameplayDataManager* data = Data();
    if (data != nullptr && !r.m_bIsATimedLevel && data->GetBonusTimeValue() > 0.0f &&
        data->GetBonusTimeBonusPerSecond() >= 1) {
        r.m_bIsABonusTimeStage = true;
        r.m_fBonusTimeTimer = data->GetBonusTimeValue();
    }

    if (m_pLevelManagerRMSData->m_crtLevelRound == r.nFirstRound) {
        r.pGameplayStatsRMSData = GameplayStatsRMSData{};
        r.m_bGoalJustCompleted = false;
        r.nNumberOfContinues = 0;
        r.nNumberOfUsedRewardedAdsToContinue = 0;
        r.nNumberOfFreeContinues = 0;
        r.nTotalScore = 0;
        r.nNomzoCrtLifesNum = data ? data->GetStartNumberOfLives() : 0;
        r.nBonusLifeIdx = 0;
        r.nNumberOfVoltrikPowerupsUsed = 0;
        r.nBonusesScoreFactor = 100;
        r.nTotalScoreWithoutBonuses = 0;
        r.bAddBonusGhostRunFactor = false;
        r.nBonusGhostRun = data ? data->GetBonusGhostRun() : 0;
        r.nBonusGhostRunFactor = 0;
        r.bAddBonusFruitRunFactor = false;
        r.nBonusFruitRun = data ? data->GetBonusFruitRun() : 0;
        r.nBonusFruitRunFactor = 0;
        r.bAddBonusStageRunFactor = true;
        r.nBonusStageRun = data ? data->GetBonusStageRun() : 0;
        r.nBonusStageRunFactor = 0;
        r.nBonusExtraLife = data ? data->GetBonusExtraLife() : 0;
        r.nBonusExtraLifeFactor = 0;
        r.m_nClassicLastCompletedStage = -1;
        r.m_nClassicNumberOfReceivedSafes = 0;
        r.nSelectedHatNumberOfPellets = 0;
        r.nHatMagicianNbOfSpellsStacked = 0;
        r.pScoreChestResult.reset();
        r.arrTotalByTypeDropRewardsList.clear();
        m_pLevelManagerRMSData->m_nomzoShowed = false;
    }
}

void LevelManager::LoadFromSave(const LevelManagerRMSData& pLevelManagerRMSData) {
    *m_pLevelManagerRMSData = pLevelManagerRMSData;
}

void LevelManager::ExecuteMyInitOnUpdate() {
    Logics* logics = CurrentLogics();
    if (m_pTextGameOverTemplate) {
        if (kiln::GameObject* copy = kiln::Instantiate(*m_pTextGameOverTemplate, &transform())) {
            textGameOver = copy->GetComponentInChildren<TextGameOver>(true);
        }
    }
    if (m_pTextReadyTemplate) {
        if (kiln::GameObject* copy = kiln::Instantiate(*m_pTextReadyTemplate, &transform())) {
            textReady = copy->GetComponentInChildren<TextReady>(true);
        }
    }
    InteractiveManager* objects = logics ? logics->GetInteractiveManager() : nullptr;
    if (m_pLevelManagerRMSData->m_totalNumOfPelletsToEat <= 0) {
        m_pLevelManagerRMSData->m_crtNumOfPelletsEaten = 0;
        m_pLevelManagerRMSData->m_totalNumOfPelletsToEat =
            objects ? objects->GetTotalNumOfPellets() : 0;
    }
    if (!m_bLoadFromSave && objects != nullptr) {
        if (Round().m_bIsATimedLevel) {
            objects->AddInteractiveTimer(EInteractiveObjectType::TIMER);
        } else if (Round().m_bIsABonusTimeStage) {
            objects->AddInteractiveTimer(EInteractiveObjectType::BONUS_TIME);
        }
    }
    StartGamePause();

    const bool firstRound = m_pLevelManagerRMSData->m_crtLevelRound == Round().nFirstRound;
    if (!firstRound || m_bLoadFromSave) {
        if (textReady) textReady->ShowForLevelRoundStart(false);
    } else {
        if (SpecificAudioManager* audio = Audio()) audio->OnNewGameStart();
        if (textReady) textReady->ShowForLevelRoundStart(true);
        if (logics != nullptr) {
            if (GhostsManager* ghosts = logics->GetGhostsManager()) ghosts->HideGhosts();
            if (Nomzo* nomzo = logics->GetNomzo()) nomzo->SetVisibility(false);
            if (MirrorNomzo* mirror = MirrorNomzo::Current()) mirror->Show(false);
        }
        // Without a READY text nothing would take the first life and end the
        // start pause; the round then starts at once.
        if (!textReady) {
            RemoveLife();
            m_pLevelManagerRMSData->m_nomzoShowed = true;
            if (logics != nullptr) {
                if (GhostsManager* ghosts = logics->GetGhostsManager()) ghosts->ShowGhosts();
                if (Nomzo* nomzo = logics->GetNomzo()) nomzo->SetVisibility(true);
                if (MirrorNomzo* mirror = MirrorNomzo::Current()) mirror->Show(true);
            }
        }
    }
    bExecuteMyInitOnUpdate = false;
    if ((m_bLoadFromSave || m_bShowPopup) && textReady) textReady->Hide();
    if (!textReady && !m_bLoadFromSave && !m_bShowPopup) {
        OnReadyToStart();
        EndGamePause();
    }
}

int LevelManager::CollectSteps(float fFrameTime) {
    float& collected = m_pLevelManagerRMSData->m_lastStepTime;
    collected += fFrameTime;
    if (collected < TIME_STEP_UPDATE) return 0;
    const int n = static_cast<int>(std::floor(collected / TIME_STEP_UPDATE));
    collected -= static_cast<float>(n) * TIME_STEP_UPDATE;
    return n;
}

void LevelManager::MyUpdate() {
    if (bExecuteMyInitOnUpdate) ExecuteMyInitOnUpdate();
    if (m_eShouldResumeGame == EResumeGame::PROCESS) {
        OnResumeGame();
        m_eShouldResumeGame = EResumeGame::NONE;
    }
    // The tutorial level's start hint asks for its popup while READY idles
    // or blinks, which is only while paused; it is asked once per tutorial
    // round, at the round's start, in pause mode.
    if (m_bShowStartHint && Logics::IsTutorialStage() && Round().nRoundToStart == 0 &&
        IsGameInPause() && textReady &&
        (textReady->crtState() == TextReady::EStates::IDLE ||
         textReady->crtState() == TextReady::EStates::BLINK)) {
        m_bShowStartHint = false;
        AskTutorialHint(ETutorialType::SAGA_LEVEL_1_V2_START_HINT, true);
    }
    if (IsGameInPause()) return;

    const float frame = kiln::Time::deltaTime();
    Statistics::pStatisticsUtilsRMSData.gameDuration += frame;
    const int steps = CollectSteps(frame);
    if (steps == 0) return;
    GameplayDataManager* data = Data();
    if (data == nullptr) return;
    const float scaled = TIME_STEP_UPDATE * data->GetGlobalSpeedMultiplier();
    for (int i = 0; i < steps; ++i) StepUpdate(scaled, TIME_STEP_UPDATE);
}

void LevelManager::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    LogicsManager* launcher = LogicsManager::Instance();
    Logics* logics = launcher ? launcher->GetLogics() : nullptr;
    if (logics == nullptr || Data() == nullptr) return;
    Nomzo* nomzo = logics->GetNomzo();
    InteractiveManager* objects = logics->GetInteractiveManager();
    GhostsManager* ghosts = logics->GetGhostsManager();
    StageMaze* maze = logics->GetStageMaze();
    if (nomzo == nullptr || objects == nullptr || ghosts == nullptr || maze == nullptr) return;
    GameplayDataManager& data = *Data();
    RoundStaticRMSData& r = Round();
    LevelManagerRMSData& rec = *m_pLevelManagerRMSData;

    // Level timers.
    if (r.m_bIsATimedLevel || r.m_bIsABonusTimeStage) {
        float& timer = r.m_bIsATimedLevel ? r.m_fTimedLevelTimer : r.m_fBonusTimeTimer;
        const float a = timer;
        if (nomzo->GetCurrentStateType() == ENomzoStateType::END) {
            const float points = r.m_bIsATimedLevel
                                     ? data.GetPointsPerSecondsForTimedLevel()
                                     : static_cast<float>(data.GetBonusTimeBonusPerSecond());
            if (points <= 0.0f) {
                timer = 0.0f;
            } else if (a > 1.0f) {
                AddScore(static_cast<int>(points));
                timer = a - 1.0f;
            } else if (a > 0.0f) {
                AddScore(static_cast<int>(points * a));
                timer = 0.0f;
            }
        } else {
            const bool zeusHolds =
                r.eSelectedHatType == EHatType::HAT_ZEUS && nomzo->effectZeusHatStunTime() > 0.0f;
            if (!zeusHolds && nomzo->isVisible()) {
                timer = std::max(0.0f, timer - fRealStepDeltaTime);
            }
            const float b = timer;
            const bool playing =
                nomzo->isVisible() &&
                IsNomzoIn(nomzo, {ENomzoStateType::MOVING, ENomzoStateType::WAITING,
                                  ENomzoStateType::STARTING});
            if (r.m_bIsATimedLevel) {
                if (b > 0.0f && b <= 10.0f && static_cast<int>(b) != static_cast<int>(a)) {
                    if (SpecificAudioManager* audio = Audio()) audio->OnTimedLevelsTimeWarning();
                }
                if (b <= 0.0f && textReady && textGameOver && playing) {
                    ghosts->SetFreezeGhostsInPosition(true);
                    nomzo->animManager().SetFreeze(true);
                    textReady->Hide();
                    textGameOver->Show();
                }
            } else if (b <= 0.0f && playing) {
                OnRoundEnded(false);
            }
        }
    }

    // The world advances only while its time runs or the character is not
    // moving or waiting.
    const bool timed = r.m_bIsATimedLevel || r.m_bIsABonusTimeStage;
    const float running = r.m_bIsATimedLevel ? r.m_fTimedLevelTimer : r.m_fBonusTimeTimer;
    const bool advance =
        !timed || running > 0.0f ||
        IsNomzoIn(nomzo, {ENomzoStateType::DYING, ENomzoStateType::STARTING, ENomzoStateType::END});
    if (advance) {
        float step = fStepDeltaTime;
        float realStep = fRealStepDeltaTime;
        if (rec.m_freezeAllTimer > 0.0f) {
            rec.m_freezeAllTimer -= fRealStepDeltaTime;
            if (rec.m_freezeAllTimer > 0.0f) {
                step = 0.0f;
                realStep = 0.0f;
            } else {
                rec.m_freezeAllTimer = -1.0f;
                if (!IsBlueTimeOn()) SetFreezeAll(EFreezeBy::NONE);
            }
        }
        if (rec.m_blueTimeTimer > 0.0f) {
            const bool holds = ghosts->IsGhostDeathFreezeOn() ||
                               nomzo->effectZeusHatStunTime() > 0.0f ||
                               nomzo->GetCurrentStateType() == ENomzoStateType::DYING;
            if (!holds) rec.m_blueTimeTimer -= realStep;
            if (rec.m_blueTimeTimer <= 0.0f) {
                EndBlueTime();
                if (rec.m_freezeType == EFreezeBy::QUILLO_BUNNY_PANCAKE ||
                    rec.m_freezeType == EFreezeBy::QUILLO_CAT_MILKSHAKE) {
                    SetFreezeAll(rec.m_freezeType);
                }
            }
        }
        // The fixed order of the world: the character, the maze objects, the
        // ghosts, the maze.
        nomzo->StepUpdate(step, realStep);
        objects->StepUpdate(step, realStep);
        ghosts->StepUpdate(step, realStep);
        maze->StepUpdate(step, realStep);
    }

    if (Logics::IsTutorialStage() && nomzo->isVisible()) TutorialStep(fRealStepDeltaTime);
}

void LevelManager::TutorialStep(float fRealStepDeltaTime) {
    if (crtNumOfPelletsNotEaten() > 0) {
        m_fTutorialEatAllTime += fRealStepDeltaTime;
        const GameplayDataManager* data = Data();
        if (data != nullptr && m_fTutorialEatAllTime > data->GetTutorialEatAllTime()) {
            m_fTutorialEatAllTime = 0.0f;
            PlayerProgressManager::ResetTutorialEntity(ETutorialType::SAGA_LEVEL_1_V2_EAT_ALL_HINT);
            AskTutorialHint(ETutorialType::SAGA_LEVEL_1_V2_EAT_ALL_HINT, false);
        }
    } else {
        m_fTutorialEatAllTime = 0.0f;
    }
    if (m_fTunnelHintDisplayTimer > 0.0f) {
        m_fTunnelHintDisplayTimer = std::max(0.0f, m_fTunnelHintDisplayTimer - fRealStepDeltaTime);
    }
    Logics* logics = CurrentLogics();
    const Nomzo* nomzo = logics ? logics->GetNomzo() : nullptr;
    if (Round().nRoundToStart == 0 && nomzo != nullptr &&
        nomzo->GetCurrentStateType() == ENomzoStateType::WAITING) {
        m_fTutorialSwipeHintTime += fRealStepDeltaTime;
        const GameplayDataManager* data = Data();
        if (data != nullptr && m_fTutorialSwipeHintTime > data->GetTutorialSwipeHintTime()) {
            AskTutorialHint(ETutorialType::SAGA_LEVEL_1_V2_SWIPE_HINT, false);
        }
    } else {
        m_fTutorialSwipeHintTime = 0.0f;
    }
    if (nomzo != nullptr && nomzo->GetCurrentStateType() == ENomzoStateType::DYING) {
        AskTutorialHint(ETutorialType::SAGA_LEVEL_1_V2_LOSE_LIFE_HINT, false);
    }
    if (GhostsManager* ghosts = logics ? logics->GetGhostsManager() : nullptr) {
        for (const kiln::Handle<Ghost>& handle : ghosts->ghosts()) {
            if (Ghost* ghost = handle.Get()) ghost->SetHighlight(m_bShouldHighlightGhosts);
        }
    }
}

void LevelManager::AskTutorialHint(ETutorialType eTutorialType, bool inPause) {
    InteractiveManager::ShowTutorialHint(static_cast<int>(eTutorialType), inPause);
}

void LevelManager::StartGamePause() {
    m_pLevelManagerRMSData->m_lastStepTime = 0.0f;
    m_pLevelManagerRMSData->m_gameIsInPause = true;
}

void LevelManager::EndGamePause() {
    if (Logics::IsTutorialStage() && MenuManager::Instance() &&
        MenuManager::Instance()->GetCurrentScreenType() ==
            EMenuScreenType::MENU_POPUP_TUTORIAL_GAMEPLAY) {
        return;
    }
    m_pLevelManagerRMSData->m_gameIsInPause = false;
    if (Logics* logics = CurrentLogics()) {
        if (InteractiveManager* objects = logics->GetInteractiveManager()) objects->OnGameUnpause();
    }
}

void LevelManager::TryResumeGame() {
    if (Logics* logics = CurrentLogics()) {
        StageMaze* maze = logics->GetStageMaze();
        if (maze != nullptr && maze->m_bIsInCoffeebreak) maze->CloseCoffeeBreak();
    }
    if (SpecificAudioManager* audio = Audio()) audio->OnFromMenuToGameplay();
    m_eShouldResumeGame = EResumeGame::WAIT;
}

void LevelManager::CanProcessResumeGame() {
    if (m_eShouldResumeGame == EResumeGame::WAIT) m_eShouldResumeGame = EResumeGame::PROCESS;
}

void LevelManager::OnResumeGame() {
    Logics* logics = CurrentLogics();
    Nomzo* nomzo = logics ? logics->GetNomzo() : nullptr;
    const RoundStaticRMSData& r = Round();
    const bool lostGame =
        (r.nNomzoCrtLifesNum <= 0 && IsNomzoIn(nomzo, {ENomzoStateType::DYING})) ||
        (r.m_bIsATimedLevel && r.m_fTimedLevelTimer <= 0.0f &&
         !IsNomzoIn(nomzo, {ENomzoStateType::END}));
    const bool roundOver =
        crtNumOfPelletsNotEaten() <= 0 || (r.m_bIsABonusTimeStage && r.m_fBonusTimeTimer <= 0.0f);
    if (lostGame || roundOver) {
        m_bGameOverFinishedTimeToShow = false;
        if (textReady) textReady->Hide();
        EndGamePause();
        if (SpecificAudioManager* audio = Audio()) audio->OnStartAftertextReady();
        if (lostGame) {
            if (textGameOver) {
                textGameOver->OnAnimEventEndIdle();
            } else {
                OnGameOverFinishedTimeToShow();
            }
        } else {
            OnRoundEnded(true);
        }
    } else if (textReady) {
        textReady->ShowAfterPause();
    } else {
        EndGamePause();
    }
    if (SpecificAudioManager* audio = Audio()) audio->OnFromMenuToGameplay();
}

void LevelManager::OnShowPopup() {
    m_bShowPopup = true;
    if (LevelManager* live = CurrentLevelManager()) live->StartGamePause();
}

void LevelManager::OnClosePopup() {
    m_bShowPopup = false;
    if (!textReady) {
        EndGamePause();
        return;
    }
    textReady->Hide();
    textReady->ShowAfterPause();
}

void LevelManager::OnReadyToStart() {
    if (Logics* logics = CurrentLogics()) {
        if (Nomzo* nomzo = logics->GetNomzo()) nomzo->OnReadyToStart();
        if (GhostsManager* ghosts = logics->GetGhostsManager()) {
            ghosts->SetFreezeGhostsInPosition(false);
        }
    }
    m_bShouldHighlightGhosts = false;
}

void LevelManager::SetFreezeAll(EFreezeBy freezeBy) {
    LevelManagerRMSData& rec = *m_pLevelManagerRMSData;
    const GameplayDataManager* data = Data();
    switch (freezeBy) {
        case EFreezeBy::NONE:
        case EFreezeBy::UNDEFINED:
            rec.m_freezeAllTimer = -1.0f;
            break;
        case EFreezeBy::QUILLO_BUNNY_PANCAKE:
            if (!(IsBlueTimeOn() && rec.m_freezeType == EFreezeBy::QUILLO_BUNNY_PANCAKE) && data) {
                rec.m_freezeAllTimer = data->Globals().m_fQuilloBunnyNomzoResizeTime;
            }
            break;
        case EFreezeBy::QUILLO_CAT_MILKSHAKE:
            if (!(IsBlueTimeOn() && rec.m_freezeType == EFreezeBy::QUILLO_CAT_MILKSHAKE) && data) {
                rec.m_freezeAllTimer = data->Globals().m_fQuilloCatNomzoResizeTime;
            }
            break;
    }
    rec.m_freezeType = freezeBy;
}

void LevelManager::AddTimeToTimedLevelTimer(float timeToAdd) {
    Round().m_fTimedLevelTimer += timeToAdd;
    if (Logics* logics = CurrentLogics()) {
        if (InteractiveManager* objects = logics->GetInteractiveManager()) {
            objects->ForceUpdateInteractiveTimer();
        }
    }
}

void LevelManager::GenerateSwipeAnimationEvent() {
    OnRefreshSwipeAnimation.Raise();
}

void LevelManager::LateTick() {
    Logics* logics = CurrentLogics();
    if (logics == nullptr || !logics->AreManagersInitialized() || IsGameInPause()) return;
    if (GameplayInput* input = logics->GetGameplayInput()) input->MyLateUpdate();
}

void LevelManager::OnInputDone(EventData data) {
    // Only the live round object's level manager takes input.
    if (CurrentLevelManager() != this) return;
    Nomzo* nomzo = CurrentLogics() ? CurrentLogics()->GetNomzo() : nullptr;
    if (nomzo == nullptr) return;
    if (!IsGameInPause()) {
        nomzo->On_InputDone(data.valueInt);
        return;
    }
    if (textReady &&
        (textReady->crtState() == TextReady::EStates::IDLE ||
         textReady->crtState() == TextReady::EStates::BLINK) &&
        GameplayInput::IsInputSwipe(data.valueInt)) {
        nomzo->SetCachedInput(data.valueInt);
    }
}

// --- Properties over the round data -------------------------------------------

bool LevelManager::isATimedLevel() const {
    return Round().m_bIsATimedLevel;
}
float LevelManager::timedLevelTimer() const {
    return Round().m_fTimedLevelTimer;
}
void LevelManager::SetTimedLevelTimer(float value) {
    Round().m_fTimedLevelTimer = value;
}
bool LevelManager::isABonusTimeLevel() const {
    return Round().m_bIsABonusTimeStage;
}
float LevelManager::bonusTimeTimer() const {
    return Round().m_fBonusTimeTimer;
}
void LevelManager::SetBonusTimeTimer(float value) {
    Round().m_fBonusTimeTimer = value;
}

// --- Score, lives, pickups, frightened time -----------------------------------

void LevelManager::RecomputeTotal(int scoreToAdd) {
    RoundStaticRMSData& r = Round();
    r.nTotalScoreWithoutBonuses += scoreToAdd;
    const int factor = 100 + r.nBonusGhostRun * r.nBonusGhostRunFactor +
                       r.nBonusFruitRun * r.nBonusFruitRunFactor +
                       r.nBonusStageRun * r.nBonusStageRunFactor +
                       r.nBonusExtraLife * r.nBonusExtraLifeFactor;
    r.nBonusesScoreFactor = factor;
    r.nTotalScore = static_cast<int>(static_cast<float>(r.nTotalScoreWithoutBonuses) *
                                     static_cast<float>(factor) / 100.0f);
    r.pGameplayStatsRMSData.m_nScore = r.nTotalScore;
}

void LevelManager::AddScore(int score) {
    RoundStaticRMSData& r = Round();
    const int oldTotal = r.nTotalScore;
    RecomputeTotal(score);
    const int newTotal = r.nTotalScore;

    int lives = 0;
    const GameplayDataManager* data = Data();
    if (data != nullptr) {
        const int m = data->GetBonusLifeMinScore();
        if (m >= 1 && (oldTotal / m == 0 || data->GetAddExtraLifeOnEveryMultiple()) &&
            newTotal / m > oldTotal / m) {
            lives += 1;
        }
        const std::vector<std::int32_t>& list = data->GetBonusLifeMinScoreList();
        const int count = static_cast<int>(list.size());
        if (count > 0 && r.nBonusLifeIdx >= 0 && r.nBonusLifeIdx < count) {
            const int start = r.nBonusLifeIdx;
            int lastReached = -1;
            for (int i = start; i < count; ++i) {
                if (newTotal >= list[static_cast<std::size_t>(i)]) {
                    lastReached = i;
                } else if (lastReached >= 0) {
                    break;
                }
            }
            if (lastReached >= 0) {
                lives += lastReached - start + 1;
                r.nBonusLifeIdx = lastReached + 1;
            }
        }
    }
    AddLifes(lives, true);
    OnGameObjectiveAction.Raise();
    OnScoreAction.Raise();
}

void LevelManager::AddLifes(int numLifes, bool playSound) {
    Round().nNomzoCrtLifesNum += numLifes;
    LogicEventManager::TriggerEvent(ELogicEventType::UI_LIVES);
    if (numLifes > 0 && playSound) {
        if (SpecificAudioManager* audio = Audio()) audio->OnExtraLife();
    }
}

void LevelManager::RemoveLife() {
    Round().nNomzoCrtLifesNum -= 1;
    LogicEventManager::TriggerEvent(ELogicEventType::UI_LIVES);
}

int LevelManager::GetCrtLifesNum() const {
    return Round().nNomzoCrtLifesNum;
}

void LevelManager::StartBlueTime(float duration) {
    if (duration > std::numeric_limits<float>::epsilon()) {
        m_pLevelManagerRMSData->m_blueTimeTimer = duration;
        if (Logics* logics = CurrentLogics()) {
            if (GhostsManager* ghosts = logics->GetGhostsManager()) ghosts->MakeGhostsFrightened();
        }
        if (SpecificAudioManager* audio = Audio()) audio->OnBlueTimeStarted();
    }
    // Every Krillo bug hears of it, even when no time was added: a clone
    // takes whatever frightened time is left.
    if (Logics* logics = CurrentLogics()) {
        if (InteractiveManager* objects = logics->GetInteractiveManager()) {
            for (InteractiveObject* object : objects->m_interactiveObjectsList) {
                if (object->markedToDestroy()) continue;
                if (auto* krillo = dynamic_cast<Krillo*>(object)) {
                    krillo->SetFrightened(EGhostState::FRIGHTENED, true);
                }
            }
        }
    }
}

void LevelManager::EndBlueTime() {
    m_pLevelManagerRMSData->m_blueTimeTimer = -1.0f;
    if (Logics* logics = CurrentLogics()) {
        if (GhostsManager* ghosts = logics->GetGhostsManager()) ghosts->EndGhostsFrightened();
    }
    if (SpecificAudioManager* audio = Audio()) audio->OnBlueTimeEnded();
}

void LevelManager::PelletEaten(int nTileId) {
    m_fTutorialEatAllTime = 0.0f;
    m_pLevelManagerRMSData->m_crtNumOfPelletsEaten += 1;
    if (Logics* logics = CurrentLogics()) {
        if (InteractiveManager* objects = logics->GetInteractiveManager()) {
            objects->OnPelletEaten(nTileId);
        }
        if (GhostsManager* ghosts = logics->GetGhostsManager()) ghosts->OnPelletEaten();
    }
    if (SpecificAudioManager* audio = Audio()) audio->OnPelletEaten();
    if (m_pLevelManagerRMSData->m_crtNumOfPelletsEaten >=
        m_pLevelManagerRMSData->m_totalNumOfPelletsToEat) {
        OnRoundEnded(true);
    }
}

namespace {
void SetMovementDelay(float delay) {
    if (Logics* logics = CurrentLogics()) {
        if (Nomzo* nomzo = logics->GetNomzo()) nomzo->SetFreezeTime(delay);
    }
}
}  // namespace

void LevelManager::OnPelletEaten(int nTileId) {
    Round().pGameplayStatsRMSData.m_nEatenPellets += 1;
    PelletEaten(nTileId);
    const GameplayDataManager* data = Data();
    if (data == nullptr) return;
    AddScore(data->GetPelletSmallScore());
    SetMovementDelay(data->GetPelletSmallMovementFreezeTime());
}

void LevelManager::OnFatPelletEaten(int nTileId) {
    PelletEaten(nTileId);
    const GameplayDataManager* data = Data();
    if (data == nullptr) return;
    AddScore(data->GetPelletFatScore());
    SetMovementDelay(data->GetPelletFatMovementFreezeTime());
}

void LevelManager::OnFastPelletEaten(int nTileId) {
    PelletEaten(nTileId);
    const GameplayDataManager* data = Data();
    if (data == nullptr) return;
    AddScore(data->GetPelletFastScore());
    SetMovementDelay(data->GetPelletFastMovementFreezeTime());
}

void LevelManager::OnBonusFruitPelletEaten(int nTileId) {
    PelletEaten(nTileId);
    Round().pGameplayStatsRMSData.m_nEatenBonusFruits += 1;
    const GameplayDataManager* data = Data();
    if (data != nullptr) {
        AddScore(data->GetPelletBonusFruitScore());
        SetMovementDelay(data->GetPelletBonusFruitMovementFreezeTime());
    }
    Logics* logics = CurrentLogics();
    StageMaze* maze = logics ? logics->GetStageMaze() : nullptr;
    if (nTileId >= 0 && maze != nullptr) {
        GetAndProcessDropReward(EInteractiveObjectType::BONUS_FRUIT_PELLET,
                                maze->GetAnyCellCenterPos(nTileId, {0.0f, 0.0f}));
    }
    OnGameObjectiveAction.Raise();
}

void LevelManager::PowerItemEaten() {
    Round().bAddBonusGhostRunFactor = false;
    if (const GameplayDataManager* data = Data()) {
        SetMovementDelay(data->GetPelletPowerMovementFreezeTime());
    }
    m_pLevelManagerRMSData->m_numberOfGhostKilled = 0;
    if (Logics* logics = CurrentLogics()) {
        if (GhostsManager* ghosts = logics->GetGhostsManager()) ghosts->ChangeDirectionsToGhosts();
    }
}

void LevelManager::OnPowerPelletEaten(int nTileId) {
    RoundStaticRMSData& r = Round();
    r.bAddBonusGhostRunFactor = false;
    PelletEaten(nTileId);
    const GameplayDataManager* data = Data();
    if (data != nullptr) {
        AddScore(data->GetPelletPowerScore());
        SetMovementDelay(data->GetPelletPowerMovementFreezeTime());
    }
    m_pLevelManagerRMSData->m_numberOfGhostKilled = 0;
    if (Logics* logics = CurrentLogics()) {
        if (GhostsManager* ghosts = logics->GetGhostsManager()) ghosts->ChangeDirectionsToGhosts();
    }
    if (data != nullptr) StartBlueTime(data->GetCurrentMaze_BlueTime());
    r.pGameplayStatsRMSData.m_nEatenPowerPellets += 1;

    if (Logics::IsTutorialStage() && r.pGameplayStatsRMSData.EatenGhostsTotal() == 0 &&
        data != nullptr) {
        const int count = r.pGameplayStatsRMSData.m_nEatenPowerPellets;
        const int every = std::max(1, data->GetNbOfPowerPelletsForHint());
        if (count == 1 || (count - 1) % every == 0) m_bShouldHighlightGhosts = true;
        if (count >= 3) AskTutorialHint(ETutorialType::SAGA_LEVEL_1_V2_POWER_PELLET_HINT, false);
    }
}

void LevelManager::OnSkarnGemEaten(int /*nTileId*/) {
    PowerItemEaten();
    if (const GameplayDataManager* data = Data()) {
        StartBlueTime(data->Globals().m_fQuilloSkarnGemEffectBlueTime);
    }
}

void LevelManager::OnOrlenaLampEaten(int /*nTileId*/) {
    PowerItemEaten();
    if (const GameplayDataManager* data = Data()) {
        StartBlueTime(data->Globals().m_fQuilloOrlenaLampBlueTime);
    }
}

void LevelManager::OnBunnyPancakeEaten(int /*nTileId*/,
                                       EInteractiveObjectType eInteractiveObjectType) {
    PowerItemEaten();
    const GameplayDataManager* data = Data();
    if (eInteractiveObjectType == EInteractiveObjectType::QUILLO_CAT_MILKSHAKE) {
        SetFreezeAll(EFreezeBy::QUILLO_CAT_MILKSHAKE);
        if (data) StartBlueTime(data->Globals().m_fQuilloCatMilkshakeEffectBlueTime);
    } else {
        SetFreezeAll(EFreezeBy::QUILLO_BUNNY_PANCAKE);
        if (data) StartBlueTime(data->Globals().m_fQuilloBunnyPancakeEffectBlueTime);
    }
}

void LevelManager::OnUnlockHatTriggerEaten(EInteractiveObjectType eUnlockHatTrigger, int nTileId) {
    EHatType hat = EHatType::HAT_NONE;
    switch (eUnlockHatTrigger) {
        case EInteractiveObjectType::UNLOCK_HAT_PIRATE:
            hat = EHatType::HAT_PIRATE;
            break;
        case EInteractiveObjectType::UNLOCK_HAT_ZEUS:
            hat = EHatType::HAT_ZEUS;
            break;
        case EInteractiveObjectType::UNLOCK_HAT_MAGICIAN:
            hat = EHatType::HAT_MAGICIAN;
            break;
        case EInteractiveObjectType::UNLOCK_HAT_ALIEN:
            hat = EHatType::HAT_ALIEN;
            break;
        default:
            return;
    }
    if (PlayerProgressManager::IsHatUnlocked(hat)) return;
    PelletEaten(nTileId);
    StartGamePause();
    Round().eSelectedHatType = hat;
    Round().nSelectedHatNumberOfPellets = HatsGlobalsData::GetNbOfPelletsAfterUnlock(hat);
    if (Logics::IsTutorialStage()) {
        Statistics::OnEventTutorial(static_cast<int>(ETutorialType::SAGA_LEVEL_1_V2_HAT_REACHED),
                                    true);
    }
    // Without the hat popup nothing would show READY again, and the round
    // would wait paused for good: it then goes on at once.
    MenuManager* menus = MenuManager::Instance();
    if (menus != nullptr && menus->GetScreen(EMenuScreenType::MENU_POPUP_HAT_INTRO, true)) {
        menus->SetNextScreen(EMenuScreenType::MENU_POPUP_HAT_INTRO, true, false);
    } else if (textReady) {
        textReady->ShowAfterPause();
    } else {
        EndGamePause();
    }
}

void LevelManager::OnFruitEaten(InteractiveObject* pFruit, bool bByNomzo, bool bBySpell,
                                bool bByMine) {
    if (pFruit == nullptr) return;
    RoundStaticRMSData& r = Round();
    const EInteractiveObjectType type = pFruit->type();
    const kiln::Vec2 pos = pFruit->position();
    switch (type) {
        case EInteractiveObjectType::MOVING_FRUIT:
            GetAndProcessDropReward(type, pos);
            r.pGameplayStatsRMSData.m_nEatenMovingFruits += 1;
            break;
        case EInteractiveObjectType::MOVING_BAD_FRUIT:
            if (bByNomzo) {
                Logics* logics = CurrentLogics();
                Nomzo* nomzo = logics ? logics->GetNomzo() : nullptr;
                if (nomzo != nullptr && Data() != nullptr) {
                    nomzo->SetEffectFromMovingBadFruitsTime(Data()->GetMovingBadFruitsEffectTime());
                }
            } else if (bBySpell || bByMine) {
                GetAndProcessDropReward(type, pos);
            }
            break;
        case EInteractiveObjectType::VOLTRIK_CAN:
            if (bByNomzo) {
                r.nNumberOfVoltrikPowerupsUsed += 1;
                Logics* logics = CurrentLogics();
                if (Nomzo* nomzo = logics ? logics->GetNomzo() : nullptr) {
                    nomzo->SetEffectVoltrikTime(VK_Lightning::GetVoltrikEffectDuration());
                }
            }
            break;
        case EInteractiveObjectType::GOLDENFISH:
            GetAndProcessDropReward(type, pos);
            break;
        default: {
            bool runAdvanced = false;
            if (type == EInteractiveObjectType::FRUIT) {
                if (r.bAddBonusFruitRunFactor) {
                    r.nBonusFruitRunFactor += 1;
                } else {
                    r.bAddBonusFruitRunFactor = true;
                }
                runAdvanced = true;
            }
            r.pGameplayStatsRMSData.m_nEatenFruits += 1;
            const int score = Data() ? Data()->GetFruitScore() : 0;
            if (score > 0) {
                AddScore(score);
                InteractiveScore::AddInteractiveScore(
                    EInteractiveObjectType::INTERACTIVE_SCORE_FRUIT, score, pos.x, pos.y);
            } else if (runAdvanced) {
                AddScore(0);
            }
            GetAndProcessDropReward(type, pos);
            break;
        }
    }
    if (SpecificAudioManager* audio = Audio()) {
        if (bByMine) {
            audio->OnAlienHatMineKillBadFruit();
        } else if (bBySpell) {
            audio->OnMagicianSpellHit();
        } else {
            audio->OnFruitEaten(type);
        }
    }
    OnGameObjectiveAction.Raise();
}

void LevelManager::OnGhostDied(Ghost* ghost, EGhostState eGhostOldState, bool bStunEffect,
                               bool bEaten) {
    if (ghost == nullptr) return;
    RoundStaticRMSData& r = Round();
    GameplayStatsRMSData& s = r.pGameplayStatsRMSData;
    using S = EGhostState;
    bool runAdvanced = false;
    switch (eGhostOldState) {
        case S::FRIGHTENED:
        case S::FRIGHTENED_PARROT:
        case S::FRIGHTENED_FIRE:
        case S::FRIGHTENED_KILLED_BY_SPELL:
        case S::FRIGHTENED_KILLED_BY_LIGHTNING:
        case S::FRIGHTENED_KILLED_BY_MINE:
        case S::FRIGHTENED_NIVRA:
        case S::FRIGHTENED_GORVIK:
            switch (ghost->ghostId()) {
                case EGhostID::DRAVO:
                    s.m_nEatenDravoGhosts += 1;
                    break;
                case EGhostID::SOLLO:
                    s.m_nEatenSolloGhosts += 1;
                    break;
                case EGhostID::KEMMO:
                    s.m_nEatenKemmoGhosts += 1;
                    break;
                case EGhostID::CORLET:
                    s.m_nEatenCorletGhosts += 1;
                    break;
                default:
                    break;
            }
            if (r.bAddBonusGhostRunFactor) {
                r.nBonusGhostRunFactor += 1;
            } else {
                r.bAddBonusGhostRunFactor = true;
            }
            runAdvanced = true;
            break;
        default:
            break;
    }

    const GameplayDataManager* data = Data();
    int points = 0;
    switch (eGhostOldState) {
        case S::NORMAL:
        case S::FRIGHTENED:
        case S::DEAD: {
            int& chain = m_pLevelManagerRMSData->m_numberOfGhostKilled;
            chain += 1;
            if (data != nullptr && !data->GetGhostEatenScoreList().empty()) {
                const auto& list = data->GetGhostEatenScoreList();
                const std::size_t idx =
                    std::min(static_cast<std::size_t>(chain - 1), list.size() - 1);
                points = list[idx];
            }
            break;
        }
        case S::FRIGHTENED_PARROT:
            points = HatsGlobalsData::GetScorePerGhostWithParrotEffect();
            break;
        case S::FRIGHTENED_FIRE:
            points = data ? data->GetGhostBlueFromFireScore() : 0;
            break;
        case S::FRIGHTENED_KILLED_BY_SPELL:
            points = HatsGlobalsData::GetScorePerGhostKilledWithSpell();
            break;
        case S::FRIGHTENED_KILLED_BY_LIGHTNING:
            points = data ? data->Globals().m_nVoltrikGhostScore : 0;
            break;
        case S::FRIGHTENED_KILLED_BY_MINE:
            points = HatsGlobalsData::GetScorePerGhostKilledByMine();
            break;
        case S::FRIGHTENED_NIVRA:
            points = data ? data->Globals().m_nQuilloNivraGhostPoints : 0;
            break;
        case S::FRIGHTENED_GORVIK:
            points = data ? data->Globals().m_nQuilloGorvikGhostPoints : 0;
            break;
        case S::FRIGHTENED_TRESSA:
            points = data ? data->Globals().m_nQuilloTressaGhostPoints : 0;
            break;
        case S::FRIGHTENED_LIREL:
            points = data ? data->Globals().m_nQuilloLirelFrogPoints : 0;
            break;
        case S::FRIGHTENED_MORLO:
            points = data ? data->Globals().m_nQuilloMorloGhostGlitchPoints : 0;
            break;
        case S::FRIGHTENED_ORLENA:
        case S::FRIGHTENED_ORLENA_LAMP:
            points = data ? data->Globals().m_nQuilloOrlenaGhostPoints : 0;
            break;
        case S::FRIGHTENED_MIRRU:
        case S::FRIGHTENED_MIRRU_BURSTING:
            points = data ? data->Globals().m_nQuilloMirruBubbleWithGhostPoints : 0;
            break;
        default:
            points = 0;
            break;
    }

    if (points <= 0) {
        if (runAdvanced) AddScore(0);
    } else {
        if (bStunEffect) points += HatsGlobalsData::GetScorePerGhostWithStunEffect();
        AddScore(points);
        Logics* logics = CurrentLogics();
        if (StageMaze* maze = logics ? logics->GetStageMaze() : nullptr) {
            const kiln::Vec2 at =
                maze->GetAnyCellCenterPos(ghost->crtCellId(), ghost->GetPosition());
            InteractiveScore::AddInteractiveScore(EInteractiveObjectType::INTERACTIVE_SCORE_GHOST,
                                                  points, at.x, at.y);
        }
    }

    if (SpecificAudioManager* audio = Audio()) {
        switch (eGhostOldState) {
            case S::FRIGHTENED_FIRE_KILL:
                audio->OnFireKillsGhost();
                break;
            case S::FRIGHTENED_KILLED_BY_SPELL:
                audio->OnMagicianSpellHit();
                break;
            case S::FRIGHTENED_KILLED_BY_LIGHTNING:
                audio->OnLightningHit();
                break;
            case S::FRIGHTENED_KILLED_BY_MINE:
                audio->OnAlienHatMineKillGhost();
                break;
            case S::FRIGHTENED_KRILLO_KILL:
                audio->OnKrilloEat();
                break;
            case S::FRIGHTENED_SUCRA_KILL:
            case S::FRIGHTENED_TALU_WAVE_KILL:
            case S::FRIGHTENED_KRAG_SHARK_KILL:
            case S::FRIGHTENED_FANYA_KILL:
            case S::FRIGHTENED_RENZI_KILL:
                audio->OnGhostKilled();
                break;
            default:
                audio->OnGhostDied();
                break;
        }
    }

    if (bEaten) {
        GameStatsManager* stats = GameStatsManager::Existing();
        if (ScoreSendData_GameStats* game = stats ? stats->GetCurrentGame() : nullptr) {
            if (game->stageFirstGhostEaten == kIntMax) {
                game->stageFirstGhostEaten = m_pLevelManagerRMSData->m_crtLevelRound + 1;
            }
            stats->OnGhostEaten(static_cast<int>(ghost->ghostId()), points);
        }
    }
    OnGameObjectiveAction.Raise();
    m_bShouldHighlightGhosts = false;
}

IngameDropRewardChestResult LevelManager::GetIngameDropRewardChestGifts(
    EInteractiveObjectType eInteractiveObjectType) const {
    IngameDropRewardChestResult result;
    const RoundStaticRMSData& r = Logics::s_pRoundStaticRMSData();
    if (r.eGameType != EGameType::GAME_TYPE_SAGA) return result;
    const EconomySettingsData* economy = EconomySettingsData::Current();
    const IngameDropRewardChest* chest = FindIngameDropRewardChest(
        SagaManager::Instance().GetLevelDropRewards(r.nWorldID, r.nGameID),
        economy ? &economy->m_arrIngameDropRewards : nullptr,
        static_cast<int>(eInteractiveObjectType));
    if (chest == nullptr) return result;
    // Eaten in play, so a drawn life can still be used.
    result.m_arrChestGiftsList = SlotMachine::Extract(&chest->m_pSlotMachineSettings, true);
    result.PreprocessTotalByTypeGifts(false);
    return result;
}

void LevelManager::GetAndProcessDropReward(EInteractiveObjectType eInteractiveObjectType,
                                           kiln::Vec2 pPosition) {
    IngameDropRewardChestResult result = GetIngameDropRewardChestGifts(eInteractiveObjectType);
    if (result.m_arrTotalByTypeGiftsList.empty()) return;
    Round().AddToTotalByTypeDropRewardsListOnResults(&result.m_arrTotalByTypeGiftsList);
    for (const ItemSimple& gift : result.m_arrTotalByTypeGiftsList) {
        DropReward::AddInteractiveDropReward(gift, pPosition.x, pPosition.y);
        if (gift.type == EItemType::INGAME_ITEM &&
            gift.id == static_cast<int>(EIngameItemID::LIFE) && gift.amount > 0) {
            AddLifes(gift.amount, true);
        }
    }
}

int LevelManager::GetNumOfPelletsIgnored(EInteractiveObjectType eInteractiveObjectType) const {
    for (const auto& entry : m_pLevelManagerRMSData->m_crtNumOfPelletsIgnoredList) {
        if (entry.interactiveObjectType == static_cast<int>(eInteractiveObjectType)) {
            return entry.numOfPelletsIgnored;
        }
    }
    return 0;
}

void LevelManager::IncrementNumOfPelletsIgnored(EInteractiveObjectType eInteractiveObjectType,
                                                int increment) {
    auto& list = m_pLevelManagerRMSData->m_crtNumOfPelletsIgnoredList;
    for (auto& entry : list) {
        if (entry.interactiveObjectType == static_cast<int>(eInteractiveObjectType)) {
            entry.numOfPelletsIgnored += increment;
            return;
        }
    }
    list.push_back({static_cast<int>(eInteractiveObjectType), increment});
}

// --- Death, round end, win and loss --------------------------------------------

void LevelManager::OnNomzoDied() {
    if (Logics* logics = CurrentLogics()) {
        if (InteractiveManager* objects = logics->GetInteractiveManager()) objects->OnNomzoDied();
    }
    if (SpecificAudioManager* audio = Audio()) audio->OnNomzoDied();
}

void LevelManager::OnNomzoDeathAnimEnded() {
    if (Round().nNomzoCrtLifesNum > 0) {
        RestartAfterNomzoDied();
        return;
    }
    if (Logics* logics = CurrentLogics()) {
        if (Nomzo* nomzo = logics->GetNomzo()) nomzo->SetVisibility(false);
    }
    if (textGameOver) {
        textGameOver->Show();
    } else {
        OnGameOverFinishedTimeToShow();
    }
}

void LevelManager::RestartAfterNomzoDied() {
    SetFreezeAll(EFreezeBy::NONE);
    RoundStaticRMSData& r = Round();
    r.bAddBonusStageRunFactor = false;
    r.bAddBonusFruitRunFactor = false;
    r.bAddBonusGhostRunFactor = false;
    RemoveLife();
    if (Logics* logics = CurrentLogics()) {
        if (InteractiveManager* objects = logics->GetInteractiveManager()) {
            objects->ResetAfterNomzoDeath();
        }
        if (GhostsManager* ghosts = logics->GetGhostsManager()) ghosts->ResetAfterNomzoDeath();
        if (Nomzo* nomzo = logics->GetNomzo()) nomzo->ResetAfterDying();
    }
    StartGamePause();
    OnGameObjectiveAction.Raise();
    if (textReady) {
        textReady->ShowForLevelRoundStart(false);
    } else {
        OnReadyToStart();
        EndGamePause();
    }
}

void LevelManager::OnGameOverFinishedTimeToShow() {
    if (m_bGameOverFinishedTimeToShow) return;
    if (Continue::Instance().GetCurrentGameContinueSettings(true) == nullptr) {
        OnGameLose();
        return;
    }
    m_bGameOverFinishedTimeToShow = true;
    if (MenuManager* menus = MenuManager::Instance()) {
        menus->SetNextScreen(EMenuScreenType::MENU_POPUP_CONTINUE, true, false);
    }
}

void LevelManager::OnGameContinueOK() {
    Logics* logics = CurrentLogics();
    Nomzo* nomzo = logics ? logics->GetNomzo() : nullptr;
    if (!IsNomzoIn(nomzo, {ENomzoStateType::STARTING, ENomzoStateType::MOVING,
                           ENomzoStateType::WAITING})) {
        if (textGameOver) textGameOver->Hide();
        if (nomzo != nullptr) nomzo->SetVisibility(true);
        RestartAfterNomzoDied();
    } else {
        if (textGameOver) textGameOver->Hide();
        if (GhostsManager* ghosts = logics ? logics->GetGhostsManager() : nullptr) {
            ghosts->SetFreezeGhostsInPosition(false);
        }
        if (nomzo != nullptr) nomzo->animManager().SetFreeze(false);
        StartGamePause();
        if (textReady) textReady->ShowForLevelRoundStart(false);
    }
    m_bGameOverFinishedTimeToShow = false;
}

void LevelManager::OnRoundEnded(bool win) {
    Logics* logics = CurrentLogics();
    if (logics != nullptr) {
        if (Nomzo* nomzo = logics->GetNomzo()) nomzo->OnRoundEnded();
        if (GhostsManager* ghosts = logics->GetGhostsManager()) ghosts->OnRoundEnded();
        if (InteractiveManager* objects = logics->GetInteractiveManager()) {
            objects->OnRoundEnded(false);
        }
        if (StageMaze* maze = logics->GetStageMaze()) maze->OnRoundEnded();
    }
    if (SpecificAudioManager* audio = Audio()) audio->OnRoundEnded();
    if (Round().eGameType == EGameType::GAME_TYPE_CLASSIC &&
        ClassicCheckpoints::Instance().IsNewCheckpointCompleted(crtLevelRound())) {
        RoundEndScreens::ShowClassicCheckpointSafe(true);
    }
    m_bShouldHighlightGhosts = false;
    // A restored round whose maze was already cleared repeats this end; its
    // stage was counted before the save, so it is not counted again.
    if (!m_bRestoredCleared_) {
        if (AchievementsManager* achievements = AchievementsManager::Existing()) {
            achievements->OnEndStage(Round().nRoundToStart + 1, win);
        }
    }
}

void LevelManager::OnEndBlinkingIsFinished() {
    if (!OnTryToStartCoffeeBreak()) StartNextRound();
}

bool LevelManager::OnTryToStartCoffeeBreak() {
    const GameplayDataManager* data = Data();
    Logics* logics = CurrentLogics();
    StageMaze* maze = logics ? logics->GetStageMaze() : nullptr;
    if (data == nullptr || maze == nullptr) return false;
    if (crtLevelRound() >= data->GetNumberOfStages() - 1) return false;
    const auto type = data->GetCoffeeBreakType();
    if (static_cast<int>(type) == 0) return false;
    const CoffeeBreaksData* breaks = data->GetCoffeeBreaksData<CoffeeBreaksData>();
    if (breaks == nullptr) return false;
    const auto& cinematic = breaks->GetCinematicObject(type);
    if (!cinematic) return false;
    maze->OnExecuteCoffeeBreak(cinematic.get());
    return true;
}

void LevelManager::OnCoffeeBreakIsFinished() {
    StartNextRound();
}

void LevelManager::StartNextRound() {
    RoundStaticRMSData& r = Round();
    const bool stageRunArmed = r.bAddBonusStageRunFactor;
    if (stageRunArmed) r.nBonusStageRunFactor += 1;
    r.bAddBonusStageRunFactor = true;
    r.bAddBonusGhostRunFactor = false;
    RoundEndScreens::ShowClassicCheckpointSafe(false);
    const GameplayDataManager* data = Data();
    const int stages = data ? data->GetNumberOfStages() : 1;
    if (crtLevelRound() >= stages - 1) {
        // The last stage's step counts in the total as every stage's does,
        // so the results add up whether or not a reserve life is left.
        if (stageRunArmed) AddScore(0);
        GameWin();
        return;
    }
    if (stageRunArmed) AddScore(0);
    r.bLoadRoundDataFromRMS = false;
    StartRound(crtLevelRound() + 1);
}

void LevelManager::StartRound(int roundIdx) {
    Logics::ResetGameplaySave(false, false);
    Round().SetRoundToStart(roundIdx);
    if (LogicsManager* launcher = LogicsManager::Instance()) {
        launcher->DestroyLogicsObject();
        launcher->PrepareStartGame(false, false);
    }
    if (AchievementsManager* achievements = AchievementsManager::Existing()) {
        achievements->OnStartStage(Round().nRoundToStart + 1);
    }
}

void LevelManager::UpdateExtraLifeBonus() {
    RoundStaticRMSData& r = Round();
    if (r.nNomzoCrtLifesNum > 0) {
        r.nBonusExtraLifeFactor = r.nNomzoCrtLifesNum;
        RecomputeTotal(0);
    }
}

namespace {

GameEndedInfo EndInfo() {
    const RoundStaticRMSData& r = Logics::s_pRoundStaticRMSData();
    const GameplayStatsRMSData& s = r.pGameplayStatsRMSData;
    GameEndedInfo info;
    info.fruitsEaten = s.m_nEatenFruits;
    info.bonusFruitsEaten = s.m_nEatenBonusFruits;
    info.pellets = s.m_nEatenPellets;
    info.powerPellets = s.m_nEatenPowerPellets;
    info.ghostsEaten = s.EatenGhostsTotal();
    info.totalScore = r.nTotalScore;
    info.lastCheckpointStage = r.m_nClassicLastCompletedStage;
    return info;
}

EMenuScreenType EndScreen(EGameType type, bool won) {
    switch (type) {
        case EGameType::GAME_TYPE_CLASSIC:
            return EMenuScreenType::MENU_SCREEN_CLASSIC_RESULTS;
        case EGameType::GAME_TYPE_MAZES:
            return won ? EMenuScreenType::MENU_SCREEN_CONGRATULATIONS_WIN
                       : EMenuScreenType::MENU_SCREEN_MAZES_RESULTS;
        case EGameType::GAME_TYPE_TOURNAMENT:
            return won ? EMenuScreenType::MENU_SCREEN_CONGRATULATIONS_WIN
                       : EMenuScreenType::MENU_SCREEN_TOURNAMENT_RESULTS;
        case EGameType::GAME_TYPE_SAGA:
            return won ? EMenuScreenType::MENU_SCREEN_SAGA_MAZE_WIN_RESULTS
                       : EMenuScreenType::MENU_SCREEN_SAGA_MAZE_LOSE_RESULTS;
        default:
            return EMenuScreenType::MENU_SCREEN_NONE;
    }
}

int LastClassicGameId() {
    return static_cast<int>(PlayerProgressManager::eLastSelectedClassicGameID());
}

}  // namespace

void LevelManager::GameWin() {
    RoundStaticRMSData& r = Round();
    UpdateExtraLifeBonus();
    ClassicCheckpoints::Instance().OnGameEnd(true);
    if (r.eSelectedHatType != EHatType::HAT_NONE &&
        !PlayerProgressManager::IsHatUnlocked(r.eSelectedHatType)) {
        PlayerProgressManager::UnlockHat(r.eSelectedHatType);
    }
    PlayerProgressManager::ResetEntityInventoryAmountUpdateAll();
    r.UpdateInventoryWithDropRewardsList();
    r.pScoreChestResult.reset();

    GameStatsManager& stats = GameStatsManager::Instance();
    switch (r.eGameType) {
        case EGameType::GAME_TYPE_CLASSIC:
            LeaderboardManager::Instance().AddOrUpdateLeaderboardScore(
                EGameType::GAME_TYPE_CLASSIC, LastClassicGameId(), r.nTotalScore);
            stats.OnGameEnd(true);
            Statistics::OnEventGameEnded(static_cast<int>(EEndGameType::WIN), EndInfo());
            if (RequestManager* requests = RequestManager::Instance()) {
                requests->Request_GameStats_Post(true);
            }
            break;
        case EGameType::GAME_TYPE_MAZES: {
            MazesManager& mazes = MazesManager::Instance();
            LeaderboardManager::Instance().AddOrUpdateLeaderboardScore(
                EGameType::GAME_TYPE_MAZES, mazes.LastPlayedMazeID(), r.nTotalScore);
            // Counted and written before the statistics step, so a kill after
            // it cannot lose the win.
            mazes.RecordMazeWin(r.nGameID);
            stats.OnGameEnd(true);
            Statistics::OnEventGameEnded(static_cast<int>(EEndGameType::WIN), EndInfo());
            break;
        }
        case EGameType::GAME_TYPE_TOURNAMENT: {
            Tournament* t = TournamentManager::Instance().GetSelectedTournament();
            const TournamentData* td = t ? t->GetTournamentData() : nullptr;
            if (td != nullptr) {
                LeaderboardManager::Instance().AddOrUpdateLeaderboardScore(
                    EGameType::GAME_TYPE_TOURNAMENT, td->Tid, r.GetScore());
            }
            stats.OnGameEnd(true);
            Statistics::OnEventGameEnded(static_cast<int>(EEndGameType::WIN), EndInfo());
            if (RequestManager* requests = RequestManager::Instance(); requests && td) {
                requests->Request_GameStats_Post(!td->IsCompleted);
            }
            break;
        }
        case EGameType::GAME_TYPE_SAGA:
            SagaWinSteps();
            stats.OnGameEnd(true);
            Statistics::OnEventGameEnded(static_cast<int>(EEndGameType::WIN), EndInfo());
            break;
        default:
            break;
    }
    if (r.eGameType == EGameType::GAME_TYPE_CLASSIC) {
        RoundEndScreens::SetClassicEndGameType(EEndGameType::WIN);
    }
    // The game's grants reach disk before the round save forgets the game.
    PlayerProgressManager::SaveRMS();
    Logics::ResetGameplaySave(false, true);
    const EGameType type = r.eGameType;
    if (LogicsManager* launcher = LogicsManager::Instance()) launcher->DestroyLogicsObject();
    if (MenuManager* menus = MenuManager::Instance()) {
        const EMenuScreenType screen = EndScreen(type, true);
        if (screen != EMenuScreenType::MENU_SCREEN_NONE) menus->SetNextScreen(screen, false, true);
    }
    if (SpecificAudioManager* audio = Audio()) audio->OnFromGameplayToMenu();
}

void LevelManager::SagaWinSteps() {
    RoundStaticRMSData& r = Round();
    const int world = r.nWorldID;
    const int level = r.nGameID;
    std::optional<GameObjective> goal = GetSagaLevelObjective(world, level);
    const bool goalReached = goal && goal->IsReached();
    SagaWinResult won =
        SagaManager::Instance().OnSagaGameWon(world, level, goalReached, r.nTotalScore);
    if (won.m_bGoalJustCompleted) r.m_bGoalJustCompleted = true;
    ScoreChestResult& chest = won.m_pScoreChestResult;
    r.AddToTotalByTypeDropRewardsListOnResults(&chest.m_arrTotalByTypeGiftsList);
    r.pScoreChestResult = std::move(chest);
}

void LevelManager::OnGameLose() {
    RoundStaticRMSData& r = Round();
    UpdateExtraLifeBonus();
    ClassicCheckpoints::Instance().OnGameEnd(false);
    Statistics::OnEventGameEnded(static_cast<int>(EEndGameType::LOSE), EndInfo());
    PlayerProgressManager::SaveRMS();
    Logics::ResetGameplaySave(false, true);

    // Missing managers are skipped here as in a won game.
    GameStatsManager& stats = GameStatsManager::Instance();
    RequestManager* requests = RequestManager::Instance();
    const EGameType type = r.eGameType;
    switch (type) {
        case EGameType::GAME_TYPE_CLASSIC:
            LeaderboardManager::Instance().AddOrUpdateLeaderboardScore(
                EGameType::GAME_TYPE_CLASSIC, LastClassicGameId(), r.nTotalScore);
            stats.OnGameEnd(false);
            if (requests != nullptr) requests->Request_GameStats_Post(true);
            RoundEndScreens::SetClassicEndGameType(EEndGameType::LOSE);
            break;
        case EGameType::GAME_TYPE_MAZES:
            LeaderboardManager::Instance().AddOrUpdateLeaderboardScore(
                EGameType::GAME_TYPE_MAZES, MazesManager::Instance().LastPlayedMazeID(),
                r.nTotalScore);
            stats.OnGameEnd(false);
            stats.ResetCurrentGameIdx();
            break;
        case EGameType::GAME_TYPE_TOURNAMENT: {
            Tournament* t = TournamentManager::Instance().GetSelectedTournament();
            if (const TournamentData* td = t ? t->GetTournamentData() : nullptr) {
                LeaderboardManager::Instance().AddOrUpdateLeaderboardScore(
                    EGameType::GAME_TYPE_TOURNAMENT, td->Tid, r.GetScore());
            }
            stats.OnGameEnd(false);
            if (requests == nullptr || !requests->Request_GameStats_Post(true)) {
                stats.ResetCurrentGameIdx();
            }
            break;
        }
        case EGameType::GAME_TYPE_SAGA:
            stats.OnGameEnd(false);
            break;
        default:
            break;
    }
    if (MenuManager* menus = MenuManager::Instance()) {
        const EMenuScreenType screen = EndScreen(type, false);
        if (screen != EMenuScreenType::MENU_SCREEN_NONE) menus->SetNextScreen(screen, false, true);
    }
    if (LogicsManager* launcher = LogicsManager::Instance()) launcher->DestroyLogicsObject();
    if (SpecificAudioManager* audio = Audio()) audio->OnFromGameplayToMenu();
}

}  // namespace nomzo
