/*
 * Starts or resumes one configured maze on the component's first tick. It first installs a
 * resolver that builds the maze's entity from the named game data, then asks the round launcher
 * either to rebuild a matching round in progress or to set up a new one. The round record decides
 * between the two and also receives the selected hat.
 */
#include "game/round/variations_scene.h"

#include <memory>

#include "game/core/audio/specific_audio_manager.h"
#include "game/menus/menu_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round_model/data/game_maze_data.h"
#include "game/round_model/data/gameplay_data_loader.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/model/round_access.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(VariationsQuickStart, kiln::Component) {
    KILN_FIELD(m_szGameMazeData);
    KILN_FIELD(m_nMazeID);
    KILN_FIELD(m_bRandomFruitPosition);
    KILN_FIELD(m_eSelectedHat);
    KILN_FIELD(m_eSpeedDifficulty);
}

void VariationsQuickStart::OnFirstTick() {
    // The mazes game type finds its game through a resolver; this scene's
    // one maze stands in for the catalogue, also for a resumed round.
    const std::string gameName = m_szGameMazeData;
    // The resolver captures copies of these values and not the component, so it stays usable after
    // the component is gone. Later changes to the fields do not reach it.
    const int mazeId = m_nMazeID;
    const bool randomFruit = m_bRandomFruitPosition;
    GameplayDataManager::SetEntityResolver(
        EGameType::GAME_TYPE_MAZES,
        [gameName, mazeId, randomFruit](int /*worldID*/,
                                        int gameID) -> std::shared_ptr<const GameMazeEntity> {
            // Only the configured maze resolves, 900 by default; another id gives null, as does
            // game data that fails to load.
            if (gameID != mazeId) return nullptr;
            auto game = GameplayDataLoader::LoadGameMazeData(gameName);
            if (!game) {
                kiln::Log::Error("variations: {}", game.error().Describe());
                return nullptr;
            }
            auto entity = std::make_shared<GameMazeEntity>();
            entity->m_bRandomFruitPosition = randomFruit;
            entity->m_fOverwriteBlueTime = -1.0f;
            entity->m_pGameMazeData = *game;
            return entity;
        });

    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) audio->OnInit();
    LogicsManager* launcher = round_access::Launcher();
    if (launcher == nullptr) {
        kiln::Log::Error("variations: the scene has no round launcher");
        return;
    }
    RoundStaticRMSData& r = round_access::RoundRecord();
    // All three conditions must hold to resume. A round of another game type or maze is not
    // resumed, and a new game is set up instead.
    if (round_access::IsInGameplay() && r.eGameType == EGameType::GAME_TYPE_MAZES &&
        r.nGameID == mazeId) {
        // A round of this maze was in progress when the app stopped.
        launcher->PrepareStartGame(false, true);
        // The pause is set once the launcher has prepared the round. The return then skips the
        // new-game path, so the resumed round keeps its own hat and difficulty settings.
        r.SetPauseScreen();
        return;
    }
    launcher->SetGameToPlay(EMenuScreenType::MENU_SCREEN_MAZES, EGameType::GAME_TYPE_MAZES, 0,
                            mazeId, m_eSpeedDifficulty, 0, 0);
    // The hat goes into the record after the game is chosen and before the start is prepared.
    r.eSelectedHatType = m_eSelectedHat;
    launcher->PrepareStartGame(true, true);
    if (MenuManager* menus = MenuManager::Instance()) {
        menus->SetShouldStartGameplay(static_cast<int>(EGameType::GAME_TYPE_MAZES), mazeId);
    }
}

}  // namespace nomzo
