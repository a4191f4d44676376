/*
 * Connects the mazes catalogue with the round and starts the first maze without a menu. The setup
 * function fills a port with callbacks for building entities, launching games and reading round
 * state, and gives the gameplay data manager its resolvers for mazes games. The component then
 * polls every tick until the catalogue is ready and takes one of three ways: resume a round in
 * progress, open the browser, or select a maze. Selection goes through the manager, while a
 * resumed round goes straight to the launcher. Setting `done_` ends the polling for good.
 */
#include "game/screens/round/mazes_quick_start.h"

#include <memory>

#include "game/core/audio/specific_audio_manager.h"
#include "game/menus/menu_screen.h"
#include "game/progression/mazes_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round_model/data/game_maze_data.h"
#include "game/round_model/data/gameplay_data_loader.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/model/round_access.h"
#include "game/screens/common/screen_context.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(MazesQuickStart, kiln::Component) {
    KILN_FIELD(m_nMaxWaitFrames);
    KILN_FIELD(m_bOpenBrowser);
}

namespace {

// A failed load is logged but still yields a slot with an entity. The slot's `bHasMazeData` flag
// is what tells the two outcomes apart, so check it before using the entity's maze data.
MazeGameEntitySlot BuildMazeEntity(const MazeElemReceivedData& entry) {
    MazeGameEntitySlot slot;
    auto game = GameplayDataLoader::LoadGameMazeData(entry.resources.game);
    auto entity = std::make_shared<GameMazeEntity>();
    entity->m_bRandomFruitPosition = entry.randomFruits;
    entity->m_fOverwriteBlueTime = -1.0f;
    if (game) {
        entity->m_pGameMazeData = *game;
        slot.bHasMazeData = true;
        slot.bHasPreview = static_cast<bool>((*game)->m_preview);
    } else {
        kiln::Log::Error("mazes: maze {}: {}", entry.id, game.error().Describe());
    }
    slot.entity = std::move(entity);
    return slot;
}

// The catalogue is past its start-up: the saved round's maze is checked
// and, with a bundle manager, the catalogue was checked against its list.
bool CatalogueReady() {
    const MazesManager& mazes = MazesManager::Instance();
    if (MazesManager::pRMSMazes() == nullptr) return false;
    switch (mazes.GetState()) {
        case EMazeManagerState::INIT:
        case EMazeManagerState::WAITING_TO_LOAD_GAMEPLAY_FROM_SAVE:
        case EMazeManagerState::CHECKING_LOAD_FROM_SAVE:
        case EMazeManagerState::WAITING_FOR_ASSET_BUNDLES_MANAGER:
            return false;
        // Later states count as ready even while mazes are still preloading; the tick waits for
        // the chosen maze separately.
        default:
            break;
    }
    // The wait for bundles holds things up only when a bundle manager exists. Without one the flag
    // could stay set, and it is ignored here.
    return !(mazes.startWaitForAssetBundles() && MazesBundleAccess::Get().Exists());
}

}  // namespace

void SetUpMazesGame() {
    kiln::RegisterComponents<MazesManagerObject, MazesQuickStart>();
    MazesGamePort& port = MazesGamePort::Get();
    port.buildEntity = &BuildMazeEntity;
    port.startGame = [](int mazeId, EDifficultyUIType difficulty) {
        // The launcher is fetched when a game starts, not at setup, so the callback uses the one
        // in the live context at that moment.
        LogicsManager* launcher = LiveScreenContext().Launcher();
        if (launcher == nullptr) {
            kiln::Log::Error("mazes: no round launcher to start maze {}", mazeId);
            return;
        }
        launcher->SetAndStartGame(EMenuScreenType::MENU_SCREEN_MAZES, EGameType::GAME_TYPE_MAZES, 0,
                                  mazeId, ESpeedDifficultyID::SPEED_ORIGINAL,
                                  static_cast<int>(difficulty), 0);
    };
    port.isInGameplay = [] { return round_access::IsInGameplay(); };
    port.roundGameType = [] { return round_access::RoundRecord().eGameType; };
    port.resetGameplaySave = [] { Logics::ResetGameplaySave(true, true); };
    port.isProgressLoaded = [] { return PlayerProgressManager::Data() != nullptr; };

    GameplayDataManager::SetEntityResolver(
        EGameType::GAME_TYPE_MAZES,
        [](int /*worldID*/, int gameID) -> std::shared_ptr<const GameMazeEntity> {
            MazesManager& mazes = MazesManager::Instance();
            if (auto entity = mazes.TryGetGameMazeEntity(gameID)) return entity;
            // A round rebuilt from its save may come before the preload.
            const MazeGameEntitySlot* slot = mazes.LoadMaze(gameID);
            // An entity whose data failed to load is turned into null here, so the round never
            // receives an empty maze from this path.
            return slot && slot->bHasMazeData ? slot->entity : nullptr;
        });
    GameplayDataManager::SetResourcesResolver(
        EGameType::GAME_TYPE_MAZES, [](int /*worldID*/, int gameID) {
            return MazesManager::Instance().GetGameResourcesForRound(gameID);
        });
}

void MazesQuickStart::OnFirstTick() {
    // Standing in for the title screen, which applies the player's sound
    // settings once the audio object exists.
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) audio->OnInit();
    // The mazes screen lets the catalogue preload and download every maze.
    MazesManager::Instance().m_eMazesAllowToProcessType = EMazesAllowToProcessType::ALL;
}

// An ID of -1 means no maze, both for the last played one and for the result. The last played maze
// only has to be known to the catalogue; the lock, `starting` and resource checks apply to the
// fallback scan, which takes the first match in list order.
int MazesQuickStart::ChooseMaze() {
    MazesManager& mazes = MazesManager::Instance();
    const int last = mazes.LastPlayedMazeID();
    if (last != -1 && mazes.TryGetMazeInfo(last) != nullptr) return last;
    const std::vector<MazeElemReceivedData>* list = mazes.GetMazesList();
    if (list == nullptr) return -1;
    for (const MazeElemReceivedData& m : *list) {
        if (!m.IsLocked() && m.starting == 0 && mazes.AreMazesResourcesAvailable(m.id, false)) {
            return m.id;
        }
    }
    return -1;
}

void MazesQuickStart::Tick() {
    if (done_) return;
    LogicsManager* launcher = ContextOf(*this).Launcher();
    if (launcher == nullptr) {
        // Setting `done_` along with the error keeps it from being logged again on every tick.
        kiln::Log::Error("mazes: the scene has no round launcher");
        done_ = true;
        return;
    }
    if (!CatalogueReady()) {
        // Testing for equality logs the warning once, on the 600th waiting tick by default. The
        // wait itself has no limit: later ticks keep polling and go on as soon as the catalogue is
        // ready.
        if (++waited_ == m_nMaxWaitFrames) {
            kiln::Log::Warning("mazes: the catalogue is not ready after {} frames (state {})",
                               waited_, kiln::EnumName(MazesManager::Instance().GetState()));
        }
        return;
    }
    // This comes before the browser and the selection, so a round in progress wins over both.
    if (round_access::IsInGameplay()) {
        // A round was in progress when the app stopped (and the catalogue
        // kept its maze): rebuild it, paused.
        done_ = true;
        resumed_ = true;
        launcher->PrepareStartGame(false, true);
        round_access::RoundRecord().SetPauseScreen();
        return;
    }
    MazesManager& mazes = MazesManager::Instance();
    if (m_bOpenBrowser) {
        done_ = true;
        mazes.CheckMazes(true, EMazesAllowReqState::NONE);
        return;
    }
    // The choice is made again on each waiting tick, so the maze may change until it is selected.
    const int mid = ChooseMaze();
    if (mid == -1) {
        kiln::Log::Error("mazes: the catalogue holds no playable maze");
        done_ = true;
        return;
    }
    // As a player would, pick the maze once its tile shows it loaded, or once
    // the preload has nothing left (the manager then fetches it).
    const bool loaded = mazes.TryGetGameMazeEntity(mid) != nullptr;
    const bool preloading = mazes.GetState() == EMazeManagerState::PRELOAD_MAZE_RESOURCES ||
                            !mazes.preloadQueue().empty();
    // The counter moves only while the maze is unloaded and the preload is busy, because the
    // earlier tests short-circuit. With the default of 600, up to 599 ticks return here and the
    // next one selects the maze anyway.
    if (!loaded && preloading && ++preloadWaited_ < m_nMaxWaitFrames) return;
    done_ = true;
    selected_ = mid;
    kiln::Log::Info("mazes: selecting maze {}", mid);
    mazes.SelectMaze(mid);
}

void MazesQuickStart::DumpState(nlohmann::json& out) const {
    // `selected` stays -1 when a round was resumed, the browser was opened or no maze was found,
    // so read it together with `resumed` and `done`.
    out["selected"] = selected_;
    out["resumed"] = resumed_;
    out["done"] = done_;
}

}  // namespace nomzo
