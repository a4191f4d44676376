/*
 * Gets a classic game going when the main scene starts. On the first tick a round still in
 * progress is rebuilt and left paused; otherwise the configured game is stored as the last
 * selected one and the classic intro menu is asked to play. From then on each tick only checks the
 * typed text for the key that opens the free chest. A separate function registers the component
 * types of all these screens.
 */
#include "game/screens/round/round_screens.h"

#include "game/core/audio/specific_audio_manager.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/menu_manager.h"
#include "game/online/statistics.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/segmentation_manager.h"
#include "game/round/hud/text_ready.h"
#include "game/round/level_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round/round_end_screens.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/model/round_access.h"
#include "game/screens/round/abandon_game_popup_menu.h"
#include "game/screens/round/classic_intro_menu.h"
#include "game/screens/round/classic_screens.h"
#include "game/screens/round/congratulations_win_menu.h"
#include "game/screens/round/game_screen_menu.h"
#include "game/screens/round/score_chest_widgets.h"
#include "game/screens/round/score_results_widget.h"
#include "game/screens/round/statistics_table.h"
#include "kiln/input/input.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(ClassicQuickStart, kiln::Component) {
    KILN_FIELD(m_eClassicGameID);
    KILN_FIELD(m_eSpeedDifficulty);
}

void RegisterRoundScreensTypes() {
    kiln::RegisterComponents<RoundScreen, GameScreenMenu, AbandonGamePopupMenu, ContinuePopupMenu,
                             CongratulationsWinMenu, ScoreResultsWidget, YouWinBanner, YouWinRibbon,
                             StatisticsTable, InfoGoalUI, ScoreChestsBar, ScoreChestWidget,
                             PanelScoreChest, ClassicChestsReceived, ClassicPauseMenu,
                             ClassicResultsMenu, ClassicIntroSafeInfo, ClassicIntroMenu,
                             ClassicChestsInfoPopup, ClassicQuickStart>();
}

// --- Start of play ---------------------------------------------------------------

void ClassicQuickStart::OnFirstTick() {
    // The kind of ending lands in a static field, so it can be set before a results menu exists.
    // Installed ahead of the early returns, so a resumed round has the hook too.
    RoundEndScreens::setClassicEndGameType = [](EEndGameType type) {
        ClassicResultsMenu::m_eEndGameType = type;
    };
    // Standing in for the title screen, which applies the player's sound
    // settings once the audio object exists (and so starts the menu music).
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) audio->OnInit();
    LogicsManager* launcher = ContextOf(*this).Launcher();
    if (launcher == nullptr) return;
    if (round_access::IsInGameplay()) {
        // A round was in progress when the app stopped: rebuild it, paused.
        RoundStaticRMSData& r = round_access::RoundRecord();
        if (r.eGameType == EGameType::GAME_TYPE_CLASSIC) {
            // Keeps the cast below within 1 to 3: a saved 0 or 7 becomes 3, while 2 stays 2.
            if (r.nGameID < 1 || r.nGameID > 3) r.nGameID = 3;
            PlayerProgressManager::SetLastSelectedClassicGameID(
                static_cast<EClassicGameID>(r.nGameID));
        }
        launcher->PrepareStartGame(false, true);
        // Pausing comes after the round is prepared, and the return keeps the intro from starting
        // another game over it.
        r.SetPauseScreen();
        return;
    }
    // Stored before the menu lookup, so the selection changes even when no intro is found and only
    // the warning follows.
    PlayerProgressManager::SetLastSelectedClassicGameID(m_eClassicGameID);
    MenuManager* menus = ContextOf(*this).menus;
    auto* intro =
        menus ? menus->GetScreenAs<ClassicIntroMenu>(EMenuScreenType::MENU_SCREEN_CLASSIC_INTRO)
              : nullptr;
    if (intro == nullptr) {
        kiln::Log::Warning("classic: no classic intro to start the game from");
        return;
    }
    intro->PlayFrom(EMenuScreenType::MENU_SCREEN_CLASSIC_INTRO);
}

void ClassicQuickStart::Tick() {
    // Any text typed this frame that holds a lower-case c counts, so "abc" works and "C" does not.
    if (kiln::Input::Get().inputString().find('c') == std::string::npos) return;
    if (!PlayerProgressManager::IsFreeChestAvailable() ||
        !PlayerProgressManager::IsFreeChestUnlocked()) {
        return;
    }
    // The draw logs its gifts.
    PlayerProgressManager::GetFreeChestGifts();
}

}  // namespace nomzo
