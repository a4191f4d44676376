// LevelManager's deaths, round ends, wins and losses (the rest of the class
// is in level_manager.cpp and level_manager_pickups.cpp).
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
#include "game/core/data/editor_data.h"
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

// --- Death, round end, win and loss --------------------------------------------

void LevelManager::OnNomzoDied() {
    // The life is not taken here. RestartAfterNomzoDied takes it once the death animation is over.
    if (Logics* logics = round_access::RoundObject()) {
        if (InteractiveManager* objects = logics->GetInteractiveManager()) objects->OnNomzoDied();
    }
    if (SpecificAudioManager* audio = Audio()) audio->OnNomzoDied();
}

// Decides between a restart and the end of the game. The count holds the lives in reserve: a death
// with 1 left restarts the round and brings it to 0, and the next death finds 0 and shows the game
// over text.
void LevelManager::OnNomzoDeathAnimEnded() {
    if (Round().nNomzoCrtLifesNum > 0) {
        RestartAfterNomzoDied();
        return;
    }
    if (Logics* logics = round_access::RoundObject()) {
        // He stays hidden until OnGameContinueOK shows him again.
        if (Nomzo* nomzo = logics->GetNomzo()) nomzo->SetVisibility(false);
    }
    if (textGameOver) {
        textGameOver->Show();
    } else {
        // Without the text nothing would lead on from here, so the step that comes after it is
        // taken directly.
        OnGameOverFinishedTimeToShow();
    }
}

// Puts the actors back and goes on with the same maze; the count of eaten pellets is not reset
// here. A death breaks the stage, fruit and ghost runs, but the factors already earned are kept.
void LevelManager::RestartAfterNomzoDied() {
    // Lifts a freeze set by an item such as the pancake, so it does not carry over into the
    // restarted round.
    SetFreezeAll(EFreezeBy::NONE);
    RoundStaticRMSData& r = Round();
    // StartNextRound raises the stage factor if this flag is still set, so a stage in which a life
    // was lost earns no step.
    r.bAddBonusStageRunFactor = false;
    r.bAddBonusFruitRunFactor = false;
    r.bAddBonusGhostRunFactor = false;
    RemoveLife();
    if (Logics* logics = round_access::RoundObject()) {
        if (InteractiveManager* objects = logics->GetInteractiveManager()) {
            objects->ResetAfterNomzoDeath();
        }
        if (GhostsManager* ghosts = logics->GetGhostsManager()) ghosts->ResetAfterNomzoDeath();
        if (Nomzo* nomzo = logics->GetNomzo()) nomzo->ResetAfterDying();
    }
    StartGamePause();
    OnGameObjectiveAction.Emit();
    if (textReady) {
        // The round stays paused while READY is shown. Without the text, the branch below reports
        // ready and ends the pause itself.
        textReady->ShowForLevelRoundStart(false);
    } else {
        OnReadyToStart();
        EndGamePause();
    }
}

// Offers to continue or, if there are no continue settings for this game, ends it as lost. The
// flag keeps a second call from asking for the popup again while the offer is open, and
// OnGameContinueOK clears it so that a later game over can make a new offer.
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

// Handles two situations. If Nomzo is in none of the three states below, he is shown again and the
// full restart runs. If he is still in play, the actors keep their places, the freezes on the
// ghosts and on his animation are lifted, and READY is shown, with no life taken.
void LevelManager::OnGameContinueOK() {
    Logics* logics = round_access::RoundObject();
    Nomzo* nomzo = logics ? logics->GetNomzo() : nullptr;
    if (!IsNomzoIn(nomzo, {ENomzoStateType::STARTING, ENomzoStateType::MOVING,
                           ENomzoStateType::WAITING})) {
        if (textGameOver) textGameOver->Hide();
        if (nomzo != nullptr) nomzo->SetVisibility(true);
        // This takes a life, so the lives gained by continuing must be in the round record before
        // it for the count not to fall below 0.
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

// Tells each part of the round that it is over, but does not start the next one:
// OnEndBlinkingIsFinished carries on from there. The win flag goes to the achievements alone; the
// other parts are told the same either way.
void LevelManager::OnRoundEnded(bool win) {
    Logics* logics = round_access::RoundObject();
    if (logics != nullptr) {
        if (Nomzo* nomzo = logics->GetNomzo()) nomzo->OnRoundEnded();
        if (GhostsManager* ghosts = logics->GetGhostsManager()) ghosts->OnRoundEnded();
        if (InteractiveManager* objects = logics->GetInteractiveManager()) {
            objects->OnRoundEnded(false);
        }
        if (StageMaze* maze = logics->GetStageMaze()) maze->OnRoundEnded();
    }
    if (SpecificAudioManager* audio = Audio()) audio->OnRoundEnded();
    // Asked with the index of the round that has just ended, so it must run before StartNextRound
    // moves on. StartNextRound also switches the checkpoint display off again.
    if (Round().eGameType == EGameType::GAME_TYPE_CLASSIC &&
        ClassicCheckpoints::Instance().IsNewCheckpointCompleted(crtLevelRound())) {
        RoundEndScreens::ShowClassicCheckpointSafe(true);
    }
    m_bShouldHighlightGhosts = false;
    // A restored round whose maze was already cleared repeats this end; its
    // stage was counted before the save, so it is not counted again.
    if (!m_bRestoredCleared_) {
        if (AchievementsManager* achievements = AchievementsManager::Existing()) {
            // The stored round counts from 0 and the achievements get the stage from 1: round 4 is
            // reported as stage 5. StartRound uses the same offset, so the start and end of a
            // stage match.
            achievements->OnEndStage(Round().nRoundToStart + 1, win);
        }
    }
}

// If a coffee break starts, OnCoffeeBreakIsFinished calls StartNextRound later. Calling it here as
// well would skip a stage.
void LevelManager::OnEndBlinkingIsFinished() {
    if (!OnTryToStartCoffeeBreak()) StartNextRound();
}

// Returns true once a cinematic has been handed to the maze. Each false sends the caller straight
// on to the next round, so a missing piece of data skips the break instead of stopping the game.
bool LevelManager::OnTryToStartCoffeeBreak() {
    const GameplayDataManager* data = Data();
    Logics* logics = round_access::RoundObject();
    StageMaze* maze = logics ? logics->GetStageMaze() : nullptr;
    if (data == nullptr || maze == nullptr) return false;
    // No break follows the last stage. With 10 stages the indexes run from 0 to 9, and 9 >= 9
    // returns here, so that StartNextRound goes on to the win.
    if (crtLevelRound() >= data->GetNumberOfStages() - 1) return false;
    const auto type = data->GetCoffeeBreakType();
    if (static_cast<int>(type) == 0) return false;
    const CoffeeBreaksData* breaks = data->GetCoffeeBreaksData<CoffeeBreaksData>();
    if (breaks == nullptr) return false;
    const auto& cinematic = breaks->GetCinematicObject(type);
    if (!cinematic) return false;
    // get() passes no ownership: the maze receives a bare pointer, valid as long as the holder
    // keeps the cinematic.
    maze->OnExecuteCoffeeBreak(cinematic.get());
    return true;
}

void LevelManager::OnCoffeeBreakIsFinished() {
    StartNextRound();
}

// Goes to the next stage or ends the game as won. A stage finished with the flag cleared arms the
// run, and each one after it raises the factor: from a cleared flag, three stages without a death
// raise it by 0, 1 and 1.
void LevelManager::StartNextRound() {
    RoundStaticRMSData& r = Round();
    // Read before the flag is armed again below, because the later AddScore(0) calls depend on
    // whether this stage raised the factor.
    const bool stageRunArmed = r.bAddBonusStageRunFactor;
    if (stageRunArmed) r.nBonusStageRunFactor += 1;
    r.bAddBonusStageRunFactor = true;
    r.bAddBonusGhostRunFactor = false;
    RoundEndScreens::ShowClassicCheckpointSafe(false);
    const GameplayDataManager* data = Data();
    // Without data the game counts as having one stage, so any round is then the last and leads to
    // GameWin.
    const int stages = data ? data->GetNumberOfStages() : 1;
    if (crtLevelRound() >= stages - 1) {
        // The last stage's step counts in the total as every stage's does,
        // so the results add up whether or not a reserve life is left.
        if (stageRunArmed) AddScore(0);
        GameWin();
        return;
    }
    // Brings the raised factor into the total before StartRound destroys the current round object.
    if (stageRunArmed) AddScore(0);
    r.bLoadRoundDataFromRMS = false;
    StartRound(crtLevelRound() + 1);
}

// Each stage gets a newly prepared round object. The index is stored in the round record first,
// since the record outlives the old object. After the destroy call, the code uses the record and
// static access, and no member of this object.
void LevelManager::StartRound(int roundIdx) {
    Logics::ResetGameplaySave(false, false);
    Round().SetRoundToStart(roundIdx);
    if (LogicsManager* launcher = round_access::Launcher()) {
        launcher->DestroyLogicsObject();
        launcher->PrepareStartGame(false, false);
    }
    if (AchievementsManager* achievements = AchievementsManager::Existing()) {
        achievements->OnStartStage(Round().nRoundToStart + 1);
    }
}

namespace {

// Copies the numbers out of the round record for the end event. UpdateExtraLifeBonus must run
// before it, or totalScore would lack the bonus for the lives left.
GameEndedInfo EndInfo() {
    const RoundStaticRMSData& r = round_access::RoundRecord();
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

// Classic has one screen for both outcomes, which is why both game ends also pass the result to
// SetClassicEndGameType. MENU_SCREEN_NONE tells the caller to ask for no screen.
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

// The order matters: the life bonus enters the total first, then come the grants, the leaderboard
// and the statistics, then the save, then the upload, and last the teardown and the result screen.
// Moving a step across the save changes what survives if the game is killed.
void LevelManager::GameWin() {
    RoundStaticRMSData& r = Round();
    UpdateExtraLifeBonus();
    ClassicCheckpoints::Instance().OnGameEnd(true);
    // Makes a hat picked up through OnUnlockHatTriggerEaten the player's own. OnGameLose has no
    // such step.
    if (r.eSelectedHatType != EHatType::HAT_NONE &&
        !PlayerProgressManager::IsHatUnlocked(r.eSelectedHatType)) {
        PlayerProgressManager::UnlockHat(r.eSelectedHatType);
    }
    PlayerProgressManager::ResetEntityInventoryAmountUpdateAll();
    r.UpdateInventoryWithDropRewardsList();
    // SagaWinSteps is what fills this again, so clearing it here keeps an earlier game's chest out
    // of the results.
    r.pScoreChestResult.reset();

    GameStatsManager& stats = GameStatsManager::Instance();
    enum class Upload { NONE, QUIET, WITH_LOADING };
    // The switch just notes whether and how to upload, because sending has to wait for the save
    // below. Maze and saga wins leave it at NONE and post nothing from here.
    Upload upload = Upload::NONE;
    switch (r.eGameType) {
        case EGameType::GAME_TYPE_CLASSIC:
            LeaderboardManager::Instance().AddOrUpdateLeaderboardScore(
                EGameType::GAME_TYPE_CLASSIC, LastClassicGameId(), r.nTotalScore);
            stats.OnGameEnd(true);
            Statistics::OnEventGameEnded(static_cast<int>(EEndGameType::WIN), EndInfo());
            upload = Upload::WITH_LOADING;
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
            // With no tournament data, the leaderboard and the upload are skipped, but the
            // statistics still close the game.
            if (td != nullptr) {
                LeaderboardManager::Instance().AddOrUpdateLeaderboardScore(
                    EGameType::GAME_TYPE_TOURNAMENT, td->Tid, r.GetScore());
            }
            stats.OnGameEnd(true);
            Statistics::OnEventGameEnded(static_cast<int>(EEndGameType::WIN), EndInfo());
            if (td != nullptr) upload = td->IsCompleted ? Upload::QUIET : Upload::WITH_LOADING;
            break;
        }
        case EGameType::GAME_TYPE_SAGA:
            // Runs before the statistics and the save, so the goal and the chest are in the round
            // record by then.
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
    // The game's grants reach disk before the round save forgets the game,
    // with the mark that keeps a resumed copy of it from paying again.
    Logics::SaveRoundEndAndForgetRound();
    // Sent only once the round end's saves are written: none of them then
    // falls between the backend counting the game and the answer taking it
    // off the queue, where a kill would leave a counted game queued to go
    // again.
    if (RequestManager* requests = RequestManager::Instance(); requests && upload != Upload::NONE) {
        requests->Request_GameStats_Post(upload == Upload::WITH_LOADING);
    }
    // Copied while the round is still there; the screen below is chosen from the copy after the
    // round object is destroyed.
    const EGameType type = r.eGameType;
    if (LogicsManager* launcher = round_access::Launcher()) launcher->DestroyLogicsObject();
    if (MenuManager* menus = MenuManager::Instance()) {
        const EMenuScreenType screen = EndScreen(type, true);
        if (screen != EMenuScreenType::MENU_SCREEN_NONE) menus->SetNextScreen(screen, false, true);
    }
    if (SpecificAudioManager* audio = Audio()) audio->OnFromGameplayToMenu();
}

// Reports the won level with its goal and score to SagaManager, and puts the chest that comes back
// into the round record for the results.
void LevelManager::SagaWinSteps() {
    RoundStaticRMSData& r = Round();
    const int world = r.nWorldID;
    const int level = r.nGameID;
    std::optional<GameObjective> goal = GetSagaLevelObjective(world, level);
    // A level without an objective counts as goal not reached.
    const bool goalReached = goal && goal->IsReached();
    SagaWinResult won =
        SagaManager::Instance().OnSagaGameWon(world, level, goalReached, r.nTotalScore);
    // Sets the flag but never clears it, so a false answer leaves an earlier true in place.
    if (won.m_bGoalJustCompleted) r.m_bGoalJustCompleted = true;
    ScoreChestResult& chest = won.m_pScoreChestResult;
    // GameWin has already moved the drop rewards to the inventory. Added before that step, these
    // gifts would go through it as well. The list must also be read before the move below empties
    // the chest.
    r.AddToTotalByTypeDropRewardsListOnResults(&chest.m_arrTotalByTypeGiftsList);
    r.pScoreChestResult = std::move(chest);
}

// The counterpart of GameWin, without hats, drop rewards or a saga chest. Here the save comes
// before the leaderboard and the statistics, which still read the score and the ids from the round
// record, so the record must keep them after that call.
void LevelManager::OnGameLose() {
    RoundStaticRMSData& r = Round();
    UpdateExtraLifeBonus();
    ClassicCheckpoints::Instance().OnGameEnd(false);
    Statistics::OnEventGameEnded(static_cast<int>(EEndGameType::LOSE), EndInfo());
    Logics::SaveRoundEndAndForgetRound();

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
            // A lost maze game is not posted, so the current game index is reset right here.
            stats.ResetCurrentGameIdx();
            break;
        case EGameType::GAME_TYPE_TOURNAMENT: {
            Tournament* t = TournamentManager::Instance().GetSelectedTournament();
            if (const TournamentData* td = t ? t->GetTournamentData() : nullptr) {
                LeaderboardManager::Instance().AddOrUpdateLeaderboardScore(
                    EGameType::GAME_TYPE_TOURNAMENT, td->Tid, r.GetScore());
            }
            stats.OnGameEnd(false);
            // The index is reset here when there is no request manager or the post returns false.
            // After a post that returns true it is left alone.
            if (requests == nullptr || !requests->Request_GameStats_Post(true)) {
                stats.ResetCurrentGameIdx();
            }
            break;
        }
        // A lost saga level closes its statistics, with no leaderboard entry and no upload.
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
    if (LogicsManager* launcher = round_access::Launcher()) launcher->DestroyLogicsObject();
    if (SpecificAudioManager* audio = Audio()) audio->OnFromGameplayToMenu();
}

}  // namespace nomzo
