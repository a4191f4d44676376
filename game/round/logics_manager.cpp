#include "game/round/logics_manager.h"

#include "game/core/audio/specific_audio_manager.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "game/menus/menu_manager.h"
#include "game/online/statistics.h"
#include "game/progression/achievements_manager.h"
#include "game/progression/game_stats_manager.h"
#include "game/progression/mazes_manager.h"
#include "game/progression/saga_manager.h"
#include "game/round/level_manager.h"
#include "game/round/logics.h"
#include "game/round_model/model/round_access.h"
#include "kiln/core/engine.h"
#include "kiln/core/service_slot.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(LogicsManager, ZkBehaviour) {
    KILN_FIELD(m_pLogicsTemplate);
}

LevelManager* CurrentLevelManager() {
    Logics* logics = round_access::RoundObject();
    return logics ? logics->GetLevelManager() : nullptr;
}

void LogicsManager::SetLogicsForTests(Logics* logics) {
    m_pLogics = logics;
}

void LogicsManager::OnCreated() {
    ZkBehaviour::OnCreated();
    kiln::ClaimInstance(s_instance_, this, kiln::Duplicate::Replace);
    MenuGameplayPort& port = MenuGameplayPort::Get();
    port.areManagersInitialized = [] {
        Logics* logics = round_access::RoundObject();
        return logics != nullptr && logics->AreManagersInitialized();
    };
    // No applyPause: the engine tells the round object itself of a pause,
    // a focus loss or a quit, and a second way in wrote the save twice.
    port.setSagaGameToPlay = [this](EMenuScreenType from, int worldIndex, int sagaMazeIndex) {
        SetGameToPlay(from, EGameType::GAME_TYPE_SAGA, worldIndex, sagaMazeIndex,
                      ESpeedDifficultyID::SPEED_ORIGINAL, 0, 0);
    };
}

void LogicsManager::OnFirstTick() {
    // Nothing to deactivate: copies of a template are made inactive by
    // CreateLogicsObject, which activates them once their flag is set.
}

void LogicsManager::OnDestroyed() {
    kiln::ReleaseInstance(s_instance_, this);
    MenuGameplayPort::Reset();
}

void LogicsManager::OnAppPaused(bool paused) {
    const Logics* logics = m_pLogics.Get();
    // An active round saves itself.
    if (!paused || logics == nullptr || logics->gameObject().activeInHierarchy() ||
        !logics->RoundInPlay()) {
        return;
    }
    Logics::SaveRMS(true);
}

void LogicsManager::SetAndStartGame(EMenuScreenType menuScreenToReturnAfterPlay, EGameType gameType,
                                    int worldID, int gameID, ESpeedDifficultyID difficulty,
                                    int nDifficultyUIType, int round) {
    SetGameToPlay(menuScreenToReturnAfterPlay, gameType, worldID, gameID, difficulty,
                  nDifficultyUIType, round);
    PrepareStartGame(true, true);
    if (MenuManager* menus = MenuManager::Instance()) {
        menus->SetShouldStartGameplay(static_cast<int>(gameType), gameID);
    }
}

void LogicsManager::SetGameToPlay(EMenuScreenType menuScreenToReturnAfterPlay, EGameType gameType,
                                  int worldID, int gameID, ESpeedDifficultyID difficulty,
                                  int nDifficultyUIType, int round) {
    // A save that holds no round in progress (an ended or abandoned round
    // wrote its reset then) is only reset in memory: the new round writes
    // its save as it starts. One still in progress (a retry) is written
    // reset now, so that neither a kill before the new round's first save
    // nor the game's statistics take it for a round to resume.
    Logics::ResetGameplaySave(true, Logics::IsInGameplay());
    RoundStaticRMSData& r = round_access::RoundRecord();
    r.eMenuScreenWhereUserPressedPlay = EMenuScreenType::MENU_SCREEN_NONE;
    if (MenuManager* menus = MenuManager::Instance()) {
        r.eMenuScreenWhereUserPressedPlay = menus->GetCurrentScreenType();
    }
    r.eMenuScreenStartToPlay = menuScreenToReturnAfterPlay;
    r.eGameType = gameType;
    r.nWorldID = worldID;
    r.nGameID = gameID;
    r.eSpeedDifficultyToStart = difficulty;
    r.nDifficultyUIType = nDifficultyUIType;
    r.nFirstRound = round;
    r.SetRoundToStart(round);
    r.eSelectedHatType = EHatType::HAT_NONE;
    // Before the new game's first save: a win counted for the last game must
    // not keep this one's from counting.
    MazesManager::Instance().OnGameStarted();
    if (gameType == EGameType::GAME_TYPE_MAZES) {
        MazesManager::Instance().SetLastPlayedMazeID(gameID);
    }
    GameStatsManager::Instance().OnGameStart(static_cast<int>(gameType), worldID, gameID,
                                             static_cast<int>(difficulty), nDifficultyUIType,
                                             round);
}

void LogicsManager::PrepareStartGame(bool bOnFromMenuToGameplay, bool bLoadOnSeparateThread) {
    if (bLoadOnSeparateThread) LoadingManager::Instance().AddLoading(ELoadingObjType::PREPARE_MAZE);
    if (bOnFromMenuToGameplay) {
        if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
            audio->OnFromMenuToGameplay();
        }
    }
    const RoundStaticRMSData& r = round_access::RoundRecord();
    const int gameId = r.eGameType == EGameType::GAME_TYPE_SAGA
                           ? SagaManager::Instance().GetLevelId(r.nWorldID, r.nGameID)
                           : r.nGameID;
    Statistics::SetStartStageInfos(static_cast<int>(r.eGameType), gameId, r.nFirstRound,
                                   r.nRoundToStart, Logics::IsInGameplay());
    // The round's eating and stage events count into these records. A round
    // rebuilt from its save has had no game start, so they come up here, with
    // their files, before the round steps.
    GameStatsManager::Instance();
    AchievementsManager::Instance();
    DestroyLogicsObject();
    CreateLogicsObject(bLoadOnSeparateThread);
}

void LogicsManager::CreateLogicsObject(bool bLoadOnSeparateThread) {
    if (!m_pLogicsTemplate) {
        AbandonBrokenRound({"LogicsManager", "no round template"});
        return;
    }
    // The copy is made inactive so that its creation and first-tick calls see
    // the worker flag.
    kiln::GameObject* copy = kiln::Instantiate(*m_pLogicsTemplate, nullptr);
    if (copy == nullptr) {
        AbandonBrokenRound({"LogicsManager", "the round template cannot be copied"});
        return;
    }
    copy->SetActive(false);
    Logics* logics = copy->GetComponent<Logics>();
    if (logics == nullptr) {
        kiln::DestroyImmediate(copy);
        AbandonBrokenRound({"LogicsManager", "the round template has no Logics at its root"});
        return;
    }
    m_pLogics = logics;
    logics->SetLoadOnSeparateThread(bLoadOnSeparateThread);
    copy->SetActive(true);
}

void LogicsManager::DestroyLogicsObject() {
    Logics* logics = m_pLogics.Get();
    if (logics == nullptr) return;
    m_pLogics.Reset();
    kiln::Destroy(&logics->gameObject());
}

void LogicsManager::AbandonBrokenRound(const kiln::Error& error) {
    kiln::Log::Error("the round cannot be played: {}", error.Describe());
    LoadingManager::Instance().RemoveLoading(ELoadingObjType::PREPARE_MAZE);
    Logics::ResetGameplaySave(false, true);
    DestroyLogicsObject();
    MenuCustomPopupsBuilder::ShowUnexpectedErrorPopup("", nullptr);
}

}  // namespace nomzo
