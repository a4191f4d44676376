/*
 * Runs a round from start-up through its frame loop, turning variable frame time into fixed steps
 * that move the character, the maze objects, the ghosts and the maze. State is split in two: the
 * record owned here holds the pause flag, pellet counts and the freeze and frightened timers,
 * while the data behind Round() holds lives, score factors and the level timers. MyInit restores a
 * save or prepares that data, and the first MyUpdate completes the set-up by creating the texts
 * and pausing. The pause flag gates stepping, and a resume request passes through WAIT and PROCESS
 * so that its work happens inside MyUpdate.
 */
#include "game/round/level_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/ghosts/ghosts_manager.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/core/base/utils.h"
#include "game/maze_objects/drops_scores_timers.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/interactive_object.h"
#include "game/maze_objects/vk_lightning.h"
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
#include "game/round/hud/classic_checkpoints.h"
#include "game/round/hud/continue.h"
#include "game/round/hud/gameplay_input.h"
#include "game/round/hud/text_game_over.h"
#include "game/round/hud/text_ready.h"
#include "game/round/level_manager_shared.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round/round_end_screens.h"
#include "game/round/round_scoring.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/maze/coffee_breaks.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/model/interactive_object_type.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/saga_levels.h"
#include "game/round_model/model/themed_hooks.h"
#include "kiln/core/engine.h"
#include "kiln/core/time.h"
#include "kiln/services/log.h"

namespace nomzo {

using level_manager_shared::Audio;
using level_manager_shared::IsNomzoIn;
using level_manager_shared::Round;

KILN_REGISTER_COMPONENT(LevelManager, ZkBehaviour) {
    KILN_FIELD(m_pTextReadyTemplate);
    KILN_FIELD(m_pTextGameOverTemplate);
}

GameplayDataManager* LevelManager::Data() {
    return Logics::GetGameplayDataManager();
}

void LevelManager::OnDestroyed() {
    // Balances the registration made in MyInit; the listener is bound to this object and must not
    // outlive it.
    if (m_bInputListenerRegistered) {
        LogicEventManager::StopListening(ELogicEventType::INPUT_DONE,
                                         LogicEventListener(this, &LevelManager::OnInputDone));
        m_bInputListenerRegistered = false;
    }
}

// --- Clock -------------------------------------------------------------------

void LevelManager::MyAwake() {
    // The round number is stored before the signal goes out, so a listener that reads
    // crtLevelRound sees the new round.
    m_pLevelManagerRMSData->m_crtLevelRound = Round().nRoundToStart;
    OnRefreshStage.Emit();
}

void LevelManager::MyInit() {
    if (!m_bInputListenerRegistered) {
        LogicEventManager::StartListening(ELogicEventType::INPUT_DONE,
                                          LogicEventListener(this, &LevelManager::OnInputDone));
        m_bInputListenerRegistered = true;
    }
    RoundEndScreens::OnRoundStart();

    // A restored round returns early from this branch, so none of the resets below can overwrite
    // what the save brought back.
    if (round_access::LoadRoundDataFromRMS()) {
        if (const LevelManagerRMSData* saved = Logics::GetLevelManagerRMSDataFromRMS()) {
            LoadFromSave(*saved);
        }
        m_bLoadFromSave = true;
        // The check for a positive total matters: before the pellets are counted both numbers are
        // 0, so 0 - 0 would otherwise look like a cleared maze.
        m_bRestoredCleared_ =
            m_pLevelManagerRMSData->m_totalNumOfPelletsToEat > 0 && crtNumOfPelletsNotEaten() <= 0;
        return;
    }

    SetFreezeAll(EFreezeBy::NONE);
    RoundStaticRMSData& r = Round();
    const GameplayDataManager* data = Data();
    // A timed level takes precedence, so this never turns on bonus time beside it. A bonus time of
    // 0 or a rate below 1 per second also leaves the bonus timer off.
    if (data != nullptr && !r.m_bIsATimedLevel && data->GetBonusTimeValue() > 0.0f &&
        data->GetBonusTimeBonusPerSecond() >= 1) {
        r.m_bIsABonusTimeStage = true;
        r.m_fBonusTimeTimer = data->GetBonusTimeValue();
    }

    // Values that span a whole run are reset in its first round and nowhere else in this method;
    // in later rounds the score, lives and bonus factors carry over. Without a data manager the
    // lives start at 0.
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

// Runs once, from the first MyUpdate. It leaves the round paused when there is a READY text, a
// restored save or an open popup, and starts play itself when there is none of these.
void LevelManager::ExecuteMyInitOnUpdate() {
    Logics* logics = round_access::RoundObject();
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
    // A restored record already has a positive total, so its eaten count survives. A fresh one
    // counts the pellets now, and with no object manager the total stays 0.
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
    // A restored first round takes this branch too, so its actors are not hidden and no new-game
    // sound plays.
    if (!firstRound || m_bLoadFromSave) {
        if (textReady) textReady->ShowForLevelRoundStart(false);
    } else {
        if (SpecificAudioManager* audio = Audio()) audio->OnNewGameStart();
        if (textReady) textReady->ShowForLevelRoundStart(true);
        if (logics != nullptr) {
            if (GhostsManager* ghosts = logics->GetGhostsManager()) ghosts->HideGhosts();
            if (Nomzo* nomzo = logics->GetNomzo()) nomzo->SetVisibility(false);
            if (ThemedHooks* themed = ThemedHooks::Current()) themed->ShowMirror(false);
        }
        // Without a READY text nothing would take the first life and end the
        // start pause; the round then starts at once.
        if (!textReady) {
            RemoveLife();
            m_pLevelManagerRMSData->m_nomzoShowed = true;
            if (logics != nullptr) {
                if (GhostsManager* ghosts = logics->GetGhostsManager()) ghosts->ShowGhosts();
                if (Nomzo* nomzo = logics->GetNomzo()) nomzo->SetVisibility(true);
                if (ThemedHooks* themed = ThemedHooks::Current()) themed->ShowMirror(true);
            }
        }
    }
    bExecuteMyInitOnUpdate = false;
    // READY was shown just above but must not run yet. The round stays paused until OnResumeGame
    // or OnClosePopup brings the text back through ShowAfterPause.
    if ((m_bLoadFromSave || m_bShowPopup) && textReady) textReady->Hide();
    if (!textReady && !m_bLoadFromSave && !m_bShowPopup) {
        OnReadyToStart();
        EndGamePause();
    }
}

// The remainder stays in the record, so no time is lost between frames. If the step were 0.02, a
// frame of 0.05 would return 2 and keep 0.01, and the next frame of 0.01 would then complete a
// third step.
int LevelManager::CollectSteps(float fFrameTime) {
    float& collected = m_pLevelManagerRMSData->m_lastStepTime;
    collected += fFrameTime;
    if (collected < TIME_STEP_UPDATE) return 0;
    const int n = static_cast<int>(std::floor(collected / TIME_STEP_UPDATE));
    collected -= static_cast<float>(n) * TIME_STEP_UPDATE;
    return n;
}

// The order counts. The set-up creates the texts that a resume uses, and the resume comes before
// the pause check, so a resume that ends the pause lets the world step in the same frame.
void LevelManager::MyUpdate() {
    if (bExecuteMyInitOnUpdate) ExecuteMyInitOnUpdate();
    if (m_eShouldResumeGame == EResumeGame::PROCESS) {
        OnResumeGame();
        m_eShouldResumeGame = EResumeGame::NONE;
    }
    // The tutorial level's start hint asks for its popup while READY idles
    // or blinks, which is only while paused; it is asked once per tutorial
    // round, at the round's start, in pause mode.
    if (m_bShowStartHint && round_access::IsTutorialStage() && Round().nRoundToStart == 0 &&
        IsGameInPause() && textReady &&
        (textReady->crtState() == TextReady::EStates::IDLE ||
         textReady->crtState() == TextReady::EStates::BLINK)) {
        m_bShowStartHint = false;
        AskTutorialHint(ETutorialType::SAGA_LEVEL_1_V2_START_HINT, true);
    }
    if (IsGameInPause()) return;

    const float frame = kiln::Time::deltaTime();
    // Counted before the step check, so frames too short to yield a step still add to the play
    // time.
    Statistics::pStatisticsUtilsRMSData.gameDuration += frame;
    const int steps = CollectSteps(frame);
    if (steps == 0) return;
    GameplayDataManager* data = Data();
    if (data == nullptr) return;
    // The speed multiplier affects the first argument alone. With a step of 0.02 and a multiplier
    // of 1.5 the world gets 0.03 as scaled time, while level timers still lose 0.02.
    const float scaled = TIME_STEP_UPDATE * data->GetGlobalSpeedMultiplier();
    for (int i = 0; i < steps; ++i) StepUpdate(scaled, TIME_STEP_UPDATE);
}

// One step handles the level timer first, then the freeze and frightened timers, then the world,
// then the tutorial. If any collaborator is absent the whole step is skipped, so no timer runs
// down without a world to match it.
void LevelManager::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    LogicsManager* launcher = round_access::Launcher();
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
        // The reference writes straight into the round data. Below, a is the value before this
        // step and b the value after it.
        float& timer = r.m_bIsATimedLevel ? r.m_fTimedLevelTimer : r.m_fBonusTimeTimer;
        const float a = timer;
        // In the END state leftover time becomes points, up to one second per step. With 2.5
        // seconds left at 10 points each, three steps add 10, 10 and 5. A rate of zero or less
        // discards the time at once.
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
            // The countdown stands still during the Zeus hat's stun and while the character is
            // hidden.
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
                // Comparing whole parts gives one warning per second crossed within the last ten:
                // 5.01 falling to 4.99 sounds, 4.99 falling to 4.97 does not.
                if (b > 0.0f && b <= 10.0f && static_cast<int>(b) != static_cast<int>(a)) {
                    if (SpecificAudioManager* audio = Audio()) audio->OnTimedLevelsTimeWarning();
                }
                // Requiring a playing state keeps the timeout from cutting into a death or a
                // finished round.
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
        // The freeze counts down in real time. While it lasts the world is still stepped, but with
        // zero time; on the step that ends it the full step applies again. A value of -1 means no
        // freeze.
        if (rec.m_freezeAllTimer > 0.0f) {
            rec.m_freezeAllTimer -= fRealStepDeltaTime;
            if (rec.m_freezeAllTimer > 0.0f) {
                step = 0.0f;
                realStep = 0.0f;
            } else {
                rec.m_freezeAllTimer = -1.0f;
                // While frightened time is on, the freeze type is kept, because the check after
                // EndBlueTime needs it to tell which item caused the effect.
                if (!IsBlueTimeOn()) SetFreezeAll(EFreezeBy::NONE);
            }
        }
        if (rec.m_blueTimeTimer > 0.0f) {
            const bool holds = ghosts->IsGhostDeathFreezeOn() ||
                               nomzo->effectZeusHatStunTime() > 0.0f ||
                               nomzo->GetCurrentStateType() == ENomzoStateType::DYING;
            // realStep is 0 during a freeze, so frozen time does not use up frightened time.
            if (!holds) rec.m_blueTimeTimer -= realStep;
            if (rec.m_blueTimeTimer <= 0.0f) {
                EndBlueTime();
                // The two resize items freeze the world a second time when frightened time ends.
                // The timer has already reached zero here, so IsBlueTimeOn is false and
                // SetFreezeAll starts a new freeze; once that expires, the type returns to NONE.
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

    // Uses real time and sits outside the advance check, so the hints keep counting while the
    // world is frozen.
    if (round_access::IsTutorialStage() && nomzo->isVisible()) TutorialStep(fRealStepDeltaTime);
}

void LevelManager::TutorialStep(float fRealStepDeltaTime) {
    if (crtNumOfPelletsNotEaten() > 0) {
        m_fTutorialEatAllTime += fRealStepDeltaTime;
        const GameplayDataManager* data = Data();
        // The hint's progress is reset before the request and the timer starts again from zero, so
        // the request recurs after each full interval while pellets remain.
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
    Logics* logics = round_access::RoundObject();
    const Nomzo* nomzo = logics ? logics->GetNomzo() : nullptr;
    if (Round().nRoundToStart == 0 && nomzo != nullptr &&
        nomzo->GetCurrentStateType() == ENomzoStateType::WAITING) {
        m_fTutorialSwipeHintTime += fRealStepDeltaTime;
        const GameplayDataManager* data = Data();
        // This timer is not cleared by asking, so the request repeats on every step until the
        // character leaves WAITING.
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
            // Applied on each tutorial step rather than once, so when OnReadyToStart clears the
            // flag the ghosts follow at the next step.
            if (Ghost* ghost = handle.Get()) ghost->SetHighlight(m_bShouldHighlightGhosts);
        }
    }
}

void LevelManager::AskTutorialHint(ETutorialType eTutorialType, bool inPause) {
    InteractiveManager::ShowTutorialHint(static_cast<int>(eTutorialType), inPause);
}

void LevelManager::StartGamePause() {
    // Dropping the partial step means play resumes with an empty accumulator.
    m_pLevelManagerRMSData->m_lastStepTime = 0.0f;
    m_pLevelManagerRMSData->m_gameIsInPause = true;
}

void LevelManager::EndGamePause() {
    // Callers cannot assume the pause is over after this call: with the tutorial popup on screen
    // the round stays paused, and EndGamePause has to be called again once it is gone.
    if (round_access::IsTutorialStage() && MenuManager::Instance() &&
        MenuManager::Instance()->GetCurrentScreenType() ==
            EMenuScreenType::MENU_POPUP_TUTORIAL_GAMEPLAY) {
        return;
    }
    // Cleared before OnGameUnpause, so objects that query the pause from there already see a
    // running game.
    m_pLevelManagerRMSData->m_gameIsInPause = false;
    if (Logics* logics = round_access::RoundObject()) {
        if (InteractiveManager* objects = logics->GetInteractiveManager()) objects->OnGameUnpause();
    }
}

// This only requests the resume. CanProcessResumeGame must follow to move WAIT to PROCESS, and the
// next MyUpdate then calls OnResumeGame.
void LevelManager::TryResumeGame() {
    if (Logics* logics = round_access::RoundObject()) {
        StageMaze* maze = logics->GetStageMaze();
        if (maze != nullptr && maze->m_bIsInCoffeebreak) maze->CloseCoffeeBreak();
    }
    if (SpecificAudioManager* audio = Audio()) audio->OnFromMenuToGameplay();
    m_eShouldResumeGame = EResumeGame::WAIT;
}

void LevelManager::CanProcessResumeGame() {
    // Without an earlier TryResumeGame the state is not WAIT and the call does nothing.
    if (m_eShouldResumeGame == EResumeGame::WAIT) m_eShouldResumeGame = EResumeGame::PROCESS;
}

void LevelManager::OnResumeGame() {
    Logics* logics = round_access::RoundObject();
    Nomzo* nomzo = logics ? logics->GetNomzo() : nullptr;
    const RoundStaticRMSData& r = Round();
    // A counter of 0 alone is not a loss, since the life in play has already been taken from it;
    // the character must also be dying. Likewise an empty level timer is no loss in the END state,
    // where StepUpdate drains it into points.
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
            // The text's end-of-idle handler normally carries the lost game forward; without a
            // text the next stage is called directly.
            if (textGameOver) {
                textGameOver->OnAnimEventEndIdle();
            } else {
                OnGameOverFinishedTimeToShow();
            }
        } else {
            OnRoundEnded(true);
        }
    } else if (textReady) {
        // The pause is not ended here; it lasts while READY is shown again.
        textReady->ShowAfterPause();
    } else {
        EndGamePause();
    }
    if (SpecificAudioManager* audio = Audio()) audio->OnFromMenuToGameplay();
}

void LevelManager::OnShowPopup() {
    // The flag also covers a popup opened before the first frame: ExecuteMyInitOnUpdate then hides
    // READY and keeps the pause.
    m_bShowPopup = true;
    if (LevelManager* live = CurrentLevelManager()) live->StartGamePause();
}

void LevelManager::OnClosePopup() {
    m_bShowPopup = false;
    if (!textReady) {
        EndGamePause();
        return;
    }
    // Hiding first restarts READY from a known state, whatever it was doing when the popup opened.
    // Without a text the pause ends at once.
    textReady->Hide();
    textReady->ShowAfterPause();
}

// Releases the actors but leaves the pause alone; ExecuteMyInitOnUpdate calls EndGamePause
// straight after it.
void LevelManager::OnReadyToStart() {
    if (Logics* logics = round_access::RoundObject()) {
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
            // A second item of the same kind during frightened time leaves the freeze timer as it
            // is, so the world does not stop again. The cat case below works the same way.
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
    // Written last, because the cases above compare against the previous type. It is stored even
    // when no timer was started.
    rec.m_freezeType = freezeBy;
}

void LevelManager::AddTimeToTimedLevelTimer(float timeToAdd) {
    Round().m_fTimedLevelTimer += timeToAdd;
    if (Logics* logics = round_access::RoundObject()) {
        if (InteractiveManager* objects = logics->GetInteractiveManager()) {
            // Refreshes the timer object at once instead of leaving it to a later step.
            objects->ForceUpdateInteractiveTimer();
        }
    }
}

void LevelManager::GenerateSwipeAnimationEvent() {
    OnRefreshSwipeAnimation.Emit();
}

void LevelManager::LateTick() {
    Logics* logics = round_access::RoundObject();
    // Input is not polled until the managers are ready, nor during a pause.
    if (logics == nullptr || !logics->AreManagersInitialized() || IsGameInPause()) return;
    if (GameplayInput* input = logics->GetGameplayInput()) input->MyLateUpdate();
}

void LevelManager::OnInputDone(EventData data) {
    // Only the live round object's level manager takes input.
    if (CurrentLevelManager() != this) return;
    Nomzo* nomzo = round_access::RoundObject() ? round_access::RoundObject()->GetNomzo() : nullptr;
    if (nomzo == nullptr) return;
    if (!IsGameInPause()) {
        nomzo->On_InputDone(data.valueInt);
        return;
    }
    // During a pause a swipe is remembered while READY idles or blinks, so the player can choose
    // the first direction early. Other input, and swipes in other READY states, are dropped.
    if (textReady &&
        (textReady->crtState() == TextReady::EStates::IDLE ||
         textReady->crtState() == TextReady::EStates::BLINK) &&
        GameplayInput::IsInputSwipe(data.valueInt)) {
        nomzo->SetCachedInput(data.valueInt);
    }
}

// --- Properties over the round data -------------------------------------------

bool LevelManager::isATimedLevel() const {
    // The accessors from here on keep no copy; they use the same round data that StepUpdate counts
    // down.
    return Round().m_bIsATimedLevel;
}
float LevelManager::timedLevelTimer() const {
    return Round().m_fTimedLevelTimer;
}
void LevelManager::SetTimedLevelTimer(float value) {
    // Unlike AddTimeToTimedLevelTimer, this does not refresh the timer object.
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

}  // namespace nomzo
