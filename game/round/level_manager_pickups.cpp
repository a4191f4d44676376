// LevelManager's score, lives, pickups and frightened time (the rest of the
// class is in level_manager.cpp and level_manager_round_end.cpp).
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
using level_manager_shared::Round;

namespace {

// Stands for "not set yet" in stageFirstGhostEaten: OnGhostDied writes the stage there while the
// field still holds this value, and leaves it alone afterwards.
constexpr int kIntMax = std::numeric_limits<int>::max();

}  // namespace

// --- Score, lives, pickups, frightened time -----------------------------------

namespace {

// The tuning of the score arithmetic, read from the round's data now; the
// ghosts' points only when asked (they read the hats too).
ScoreTuning ReadScoreTuning(const GameplayDataManager* data, bool ghostPoints) {
    // Callers pass Data() unchecked. When it is null, the fields read from it stay as the default
    // ScoreTuning has them.
    ScoreTuning t;
    if (data != nullptr) {
        t.bonusLifeMinScore = data->GetBonusLifeMinScore();
        t.extraLifeOnEveryMultiple = data->GetAddExtraLifeOnEveryMultiple();
        t.bonusLifeMinScoreList = data->GetBonusLifeMinScoreList();
    }
    // AddScore and UpdateExtraLifeBonus stop here; OnGhostDied asks for the rest.
    if (!ghostPoints) return t;
    if (data != nullptr) {
        t.ghostEatenScoreList = data->GetGhostEatenScoreList();
        t.ghostBlueFromFire = data->GetGhostBlueFromFireScore();
        const GameplayGlobalsData& g = data->Globals();
        t.ghostByLightning = g.m_nVoltrikGhostScore;
        t.ghostFrozenByNivra = g.m_nQuilloNivraGhostPoints;
        t.ghostShotByGorvik = g.m_nQuilloGorvikGhostPoints;
        t.ghostStunnedByTressa = g.m_nQuilloTressaGhostPoints;
        t.ghostUnderLirelFrog = g.m_nQuilloLirelFrogPoints;
        t.ghostGlitchedByMorlo = g.m_nQuilloMorloGhostGlitchPoints;
        t.ghostLitByOrlena = g.m_nQuilloOrlenaGhostPoints;
        t.ghostInMirruBubble = g.m_nQuilloMirruBubbleWithGhostPoints;
    }
    // These come from static getters, so they are filled in even when data is null.
    t.ghostWithParrot = HatsGlobalsData::GetScorePerGhostWithParrotEffect();
    t.ghostBySpell = HatsGlobalsData::GetScorePerGhostKilledWithSpell();
    t.ghostByMine = HatsGlobalsData::GetScorePerGhostKilledByMine();
    t.stunBonus = HatsGlobalsData::GetScorePerGhostWithStunEffect();
    return t;
}

}  // namespace

// RoundScoring works on the round record and returns how many lives the new score has earned,
// which go straight to AddLifes. Some callers pass 0 on purpose: it adds no points, but it runs
// the scoring again after a run factor has moved, so that the total takes the new factor in.
void LevelManager::AddScore(int score) {
    const ScoreTuning tuning = ReadScoreTuning(Data(), false);
    const int lives = RoundScoring(Round(), tuning).AddScore(score);
    AddLifes(lives, true);
    // Emitted after both the score and the lives have changed, so a listener that reads the round
    // record sees the new values.
    OnGameObjectiveAction.Emit();
    OnScoreAction.Emit();
}

// AddScore calls this on each score change, mostly with 0, so the UI_LIVES event also fires when
// the count stays the same. The sound needs a count above 0 as well as playSound.
void LevelManager::AddLifes(int numLifes, bool playSound) {
    Round().nNomzoCrtLifesNum += numLifes;
    LogicEventManager::TriggerEvent(ELogicEventType::UI_LIVES);
    if (numLifes > 0 && playSound) {
        if (SpecificAudioManager* audio = Audio()) audio->OnExtraLife();
    }
}

// No lower bound is applied, so the count must be above 0 beforehand to stay out of the negatives.
// OnNomzoDeathAnimEnded tests for that before it takes the restart path that leads here.
void LevelManager::RemoveLife() {
    Round().nNomzoCrtLifesNum -= 1;
    LogicEventManager::TriggerEvent(ELogicEventType::UI_LIVES);
}

int LevelManager::GetCrtLifesNum() const {
    return Round().nNomzoCrtLifesNum;
}

// Replaces the time left instead of adding to it: with 2.0 left, a call with 6.0 leaves 6.0, not
// 8.0. A duration of zero or less leaves a running timer, the ghosts and the sound as they were.
void LevelManager::StartBlueTime(float duration) {
    if (duration > std::numeric_limits<float>::epsilon()) {
        // Set before the ghosts and the audio are told, so the new time is already in place if
        // they read it.
        m_pLevelManagerRMSData->m_blueTimeTimer = duration;
        if (Logics* logics = round_access::RoundObject()) {
            if (GhostsManager* ghosts = logics->GetGhostsManager()) ghosts->MakeGhostsFrightened();
        }
        if (SpecificAudioManager* audio = Audio()) audio->OnBlueTimeStarted();
    }
    // The themed kinds hear of it even when no time was added.
    if (Logics* logics = round_access::RoundObject()) {
        InteractiveManager* objects = logics->GetInteractiveManager();
        if (ThemedHooks* themed = ThemedHooks::Current(); themed && objects) {
            themed->OnBlueTimeStarted(*objects);
        }
    }
}

// Writes -1 rather than 0, so a stopped timer is told apart from any duration StartBlueTime can
// store, as those are all above zero.
void LevelManager::EndBlueTime() {
    m_pLevelManagerRMSData->m_blueTimeTimer = -1.0f;
    if (Logics* logics = round_access::RoundObject()) {
        if (GhostsManager* ghosts = logics->GetGhostsManager()) ghosts->EndGhostsFrightened();
    }
    if (SpecificAudioManager* audio = Audio()) audio->OnBlueTimeEnded();
}

// The step shared by the pellet kinds and the hat triggers. The pellet methods call it before they
// add their score, so on the last pellet OnRoundEnded(true) has already run when the points and
// the movement delay come in. Keep that in mind when adding work to either side.
void LevelManager::PelletEaten(int nTileId) {
    m_fTutorialEatAllTime = 0.0f;
    m_pLevelManagerRMSData->m_crtNumOfPelletsEaten += 1;
    if (Logics* logics = round_access::RoundObject()) {
        if (InteractiveManager* objects = logics->GetInteractiveManager()) {
            objects->OnPelletEaten(nTileId);
        }
        if (GhostsManager* ghosts = logics->GetGhostsManager()) ghosts->OnPelletEaten();
    }
    if (SpecificAudioManager* audio = Audio()) audio->OnPelletEaten();
    // The count was raised above, so with 100 pellets to eat the 100th gives 100 >= 100 and ends
    // the round. Using >= also ends it if the count has gone past the total.
    if (m_pLevelManagerRMSData->m_crtNumOfPelletsEaten >=
        m_pLevelManagerRMSData->m_totalNumOfPelletsToEat) {
        OnRoundEnded(true);
    }
}

namespace {
// Holds Nomzo still for a moment after a pickup. With no round object or no Nomzo the delay is
// simply dropped.
void SetMovementDelay(float delay) {
    if (Logics* logics = round_access::RoundObject()) {
        if (Nomzo* nomzo = logics->GetNomzo()) nomzo->SetFreezeTime(delay);
    }
}
}  // namespace

// The plain pellet is the one kind that raises m_nEatenPellets. Fat and fast pellets count toward
// the end of the round in PelletEaten, but have no statistic of their own.
void LevelManager::OnPelletEaten(int nTileId) {
    Round().pGameplayStatsRMSData.m_nEatenPellets += 1;
    PelletEaten(nTileId);
    const GameplayDataManager* data = Data();
    // The pellet is already counted by now, so missing data costs the points and the delay but
    // cannot keep the round from ending.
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

// Does not return early without data, unlike the other plain pickups, because the drop reward and
// the objective signal do not depend on it.
void LevelManager::OnBonusFruitPelletEaten(int nTileId) {
    PelletEaten(nTileId);
    Round().pGameplayStatsRMSData.m_nEatenBonusFruits += 1;
    const GameplayDataManager* data = Data();
    if (data != nullptr) {
        AddScore(data->GetPelletBonusFruitScore());
        SetMovementDelay(data->GetPelletBonusFruitMovementFreezeTime());
    }
    Logics* logics = round_access::RoundObject();
    StageMaze* maze = logics ? logics->GetStageMaze() : nullptr;
    // Without a valid tile or a maze there is no place to show a gift, and the draw itself is
    // skipped too, so nothing is granted.
    if (nTileId >= 0 && maze != nullptr) {
        GetAndProcessDropReward(EInteractiveObjectType::BONUS_FRUIT_PELLET,
                                maze->GetAnyCellCenterPos(nTileId, {0.0f, 0.0f}));
    }
    // AddScore has emitted this once already when there is data. This one follows the drop reward
    // and also covers the case without data.
    OnGameObjectiveAction.Emit();
}

// The start of a power effect for items that are not pellets. It makes the same resets as
// OnPowerPelletEaten but leaves out PelletEaten, the score and the statistics, so these items do
// not bring the round closer to its end. The blue time is left to the caller, since each item has
// its own duration.
void LevelManager::PowerItemEaten() {
    Round().bAddBonusGhostRunFactor = false;
    if (const GameplayDataManager* data = Data()) {
        SetMovementDelay(data->GetPelletPowerMovementFreezeTime());
    }
    // OnGhostDied hands this count to the scoring, so each power item starts the count of killed
    // ghosts afresh.
    m_pLevelManagerRMSData->m_numberOfGhostKilled = 0;
    if (Logics* logics = round_access::RoundObject()) {
        if (GhostsManager* ghosts = logics->GetGhostsManager()) ghosts->ChangeDirectionsToGhosts();
    }
}

// The kill count is reset and the ghosts are turned before StartBlueTime frightens them, so kills
// in the new blue time are scored from a fresh count. If this was the last pellet, PelletEaten has
// already ended the round and the remaining steps still run.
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
    if (Logics* logics = round_access::RoundObject()) {
        if (GhostsManager* ghosts = logics->GetGhostsManager()) ghosts->ChangeDirectionsToGhosts();
    }
    // If the maze's blue time is zero, the timer and the ghosts are left alone and just the themed
    // kinds hear of it.
    if (data != nullptr) StartBlueTime(data->GetCurrentMaze_BlueTime());
    r.pGameplayStatsRMSData.m_nEatenPowerPellets += 1;

    // Hints for a tutorial player who keeps eating power pellets without having eaten a ghost. The
    // first ghost eaten stops them for the rest of the game's statistics.
    if (round_access::IsTutorialStage() && r.pGameplayStatsRMSData.EatenGhostsTotal() == 0 &&
        data != nullptr) {
        const int count = r.pGameplayStatsRMSData.m_nEatenPowerPellets;
        // Held at 1 or more, because the modulo below would divide by zero on a setting of 0.
        const int every = std::max(1, data->GetNbOfPowerPelletsForHint());
        // With every at 3 the ghosts are highlighted on power pellets 1, 4, 7 and so on: (4 - 1) %
        // 3 is 0, while (3 - 1) % 3 is 2. OnGhostDied and OnRoundEnded turn the highlight off.
        if (count == 1 || (count - 1) % every == 0) m_bShouldHighlightGhosts = true;
        // The count includes the pellet just eaten, so the written hint is asked for on the third
        // one and on each one after it.
        if (count >= 3) AskTutorialHint(ETutorialType::SAGA_LEVEL_1_V2_POWER_PELLET_HINT, false);
    }
}

// PowerItemEaten goes first so that the kill count is back at 0 before the ghosts are frightened.
// The tile is not needed, as no pellet is counted.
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

// Serves two items: the milkshake is recognised by its type, and any other type is handled as the
// pancake. Each freezes under its own EFreezeBy value, and the freeze is set even when there is no
// data to give a blue time.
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

// Gives the player the hat for the running game by selecting it in the round record. The lasting
// unlock comes in GameWin, if the hat is still selected then. A type that is not one of the four
// triggers is ignored.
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
    // Returns before PelletEaten, so the trigger of a hat the player already has does not move the
    // pellet count.
    if (PlayerProgressManager::IsHatUnlocked(hat)) return;
    PelletEaten(nTileId);
    StartGamePause();
    Round().eSelectedHatType = hat;
    Round().nSelectedHatNumberOfPellets = HatsGlobalsData::GetNbOfPelletsAfterUnlock(hat);
    if (round_access::IsTutorialStage()) {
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

// Covers an item taken by Nomzo, hit by a spell or hit by a mine, as the flags say. The four kinds
// named in the switch have effects of their own; the rest go to the default case, the one place
// that gives the fruit score and raises m_nEatenFruits. The sound and the objective signal follow
// for each kind.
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
            // Nomzo gets the bad fruit's effect and no reward, while a spell or a mine earns the
            // drop reward instead.
            if (bByNomzo) {
                Logics* logics = round_access::RoundObject();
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
                // The use is counted even if there is no Nomzo to receive the effect. A can hit by
                // a spell or a mine gives nothing.
                r.nNumberOfVoltrikPowerupsUsed += 1;
                Logics* logics = round_access::RoundObject();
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
                // The first fruit arms the run and later ones raise the factor: from a cleared
                // flag, three fruits raise it by 0, 1 and 1. RestartAfterNomzoDied clears the flag
                // but keeps the factor, so the first fruit after a death raises nothing.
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
                // A fruit worth no points must still bring a raised factor into the total; adding
                // 0 runs the scoring for that. With points, the call above has already done it.
                AddScore(0);
            }
            GetAndProcessDropReward(type, pos);
            break;
        }
    }
    if (SpecificAudioManager* audio = Audio()) {
        // The mine is tested before the spell, so it decides the sound if both flags are set.
        if (bByMine) {
            audio->OnAlienHatMineKillBadFruit();
        } else if (bBySpell) {
            audio->OnMagicianSpellHit();
        } else {
            audio->OnFruitEaten(type);
        }
    }
    OnGameObjectiveAction.Emit();
}

// The ghost's old state tells what killed it, so it must be the state from before the death. It
// decides both the points, through RoundScoring, and the sound.
void LevelManager::OnGhostDied(Ghost* ghost, EGhostState eGhostOldState, bool bStunEffect,
                               bool bEaten) {
    if (ghost == nullptr) return;
    using S = EGhostState;
    const ScoreTuning tuning = ReadScoreTuning(Data(), true);
    const RoundScoring::GhostDeath death =
        RoundScoring(Round(), tuning)
            .OnGhostDied(ghost->ghostId(), eGhostOldState, bStunEffect,
                         m_pLevelManagerRMSData->m_numberOfGhostKilled);
    const int points = death.points;

    if (points <= 0) {
        // The ghost gave no points but the run moved on, so the total is worked out again with the
        // new factor.
        if (death.runAdvanced) AddScore(0);
    } else {
        AddScore(points);
        Logics* logics = round_access::RoundObject();
        // The points are already added, so a missing maze loses just the number shown on screen.
        if (StageMaze* maze = logics ? logics->GetStageMaze() : nullptr) {
            const kiln::Vec2 at =
                maze->GetAnyCellCenterPos(ghost->crtCellId(), ghost->GetPosition());
            InteractiveScore::AddInteractiveScore(EInteractiveObjectType::INTERACTIVE_SCORE_GHOST,
                                                  points, at.x, at.y);
        }
    }

    if (SpecificAudioManager* audio = Audio()) {
        // Five of the kill states share OnGhostKilled. A state without a case of its own gets
        // OnGhostDied, so a newly added kill state sounds like that until it is listed here.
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

    // Other deaths are scored above but stay out of the game statistics.
    if (bEaten) {
        GameStatsManager* stats = GameStatsManager::Existing();
        if (ScoreSendData_GameStats* game = stats ? stats->GetCurrentGame() : nullptr) {
            if (game->stageFirstGhostEaten == kIntMax) {
                // Written once per game, for the first ghost eaten. The round index counts from 0,
                // so a ghost eaten in round 0 is stored as stage 1.
                game->stageFirstGhostEaten = m_pLevelManagerRMSData->m_crtLevelRound + 1;
            }
            stats->OnGhostEaten(static_cast<int>(ghost->ghostId()), points);
        }
    }
    OnGameObjectiveAction.Emit();
    m_bShouldHighlightGhosts = false;
}

// Draws the gifts but grants nothing; GetAndProcessDropReward does that. Each call makes a new
// draw, so it should be called once per item. Games other than saga, and kinds without a chest,
// give an empty result, which the caller tests for.
IngameDropRewardChestResult LevelManager::GetIngameDropRewardChestGifts(
    EInteractiveObjectType eInteractiveObjectType) const {
    IngameDropRewardChestResult result;
    const RoundStaticRMSData& r = round_access::RoundRecord();
    if (r.eGameType != EGameType::GAME_TYPE_SAGA) return result;
    const EconomySettingsData* economy = EconomySettingsData::Current();
    const IngameDropRewardChest* chest = FindIngameDropRewardChest(
        SagaManager::Instance().GetLevelDropRewards(r.nWorldID, r.nGameID),
        economy ? &economy->m_arrIngameDropRewards : nullptr,
        static_cast<int>(eInteractiveObjectType));
    if (chest == nullptr) return result;
    // Eaten in play, so a drawn life can still be used.
    result.m_arrChestGiftsList = SlotMachine::Extract(&chest->m_pSlotMachineSettings, true);
    // Must follow the draw: it prepares m_arrTotalByTypeGiftsList, the list the caller reads.
    result.PreprocessTotalByTypeGifts(false);
    return result;
}

// Books the gifts in the round record and shows each one where the item was. GameWin later moves
// the booked gifts to the inventory, and OnGameLose makes no such call. Lives are the exception,
// as they are added at once.
void LevelManager::GetAndProcessDropReward(EInteractiveObjectType eInteractiveObjectType,
                                           kiln::Vec2 pPosition) {
    IngameDropRewardChestResult result = GetIngameDropRewardChestGifts(eInteractiveObjectType);
    if (result.m_arrTotalByTypeGiftsList.empty()) return;
    // The loop below reads the same list, so it relies on this call leaving the entries in place.
    Round().AddToTotalByTypeDropRewardsListOnResults(&result.m_arrTotalByTypeGiftsList);
    for (const ItemSimple& gift : result.m_arrTotalByTypeGiftsList) {
        DropReward::AddInteractiveDropReward(gift, pPosition.x, pPosition.y);
        if (gift.type == EItemType::INGAME_ITEM &&
            gift.id == static_cast<int>(EIngameItemID::LIFE) && gift.amount > 0) {
            AddLifes(gift.amount, true);
        }
    }
}

// A type without an entry reads as 0, and reading does not create one;
// IncrementNumOfPelletsIgnored adds it on first use.
int LevelManager::GetNumOfPelletsIgnored(EInteractiveObjectType eInteractiveObjectType) const {
    for (const auto& entry : m_pLevelManagerRMSData->m_crtNumOfPelletsIgnoredList) {
        if (entry.interactiveObjectType == static_cast<int>(eInteractiveObjectType)) {
            return entry.numOfPelletsIgnored;
        }
    }
    return 0;
}

// Keeps one entry per type: an existing entry is raised, and a new one starts at the increment.
// Calls with 1 and then 2 for the same type leave a single entry of 3. Adding to the list
// elsewhere could break this, and the lookup would then see just the first entry.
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

// Turns the lives left at the end of a game into a score factor: 3 lives give a factor of 3. With
// none left, the factor and the total stay as they are. It assigns instead of adding, so a
// repeated call with the same lives gives the same factor. GameWin and OnGameLose call it before
// they report the score.
void LevelManager::UpdateExtraLifeBonus() {
    RoundStaticRMSData& r = Round();
    if (r.nNomzoCrtLifesNum > 0) {
        r.nBonusExtraLifeFactor = r.nNomzoCrtLifesNum;
        const ScoreTuning tuning = ReadScoreTuning(Data(), false);
        // Unlike AddScore, this is not followed by AddLifes or the score signals, so the lives the
        // factor was taken from are not changed here.
        RoundScoring(r, tuning).RecomputeTotal(0);
    }
}

}  // namespace nomzo
