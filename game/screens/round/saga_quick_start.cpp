/*
 * Decides once, on the component's first tick, which way a saga scene begins. The tests run in a
 * fixed order (saved round, map, next level) and each branch returns, so at most one of them takes
 * effect. All three sit behind the launcher check, so a scene without a launcher does not open the
 * map either. The registration function also registers the types of the map, intro, results and
 * tutorial popup screens.
 */
#include "game/screens/round/saga_quick_start.h"

#include "game/core/audio/specific_audio_manager.h"
#include "game/menus/menu_manager.h"
#include "game/progression/saga_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round_model/model/round_access.h"
#include "game/screens/round/saga_intro_menu.h"
#include "game/screens/round/saga_menu.h"
#include "game/screens/round/saga_results_menus.h"
#include "game/screens/round/tutorial_gameplay_popups.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(SagaQuickStart, kiln::Component) {
    KILN_FIELD(m_bOpenMap_);
}

void RegisterSagaQuickStartTypes() {
    kiln::RegisterComponents<SagaQuickStart>();
    RegisterSagaMapTypes();
    RegisterSagaIntroTypes();
    RegisterSagaResultsTypes();
    RegisterTutorialGameplayPopupsTypes();
}

void SagaQuickStart::OnFirstTick() {
    // Standing in for the title screen, which applies the player's sound
    // settings once the audio object exists.
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) audio->OnInit();
    LogicsManager* launcher = ContextOf(*this).Launcher();
    if (launcher == nullptr) {
        kiln::Log::Error("saga: the scene has no round launcher");
        return;
    }
    RoundStaticRMSData& r = round_access::RoundRecord();
    // Tested before the map flag, so a round in progress wins even in a scene set to open the map.
    if (round_access::IsInGameplay() && r.eGameType == EGameType::GAME_TYPE_SAGA) {
        // A saga round was in progress when the app stopped: rebuild it, paused.
        launcher->PrepareStartGame(false, true);
        // The pause is set on the record after the launcher has prepared the round.
        r.SetPauseScreen();
        return;
    }
    if (m_bOpenMap_) {
        if (MenuManager* menus = ContextOf(*this).menus) {
            menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_SAGA, false, true);
        }
        // Returns even without a menu manager, so a scene set to open the map does not start a
        // level instead.
        return;
    }
    SagaManager& saga = SagaManager::Instance();
    const auto next = saga.GetNextLevelToPlay();
    if (!next) {
        kiln::Log::Error("saga: the world list has no level to play");
        return;
    }
    const auto [world, level] = *next;
    kiln::Log::Info("saga: starting level {} (world {}, level {})", saga.GetLevelId(world, level),
                    world, level);
    saga.SetSagaLastClickedLevelStateRMSData(world, level);
    launcher->SetAndStartGame(EMenuScreenType::MENU_SCREEN_SAGA, EGameType::GAME_TYPE_SAGA, world,
                              level, ESpeedDifficultyID::SPEED_ORIGINAL, 0, 0);
}

}  // namespace nomzo
